// Partial redraw: a frame's draws into the window are kept as a list and drawn at Present only
// where they differ from the last frame's list. Each kept draw holds the states that decide its
// pixels (FrameState9), its vertices and the rectangle it can reach; its key hashes all of it with
// the content versions of the textures and buffers it reads. At Present the two lists are lined up
// (a draw matched by key draws the same pixels as its match did); the rectangles of the draws that
// changed, came or went, old and new, make the area drawn again: every draw that meets one of the
// area's rectangles is drawn, in order, under the rectangle's scissor. A pixel outside the area is
// reached by the same draws in the same order in both frames, so the last frame's pixel, kept
// across the swap, is the one a whole redraw gives. Depth is kept across the swap with the colour.
// Anything a kept draw depends on that changes before the present (a texture or a buffer it reads
// changed, a resource freed, another target drawn into, the window read) draws the list whole at
// once, and the rest of that frame goes to GL as it comes.
#define GL_GLEXT_PROTOTYPES 1
#include "platform/gl/Device9State.h"

namespace Platform
{

constexpr uint32_t FrameState9::TRANSFORMS[];

namespace
{

// Lined-up lists look this many draws ahead for a draw that came or went.
constexpr size_t LOOK_AHEAD = 24;
// Rectangles closer than this are drawn as one (each pass costs every draw that meets it).
constexpr int MERGE_GAP = 16;
// At most this many passes; more rectangles merge.
constexpr size_t MAX_PASSES = 6;
// Swaps that kept the window's picture before the device trusts them to.
constexpr int SWAPS_TO_TRUST = 3;
// While the swap is trusted, every this many swaps of changed frames ask it again.
constexpr int SWAPS_BETWEEN_ASKS = 120;
// More than this share of the window changed: the frame is drawn whole.
constexpr double MOST_OF_THE_WINDOW = 0.6;

struct Hash
{
    uint64_t value = 1469598103934665603ull;
    void Bytes(const void* data, size_t size)
    {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        size_t i = 0;
        // Eight bytes a step, then the rest.
        for (; i + 8 <= size; i += 8)
        {
            uint64_t word;
            std::memcpy(&word, p + i, 8);
            value = (value ^ word) * 1099511628211ull;
            value ^= value >> 29;
        }
        for (; i < size; ++i)
            value = (value ^ p[i]) * 1099511628211ull;
    }
    template <typename T>
    void Of(const T& v)
    {
        Bytes(&v, sizeof v);
    }
};

int64_t AreaOf(const RECT9& r)
{
    return IsEmpty(r) ? 0 : int64_t(r.right - r.left) * int64_t(r.bottom - r.top);
}

RECT9 Grown(const RECT9& r, int by)
{
    return RECT9{r.left - by, r.top - by, r.right + by, r.bottom + by};
}

// Disjoint rectangles (none within MERGE_GAP of another), at most MAX_PASSES of them.
std::vector<RECT9> Disjoint(std::vector<RECT9> rects)
{
    rects.erase(std::remove_if(rects.begin(), rects.end(), [](const RECT9& r) { return IsEmpty(r); }), rects.end());
    bool merged = true;
    while (merged)
    {
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i)
            for (size_t j = i + 1; j < rects.size(); ++j)
                if (!IsEmpty(Intersect(Grown(rects[i], MERGE_GAP), rects[j])))
                {
                    rects[i] = Union(rects[i], rects[j]);
                    rects.erase(rects.begin() + long(j));
                    merged = true;
                    break;
                }
        if (!merged && rects.size() > MAX_PASSES)
        {
            // The two whose union adds least.
            size_t bi = 0, bj = 1;
            int64_t best = std::numeric_limits<int64_t>::max();
            for (size_t i = 0; i < rects.size(); ++i)
                for (size_t j = i + 1; j < rects.size(); ++j)
                {
                    const int64_t added = AreaOf(Union(rects[i], rects[j])) - AreaOf(rects[i]) - AreaOf(rects[j]);
                    if (added < best)
                        best = added, bi = i, bj = j;
                }
            rects[bi] = Union(rects[bi], rects[bj]);
            rects.erase(rects.begin() + long(bj));
            merged = true;
        }
    }
    return rects;
}

} // namespace

