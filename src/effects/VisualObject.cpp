#include "effects/VisualObject.h"

namespace
{
// Ids are never reused during a run.
int nextUniqueId = 0;
} // namespace

VisualObject::VisualObject() : _uniqueId(nextUniqueId++)
{
}

VisualObject::~VisualObject() = default;

void VisualObject::MouseHover(const IPoint&)
{
}

void VisualObject::Pause()
{
}

void VisualObject::Resume()
{
}

void VisualObject::UploadResources()
{
}

void VisualObject::ReleaseResources()
{
}
