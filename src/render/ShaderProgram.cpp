#include "render/ShaderProgram.h"

#include "Core/FileReader.h"
#include "Core/Log.h"
#include "platform/FileSystemPosix.h"
#include "platform/gl/Device9.h"
#include "render/RenderDeviceInterface.h"

#include <tinyxml.h>

#include <cerrno>
#include <cstdint>
#include <string>

namespace Render
{

namespace
{

// A shader source is a page of text; a file far larger is not one.
constexpr size_t MAX_SOURCE_BYTES = 1 << 20;

// The GLSL source beside the name, else the file of the name itself, each through the data reader
// (packed archives first, then the localised copy, then the disk). A source that is named but cannot
// be read (missing, no regular file, too large) is logged and makes no shader: a program without its
// code would be handed out as made, and its users would draw with nothing bound. An empty file is
// an empty stage.
bool ReadSource(const std::string& path, std::string& source)
{
    source.clear();
    for (const std::string& candidate : {path + ".glsl", path})
    {
        Core::FileReader reader(candidate, false);
        if (!reader.IsOpen())
        {
            // A loose file that stands there but is no regular file (a FIFO, a device) is told by
            // its own reason, not as a missing one.
            std::string bytes, error;
            if (!Platform::ReadWholeRegularFile(candidate, bytes, &error, MAX_SOURCE_BYTES) && errno != ENOENT)
            {
                LogWarning("Shader source " + error + "; the shader is not made");
                return false;
            }
            continue;
        }
        const int32_t size = reader.GetSize();
        if (size < 0 || static_cast<size_t>(size) > MAX_SOURCE_BYTES)
        {
            LogWarning("Shader source " + candidate + ": " + std::to_string(size) + " bytes, more than the " +
                       std::to_string(MAX_SOURCE_BYTES) + " a source may have; the shader is not made");
            return false;
        }
        source.resize(static_cast<size_t>(size));
        if (size > 0 && reader.Read(&source[0], size) != size)
        {
            source.clear();
            LogWarning("Shader source " + candidate + " cannot be read whole; the shader is not made");
            return false;
        }
        return true;
    }
    LogWarning("Shader source " + path + ".glsl (or " + path + ") cannot be opened; the shader is not made");
    return false;
}

bool CompileStage(const std::string& source, Platform::ShaderStage9 stage, std::string& code,
                  std::map<std::string, int>& parameters)
{
    std::string errors;
    std::vector<Platform::ShaderConstant9> constants;
    if (!Platform::CompileShader9(source, stage, code, errors, constants))
    {
        WriteDebugMessage("Shader Failed!");
        if (!errors.empty())
            WriteError(errors);
        return false;
    }
    for (const Platform::ShaderConstant9& c : constants)
        parameters[c.name] = c.registerIndex;
    WriteDebugMessage("Shader Successful!");
    return true;
}

} // namespace

ShaderProgram::~ShaderProgram() = default;

int ShaderProgram::Reserved() const
{
    return 0;
}

ShaderProgramDX9::ShaderProgramDX9(const TiXmlElement& element)
{
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement())
    {
        const char* name = child->Attribute("name");
        int reg = 0;
        if (!name || child->QueryIntAttribute("register", &reg) != TIXML_SUCCESS)
            continue;
        if (child->ValueStr() == "VSParam")
            vertexParameters[name] = reg;
        else if (child->ValueStr() == "PSParam")
            pixelParameters[name] = reg;
    }
}

ShaderProgramDX9::~ShaderProgramDX9()
{
    if (device)
        device->ReleaseShader(this);
}

bool ShaderProgramDX9::Load(const std::string& vertexPath, const std::string& pixelPath)
{
    if (!device || !device->SupportsVertexShader(2, 0))
        return false;
    std::string vertexSource, pixelSource;
    if (!vertexPath.empty())
    {
        WriteDebugMessage("Loading vertex shader: " + vertexPath);
        if (!ReadSource(vertexPath, vertexSource))
            return false;
    }
    if (!pixelPath.empty())
    {
        WriteDebugMessage("Loading pixel shader: " + pixelPath);
        if (!ReadSource(pixelPath, pixelSource))
            return false;
    }
    return Compile(vertexSource, pixelSource);
}

bool ShaderProgramDX9::Compile(const std::string& vertexSource, const std::string& pixelSource)
{
    bool result = true;
    if (!vertexSource.empty())
    {
        if (!device || !device->SupportsVertexShader(2, 0))
            result = false;
        else
        {
            WriteDebugMessage("Compiling vertex shader...");
            std::string code;
            if (CompileStage(vertexSource, Platform::ShaderStage9::Vertex, code, vertexParameters))
                vertexCode = code;
            else
                result = false;
        }
    }
    if (pixelSource.empty())
        return result;
    if (!device || !device->SupportsPixelShader(2, 0))
        return false;
    WriteDebugMessage("Compiling pixel shader...");
    std::string code;
    if (CompileStage(pixelSource, Platform::ShaderStage9::Pixel, code, pixelParameters))
        pixelCode = code;
    else
        result = false;
    return result;
}

void ShaderProgramDX9::Upload()
{
    device->CreateShader(this);
}

void ShaderProgramDX9::Release()
{
    device->ReleaseShader(this);
}

void ShaderProgramDX9::Bind()
{
    device->SetShader(this);
}

void ShaderProgramDX9::Unbind()
{
    device->SetShader(nullptr);
}

void ShaderProgramDX9::SetVSConstant(const std::string& name, const float* data, int floatCount)
{
    device->SetVertexShaderConstants(vertexParameters[name], data, floatCount);
}

bool ShaderProgramDX9::HasVSParam(const std::string& name) const
{
    return vertexParameters.count(name) != 0;
}

void ShaderProgramDX9::SetPSConstant(const std::string& name, const float* data, int floatCount)
{
    device->SetPixelShaderConstants(pixelParameters[name], data, floatCount);
}

bool ShaderProgramDX9::HasPSParam(const std::string& name) const
{
    return pixelParameters.count(name) != 0;
}

int ShaderProgramDX9::GetPSRegister(const std::string& name)
{
    return pixelParameters[name];
}

ShaderProgram* CreateShaderProgram(const TiXmlElement& element)
{
    ShaderProgramDX9* program = new ShaderProgramDX9(element);
    const char* vs = element.Attribute("vs");
    const char* ps = element.Attribute("ps");
    if (!program->Load(vs ? vs : "", ps ? ps : ""))
    {
        delete program;
        return nullptr;
    }
    return program;
}

} // namespace Render
