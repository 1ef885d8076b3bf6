// The device's resources: buffers, textures and surfaces, their GL objects and uploads, the
// framebuffers that targets and depth surfaces are drawn through, and the objects' creation.
#define GL_GLEXT_PROTOTYPES 1
#include "platform/gl/Device9State.h"

namespace Platform
{

// ---- resources

namespace
{
// Counting starts at 1, so no resource is given 0. Relaxed order is enough because the ids only
// have to differ from each other; they order nothing else in memory.
std::atomic<uint64_t> s_nextResource{1};
}

// The device learns of the resource while only this base part is built, so Register may keep the
// pointer but must not reach into the derived class yet.
Resource9::Resource9(Device9* device, Pool9 pool)
    : _uid(s_nextResource.fetch_add(1, std::memory_order_relaxed)), _device(device), _pool(pool)
{
    _device->Register(this);
}

Resource9::~Resource9()
{
    if (_device)
        _device->Unregister(this);
}

// There is no reference count: one call ends the resource, at once or through the deferred list,
// and the caller must not touch it afterwards.
void Resource9::Release()
{
    // Freeing touches the device's own bindings: a background thread leaves it to the device's thread.
    if (!_device->IsOwnerThread())
    {
        // The lock guards the deferred list, which several threads may push to. The return below
        // leaves the frame list and the GL object alone, since both belong to the device's thread.
        std::lock_guard<std::mutex> lock(_device->_resourceLock);
        _device->_deferred.push_back(this);
        return;
    }
    // The kept draws may read it: they are drawn before it goes.
    if (_frameUse && _device->_frame && _frameUse == _device->_frame->serial)
        _device->EndFrameList();
    delete this;
}

// Restore makes the storage that the kind needs. A TextureLevel surface gets none: its texels are
// the texture's, and Texture9's constructor sets the link to the texture once this one is done.
Surface9::Surface9(Device9* device, Kind kind, uint32_t width, uint32_t height, Format9 format, Pool9 pool,
                   uint32_t samples)
    : Resource9(device, pool), _kind(kind), _width(width), _height(height), _format(format), _samples(samples)
{
    Restore();
}

Surface9::~Surface9()
{
    DropGL();
}

void Surface9::DropGL()
{
    // Gathered draws may still be aimed at this renderbuffer, so they reach GL before its name is
    // deleted. The zeroed name then lets Restore make a new one and turns a second drop into
    // nothing.
    _device->FlushBatch();
    if (_renderbuffer)
    {
        glDeleteRenderbuffers(1, &_renderbuffer);
        _renderbuffer = 0;
    }
}

// Serves both the constructor and the return after DropGL. A renderbuffer that still exists is
// kept, but the depth bookkeeping and a memory surface's bytes start afresh on each call.
void Surface9::Restore()
{
    if (_kind == Kind::DepthBuffer)
    {
        // New depth storage holds undefined values, so the whole surface counts as written and no
        // earlier clear may stay pending on it.
        _written = RECT9{0, 0, int(_width), int(_height)};
        _pendingClears.clear();
    }
    if (_kind == Kind::Memory)
    {
        // Memory surfaces take 4 bytes a texel whatever their format, and LockRect and
        // GetRenderTargetData count on that. The size is worked out in size_t so that a large
        // surface does not wrap in 32 bits.
        _memory.assign(size_t(_width) * _height * 4, 0);
        return;
    }
    if (_kind == Kind::TextureLevel || _renderbuffer)
        return;
    glGenRenderbuffers(1, &_renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, _renderbuffer);
    // The storage follows the kind and not the surface's format: depth is 16 bits, the only depth
    // format the create call accepts, and colour is 8 bits a channel.
    const GLenum storage = _kind == Kind::DepthBuffer ? GL_DEPTH_COMPONENT16 : GL_RGBA8;
    if (_samples)
        _device->_s->storageMultisample(GL_RENDERBUFFER, GLsizei(_samples), storage, GLsizei(_width), GLsizei(_height));
    else
        glRenderbufferStorage(GL_RENDERBUFFER, storage, GLsizei(_width), GLsizei(_height));
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

// A memory surface hands out its own bytes, while a colour target or texture level hands out a
// copy read back from GL. Depth and multisampled surfaces cannot be locked, nor can one that is
// locked already.
HRESULT9 Surface9::LockRect(D3DLOCKED_RECT9* locked, const RECT9* rect, uint32_t)
{
    if (_isLocked || _kind == Kind::DepthBuffer || _samples || !locked)
        return D3DERR_INVALIDCALL;
    RECT9 r = rect ? *rect : RECT9{0, 0, int(_width), int(_height)};
    // An empty rectangle is refused here, while Texture9::LockRect lets one through.
    if (r.left < 0 || r.top < 0 || r.right > int(_width) || r.bottom > int(_height) || r.left >= r.right ||
        r.top >= r.bottom)
        return D3DERR_INVALIDCALL;
    _lockRect = r;
    _isLocked = true;
    if (_kind == Kind::Memory)
    {
        // The pitch is that of the whole surface even for a partial lock. With a width of 100 and
        // a rectangle starting at left 10, top 2, the pitch is 400 and the pointer starts 2 * 400
        // + 40 = 840 bytes in.
        locked->Pitch = int(_width) * 4;
        locked->pBits = _memory.data() + size_t(r.top) * _width * 4 + size_t(r.left) * 4;
        return D3D_OK;
    }
    // Read-only view of a render target: what the GPU drew, rows top first.
    int w = r.right - r.left, h = r.bottom - r.top;
    // The copy is only as large as the rectangle and tightly packed, so its pitch is the
    // rectangle's: 20 texels wide gives 80 bytes. The next lock of the surface overwrites it.
    _memory.assign(size_t(w) * h * 4, 0);
    _device->ReadSurface(this, r, _memory.data(), w * 4);
    locked->Pitch = w * 4;
    locked->pBits = _memory.data();
    return D3D_OK;
}

// Nothing goes back to GL: writes into a memory surface are already in place, and writes into the
// copy of a target are lost.
HRESULT9 Surface9::UnlockRect()
{
    if (!_isLocked)
        return D3DERR_INVALIDCALL;
    _isLocked = false;
    return D3D_OK;
}

Texture9::Texture9(Device9* device, Type type, uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
                   uint32_t usage, Format9 format, Pool9 pool)
    : Resource9(device, pool), _type(type), _width(width), _height(height), _depth(depth), _usage(usage),
      _format(format)
{
    // Zero levels asks for the full chain. For 8x2 the loop stops at 4 (8x2, 4x1, 2x1, 1x1),
    // because it goes on while either side is still above zero after the shift.
    if (levels == 0)
    {
        levels = 1;
        while ((width >> levels) > 0 || (height >> levels) > 0)
            ++levels;
    }
    _levels.resize(levels);
    // Other textures keep each level in memory too, which is what locks write to and what Restore
    // fills a new GL texture from. A render target's levels stay empty, since its picture lives in
    // GL only.
    if (!(usage & D3DUSAGE_RENDERTARGET))
        for (uint32_t i = 0; i < levels; ++i)
            _levels[i].assign(LevelSize(i), 0);
    CreateGL();
    // The surface stands for level 0 and owns no GL storage; it finds the texture's GL name
    // through the pointer set below.
    if (usage & D3DUSAGE_RENDERTARGET)
        _surface.reset(new Surface9(device, Surface9::Kind::TextureLevel, width, height, format, pool));
    if (_surface)
        _surface->_texture = this;
}

Texture9::~Texture9()
{
    // The surface points back at this texture, so it goes while the texture is still whole.
    _surface.reset();
    DropGL();
}

// Shifting brings the shorter side to 0 before the longer one, and GL needs at least 1: an 8x2
// texture is 2x1 at level 2.
uint32_t Texture9::GetWidth(uint32_t level) const
{
    return std::max(1u, _width >> level);
}

uint32_t Texture9::GetHeight(uint32_t level) const
{
    return std::max(1u, _height >> level);
}

// Bytes from one row to the next, without padding. For block formats a row is a row of 4x4 blocks,
// rounded up: a width of 10 with 8-byte blocks gives 3 blocks, 24 bytes. An unknown format gives
// 0.
int Texture9::LevelPitch(uint32_t level) const
{
    const FormatEntry* f = FindFormat(_format);
    if (!f)
        return 0;
    if (f->blockBytes)
        return int((GetWidth(level) + 3) / 4) * f->blockBytes;
    return int(GetWidth(level)) * f->bytesPerPixel;
}

// Size of everything one level holds: a cube's six faces or a volume's slices lie one after
// another. A 10x6 level with 8-byte blocks has 3 blocks across and 2 block rows, 48 bytes. A
// volume's depth halves with the level as its sides do.
size_t Texture9::LevelSize(uint32_t level) const
{
    const FormatEntry* f = FindFormat(_format);
    size_t rows = f && f->blockBytes ? (GetHeight(level) + 3) / 4 : GetHeight(level);
    size_t faces = _type == Type::Cube ? 6 : 1;
    size_t slices = _type == Type::Volume ? std::max(1u, _depth >> level) : 1;
    return size_t(LevelPitch(level)) * rows * faces * slices;
}

void Texture9::CreateGL()
{
    // The texture is bound while it is filled: gathered meshes go to GL first, with their own.
    _device->FlushBatch();
    glGenTextures(1, &_name);
    GLenum target = _type == Type::Volume ? GL_TEXTURE_3D : _type == Type::Cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    glBindTexture(target, _name);
    // GL expects a chain of up to 1000 levels by default; without this limit a texture with a
    // short chain would be incomplete under a mipmap filter.
    glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, GLint(_levels.size()) - 1);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // This is the record of what the GL texture object now holds: the two filters set above and
    // GL's own default of repeat on three axes. It has to match the object, so change both
    // together.
    const GLint held[SAMPLING_PARAMETERS] = {GL_NEAREST, GL_NEAREST, GL_REPEAT, GL_REPEAT, GL_REPEAT};
    std::copy(held, held + SAMPLING_PARAMETERS, _heldSampling);
    for (uint32_t i = 0; i < _levels.size(); ++i)
        UploadLevel(i);
    glBindTexture(target, 0);
    // Only level 0 is counted, without the smaller levels. DropGL takes the same amount off again,
    // so the two must keep using one formula.
    _device->AddTextureBytes(int64_t(LevelSize(0)));
    // Binding and unbinding here replaced whatever the active texture unit held, so the stages
    // have to be bound again before the next draw.
    _device->MarkStagesDirty();
}

// Sends the whole level from memory and defines its storage anew. It leaves the texture bound, so
// each caller marks the stages dirty afterwards, and gathered draws must be flushed before the
// call.
void Texture9::UploadLevel(uint32_t level)
{
    Touch();
    const FormatEntry* f = FindFormat(_format);
    if (!f)
        return;
    // A render target has no bytes in memory: the null pointer makes GL allocate the level and
    // leave its contents undefined.
    const void* data = _levels[level].empty() ? nullptr : _levels[level].data();
    GLsizei w = GLsizei(GetWidth(level)), h = GLsizei(GetHeight(level));
    // Rows are packed without padding. GL's default alignment of 4 would skip bytes after each row
    // whose length is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (_type == Type::Texture2D)
    {
        glBindTexture(GL_TEXTURE_2D, _name);
        if (f->blockBytes)
            glCompressedTexImage2D(GL_TEXTURE_2D, GLint(level), f->internalFormat, w, h, 0,
                                   GLsizei(LevelSize(level)), data);
        else
            glTexImage2D(GL_TEXTURE_2D, GLint(level), GLint(f->internalFormat), w, h, 0, f->format_, f->type, data);
    }
    else if (_type == Type::Volume)
    {
        glBindTexture(GL_TEXTURE_3D, _name);
        glTexImage3D(GL_TEXTURE_3D, GLint(level), GLint(f->internalFormat), w, h,
                     GLsizei(std::max(1u, _depth >> level)), 0, f->format_, f->type, data);
    }
    else
    {
        glBindTexture(GL_TEXTURE_CUBE_MAP, _name);
        // The faces lie in memory in the order of GL's six consecutive face targets, so face i
        // starts i sixths into the level.
        size_t face = LevelSize(level) / 6;
        for (int i = 0; i < 6; ++i)
            glTexImage2D(GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i), GLint(level), GLint(f->internalFormat), w, h, 0,
                         f->format_, f->type, data ? static_cast<const uint8_t*>(data) + face * size_t(i) : nullptr);
    }
}

