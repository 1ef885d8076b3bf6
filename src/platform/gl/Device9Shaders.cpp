// Shaders: GLSL sources wrapped to write D3D's clip space, their constants as registers, and the
// programs linked from pairs of them with what each was last sent.
#define GL_GLEXT_PROTOTYPES 1
#include "platform/gl/Device9State.h"

namespace Platform
{

// ---- shaders

namespace
{

// Whether the name occurs as a whole word after the declaration ending at from.
bool IsReferenced(const std::string& source, const std::string& name, size_t from)
{
    // A hit inside a longer word is skipped and the search goes on one character later: looking
    // for "mView", the "mView" in "mViewProj" fails because a "P" follows it.
    for (size_t at = source.find(name, from); at != std::string::npos; at = source.find(name, at + 1))
    {
        const auto isWord = [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_'; };
        const bool startsWord = at == 0 || !isWord(source[at - 1]);
        const size_t end = at + name.size();
        if (startsWord && (end >= source.size() || !isWord(source[end])))
            return true;
    }
    return false;
}

// Float registers in declaration order, four floats each (a mat4 takes four); samplers are numbered
// apart, as texture stages.
std::vector<ShaderConstant9> ParseConstants(const std::string& source)
{
    // Group 1 is the type, 2 the name and 4 the array length. Only one plain declarator with a
    // literal length matches, so "uniform vec4 a, b;" or an initialised uniform gets no register.
    static const std::regex uniform(R"(uniform\s+(\w+)\s+(\w+)\s*(\[\s*(\d+)\s*\])?\s*;)");
    std::vector<ShaderConstant9> constants;
    int floatRegister = 0, samplerRegister = 0;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), uniform); it != std::sregex_iterator(); ++it)
    {
        const std::smatch& m = *it;
        ShaderConstant9 c;
        std::string type = m[1];
        c.name = m[2];
        // PrepareSource declares the device's own uniform ahead of the shader's text. Counting it
        // would move every float constant of a vertex shader up by one register.
        if (c.name.compare(0, 6, "brine_") == 0)
            continue;
        int count = m[4].matched ? std::max(1, std::stoi(m[4])) : 1;
        // As the HLSL compiler does, a float constant the code never reads takes no register:
        // 83 bones (249 registers) and a matrix then fit the 256 of a vertex program.
        if (type.compare(0, 7, "sampler") != 0 && !IsReferenced(source, c.name, size_t(m.position(0) + m.length(0))))
            continue;
        // Samplers skip the reference test above, so one the code never reads still takes its
        // number and those after it keep theirs.
        if (type.compare(0, 7, "sampler") == 0)
        {
            c.isSampler = true;
            c.registerIndex = samplerRegister;
            c.registerCount = 1;
            samplerRegister += 1;
        }
        else
        {
            // A float or vec2 still fills a whole register. With all of them read, "mat4 a; vec4
            // b[3]; float c;" gives a registers 0 to 3, b 4 to 6 and c 7. A type not named here
            // takes none.
            int perElement = 1;
            if (type == "float")
                c.columns = 1;
            else if (type == "vec2")
                c.columns = 2;
            else if (type == "vec3")
                c.columns = 3;
            else if (type == "vec4")
                c.columns = 4;
            else if (type == "mat4")
            {
                // Sixteen columns mark a matrix: ApplyProgram picks the GL call by this number,
                // and ModelViewProjOf tests it too.
                c.columns = 16;
                perElement = 4;
            }
            else
                continue;
            c.registerIndex = floatRegister;
            c.registerCount = perElement * count;
            floatRegister += c.registerCount;
        }
        constants.push_back(c);
    }
    return constants;
}

