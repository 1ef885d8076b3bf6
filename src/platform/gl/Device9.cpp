#define GL_GLEXT_PROTOTYPES 1
#include "platform/gl/Device9State.h"

namespace Platform
{
namespace Device9Detail
{
thread_local HeldUploadContext t_heldUpload;
} // namespace Device9Detail

// ---- device

Device9::Device9() : _s(new State) {}

std::unique_ptr<Device9> Device9::Create(void* window, uint32_t width, uint32_t height, uint32_t interval,
                                         std::string& error)
{
    SDL_Window* sdlWindow = static_cast<SDL_Window*>(window);
    if (!sdlWindow)
    {
        error = "no window";
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
    if (!context)
    {
        error = std::string("SDL_GL_CreateContext: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(sdlWindow, context);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    if (!version || std::sscanf(version, "%d.%d", &major, &minor) != 2 || major * 10 + minor < 21)
    {
        error = std::string("OpenGL 2.1 is needed, the context offers ") + (version ? version : "nothing");
        SDL_GL_DeleteContext(context);
        return nullptr;
    }
    std::unique_ptr<Device9> device(new Device9);
    device->_windowId = SDL_GetWindowID(sdlWindow);
    device->_context = context;
    device->_ownerThread = std::this_thread::get_id();
    device->MakeUploadContext();
    device->_backWidth = width;
    device->_backHeight = height;
    device->_s->interval = interval;
    SDL_GL_SetSwapInterval(interval == 1 ? 1 : 0);

    GLint units = 0, planes = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    glGetIntegerv(GL_MAX_CLIP_PLANES, &planes);
    D3DCAPS9& caps = device->_s->caps;
    caps.Caps2 = D3DCAPS2_DYNAMICTEXTURES;
    caps.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    caps.TextureCaps = D3DPTEXTURECAPS_CUBEMAP | D3DPTEXTURECAPS_VOLUMEMAP;
    caps.MaxSimultaneousTextures = uint32_t(std::min(units, int(MAX_STAGES)));
    caps.MaxUserClipPlanes = uint32_t(std::min(planes, int(MAX_CLIP_PLANES)));
    caps.VertexShaderVersion = 0xFFFE0200;
    caps.PixelShaderVersion = 0xFFFF0200;

    if (SDL_GL_ExtensionSupported("GL_ARB_clip_control"))
        device->_s->clipControl = reinterpret_cast<PFNGLCLIPCONTROLPROC>(SDL_GL_GetProcAddress("glClipControl"));
    if (major >= 3 || SDL_GL_ExtensionSupported("GL_ARB_framebuffer_object"))
        device->_s->storageMultisample = reinterpret_cast<PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC>(
            SDL_GL_GetProcAddress("glRenderbufferStorageMultisample"));
    else if (SDL_GL_ExtensionSupported("GL_EXT_framebuffer_multisample") &&
             SDL_GL_ExtensionSupported("GL_EXT_framebuffer_blit"))
        device->_s->storageMultisample = reinterpret_cast<PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC>(
            SDL_GL_GetProcAddress("glRenderbufferStorageMultisampleEXT"));
    if (device->_s->storageMultisample)
        glGetIntegerv(GL_MAX_SAMPLES, &device->_s->maxSamples);

    glGenFramebuffers(1, &device->_s->fbo);
    glGenFramebuffers(1, &device->_s->readFbo);
    glGenTextures(1, &device->_s->whiteTexture);
    const uint32_t white = 0xFFFFFFFF;
    glBindTexture(GL_TEXTURE_2D, device->_s->whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    device->CreateBackBuffer();
    device->ApplyDefaults();
    return device;
}

namespace
{

// A context made with the main one's objects shared, for the given window; the main context is
// bound again after.
SDL_GLContext MakeSharedContext(SDL_Window* window, SDL_Window* mainWindow, SDL_GLContext mainContext)
{
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    SDL_GLContext shared = SDL_GL_CreateContext(window);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    SDL_GL_MakeCurrent(mainWindow, mainContext);
    return shared;
}

// Whether a thread of its own binds the context on the window and gets GL in it. GL is asked, not
// SDL alone: some drivers report a binding that GL never got.
bool BindsOnAnotherThread(SDL_Window* window, SDL_GLContext context)
{
    bool bound = false;
    std::thread probe(
        [&]
        {
            if (SDL_GL_MakeCurrent(window, context) != 0)
                return;
            bound = glGetString(GL_VERSION) != nullptr;
            SDL_GL_MakeCurrent(window, nullptr);
        });
    probe.join();
    return bound;
}

} // namespace

void Device9::MakeUploadContext()
{
    // The uploader's context shares textures, buffers and programs with the main one and draws on
    // a hidden window of its own: EGL (SDL's Wayland and offscreen drivers) binds a surface to one
    // thread at a time, and the game's window may be destroyed while an uploader runs (a script's
    // CloseApplication, the screensaver's end). Failing that, there is no uploader, and textures
    // upload on the main thread.
    SDL_Window* window = static_cast<SDL_Window*>(LiveWindow());
    SDL_GLContext mainContext = static_cast<SDL_GLContext>(_context);
    SDL_Window* own = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GL_MakeCurrent(window, mainContext);
    SDL_GLContext upload = own ? MakeSharedContext(own, window, mainContext) : nullptr;
    if (upload && BindsOnAnotherThread(own, upload))
    {
        _uploadContext = upload;
        _uploadWindow = own;
        return;
    }
    if (upload)
        SDL_GL_DeleteContext(upload);
    if (own)
        SDL_DestroyWindow(own);
    SDL_GL_MakeCurrent(window, mainContext);
}

Device9::~Device9()
{
    _s->batch.isOpen = false;
    // After its system window was destroyed (a script's CloseApplication, the screensaver's end)
    // nothing is bound (a window of another visual could not take the context on every driver):
    // SDL unbinds the context with the window only where that window was the last it bound on any
    // thread; otherwise the context stays current here and the deletions below reach it, else they
    // do nothing and the contexts' deletion frees what they held.
    SDL_Window* window = static_cast<SDL_Window*>(LiveWindow());
    if (_context && window)
        SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(_context));
    // A frame left to swap is not shown (the window is going), but the driver's threads finish
    // drawing it before its buffers go.
    if (_s->isSwapPending && _context)
        glFinish();
    _s->isSwapPending = false;
    // The kept draws are dropped, not drawn, as their resources go.
    if (_frame)
    {
        _frame->isKeeping = false;
        DropFrameBuffers();
        _frame.reset();
    }
    while (!_resources.empty())
    {
        Resource9* r = *_resources.begin();
        // Texture-level surfaces belong to their texture.
        if (Surface9* s = dynamic_cast<Surface9*>(r); s && s->_kind == Surface9::Kind::TextureLevel && s->_texture)
            r = s->_texture;
        delete r;
    }
    _deferred.clear();
    if (_context)
    {
        glDeleteFramebuffers(1, &_s->fbo);
        glDeleteFramebuffers(1, &_s->readFbo);
        glDeleteTextures(1, &_s->whiteTexture);
        if (_s->paletteProgram && _s->paletteProgram != ~0u)
            glDeleteProgram(_s->paletteProgram);
        for (const State::BatchBuffers& kept : _s->batchBuffers)
        {
            glDeleteBuffers(1, &kept.vertexName);
            glDeleteBuffers(1, &kept.indexName);
        }
        glDeleteBuffers(1, &_s->userVertexName);
        glDeleteBuffers(1, &_s->userIndexName);
        // The driver's threads (Mesa's GL thread and rasteriser) finish what the main context
        // queued, the deletions above and the frame last drawn, before a context sharing its
        // objects goes: a context destroyed while they still ran crashed or hung the game's end
        // now and then when the machine was busy.
        glFinish();
        if (_uploadContext)
            SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_uploadContext));
        if (_uploadWindow)
            SDL_DestroyWindow(static_cast<SDL_Window*>(_uploadWindow));
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    }
}

void Device9::Register(Resource9* resource)
{
    std::lock_guard<std::mutex> lock(_resourceLock);
    _resources.insert(resource);
}

void Device9::Unregister(Resource9* resource)
{
    {
        std::lock_guard<std::mutex> lock(_resourceLock);
        _resources.erase(resource);
    }
    if (_s->renderTarget == resource)
        _s->renderTarget = nullptr;
    if (_s->depthSurface == resource)
        _s->depthSurface = nullptr;
}

void Device9::CreateBackBuffer()
{
    delete _s->backBuffer;
    delete _s->autoDepth;
    _s->backBuffer = new Surface9(this, Surface9::Kind::ColorBuffer, _backWidth, _backHeight, D3DFMT_X8R8G8B8,
                                  D3DPOOL_DEFAULT);
    _s->autoDepth = new Surface9(this, Surface9::Kind::DepthBuffer, _backWidth, _backHeight, D3DFMT_D16,
                                 D3DPOOL_DEFAULT);
    _s->renderTarget = _s->backBuffer;
    _s->depthSurface = _s->autoDepth;
    _s->attachedColor = 0;
    _s->attachedDepth = ~0u;
    // Drawing straight into the window saves a copy a frame; it needs the window's size, a depth
    // buffer and an alpha channel (kept as in the renderbuffer, which blending reads).
    int w = 0, h = 0, depthBits = 0, alphaBits = 0;
    if (SDL_Window* window = static_cast<SDL_Window*>(LiveWindow()))
        SDL_GL_GetDrawableSize(window, &w, &h);
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depthBits);
    SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &alphaBits);
    _s->isWindowBackBuffer = uint32_t(w) == _backWidth && uint32_t(h) == _backHeight && depthBits > 0 && alphaBits >= 8;
    _s->windowDepthBits = depthBits;
    _s->drawsToWindow = false;
    _s->transformsDirty = true;
}

