#pragma once

#include "platform/gl/Device9.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The benches' draw recorder: what each GL draw, clear, flush and copy of a device did, as
// bench/tank_floor replays a frame on bare GL. Linked into the benches, the tests' program and the
// device's tests, never into the player's program.
namespace Bench
{
// One GL draw or clear as the benchmarks replay it on bare GL: where it went (the window's
// back buffer or a target of that size), its primitive and vertex count, the states that
// decide its pixels' cost, and the pixels it wrote (samples that passed its tests).
struct DrawRecord
{
    bool isClear = false;
    // A flush of GL at the device's interval (nothing else in the record counts).
    bool isFlush = false;
    // A copy of a whole surface onto a whole one (StretchRect: by point, the rows turned over
    // between the window and any other surface) to the target above, from copySource.
    bool isCopy = false;
    bool toBackBuffer = true;
    uint32_t targetWidth = 0, targetHeight = 0;
    uint32_t mode = 0, count = 0;
    bool blend = false, depthTest = false, depthWrite = false, alphaTest = false;
    uint32_t srcBlend = 0, destBlend = 0;
    bool textured = false, program = false;
    uint64_t pixels = 0;
    uint32_t clearFlags = 0;
    // Draws: whether the vertices came from a GL buffer (not the caller's memory, nor the
    // device's gathered meshes), and the triangles GL made of them after clipping and culling,
    // in window coordinates of the target (x, y, z a vertex, three vertices a triangle).
    bool fromBuffer = false;
    // Drawn by a skinning program ("mBonesArray"): its vertices were skinned on the way.
    bool skinned = false;
    std::vector<float> triangles;
    // Draws: unit 0's texture coordinates at each of those vertices as GL fed them to the
    // pixels (s, t a vertex, after the texture matrix and the division by q).
    // A vertex program's draw holds them where they are the coordinates its pixels read unit 0
    // at: fixed-function pixels (gl_TexCoord[0]), or a pixel program reading unit 0's picture at
    // gl_TexCoord[0] or at a varying of a vec2 (or a vec4's xy) that the vertex program writes
    // (fed back by the draw's own program writing it there too); empty elsewhere.
    std::vector<float> coordinates;
    // Draws: the colour's alpha at each of those vertices as GL fed it to the pixels (1 where
    // a pixel program does not read the colour).
    std::vector<float> alphas;
    // Alpha-tested draws of a 2D picture on unit 0: which of its level-0 texels pass the test
    // (texel alpha against the reference), rows from the first, as run lengths: texels that
    // fail, then texels that pass, and so on.
    std::vector<uint32_t> alphaRuns;
    // Alpha-tested draws: the test's D3D function and reference, and for those with alpha runs,
    // the alphas of the picture's level-0 texels, rows from the first, as pairs: how many texels
    // in a row have the alpha, then the alpha.
    uint32_t alphaFunc = 0, alphaRef = 0;
    std::vector<uint32_t> alphaTexels;
    // Copies: the surface copied, the window's back buffer or a target of that size.
    bool copyFromBackBuffer = false;
    uint32_t copyWidth = 0, copyHeight = 0;
    // Draws: the vertices GL ran through the vertex stage, each once (the distinct indices of an
    // indexed draw, the count of one without indices), culled or not.
    uint32_t vertices = 0;
    // Clears: the rectangle cleared, in window coordinates of the target.
    int32_t clearX = 0, clearY = 0, clearWidth = 0, clearHeight = 0;
    // Draws: the textures each unit read, from unit 0 to the last one read, as GL held them
    // (target 0 for a unit the draw did not read; a unit with none bound reads the device's
    // 1 x 1 white picture): GL target, size, levels, internal format, filters and wrapping.
    // For fixed-function pixels, each read unit's texture environment as GL held it
    // (combine: COMBINE_FIELDS values in that order; all 0 for a pixel program's units).
    struct Stage
    {
        uint32_t target = 0;
        uint32_t width = 0, height = 0, depth = 0, levels = 0;
        uint32_t internalFormat = 0, minFilter = 0, magFilter = 0, wrapS = 0, wrapT = 0;
        // GL_TEXTURE_ENV_MODE, GL_COMBINE_RGB, GL_COMBINE_ALPHA, GL_SRC0..2_RGB,
        // GL_OPERAND0..2_RGB, GL_SRC0..2_ALPHA, GL_OPERAND0..2_ALPHA, GL_RGB_SCALE,
        // GL_ALPHA_SCALE (whole numbers), and the texture factor (D3D's ARGB).
        static constexpr int COMBINE_FIELDS = 18;
        uint32_t combine[COMBINE_FIELDS] = {};
    };
    std::vector<Stage> stages;
    // Fixed-function fog on (a draw without a pixel program).
    bool fog = false;
    // The pixel program's GLSL as GL compiled it; empty for fixed-function pixels.
    std::string pixelProgram;
    // The vertex program's GLSL as GL compiled it (with the device's pixel-centre fix-up at
    // its end); empty for fixed-function vertices.
    std::string vertexProgram;
};

// Appends every GL draw, clear, flush and copy of the device to records while it lives (each draw
// waits for its pixel count: slow). One at a time on a device; main thread.
class DrawRecorder final : public Platform::Device9Observer
{
  public:
    DrawRecorder(Platform::Device9& device, std::vector<DrawRecord>& records);
    ~DrawRecorder() override;
    DrawRecorder(const DrawRecorder&) = delete;
    DrawRecorder& operator=(const DrawRecorder&) = delete;

