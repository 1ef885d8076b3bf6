// What some items of the hidden-object levels carry besides their picture: other names the level
// may ask for them by, the kind of motion or hover effect of their "attributes", and the shadows
// and overlays that belong to them.
#pragma once

#include <string>
#include <vector>

namespace Content
{
struct ItemExtras
{
    std::string attributes;              // the item's "attributes" element, or empty
    std::string before;                  // scene objects drawn under the item (its shadows)
    std::string after;                   // scene objects drawn over the item (its overlays)
    std::vector<std::string> otherNames; // names after the first, in both languages
};

// The extras of one item of a level: its id, first name, place (screen points, y up) and the
// scale of its picture.
ItemExtras LevelItemExtras(const std::string& levelId, const std::string& itemId, const std::string& name, int x,
                           int y, float scale);
} // namespace Content
