// The draw record: what each draw of a frame set and covered, for the benchmarks that replay a frame
// on bare GL. It reads the device's own record of its states (Device9State.h).
#define GL_GLEXT_PROTOTYPES 1
#include "recorder/DrawRecorder.h"

#include "platform/gl/Device9State.h"

#include <map>
#include <memory>

namespace Bench
{
using namespace Platform;

// Listens to a device and turns its draws, clears, flushes and copies into DrawRecord entries,
// which can then be written as text lines. For a draw, DrawPrepared runs it once in GL's feedback
// mode to collect clipped geometry, DrawStarting opens a sample query around the real draw, and
// DrawDone closes it, adds the device's states and appends the record. The three must come in that
// order for one draw at a time, because they share the query and the per-draw members.
// SetDrawRecording owns the recorders, and the records vector belongs to the caller and must
// outlive its recorder.
DrawRecorder::DrawRecorder(Device9& device, std::vector<DrawRecord>& records) : _device(device), _records(records)
{
    glGenQueries(1, &_query);
    _device.SetObserver(this);
}

DrawRecorder::~DrawRecorder()
{
    // Detaching comes before the query is deleted, so the device can't call back into a recorder
    // whose query name is gone.
    _device.SetObserver(nullptr);
    glDeleteQueries(1, &_query);
}

// Starts a record with just the target fields filled. A null render target means the back buffer
// is drawn into; with neither surface the size is 0 x 0.
DrawRecord DrawRecorder::RecordTarget() const
{
    const Device9::State& s = *_device._s;
    DrawRecord record;
    const Surface9* target = s.renderTarget ? s.renderTarget : s.backBuffer;
    record.toBackBuffer = target == s.backBuffer;
    record.targetWidth = target ? target->GetWidth() : 0;
    record.targetHeight = target ? target->GetHeight() : 0;
    return record;
}

// The pixel count is the device's own figure here: a clear runs no sample query.
void DrawRecorder::Cleared(uint32_t flags, int x, int y, int width, int height, uint64_t pixels)
{
    DrawRecord record = RecordTarget();
    record.isClear = true;
    record.clearFlags = flags;
    record.clearX = x;
    record.clearY = y;
    record.clearWidth = width;
    record.clearHeight = height;
    record.pixels = pixels;
    _records.push_back(record);
}

void DrawRecorder::Flushed()
{
    DrawRecord record = RecordTarget();
    record.isFlush = true;
    _records.push_back(record);
}

// The target fields come from the destination passed in, not from RecordTarget, since a copy need
// not go to the surface the device is drawing into.
void DrawRecorder::Copied(const Surface9* source, const Surface9* destination)
{
    const Device9::State& s = *_device._s;
    DrawRecord record;
    record.isCopy = true;
    record.toBackBuffer = destination == s.backBuffer;
    record.targetWidth = destination->GetWidth();
    record.targetHeight = destination->GetHeight();
    record.copyFromBackBuffer = source == s.backBuffer;
    record.copyWidth = source->GetWidth();
    record.copyHeight = source->GetHeight();
    // Widened before multiplying, so the product is not cut to 32 bits. A copy covers its whole
    // destination, which makes this its pixel count.
    record.pixels = uint64_t(destination->GetWidth()) * uint64_t(destination->GetHeight());
    _records.push_back(record);
}

void SetDrawRecording(Device9& device, std::vector<DrawRecord>* records)
{
    // The map owns the recorders, at most one per device, keyed by the device's address.
    static std::map<Device9*, std::unique_ptr<DrawRecorder>> recorders;
    // The old recorder must be gone before a new one is made: its destructor sets the device's
    // observer to null, which would otherwise detach the newcomer. Erasing a device without a
    // recorder does nothing.
    recorders.erase(&device);
    if (records)
        recorders[&device] = std::make_unique<DrawRecorder>(device, *records);
}

// The field order is the file format, so a change here has to be matched by whatever reads the
// lines. Each variable-length list has its count ahead of it, which lets a reader split the line
// on spaces alone.
bool WriteDrawRecords(const std::vector<DrawRecord>& records, const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file)
        return false;
    for (const DrawRecord& r : records)
    {
        // The flush flag is tested first, then copy; otherwise isClear itself gives 1 for a clear
        // or 0 for a draw.
        std::fprintf(file, "%d %d %u %u %u %u %d %d %d %d %d %d %u %u %u %llu %d %d %d %d %d %d",
                     r.isFlush  ? 2
                     : r.isCopy ? 3
                                : int(r.isClear),
                     int(r.toBackBuffer), r.targetWidth, r.targetHeight, r.mode, r.count, int(r.blend),
                     int(r.depthTest), int(r.depthWrite), int(r.alphaTest), int(r.textured), int(r.program), r.srcBlend,
                     r.destBlend, r.clearFlags, (unsigned long long)r.pixels, int(r.fromBuffer), int(r.skinned),
                     r.clearX, r.clearY, r.clearWidth, r.clearHeight);
        std::fprintf(file, " %u %d %zu", r.vertices, int(r.fog), r.stages.size());
        for (const DrawRecord::Stage& t : r.stages)
        {
            std::fprintf(file, " %u %u %u %u %u %u %u %u %u %u", t.target, t.width, t.height, t.depth, t.levels,
                         t.internalFormat, t.minFilter, t.magFilter, t.wrapS, t.wrapT);
            for (uint32_t value : t.combine)
                std::fprintf(file, " %u", value);
        }
        // The programs' GLSL holds spaces and newlines, which would break up the line; encoding
        // keeps each program one word, even when empty.
        std::fprintf(file, " %s %s %zu", EncodeRecordWord(r.pixelProgram).c_str(),
                     EncodeRecordWord(r.vertexProgram).c_str(), r.triangles.size());
        // Nine significant digits are enough to read a 32-bit float back to exactly the same
        // value.
        for (float f : r.triangles)
            std::fprintf(file, " %.9g", f);
        std::fprintf(file, " %zu", r.coordinates.size());
        for (float f : r.coordinates)
            std::fprintf(file, " %.9g", f);
        std::fprintf(file, " %zu", r.alphaRuns.size());
        for (uint32_t run : r.alphaRuns)
            std::fprintf(file, " %u", run);
        std::fprintf(file, " %zu", r.alphas.size());
        for (float f : r.alphas)
            std::fprintf(file, " %.9g", f);
        std::fprintf(file, " %u %u %zu", r.alphaFunc, r.alphaRef, r.alphaTexels.size());
        for (uint32_t value : r.alphaTexels)
            std::fprintf(file, " %u", value);
        std::fprintf(file, " %d %u %u", int(r.copyFromBackBuffer), r.copyWidth, r.copyHeight);
        std::fputc('\n', file);
    }
    // Closing flushes what is still buffered, so a failure to write that last part also gives
    // false.
    return std::fclose(file) == 0;
}

