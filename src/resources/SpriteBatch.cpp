/*
 * Collects textured quads and joins neighbours with the same texture and blend mode into shared
 * draw calls. Begin picks a mode; AddSprite and AddQuad turn their input into four vertices for
 * Queue, which stores them or, in immediate mode, draws them at once. End or Flush orders the
 * stored quads, cuts them into runs and passes each run to DrawRun. DrawRun writes through one
 * vertex buffer whose cursor is shared by all batches, so a batch continues where the previous one
 * stopped.
 */
#include "resources/SpriteBatch.h"

#include "Core/math/Matrix4.h"
#include "Core/math/Vector3.h"
#include "platform/gl/Device9.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"

#include <algorithm>
#include <boost/make_shared.hpp>

#include <cstring>
#include <vector>

namespace Render
{
namespace
{
constexpr int INDEX_COUNT = SpriteBatch::BUFFER_QUADS * 6;
constexpr int VERTEX_COUNT = SpriteBatch::BUFFER_QUADS * 4;
constexpr uint32_t QUAD_BYTES = 4 * sizeof(Vertex);

// The vertices are copied in but the texture is only pointed to, so a texture must outlive the
// flush that draws its quads.
struct Item
{
    Vertex vertices[4];
    Texture* texture = nullptr;
    int blendMode = 0;
};

// What a run is drawn with: the device texture, so frames of one atlas share a run; a texture
// without one yet stands for itself.
const void* RunKey(const Texture* texture)
{
    if (!texture)
        return nullptr;
    if (const void* handle = texture->GetDeviceTexture())
        return handle;
    return texture;
}
} // namespace

// The buffers every batch draws from; made with the first batch, dropped with the last.
struct SharedResources
{
    // Both buffers stay null without a native device or when creation fails; DrawRun then draws
    // triangle lists from expanded.
    Platform::IndexBuffer9* indexBuffer = nullptr;
    Platform::VertexBuffer9* vertexBuffer = nullptr;
    // Memory copy laid out slot for slot like the vertex buffer. Scattered quads are gathered here
    // first, so the locked range is filled with one copy.
    std::vector<Vertex> mirror;
    // Triangle-list copy of a step for a device without native buffers.
    std::vector<Vertex> expanded;
    // Next free slot, counted in quads. It may equal BUFFER_QUADS after a full step; the next step
    // then wraps to 0.
    int cursor = 0;
    // Set while an immediate batch is open, across all batches.
    bool isBusy = false;

    SharedResources()
    {
        // Sized before the early return because drawing without native buffers gathers its quads
        // here too.
        mirror.resize(VERTEX_COUNT);
        Platform::Device9* native = device ? device->GetNativeDevice() : nullptr;
        if (!native)
            return;
        std::vector<uint16_t> indices(INDEX_COUNT);
        for (int q = 0; q < SpriteBatch::BUFFER_QUADS; ++q)
        {
            // Quad 1 gives 4, 5, 6, 4, 6, 7. The numbers are 16 bits wide, so BUFFER_QUADS must
            // not exceed 16384, whose last vertex is 65535.
            const uint16_t v = uint16_t(q * 4);
            const uint16_t pattern[6] = {v, uint16_t(v + 1), uint16_t(v + 2), v, uint16_t(v + 2), uint16_t(v + 3)};
            std::copy(pattern, pattern + 6, &indices[size_t(q) * 6]);
        }
        if (native->CreateIndexBuffer(INDEX_COUNT * 2, Platform::D3DUSAGE_WRITEONLY, Platform::D3DFMT_INDEX16,
                                      Platform::D3DPOOL_MANAGED, &indexBuffer) == Platform::D3D_OK)
        {
            void* data = nullptr;
            if (indexBuffer->Lock(0, 0, &data, 0) == Platform::D3D_OK)
            {
                std::memcpy(data, indices.data(), indices.size() * 2);
                indexBuffer->Unlock();
            }
        }
        native->CreateVertexBuffer(VERTEX_COUNT * sizeof(Vertex), Platform::D3DUSAGE_WRITEONLY, FVF_VERTEX,
                                   Platform::D3DPOOL_MANAGED, &vertexBuffer);
    }

