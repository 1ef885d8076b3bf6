#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace Render
{
class Texture;
struct Image;
} // namespace Render

// One dirt blot on the tank glass, or one kind of blot from the panels file. The texture is a
// private copy whose pixels stay in memory, so that the sponge can erase them; copies of a blot
// share it. Main thread.
struct DirtBlot
{
    boost::shared_ptr<Render::Texture> texture;
    float weight = 0.0f;
    int width = 0;
    int height = 0;
    // Corner of the picture on the screen (y up, as the screen's coordinates).
    FPoint position;
    float initialPixels = 0.0f;
    float remainingPixels = 0.0f;
    std::string path;
    // 2 solid; 1 once mostly erased, then falling by one per second.
    float fade = 2.0f;

    // Clears the alpha of every footprint pixel around the point that lies on an opaque pixel of
    // the picture; the count of pixels cleared.
    int Erase(const IPoint& point);
};

// The program-wide values of the dirt: the sponge's footprint and the share of pixels left at
// which a blot starts to fade.
namespace TankDirt
{
constexpr int MAX_FOOTPRINT = 4015;

struct Footprint
{
    std::vector<IPoint> offsets;
    int width = 0;
    int height = 0;
};

Footprint& GetFootprint();
// The opaque pixels of the image, column by column, as offsets from its centre; at most
// MAX_FOOTPRINT. An image of fewer than four bytes a pixel gives no offsets.
void SetFootprint(const Render::Image& image);
float GetClearThreshold();
void SetClearThreshold(float threshold);

// A private texture of the picture at the path, pixels kept; null when it has no pixels.
boost::shared_ptr<Render::Texture> MakePrivateTexture(const std::string& path);
} // namespace TankDirt