// For example "-a b" becomes "%2Da%20b". A leading '-' is escaped so that the text "-" can't be
// taken for the mark of an empty one; later dashes stay as they are.
std::string EncodeRecordWord(const std::string& text)
{
    if (text.empty())
        return "-";
    static const char HEX[] = "0123456789ABCDEF";
    std::string word;
    word.reserve(text.size() + text.size() / 4);
    for (size_t i = 0; i < text.size(); ++i)
    {
        // Unsigned, because a plain char may be signed: a byte such as 0xC3 would then be negative
        // and c >> 4 would index before the start of HEX.
        const unsigned char c = (unsigned char)text[i];
        if (c <= ' ' || c >= 0x7F || c == '%' || (i == 0 && c == '-'))
        {
            word += '%';
            word += HEX[c >> 4];
            word += HEX[c & 15];
        }
        else
            word += char(c);
    }
    return word;
}

std::string DecodeRecordWord(const std::string& word)
{
    if (word == "-")
        return std::string();
    // Clearing bit 0x20 folds lower case to upper, so 'd' and 'D' both give 13. The digits are not
    // checked, so the input is expected to be valid hex.
    auto digit = [](char c) { return c >= 'A' ? (c & ~0x20) - 'A' + 10 : c - '0'; };
    std::string text;
    text.reserve(word.size());
    // "%2D" gives 2 * 16 + 13 = 45, which is '-'. A '%' with fewer than two characters after it is
    // kept as it is.
    for (size_t i = 0; i < word.size(); ++i)
        if (word[i] == '%' && i + 2 < word.size())
        {
            text += char(digit(word[i + 1]) * 16 + digit(word[i + 2]));
            i += 2;
        }
        else
            text += word[i];
    return text;
}