void Texture9::DropGL()
{
    _device->FlushBatch();
    if (_name)
    {
        // A stage must not go on pointing at a texture without a GL name. This also holds when the
        // object lives on and is restored later: it then has to be set on its stages again.
        for (int s = 0; s < Device9::MAX_STAGES; ++s)
            if (_device->_s->textures[s] == this)
                _device->_s->textures[s] = nullptr;
        glDeleteTextures(1, &_name);
        _name = 0;
        _device->AddTextureBytes(-int64_t(LevelSize(0)));
        _device->MarkStagesDirty();
    }
}

// The new GL texture is filled from the levels in memory, so ordinary textures come back as they
// were, while a render target comes back with undefined contents.
void Texture9::Restore()
{
    if (!_name)
        CreateGL();
}

// Gives out the copy in memory; GL sees the changes at UnlockRect. One level can be locked at a
// time, and only on a plain 2D texture, as targets have no copy and cubes and volumes are not
// handled here.
HRESULT9 Texture9::LockRect(uint32_t level, D3DLOCKED_RECT9* locked, const RECT9* rect, uint32_t flags)
{
    if (_type != Type::Texture2D || (_usage & D3DUSAGE_RENDERTARGET) || level >= _levels.size() || !locked ||
        _lockedLevel >= 0)
        return D3DERR_INVALIDCALL;
    const FormatEntry* f = FindFormat(_format);
    int pitch = LevelPitch(level);
    size_t offset = 0;
    if (rect)
    {
        if (rect->left < 0 || rect->top < 0 || rect->right > int(GetWidth(level)) ||
            rect->bottom > int(GetHeight(level)) || rect->left > rect->right || rect->top > rect->bottom)
            return D3DERR_INVALIDCALL;
        // Block formats are addressed by whole blocks, so left and top round down to a multiple of
        // 4. With a pitch of 24 and 8-byte blocks, left 8 and top 4 give 1 * 24 + 2 * 8 = 40
        // bytes.
        if (f->blockBytes)
            offset = size_t(rect->top / 4) * pitch + size_t(rect->left / 4) * f->blockBytes;
        else
            offset = size_t(rect->top) * pitch + size_t(rect->left) * f->bytesPerPixel;
    }
    _lockedLevel = int(level);
    _lockFlags = flags;
    locked->Pitch = pitch;
    locked->pBits = _levels[level].data() + offset;
    return D3D_OK;
}