bool Device9::SetPartialRedraw(bool on)
{
    ShowPresented();
    if (!_frame)
        _frame.reset(new Frame);
    Frame& f = *_frame;
    if (on && !(_s->isWindowBackBuffer && _s->windowDepthBits == 16))
        on = false;
    if (on == f.isOn)
        return on;
    EndFrameList();
    f.isLastValid = false;
    if (on)
    {
        // Each clear clears what it names (inside the scissor): the waiting clears of depth
        // tracking would be made in one pass's rectangle and then be missing from the next.
        const bool tracking = _s->depthTracking;
        SetDepthTracking(false);
        f.depthTracking = tracking;
        f.isOn = true;
        // From the next frame on (this one may have drawn already).
        f.isKeeping = false;
    }
    else
    {
        f.isOn = false;
        f.isKeeping = false;
        DropFrameBuffers();
        SetDepthTracking(f.depthTracking);
    }
    return on;
}

bool Device9::IsPartialRedraw() const
{
    return _frame && _frame->isOn;
}

void Device9::SetPartialRedrawCheck(bool on)
{
    if (!_frame)
        _frame.reset(new Frame);
    _frame->isChecked = on;
}

Device9::RedrawStats Device9::GetRedrawStats() const
{
    return _frame ? _frame->stats : RedrawStats{};
}

bool Device9::IsKeepingFrame() const
{
    return _frame && _frame->isKeeping && !_frame->isReplaying;
}

void Device9::WillChange(Resource9* resource)
{
    resource->Touch();
    if (IsOwnerThread() && _frame && _frame->isKeeping && resource->_frameUse == _frame->serial)
        EndFrameList();
}