namespace
{
// Bench mode: every uniform of one program (but GL's own) as another of the same uniforms holds it.
void CopyUniforms(GLuint from, GLuint to)
{
    // glUniform* writes to the program in use, so the destination has to be current. It is left
    // current on return, and the caller must choose the program it wants next.
    glUseProgram(to);
    GLint count = 0;
    glGetProgramiv(from, GL_ACTIVE_UNIFORMS, &count);
    for (GLint u = 0; u < count; ++u)
    {
        char name[256];
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(from, GLuint(u), sizeof name, nullptr, &size, &type, name);
        // Built-in uniforms follow GL's own state and can't be set through glUniform*.
        if (std::strncmp(name, "gl_", 3) == 0)
            continue;
        // GL lists an array once, usually as "name[0]" with its element count in size. The suffix
        // is cut so that element names can be built: "mBones[0]" of size 3 is copied as
        // "mBones[0]", "mBones[1]" and "mBones[2]".
        std::string base = name;
        if (base.size() > 3 && base.compare(base.size() - 3, 3, "[0]") == 0)
            base.resize(base.size() - 3);
        for (GLint k = 0; k < size; ++k)
        {
            const std::string element = size > 1 ? base + "[" + std::to_string(k) + "]" : base;
            // Locations may differ between the two programs, so each side is looked up by name. A
            // uniform that one linker dropped has location -1 there and is skipped.
            const GLint source = glGetUniformLocation(from, element.c_str());
            const GLint target = glGetUniformLocation(to, element.c_str());
            if (source < 0 || target < 0)
                continue;
            // Sixteen floats hold the largest type read below, a 4 x 4 matrix.
            GLfloat f[16] = {};
            GLint i[4] = {};
            switch (type)
            {
            case GL_FLOAT:
                glGetUniformfv(from, source, f);
                glUniform1fv(target, 1, f);
                break;
            case GL_FLOAT_VEC2:
                glGetUniformfv(from, source, f);
                glUniform2fv(target, 1, f);
                break;
            case GL_FLOAT_VEC3:
                glGetUniformfv(from, source, f);
                glUniform3fv(target, 1, f);
                break;
            case GL_FLOAT_VEC4:
                glGetUniformfv(from, source, f);
                glUniform4fv(target, 1, f);
                break;
            case GL_FLOAT_MAT2:
                glGetUniformfv(from, source, f);
                glUniformMatrix2fv(target, 1, GL_FALSE, f);
                break;
            case GL_FLOAT_MAT3:
                glGetUniformfv(from, source, f);
                glUniformMatrix3fv(target, 1, GL_FALSE, f);
                break;
            case GL_FLOAT_MAT4:
                glGetUniformfv(from, source, f);
                glUniformMatrix4fv(target, 1, GL_FALSE, f);
                break;
            case GL_INT_VEC2:
                glGetUniformiv(from, source, i);
                glUniform2iv(target, 1, i);
                break;
            case GL_INT_VEC3:
                glGetUniformiv(from, source, i);
                glUniform3iv(target, 1, i);
                break;
            case GL_INT_VEC4:
                glGetUniformiv(from, source, i);
                glUniform4iv(target, 1, i);
                break;
            default:
                // Single ints, and samplers too: a sampler's value is its texture unit, set as one
                // int.
                glGetUniformiv(from, source, i);
                glUniform1iv(target, 1, i);
                break;
            }
        }
    }
}
} // namespace

