/*
 * Hands food out to the fish through a callback, and passes resource loading and release on to the
 * plants and decorations of an item list.
 */
#include "game/tank/TankServices.h"

#include "Core/math/MathUtils.h"
#include "game/data/GameHelpers.h"
#include "game/tank/Beauty.h"

#include <cmath>

void ShareFood(int fishCount, int amount, const std::function<float(int index, int share)>& takeSatiety)
{
    if (fishCount <= 0 || !takeSatiety)
        return;
    const float average = float(amount) / float(fishCount);
    int remaining = amount;
    for (int i = 0; i < fishCount && remaining > 0; ++i)
    {
        int share = remaining;
        if (float(remaining) > average)
        {
            // For 100 units and 4 fish the average is 25 and f is 4, so a share falls between 21
            // and 28 while RandomUnit stays below 1.
            const float f = std::round(average * 0.15f);
            share = int(average + float(int(RandomUnit() * 2.0f * f)) - f);
        }
        share = math::ClampInt(0, 100, share);
        // Only what was taken is subtracted, so a full fish's share passes to the later ones.
        // Fractions are dropped: 7.9 taken counts as 7.
        remaining -= int(takeSatiety(i, share));
    }
}

namespace
{
void EachDecoration(const std::vector<BaseTankItemPtr>& items, const std::function<void(Beauty&)>& act)
{
    for (const BaseTankItemPtr& item : items)
    {
        const std::string type = item->GetType();
        if (type != "plant" && type != "beauty")
            continue;
        if (auto* beauty = dynamic_cast<Beauty*>(item.get()))
            act(*beauty);
    }
}
} // namespace

void UploadDecorationResources(const std::vector<BaseTankItemPtr>& items)
{
    EachDecoration(items, [](Beauty& beauty) { beauty.UploadResources(); });
}

void ReleaseDecorationResources(const std::vector<BaseTankItemPtr>& items)
{
    EachDecoration(items, [](Beauty& beauty) { beauty.ReleaseResources(); });
}
