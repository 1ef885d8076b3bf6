#pragma once

#include "Core/FPoint.h"
#include "game/screen/ScreenTank.h"
#include "game/widgets/Panel.h"
#include "game/widgets/TextPrinter.h"
#include "gui/EffectHolder.h"

#include <boost/shared_ptr.hpp>

#include <functional>
#include <string>
#include <vector>

class Achievement;

namespace Render
{
class Texture;
}

// The active player's achievement record of the id; null when the profile lacks it (nothing is
// added to the profile then, so a later save never meets an empty record).
boost::shared_ptr<Achievement> GetPlayerAchievement(int id);

// A flying "+N" gain text as the money panel keeps it; the popups library makes the real ones
// (the program installs the maker at start-up), without one no text flies.
class ScreenFlyText
{
  public:
    virtual ~ScreenFlyText() = default;
    virtual void Update(float dt) = 0;
    virtual void Draw() = 0;
    virtual bool IsFinished() const = 0;
};
typedef boost::shared_ptr<ScreenFlyText> ScreenFlyTextPtr;
typedef std::function<ScreenFlyTextPtr(const FPoint& start, int amount, const FPoint& direction,
                                       const std::string& icon, float delay, bool coins)>
    ScreenFlyTextMaker;
// Updates every text and drops the finished ones.
void UpdateScreenFlyTexts(std::vector<ScreenFlyTextPtr>& texts, float dt);

// The money counter of the tank screen (panels-file kind "money" builds the shells variant): the
// shown value rolls towards the player's "Money" digit by digit with a counting sound, the gain
// texts fly over the panels, collected coins sparkle on arrival. AddMoney books coin income with
// the coin achievement and the "MoneyEarned" statistic. Main thread only.
class MoneyPanel : public Panel, public ScreenPanelExtras
{
  public:
    explicit MoneyPanel(int drawPriority);
    ~MoneyPanel() override;

    static void SetFlyTextMaker(ScreenFlyTextMaker maker);
    // A fly text in the money letters from the maker set, or null without one.
    static ScreenFlyTextPtr MakeFlyText(const FPoint& start, int amount, const FPoint& direction,
                                        const std::string& icon, float delay, bool coins);

    void Load(const TiXmlElement* element) override;
    void Draw(IPoint& offset, float factor) override;
    bool MouseDown(IPoint& point) override;
    void Update(float dt) override;
    bool HitTest(const IPoint& point) override;
    void MouseWheel(int steps) override;
    void AcceptMessage(const Message& message) override;
    void UpdateContent(float dt) override;
    int GetHoverState(const IPoint& point) override;

    void UpdateOverPanels(float dt) override { UpdateFlyTexts(dt); }
    void DrawOverPanels() override { DrawFlyTexts(); }

    // Money is held within 0..10,000,000.
    void AddMoney(int amount);
    void UpdateFlyTexts(float dt);
    void DrawFlyTexts();
    // Rolls shown towards target; true while it moved or the sound still had to stop.
    bool CountTowards(int& target, float& shown, float dt);
    // The developer cheat's shells: held within 0..1000, silently.
    void AddShellsClamped(int delta);

    float GetShownMoney() const { return _shownMoney; }
    std::string GetMoneyText() const;
    size_t GetFlyTextCount() const { return _flyTexts.size(); }
    bool IsBlinking() const { return _blinking; }
    int GetSoundChannel() const { return _channel; }
    float GetSoundVolume() const { return _volume; }

  protected:
    void LoadMoneyPart(const TiXmlElement* element);
    void AddFlyText(const Message& message, bool coins);

    int _channel = -1;
    float _volume = 0.0f;
    Render::Texture* _background = nullptr;
    FPoint _backgroundPosition;
    Render::Texture* _coin = nullptr;
    FPoint _coinPosition;
    TextPrinterPtr _moneyText;
    std::vector<ScreenFlyTextPtr> _flyTexts;
    EffectHolder _effects;
    float _shownMoney = 0.0f;
    float _blinkTime = 0.0f;
    bool _blinking = false;
};

// The money counter with the player's shells beside it; shells roll at half the speed.
class JewelryPanel : public MoneyPanel
{
  public:
    explicit JewelryPanel(int drawPriority);
    ~JewelryPanel() override;

    void Load(const TiXmlElement* element) override;
    void Draw(IPoint& offset, float factor) override;
    void AcceptMessage(const Message& message) override;
    void UpdateContent(float dt) override;

    // Unbounded, with the "ShellCounter" sound.
    void AddShells(int delta);
    float GetShownShells() const { return _shownShells; }
    std::string GetShellsText() const { return _shellsText ? _shellsText->text : std::string(); }

  private:
    Render::Texture* _shells = nullptr;
    FPoint _shellsPosition;
    TextPrinterPtr _shellsText;
    EffectHolder _shellEffects;
    float _shownShells = 0.0f;
};
