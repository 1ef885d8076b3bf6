#pragma once

#include "Core/FPoint.h"

#include <boost/shared_ptr.hpp>

#include <vector>

class Beauty;
class BeautyMover;
class DisplayFish;
class GameInfo;

namespace Render
{
class Target;
class Texture;
} // namespace Render

// One thing a new rank unlocks, shown by the experience and rank-up popups: a fish rendered
// into its own target (kind 0), a picture (1), a store item in its button (2) or a decoration
// (3). The popups fill the members, sort by kind and draw each at its anchor. Main thread.
class RankUpIcon
{
  public:
    RankUpIcon();
    ~RankUpIcon();

    void Draw(const FPoint& position);
    // Keeps a kind-0 icon's fish alive and renders it into fishImage; the frame's result, or 0.
    int Update(float dt);
    static bool CompareByKind(boost::shared_ptr<RankUpIcon> a, boost::shared_ptr<RankUpIcon> b);

    int kind = 1;
    int index = 0;
    Render::Texture* picture = nullptr;
    Render::Texture* overlay = nullptr;
    // Made by the render device for a kind-0 icon; the icon deletes it.
    Render::Target* fishImage = nullptr;
    // Owned by the popup's decoration mover, or by the icon's own mover.
    Beauty* decoration = nullptr;
    // The fish a kind-0 icon renders; owned by the icon.
    boost::shared_ptr<DisplayFish> fish;
    // The decoration a kind-3 icon made for itself.
    boost::shared_ptr<BeautyMover> mover;
};

typedef boost::shared_ptr<RankUpIcon> RankUpIconPtr;

// What the rank unlocks, in the popups' order: its fish (display fish rendered into 256 x 256
// targets), its decorations, then its purchasable backgrounds.
std::vector<RankUpIconPtr> CreatePopupFishes(GameInfo& game, int rank);