    ~SharedResources()
    {
        if (indexBuffer)
            indexBuffer->Release();
        if (vertexBuffer)
            vertexBuffer->Release();
    }

    // One run: texture and blend mode of its first quad, drawn in steps through the buffer.
    void DrawRun(const std::vector<Item>& items, const int* order, int n)
    {
        if (n == 0)
            return;
        // Texture and blend mode are read from the first quad alone, so the caller must pass quads
        // that agree on both.
        const Item& first = items[size_t(order[0])];
        if (first.texture)
            first.texture->Bind(0, 0);
        else
            device->BindTexture(nullptr, 0, 0);
        Platform::Device9* native = device->GetNativeDevice();
        const bool hasBuffers = native && vertexBuffer && indexBuffer;
        if (hasBuffers)
        {
            native->SetStreamSource(0, vertexBuffer, 0, sizeof(Vertex));
            native->SetIndices(indexBuffer);
        }
        device->PrepareBufferDraw(0);
        device->SetBlendMode(first.blendMode);
        int done = 0;
        while (done < n)
        {
            const int remaining = n - done;
            // A run that fits the free tail goes out in one step. A longer one fills the tail if
            // that has at least MIN_TAIL_QUADS slots, otherwise it starts again at slot 0. With 10
            // slots free and 30 quads left, a minimum of 10 or less gives a step of 10 and then a
            // wrap for the other 20. The minimum must be above zero, or a full buffer would give
            // steps of 0 and the loop would not end.
            const int space = SpriteBatch::BUFFER_QUADS - cursor;
            int step;
            if (remaining <= space)
                step = remaining;
            else if (space >= SpriteBatch::MIN_TAIL_QUADS)
                step = space;
            else
            {
                cursor = 0;
                step = std::min(remaining, SpriteBatch::BUFFER_QUADS);
            }
            Vertex* target = &mirror[size_t(cursor) * 4];
            for (int i = 0; i < step; ++i)
                std::memcpy(target + size_t(i) * 4, items[size_t(order[done + i])].vertices, QUAD_BYTES);
            if (hasBuffers)
            {
                void* data = nullptr;
                if (vertexBuffer->Lock(uint32_t(cursor) * QUAD_BYTES, uint32_t(step) * QUAD_BYTES, &data, 0) ==
                    Platform::D3D_OK)
                {
                    std::memcpy(data, target, size_t(step) * QUAD_BYTES);
                    vertexBuffer->Unlock();
                }
                native->SetFVF(FVF_VERTEX);
                // The indices already hold absolute vertex numbers, so the base vertex stays 0 and
                // the cursor picks the first index. Cursor 3 with step 2 uses vertices 12 to 19,
                // starts at index 18 and draws 4 triangles.
                native->DrawIndexedPrimitive(Platform::D3DPT_TRIANGLELIST, 0, uint32_t(cursor) * 4, uint32_t(step) * 4,
                                             uint32_t(cursor) * 6, uint32_t(step) * 2);
            }
            else
            {
                expanded.resize(size_t(step) * 6);
                for (int q = 0; q < step; ++q)
                {
                    const Vertex* v = target + size_t(q) * 4;
                    Vertex* out = &expanded[size_t(q) * 6];
                    // Same corner pattern as the index buffer: 0, 1, 2 and 0, 2, 3.
                    out[0] = v[0], out[1] = v[1], out[2] = v[2], out[3] = v[0], out[4] = v[2], out[5] = v[3];
                }
                device->DrawTriangles(expanded.data(), unsigned(step) * 6);
            }
            cursor += step;
            done += step;
        }
        if (hasBuffers)
        {
            // Unbinds the shared buffers and goes back to alpha blending, so later drawing does
            // not inherit this run's state.
            native->SetStreamSource(0, nullptr, 0, 0);
            native->SetIndices(nullptr);
        }
        device->SetBlendMode(BLEND_ALPHA);
    }
};

namespace
{
// The static holds one reference of its own besides one per batch; the destructor of SpriteBatch
// counts on that.
boost::shared_ptr<SharedResources>& GlobalShared()
{
    static boost::shared_ptr<SharedResources> shared;
    return shared;
}
} // namespace

class SpriteBatch::Impl
{
  public:
    Impl()
    {
        if (!GlobalShared())
            GlobalShared() = boost::make_shared<SharedResources>();
        shared = GlobalShared();
    }

