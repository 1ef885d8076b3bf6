#pragma once

#include <cstdint>
#include <map>
#include <string>

class TiXmlElement;

namespace Platform
{
class Shader9;
}

namespace Render
{

// A vertex and a pixel shader with constant names mapped to registers, so callers set constants
// by name. Made from the resource descriptions; uploaded and released with its group. Main thread.
class ShaderProgram
{
public:
    ShaderProgram() = default;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    virtual ~ShaderProgram();
    virtual bool Load(const std::string& vertexPath, const std::string& pixelPath) = 0;
    virtual bool Compile(const std::string& vertexSource, const std::string& pixelSource) = 0;
    virtual void Upload() = 0;
    virtual void Release() = 0;
    virtual void Bind() = 0;
    virtual void Unbind() = 0;
    virtual void SetVSConstant(const std::string& name, const float* data, int floatCount) = 0;
    virtual bool HasVSParam(const std::string& name) const = 0;
    virtual void SetPSConstant(const std::string& name, const float* data, int floatCount) = 0;
    virtual bool HasPSParam(const std::string& name) const = 0;
    virtual int GetPSRegister(const std::string& name) = 0;
    virtual int Reserved() const;
};

// Compiles GLSL 1.20 sources of our own in place of the HLSL ones: "name.vsh" is read from
// "name.vsh.glsl" when that file exists. A float register is four floats; samplers are stages.
class ShaderProgramDX9 final : public ShaderProgram
{
public:
    ShaderProgramDX9() = default;
    // "VSParam" / "PSParam" children with "name" and "register" predefine the maps.
    explicit ShaderProgramDX9(const TiXmlElement& element);
    ~ShaderProgramDX9() override;
    bool Load(const std::string& vertexPath, const std::string& pixelPath) override;
    bool Compile(const std::string& vertexSource, const std::string& pixelSource) override;
    void Upload() override;
    void Release() override;
    void Bind() override;
    void Unbind() override;
    void SetVSConstant(const std::string& name, const float* data, int floatCount) override;
    bool HasVSParam(const std::string& name) const override;
    void SetPSConstant(const std::string& name, const float* data, int floatCount) override;
    bool HasPSParam(const std::string& name) const override;
    int GetPSRegister(const std::string& name) override;

    Platform::Shader9* vertexShader = nullptr;
    Platform::Shader9* pixelShader = nullptr;
    std::string vertexCode;
    std::string pixelCode;
    std::map<std::string, int> vertexParameters;
    std::map<std::string, int> pixelParameters;
};

// The factory's maker: none when the description's sources do not compile.
ShaderProgram* CreateShaderProgram(const TiXmlElement& element);

} // namespace Render