HRESULT9 Texture9::UnlockRect(uint32_t level)
{
    // Kept and gathered draws must still show the old texels, so they are drawn before the upload
    // replaces them. LockRect need not do this, as it only exposes the copy in memory.
    _device->WillChange(this);
    _device->FlushBatch();
    if (_lockedLevel != int(level))
        return D3DERR_INVALIDCALL;
    _lockedLevel = -1;
    // A read-only lock changed nothing and needs no upload. Otherwise the whole level is sent,
    // even if only a rectangle of it was locked.
    if (!(_lockFlags & D3DLOCK_READONLY) && _name)
    {
        UploadLevel(level);
        _device->MarkStagesDirty();
    }
    return D3D_OK;
}

// Replaces level 0 only, and the size must match exactly: for a cube that means all six faces, for
// a volume all slices. Smaller levels keep their old contents.
HRESULT9 Texture9::SetImageData(const uint8_t* data, size_t size)
{
    _device->WillChange(this);
    _device->FlushBatch();
    if (_levels.empty() || size != _levels[0].size())
        return D3DERR_INVALIDCALL;
    std::memcpy(_levels[0].data(), data, size);
    if (_name)
        UploadLevel(0);
    _device->MarkStagesDirty();
    return D3D_OK;
}

// Null unless the texture was made as a render target. The texture owns the surface and deletes it
// with itself, so callers must not release it.
Surface9* Texture9::GetSurfaceLevel0()
{
    return _surface.get();
}

