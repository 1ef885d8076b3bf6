/*
 * Tests the promise that the next draw will cover the whole window, which lets a caller leave out
 * what would be hidden beneath it. ExpectWindowCover makes the promise or refuses it, the next
 * strip or colour clear is judged against it, and TakeBrokenWindowCovers hands back the number of
 * broken promises with a reason and starts the count again. One test compares whole frames with
 * and without the hidden part, one runs a table of kept and broken covers, and one checks when a
 * promise is refused. Device states last from draw to draw, so the helpers put back what they
 * change and ResetStates runs before each case in the table.
 */
#include "platform/gl/Device9.h"

#include "GLTestContext.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace Platform;

// A draw promised to cover the window (ExpectWindowCover) is checked when it comes: a promise is
// kept only by an opaque strip over every pixel centre in every channel. What is drawn before a
// kept promise and left out does not change one bit of the frame, colour, alpha or depth.
namespace
{

// The layout must match D3DFVF_XYZ | D3DFVF_DIFFUSE, as sizeof(V) is the stride given to the draw.
struct V
{
    float x, y, z;
    uint32_t c;
};

class WindowCover9Test : public TestSupport::GLDeviceTest
{
protected:
    void SetUp() override
    {
        GLDeviceTest::SetUp();
        if (!_device)
            return;
        ResetStates();
    }

    // Sets up the states under which a full strip counts as a cover. It puts back every state the
    // cases of the table change; a case that changes another one needs it added here, or it leaks
    // into the cases after it.
    void ResetStates()
    {
        const D3DVIEWPORT9 vp{0, 0, WIDTH, HEIGHT, 0, 1};
        _device->SetViewport(vp);
        _device->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
        _device->SetRenderState(D3DRS_LIGHTING, 0);
        _device->SetRenderState(D3DRS_ZENABLE, 0);
        _device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
        _device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        _device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        _device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
        _device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        _device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        // With a reference of 1 the test drops only an alpha of 0, so the frame's pieces, whose
        // alphas run from 0x40 to 0xF0 and 0xFF, pass whole.
        _device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
        _device->SetRenderState(D3DRS_ALPHAREF, 1);
        _device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        _device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
        _device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        _device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
        SetPixelProjection();
    }

    // A strip over (x0, y0)-(x1, y1) in pixels, each corner its own colour (so every pixel differs).
    void DrawStrip(float x0, float y0, float x1, float y1, float z, const uint32_t colours[4],
                   PrimitiveType9 type = D3DPT_TRIANGLESTRIP)
    {
        // Top left, top right, bottom left, bottom right: the order in which a strip's two
        // triangles fill the rectangle. Drawn as a fan, the same corners would leave part of it
        // empty.
        const V v[4] = {{x0, y0, z, colours[0]}, {x1, y0, z, colours[1]}, {x0, y1, z, colours[2]},
                        {x1, y1, z, colours[3]}};
        _device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
        _device->DrawPrimitiveUP(type, 2, v, sizeof(V));
    }

    // Alphas as low as 0x20 are stored rather than mixed, because blending and the alpha test are
    // off; the strip is opaque whatever its colours hold.
    void DrawCover()
    {
        static const uint32_t colours[4] = {0x80FF0000, 0xFF00FF00, 0x200000FF, 0xC0FFFF00};
        DrawStrip(0.0f, 0.0f, float(WIDTH), float(HEIGHT), 0.0f, colours);
    }

    // The screen frame's way: a border of blended, alpha-tested pieces and no centre.
    void DrawFramePieces()
    {
        _device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        _device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
        static const uint32_t colours[4] = {0x90102030, 0xFF405060, 0x40708090, 0xF0A0B0C0};
        const float w = float(WIDTH), h = float(HEIGHT), b = 5.0f;
        // The top and bottom pieces take the full width and the side ones only the rows between,
        // so no pixel is blended twice at the corners.
        DrawStrip(0.0f, 0.0f, w, b, 0.0f, colours);
        DrawStrip(0.0f, h - b, w, h, 0.0f, colours);
        DrawStrip(0.0f, b, b, h - b, 0.0f, colours);
        DrawStrip(w - b, b, w, h - b, 0.0f, colours);
        // Must be off again before the cover is drawn, as a blended or alpha-tested strip would
        // break the promise.
        _device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        _device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    }