// Sees the draw before it is really made. It calls draw() in feedback mode, where GL transforms,
// clips and culls but writes no pixels, then unpacks the returned polygons into the per-draw
// members that DrawDone moves into the record. Without indices, the vertex count is simply count.
void DrawRecorder::DrawPrepared(uint32_t count, bool fromBuffer, const std::function<void()>& draw,
                                const void* indices, uint32_t indexSize)
{
    const Device9::State& s = *_device._s;
    _fromBuffer = fromBuffer;
    _vertices = count;
    if (indices)
    {
        // Sorting brings equal indices together so unique can drop the repeats. Two triangles
        // indexed 0 1 2 2 1 3 have a count of 6 but 4 vertices.
        std::vector<uint32_t> distinct(count);
        for (uint32_t i = 0; i < count; ++i)
            distinct[i] = indexSize == 4 ? static_cast<const uint32_t*>(indices)[i]
                                         : uint32_t(static_cast<const uint16_t*>(indices)[i]);
        std::sort(distinct.begin(), distinct.end());
        _vertices = uint32_t(std::unique(distinct.begin(), distinct.end()) - distinct.begin());
    }
    _triangles.clear();
    _coordinates.clear();
    _alphas.clear();
    // A vertex program's coordinates come back only where they are gl_TexCoord[0]'s.
    const GLuint coordinateProgram = _device._vertexShader ? RecordCoordinateProgram() : 0;
    // Any value but 0 and ~0u is a program made for this draw alone. It needs the draw's uniforms
    // to place the vertices alike, and it is deleted after the feedback pass.
    if (coordinateProgram && coordinateProgram != ~0u)
    {
        CopyUniforms(s.currentProgram, coordinateProgram);
        glUseProgram(coordinateProgram);
    }
    // Clipping adds at most a vertex a plane to a triangle: room for every triangle as a polygon of
    // twelve vertices, each its place, colour and unit 0's coordinates.
    constexpr GLint VERTEX_FLOATS = 3 + 4 + 4;
    // For one triangle this is 3 * 4 * 11 + 64 = 196 floats, while an unclipped one fills 2 + 3 *
    // 11 = 35: the token, the corner count and three vertices.
    std::vector<GLfloat> feedback(size_t(count) * 4 * VERTEX_FLOATS + 64);
    // GL requires the buffer to be set before feedback mode is entered.
    glFeedbackBuffer(GLsizei(feedback.size()), GL_3D_COLOR_TEXTURE, feedback.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    // Leaving feedback mode returns how many floats were written, or a negative number if they did
    // not fit. The loop below then does not run and the draw is recorded without triangles.
    const GLint size = glRenderMode(GL_RENDER);
    if (coordinateProgram && coordinateProgram != ~0u)
    {
        // Puts back the program that the device's state names, so the real draw that follows runs
        // with its own.
        glUseProgram(s.currentProgram);
        glDeleteProgram(coordinateProgram);
    }
    const bool coordinatesFedBack = coordinateProgram != ~0u;
    for (GLint i = 0; i < size;)
    {
        // Tokens arrive as floats in the same stream as the data. Each branch must step past
        // exactly its own payload, or the next token would be read from the middle of a vertex.
        const GLenum token = GLenum(feedback[size_t(i++)]);
        if (token == GL_POLYGON_TOKEN && i < size)
        {
            const GLint corners = GLint(feedback[size_t(i++)]);
            // A polygon reaching past the end of the returned data ends the walk instead of being
            // read.
            if (i + corners * VERTEX_FLOATS > size)
                break;
            const GLfloat* v = &feedback[size_t(i)];
            // Where the clip origin is turned over (the window drawn as a target), GL (Mesa) feeds a
            // polygon back from its last corner on; the rasteriser took the corners from the first,
            // and where it puts the depths between them follows their order: the record holds
            // them as drawn.
            const GLint first = s.clipOrigin == GL_UPPER_LEFT ? 1 : 0;
            // Splits the convex polygon into a fan around corner 0: four corners give 0 1 2 and 0
            // 2 3.
            for (GLint k = 1; k + 1 < corners; ++k)
                for (GLint corner : {0, k, k + 1})
                {
                    // With first at 1 the corners are taken one further on, wrapping round: a
                    // triangle's 0 1 2 are read from 1 2 0.
                    const GLfloat* vertex = v + (corner + first) % corners * VERTEX_FLOATS;
                    _triangles.insert(_triangles.end(), vertex, vertex + 3);
                    // A vertex is x y z, then red, green, blue, alpha, then s t r q, so alpha is
                    // float 6 and the coordinates start at 7.
                    _alphas.push_back(vertex[6]);
                    const GLfloat* st = vertex + 7;
                    // A q of zero counts as 1, which keeps infinities out of the record.
                    const GLfloat q = st[3] != 0.0f ? st[3] : 1.0f;
                    if (coordinatesFedBack)
                        _coordinates.insert(_coordinates.end(), {st[0] / q, st[1] / q});
                }
            i += corners * VERTEX_FLOATS;
        }
        else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
                 token == GL_COPY_PIXEL_TOKEN)
            i += VERTEX_FLOATS;
        else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN)
            i += 2 * VERTEX_FLOATS;
        else if (token == GL_PASS_THROUGH_TOKEN)
            i += 1;
        else
            break;
    }
}

