// The frame's draw list: what a draw into the window was made with (every state that decides its
// pixels, its vertices, the rectangle it can reach), kept until Present draws the list where it
// differs from the last frame's. Included only by Device9State.h.
#pragma once

#include "platform/gl/Device9.h"

#include <GL/gl.h>

#include <cstdint>
#include <vector>

namespace Platform
{

// The device's states a draw reads, as the D3D-shaped calls set them (no GL bookkeeping): what a
// kept draw is drawn with again. Plain bytes, compared and hashed as they are (zeroed first, so
// that padding compares too).
struct FrameState9
{
    // The transforms the drawing reads: view, projection, the stages' matrices, the world.
    static constexpr uint32_t TRANSFORMS[] = {2, 3, 16, 17, 18, 19, 20, 21, 22, 23, 256};
    static constexpr int TRANSFORM_COUNT = int(sizeof TRANSFORMS / sizeof TRANSFORMS[0]);
    uint32_t renderStates[D3DRS_MAX];
    D3DMATRIX9 transforms[TRANSFORM_COUNT];
    D3DVIEWPORT9 viewport;
    uint32_t fvf;
    VertexBuffer9* stream;
    uint32_t streamOffset, streamStride;
    IndexBuffer9* indices;
    Texture9* textures[Device9::MAX_STAGES];
    uint32_t samplers[Device9::MAX_STAGES][D3DSAMP_MAX];
    uint32_t stages[Device9::MAX_STAGES][D3DTSS_MAX];
    D3DLIGHT9 lights[Device9::MAX_LIGHTS];
    uint32_t lightEnabled[Device9::MAX_LIGHTS];
    D3DMATERIAL9 material;
    float clipPlanes[Device9::MAX_CLIP_PLANES][4];
    float vsConstants[Device9::MAX_CONSTANTS][4];
    float psConstants[Device9::MAX_CONSTANTS][4];
    Shader9* vertexShader;
    Shader9* pixelShader;
    uint32_t exactTexelSampling;
    uint32_t targetRowsInWindow;
};

struct Device9::FrameDraw
{
    enum class Kind
    {
        Primitive,        // DrawPrimitiveUP
        IndexedPrimitive, // DrawIndexedPrimitiveUP
        Stream,           // DrawPrimitive
        IndexedStream,    // DrawIndexedPrimitive
        Clear
    } kind = Kind::Primitive;
    PrimitiveType9 type = D3DPT_TRIANGLELIST;
    uint32_t primitiveCount = 0, stride = 0, start = 0, vertexCount = 0;
    int baseVertex = 0;
    Format9 indexFormat = D3DFMT_INDEX16;
    uint32_t clearFlags = 0, clearColor = 0;
    float clearZ = 1.0f;
    // The caller's vertices and indices (draws from memory).
    std::vector<uint8_t> vertices, indices;
    size_t state = 0; // into Frame::states
    // What the draw can reach on the window (rows from the top), and what decides its pixels.
    RECT9 rect;
    uint64_t key = 0;
};

struct Device9::Frame
{
    bool isOn = false, isChecked = false;
    // Draws go into the list (else to GL as they come, till the present).
    bool isKeeping = false;
    bool isReplaying = false;
    uint64_t serial = 1; // the frame whose list is being made (Resource9::_frameUse)
    std::vector<FrameState9> states;
    std::vector<uint64_t> stateKeys;
    std::vector<FrameDraw> draws;
    // The last frame's list: each draw's key and rectangle; valid when that frame was kept whole.
    struct Seen
    {
        uint64_t key;
        RECT9 rect;
    };
    std::vector<Seen> last;
    bool isLastValid = false;
    // The rectangle a partial redraw draws now (rows from the top), while it draws.
    bool hasScissor = false;
    RECT9 scissor;
    // The depth tracking the device had before partial redraw (it is off while on: each clear then
    // clears what it names, inside the scissor).
    bool depthTracking = true;
    // The picture and depth kept across the swap, and the start of a checked frame.
    GLuint keepFbo = 0, keepColor = 0, keepDepth = 0;
    GLuint checkFbo = 0, checkColor = 0, checkDepth = 0;
    uint32_t buffersWidth = 0, buffersHeight = 0;
    // Whether the window's buffers keep the picture and depth across a swap (the copies are then
    // left out): told by comparing them with the copies after swaps of frames that changed (a
    // driver that flips between buffers gives an older picture back, which a still frame cannot
    // tell from the kept one), and asked again now and then while trusted. A new size or a reset
    // asks anew.
    int swapsThatKept = 0, swapsSinceAsked = 0;
    bool swapKeeps = false, swapLoses = false;
    void AskSwapAnew()
    {
        swapsThatKept = swapsSinceAsked = 0;
        swapKeeps = swapLoses = false;
    }
    // Whether this frame's list differs from the last one's somewhere.
    bool listChanged = false;
    std::vector<uint32_t> wholePixels, partPixels;
    RedrawStats stats;
};

} // namespace Platform
