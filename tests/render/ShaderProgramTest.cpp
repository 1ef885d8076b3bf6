/*
 * Checks how a shader program goes from GLSL text to registers, device shaders and drawn pixels.
 * The tests either compile source strings directly or let CreateShaderProgram find the files named
 * in an XML element. Direct use runs in the order Compile, Upload, Bind, constants and drawing,
 * Unbind, Release, and the results are read from the program's parameters, the device's constant
 * registers and the frame. Where a source cannot be loaded, the outcome is a null program and a
 * warning.
 */
#include "render/ShaderProgram.h"

#include "RenderDeviceTestFixture.h"
#include "Core/FileFixtures.h"
#include "platform/gl/Device9.h"

#include "support/HostileFiles.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <tinyxml.h>

#include <memory>

namespace
{

const char* VERTEX = R"(#version 120
uniform mat4 mWorldViewProj;
uniform vec4 tint;
void main()
{
    gl_Position = mWorldViewProj * gl_Vertex;
    gl_FrontColor = gl_Color * tint;
}
)";

// diffuseTexture is declared but never sampled, and the tests still expect it among the
// parameters. It and fill are both expected at 0 because samplers and float constants are numbered
// separately.
const char* PIXEL = R"(#version 120
uniform sampler2D diffuseTexture;
uniform vec4 fill;
void main()
{
    gl_FragColor = fill;
}
)";

class ShaderProgramTest : public TestSupport::RenderDeviceTest
{
};

TEST_F(ShaderProgramTest, PairCompilesWithConstantsAsRegisters)
{
    // Register 4 differs from the one the compiler gives the matrix, so the change to 0 after
    // Compile shows the preset being replaced.
    TiXmlElement element("Shader");
    TiXmlElement param("VSParam");
    param.SetAttribute("name", "mWorldViewProj");
    param.SetAttribute("register", 4);
    element.InsertEndChild(param);
    Render::ShaderProgramDX9 program(element);
    EXPECT_EQ(4, program.vertexParameters["mWorldViewProj"]);
    ASSERT_TRUE(program.Compile(VERTEX, PIXEL));
    // The compiler's registers replace the predefined ones: the matrix takes c0..c3, the tint c4.
    EXPECT_EQ(0, program.vertexParameters["mWorldViewProj"]);
    EXPECT_EQ(4, program.vertexParameters["tint"]);
    EXPECT_TRUE(program.HasPSParam("diffuseTexture"));
    EXPECT_EQ(0, program.GetPSRegister("diffuseTexture"));
    EXPECT_EQ(0, program.pixelParameters["fill"]);
    // The order of these three checks matters: asking for the register of an unknown name returns
    // 0 and also adds the name, so HasPSParam turns from false to true.
    EXPECT_FALSE(program.HasPSParam("missing"));
    EXPECT_EQ(0, program.GetPSRegister("missing"));
    EXPECT_TRUE(program.HasPSParam("missing"));

    program.Upload();
    ASSERT_NE(nullptr, program.vertexShader);
    ASSERT_NE(nullptr, program.pixelShader);
    const float matrix[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // Sixteen floats fill c0 to c3, four to a register, so c3 begins with element 12, which is 13.
    // The values reach the device although the program is not bound yet.
    program.SetVSConstant("mWorldViewProj", matrix, 16);
    EXPECT_FLOAT_EQ(13, _device->GetDevice9()->GetVertexShaderConstant(3)[0]);
    // Six floats make one whole register and half of another. The first four go to c4 and the
    // remaining two are dropped, so c5 still reads 0 and not 7.
    const float six[6] = {9, 9, 9, 9, 7, 7};
    program.SetVSConstant("tint", six, 6);
    EXPECT_FLOAT_EQ(9, _device->GetDevice9()->GetVertexShaderConstant(4)[3]);
    EXPECT_FLOAT_EQ(0, _device->GetDevice9()->GetVertexShaderConstant(5)[0]);

    // Drawn through the device: the pixel shader's register fills the quad.
    BeginFrame2D();
    program.Bind();
    EXPECT_EQ(&program, _device->GetCurrentShader());
    math::Matrix4 wvp = _device->GetWorldViewProjectionMatrix();
    program.SetVSConstant("mWorldViewProj", wvp.m, 16);
    const float white[4] = {1, 1, 1, 1};
    program.SetVSConstant("tint", white, 4);
    // PIXEL ignores the interpolated colour, so green can come from this constant alone; the
    // rectangle and the tint are both white.
    const float fill[4] = {0, 1, 0, 1};
    program.SetPSConstant("fill", fill, 4);
    FillRect(0, 0, 10, 10, 0xFFFFFFFF);
    program.Unbind();
    EndFrame2D();
    EXPECT_EQ(0xFF00FF00u, PixelUp(5, 5));
    EXPECT_EQ(0xFF00FF00u, PixelUp(0, 0));
    EXPECT_EQ(0xFF000000u, PixelUp(10, 5));
    EXPECT_EQ(nullptr, _device->GetCurrentShader());
    program.Release();
    EXPECT_EQ(nullptr, program.vertexShader);
}

TEST_F(ShaderProgramTest, BrokenSourceLogsTheCompilerTextAndStillCompilesTheOtherStage)
{
    TestSupport::LogCapture log;
    Render::ShaderProgramDX9 program;
    // A failed vertex stage makes Compile return false but does not stop the pixel stage, so a
    // false result does not mean that the program holds no code.
    EXPECT_FALSE(program.Compile("void main() { this is not glsl; }", PIXEL));
    EXPECT_TRUE(log.Contains("Shader Failed!"));
    EXPECT_EQ(1u, log.Count("", 3)) << log.All();
    EXPECT_TRUE(program.vertexCode.empty());
    EXPECT_FALSE(program.pixelCode.empty());
    EXPECT_TRUE(log.Contains("Shader Successful!"));
}

TEST_F(ShaderProgramTest, PixelOnlyProgramMakesOnlyThePixelShader)
{
    Render::ShaderProgramDX9 program;
    ASSERT_TRUE(program.Compile("", PIXEL));
    program.Upload();
    EXPECT_EQ(nullptr, program.vertexShader);
    EXPECT_NE(nullptr, program.pixelShader);
    program.Release();
}

// A source file that is there but is no regular file makes no shader, with a line naming it: the
// start goes on at once instead of waiting on a FIFO or reading a device without end. A named source
// that is missing makes no program either, where it used to give a program without that stage.
TEST_F(ShaderProgramTest, ASourceThatCannotBeReadMakesNoShaderAndIsLogged)
{
    for (const TestSupport::HostileCase& hostile : TestSupport::HostileCases())
    {
        SCOPED_TRACE(hostile.name);
        TestSupport::TempDir dir;
        dir.Write("pixel.glsl", PIXEL);
        TestSupport::MakeHostile(dir.File("water.glsl"), hostile.kind);
        TestSupport::LogCapture log;
        TiXmlElement element("Shader");
        element.SetAttribute("vs", dir.File("water"));
        element.SetAttribute("ps", dir.File("pixel"));
        std::unique_ptr<Render::ShaderProgram> program(Render::CreateShaderProgram(element));
        EXPECT_EQ(nullptr, program);
        EXPECT_TRUE(log.Contains("Shader source " + dir.File("water.glsl"), Log::LEVEL_WARN)) << log.All();
    }
    TestSupport::TempDir dir;
    dir.Write("pixel.glsl", PIXEL);
    dir.Write("vertex.glsl", VERTEX);
    // An empty name leaves the stage out and a program is still made, whereas a name without a
    // file refuses the whole program, even with the other source present.
    struct Case
    {
        const char* vs;
        const char* ps;
        bool made;
    } cases[] = {
        {"vertex", "pixel", true}, {"none", "pixel", false}, {"vertex", "none", false}, {"", "pixel", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.vs) + " / " + c.ps);
        TestSupport::LogCapture log;
        TiXmlElement element("Shader");
        element.SetAttribute("vs", *c.vs ? dir.File(c.vs) : std::string());
        element.SetAttribute("ps", dir.File(c.ps));
        std::unique_ptr<Render::ShaderProgram> program(Render::CreateShaderProgram(element));
        EXPECT_EQ(c.made, program != nullptr);
        EXPECT_EQ(c.made, !log.Contains("Shader source " + dir.File("none"), Log::LEVEL_WARN)) << log.All();
    }
}