// Opens the count of samples for the real draw. The feedback pass must be over by then.
void DrawRecorder::DrawStarting()
{
    if (_query)
        glBeginQuery(GL_SAMPLES_PASSED, _query);
}

// Without a query nothing is recorded for the draw; otherwise this builds the whole record from
// the query, the device's states and what DrawPrepared stored.
void DrawRecorder::DrawDone(uint32_t mode, uint32_t count)
{
    const Device9::State& s = *_device._s;
    if (!_query)
        return;
    const Shader9* vertexShader = _device._vertexShader;
    const Shader9* pixelShader = _device._pixelShader;
    glEndQuery(GL_SAMPLES_PASSED);
    GLuint pixels = 0;
    // Blocks until GPU and driver have finished the draw, which is why recording is slow.
    glGetQueryObjectuiv(_query, GL_QUERY_RESULT, &pixels);
    DrawRecord record = RecordTarget();
    record.mode = mode;
    record.count = count;
    record.blend = s.renderStates[D3DRS_ALPHABLENDENABLE] != 0;
    record.srcBlend = s.renderStates[D3DRS_SRCBLEND];
    record.destBlend = s.renderStates[D3DRS_DESTBLEND];
    // Depth states count only with a depth surface bound, and writes only while the test is on, as
    // in D3D, where turning the depth test off stops depth writes too.
    record.depthTest = s.depthSurface && s.renderStates[D3DRS_ZENABLE];
    record.depthWrite = record.depthTest && s.renderStates[D3DRS_ZWRITEENABLE];
    record.alphaTest = s.renderStates[D3DRS_ALPHATESTENABLE] != 0;
    record.textured = s.textures[0] != nullptr;
    record.program = vertexShader != nullptr || pixelShader != nullptr;
    record.pixels = pixels;
    record.fromBuffer = _fromBuffer;
    record.vertices = _vertices;
    record.skinned = vertexShader && vertexShader->IsSkinning();
    // Swapping hands the arrays over without copying and leaves the members empty.
    record.triangles.swap(_triangles);
    _triangles.clear();
    record.coordinates.swap(_coordinates);
    _coordinates.clear();
    record.alphas.swap(_alphas);
    _alphas.clear();
    // The units the pixels read: a pixel program's samplers (a unit without a texture reads white),
    // or the fixed-function stages up to the first disabled one.
    int units = 0;
    if (pixelShader)
    {
        for (const ShaderConstant9& c : pixelShader->GetConstants())
            if (c.isSampler)
                units = std::max(units, std::min(c.registerIndex + 1, int(Device9::MAX_STAGES)));
    }
    else
        while (units < Device9::MAX_STAGES && s.stages[units][D3DTSS_COLOROP] != D3DTOP_DISABLE)
            ++units;
    // With samplers in registers 0 and 3, units is 4 and only entries 0 and 3 are true.
    // Fixed-function stages below units all count as read.
    std::vector<bool> read(size_t(units), !pixelShader);
    if (pixelShader)
        for (const ShaderConstant9& c : pixelShader->GetConstants())
            if (c.isSampler && c.registerIndex < units)
                read[size_t(c.registerIndex)] = true;
    for (int st = 0; st < units; ++st)
    {
        // A unit that is not read still gets a default stage, so that an index into stages stays
        // the unit's number.
        DrawRecord::Stage stage;
        if (read[size_t(st)])
        {
            // A texture that has no GL name yet is treated like none bound, and the white
            // picture's values are recorded.
            const Texture9* texture = s.textures[st] && s.textures[st]->GetGLName() ? s.textures[st] : nullptr;
            const uint32_t* samp = s.samplers[st];
            const FormatEntry* format = texture ? FindFormat(texture->GetFormat()) : nullptr;
            stage.target = TargetOf(texture);
            stage.width = texture ? texture->GetWidth(0) : 1;
            stage.height = texture ? texture->GetHeight(0) : 1;
            stage.depth = texture && texture->GetType() == Texture9::Type::Volume ? texture->GetDepth() : 1;
            stage.levels = texture ? texture->GetLevelCount() : 1;
            stage.internalFormat = format ? uint32_t(format->internalFormat) : uint32_t(GL_RGBA8);
            const bool point = st == 0 && s.stage0Point;
            stage.minFilter = uint32_t(point ? GL_NEAREST : MinFilterOf(texture, samp));
            stage.magFilter = uint32_t(point ? GL_NEAREST : MagFilterOf(samp));
            stage.wrapS = uint32_t(WrapOf(samp[D3DSAMP_ADDRESSU]));
            stage.wrapT = uint32_t(WrapOf(samp[D3DSAMP_ADDRESSV]));
            if (!pixelShader)
                RecordTextureEnvironment(st, stage);
        }
        record.stages.push_back(stage);
    }
    record.fog = !pixelShader && s.renderStates[D3DRS_FOGENABLE] != 0;
    if (pixelShader)
        record.pixelProgram = pixelShader->GetCode();
    if (vertexShader)
        record.vertexProgram = vertexShader->GetCode();
    // An unread unit 0 has target 0 and so fails this test. Other targets and formats keep their
    // alpha lists empty.
    if (record.alphaTest && !record.stages.empty() && record.stages[0].target == GL_TEXTURE_2D &&
        record.stages[0].internalFormat == uint32_t(GL_RGBA8))
        RecordAlphaRuns(record);
    if (record.alphaTest)
    {
        record.alphaFunc = s.renderStates[D3DRS_ALPHAFUNC];
        record.alphaRef = s.renderStates[D3DRS_ALPHAREF] & 0xFF;
    }
    _records.push_back(std::move(record));
}