// Only the zeroed copy in memory is made here; the derived constructors call Restore to make the
// GL buffer.
Buffer9::Buffer9(Device9* device, uint32_t length, uint32_t usage, Pool9 pool, uint32_t target)
    : Resource9(device, pool), _memory(length, 0), _usage(usage), _target(target)
{
}

void Buffer9::DropGL()
{
    _device->FlushBatch();
    if (_name)
        glDeleteBuffers(1, &_name);
    _name = 0;
}

// Makes the GL buffer from the copy in memory, so contents survive a drop. If the GL buffer still
// exists nothing is sent.
void Buffer9::Restore()
{
    if (_name)
        return;
    _device->FillBuffer(_target, _name, _memory.data(), _memory.size(), GL_DYNAMIC_DRAW);
    // While a buffer stays bound, GL takes array and index pointers as offsets into it, which
    // would break draws from the caller's memory.
    glBindBuffer(_target, 0);
}

// A size of 0 means up to the end, so only the offset is checked then. An offset equal to the
// length passes and names an empty range.
bool Buffer9::IsInside(uint32_t offset, uint32_t size) const
{
    return offset <= _memory.size() && (!size || offset + size <= _memory.size());
}

// The same offset is used in the memory copy and in the GL buffer, so the two stay byte for byte
// alike. The range must have been checked with IsInside.
void Buffer9::Upload(uint32_t offset, uint32_t size)
{
    glBindBuffer(_target, _name);
    _device->FillBufferPart(_target, offset, _memory.data() + offset, size);
    glBindBuffer(_target, 0);
}

VertexBuffer9::VertexBuffer9(Device9* device, uint32_t length, uint32_t usage, uint32_t fvf, Pool9 pool)
    : Buffer9(device, length, usage, pool, GL_ARRAY_BUFFER), _fvf(fvf)
{
    Restore();
}

VertexBuffer9::~VertexBuffer9()
{
    // The device must not keep a pointer to a stream that is going away; the index buffer's
    // destructor does the same for its own slot.
    if (_device->_s->stream == this)
        _device->_s->stream = nullptr;
    DropGL();
}

void VertexBuffer9::DropGL()
{
    // GL unhooks the arrays from a deleted buffer, and a new buffer may get its name.
    if (_name && _device->_s->arrays.buffer == _name)
        _device->_s->arrays.isValid = false;
    Buffer9::DropGL();
    // Each of these results carries the revision of the vertices it belongs to; this value makes
    // both look out of date.
    _bounds.revision = ~0u;
    _bones.revision = ~0u;
}

// The caller writes straight into the memory copy, so draws that may still read the old vertices
// go out first. The lock flags are ignored: a lock neither discards the contents nor skips this
// step.
HRESULT9 VertexBuffer9::Lock(uint32_t offset, uint32_t size, void** data, uint32_t)
{
    _device->WillChange(this);
    _device->FlushBatch();
    if (_isLocked || !IsInside(offset, size) || !data)
        return D3DERR_INVALIDCALL;
    _isLocked = true;
    _lockOffset = offset;
    // Unlock uploads exactly this range, so a size of 0 is turned into real bytes here: a
    // 1000-byte buffer locked from 200 gives 800.
    _lockSize = size ? size : uint32_t(_memory.size()) - offset;
    *data = _memory.data() + offset;
    return D3D_OK;
}

HRESULT9 VertexBuffer9::Unlock()
{
    if (!_isLocked)
        return D3DERR_INVALIDCALL;
    _isLocked = false;
    // Marks the vertices as changed, so that whatever was worked out from an earlier revision can
    // be told to be stale.
    ++_revision;
    // Only the locked bytes go to GL: a batch that fills its buffer run by run sends each run once.
    Upload(_lockOffset, _lockSize);
    return D3D_OK;
}

IndexBuffer9::IndexBuffer9(Device9* device, uint32_t length, uint32_t usage, Format9 format, Pool9 pool)
    : Buffer9(device, length, usage, pool, GL_ELEMENT_ARRAY_BUFFER), _format(format)
{
    Restore();
}