    // One frame: the clear, the frame's pieces unless left out under a kept promise, the cover,
    // then what later draws read of it: a depth-tested, depth-writing quad and one blended by the
    // frame's own alpha (so the alpha the cover left shows in the colours).
    std::vector<uint32_t> DrawFrame(bool leaveFrameOut)
    {
        // The clear has to come before the promise: a colour clear after it would be judged as the
        // promised draw.
        _device->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        // With leaveFrameOut false no promise is asked for at all, and a refused one still draws
        // the pieces, so nothing is left out without a promise.
        if (!(leaveFrameOut && _device->ExpectWindowCover()))
            DrawFramePieces();
        DrawCover();
        _device->SetRenderState(D3DRS_ZENABLE, 1);
        _device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
        // Passes where the depth is still the cleared 1.0, since 0.5 is less. Had an earlier strip
        // written its depth of 0, this quad would fail there and the pixels would differ.
        _device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
        static const uint32_t probe[4] = {0xFF112233, 0xFF445566, 0xFF778899, 0xFFAABBCC};
        DrawStrip(0.0f, 0.0f, float(WIDTH), float(HEIGHT), 0.5f, probe);
        _device->SetRenderState(D3DRS_ZENABLE, 0);
        _device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
        _device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        _device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_INVDESTALPHA);
        _device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_DESTALPHA);
        static const uint32_t over[4] = {0xFFFFFFFF, 0x80FFFFFF, 0xFF808080, 0x40000000};
        DrawStrip(0.0f, 0.0f, float(WIDTH), float(HEIGHT), 0.0f, over);
        _device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        // The frame's pieces of the next frame rely on these factors and don't set them.
        _device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        _device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        // Read before the present, while the back buffer still holds this frame.
        std::vector<uint32_t> pixels = _device->ReadBackBuffer();
        _device->Present();
        return pixels;
    }
};

