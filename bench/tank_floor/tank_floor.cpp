// The floor of the tank frame: the draw list one frame of the tank made on the device (recorded by
// the device's bench mode, written by tank_frame_bench), replayed on bare GL in a window of the
// same kind, with none of the game or the device around it. Each draw goes to the same target,
// with the same blending, depth and alpha tests and texturing, and rasterises the same triangles
// at the same depths (as GL made them of the draw's vertices, after clipping and culling: the
// fish's skinned on-screen triangles, already in place), as many indices as the draw sent and
// as many distinct vertices as GL shaded for it (those of the triangles culled or clipped away,
// such as a mesh's far side, in degenerate triangles, the rest of the indices degenerate); a draw
// that read its vertices from a GL buffer reads them from one here too, the others from memory.
// Each clear clears the same rectangle, and each copy copies the same surface onto the same one. Each draw reads
// textures of the frame's sizes, formats, levels, filters and wrapping on the same units (pictures of its own in them,
// read at the coordinates the frame's draw read its own at, its vertex program's too; spread once over the draw's box
// on screen where the record holds none), in each vertex's alpha as the frame's, and its pixels run the frame's own
// pixel program (the same GLSL; where the frame skinned, fed by the frame's own skinning program, made to leave the
// vertices where they are, elsewhere by a vertex program of the floor's) or the fixed-function texturing (each unit's
// texture environment as the frame's) and fog of as many stages, each unit set only where it changes; an alpha-tested
// draw's picture holds the frame's picture's alphas and is tested by the frame's own test (where the record holds no
// alphas: opaque where the frame's test let the frame's picture through and clear elsewhere; where it is spread over
// the box, opaque in as many of its rows as let through the frame's pixels). What the tank frame costs above this is
// the game's and the device's own (and the other vertex programs' transforms).
//
// With TANK_FLOOR_DRAWS set, each draw's pixels beside the frame's go to the standard error.
//
// Usage: tank_floor <record file> [seconds (2)]
// Prints: "tank_floor: <ms> ms per frame, CPU <ms> ms (main thread <ms>), <n> draws, <n> clears, <n> flushes,
// <n> copies, <n> triangles,
// <n> pixels drawn (the frame's <n>; <n> apart, draw by draw); window depth <n> bits, stencil <n>"
#define GL_GLEXT_PROTOTYPES 1
#include "platform/gl/RasterThreads.h"
#include "platform/sdl/X11Visual.h"
#include "recorder/DrawRecorder.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <GL/glext.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <malloc.h>
#include <map>
#include <tuple>
#include <sys/resource.h>
#include <utility>
#include <vector>

namespace
{
struct Record
{
    enum Kind
    {
        DRAW,
        CLEAR,
        FLUSH,
        COPY
    };
    int kind = DRAW, toBackBuffer = 1;
    unsigned width = 0, height = 0, mode = 0, count = 0;
    int blend = 0, depthTest = 0, depthWrite = 0, alphaTest = 0, textured = 0, program = 0;
    unsigned srcBlend = 0, destBlend = 0, clearFlags = 0;
    unsigned long long pixels = 0;
    int fromBuffer = 0, skinned = 0, clearX = 0, clearY = 0, clearWidth = 0, clearHeight = 0;
    unsigned vertices = 0; // the distinct vertices the draw ran through the vertex stage
    int fog = 0;
    struct Stage
    {
        unsigned target = 0, width = 0, height = 0, depth = 0, levels = 0, internalFormat = 0, minFilter = 0,
                 magFilter = 0, wrapS = 0, wrapT = 0;
        // The unit's texture environment as the frame's GL held it (fixed-function pixels):
        // GL_TEXTURE_ENV_MODE, GL_COMBINE_RGB, GL_COMBINE_ALPHA, GL_SRC0..2_RGB, GL_OPERAND0..2_RGB,
        // GL_SRC0..2_ALPHA, GL_OPERAND0..2_ALPHA, GL_RGB_SCALE, GL_ALPHA_SCALE, the factor (ARGB).
        static constexpr int COMBINE_FIELDS = 18;
        unsigned combine[COMBINE_FIELDS] = {};
    };
    std::vector<Stage> stages;
    std::string pixelProgram; // the frame's GLSL, empty for fixed-function pixels
    std::string vertexProgram; // the same for the vertices
    std::vector<float> triangles; // window x, y, z a vertex
    std::vector<float> coordinates; // unit 0's s, t at each of those vertices, as the frame's GL fed them
    // An alpha-tested picture's texels that pass the frame's test, as run lengths (fail, pass, ...).
    std::vector<unsigned> alphaRuns;
    std::vector<float> alphas; // the colour's alpha at each vertex, as the frame's GL fed it
    // An alpha-tested draw's test (D3D's function and reference), and its picture's level-0 alphas
    // as pairs: how many texels in a row, their alpha.
    unsigned alphaFunc = 0, alphaRef = 0;
    std::vector<unsigned> alphaTexels;
    // A copy's source: the window's back buffer, or a target of its size.
    int copyFromBackBuffer = 0;
    unsigned copyWidth = 0, copyHeight = 0;
};

// Draws read their pictures where the frame's did, where the record holds those coordinates (all of
// the frame's but those through a vertex program whose pixels read unit 0 at coordinates the device
// could not have fed back); the others spread them over the draw's box.
bool HasOwnCoordinates(const Record& r)
{
    return !r.coordinates.empty() && r.coordinates.size() * 3 == r.triangles.size() * 2;
}

// Each vertex's alpha as the frame's (as a byte: the frame's colours are bytes), where the record
// holds them.
bool HasOwnAlphas(const Record& r)
{
    return !r.alphas.empty() && r.alphas.size() * 3 == r.triangles.size();
}

// An alpha-tested draw whose picture the floor holds with the frame's alphas, tested by the frame's
// own test.
bool HasOwnAlphaTest(const Record& r)
{
    return r.alphaTest && !r.alphaTexels.empty() && HasOwnCoordinates(r) && r.alphaFunc >= 1 && r.alphaFunc <= 8;
}

GLenum BlendFactor(unsigned d3d)
{
    switch (d3d)
    {
    case 1: return GL_ZERO;
    case 2: return GL_ONE;
    case 3: return GL_SRC_COLOR;
    case 4: return GL_ONE_MINUS_SRC_COLOR;
    case 5: return GL_SRC_ALPHA;
    case 6: return GL_ONE_MINUS_SRC_ALPHA;
    case 7: return GL_DST_ALPHA;
    case 8: return GL_ONE_MINUS_DST_ALPHA;
    case 9: return GL_DST_COLOR;
    case 10: return GL_ONE_MINUS_DST_COLOR;
    default: return GL_ONE;
    }
}

double Seconds(const rusage& u)
{
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double ProcessCpu()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return Seconds(u);
}

double ThreadCpu()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return Seconds(u);
}

