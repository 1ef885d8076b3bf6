#pragma once

#include "Core/IPoint.h"

#include <memory>
#include <string>

// The hover tooltips of the tank screen's panels. The tooltip board belongs to the popups, which
// this library does not see: the program hands the screen an implementation at start-up (until it
// does, tooltips are silently left out). Main thread.
class ScreenTooltips
{
  public:
    virtual ~ScreenTooltips() = default;
    // Asks for the tooltip of the id with the text for this frame; it shows after the delay.
    virtual void Show(const std::string& id, const std::string& textId, float showDelay) = 0;
    // Asks for this frame for a tooltip with the text whose arrow points at the anchor (design
    // coordinates): direction 0 left of it, 1 below, 2 right, 3 above; tooltips of one group take
    // over from each other without fading out; the extra size widens the board, the scale sizes it.
    virtual void ShowAt(const std::string& /*textId*/, const IPoint& /*anchor*/, int /*direction*/, float /*showDelay*/,
                        const std::string& /*group*/, const IPoint& /*extraSize*/, float /*scale*/)
    {
    }
    virtual void Update(float dt) = 0;
    virtual void Hide() = 0;
    // Called instead of Update while another layer lies over the tank screen: hides the tooltip
    // unless that layer runs it itself (the encyclopedia's, for one).
    virtual void HideUnder() { Hide(); }
    virtual void Draw() = 0;

    // Asks the implementation set for the tooltip of the id while the pointer is over what it
    // explains (nothing when none is set).
    static void ShowWhile(bool hovered, const std::string& id, const std::string& textId, float showDelay);

    static void Set(std::unique_ptr<ScreenTooltips> tooltips);
    // The implementation set, or null; null too while the tank screen's panels lie under the
    // open store (a Covered scope), so that a button hidden there asks for nothing.
    static ScreenTooltips* Get();

    // While it lives, the panels updated under the open store reach no tooltips.
    class Covered
    {
      public:
        explicit Covered(bool covered);
        ~Covered();
        Covered(const Covered&) = delete;
        Covered& operator=(const Covered&) = delete;

      private:
        bool _before;
    };
};