// Reads the picture's level 0 back from GL and codes it twice: as runs of failing and passing
// texels, and as runs of equal alpha. The active unit and pack alignment are restored, as the
// device may rely on them.
void DrawRecorder::RecordAlphaRuns(DrawRecord& record) const
{
    const uint32_t* rs = _device._s->renderStates;
    GLint active = GL_TEXTURE0, packAlignment = 4;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glActiveTexture(GL_TEXTURE0);
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    std::vector<uint8_t> alpha(size_t(std::max(0, width)) * size_t(std::max(0, height)));
    // One byte a texel with no padding: at an alignment of 4, rows of width 3 would take 4 bytes
    // each and overrun the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (!alpha.empty())
        glGetTexImage(GL_TEXTURE_2D, 0, GL_ALPHA, GL_UNSIGNED_BYTE, alpha.data());
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    glActiveTexture(GLenum(active));
    const uint32_t reference = rs[D3DRS_ALPHAREF] & 0xFF;
    auto passes = [&](uint32_t a)
    {
        switch (rs[D3DRS_ALPHAFUNC])
        {
        case D3DCMP_NEVER:
            return false;
        case D3DCMP_LESS:
            return a < reference;
        case D3DCMP_EQUAL:
            return a == reference;
        case D3DCMP_LESSEQUAL:
            return a <= reference;
        case D3DCMP_GREATER:
            return a > reference;
        case D3DCMP_NOTEQUAL:
            return a != reference;
        case D3DCMP_GREATEREQUAL:
            return a >= reference;
        default:
            return true;
        }
    };
    std::vector<uint32_t>& runs = record.alphaRuns;
    // The list starts with failing texels, even when there are none. Alphas 255 255 0 with
    // "greater than 128" give the runs 0 2 1 and the pairs 2 255 and 1 0. An empty picture leaves
    // a single 0.
    runs.assign(1, 0);
    bool passing = false;
    std::vector<uint32_t>& texels = record.alphaTexels;
    texels.clear();
    for (uint8_t a : alpha)
    {
        if (passes(a) != passing)
        {
            passing = !passing;
            runs.push_back(0);
        }
        ++runs.back();
        // A new pair starts at a count of 0, and the line below raises the count in front of the
        // last alpha, whether the pair is new or not.
        if (texels.empty() || texels.back() != a)
            texels.insert(texels.end(), {0u, uint32_t(a)});
        ++texels[texels.size() - 2];
    }
}