// The vertex program beside a frame's pixel program: each vertex (already placed) skinned by four
// bones where the frame's draw was skinned (position and normal; the bones leave it in place), and
// every varying the pixel program reads written from the vertex's coordinates (uv0: the frame's
// own, or its place in the draw's box, 0 to 1 across it): a vec2 as uv0, a vec3 as a direction out of it, a vec4 as uv0 in xy, a float
// across it; each unit's coordinates as uv0 (a cube map's as the direction through its +Z face).
std::string VertexProgramFor(const std::string& pixelProgram, bool skinned, const std::vector<Record::Stage>& stages)
{
    std::string text = "#version 120\n";
    if (skinned)
        text += "uniform vec4 bones[6];\nattribute vec4 blendWeights;\nattribute vec4 blendIndices;\n";
    static const std::regex varying(R"(varying\s+(\w+)\s+(\w+)\s*(\[[^\]]*\])?\s*;)");
    std::string writes;
    for (auto it = std::sregex_iterator(pixelProgram.begin(), pixelProgram.end(), varying); it != std::sregex_iterator();
         ++it)
    {
        const std::smatch& m = *it;
        text += m.str(0) + "\n";
        const std::string type = m[1], name = m[2];
        if (m[3].matched)
            continue;
        if (type == "float")
            writes += "    " + name + " = 0.25 + 0.5 * uv0.x;\n";
        else if (type == "vec2")
            writes += "    " + name + " = uv0;\n";
        else if (type == "vec3")
            writes += "    " + name + " = vec3(uv0 * 2.0 - 1.0, 1.0) + normal;\n";
        else if (type == "vec4")
            writes += "    " + name + " = vec4(uv0, 0.0, 1.0);\n";
    }
    text += "void main()\n{\n    vec4 position = vec4(gl_Vertex.xyz, 1.0);\n    vec3 normal = gl_Normal;\n";
    if (skinned)
        text += R"(    vec3 skinned = vec3(0.0);
    vec3 skinnedNormal = vec3(0.0);
    for (int i = 0; i < 4; ++i)
    {
        int bone = int(blendIndices[i] + 0.5);
        skinned += blendWeights[i] * vec3(dot(position, bones[bone * 3]), dot(position, bones[bone * 3 + 1]),
                                          dot(position, bones[bone * 3 + 2]));
        skinnedNormal += blendWeights[i] * vec3(dot(normal, bones[bone * 3].xyz), dot(normal, bones[bone * 3 + 1].xyz),
                                                dot(normal, bones[bone * 3 + 2].xyz));
    }
    position = vec4(skinned, 1.0);
    normal = gl_NormalMatrix * skinnedNormal;
)";
    text += "    vec2 uv0 = gl_MultiTexCoord0.xy;\n";
    for (size_t i = 0; i < stages.size(); ++i)
        text += "    gl_TexCoord[" + std::to_string(i) + "] = " +
                (stages[i].target == GL_TEXTURE_CUBE_MAP ? "vec4(uv0 * 2.0 - 1.0, 1.0, 1.0);\n"
                                                         : "vec4(uv0, 0.5, 1.0);\n");
    text += writes;
    text += "    gl_FrontColor = gl_Color;\n    gl_FogFragCoord = position.z;\n"
            "    gl_Position = gl_ModelViewProjectionMatrix * position;\n}\n";
    return text;
}

const GLuint BLEND_WEIGHTS = 6, BLEND_INDICES = 7;
// Floats a vertex: place, normal, coordinates, four weights, four bone bytes, four colour bytes.
const size_t STRIDE = 14;

GLuint Program(const char* vsSource, const char* psSource)
{
    GLuint vs = glCreateShader(GL_VERTEX_SHADER);
    glShaderSource(vs, 1, &vsSource, nullptr);
    glCompileShader(vs);
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    if (psSource)
    {
        GLuint ps = glCreateShader(GL_FRAGMENT_SHADER);
        glShaderSource(ps, 1, &psSource, nullptr);
        glCompileShader(ps);
        glAttachShader(p, ps);
    }
    glBindAttribLocation(p, BLEND_WEIGHTS, "blendWeights");
    glBindAttribLocation(p, BLEND_INDICES, "blendIndices");
    glLinkProgram(p);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok)
        std::fprintf(stderr, "tank_floor: a program did not link\n");
    // The pixel program's samplers read the units in their order, as the device numbers them.
    if (psSource)
    {
        static const std::regex sampler(R"(uniform\s+sampler\w*\s+(\w+)\s*;)");
        const std::string source = psSource;
        glUseProgram(p);
        GLint unit = 0;
        for (auto it = std::sregex_iterator(source.begin(), source.end(), sampler); it != std::sregex_iterator(); ++it)
            glUniform1i(glGetUniformLocation(p, (*it)[1].str().c_str()), unit++);
        glUseProgram(0);
    }
    return p;
}

// The device's pixel-centre fix-up at the end of its vertex programs.
const char* FIXUP = "brine_PosFixup";
const GLfloat FIXUP_NONE[4] = {0.0f, 1.0f, 0.0f, 0.0f}; // no shift, the rows as they are