TEST_F(WindowCover9Test, FrameLeftOutUnderAKeptCoverIsTheSameToTheBit)
{
    const std::vector<uint32_t> drawn = DrawFrame(false);
    const std::vector<uint32_t> leftOut = DrawFrame(true);
    // The sizes are asserted first because the loop indexes both pictures by the length of one.
    ASSERT_EQ(size_t(WIDTH) * HEIGHT, drawn.size());
    ASSERT_EQ(drawn.size(), leftOut.size());
    size_t differing = 0;
    for (size_t i = 0; i < drawn.size(); ++i)
        differing += drawn[i] != leftOut[i];
    EXPECT_EQ(0u, differing);
    EXPECT_EQ(0, _device->TakeBrokenWindowCovers());
    // The frame's pieces do show where no cover comes: the comparison can see them.
    _device->Clear(D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    DrawFramePieces();
    // The corner lies in the 5 pixel border and the middle of the window outside it, so one
    // changes from the clear colour and the other doesn't.
    EXPECT_NE(0xFF000000u, Pixel(0, 0));
    EXPECT_EQ(0xFF000000u, Pixel(int(WIDTH) / 2, int(HEIGHT) / 2));
}

TEST_F(WindowCover9Test, EachDrawThatMissesAPixelOrAChannelBreaksThePromise)
{
    const float w = float(WIDTH), h = float(HEIGHT);
    static const uint32_t opaque[4] = {0xFF808080, 0xFF808080, 0xFF808080, 0xFF808080};
    struct Case
    {
        const char* name;
        std::function<void()> draw;
        std::string reason; // empty: kept
    };
    // Pixel centres lie half a pixel in, the last column's at w - 0.5. A strip ending there has
    // its right edge through those centres, which the fill rule leaves out, and one starting at y
    // = 1 misses the top row's centres at 0.5.
    const std::vector<Case> cases = {
        {"the whole window", [&]() { DrawStrip(0, 0, w, h, 0, opaque); }, ""},
        {"corners given the other way round", [&]() { DrawStrip(w, h, 0, 0, 0, opaque); }, ""},
        {"past the window", [&]() { DrawStrip(-3, -2, w + 5, h + 1, 0, opaque); }, ""},
        {"short of the right column's centres",
         [&]() { DrawStrip(0, 0, w - 0.5f, h, 0, opaque); }, "some pixel centres left uncovered"},
        {"short of the top row", [&]() { DrawStrip(0, 1, w, h, 0, opaque); },
         "some pixel centres left uncovered"},
        {"blended",
         [&]()
         {
             _device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
             DrawStrip(0, 0, w, h, 0, opaque);
         },
         "blended"},
        {"alpha tested",
         [&]()
         {
             // Every pixel has alpha 0xFF and would pass the test, yet the promise is expected to
             // break: the state counts, not its outcome.
             _device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
             DrawStrip(0, 0, w, h, 0, opaque);
         },
         "alpha tested"},
        {"depth tested",
         [&]()
         {
             // Turned on after the promise was made, so it is the draw that is found at fault
             // here, not the request.
             _device->SetRenderState(D3DRS_ZENABLE, 1);
             DrawStrip(0, 0, w, h, 0, opaque);
         },
         "depth tested"},
        {"alpha not written",
         [&]()
         {
             // 0x7 is red, green and blue without alpha, so the alpha beneath would stay as it
             // was.
             _device->SetRenderState(D3DRS_COLORWRITEENABLE, 0x7);
             DrawStrip(0, 0, w, h, 0, opaque);
         },
         "not every colour channel written"},
        {"under a part of the viewport",
         [&]()
         {
             const D3DVIEWPORT9 vp{0, 0, WIDTH, HEIGHT - 1, 0, 1};
             _device->SetViewport(vp);
             DrawStrip(0, 0, w, h, 0, opaque);
         },
         "not under the full viewport"},
        {"culled",
         [&]()
         {
             _device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
             DrawStrip(0, 0, w, h, 0, opaque);
         },
         "culled"},
        {"a fan", [&]() { DrawStrip(0, 0, w, h, 0, opaque, D3DPT_TRIANGLEFAN); },
         "not one strip of two triangles"},
        {"beyond the far plane", [&]() { DrawStrip(0, 0, w, h, 1.5f, opaque); },
         "a corner outside the depth range"},
        {"a colour clear first",
         [&]()
         {
             // The clear itself uses up the promise, so the full strip after it can't make it
             // good.
             _device->Clear(D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
             DrawStrip(0, 0, w, h, 0, opaque);
         },
         "not a drawn strip of vertices"},
        {"a depth clear first",
         [&]()
         {
             // A depth clear writes no colour, so the promise waits for the strip and is kept.
             _device->Clear(D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
             DrawStrip(0, 0, w, h, 0, opaque);
         },
         ""},
        {"no draw before the present", [&]() {}, "not a drawn strip of vertices"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Comes before the promise, so that the promise is asked for under the plain states and
        // only the case's own change can break it.
        ResetStates();
        ASSERT_TRUE(_device->ExpectWindowCover());
        c.draw();
        // Also settles a promise no draw has met, which the last case depends on.
        _device->Present();
        // Only the promised draw is judged: the next one promises nothing.
        DrawStrip(0, 0, 1, 1, 0, opaque);
        std::string reason;
        // The reason is left empty when nothing was broken, so the same comparison serves kept and
        // broken cases.
        EXPECT_EQ(c.reason.empty() ? 0 : 1, _device->TakeBrokenWindowCovers(&reason));
        EXPECT_EQ(c.reason, reason);
        // The call above took the count, so a second one finds nothing.
        EXPECT_EQ(0, _device->TakeBrokenWindowCovers());
    }
}

TEST_F(WindowCover9Test, NoPromiseWhileADrawWouldWriteDepth)
{
    // Draws left out under these states would have written depth, which a colour cover can't
    // replace, so the promise is refused.
    _device->SetRenderState(D3DRS_ZENABLE, 1);
    _device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    EXPECT_FALSE(_device->ExpectWindowCover());
    // Depth testing alone doesn't stop the promise from being made; only the writes do.
    _device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    EXPECT_TRUE(_device->ExpectWindowCover());
    // The cover itself must not be depth tested, so this goes off between the promise and the
    // draw.
    _device->SetRenderState(D3DRS_ZENABLE, 0);
    DrawCover();
    EXPECT_EQ(0, _device->TakeBrokenWindowCovers());
}

} // namespace
