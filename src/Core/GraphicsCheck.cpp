/*
 * Holds one replaceable probe and turns its verdict into a log line and a go or no-go answer.
 */
#include "Core/GraphicsCheck.h"

#include "Core/Log.h"

namespace
{
GraphicsProbe& Probe()
{
    // A function-local static is built on first use, so a probe may be installed even during
    // static initialisation.
    static GraphicsProbe probe;
    return probe;
}
} // namespace

void SetGraphicsProbe(GraphicsProbe probe)
{
    Probe() = std::move(probe);
}

bool CheckDirectXVersion()
{
    std::string detail;
    // Calling an empty std::function throws, so a missing probe is turned into Unknown, which
    // passes with detail left empty.
    const GraphicsSupport support = Probe() ? Probe()(detail) : GraphicsSupport::Unknown;
    switch (support)
    {
    case GraphicsSupport::Supported:
        WriteMessage("Graphics check: " + (detail.empty() ? std::string("OpenGL 2.1 available") : detail));
        return true;
    case GraphicsSupport::Unsupported:
        WriteError("Required OpenGL 2.1 or later" + (detail.empty() ? std::string() : ": " + detail));
        return false;
    case GraphicsSupport::Unknown:
    default:
        WriteMessage("Graphics check: cannot tell whether OpenGL 2.1 is available" +
                     (detail.empty() ? std::string() : " (" + detail + ")") + "; starting anyway");
        return true;
    }
}