IndexBuffer9::~IndexBuffer9()
{
    if (_device->_s->indices == this)
        _device->_s->indices = nullptr;
    DropGL();
}

// No offset or size is remembered, unlike in the vertex buffer, because Unlock sends the whole
// buffer.
HRESULT9 IndexBuffer9::Lock(uint32_t offset, uint32_t size, void** data, uint32_t)
{
    _device->WillChange(this);
    _device->FlushBatch();
    if (!IsInside(offset, size) || !data)
        return D3DERR_INVALIDCALL;
    *data = _memory.data() + offset;
    _runs.clear();
    return D3D_OK;
}

HRESULT9 IndexBuffer9::Unlock()
{
    // Cleared a second time because HighestIndex may have been asked between Lock and Unlock, and
    // would then have kept a result read from half-written indices.
    _runs.clear();
    Upload(0, uint32_t(_memory.size()));
    return D3D_OK;
}

// Finds the highest vertex number a run of indices uses, by scanning the memory copy once and
// remembering the answer. Start and count are in indices, not bytes, and are not checked against
// the buffer. For 0, 1, 2, 2, 1, 3 with start 3 and count 3 the result is 3; an empty run gives 0.
uint32_t IndexBuffer9::HighestIndex(uint32_t start, uint32_t count)
{
    for (const IndexRun& run : _runs)
        if (run.start == start && run.count == count)
            return run.highest;
    uint32_t highest = 0;
    if (_format == D3DFMT_INDEX32)
    {
        const uint32_t* indices = reinterpret_cast<const uint32_t*>(_memory.data()) + start;
        for (uint32_t i = 0; i < count; ++i)
            highest = std::max(highest, indices[i]);
    }
    else
    {
        const uint16_t* indices = reinterpret_cast<const uint16_t*>(_memory.data()) + start;
        for (uint32_t i = 0; i < count; ++i)
            highest = std::max(highest, uint32_t(indices[i]));
    }
    // The list is searched from end to end on each call, so it is kept short: at 64 runs it is
    // emptied and fills up again with those in use.
    if (_runs.size() >= 64)
        _runs.clear();
    _runs.push_back(IndexRun{start, count, highest});
    return highest;
}

// ---- framebuffers

void Device9::BindFramebuffer()
{
    State& s = *_s;
    // What is drawn into a texture changes what the kept draws that read it show: they are drawn
    // first (which binds the window and comes back).
    if (s.renderTarget && s.renderTarget->_kind == Surface9::Kind::TextureLevel)
        WillChange(s.renderTarget->_texture);
    // With no target set, drawing goes to the back buffer.
    Surface9* color = s.renderTarget ? s.renderTarget : s.backBuffer;
    // The window's own framebuffer cannot take another depth buffer, so it is used only with no
    // depth surface or with the automatic one. A different depth surface sends the drawing through
    // the framebuffer object.
    const bool toWindow = IsWindowSurface(color) && (!s.depthSurface || s.depthSurface == s.autoDepth);
    if (toWindow != s.drawsToWindow)
    {
        // The rows run the other way: projection, viewport and culling follow.
        s.drawsToWindow = toWindow;
        s.transformsDirty = true;
        ApplyRenderState(D3DRS_CULLMODE);
        ApplyClipOrigin();
    }
    if (toWindow)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
    bool isTexture = color->_kind == Surface9::Kind::TextureLevel;
    GLuint colorName = isTexture ? color->_texture->GetGLName() : color->_renderbuffer;
    // Attachments are changed only when they differ from the recorded ones. The kind is compared
    // as well as the name, because textures and renderbuffers are numbered separately: texture 5
    // and renderbuffer 5 can both exist.
    if (colorName != s.attachedColor || isTexture != s.attachedColorIsTexture)
    {
        if (isTexture)
        {
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorName, 0);
        }
        else
        {
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorName);
        }
        s.attachedColor = colorName;
        s.attachedColorIsTexture = isTexture;
    }
    // Without a depth surface the name is 0, which detaches the one used before; otherwise an old
    // depth buffer of another size could stay attached.
    GLuint depthName = s.depthSurface ? s.depthSurface->_renderbuffer : 0;
    if (depthName != s.attachedDepth)
    {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthName);
        s.attachedDepth = depthName;
    }
}

// Uses a framebuffer of its own, so the attachments that BindFramebuffer has on record stay true.
// It is left bound for both reading and drawing, so callers bind their draw framebuffer after this
// and call BindFramebuffer when done. Window surfaces are told apart by the callers beforehand.
uint32_t Device9::BindFramebufferFor(Surface9* color)
{
    glBindFramebuffer(GL_FRAMEBUFFER, _s->readFbo);
    if (color->_kind == Surface9::Kind::TextureLevel)
    {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color->_texture->GetGLName(), 0);
    }
    else
    {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color->_renderbuffer);
    }
    return _s->readFbo;
}