void Device9::ScissorTo(const RECT9* rect)
{
    const Frame* f = _frame.get();
    const bool replayScissor = f && f->hasScissor;
    if (!rect && !replayScissor)
    {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    RECT9 r = rect ? *rect : f->scissor;
    if (rect && replayScissor)
        r = Intersect(r, f->scissor);
    glEnable(GL_SCISSOR_TEST);
    // A partial redraw draws into the window whatever the frame bound last.
    const bool window = replayScissor || _s->drawsToWindow;
    glScissor(GLint(r.left), window ? GLint(_backHeight) - GLint(r.bottom) : GLint(r.top),
              GLsizei(std::max(0, r.right - r.left)), GLsizei(std::max(0, r.bottom - r.top)));
}

void Device9::CaptureFrameState(FrameState9& state, bool everything) const
{
    const State& s = *_s;
    std::memset(static_cast<void*>(&state), 0, sizeof state);
    std::memcpy(state.renderStates, s.renderStates, sizeof state.renderStates);
    for (int i = 0; i < FrameState9::TRANSFORM_COUNT; ++i)
        state.transforms[i] = s.transforms.table[FrameState9::TRANSFORMS[i]];
    state.viewport = s.viewport;
    state.fvf = s.fvf;
    state.stream = s.stream;
    state.streamOffset = s.streamOffset;
    state.streamStride = s.streamStride;
    state.indices = s.indices;
    std::memcpy(state.textures, s.textures, sizeof state.textures);
    std::memcpy(state.samplers, s.samplers, sizeof state.samplers);
    std::memcpy(state.stages, s.stages, sizeof state.stages);
    for (int i = 0; i < MAX_LIGHTS; ++i)
    {
        state.lights[i] = s.lights[i];
        state.lightEnabled[i] = s.lightEnabled[i] ? 1 : 0;
    }
    state.material = s.material;
    std::memcpy(state.clipPlanes, s.clipPlanes, sizeof state.clipPlanes);
    // Of the constants, those the programs read (the rest may change frame by frame for other
    // programs); everything for the live states that the device comes back to.
    if (everything)
    {
        std::memcpy(state.vsConstants, s.vsConstants, sizeof state.vsConstants);
        std::memcpy(state.psConstants, s.psConstants, sizeof state.psConstants);
    }
    else
        for (const Shader9* shader : {_vertexShader, _pixelShader})
            if (shader)
            {
                const bool isVertex = shader->GetStage() == ShaderStage9::Vertex;
                float(*to)[4] = isVertex ? state.vsConstants : state.psConstants;
                const float(*from)[4] = isVertex ? s.vsConstants : s.psConstants;
                for (const ShaderConstant9& c : shader->GetConstants())
                    if (!c.isSampler && c.registerIndex >= 0 && c.registerIndex + c.registerCount <= MAX_CONSTANTS)
                        std::memcpy(to[c.registerIndex], from[c.registerIndex], size_t(c.registerCount) * 16);
            }
    state.vertexShader = _vertexShader;
    state.pixelShader = _pixelShader;
    state.exactTexelSampling = s.exactTexelSampling ? 1 : 0;
    state.targetRowsInWindow = s.targetRowsInWindow ? 1 : 0;
    if (everything)
        return;
    // What the draw does not read is left out (the fog of a fixed-function draw without fog, the
    // lights and the material of an unlit one, clip planes not enabled), so that it cannot make the
    // draw differ. Programs may read GL's fog, lights and material whatever the render states say.
    const bool fixedFunction = !state.vertexShader && !state.pixelShader;
    if (fixedFunction && !state.renderStates[D3DRS_FOGENABLE])
        for (RenderState9 fog : {D3DRS_FOGCOLOR, D3DRS_FOGTABLEMODE, D3DRS_FOGSTART, D3DRS_FOGEND, D3DRS_FOGDENSITY,
                                 D3DRS_FOGVERTEXMODE})
            state.renderStates[fog] = 0;
    if (fixedFunction && !state.renderStates[D3DRS_LIGHTING])
    {
        std::memset(static_cast<void*>(state.lights), 0, sizeof state.lights);
        std::memset(state.lightEnabled, 0, sizeof state.lightEnabled);
        std::memset(static_cast<void*>(&state.material), 0, sizeof state.material);
        state.renderStates[D3DRS_AMBIENT] = 0;
    }
    for (int i = 0; i < MAX_CLIP_PLANES; ++i)
        if (!(state.renderStates[D3DRS_CLIPPLANEENABLE] & (1u << i)))
            std::memset(state.clipPlanes[i], 0, sizeof state.clipPlanes[i]);
}

bool Device9::KeepFrameDraw(FrameDraw&& draw, const uint8_t* base, uint32_t count, uint32_t stride,
                            VertexBuffer9* buffer, uint32_t offset)
{
    Frame& f = *_frame;
    State& s = *_s;
    Surface9* color = s.renderTarget ? s.renderTarget : s.backBuffer;
    // Draws into another target go to GL as they come (a kept draw that read the target ends the
    // list first: see WillChange).
    if (!IsWindowSurface(color))
        return false;
    if (s.depthSurface && s.depthSurface != s.autoDepth)
    {
        // The window with a depth buffer of its own: the list so far goes to GL first, and the
        // frame from here as it comes.
        EndFrameList();
        f.isKeeping = false;
        f.isLastValid = false;
        return false;
    }
    // The states, shared with the draw before when none changed.
    FrameState9 state;
    CaptureFrameState(state, false);
    // What the draw does not read may be released before the list is drawn: it is not kept. A
    // clear reads no buffer, texture or program; a draw from memory no buffer; a plain draw from
    // a buffer no indices.
    if (draw.kind != FrameDraw::Kind::Stream && draw.kind != FrameDraw::Kind::IndexedStream)
        state.stream = nullptr, state.streamOffset = 0, state.streamStride = 0;
    if (draw.kind != FrameDraw::Kind::IndexedStream)
        state.indices = nullptr;
    if (draw.kind == FrameDraw::Kind::Clear)
    {
        std::memset(static_cast<void*>(state.textures), 0, sizeof state.textures);
        state.vertexShader = nullptr;
        state.pixelShader = nullptr;
    }
    if (f.states.empty() || std::memcmp(&f.states.back(), &state, sizeof state) != 0)
    {
        f.states.push_back(state);
        Hash h;
        h.Of(state);
        f.stateKeys.push_back(h.value);
    }
    draw.state = f.states.size() - 1;

    // The key: the states, what the draw reads (textures and buffers by their versions, programs),
    // and the call itself.
    Hash h;
    // A clear reads none of the states but the viewport.
    if (draw.kind == FrameDraw::Kind::Clear)
        h.Of(f.states[draw.state].viewport);
    else
        h.Of(f.stateKeys[draw.state]);
    h.Of(draw.kind);
    h.Of(draw.type);
    h.Of(draw.primitiveCount);
    h.Of(draw.stride);
    h.Of(draw.start);
    h.Of(draw.vertexCount);
    h.Of(draw.baseVertex);
    h.Of(draw.indexFormat);
    h.Of(draw.clearFlags);
    h.Of(draw.clearColor);
    h.Of(draw.clearZ);
    h.Bytes(draw.vertices.data(), draw.vertices.size());
    h.Bytes(draw.indices.data(), draw.indices.size());
    auto reads = [&](Resource9* r)
    {
        if (!r)
        {
            h.Of(uint64_t(0));
            return;
        }
        r->_frameUse = f.serial;
        h.Of(r->_uid);
        h.Of(r->_version.load(std::memory_order_relaxed));
    };
    if (draw.kind == FrameDraw::Kind::Stream || draw.kind == FrameDraw::Kind::IndexedStream)
    {
        reads(s.stream);
        if (draw.kind == FrameDraw::Kind::IndexedStream)
            reads(s.indices);
    }
    if (draw.kind != FrameDraw::Kind::Clear)
    {
        for (Texture9* texture : s.textures)
            reads(texture);
        for (Shader9* shader : {_vertexShader, _pixelShader})
        {
            if (shader)
                shader->_frameUse = f.serial;
            h.Of(shader ? shader->_uid : uint64_t(0));
        }
    }
    draw.key = h.value;

    // The rectangle: the vertices' box on the window, as the depth rectangle takes it; the
    // viewport where the box is unknown (and for a clear).
    const D3DVIEWPORT9& vp = s.viewport;
    const RECT9 viewport = Intersect(RECT9{int(vp.X), int(vp.Y), int(vp.X + vp.Width), int(vp.Y + vp.Height)},
                                     RECT9{0, 0, int(_backWidth), int(_backHeight)});
    RECT9 area = viewport;
    if (draw.kind != FrameDraw::Kind::Clear && count)
        area = DrawnArea(base, count, stride, buffer, offset, viewport);
    draw.rect = area;
    f.draws.push_back(std::move(draw));
    return true;
}

namespace
{

// Sets the device's states to those of a kept draw through its own calls (which gather and flush
// batches as they always do), each only where it differs from what the device holds.
void Apply(Device9& d, const FrameState9& to)
{
    for (uint32_t i = 0; i < D3DRS_MAX; ++i)
        if (d.GetRenderState(RenderState9(i)) != to.renderStates[i])
            d.SetRenderState(RenderState9(i), to.renderStates[i]);
    for (int i = 0; i < FrameState9::TRANSFORM_COUNT; ++i)
        d.SetTransform(FrameState9::TRANSFORMS[i], to.transforms[i]);
    D3DVIEWPORT9 vp;
    d.GetViewport(&vp);
    if (std::memcmp(&vp, &to.viewport, sizeof vp) != 0)
        d.SetViewport(to.viewport);
    d.SetFVF(to.fvf);
    d.SetStreamSource(0, to.stream, to.streamOffset, to.streamStride);
    d.SetIndices(to.indices);
    for (uint32_t st = 0; st < uint32_t(Device9::MAX_STAGES); ++st)
    {
        if (d.GetTexture(st) != to.textures[st])
            d.SetTexture(st, to.textures[st]);
        for (uint32_t i = 0; i < D3DSAMP_MAX; ++i)
            if (d.GetSamplerState(st, SamplerState9(i)) != to.samplers[st][i])
                d.SetSamplerState(st, SamplerState9(i), to.samplers[st][i]);
        for (uint32_t i = 0; i < D3DTSS_MAX; ++i)
            if (d.GetTextureStageState(st, TextureStageState9(i)) != to.stages[st][i])
                d.SetTextureStageState(st, TextureStageState9(i), to.stages[st][i]);
    }
    d.SetVertexShader(to.vertexShader);
    d.SetPixelShader(to.pixelShader);
    for (uint32_t r = 0; r < uint32_t(Device9::MAX_CONSTANTS);)
    {
        // Runs of registers that differ, each set at once.
        uint32_t end = r;
        while (end < uint32_t(Device9::MAX_CONSTANTS) &&
               std::memcmp(d.GetVertexShaderConstant(end), to.vsConstants[end], 16) != 0)
            ++end;
        if (end > r)
            d.SetVertexShaderConstantF(r, to.vsConstants[r], end - r);
        r = end + 1;
    }
    for (uint32_t r = 0; r < uint32_t(Device9::MAX_CONSTANTS);)
    {
        uint32_t end = r;
        while (end < uint32_t(Device9::MAX_CONSTANTS) &&
               std::memcmp(d.GetPixelShaderConstant(end), to.psConstants[end], 16) != 0)
            ++end;
        if (end > r)
            d.SetPixelShaderConstantF(r, to.psConstants[r], end - r);
        r = end + 1;
    }
    d.SetExactTexelSampling(to.exactTexelSampling != 0);
    d.SetWindowDrawnAsTarget(to.targetRowsInWindow != 0);
}

} // namespace

// The lights, the material and the clip planes have no getters: they are set from the state
// (their setters compare nothing, so only where they differ).
static void ApplyLighting(Device9& d, const FrameState9& from, const FrameState9& to, bool all)
{
    for (uint32_t i = 0; i < uint32_t(Device9::MAX_LIGHTS); ++i)
    {
        if (all || std::memcmp(&from.lights[i], &to.lights[i], sizeof to.lights[i]) != 0)
            d.SetLight(i, to.lights[i]);
        if (all || from.lightEnabled[i] != to.lightEnabled[i])
            d.LightEnable(i, to.lightEnabled[i] != 0);
    }
    if (all || std::memcmp(&from.material, &to.material, sizeof to.material) != 0)
        d.SetMaterial(to.material);
    for (uint32_t i = 0; i < uint32_t(Device9::MAX_CLIP_PLANES); ++i)
        if (all || std::memcmp(from.clipPlanes[i], to.clipPlanes[i], 16) != 0)
            d.SetClipPlane(i, to.clipPlanes[i]);
}

namespace
{

// Draws the kept list (passes: each rectangle's draws under its scissor; none: the whole list),
// then puts the device's states back as the frame left them.
void DrawList(Device9& d, Device9::Frame& f, const std::vector<Device9::FrameDraw>& draws,
              const std::vector<FrameState9>& states, const FrameState9& live, const std::vector<RECT9>* passes,
              const std::function<void(const RECT9*)>& scissor, const std::function<void()>& flush)
{
    const FrameState9* held = &live;
    auto draw = [&](const Device9::FrameDraw& k)
    {
        const FrameState9& st = states[k.state];
        if (&st != held)
        {
            Apply(d, st);
            ApplyLighting(d, *held, st, false);
            held = &st;
        }
        switch (k.kind)
        {
        case Device9::FrameDraw::Kind::Primitive:
            d.DrawPrimitiveUP(k.type, k.primitiveCount, k.vertices.data(), k.stride);
            break;
        case Device9::FrameDraw::Kind::IndexedPrimitive:
            d.DrawIndexedPrimitiveUP(k.type, 0, k.vertexCount, k.primitiveCount, k.indices.data(), k.indexFormat,
                                     k.vertices.data(), k.stride);
            break;
        case Device9::FrameDraw::Kind::Stream:
            d.DrawPrimitive(k.type, k.start, k.primitiveCount);
            break;
        case Device9::FrameDraw::Kind::IndexedStream:
            d.DrawIndexedPrimitive(k.type, k.baseVertex, 0, k.vertexCount, k.start, k.primitiveCount);
            break;
        case Device9::FrameDraw::Kind::Clear:
            d.Clear(k.clearFlags, k.clearColor, k.clearZ, 0);
            break;
        }
    };
    f.isReplaying = true;
    // The list draws into the window, whatever target the frame stands at now.
    Surface9* target = d.GetRenderTarget(0);
    Surface9* depth = d.GetDepthStencilSurface();
    const bool retarget = target != d.GetBackBuffer() || depth != d.GetAutoDepthStencilSurface();
    if (retarget)
    {
        flush();
        d.SetRenderTarget(0, d.GetBackBuffer());
        d.SetDepthStencilSurface(d.GetAutoDepthStencilSurface());
    }
    if (!passes)
    {
        for (const Device9::FrameDraw& k : draws)
            draw(k);
    }
    else
        for (const RECT9& rect : *passes)
        {
            flush();
            f.hasScissor = true;
            f.scissor = rect;
            scissor(nullptr);
            for (const Device9::FrameDraw& k : draws)
                if (!IsEmpty(Intersect(k.rect, rect)))
                    draw(k);
        }
    flush();
    f.hasScissor = false;
    scissor(nullptr);
    if (retarget)
    {
        // SetRenderTarget makes the viewport the target's: Apply below brings the frame's back.
        d.SetRenderTarget(0, target);
        d.SetDepthStencilSurface(depth);
    }
    if (held != &live || retarget)
    {
        Apply(d, live);
        ApplyLighting(d, *held, live, false);
    }
    f.isReplaying = false;
}

} // namespace

void Device9::EndFrameList()
{
    // With nothing kept yet, the window still holds the last frame's picture: keeping goes on.
    if (!_frame || !_frame->isKeeping || _frame->draws.empty())
        return;
    Frame& f = *_frame;
    f.isKeeping = false;
    f.isLastValid = false;
    FlushBatch();
    const bool cover = _s->isCoverExpected;
    _s->isCoverExpected = false;
    // The live states: the list is drawn, then the device comes back to them.
    FrameState9 live;
    CaptureFrameState(live, true);
    std::vector<FrameDraw> draws;
    draws.swap(f.draws);
    std::vector<FrameState9> states;
    states.swap(f.states);
    DrawList(*this, f, draws, states, live, nullptr, [this](const RECT9* r) { ScissorTo(r); },
             [this] { FlushBatch(); });
    f.stateKeys.clear();
    ++f.stats.directFrames;
    _s->isCoverExpected = cover;
}

void Device9::DropFrameBuffers()
{
    if (!_frame)
        return;
    Frame& f = *_frame;
    for (GLuint* fbo : {&f.keepFbo, &f.checkFbo})
        if (*fbo)
            glDeleteFramebuffers(1, fbo), *fbo = 0;
    for (GLuint* rb : {&f.keepColor, &f.keepDepth, &f.checkColor, &f.checkDepth})
        if (*rb)
            glDeleteRenderbuffers(1, rb), *rb = 0;
    f.buffersWidth = f.buffersHeight = 0;
    f.isLastValid = false;
    f.AskSwapAnew();
}

namespace
{

void MakeBuffers(GLuint& fbo, GLuint& color, GLuint& depth, uint32_t w, uint32_t h)
{
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &color);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, GLsizei(w), GLsizei(h));
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, GLsizei(w), GLsizei(h));
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
}