// The D3D clip space of a vertex shader becomes GL's: z 0..1 to -1..1, the half-pixel offset and
// the flip to top-first rows, with the values the device keeps in brine_PosFixup.
std::string PrepareSource(const std::string& source, ShaderStage9 stage)
{
    std::string body = source;
    size_t version = body.find("#version");
    if (version != std::string::npos)
    {
        // Only the text of the directive goes and its line break stays. GLSL wants the version
        // ahead of all other code, and the prefix added below would otherwise come before it.
        size_t end = body.find('\n', version);
        body.replace(version, end == std::string::npos ? std::string::npos : end - version, "");
    }
    std::string out = "#version 120\n";
    if (stage == ShaderStage9::Vertex)
    {
        // Renaming the shader's main lets the one appended below call it first and then correct
        // the position it wrote. The two define lines are also the marks by which ModelViewProjOf
        // finds the shader's own code.
        out += "uniform vec4 brine_PosFixup;\n#define main brine_main\n";
        out += body;
        // The offsets are multiplied by w so that they survive the perspective divide as constant
        // shifts. For depth, z = 0 becomes -w, z = w/2 becomes 0 and z = w stays w, which after
        // the divide is -1, 0 and 1.
        out += "\n#undef main\nvoid main()\n{\n    brine_main();\n"
               "    gl_Position = vec4(gl_Position.x + brine_PosFixup.x * gl_Position.w,\n"
               "                       gl_Position.y * brine_PosFixup.y + brine_PosFixup.z * gl_Position.w,\n"
               "                       2.0 * gl_Position.z - gl_Position.w, gl_Position.w);\n}\n";
    }
    else
        out += body;
    return out;
}

} // namespace