// D3D's defaults after creation and after every reset.
void Device9::ApplyDefaults()
{
    State& s = *_s;
    s.ForgetGLState();
    ApplyClipOrigin();
    std::fill(std::begin(s.renderStates), std::end(s.renderStates), 0u);
    s.renderStates[D3DRS_ZENABLE] = 1;
    s.renderStates[D3DRS_ZWRITEENABLE] = 1;
    s.renderStates[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    s.renderStates[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    s.renderStates[D3DRS_CULLMODE] = D3DCULL_CCW;
    s.renderStates[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    s.renderStates[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    s.renderStates[D3DRS_FOGEND] = 0x3F800000;
    s.renderStates[D3DRS_FOGDENSITY] = 0x3F800000;
    s.renderStates[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFF;
    s.renderStates[D3DRS_LIGHTING] = 1;
    s.renderStates[D3DRS_COLORWRITEENABLE] = 0xF;
    s.renderStates[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
    s.renderStates[D3DRS_SRCBLENDALPHA] = D3DBLEND_ONE;
    s.renderStates[D3DRS_DESTBLENDALPHA] = D3DBLEND_ZERO;
    for (uint32_t rs = 0; rs < D3DRS_MAX; ++rs)
        ApplyRenderState(RenderState9(rs));
    s.transforms.Clear();
    s.isViewProjectionKnown = false;
    for (int st = 0; st < MAX_STAGES; ++st)
    {
        s.textures[st] = nullptr;
        std::fill(std::begin(s.stages[st]), std::end(s.stages[st]), 0u);
        s.stages[st][D3DTSS_COLOROP] = st == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        s.stages[st][D3DTSS_ALPHAOP] = st == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        s.stages[st][D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        s.stages[st][D3DTSS_COLORARG2] = D3DTA_CURRENT;
        s.stages[st][D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        s.stages[st][D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        s.stages[st][D3DTSS_TEXCOORDINDEX] = uint32_t(st);
        std::fill(std::begin(s.samplers[st]), std::end(s.samplers[st]), 0u);
        s.samplers[st][D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
        s.samplers[st][D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
        s.samplers[st][D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
        s.samplers[st][D3DSAMP_MINFILTER] = D3DTEXF_POINT;
        s.samplers[st][D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
    }
    for (int i = 0; i < MAX_LIGHTS; ++i)
    {
        s.lights[i] = D3DLIGHT9();
        s.lightEnabled[i] = false;
    }
    s.material = D3DMATERIAL9();
    std::memset(s.clipPlanes, 0, sizeof(s.clipPlanes));
    s.fvf = 0;
    s.stream = nullptr;
    s.indices = nullptr;
    _vertexShader = nullptr;
    _pixelShader = nullptr;
    s.viewport = D3DVIEWPORT9{0, 0, _backWidth, _backHeight, 0.0f, 1.0f};
    s.transformsDirty = s.stagesDirty = s.lightsDirty = s.materialDirty = true;
    std::fill(std::begin(s.unitEnables), std::end(s.unitEnables), UNIT_ALL);
    std::fill(std::begin(s.unitEnablesKnown), std::end(s.unitEnablesKnown), uint8_t(0));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glFrontFace(GL_CCW);
    GLfloat zero[4] = {0, 0, 0, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, zero);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
    glShadeModel(GL_SMOOTH);
    glHint(GL_FOG_HINT, GL_NICEST);
}

void Device9::GetDeviceCaps(D3DCAPS9* caps) const
{
    *caps = _s->caps;
}

void Device9::GetAdapterIdentifier(D3DADAPTER_IDENTIFIER9* identifier) const
{
    const char* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    identifier->Driver = std::string("OpenGL ") + (version ? version : "");
    identifier->Description = std::string(vendor ? vendor : "") + " " + (renderer ? renderer : "");
    int a = 0, b = 0, c = 0, d = 0;
    if (version)
    {
        std::sscanf(version, "%d.%d", &a, &b);
        const char* mesa = std::strstr(version, "Mesa ");
        if (mesa)
            std::sscanf(mesa + 5, "%d.%d", &c, &d);
    }
    identifier->DriverVersionHighPart = uint32_t(a) << 16 | uint32_t(b & 0xFFFF);
    identifier->DriverVersionLowPart = uint32_t(c) << 16 | uint32_t(d & 0xFFFF);
}

HRESULT9 Device9::TestCooperativeLevel() const
{
    switch (_s->cooperative)
    {
    case State::Cooperative::Lost:
        // The next query finds the device ready to be reset, as when the window comes back.
        _s->cooperative = State::Cooperative::NotReset;
        return D3DERR_DEVICELOST;
    case State::Cooperative::NotReset:
        return D3DERR_DEVICENOTRESET;
    default:
        return D3D_OK;
    }
}

void Device9::SimulateDeviceLoss()
{
    EndFrameList();
    _s->cooperative = State::Cooperative::Lost;
}

void Device9::SetBatching(bool enabled)
{
    FlushBatch();
    _s->isBatching = enabled;
}

void Device9::OverrideCaps(const D3DCAPS9& caps)
{
    _s->caps = caps;
    _s->hasCapsOverride = true;
}

HRESULT9 Device9::Reset(uint32_t width, uint32_t height, uint32_t interval)
{
    ShowPresented();
    // What was kept is drawn before the objects are re-made; the next frame is drawn whole.
    EndFrameList();
    if (_frame && _frame->isOn)
    {
        _frame->isKeeping = !_s->observer;
        _frame->isLastValid = false;
        // A new mode may swap otherwise (a full screen flips where a window copies).
        _frame->AskSwapAnew();
    }
    FlushBatch();
    // No background upload runs while the objects are re-made.
    std::lock_guard<std::mutex> uploads(_uploadLock);
    DeleteDeferred();
    std::vector<Resource9*> managed;
    {
        std::lock_guard<std::mutex> lock(_resourceLock);
        managed.assign(_resources.begin(), _resources.end());
    }
    for (Resource9* r : managed)
    {
        if (r == _s->backBuffer || r == _s->autoDepth)
            continue;
        Surface9* surface = dynamic_cast<Surface9*>(r);
        if (surface && surface->_kind == Surface9::Kind::Memory)
            continue;
        if (r->_pool == D3DPOOL_DEFAULT)
            return D3DERR_INVALIDCALL;
    }
    // GL keeps its objects; re-make the managed ones from their memory copies all the same, so
    // that what D3D's runtime restores is restored here too.
    for (Resource9* r : managed)
        if (r->_pool == D3DPOOL_MANAGED)
            r->DropGL();
    for (Resource9* r : managed)
        if (r->_pool == D3DPOOL_MANAGED)
            r->Restore();
    _backWidth = width;
    _backHeight = height;
    _s->interval = interval;
    SDL_GL_SetSwapInterval(interval == 1 ? 1 : 0);
    CreateBackBuffer();
    ApplyDefaults();
    _s->cooperative = State::Cooperative::Ok;
    return D3D_OK;
}

uint32_t Device9::GetAvailableTextureMem() const
{
    const uint64_t total = 512ull << 20;
    return uint32_t(total - std::min(total, _s->textureBytes.load()));
}

void Device9::AddTextureBytes(int64_t bytes)
{
    uint64_t now = _s->textureBytes.load();
    uint64_t next;
    do
        next = bytes >= 0 ? now + uint64_t(bytes) : now - std::min(now, uint64_t(-bytes));
    while (!_s->textureBytes.compare_exchange_weak(now, next));
}

void Device9::MarkStagesDirty()
{
    if (IsOwnerThread())
    {
        FlushBatch();
        _s->stagesDirty = true;
        _s->ForgetBindings();
    }
    else
        _hasSharedChanges = true;
}

void Device9::DeleteDeferred()
{
    std::vector<Resource9*> released;
    {
        std::lock_guard<std::mutex> lock(_resourceLock);
        released.swap(_deferred);
    }
    for (Resource9* r : released)
        delete r;
}

void* Device9::LiveWindow() const
{
    return _windowId ? SDL_GetWindowFromID(_windowId) : nullptr;
}

bool Device9::HasContextOnThisThread() const
{
    return IsOwnerThread() || t_heldUpload.device == this;
}

bool Device9::AcquireUploadContext()
{
    if (IsOwnerThread())
        return true;
    if (t_heldUpload.device == this)
    {
        ++t_heldUpload.depth;
        return true;
    }
    if (!_uploadContext || t_heldUpload.device)
        return false;
    _uploadLock.lock();
    if (SDL_GL_MakeCurrent(static_cast<SDL_Window*>(_uploadWindow), static_cast<SDL_GLContext>(_uploadContext)) != 0)
    {
        _uploadLock.unlock();
        return false;
    }
    t_heldUpload.device = this;
    t_heldUpload.depth = 1;
    return true;
}

void Device9::ReleaseUploadContext()
{
    if (IsOwnerThread() || t_heldUpload.device != this || --t_heldUpload.depth > 0)
        return;
    // Everything made here is complete before the main context first binds it.
    glFinish();
    SDL_GL_MakeCurrent(nullptr, nullptr);
    t_heldUpload.device = nullptr;
    _hasSharedChanges = true;
    _uploadLock.unlock();
}

// ---- frame

HRESULT9 Device9::Clear(uint32_t flags, uint32_t color, float z, uint32_t stencil)
{
    ShowBeforeWindowUse();
    if (IsKeepingFrame())
    {
        FrameDraw clear;
        clear.kind = FrameDraw::Kind::Clear;
        clear.clearFlags = flags;
        clear.clearColor = color;
        clear.clearZ = z;
        // A clear of the colour settles a promised cover as it comes (the list keeps none).
        if (flags & D3DCLEAR_TARGET)
            JudgeWindowCover(D3DPT_TRIANGLESTRIP, nullptr, 0, 0);
        if (KeepFrameDraw(std::move(clear), nullptr, 0, 0, nullptr, 0))
            return D3D_OK;
    }
    (void)stencil;
    FlushBatch();
    // A depth clear leaves the colours alone (and what the cover hides wrote no depth).
    if (flags & D3DCLEAR_TARGET)
        JudgeWindowCover(D3DPT_TRIANGLESTRIP, nullptr, 0, 0);
    BindFramebuffer();
    const D3DVIEWPORT9& vp = _s->viewport;
    // D3D clears the viewport, not the whole surface, and ignores the write masks. A viewport over
    // the whole target needs no scissor, which lets GL clear the surface at once.
    const Surface9* target = _s->renderTarget ? _s->renderTarget : _s->backBuffer;
    RECT9 rect{int(vp.X), int(vp.Y), int(vp.X + vp.Width), int(vp.Y + vp.Height)};
    Surface9* depth = (flags & D3DCLEAR_ZBUFFER) ? _s->depthSurface : nullptr;
    // A depth-only clear to 1.0 needs to reach only what draws wrote since the last clear: a
    // model's few hundred pixels, not the screen. It is made when a draw that tests depth reaches
    // that rectangle: a model apart from the last one on screen needs none.
    if (depth && !(flags & D3DCLEAR_TARGET) && z == 1.0f && _s->depthTracking)
    {
        rect = Intersect(rect, depth->_written);
        if (IsEmpty(rect))
            return D3D_OK;
        if (Contains(rect, depth->_written))
        {
            std::vector<RECT9>& pending = depth->_pendingClears;
            if (pending.size() >= 64)
            {
                const RECT9 oldest = pending.front();
                pending.erase(pending.begin());
                ClearDepthRect(oldest);
            }
            pending.push_back(depth->_written);
            if (!IsEmpty(Intersect(depth->_apartFromPending, depth->_written)))
                depth->_apartFromPending = RECT9{};
            depth->_written = RECT9{};
            return D3D_OK;
        }
    }
    // A clear of the colour and of depth to 1.0 where no draw wrote depth since the last one (a
    // frame's first clear, each model having cleared its own) clears the colour alone while a few
    // clears wait (MAX_CLEARS_LEFT_WAITING) over less than a quarter of it: depth is 1.0 already
    // but there, and those are made where a draw that tests depth reaches them. For more (many
    // models last frame), one clear of the whole is cheaper than one for each of them.
    if (depth && (flags & D3DCLEAR_TARGET) && z == 1.0f && _s->depthTracking && IsEmpty(depth->_written) &&
        depth->_pendingClears.size() <= MAX_CLEARS_LEFT_WAITING)
    {
        int64_t waiting = 0;
        for (const RECT9& r : depth->_pendingClears)
            waiting += int64_t(r.right - r.left) * int64_t(r.bottom - r.top);
        if (4 * waiting < int64_t(rect.right - rect.left) * int64_t(rect.bottom - rect.top))
            depth = nullptr;
    }
    // What this clear does not cover whole must be cleared to 1.0 before it, not after.
    if (depth)
        ResolvePendingClears(rect, rect);
    const bool isWhole =
        rect.left <= 0 && rect.top <= 0 && rect.right >= int(target->_width) && rect.bottom >= int(target->_height);
    if (!isWhole)
        rect = Intersect(rect, RECT9{0, 0, int(target->_width), int(target->_height)});
    ScissorTo(isWhole ? nullptr : &rect);
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET)
    {
        float c[4];
        ColorOf(color, c);
        glClearColor(c[0], c[1], c[2], c[3]);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (depth)
    {
        glClearDepth(z);
        glDepthMask(GL_TRUE);
        mask |= GL_DEPTH_BUFFER_BIT;
        if (z != 1.0f)
            depth->_written = Union(depth->_written, rect);
        else if (Contains(rect, depth->_written))
            depth->_written = RECT9{};
        // Those left are inside this clear.
        depth->_pendingClears.clear();
        if (!(flags & D3DCLEAR_TARGET))
            ++_s->depthClearCount;
    }
    glClear(mask);
    if (_s->observer)
    {
        const RECT9 cleared = isWhole ? RECT9{0, 0, int(target->_width), int(target->_height)} : rect;
        _s->observer->Cleared((flags & D3DCLEAR_TARGET) | (depth ? uint32_t(D3DCLEAR_ZBUFFER) : 0u), cleared.left,
                              _s->drawsToWindow ? int(_backHeight) - cleared.bottom : cleared.top,
                              std::max(0, cleared.right - cleared.left), std::max(0, cleared.bottom - cleared.top),
                              uint64_t(std::max(0, rect.right - rect.left)) *
                                  uint64_t(std::max(0, rect.bottom - rect.top)));
    }
    ScissorTo(nullptr);
    ApplyRenderState(D3DRS_COLORWRITEENABLE);
    ApplyRenderState(D3DRS_ZWRITEENABLE);
    return D3D_OK;
}

HRESULT9 Device9::BeginScene()
{
    return D3D_OK;
}

HRESULT9 Device9::EndScene()
{
    return D3D_OK;
}

HRESULT9 Device9::Present()
{
    const HRESULT9 result = PresentLater();
    ShowPresented();
    return result;
}

HRESULT9 Device9::PresentLater()
{
    ShowPresented();
    FlushBatch();
    JudgeWindowCover(D3DPT_TRIANGLESTRIP, nullptr, 0, 0);
    if (_s->cooperative != State::Cooperative::Ok)
    {
        // A lost frame shows nothing: its list is dropped, and the next is drawn whole.
        if (_frame)
        {
            _frame->draws.clear();
            _frame->states.clear();
            _frame->stateKeys.clear();
            _frame->isLastValid = false;
        }
        DeleteDeferred();
        return D3DERR_DEVICELOST;
    }
    SDL_Window* window = static_cast<SDL_Window*>(LiveWindow());
    int w = 0, h = 0;
    if (window)
        SDL_GL_GetDrawableSize(window, &w, &h);
    // A window that changed its size holds no picture to draw the changes onto: its frame is
    // drawn whole.
    if (_frame && (uint32_t(w) != _backWidth || uint32_t(h) != _backHeight))
        _frame->isLastValid = false;
    DrawFrameList();
    DeleteDeferred();
    if (!_s->isWindowBackBuffer)
    {
        BindFramebufferFor(_s->backBuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // The back buffer holds its rows top first; the window wants them bottom first. The blit
        // fills the whole window, so nothing is cleared first.
        glBlitFramebuffer(0, 0, GLint(_backWidth), GLint(_backHeight), 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    // The rasteriser starts on the frame's last draws now, not at the swap. Without a window
    // there is nothing to swap into.
    glFlush();
    _s->isSwapPending = window != nullptr;
    return D3D_OK;
}

void Device9::ShowPresented()
{
    if (!IsOwnerThread() || !_s->isSwapPending)
        return;
    _s->isSwapPending = false;
    SDL_Window* window = static_cast<SDL_Window*>(LiveWindow());
    if (!window)
        return;
    SwapKeepingFrame();
    _s->drawsSinceFlush = 0;
    _s->batchesThisFrame = 0;
    // A window that changed its size without a reset (by now) gets the back buffer's picture
    // scaled from the next frame on.
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    if (_s->isWindowBackBuffer && (uint32_t(w) != _backWidth || uint32_t(h) != _backHeight))
        _s->isWindowBackBuffer = false;
    BindFramebuffer();
}

bool Device9::IsPresentPending() const
{
    return _s->isSwapPending;
}

void Device9::ShowBeforeWindowUse()
{
    if (_s->isSwapPending && IsWindowSurface(_s->renderTarget ? _s->renderTarget : _s->backBuffer))
        ShowPresented();
}

std::vector<uint32_t> Device9::ReadBackBuffer() const
{
    std::vector<uint32_t> pixels(size_t(_backWidth) * _backHeight);
    const_cast<Device9*>(this)->ReadSurface(_s->backBuffer, RECT9{0, 0, int(_backWidth), int(_backHeight)},
                                            reinterpret_cast<uint8_t*>(pixels.data()), int(_backWidth) * 4);
    return pixels;
}

void Device9::MakeCurrent(bool current)
{
    if (!current)
        ShowPresented();
    FlushBatch();
    SDL_Window* window = static_cast<SDL_Window*>(LiveWindow());
    SDL_GL_MakeCurrent(window, current && window ? static_cast<SDL_GLContext>(_context) : nullptr);
    if (current)
        _ownerThread = std::this_thread::get_id();
}

uint32_t Device9::GetDisplayRefreshRate() const
{
    SDL_DisplayMode mode;
    SDL_Window* window = static_cast<SDL_Window*>(LiveWindow());
    const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) != 0 || mode.refresh_rate <= 0)
        return 0;
    return uint32_t(mode.refresh_rate);
}

uint64_t Device9::GetGLDrawCount() const
{
    return _s->drawCount;
}

RECT9 Device9::GetDepthWrittenRect() const
{
    return _s->depthSurface ? _s->depthSurface->_written : RECT9{};
}

uint64_t Device9::GetGLDepthClearCount() const
{
    return _s->depthClearCount;
}

void Device9::SetObserver(Device9Observer* observer)
{
    // Recorded draws go to GL as they come.
    EndFrameList();
    FlushBatch();
    _s->observer = observer;
    // The rest of the frame is observed as it comes (the next frame keeps again once unset).
    if (_frame && observer)
        _frame->isKeeping = false;
}

void Device9::CountDraw()
{
    State& s = *_s;
    ++s.drawCount;
    // A software rasteriser (llvmpipe) starts on what it was given only at a flush: handing it the
    // frame in parts lets its threads fill the first draws' pixels while this one prepares the
    // next draws, where with the present alone the two would take turns. Parts of a few dozen
    // draws keep both busy; much smaller ones cost more in each part's own setup than they gain.
    // A GPU's driver takes the flush as a hint.
    if (!s.flushInterval || ++s.drawsSinceFlush < s.flushInterval)
        return;
    s.drawsSinceFlush = 0;
    glFlush();
    ++s.flushCount;
    if (s.observer)
        s.observer->Flushed();
}

void Device9::SetFlushInterval(uint32_t draws)
{
    _s->flushInterval = draws;
    _s->drawsSinceFlush = 0;
}

uint32_t Device9::GetFlushInterval() const
{
    return _s->flushInterval;
}

uint64_t Device9::GetGLFlushCount() const
{
    return _s->flushCount;
}

void Device9::SetDepthTracking(bool on)
{
    // Partial redraw keeps it off, and sets it back when it ends.
    if (_frame && _frame->isOn)
    {
        _frame->depthTracking = on;
        return;
    }
    FlushBatch();
    if (!on && _s->depthSurface)
    {
        // What waits to be cleared is cleared now; nothing is tracked from here on.
        ResolvePendingClears(RECT9{}, RECT9{});
        _s->depthSurface->_written = RECT9{};
    }
    // Untracked draws may have written depth anywhere.
    if (on && !_s->depthTracking && _s->depthSurface)
        _s->depthSurface->_written = RECT9{0, 0, int(_s->depthSurface->_width), int(_s->depthSurface->_height)};
    _s->depthTracking = on;
}

} // namespace Platform