    void DrawPrepared(uint32_t count, bool fromBuffer, const std::function<void()>& draw, const void* indices,
                      uint32_t indexSize) override;
    void DrawStarting() override;
    void DrawDone(uint32_t mode, uint32_t count) override;
    void Cleared(uint32_t flags, int x, int y, int width, int height, uint64_t pixels) override;
    void Flushed() override;
    void Copied(const Platform::Surface9* source, const Platform::Surface9* destination) override;

  private:
    // The target the device draws into now.
    DrawRecord RecordTarget() const;
    // The texture environment GL holds for the unit, into the stage's record.
    void RecordTextureEnvironment(int unit, DrawRecord::Stage& stage) const;
    // The alpha test's pass over the 2D picture on unit 0 and that picture's alphas
    // (DrawRecord::alphaRuns and alphaTexels).
    void RecordAlphaRuns(DrawRecord& record) const;
    // For a draw through a vertex program, whether GL's feedback of its unit 0 coordinates holds
    // those its pixels read, and the program that makes it so (0: the draw's own will do; ~0u:
    // none can).
    uint32_t RecordCoordinateProgram() const;

    Platform::Device9& _device;
    std::vector<DrawRecord>& _records;
    uint32_t _query = 0;
    // The draw being made: what DrawPrepared saw of it.
    std::vector<float> _triangles, _coordinates, _alphas;
    bool _fromBuffer = false;
    uint32_t _vertices = 0;
};

// With records, a recorder on the device from now on (the one before it ended); with nullptr, the
// device's recorder ended.
void SetDrawRecording(Platform::Device9& device, std::vector<DrawRecord>* records);

// Writes records as bench/tank_floor reads them: a line a record, its fields in the order
// above up to the clear's rectangle (the first 0 for a draw, 1 for a clear, 2 for a flush, 3 for
// a copy, isFlush and isCopy taking no field of their own), then the vertices, fog, the stages' count and each
// stage's ten fields and its COMBINE_FIELDS values, the pixel and vertex programs as one word
// each ("-" for none; see EncodeRecordWord), the triangles' count and then their floats, the
// coordinates' count and their floats, the alpha runs' count and the runs, the alphas' count and
// their floats, the alpha test's function and reference, the alpha texels' count and pairs, and
// the copy's source (1 for the back buffer), width and height.
// False when the file can't be written.
bool WriteDrawRecords(const std::vector<DrawRecord>& records, const std::string& path);
// Text as one word of a record line: '%', '-' at its start, and every byte at or below a space
// (and from 0x7F) as "%XX" in hex; an empty text is "-". DecodeRecordWord reverses it.
std::string EncodeRecordWord(const std::string& text);
std::string DecodeRecordWord(const std::string& word);
} // namespace Bench