// Copies a rectangle into the caller's memory as 4-byte BGRA texels, top row first for each kind
// of surface. The rectangle is in rows from the top and must lie inside the surface.
void Device9::ReadSurface(Surface9* surface, const RECT9& rect, uint8_t* out, int pitch)
{
    // A read of the window comes after the swap of a frame that waits for it, as it does after a
    // present that swaps at once.
    if (IsWindowSurface(surface))
        ShowPresented();
    // A read of the window sees the whole picture: the kept draws are drawn first.
    if (IsWindowSurface(surface))
        EndFrameList();
    FlushBatch();
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts the row length in texels, so the pitch has to be a multiple of 4.
    glPixelStorei(GL_PACK_ROW_LENGTH, pitch / 4);
    if (IsWindowSurface(surface))
    {
        // The window's rows run bottom first: read them from the bottom, then turn them over.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        // GL counts rows from the bottom: in a window 600 high, rows 10 to 30 from the top start
        // at 600 - 30 = 570.
        glReadPixels(rect.left, int(surface->_height) - rect.bottom, width, height, GL_BGRA, GL_UNSIGNED_BYTE, out);
        std::vector<uint8_t> row(size_t(width) * 4);
        // Rows are swapped in pairs from the outside in; with an odd height the middle row is
        // already in its place.
        for (int y = 0; y < height / 2; ++y)
        {
            uint8_t* a = out + size_t(y) * size_t(pitch);
            uint8_t* b = out + size_t(height - 1 - y) * size_t(pitch);
            std::memcpy(row.data(), a, row.size());
            std::memcpy(a, b, row.size());
            std::memcpy(b, row.data(), row.size());
        }
    }
    else if (surface->_samples)
    {
        // Samples cannot be read: they are resolved into a plain buffer of the surface's size first.
        GLuint resolved = 0, fbo = 0;
        glGenRenderbuffers(1, &resolved);
        glBindRenderbuffer(GL_RENDERBUFFER, resolved);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, GLsizei(surface->_width), GLsizei(surface->_height));
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glGenFramebuffers(1, &fbo);
        // This binds both the read and the draw side, so the resolve buffer's framebuffer has to
        // be bound for drawing after it.
        BindFramebufferFor(surface);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolved);
        const GLint w = GLint(surface->_width), h = GLint(surface->_height);
        // The whole surface is resolved even for a small rectangle: a multisample blit cannot
        // scale, so both sides are given the same full size.
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glReadPixels(rect.left, rect.top, width, height, GL_BGRA, GL_UNSIGNED_BYTE, out);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(1, &resolved);
    }
    else
    {
        BindFramebufferFor(surface);
        // Surfaces hold their rows top first, as D3D's do.
        glReadPixels(rect.left, rect.top, width, height, GL_BGRA, GL_UNSIGNED_BYTE, out);
    }
    // The row length is GL state that would otherwise bend the next read's rows; BindFramebuffer
    // then brings the drawing target back.
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    BindFramebuffer();
}

bool Device9::IsBackBufferInWindow() const
{
    return _s->isWindowBackBuffer;
}

// Switching on fails where the window cannot imitate a target; switching off works in any case.
// Gathered draws go out under the old setting first. If another target is bound at the moment,
// BindFramebuffer applies the change when drawing returns to the window.
bool Device9::SetWindowDrawnAsTarget(bool on)
{
    State& s = *_s;
    if (on && !CanDrawWindowAsTarget())
        return false;
    if (on == s.targetRowsInWindow)
        return true;
    FlushBatch();
    s.targetRowsInWindow = on;
    if (s.drawsToWindow)
    {
        s.transformsDirty = true;
        ApplyRenderState(D3DRS_CULLMODE);
        ApplyClipOrigin();
    }
    return true;
}

bool Device9::CanDrawWindowAsTarget() const
{
    // Depth as deep as the targets' (16 bits) makes the same draws pass the same depth tests.
    return _s->clipControl && _s->isWindowBackBuffer && _s->windowDepthBits == 16;
}

// False only while the window is drawn the ordinary way, bottom row first.
bool Device9::TopFirstRows() const
{
    return !_s->drawsToWindow || _s->targetRowsInWindow;
}

void Device9::ApplyClipOrigin()
{
    State& s = *_s;
    // The window's rows stay bottom first in memory: turning the clip origin over with the
    // projection's flip puts the same pixels where they were, under a target's fill rule.
    const GLenum origin = s.drawsToWindow && s.targetRowsInWindow ? GL_UPPER_LEFT : GL_LOWER_LEFT;
    // Without clip control the origin stays GL's default. The last origin set is remembered so
    // that GL is called only on a change.
    if (!s.clipControl || origin == s.clipOrigin)
        return;
    // The depth range stays GL's usual -1 to 1; only the vertical origin changes.
    s.clipControl(origin, GL_NEGATIVE_ONE_TO_ONE);
    s.clipOrigin = origin;
}

// Null is accepted and is not the window, so callers can ask before they check their arguments.
bool Device9::IsWindowSurface(const Surface9* surface) const
{
    return surface && surface == _s->backBuffer && _s->isWindowBackBuffer;
}