namespace Device9Detail
{
// Returns 0 on failure, with the GL object already deleted; otherwise the caller has to delete the
// shader. The errors pointer may be null when nobody wants the log.
GLuint CompileGL(const std::string& code, ShaderStage9 stage, std::string* errors)
{
    GLuint shader = glCreateShader(stage == ShaderStage9::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    const char* text = code.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        if (errors)
        {
            GLint length = 0;
            glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
            // The length may be 0 when the driver has no log. At least one character keeps &log[0]
            // valid, and the terminators are cut off afterwards, so an empty log is recognised.
            std::string log(size_t(std::max(length, 1)), '\0');
            glGetShaderInfoLog(shader, length, nullptr, &log[0]);
            log.resize(std::strlen(log.c_str()));
            *errors = log.empty() ? "compile failed" : log;
        }
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace Device9Detail

// A trial compile: the GL object is thrown away and the prepared text is the result. On failure
// code and constants keep what they held and only errors is written.
bool CompileShader9(const std::string& source, ShaderStage9 stage, std::string& code, std::string& errors,
                    std::vector<ShaderConstant9>& constants)
{
    errors.clear();
    if (!SDL_GL_GetCurrentContext())
    {
        errors = "no GL context on this thread";
        return false;
    }
    std::string prepared = PrepareSource(source, stage);
    GLuint shader = CompileGL(prepared, stage, &errors);
    if (!shader)
        return false;
    glDeleteShader(shader);
    code = prepared;
    // Parsed from the prepared text, the same that a Shader9 made from this code parses again, so
    // both arrive at the same registers.
    constants = ParseConstants(prepared);
    return true;
}

namespace
{

// The matrix constant a vertex program places its vertices by, when the program's own code (the
// device's fix-up aside) writes gl_Position once, as that matrix times the stored position.
const ShaderConstant9* ModelViewProjOf(const std::string& code, const std::vector<ShaderConstant9>& constants)
{
    // The slice between the two marks leaves out the appended main, whose own uses of gl_Position
    // would spoil the count below.
    const size_t from = code.find("#define main brine_main");
    const size_t to = code.find("#undef main");
    if (from == std::string::npos || to == std::string::npos || to < from)
        return nullptr;
    const std::string body = code.substr(from, to - from);
    static const std::regex placed(R"(\bgl_Position\s*=\s*mModelViewProj\s*\*\s*vec4\s*\(\s*gl_Vertex\s*\.\s*xyz\s*,\s*1\.0\s*\)\s*;)");
    size_t writes = 0;
    // Each mention counts, reads and comments included, so a shader that touches gl_Position a
    // second time is turned down rather than misjudged.
    for (size_t at = body.find("gl_Position"); at != std::string::npos; at = body.find("gl_Position", at + 1))
        ++writes;
    if (writes != 1 || !std::regex_search(body, placed))
        return nullptr;
    // Four registers exactly rule out an array of matrices. The result points into the caller's
    // vector, which must outlive it unchanged.
    for (const ShaderConstant9& c : constants)
        if (c.name == "mModelViewProj" && !c.isSampler && c.columns == 16 && c.registerCount == 4 &&
            c.registerIndex + 4 <= Device9::MAX_CONSTANTS)
            return &c;
    return nullptr;
}

} // namespace

// The code is compiled as it stands, so it must already be the prepared text from CompileShader9.
// _modelViewProj and the uniforms of linked programs point into _constants, which therefore must
// not change while the shader lives.
Shader9::Shader9(Device9* device, ShaderStage9 stage, const std::string& code)
    : Resource9(device, D3DPOOL_MANAGED), _stage(stage), _code(code), _constants(ParseConstants(code))
{
    if (stage == ShaderStage9::Vertex)
    {
        _modelViewProj = ModelViewProjOf(_code, _constants);
        _bones = FindConstant(this, "mBonesArray");
        _viewProj = FindConstant(this, "mViewProj");
    }
    Restore();
}

Shader9::~Shader9()
{
    // Meshes gathered under this program go to GL with it, and with its constants, first.
    _device->FlushBatch();
    // The device holds plain pointers to its shaders, so they are cleared here; otherwise the next
    // ApplyProgram would look up a program for a destroyed shader.
    if (_device->_vertexShader == this)
        _device->_vertexShader = nullptr;
    if (_device->_pixelShader == this)
        _device->_pixelShader = nullptr;
    DropGL();
}

// Every program linked with this shader goes too. Their keys hold its address and their uniforms
// point into its constants, so a later shader at the same address could otherwise pick up a stale
// entry.
void Shader9::DropGL()
{
    for (auto it = _device->_s->programs.begin(); it != _device->_s->programs.end();)
    {
        if (it->first.first == this || it->first.second == this)
        {
            // A new program may get the deleted one's name.
            if (_device->_s->currentProgram == it->second.name)
                _device->_s->currentProgram = ~0u;
            // The marker set above is not 0, because 0 means no program: ApplyProgram would then
            // skip glUseProgram(0) while the deleted program was still in use.
            glDeleteProgram(it->second.name);
            it = _device->_s->programs.erase(it);
        }
        else
            ++it;
    }
    if (_name)
        glDeleteShader(_name);
    _name = 0;
}

// Does nothing to a shader that still has its GL name, so it may be called again. After DropGL it
// compiles anew, and ProgramFor relinks the pairs when they are next asked for.
void Shader9::Restore()
{
    if (!_name)
        _name = CompileGL(_code, _stage, nullptr);
    _isCompiled = _name != 0;
}

// ---- shaders

HRESULT9 Device9::CreateShader(ShaderStage9 stage, const std::string& code, Shader9** shader)
{
    if (!HasContextOnThisThread())
        return D3DERR_INVALIDCALL;
    // Until release() the unique_ptr owns the shader, so a failed compile destroys it and leaves
    // the caller's pointer unwritten.
    std::unique_ptr<Shader9> made(new Shader9(this, stage, code));
    if (!made->_isCompiled)
        return D3DERR_INVALIDCALL;
    *shader = made.release();
    return D3D_OK;
}

// Null is accepted and unsets the stage. The gathered batch must be drawn before the pointer
// changes, since it was gathered under the old shader; setting the same shader again costs no
// flush.
HRESULT9 Device9::SetVertexShader(Shader9* shader)
{
    if (shader && shader->_stage != ShaderStage9::Vertex)
        return D3DERR_INVALIDCALL;
    if (_vertexShader != shader)
    {
        FlushBatch();
        _s->stagesDirty = true;
    }
    _vertexShader = shader;
    return D3D_OK;
}

HRESULT9 Device9::SetPixelShader(Shader9* shader)
{
    if (shader && shader->_stage != ShaderStage9::Pixel)
        return D3DERR_INVALIDCALL;
    if (_pixelShader != shader)
    {
        FlushBatch();
        _s->stagesDirty = true;
    }
    _pixelShader = shader;
    return D3D_OK;
}

// A range may end exactly at MAX_CONSTANTS. Each register is four floats, 16 bytes.
HRESULT9 Device9::SetVertexShaderConstantF(uint32_t firstRegister, const float* data, uint32_t registerCount)
{
    if (firstRegister + registerCount > MAX_CONSTANTS)
        return D3DERR_INVALIDCALL;
    State& s = *_s;
    if (s.batch.isOpen && s.batch.bones)
    {
        // The meshes gathered under a skinning program keep their own bone rows; any other
        // constant they read must stay as they were drawn with.
        const uint32_t bonesFrom = uint32_t(s.batch.bones->registerIndex);
        const uint32_t bonesTo = bonesFrom + uint32_t(s.batch.bones->registerCount);
        // With bones in registers 4 to 252, a write to 0 to 3 flushes only if a value differs, and
        // one to 4 to 252 does not. The flush comes before the copy below, so the batch is drawn
        // with the old values.
        for (uint32_t r = firstRegister; r < firstRegister + registerCount; ++r)
            if ((r < bonesFrom || r >= bonesTo) &&
                std::memcmp(s.vsConstants[r], data + size_t(r - firstRegister) * 4, 16) != 0)
            {
                FlushBatch();
                break;
            }
    }
    std::memcpy(s.vsConstants[firstRegister], data, registerCount * 16);
    return D3D_OK;
}

HRESULT9 Device9::SetPixelShaderConstantF(uint32_t firstRegister, const float* data, uint32_t registerCount)
{
    if (firstRegister + registerCount > MAX_CONSTANTS)
        return D3DERR_INVALIDCALL;
    State& s = *_s;
    // No range is exempt here as the bones are for vertex constants: any changed value flushes,
    // while writing equal values keeps the batch open.
    if (s.batch.isOpen && s.batch.bones && std::memcmp(s.psConstants[firstRegister], data, registerCount * 16) != 0)
        FlushBatch();
    std::memcpy(s.psConstants[firstRegister], data, registerCount * 16);
    return D3D_OK;
}

// Points at the four floats the device itself keeps, so later writes to the register show through
// it.
const float* Device9::GetVertexShaderConstant(uint32_t index) const
{
    return index < MAX_CONSTANTS ? _s->vsConstants[index] : nullptr;
}

const float* Device9::GetPixelShaderConstant(uint32_t index) const
{
    return index < MAX_CONSTANTS ? _s->psConstants[index] : nullptr;
}

// Links a pair once and keeps the result. A failed link is stored as well, with name 0, so it is
// not tried again at each draw.
uint32_t Device9::ProgramFor(Shader9* vs, Shader9* ps)
{
    auto key = std::make_pair(vs, ps);
    auto it = _s->programs.find(key);
    if (it != _s->programs.end())
        return it->second.name;
    State::Program program;
    program.name = glCreateProgram();
    if (vs && vs->_name)
        glAttachShader(program.name, vs->_name);
    if (ps && ps->_name)
        glAttachShader(program.name, ps->_name);
    // Attribute locations take effect only at linking, so they are bound before it.
    glBindAttribLocation(program.name, BLEND_WEIGHTS_ATTRIBUTE, "blendWeights");
    glBindAttribLocation(program.name, BLEND_INDICES_ATTRIBUTE, "blendIndices");
    glLinkProgram(program.name);
    GLint ok = 0;
    glGetProgramiv(program.name, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        glDeleteProgram(program.name);
        program.name = 0;
    }
    else
    {
        // glUniform1i writes to the program in use, so the new one has to be current before its
        // samplers are set.
        glUseProgram(program.name);
        _s->currentProgram = program.name;
        program.posFixup = glGetUniformLocation(program.name, POS_FIXUP);
        for (Shader9* shader : {vs, ps})
        {
            if (!shader)
                continue;
            for (const ShaderConstant9& c : shader->_constants)
            {
                // The linker may drop a uniform that does not affect the output; its location is
                // then -1 and there is nothing to send.
                GLint location = glGetUniformLocation(program.name, c.name.c_str());
                if (location < 0)
                    continue;
                // A sampler's stage number never changes, so it is set once here and stays out of
                // the list ApplyProgram walks.
                if (c.isSampler)
                    glUniform1i(location, c.registerIndex);
                else
                    program.uniforms.push_back({location, &c, shader == vs});
            }
        }
        size_t floats = 0;
        for (const State::Program::Uniform& u : program.uniforms)
            floats += size_t(u.constant->registerCount) * 4;
        // One run of floats holds the last sent values in the order of uniforms: a mat4 and a vec4
        // take 16 + 4 = 20. Zeros match what GL gives uniforms at linking, so rows left out of a
        // first send still compare correctly.
        program.sent.assign(floats, 0.0f);
    }
    _s->programs[key] = program;
    return program.name;
}

void Device9::ApplyProgram()
{
    State& s = *_s;
    if (!_vertexShader && !_pixelShader)
    {
        if (s.currentProgram != 0)
            glUseProgram(0);
        s.currentProgram = 0;
        return;
    }
    // Linking a new pair already makes it current and records it, in which case the call below is
    // skipped.
    GLuint name = ProgramFor(_vertexShader, _pixelShader);
    if (s.currentProgram != name)
        glUseProgram(name);
    s.currentProgram = name;
    if (!name)
        return;
    State::Program& program = s.programs[std::make_pair(_vertexShader, _pixelShader)];
    const D3DVIEWPORT9& vp = s.viewport;
    if (program.posFixup >= 0)
    {
        // For an 800 by 600 viewport x moves by 1/800, half a pixel, as clip space is 2 wide.
        // Top-first rows give a y scale of -1 and an offset of 1/600; otherwise these are 1 and
        // -1/600. An empty viewport gives 0 instead of dividing by zero.
        const bool topFirst = TopFirstRows();
        const float fixup[4] = {vp.Width ? 1.0f / float(vp.Width) : 0.0f, topFirst ? -1.0f : 1.0f,
                                vp.Height ? (topFirst ? 1.0f : -1.0f) / float(vp.Height) : 0.0f, 0.0f};
        if (!program.isSent || std::memcmp(fixup, program.sentFixup, sizeof fixup) != 0)
        {
            glUniform4f(program.posFixup, fixup[0], fixup[1], fixup[2], fixup[3]);
            std::memcpy(program.sentFixup, fixup, sizeof fixup);
        }
    }
    // Uniforms live in the program: one whose registers did not change since it was last sent keeps
    // its value (the bones of a model are sent once for all its meshes).
    float* sent = program.sent.data();
    for (const State::Program::Uniform& u : program.uniforms)
    {
        // The cursor moves on by the full register count before any skip, so each uniform meets
        // the slice ProgramFor laid out for it.
        float* previous = sent;
        sent += size_t(u.constant->registerCount) * 4;
        if (u.constant->registerIndex + u.constant->registerCount > MAX_CONSTANTS)
            continue;
        // Rows past the bones the draw's vertices name keep whatever they held: no vertex reads them.
        const uint32_t registers = u.constant == s.drawnBones
                                       ? std::min(uint32_t(u.constant->registerCount), s.drawnBoneRegisters)
                                       : uint32_t(u.constant->registerCount);
        const size_t floats = size_t(registers) * 4;
        if (!registers)
            continue;
        const float* r = (u.isVertex ? s.vsConstants : s.psConstants)[u.constant->registerIndex];
        // Only the registers this draw needs are compared and copied. If 60 were sent and now 30
        // are needed, rows 30 to 59 stay as they are in both the copy and the program.
        if (program.isSent && std::memcmp(previous, r, floats * sizeof(float)) == 0)
            continue;
        std::memcpy(previous, r, floats * sizeof(float));
        switch (u.constant->columns)
        {
        case 1:
            glUniform1f(u.location, r[0]);
            break;
        case 2:
            glUniform2f(u.location, r[0], r[1]);
            break;
        case 3:
            glUniform3f(u.location, r[0], r[1], r[2]);
            break;
        case 16:
            // Sixteen floats of a D3D matrix, as they are: GLSL multiplies it as "m * v".
            glUniformMatrix4fv(u.location, u.constant->registerCount / 4, GL_FALSE, r);
            break;
        default:
            glUniform4fv(u.location, GLsizei(registers), r);
            break;
        }
    }
    // Set only after the whole pass, so the first one sends each uniform even where its registers
    // equal the zeros in the copy.
    program.isSent = true;
}

} // namespace Platform
