/*
 * Holds the bytes of a vertex or index buffer in memory. Lock hands them out for writing and
 * Unlock ends the write and raises the revision; one lock can be open at a time. The device's own
 * object is attached through SetNative and freed by its deleter when replaced or when the buffer
 * is destroyed.
 */
#include "render/scene/DeviceBuffer.h"

#include <algorithm>

namespace SceneGraph
{

// Negative arguments become 0, which gives an empty buffer whose Lock returns null.
DeviceBuffer::DeviceBuffer(int count, int elementSize)
    : _count(std::max(count, 0)), _elementSize(std::max(elementSize, 0)),
      _bytes(size_t(_count) * size_t(_elementSize), 0)
{
}

DeviceBuffer::~DeviceBuffer()
{
    if (_native && _nativeDeleter)
        _nativeDeleter(_native);
}

void* DeviceBuffer::GetNative() const
{
    return _native;
}

void* DeviceBuffer::Lock()
{
    if (_isLocked || _bytes.empty())
        return nullptr;
    _isLocked = true;
    return _bytes.data();
}

void DeviceBuffer::Unlock()
{
    if (!_isLocked)
        return;
    _isLocked = false;
    ++_revision;
}

void DeviceBuffer::SetNative(void* native, void (*deleter)(void*))
{
    if (_native && _nativeDeleter)
        _nativeDeleter(_native);
    _native = native;
    _nativeDeleter = deleter;
}

VertexBufferD3D9::VertexBufferD3D9(int kind, int elementSize, int count) : DeviceBuffer(count, elementSize), _kind(kind)
{
}

uint32_t VertexBufferD3D9::GetFVF() const
{
    switch (_kind)
    {
    case VERTEX_KIND_BLEND3:
        return FVF_MESH_BLEND3;
    case VERTEX_KIND_BLEND4:
        return FVF_MESH_BLEND4;
    // Any other kind is taken as the plain mesh format.
    default:
        return FVF_MESH;
    }
}

IndexBufferD3D9::IndexBufferD3D9(bool wide, int count) : DeviceBuffer(count, wide ? 4 : 2) {}

} // namespace SceneGraph