// Finds by text search which coordinate the pixel program samples unit 0 at, and if that is a
// varying, builds a copy of the vertex program that also writes it to gl_TexCoord[0], where
// feedback can see it. The caller deletes a program returned. Any pattern not recognised gives
// ~0u, so coordinates are left out, not guessed.
uint32_t DrawRecorder::RecordCoordinateProgram() const
{
    const Device9::State& s = *_device._s;
    const Shader9* vertexShader = _device._vertexShader;
    const Shader9* pixelShader = _device._pixelShader;
    // Fixed-function pixels read gl_TexCoord[0] as the vertex program wrote it.
    if (!pixelShader)
        return 0;
    std::string sampler;
    for (const ShaderConstant9& c : pixelShader->GetConstants())
        if (c.isSampler && c.registerIndex == 0)
            sampler = c.name;
    std::smatch read;
    // Group 1 is the coordinate's name, group 2 a [0] index and group 3 an .xy or .st ending.
    // Coordinates computed inside the call, such as uv * 2.0, do not match.
    const std::regex reading(R"(texture2D\s*\(\s*)" + sampler + R"(\s*,\s*(\w+)\s*(\[\s*0\s*\])?\s*(\.xy|\.st)?\s*\))");
    if (sampler.empty() || !std::regex_search(pixelShader->GetCode(), read, reading) || !s.currentProgram ||
        s.currentProgram == ~0u)
        return ~0u;
    const std::string name = read[1];
    if (name == "gl_TexCoord")
        return read[2].matched ? 0 : ~0u;
    std::smatch declared;
    const std::regex declaring(R"(varying\s+(vec2|vec4)\s+)" + name + R"(\s*;)");
    if (!std::regex_search(vertexShader->GetCode(), declared, declaring) || (declared[1] == "vec4" && !read[3].matched))
        return ~0u;
    // The draw's program, writing the varying into gl_TexCoord[0] as well once its own main is done.
    std::string code = vertexShader->GetCode();
    // The exact line the device's vertex GLSL must contain; if its wording or indentation changes,
    // the search fails and coordinates are no longer recorded.
    const std::string call = "    brine_main();\n";
    const size_t at = code.rfind(call);
    if (at == std::string::npos)
        return ~0u;
    // The inserted q is 1, so DrawPrepared's division by q leaves the varying's values unchanged.
    code.insert(at + call.size(),
                "    gl_TexCoord[0] = vec4(" + name + (declared[1] == "vec4" ? ".xy" : "") + ", 0.0, 1.0);\n");
    const GLuint shader = CompileGL(code, ShaderStage9::Vertex, nullptr);
    if (!shader)
        return ~0u;
    const GLuint program = glCreateProgram();
    glAttachShader(program, shader);
    // Each attribute where the draw's program reads it.
    GLint attributes = 0;
    glGetProgramiv(s.currentProgram, GL_ACTIVE_ATTRIBUTES, &attributes);
    // Vertex arrays are already set up for the draw's attribute locations, so the copy must use
    // the same ones. Bindings take effect at link time only, hence before glLinkProgram. Built-in
    // attributes can't be bound.
    for (GLint a = 0; a < attributes; ++a)
    {
        char attribute[256];
        GLint size = 0;
        GLenum type = 0;
        glGetActiveAttrib(s.currentProgram, GLuint(a), sizeof attribute, nullptr, &size, &type, attribute);
        const GLint location = glGetAttribLocation(s.currentProgram, attribute);
        if (location >= 0 && std::strncmp(attribute, "gl_", 3) != 0)
            glBindAttribLocation(program, GLuint(location), attribute);
    }
    glLinkProgram(program);
    // The shader is only marked for deletion while attached, and goes away with the program.
    glDeleteShader(shader);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        glDeleteProgram(program);
        return ~0u;
    }
    return program;
}