// The frame's skinning program made to leave the floor's placed vertices in place: every matrix
// the identity, every bone's three rows ("mBonesArray") the identity's, the device's fix-up
// shifting nothing (its depth from 0 to 1, as the vertices then hold it); the other uniforms keep
// GL's zeros (lighting off, fog and light places at the origin: the same work, other colours).
void LeaveVerticesInPlace(GLuint program, const GLfloat* fixup)
{
    glUseProgram(program);
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint u = 0; u < count; ++u)
    {
        char name[256];
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, GLuint(u), sizeof name, nullptr, &size, &type, name);
        const GLint location = glGetUniformLocation(program, name);
        if (location < 0)
            continue;
        if (type == GL_FLOAT_MAT4)
        {
            const GLfloat identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
            std::vector<GLfloat> matrices;
            for (GLint k = 0; k < size; ++k)
                matrices.insert(matrices.end(), identity, identity + 16);
            glUniformMatrix4fv(location, size, GL_FALSE, matrices.data());
        }
        else if (type == GL_FLOAT_VEC4 && std::strcmp(name, FIXUP) == 0)
            glUniform4fv(location, 1, fixup);
        else if (type == GL_FLOAT_VEC4 && std::strncmp(name, "mBonesArray", 11) == 0)
        {
            std::vector<GLfloat> rows(size_t(size) * 4, 0.0f);
            for (GLint k = 0; k < size; ++k)
                rows[size_t(k) * 4 + size_t(k % 3)] = 1.0f;
            glUniform4fv(location, size, rows.data());
        }
    }
    glUseProgram(0);
}

// The half side of the floor's viewport onto a target of a size: a power of two at least its width
// and height. The viewport runs from minus that to that on both axes, so that GL takes a place in
// the target (x, y) from clip coordinates (x / span, y / span) by a multiplication by a power of two
// alone: every corner lands on the very place the frame's GL fed back, to the last bit, and the
// floor's pixels and depths are the frame's.
GLsizei Span(unsigned width, unsigned height)
{
    GLsizei span = 1;
    while (unsigned(span) < std::max(width, height))
        span *= 2;
    return span;
}

// A texture's filters and wrapping.
struct Parameters
{
    unsigned minFilter = 0, magFilter = 0, wrapS = 0, wrapT = 0;
    bool operator==(const Parameters& o) const
    {
        return minFilter == o.minFilter && magFilter == o.magFilter && wrapS == o.wrapS && wrapT == o.wrapT;
    }
};

// The active unit's texture environment as the frame's record gives it; a record without one
// (mode 0) modulates.
void SetEnvironment(const unsigned (&combine)[Record::Stage::COMBINE_FIELDS])
{
    if (combine[0] != GL_COMBINE)
    {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, combine[0] ? GLint(combine[0]) : GL_MODULATE);
        return;
    }
    const GLenum names[] = {GL_TEXTURE_ENV_MODE, GL_COMBINE_RGB,    GL_COMBINE_ALPHA,  GL_SRC0_RGB,       GL_SRC1_RGB,
                            GL_SRC2_RGB,         GL_OPERAND0_RGB,   GL_OPERAND1_RGB,   GL_OPERAND2_RGB,   GL_SRC0_ALPHA,
                            GL_SRC1_ALPHA,       GL_SRC2_ALPHA,     GL_OPERAND0_ALPHA, GL_OPERAND1_ALPHA, GL_OPERAND2_ALPHA};
    int field = 0;
    for (GLenum name : names)
        glTexEnvi(GL_TEXTURE_ENV, name, GLint(combine[field++]));
    glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, GLfloat(combine[field++]));
    glTexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, GLfloat(combine[field++]));
    const unsigned argb = combine[field];
    const GLfloat factor[4] = {GLfloat((argb >> 16) & 0xFF) / 255.0f, GLfloat((argb >> 8) & 0xFF) / 255.0f,
                               GLfloat(argb & 0xFF) / 255.0f, GLfloat(argb >> 24) / 255.0f};
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, factor);
}

