// The pictures the fish and their food draw with: the soft shadow under every fish, the food
// flakes the food panel drops and the flakes' shadow.
#include "Catalogue.h"
#include "ContentKit.h"

#include <algorithm>

#include <cmath>

namespace Content
{
namespace
{
// A dark ellipse whose alpha falls off smoothly towards its rim.
Picture SoftShadow(int w, int h, uint8_t maximumAlpha)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            const float dx = (x + 0.5f - w / 2.0f) / (w / 2.0f);
            const float dy = (y + 0.5f - h / 2.0f) / (h / 2.0f);
            const float d = std::sqrt(dx * dx + dy * dy);
            const float a = std::max(0.0f, 1.0f - d);
            p.Set(x, y, uint32_t(uint8_t(maximumAlpha * a * a)) << 24 | 0x101820u);
        }
    }
    return p;
}

// A round flake with a lighter speck, ragged by noise at the rim.
Picture Flake(uint32_t color, uint32_t seed)
{
    const int size = 24;
    Picture p(size, size);
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            const float dx = x + 0.5f - size / 2.0f, dy = y + 0.5f - size / 2.0f;
            const float rim = 10.0f + 2.0f * (ValueNoise(seed, float(x), float(y), 4.0f) - 0.5f);
            const float coverage = std::min(1.0f, std::max(0.0f, rim - std::sqrt(dx * dx + dy * dy)));
            if (coverage <= 0.0f)
                continue;
            const float light = std::max(0.0f, 1.0f - std::sqrt((dx + 3) * (dx + 3) + (dy + 3) * (dy + 3)) / 6.0f);
            p.Blend(x, y, Mix(0xFF000000u | color, 0xFFFFF0C0u, 0.6f * light), coverage);
        }
    }
    return p;
}

void Add(Output& out, const std::string& id, const Picture& picture)
{
    const std::string path = "textures/fish/" + id;
    WritePng(out, path, picture);
    TextureEntries().push_back({id, path, "Fishes", false});
}
} // namespace

void WriteFishPictures(Output& out)
{
    Add(out, "FishShadow", SoftShadow(128, 64, 140));
    Add(out, "FoodPanelFoodPieceShadow", SoftShadow(32, 32, 200));
    Add(out, "FoodPiece1", Flake(0xE07A20u, 901));
    Add(out, "FoodPiece2", Flake(0x70B040u, 902));
    Add(out, "FoodPiece3", Flake(0xC83838u, 903));
}
} // namespace Content