// Queries act on the active unit, so the wanted one is made active for the reads and the former
// one is put back at the end.
void DrawRecorder::RecordTextureEnvironment(int unit, DrawRecord::Stage& stage) const
{
    GLint active = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    const GLenum names[] = {GL_TEXTURE_ENV_MODE, GL_COMBINE_RGB,    GL_COMBINE_ALPHA,  GL_SRC0_RGB,       GL_SRC1_RGB,
                            GL_SRC2_RGB,         GL_OPERAND0_RGB,   GL_OPERAND1_RGB,   GL_OPERAND2_RGB,   GL_SRC0_ALPHA,
                            GL_SRC1_ALPHA,       GL_SRC2_ALPHA,     GL_OPERAND0_ALPHA, GL_OPERAND1_ALPHA, GL_OPERAND2_ALPHA};
    // Fifteen names here, two scales and the texture factor make the 18 fields. A name added or
    // removed without changing COMBINE_FIELDS stops the build.
    static_assert(sizeof names / sizeof names[0] + 3 == DrawRecord::Stage::COMBINE_FIELDS, "every field recorded");
    int field = 0;
    for (GLenum name : names)
    {
        GLint value = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, name, &value);
        stage.combine[field++] = uint32_t(value);
    }
    for (GLenum name : {GL_RGB_SCALE, GL_ALPHA_SCALE})
    {
        // The scales are floats in GL, with 1, 2 and 4 as the allowed values, so rounding loses
        // nothing.
        GLfloat value = 1.0f;
        glGetTexEnvfv(GL_TEXTURE_ENV, name, &value);
        stage.combine[field++] = uint32_t(std::lround(value));
    }
    stage.combine[field] = _device._s->renderStates[D3DRS_TEXTUREFACTOR];
    glActiveTexture(GLenum(active));
}

} // namespace Bench