    void Queue(Texture* texture, int blendMode, const Vertex (&vertices)[4])
    {
        // Grows from 0 to 64, then doubles. The order list is emptied and Flush fills it again to
        // the new size.
        if (count == int(items.size()))
        {
            items.resize(std::max(items.size() * 2, size_t(64)));
            order.clear();
        }
        Item& item = items[size_t(count)];
        std::memcpy(item.vertices, vertices, sizeof(item.vertices));
        item.texture = texture;
        item.blendMode = blendMode;
        if (mode == MODE_IMMEDIATE)
        {
            // The count is not raised, so each immediate quad reuses the same item and nothing is
            // left for Flush.
            const int index = count;
            shared->DrawRun(items, &index, 1);
        }
        else
            ++count;
    }

    void Flush()
    {
        if (count == 0)
            return;
        // Extends the list with the missing item numbers. It may be longer than count, but its
        // first count entries are always a permutation of 0 to count - 1, since it is either
        // untouched or cleared after sorting.
        for (int i = int(order.size()); i < int(items.size()); ++i)
            order.push_back(i);
        auto begin = order.begin(), end = order.begin() + count;
        switch (mode)
        {
        case MODE_BY_TEXTURE:
            // Brings quads of one device texture together; std::less gives unrelated pointers a
            // total order. None of these sorts promises an order among equal keys, so quads that
            // must keep their order of adding need MODE_QUEUE.
            std::sort(begin, end,
                      [&](int a, int b) {
                          return std::less<const void*>()(RunKey(items[size_t(a)].texture),
                                                          RunKey(items[size_t(b)].texture));
                      });
            break;
        case MODE_BY_BLEND:
            std::sort(begin, end,
                      [&](int a, int b) { return items[size_t(a)].blendMode < items[size_t(b)].blendMode; });
            break;
        case MODE_BY_Z_DESCENDING:
            // Depth is taken from the first corner only, after any world transform made in
            // AddQuad.
            std::sort(begin, end,
                      [&](int a, int b) { return items[size_t(a)].vertices[0].z > items[size_t(b)].vertices[0].z; });
            break;
        case MODE_BY_Z_ASCENDING:
            std::sort(begin, end,
                      [&](int a, int b) { return items[size_t(a)].vertices[0].z < items[size_t(b)].vertices[0].z; });
            break;
        default:
            break;
        }
        int start = 0;
        const Item* head = &items[size_t(order[0])];
        const void* headKey = RunKey(head->texture);
        // Runs one past the last quad to close the final run. For textures A, A, B with one blend
        // mode, i = 2 draws two quads and i = 3 draws the last.
        for (int i = 1; i <= count; ++i)
        {
            if (i < count)
            {
                // The same texture object needs no key: it cannot start a run.
                const Item& next = items[size_t(order[size_t(i)])];
                if (next.blendMode == head->blendMode &&
                    (next.texture == head->texture || RunKey(next.texture) == headKey))
                    continue;
            }
            shared->DrawRun(items, &order[size_t(start)], i - start);
            start = i;
            if (i < count)
            {
                head = &items[size_t(order[size_t(i)])];
                headKey = RunKey(head->texture);
            }
        }
        count = 0;
        // In queue mode the list is still 0, 1, 2 and so on and can be reused; a sorted one
        // cannot.
        if (mode != MODE_QUEUE)
            order.clear();
    }

