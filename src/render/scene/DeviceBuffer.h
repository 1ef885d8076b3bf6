#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace SceneGraph
{

// A device buffer of a mesh: count elements of element size bytes. Made only by the render device
// (CreateMeshVertexBuffer, CreateMeshIndexBuffer), in the managed pool: the buffer keeps its bytes
// in memory, and the device copies them to its own buffer object after each Unlock.
class DeviceBuffer
{
  public:
    DeviceBuffer(int count, int elementSize);
    DeviceBuffer(const DeviceBuffer&) = delete;
    DeviceBuffer& operator=(const DeviceBuffer&) = delete;
    virtual ~DeviceBuffer();

    // The device's own buffer object (opaque), null while the device has not made one.
    virtual void* GetNative() const;
    // The whole buffer, no flags; null when locking fails.
    virtual void* Lock();
    virtual void Unlock();

    int GetCount() const { return _count; }
    int GetElementSize() const { return _elementSize; }
    // Raises by one at every Unlock: the device re-uploads when it differs from what it uploaded.
    unsigned GetRevision() const { return _revision; }
    const uint8_t* GetBytes() const { return _bytes.data(); }
    size_t GetByteSize() const { return _bytes.size(); }

    // The device attaches its buffer object here; the deleter frees it with the buffer.
    void SetNative(void* native, void (*deleter)(void*));

  private:
    int _count;
    int _elementSize;
    std::vector<uint8_t> _bytes;
    unsigned _revision = 0;
    bool _isLocked = false;
    void* _native = nullptr;
    void (*_nativeDeleter)(void*) = nullptr;
};

class VertexBufferD3D9 final : public DeviceBuffer
{
  public:
    // kind 0: position, normal, uv (32 bytes); 1: three weights (48); 2: four weights (52).
    VertexBufferD3D9(int kind, int elementSize, int count);
    int GetKind() const { return _kind; }
    // Direct3D vertex format of the kind: 0x112, 0x111C or 0x111E.
    uint32_t GetFVF() const;

  private:
    int _kind;
};

class IndexBufferD3D9 final : public DeviceBuffer
{
  public:
    IndexBufferD3D9(bool wide, int count);
};

constexpr int VERTEX_KIND_MESH = 0;
constexpr int VERTEX_KIND_BLEND3 = 1;
constexpr int VERTEX_KIND_BLEND4 = 2;
constexpr uint32_t FVF_MESH = 0x112;
constexpr uint32_t FVF_MESH_BLEND3 = 0x111C;
constexpr uint32_t FVF_MESH_BLEND4 = 0x111E;
// Primitive kinds of DrawMeshVertexBuffer and DrawMeshBuffers: 0 points, 1 lines, 2 line strip,
// 3 triangle list, 4 triangle strip.
constexpr int PRIMITIVE_POINT_LIST = 0;
constexpr int PRIMITIVE_LINE_LIST = 1;
constexpr int PRIMITIVE_LINE_STRIP = 2;
constexpr int PRIMITIVE_TRIANGLE_LIST = 3;
constexpr int PRIMITIVE_TRIANGLE_STRIP = 4;

} // namespace SceneGraph