HRESULT9 Device9::CreateRenderTarget(uint32_t width, uint32_t height, Format9 format, bool lockable, Surface9** surface)
{
    return CreateRenderTarget(width, height, format, 0, 0, lockable, surface);
}

HRESULT9 Device9::CreateRenderTarget(uint32_t width, uint32_t height, Format9 format, uint32_t samples, uint32_t,
                                     bool lockable, Surface9** surface)
{
    // Multisampled targets cannot be lockable because LockRect refuses surfaces with samples. A
    // sample count of 0 means a plain target.
    if (!width || !height || (samples && lockable))
        return D3DERR_INVALIDCALL;
    if (samples && CheckDeviceMultiSampleType(format, true, samples, nullptr) != D3D_OK)
        return D3DERR_NOTAVAILABLE;
    *surface = new Surface9(this, Surface9::Kind::ColorBuffer, width, height, format, D3DPOOL_DEFAULT, samples);
    return D3D_OK;
}

HRESULT9 Device9::CreateDepthStencilSurface(uint32_t width, uint32_t height, Format9 format, Surface9** surface)
{
    return CreateDepthStencilSurface(width, height, format, 0, 0, surface);
}

HRESULT9 Device9::CreateDepthStencilSurface(uint32_t width, uint32_t height, Format9 format, uint32_t samples, uint32_t,
                                            Surface9** surface)
{
    // Only 16-bit depth is accepted, which is what Surface9::Restore allocates for depth surfaces.
    if (!width || !height || format != D3DFMT_D16)
        return D3DERR_INVALIDCALL;
    if (samples && CheckDeviceMultiSampleType(format, true, samples, nullptr) != D3D_OK)
        return D3DERR_NOTAVAILABLE;
    *surface = new Surface9(this, Surface9::Kind::DepthBuffer, width, height, format, D3DPOOL_DEFAULT, samples);
    return D3D_OK;
}

HRESULT9 Device9::CheckDeviceMultiSampleType(Format9 format, bool, uint32_t samples, uint32_t* qualityLevels) const
{
    const bool isColor = format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8;
    // A count below 2 is not multisampling, and a negative limit is raised to 0 first, since as an
    // unsigned number it would allow any count. With a limit of 4, counts 2 to 4 pass.
    if (!_s->storageMultisample || (!isColor && format != D3DFMT_D16) || samples < 2 ||
        samples > uint32_t(std::max(_s->maxSamples, 0)))
        return D3DERR_NOTAVAILABLE;
    if (qualityLevels)
        *qualityLevels = 1;
    return D3D_OK;
}

HRESULT9 Device9::CreateOffscreenPlainSurface(uint32_t width, uint32_t height, Format9 format, Surface9** surface)
{
    if (!width || !height)
        return D3DERR_INVALIDCALL;
    *surface = new Surface9(this, Surface9::Kind::Memory, width, height, format, D3DPOOL_SYSTEMMEM);
    return D3D_OK;
}

HRESULT9 Device9::SetRenderTarget(uint32_t index, Surface9* surface)
{
    // Gathered draws belong to the old target, so they go out before it is replaced. No GL
    // framebuffer is bound here; that is left to BindFramebuffer.
    FlushBatch();
    if (index != 0 || !surface || surface->_kind == Surface9::Kind::DepthBuffer ||
        surface->_kind == Surface9::Kind::Memory)
        return D3DERR_INVALIDCALL;
    _s->renderTarget = surface;
    // As in D3D, the viewport becomes the whole new target.
    _s->viewport = D3DVIEWPORT9{0, 0, surface->_width, surface->_height, 0.0f, 1.0f};
    _s->transformsDirty = true;
    return D3D_OK;
}

Surface9* Device9::GetRenderTarget(uint32_t index) const
{
    return index == 0 ? _s->renderTarget : nullptr;
}

Surface9* Device9::GetBackBuffer() const
{
    return _s->backBuffer;
}

// Null draws without depth. The choice also decides the route: with the window as target, a
// surface other than the automatic one makes BindFramebuffer leave the window's framebuffer.
HRESULT9 Device9::SetDepthStencilSurface(Surface9* surface)
{
    FlushBatch();
    if (surface && surface->_kind != Surface9::Kind::DepthBuffer)
        return D3DERR_INVALIDCALL;
    _s->depthSurface = surface;
    return D3D_OK;
}

Surface9* Device9::GetDepthStencilSurface() const
{
    return _s->depthSurface;
}

Surface9* Device9::GetAutoDepthStencilSurface() const
{
    return _s->autoDepth;
}

HRESULT9 Device9::GetRenderTargetData(Surface9* renderTarget, Surface9* destination)
{
    // Nothing is scaled here, so the sizes must be equal, and the destination must be a memory
    // surface because ReadSurface writes straight into its bytes.
    if (!renderTarget || !destination || destination->_kind != Surface9::Kind::Memory ||
        renderTarget->_width != destination->_width || renderTarget->_height != destination->_height)
        return D3DERR_INVALIDCALL;
    ReadSurface(renderTarget, RECT9{0, 0, int(renderTarget->_width), int(renderTarget->_height)},
                destination->_memory.data(), int(destination->_width) * 4);
    return D3D_OK;
}