    std::vector<Item> items;
    std::vector<int> order;
    int count = 0;
    bool isBegun = false;
    int mode = MODE_QUEUE;
    boost::shared_ptr<SharedResources> shared;
};

SpriteBatch::SpriteBatch() : _impl(new Impl) {}

SpriteBatch::~SpriteBatch()
{
    // The batch's own reference must go first; a use count of 1 then means only the global one is
    // left and the buffers can be dropped.
    _impl.reset();
    if (GlobalShared() && GlobalShared().use_count() == 1)
        GlobalShared().reset();
}

void SpriteBatch::Begin(int mode, bool transform)
{
    // On a batch already begun the mode stays as it was and only the transform flag changes. An
    // immediate batch is refused while another is open: it stays unbegun and its quads are
    // dropped.
    if (!_impl->isBegun)
    {
        _impl->mode = mode;
        if (mode == MODE_IMMEDIATE)
        {
            if (!_impl->shared->isBusy)
            {
                _impl->shared->isBusy = true;
                _impl->isBegun = true;
            }
        }
        else
            _impl->isBegun = true;
    }
    _isTransformed = transform;
}

void SpriteBatch::End()
{
    if (!_impl->isBegun)
        return;
    if (_impl->mode == MODE_IMMEDIATE)
        _impl->shared->isBusy = false;
    else
    {
        // While an immediate batch is open, a queued batch is not drawn here: it stays begun and
        // keeps its quads for a later End or Flush.
        if (_impl->shared->isBusy)
            return;
        _impl->Flush();
    }
    _impl->isBegun = false;
}

// Draws the stored quads without ending the batch, and does not look at isBusy.
void SpriteBatch::Flush()
{
    _impl->Flush();
}

void SpriteBatch::AddSprite(Texture* texture, int blendMode, const IRect& rect, const math::Vector3& position)
{
    const float x = position.x, y = position.y, z = position.z;
    const float w = float(rect.width), h = float(rect.height);
    const math::Vector3 p0(x, y, z), p1(x, y + h, z), p2(x + w, y + h, z), p3(x + w, y, z);
    FRect uv;
    if (texture && w != 0 && h != 0)
        uv = FRect(float(rect.x) / w, float(rect.x + rect.width) / w, float(rect.y) / h,
                   float(rect.y + rect.height) / h);
    // The current colour is read now, so later colour changes do not touch quads already queued.
    AddQuad(texture, blendMode, p0, p1, p2, p3, device->GetCurrentColorARGB(), uv);
}

void SpriteBatch::AddQuad(Texture* texture, int blendMode, const math::Vector3& p0, const math::Vector3& p1,
                          const math::Vector3& p2, const math::Vector3& p3, uint32_t color, const FRect& uv)
{
    AddQuad(texture, blendMode, p0, p1, p2, p3, color, color, color, color, uv);
}

void SpriteBatch::AddQuad(Texture* texture, int blendMode, const math::Vector3& p0, const math::Vector3& p1,
                          const math::Vector3& p2, const math::Vector3& p3, uint32_t c0, uint32_t c1, uint32_t c2,
                          uint32_t c3, const FRect& uv)
{
    math::Vector3 corners[4] = {p0, p1, p2, p3};
    if (_isTransformed)
    {
        // The world matrix is applied when the quad is added, so quads queued under different
        // matrices can share a run.
        const math::Matrix4 world = device->GetWorldMatrix();
        for (math::Vector3& corner : corners)
            corner = corner.Transform(world);
    }
    if (!_impl->isBegun)
        return;
    // The corners run p0 (xStart, yStart), p1 (xStart, yEnd), p2 (xEnd, yEnd), p3 (xEnd, yStart);
    // callers must pass positions in that order or the image is twisted.
    const float u[4] = {uv.xStart, uv.xStart, uv.xEnd, uv.xEnd};
    const float v[4] = {uv.yStart, uv.yEnd, uv.yEnd, uv.yStart};
    const uint32_t colors[4] = {c0, c1, c2, c3};
    Vertex vertices[4];
    for (int i = 0; i < 4; ++i)
        vertices[i] = Vertex(corners[i].x, corners[i].y, corners[i].z, colors[i], u[i], v[i]);
    _impl->Queue(texture, blendMode, vertices);
}

bool SpriteBatch::IsBegun() const
{
    return _impl->isBegun;
}

// Stays 0 in immediate mode, where quads are not stored.
int SpriteBatch::GetCount() const
{
    return _impl->count;
}

// Gives -1 when no batch exists, as 0 is a valid cursor.
int SpriteBatch::GetSharedCursor()
{
    return GlobalShared() ? GlobalShared()->cursor : -1;
}

bool SpriteBatch::HasSharedResources()
{
    return bool(GlobalShared());
}
} // namespace Render