// The window's colour and depth into the buffers, or back.
void CopyWindow(GLuint fbo, bool toWindow, uint32_t w, uint32_t h)
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, toWindow ? fbo : 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, toWindow ? 0 : fbo);
    glBlitFramebuffer(0, 0, GLint(w), GLint(h), 0, 0, GLint(w), GLint(h), GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
}

// Whether the window's colour and depth are those of the copies (rows, channels and depth bits).
bool SameAsKept(GLuint fbo, uint32_t w, uint32_t h)
{
    std::vector<uint32_t> window(size_t(w) * h), kept(size_t(w) * h);
    std::vector<uint16_t> windowDepth(size_t(w) * h), keptDepth(size_t(w) * h);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, GLsizei(w), GLsizei(h), GL_BGRA, GL_UNSIGNED_BYTE, window.data());
    glReadPixels(0, 0, GLsizei(w), GLsizei(h), GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, windowDepth.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glReadPixels(0, 0, GLsizei(w), GLsizei(h), GL_BGRA, GL_UNSIGNED_BYTE, kept.data());
    glReadPixels(0, 0, GLsizei(w), GLsizei(h), GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, keptDepth.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    return window == kept && windowDepth == keptDepth;
}

void ReadWindow(std::vector<uint32_t>& pixels, uint32_t w, uint32_t h)
{
    pixels.resize(size_t(w) * h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, GLsizei(w), GLsizei(h), GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
}

} // namespace

void Device9::DrawFrameList()
{
    if (!_frame || !_frame->isOn)
        return;
    Frame& f = *_frame;
    ++f.stats.frames;
    if (!f.isKeeping)
    {
        // Drawn as it came (or nothing kept this frame).
        f.isLastValid = false;
        return;
    }
    FlushBatch();
    f.isKeeping = false;
    if (f.buffersWidth != _backWidth || f.buffersHeight != _backHeight)
    {
        DropFrameBuffers();
        MakeBuffers(f.keepFbo, f.keepColor, f.keepDepth, _backWidth, _backHeight);
        MakeBuffers(f.checkFbo, f.checkColor, f.checkDepth, _backWidth, _backHeight);
        f.buffersWidth = _backWidth;
        f.buffersHeight = _backHeight;
        f.isLastValid = false;
        BindFramebuffer();
    }
    // Line the lists up; what changed, came or went, is drawn again.
    std::vector<RECT9> changed;
    bool whole = !f.isLastValid;
    if (!whole)
    {
        const std::vector<Frame::Seen>& a = f.last;
        const std::vector<FrameDraw>& b = f.draws;
        size_t i = 0, j = 0;
        while (i < a.size() && j < b.size())
        {
            if (a[i].key == b[j].key)
            {
                ++i, ++j;
                continue;
            }
            size_t gone = 0, come = 0;
            for (size_t k = 1; k <= LOOK_AHEAD && i + k < a.size() && !gone; ++k)
                if (a[i + k].key == b[j].key)
                    gone = k;
            for (size_t k = 1; k <= LOOK_AHEAD && j + k < b.size() && !come; ++k)
                if (b[j + k].key == a[i].key)
                    come = k;
            if (gone && (!come || gone <= come))
            {
                for (size_t k = 0; k < gone; ++k)
                    changed.push_back(a[i + k].rect);
                i += gone;
            }
            else if (come)
            {
                for (size_t k = 0; k < come; ++k)
                    changed.push_back(b[j + k].rect);
                j += come;
            }
            else
            {
                changed.push_back(a[i++].rect);
                changed.push_back(b[j++].rect);
            }
        }
        for (; i < a.size(); ++i)
            changed.push_back(a[i].rect);
        for (; j < b.size(); ++j)
            changed.push_back(b[j].rect);
    }
    const RECT9 window{0, 0, int(_backWidth), int(_backHeight)};
    for (RECT9& r : changed)
        r = Intersect(r, window);
    std::vector<RECT9> passes = Disjoint(changed);
    int64_t area = 0;
    for (const RECT9& r : passes)
        area += AreaOf(r);
    f.listChanged = f.isLastValid && !passes.empty();
    if (double(area) > MOST_OF_THE_WINDOW * double(AreaOf(window)))
        whole = true;

    const bool cover = _s->isCoverExpected;
    _s->isCoverExpected = false;
    FrameState9 live;
    CaptureFrameState(live, true);
    auto scissor = [this](const RECT9* r) { ScissorTo(r); };
    auto flush = [this] { FlushBatch(); };
    if (f.isChecked && !whole)
    {
        // The same start drawn whole, read, the start put back, then drawn in parts.
        CopyWindow(f.checkFbo, false, _backWidth, _backHeight);
        DrawList(*this, f, f.draws, f.states, live, nullptr, scissor, flush);
        ReadWindow(f.wholePixels, _backWidth, _backHeight);
        CopyWindow(f.checkFbo, true, _backWidth, _backHeight);
        BindFramebuffer();
    }
    if (whole)
    {
        DrawList(*this, f, f.draws, f.states, live, nullptr, scissor, flush);
        ++f.stats.wholeFrames;
    }
    else
    {
        DrawList(*this, f, f.draws, f.states, live, &passes, scissor, flush);
        ++f.stats.partialFrames;
        if (passes.empty())
            ++f.stats.stillFrames;
        f.stats.redrawnPixels += uint64_t(area);
    }
    if (f.isChecked && !whole)
    {
        ReadWindow(f.partPixels, _backWidth, _backHeight);
        BindFramebuffer();
        ++f.stats.checkedFrames;
        for (size_t p = 0; p < f.partPixels.size(); ++p)
            if (f.partPixels[p] != f.wholePixels[p])
            {
                ++f.stats.differingFrames;
                if (f.stats.firstX < 0)
                {
                    f.stats.firstX = int(p % _backWidth);
                    f.stats.firstY = int(_backHeight - 1 - p / _backWidth);
                    f.stats.firstFrame = f.stats.frames;
                }
                break;
            }
    }
    _s->isCoverExpected = cover;
    // This frame's list is the next one's last.
    f.last.clear();
    f.last.reserve(f.draws.size());
    for (const FrameDraw& k : f.draws)
        f.last.push_back(Frame::Seen{k.key, k.rect});
    f.isLastValid = true;
    f.draws.clear();
    f.states.clear();
    f.stateKeys.clear();
}

void Device9::SwapKeepingFrame()
{
    // ShowPresented swaps only while the window exists.
    SDL_Window* window = static_cast<SDL_Window*>(LiveWindow());
    Frame* f = _frame.get();
    const bool keep = f && f->isOn && f->keepFbo && _s->isWindowBackBuffer;
    // Software drivers draw into a buffer of their own that a swap only shows: after a few swaps
    // of changed frames that left the picture and depth as they were, the copies are left out.
    const bool ask = keep && !f->swapLoses && f->listChanged &&
                     (!f->swapKeeps || ++f->swapsSinceAsked >= SWAPS_BETWEEN_ASKS);
    const bool copy = keep && (!f->swapKeeps || ask);
    if (copy)
        CopyWindow(f->keepFbo, false, _backWidth, _backHeight);
    SDL_GL_SwapWindow(window);
    if (ask)
    {
        f->swapsSinceAsked = 0;
        if (!SameAsKept(f->keepFbo, _backWidth, _backHeight))
            f->swapLoses = true, f->swapKeeps = false;
        else if (!f->swapKeeps)
            f->swapKeeps = ++f->swapsThatKept >= SWAPS_TO_TRUST;
    }
    if (f)
        f->listChanged = false;
    if (copy)
    {
        // The window's buffer holds anything after a swap: the kept picture goes back.
        CopyWindow(f->keepFbo, true, _backWidth, _backHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    if (f && f->isOn)
    {
        ++f->serial;
        f->isKeeping = !_s->observer && _s->isWindowBackBuffer;
        if (!keep)
            f->isLastValid = false;
    }
}

} // namespace Platform