// A texture of a stage's target, size, levels and internal format, with a picture of its own. With
// opaqueRows from 0 to 1 (an uncompressed 2D picture), that share of its rows from the first is
// opaque and the rest clear, the alpha test's cut; with alphaRuns (the frame's picture's texels that
// pass its test), its level 0 is opaque where the frame's is let through and clear elsewhere.
GLuint MakeTexture(const Record::Stage& t, double opaqueRows = -1.0, const std::vector<unsigned>* alphaRuns = nullptr,
                   const std::vector<unsigned>* alphaTexels = nullptr)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(t.target, name);
    const unsigned levels = std::max(1u, t.levels);
    glTexParameteri(t.target, GL_TEXTURE_MAX_LEVEL, GLint(levels) - 1);
    const bool compressed = t.internalFormat == GL_COMPRESSED_RGBA_S3TC_DXT1_EXT ||
                            t.internalFormat == GL_COMPRESSED_RGB_S3TC_DXT1_EXT ||
                            t.internalFormat == GL_COMPRESSED_RGBA_S3TC_DXT3_EXT ||
                            t.internalFormat == GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
    const unsigned blockBytes = t.internalFormat == GL_COMPRESSED_RGBA_S3TC_DXT1_EXT ||
                                        t.internalFormat == GL_COMPRESSED_RGB_S3TC_DXT1_EXT
                                    ? 8
                                    : 16;
    for (unsigned level = 0; level < levels; ++level)
    {
        const unsigned w = std::max(1u, t.width >> level), h = std::max(1u, t.height >> level),
                       d = std::max(1u, t.depth >> level);
        const size_t bytes = compressed ? size_t((w + 3) / 4) * ((h + 3) / 4) * blockBytes : size_t(w) * h * d * 4;
        std::vector<unsigned char> picture(bytes);
        for (size_t i = 0; i < bytes; ++i)
            picture[i] = (unsigned char)(i * 7 + (i >> 9) * 13 + (i & 3 ? 0 : 128));
        if (opaqueRows >= 0.0 && !compressed && t.target == GL_TEXTURE_2D)
            for (size_t texel = 0; texel < size_t(w) * h; ++texel)
                picture[texel * 4 + 3] = double(texel / w) < opaqueRows * h ? 255 : 0;
        if (alphaRuns && level == 0 && !compressed && t.target == GL_TEXTURE_2D)
        {
            size_t texel = 0;
            bool passing = false;
            for (unsigned run : *alphaRuns)
            {
                for (unsigned k = 0; k < run && texel < size_t(w) * h; ++k)
                    picture[texel++ * 4 + 3] = passing ? 255 : 0;
                passing = !passing;
            }
        }
        if (alphaTexels && level == 0 && !compressed && t.target == GL_TEXTURE_2D)
        {
            size_t texel = 0;
            for (size_t k = 0; k + 1 < alphaTexels->size(); k += 2)
                for (unsigned n = 0; n < (*alphaTexels)[k] && texel < size_t(w) * h; ++n)
                    picture[texel++ * 4 + 3] = (unsigned char)(*alphaTexels)[k + 1];
        }
        const int faces = t.target == GL_TEXTURE_CUBE_MAP ? 6 : 1;
        for (int face = 0; face < faces; ++face)
        {
            const GLenum target = t.target == GL_TEXTURE_CUBE_MAP ? GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face) : t.target;
            if (t.target == GL_TEXTURE_3D)
                glTexImage3D(target, GLint(level), GLint(t.internalFormat), GLsizei(w), GLsizei(h), GLsizei(d), 0, GL_RGBA,
                             GL_UNSIGNED_BYTE, picture.data());
            else if (compressed)
                glCompressedTexImage2D(target, GLint(level), t.internalFormat, GLsizei(w), GLsizei(h), 0, GLsizei(bytes),
                                       picture.data());
            else
                glTexImage2D(target, GLint(level), GLint(t.internalFormat), GLsizei(w), GLsizei(h), 0, GL_RGBA,
                             GL_UNSIGNED_BYTE, picture.data());
        }
    }
    return name;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: tank_floor <record file> [seconds]\n");
        return 2;
    }
    const double seconds = argc > 2 ? std::max(0.5, std::atof(argv[2])) : 2.0;
    // The driver's large blocks of each frame stay with the process, as in the game's (whose heap
    // holds live data above them): freed at the top of the heap, they would go back to the system
    // and fault in again the next frame.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    std::vector<Record> records;
    if (FILE* file = std::fopen(argv[1], "r"))
    {
        Record r;
        size_t floats = 0;
        while (std::fscanf(file, "%d %d %u %u %u %u %d %d %d %d %d %d %u %u %u %llu %d %d %d %d %d %d", &r.kind,
                           &r.toBackBuffer, &r.width, &r.height, &r.mode, &r.count, &r.blend, &r.depthTest,
                           &r.depthWrite, &r.alphaTest, &r.textured, &r.program, &r.srcBlend, &r.destBlend,
                           &r.clearFlags, &r.pixels, &r.fromBuffer, &r.skinned, &r.clearX, &r.clearY, &r.clearWidth,
                           &r.clearHeight) == 22)
        {
            size_t stageCount = 0;
            char* word = nullptr;
            if (r.kind < Record::DRAW || r.kind > Record::COPY ||
                std::fscanf(file, "%u %d %zu", &r.vertices, &r.fog, &stageCount) != 3 || stageCount > 16)
                break;
            r.stages.assign(stageCount, Record::Stage());
            bool stagesRead = true;
            for (Record::Stage& t : r.stages)
            {
                stagesRead = stagesRead &&
                             std::fscanf(file, "%u %u %u %u %u %u %u %u %u %u", &t.target, &t.width, &t.height,
                                         &t.depth, &t.levels, &t.internalFormat, &t.minFilter, &t.magFilter, &t.wrapS,
                                         &t.wrapT) == 10;
                for (unsigned& value : t.combine)
                    stagesRead = stagesRead && std::fscanf(file, "%u", &value) == 1;
            }
            if (!stagesRead)
                break;
            char* vertexWord = nullptr;
            if (std::fscanf(file, " %ms %ms %zu", &word, &vertexWord, &floats) != 3)
            {
                std::free(word);
                std::free(vertexWord);
                break;
            }
            r.pixelProgram = Bench::DecodeRecordWord(word);
            r.vertexProgram = Bench::DecodeRecordWord(vertexWord);
            std::free(word);
            std::free(vertexWord);
            r.triangles.resize(floats);
            for (float& f : r.triangles)
                if (std::fscanf(file, "%f", &f) != 1)
                    f = 0.0f;
            size_t coordinates = 0, runs = 0;
            if (std::fscanf(file, "%zu", &coordinates) != 1 || coordinates > floats)
                break;
            r.coordinates.resize(coordinates);
            for (float& f : r.coordinates)
                if (std::fscanf(file, "%f", &f) != 1)
                    f = 0.0f;
            if (std::fscanf(file, "%zu", &runs) != 1 || runs > (size_t(1) << 24))
                break;
            r.alphaRuns.resize(runs);
            for (unsigned& run : r.alphaRuns)
                if (std::fscanf(file, "%u", &run) != 1)
                    run = 0;
            size_t alphas = 0, texels = 0;
            if (std::fscanf(file, "%zu", &alphas) != 1 || alphas > floats)
                break;
            r.alphas.resize(alphas);
            for (float& f : r.alphas)
                if (std::fscanf(file, "%f", &f) != 1)
                    f = 1.0f;
            if (std::fscanf(file, "%u %u %zu", &r.alphaFunc, &r.alphaRef, &texels) != 3 || texels > (size_t(1) << 25))
                break;
            r.alphaTexels.resize(texels);
            for (unsigned& value : r.alphaTexels)
                if (std::fscanf(file, "%u", &value) != 1)
                    value = 0;
            if (std::fscanf(file, "%d %u %u", &r.copyFromBackBuffer, &r.copyWidth, &r.copyHeight) != 3)
                break;
            records.push_back(r);
        }
        std::fclose(file);
    }
    if (records.empty())
    {
        std::fprintf(stderr, "tank_floor: no records in %s\n", argv[1]);
        return 1;
    }
    // As many rasteriser threads as the game draws with.
    Platform::LimitSoftwareRasterThreads();
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        std::fprintf(stderr, "tank_floor: %s\n", SDL_GetError());
        return 1;
    }
    // The game's kind of window: alpha, 16 bits of depth and no stencil, double-buffered,
    // 1024 x 768. X11 is told the visual, as the game's window system tells it: its own choice is
    // the deepest depth buffer (32 bits under Xvfb), which the rasteriser clears, reads and writes
    // twice as wide as the game's.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (const unsigned long visual = Platform::FindX11GLVisual(16))
        SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, std::to_string(visual).c_str());
    const int W = 1024, H = 768;
    SDL_Window* window = SDL_CreateWindow("tank_floor", 0, 0, W, H, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context)
    {
        std::fprintf(stderr, "tank_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);

    // The draws' textures, one for each target, size, levels and format the frame read, and the
    // programs, one for each pixel program (and skinning and units' targets) the frame ran.
    typedef std::tuple<unsigned, unsigned, unsigned, unsigned, unsigned, unsigned> TextureKey;
    std::map<TextureKey, GLuint> textures;
    std::map<std::string, GLuint> programs;
    std::vector<std::vector<GLuint>> drawTextures(records.size());
    std::vector<GLuint> drawPrograms(records.size(), 0);
    std::vector<bool> halfDepth(records.size(), false);
    const float identity[6][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    for (size_t i = 0; i < records.size(); ++i)
    {
        const Record& r = records[i];
        if (r.kind != Record::DRAW)
            continue;
        for (const Record::Stage& t : r.stages)
        {
            GLuint name = 0;
            if (t.target)
            {
                const TextureKey key{t.target, t.width, t.height, t.depth, t.levels, t.internalFormat};
                auto found = textures.find(key);
                name = found != textures.end() ? found->second : (textures[key] = MakeTexture(t));
            }
            drawTextures[i].push_back(name);
        }
        if (r.pixelProgram.empty() && !r.skinned)
            continue;
        // A skinned draw runs the frame's own vertex program (its vertices' work is most of the
        // fish's), fed so that it leaves the placed vertices where they are; other draws' few
        // vertices take a program of the floor's.
        const bool ownVertices = r.skinned && !r.vertexProgram.empty();
        // The device's programs end by taking depth from D3D's 0 to 1 to GL's -1 to 1.
        halfDepth[i] = ownVertices && r.vertexProgram.find(FIXUP) != std::string::npos;
        std::string key = std::to_string(r.skinned) + ":";
        for (const Record::Stage& t : r.stages)
            key += std::to_string(t.target) + ",";
        key += r.pixelProgram;
        if (ownVertices)
            key += "\n" + r.vertexProgram;
        auto found = programs.find(key);
        if (found == programs.end())
        {
            const std::string vs =
                ownVertices ? r.vertexProgram : VertexProgramFor(r.pixelProgram, r.skinned, r.stages);
            const GLuint p = Program(vs.c_str(), r.pixelProgram.empty() ? nullptr : r.pixelProgram.c_str());
            if (ownVertices)
                LeaveVerticesInPlace(p, FIXUP_NONE);
            else if (r.skinned)
            {
                // Two bones that leave a vertex where it is.
                glUseProgram(p);
                glUniform4fv(glGetUniformLocation(p, "bones"), 6, &identity[0][0]);
                glUseProgram(0);
            }
            found = programs.emplace(key, p).first;
        }
        drawPrograms[i] = found->second;
    }
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, 0.0f);
    glFogf(GL_FOG_END, 1.0f);
    const GLfloat fogColour[4] = {0.1f, 0.3f, 0.4f, 1.0f};
    glFogfv(GL_FOG_COLOR, fogColour);

    // One framebuffer (colour texture and 16-bit depth) for each size of target the frame used.
    std::map<std::pair<unsigned, unsigned>, GLuint> targets;
    std::vector<std::pair<unsigned, unsigned>> sizes;
    for (const Record& r : records)
    {
        if (!r.toBackBuffer)
            sizes.emplace_back(r.width, r.height);
        if (r.kind == Record::COPY && !r.copyFromBackBuffer)
            sizes.emplace_back(r.copyWidth, r.copyHeight);
    }
    for (const std::pair<unsigned, unsigned>& size : sizes)
        if (!targets.count(size))
        {
            const GLsizei width = GLsizei(size.first), height = GLsizei(size.second);
            GLuint fbo = 0, colour = 0, depth = 0;
            glGenFramebuffers(1, &fbo);
            glGenTextures(1, &colour);
            glBindTexture(GL_TEXTURE_2D, colour);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glGenRenderbuffers(1, &depth);
            glBindRenderbuffer(GL_RENDERBUFFER, depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
            targets[size] = fbo;
        }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // Each draw's vertices: its triangles' corners from window coordinates to the target's clip
    // space (x and y over the span of its viewport, z 0..1 to -1..1), with a normal, texture coordinates 0 to 1 across
    // the draw's box on screen, and a skinned mesh's four weights and bone indices (as many bytes a vertex as a
    // fish's), each corner once (triangles that share one share its index, as a mesh's do), and its indices, then
    // degenerate ones up to its count; in buffers of its own when the draw read a buffer.
    std::vector<std::vector<float>> geometry(records.size());
    std::vector<std::vector<GLuint>> indices(records.size());
    std::vector<GLuint> buffers(records.size(), 0), indexBuffers(records.size(), 0);
    for (size_t i = 0; i < records.size(); ++i)
    {
        const Record& r = records[i];
        if (r.kind != Record::DRAW)
            continue;
        const float span = float(r.toBackBuffer ? Span(W, H) : Span(r.width, r.height));
        std::vector<float>& v = geometry[i];
        std::vector<GLuint>& e = indices[i];
        std::map<std::tuple<float, float, float, float, float, float>, GLuint> corners;
        const bool ownCoordinates = HasOwnCoordinates(r), ownAlphas = HasOwnAlphas(r);
        const size_t stride = STRIDE;
        float left = 1e30f, right = -1e30f, bottom = 1e30f, top = -1e30f;
        for (size_t k = 0; k + 2 < r.triangles.size(); k += 3)
        {
            left = std::min(left, r.triangles[k]);
            right = std::max(right, r.triangles[k]);
            bottom = std::min(bottom, r.triangles[k + 1]);
            top = std::max(top, r.triangles[k + 1]);
        }
        const float boxWidth = std::max(1.0f, right - left), boxHeight = std::max(1.0f, top - bottom);
        for (size_t k = 0; k + 2 < r.triangles.size(); k += 3)
        {
            const float x = r.triangles[k], y = r.triangles[k + 1], z = r.triangles[k + 2];
            const float s = ownCoordinates ? r.coordinates[k / 3 * 2] : (x - left) / boxWidth;
            const float t = ownCoordinates ? r.coordinates[k / 3 * 2 + 1] : (y - bottom) / boxHeight;
            const float a = ownAlphas ? std::min(1.0f, std::max(0.0f, r.alphas[k / 3])) : 1.0f;
            auto found = corners.emplace(std::make_tuple(x, y, z, s, t, a), GLuint(v.size() / stride));
            if (found.second)
            {
                // White, in the frame's alpha, as four bytes.
                const unsigned char rgba[4] = {255, 255, 255, (unsigned char)std::lround(a * 255.0f)};
                float colour = 0.0f;
                std::memcpy(&colour, rgba, sizeof colour);
                v.insert(v.end(), {x / span, y / span, halfDepth[i] ? z : 2.0f * z - 1.0f, 0.0f, 0.0f, 1.0f, s, t, 1.0f,
                                   0.0f, 0.0f, 0.0f, 0.0f, colour});
            }
            e.push_back(found.first->second);
        }
        if (v.empty())
            v.assign(stride, 0.0f);
        // The vertices GL shaded and then culled or clipped away (a mesh's far side): as many more,
        // each in degenerate triangles of its own at the first corner, so that each runs through
        // the vertex stage once as the frame's did.
        const std::vector<float> first(v.begin(), v.begin() + stride);
        const size_t shaded = v.size() / stride;
        for (size_t extra = shaded; extra < r.vertices; ++extra)
            v.insert(v.end(), first.begin(), first.end());
        for (size_t k = shaded; k < r.vertices; k += 3)
            for (size_t c = 0; c < 3; ++c)
                e.push_back(GLuint(std::min<size_t>(k + c, r.vertices - 1)));
        while (e.size() < r.count)
            e.push_back(0);
        if (r.fromBuffer)
        {
            glGenBuffers(1, &buffers[i]);
            glBindBuffer(GL_ARRAY_BUFFER, buffers[i]);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
            glGenBuffers(1, &indexBuffers[i]);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffers[i]);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(e.size() * sizeof(GLuint)), e.data(), GL_STATIC_DRAW);
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // The first frame counts the pixels each draw wrote, beside the record's.
    GLuint query = 0;
    glGenQueries(1, &query);
    bool counting = false;
    unsigned long long counted = 0;
    std::vector<unsigned long long> drawn(records.size(), 0);

    size_t boundUnits = 8, coordinateArrays = 8;
    // What each unit holds, and each texture's filters and wrapping.
    struct Unit
    {
        unsigned enabled = 0, target = 0;
        GLuint texture = 0;
        unsigned combine[Record::Stage::COMBINE_FIELDS] = {};
    };
    std::vector<Unit> unitStates(8);
    std::map<GLuint, Parameters> textureParameters;
    auto frame = [&]()
    {
        GLuint bound = ~0u;
        for (size_t i = 0; i < records.size(); ++i)
        {
            const Record& r = records[i];
            if (r.kind == Record::FLUSH)
            {
                glFlush();
                continue;
            }
            if (r.kind == Record::COPY)
            {
                // As the device's StretchRect: whole onto whole by point, the rows turned over
                // between the window and a target.
                glBindFramebuffer(GL_READ_FRAMEBUFFER, r.copyFromBackBuffer ? 0 : targets[{r.copyWidth, r.copyHeight}]);
                glBindFramebuffer(GL_DRAW_FRAMEBUFFER, r.toBackBuffer ? 0 : targets[{r.width, r.height}]);
                const bool turned = bool(r.copyFromBackBuffer) != bool(r.toBackBuffer);
                const unsigned sw = r.copyFromBackBuffer ? unsigned(W) : r.copyWidth,
                               sh = r.copyFromBackBuffer ? unsigned(H) : r.copyHeight;
                const unsigned dw = r.toBackBuffer ? unsigned(W) : r.width,
                               dh = r.toBackBuffer ? unsigned(H) : r.height;
                glBlitFramebuffer(0, 0, GLint(sw), GLint(sh), 0, turned ? GLint(dh) : 0, GLint(dw),
                                  turned ? 0 : GLint(dh), GL_COLOR_BUFFER_BIT, GL_NEAREST);
                drawn[i] = r.pixels;
                bound = ~0u;
                continue;
            }
            const GLuint fbo = r.toBackBuffer ? 0 : targets[{r.width, r.height}];
            if (fbo != bound)
            {
                glBindFramebuffer(GL_FRAMEBUFFER, fbo);
                bound = fbo;
                if (r.toBackBuffer)
                {
                    const GLsizei span = Span(W, H);
                    glViewport(-span, -span, 2 * span, 2 * span);
                }
                else
                {
                    const GLsizei span = Span(r.width, r.height);
                    glViewport(-span, -span, 2 * span, 2 * span);
                }
            }
            if (r.kind == Record::CLEAR)
            {
                const int w = int(r.toBackBuffer ? W : r.width), h = int(r.toBackBuffer ? H : r.height);
                const bool whole = r.clearX <= 0 && r.clearY <= 0 && r.clearX + r.clearWidth >= w &&
                                   r.clearY + r.clearHeight >= h;
                if (!whole)
                {
                    glEnable(GL_SCISSOR_TEST);
                    glScissor(r.clearX, r.clearY, r.clearWidth, r.clearHeight);
                }
                glDepthMask(GL_TRUE);
                glClear(((r.clearFlags & 1) ? GL_COLOR_BUFFER_BIT : 0) | ((r.clearFlags & 2) ? GL_DEPTH_BUFFER_BIT : 0));
                glDisable(GL_SCISSOR_TEST);
                continue;
            }
            if (r.blend)
            {
                glEnable(GL_BLEND);
                glBlendFunc(BlendFactor(r.srcBlend), BlendFactor(r.destBlend));
            }
            else
                glDisable(GL_BLEND);
            if (r.depthTest)
            {
                glEnable(GL_DEPTH_TEST);
                glDepthFunc(GL_LEQUAL);
            }
            else
                glDisable(GL_DEPTH_TEST);
            glDepthMask(r.depthWrite ? GL_TRUE : GL_FALSE);
            if (r.alphaTest)
            {
                // The frame's own test where the picture holds the frame's alphas at the frame's
                // coordinates; elsewhere the picture's own shape, opaque or clear.
                glEnable(GL_ALPHA_TEST);
                if (HasOwnAlphaTest(r))
                    glAlphaFunc(GLenum(GL_NEVER + r.alphaFunc - 1), float(r.alphaRef & 0xFF) / 255.0f);
                else
                    glAlphaFunc(GL_GEQUAL, 1.0f / 255.0f);
            }
            else
                glDisable(GL_ALPHA_TEST);
            // Each unit the draw reads: its texture, filters and wrapping; fixed-function pixels
            // enable as many units, each with the frame's texture environment, and fog. What a unit
            // holds already from the draw before is not set again.
            const bool fixedFunction = r.pixelProgram.empty();
            const size_t units = std::max(r.stages.size(), boundUnits);
            for (size_t u = 0; u < units; ++u)
            {
                Unit& unit = unitStates[u];
                const Record::Stage* t = u < r.stages.size() && r.stages[u].target ? &r.stages[u] : nullptr;
                // A program reads its samplers whatever the units enable.
                const unsigned enable = fixedFunction && t ? t->target : fixedFunction ? 0 : unit.enabled;
                const GLuint name = t ? drawTextures[i][u] : unit.texture;
                const bool environment =
                    fixedFunction && t && !std::equal(std::begin(t->combine), std::end(t->combine), unit.combine);
                if (enable == unit.enabled && name == unit.texture && (!t || t->target == unit.target) &&
                    !environment &&
                    (!t || textureParameters[name] == Parameters{t->minFilter, t->magFilter, t->wrapS, t->wrapT}))
                    continue;
                glActiveTexture(GLenum(GL_TEXTURE0 + u));
                if (enable != unit.enabled)
                {
                    if (unit.enabled)
                        glDisable(unit.enabled);
                    if (enable)
                        glEnable(enable);
                    unit.enabled = enable;
                }
                if (!t)
                    continue;
                if (name != unit.texture || t->target != unit.target)
                {
                    glBindTexture(t->target, name);
                    unit.texture = name;
                    unit.target = t->target;
                    // A cube map's coordinates: the direction through its +Z face.
                    const GLfloat cube[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, -1, -1, 1, 1};
                    glMatrixMode(GL_TEXTURE);
                    if (t->target == GL_TEXTURE_CUBE_MAP)
                        glLoadMatrixf(cube);
                    else
                        glLoadIdentity();
                    glMatrixMode(GL_MODELVIEW);
                }
                const Parameters wanted{t->minFilter, t->magFilter, t->wrapS, t->wrapT};
                Parameters& held = textureParameters[name];
                if (!(held == wanted))
                {
                    glTexParameteri(t->target, GL_TEXTURE_MIN_FILTER, GLint(t->minFilter));
                    glTexParameteri(t->target, GL_TEXTURE_MAG_FILTER, GLint(t->magFilter));
                    glTexParameteri(t->target, GL_TEXTURE_WRAP_S, GLint(t->wrapS));
                    glTexParameteri(t->target, GL_TEXTURE_WRAP_T, GLint(t->wrapT));
                    glTexParameteri(t->target, GL_TEXTURE_WRAP_R, GLint(t->wrapT));
                    held = wanted;
                }
                if (environment)
                {
                    SetEnvironment(t->combine);
                    std::copy(std::begin(t->combine), std::end(t->combine), unit.combine);
                }
            }
            boundUnits = r.stages.size();
            glActiveTexture(GL_TEXTURE0);
            if (fixedFunction && r.fog)
                glEnable(GL_FOG);
            else
                glDisable(GL_FOG);
            glUseProgram(drawPrograms[i]);
            const std::vector<float>& v = geometry[i];
            if (indices[i].empty())
                continue;
            const float* base = buffers[i] ? nullptr : v.data();
            glBindBuffer(GL_ARRAY_BUFFER, buffers[i]);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffers[i]);
            glEnableClientState(GL_VERTEX_ARRAY);
            const GLsizei stride = GLsizei(STRIDE * sizeof(float));
            glVertexPointer(3, GL_FLOAT, stride, base);
            glEnableClientState(GL_COLOR_ARRAY);
            glColorPointer(4, GL_UNSIGNED_BYTE, stride, base + 13);
            // Every unit reads the same coordinates (a program reads unit 0's).
            const size_t coordinateUnits = r.pixelProgram.empty() ? std::max<size_t>(1, r.stages.size()) : 1;
            for (size_t u = 0; u < std::max(coordinateUnits, coordinateArrays); ++u)
            {
                glClientActiveTexture(GLenum(GL_TEXTURE0 + u));
                if (u < coordinateUnits)
                {
                    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
                    glTexCoordPointer(2, GL_FLOAT, stride, base + 6);
                }
                else
                    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            }
            coordinateArrays = coordinateUnits;
            glClientActiveTexture(GL_TEXTURE0);
            if (r.skinned)
            {
                glEnableClientState(GL_NORMAL_ARRAY);
                glNormalPointer(GL_FLOAT, stride, base + 3);
                glEnableVertexAttribArray(BLEND_WEIGHTS);
                glVertexAttribPointer(BLEND_WEIGHTS, 4, GL_FLOAT, GL_FALSE, stride, base + 8);
                glEnableVertexAttribArray(BLEND_INDICES);
                glVertexAttribPointer(BLEND_INDICES, 4, GL_UNSIGNED_BYTE, GL_FALSE, stride, base + 12);
            }
            else
            {
                glDisableClientState(GL_NORMAL_ARRAY);
                glDisableVertexAttribArray(BLEND_WEIGHTS);
                glDisableVertexAttribArray(BLEND_INDICES);
            }
            if (counting)
                glBeginQuery(GL_SAMPLES_PASSED, query);
            glDrawElements(GL_TRIANGLES, GLsizei(indices[i].size()), GL_UNSIGNED_INT,
                           indexBuffers[i] ? nullptr : indices[i].data());
            if (counting)
            {
                glEndQuery(GL_SAMPLES_PASSED);
                GLuint pixels = 0;
                glGetQueryObjectuiv(query, GL_QUERY_RESULT, &pixels);
                counted += pixels;
                drawn[i] = pixels;
                if (std::getenv("TANK_FLOOR_DRAWS"))
                    std::fprintf(stderr, "draw %zu: %u pixels (the frame's %llu), %s, blend %d, alpha test %d, %zu units (%ux%u), program %zu, fog %d, skinned %d, %zu triangles\n",
                                 i, pixels, r.pixels, r.toBackBuffer ? "window" : "target", r.blend, r.alphaTest, r.stages.size(),
                                 r.stages.empty() ? 0 : r.stages[0].width, r.stages.empty() ? 0 : r.stages[0].height,
                                 r.pixelProgram.size(), r.fog, r.skinned, r.triangles.size() / 9);
            }
        }
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glUseProgram(0);
        SDL_GL_SwapWindow(window);
    };

    // An alpha-tested draw lets through only its pictures' shapes: one read at the frame's own
    // coordinates gets a picture opaque where the frame's test let the frame's through (one for
    // each such shape); any other one of its own, opaque in as many rows as the frame's draw filled
    // of the pixels the whole picture fills here.
    std::vector<size_t> cut;
    std::map<std::pair<TextureKey, std::vector<unsigned>>, GLuint> shapes, alphaPictures;
    for (size_t i = 0; i < records.size(); ++i)
    {
        const Record& r = records[i];
        if (r.kind == Record::DRAW && r.alphaTest && !r.stages.empty() && r.stages[0].target == GL_TEXTURE_2D &&
            r.stages[0].internalFormat == GL_RGBA8)
        {
            const Record::Stage& t = r.stages[0];
            if (HasOwnAlphaTest(r))
            {
                const auto key = std::make_pair(
                    TextureKey{t.target, t.width, t.height, t.depth, t.levels, t.internalFormat}, r.alphaTexels);
                auto found = alphaPictures.find(key);
                drawTextures[i][0] = found != alphaPictures.end()
                                         ? found->second
                                         : (alphaPictures[key] = MakeTexture(t, -1.0, nullptr, &r.alphaTexels));
                continue;
            }
            if (!r.alphaRuns.empty() && HasOwnCoordinates(r))
            {
                const auto key = std::make_pair(TextureKey{t.target, t.width, t.height, t.depth, t.levels, t.internalFormat},
                                                r.alphaRuns);
                auto found = shapes.find(key);
                drawTextures[i][0] = found != shapes.end() ? found->second
                                                           : (shapes[key] = MakeTexture(t, -1.0, &r.alphaRuns));
                continue;
            }
            cut.push_back(i);
            drawTextures[i][0] = MakeTexture(r.stages[0], 1.0);
        }
    }
    counting = true;
    if (!cut.empty())
    {
        frame();
        for (size_t i : cut)
        {
            glDeleteTextures(1, &drawTextures[i][0]);
            drawTextures[i][0] = MakeTexture(records[i].stages[0],
                                             drawn[i] ? std::min(1.0, double(records[i].pixels) / double(drawn[i])) : 1.0);
        }
        counted = 0;
    }
    frame();
    counting = false;
    for (int i = 0; i < 10; ++i)
        frame();
    glFinish();
    typedef std::chrono::steady_clock Clock;
    std::vector<double> times;
    const double cpu0 = ProcessCpu(), main0 = ThreadCpu();
    const Clock::time_point start = Clock::now();
    while (std::chrono::duration<double>(Clock::now() - start).count() < seconds)
    {
        const Clock::time_point t0 = Clock::now();
        frame();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    const double cpu = ProcessCpu() - cpu0, mainCpu = ThreadCpu() - main0;
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    size_t counts[4] = {};
    unsigned long long recorded = 0, triangles = 0, differences = 0;
    for (size_t i = 0; i < records.size(); ++i)
    {
        const Record& r = records[i];
        counts[r.kind] += 1;
        if (r.kind == Record::DRAW)
        {
            recorded += r.pixels;
            differences += drawn[i] > r.pixels ? drawn[i] - r.pixels : r.pixels - drawn[i];
        }
        triangles += r.triangles.size() / 9;
    }
    GLint depthBits = 0, stencilBits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    std::printf("tank_floor: %.3f ms per frame, CPU %.3f ms (main thread %.3f), %zu draws, %zu clears, %zu "
                "flushes, %zu copies, %llu triangles, %llu pixels drawn (the frame's %llu; %llu apart, draw by draw); "
                "window depth %d bits, stencil %d\n",
                times[times.size() / 2], cpu * 1000.0 / double(times.size()), mainCpu * 1000.0 / double(times.size()),
                counts[Record::DRAW], counts[Record::CLEAR], counts[Record::FLUSH], counts[Record::COPY], triangles,
                counted, recorded, differences, depthBits, stencilBits);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