// Copies the whole source over the whole destination, taking the nearest texel where the sizes
// differ. Memory surfaces are refused, since they have no GL storage to copy from or to.
HRESULT9 Device9::StretchRect(Surface9* source, Surface9* destination)
{
    if (IsWindowSurface(source) || IsWindowSurface(destination))
        ShowPresented();
    // A copy from or into the window needs the whole picture; one into a texture changes what the
    // kept draws that read it show.
    if (IsWindowSurface(source) || IsWindowSurface(destination))
        EndFrameList();
    else if (destination && destination->_texture)
        WillChange(destination->_texture);
    FlushBatch();
    JudgeWindowCover(D3DPT_TRIANGLESTRIP, nullptr, 0, 0);
    if (!source || !destination || source->_kind == Surface9::Kind::Memory ||
        destination->_kind == Surface9::Kind::Memory)
        return D3DERR_INVALIDCALL;
    // The destination gets a framebuffer of its own because the source may already occupy the
    // shared read framebuffer.
    GLuint draw = 0;
    glGenFramebuffers(1, &draw);
    if (IsWindowSurface(source))
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    else
        BindFramebufferFor(source);
    // Has to follow the source's binding, which may have set the draw side as well.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, IsWindowSurface(destination) ? 0 : draw);
    if (!IsWindowSurface(destination))
    {
        if (destination->_kind == Surface9::Kind::TextureLevel)
            glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                   destination->_texture->GetGLName(), 0);
        else
            glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      destination->_renderbuffer);
    }
    // The window's rows run the other way round from every other surface's.
    const bool isTurned = IsWindowSurface(source) != IsWindowSurface(destination);
    // Swapping the destination's top and bottom makes the blit turn the picture over: for a height
    // of 600 it runs from 600 to 0. Between two surfaces with the same row order it runs from 0 to
    // 600.
    const GLint top = isTurned ? GLint(destination->_height) : 0, bottom = isTurned ? 0 : GLint(destination->_height);
    glBlitFramebuffer(0, 0, GLint(source->_width), GLint(source->_height), 0, top, GLint(destination->_width), bottom,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (_s->observer)
        _s->observer->Copied(source, destination);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &draw);
    BindFramebuffer();
    return D3D_OK;
}

// ---- object creation

HRESULT9 Device9::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool9 pool,
                                     VertexBuffer9** buffer)
{
    // The constructor makes the GL buffer at once, so a context must be current on the calling
    // thread. The caller owns the result and ends it with Release.
    if (!length || !HasContextOnThisThread())
        return D3DERR_INVALIDCALL;
    *buffer = new VertexBuffer9(this, length, usage, fvf, pool);
    return D3D_OK;
}

HRESULT9 Device9::CreateIndexBuffer(uint32_t length, uint32_t usage, Format9 format, Pool9 pool,
                                    IndexBuffer9** buffer)
{
    if (!length || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32) || !HasContextOnThisThread())
        return D3DERR_INVALIDCALL;
    *buffer = new IndexBuffer9(this, length, usage, format, pool);
    return D3D_OK;
}

HRESULT9 Device9::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format9 format,
                                Pool9 pool, Texture9** texture)
{
    if (!width || !height || !FindFormat(format) || width > 8192 || height > 8192 || !HasContextOnThisThread())
        return D3DERR_INVALIDCALL;
    // As in D3D, the managed pool does not go with render targets or dynamic textures.
    if ((usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DYNAMIC)) && pool == D3DPOOL_MANAGED)
        return D3DERR_INVALIDCALL;
    // GL cannot draw into block-compressed textures.
    if ((usage & D3DUSAGE_RENDERTARGET) && IsCompressed(format))
        return D3DERR_INVALIDCALL;
    // An estimate at 4 bytes a texel for level 0 alone, multiplied in 64 bits: 1024x1024 asks for
    // 4 MB, even if a compressed format would need less.
    if (uint64_t(width) * height * 4 > GetAvailableTextureMem())
        return D3DERR_OUTOFVIDEOMEMORY;
    *texture = new Texture9(this, Texture9::Type::Texture2D, width, height, 1, levels, usage, format, pool);
    return D3D_OK;
}

HRESULT9 Device9::CreateVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, Format9 format, Pool9 pool,
                                      Texture9** texture)
{
    // Volumes and cubes have one level and no compressed formats, as UploadLevel sends both with
    // the uncompressed calls.
    if (!width || !height || !depth || !FindFormat(format) || IsCompressed(format) || !HasContextOnThisThread())
        return D3DERR_INVALIDCALL;
    *texture = new Texture9(this, Texture9::Type::Volume, width, height, depth, 1, 0, format, pool);
    return D3D_OK;
}

HRESULT9 Device9::CreateCubeTexture(uint32_t size, Format9 format, Pool9 pool, Texture9** texture)
{
    if (!size || !FindFormat(format) || IsCompressed(format) || !HasContextOnThisThread())
        return D3DERR_INVALIDCALL;
    *texture = new Texture9(this, Texture9::Type::Cube, size, size, 1, 1, 0, format, pool);
    return D3D_OK;
}

} // namespace Platform