// Sources packed in an archive are read from it before the disk: a data folder shipped as a tar
// gets its programs compiled.
TEST_F(ShaderProgramTest, SourcesPackedInAnArchiveAreCompiled)
{
    TestSupport::TempDir dir;
    const std::string previous = Platform::GetCurrentDirectory();
    ASSERT_TRUE(SetCurrentDir(dir.Path()));
    dir.Write("shaders.tar", FileFixtures::TarBuilder()
                                 .Add("shaders/Packed.vsh.glsl", VERTEX)
                                 .Add("shaders/Packed.psh.glsl", PIXEL)
                                 .Bytes());
    // The archives are looked up again after the tar is written into the new current directory;
    // the index would otherwise not know about it.
    Core::PackedArchives::Instance().Rebuild();
    TiXmlElement element("Shader");
    element.SetAttribute("vs", "shaders/Packed.vsh");
    element.SetAttribute("ps", "shaders/Packed.psh");
    std::unique_ptr<Render::ShaderProgram> made(Render::CreateShaderProgram(element));
    // Directory and index are put back before the first ASSERT on the result, because a failing
    // ASSERT returns from the test at once and would leave both changed for later tests.
    SetCurrentDir(previous);
    Core::PackedArchives::Instance().Rebuild();
    ASSERT_NE(nullptr, made);
    auto* program = static_cast<Render::ShaderProgramDX9*>(made.get());
    EXPECT_FALSE(program->vertexCode.empty());
    EXPECT_FALSE(program->pixelCode.empty());
    EXPECT_TRUE(program->HasVSParam("tint"));
    EXPECT_TRUE(program->HasPSParam("fill"));
}

} // namespace
