#pragma once

#include "Core/IPoint.h"
#include "Core/math/SmoothChangable.h"
#include "game/widgets/Panel.h"
#include "game/widgets/TextPrinter.h"
#include "gui/EffectHolder.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class UsualButton;
namespace Render
{
class Texture;
}

// The hidden-object screen's menu panel: one button that opens the in-level game menu while a
// level is played.
class ISpyMenuPanel : public Panel
{
  public:
    ISpyMenuPanel();
    ~ISpyMenuPanel() override;

    void Load(const TiXmlElement* element) override;
    void Draw(IPoint& offset, float factor) override;
    bool MouseDown(IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void Update(float dt) override;
    bool HitTest(const IPoint& point) override;
    void AcceptMessage(const Message& message) override;
    int GetHoverState(const IPoint& point) override;

    boost::shared_ptr<UsualButton> button;
};

// One letter of a figure and the centre it is drawn at.
struct ISpyLetter
{
    std::string text;
    FPoint position;
};

// The money earned on the level as an eased counter beside a coin, the level caption, and the
// shell slots that light up as shells arrive; it hands out the slots' target points.
class ISpyMoneyPanel : public Panel
{
  public:
    ISpyMoneyPanel();
    ~ISpyMoneyPanel() override;

    void Load(const TiXmlElement* element) override;
    void Draw(IPoint& offset, float factor) override;
    bool MouseDown(IPoint& point) override;
    void Update(float dt) override;
    bool HitTest(const IPoint& point) override;
    void AcceptMessage(const Message& message) override;

    void DrawBackground();
    void DrawContent();
    void Reset();
    // Ignored when the money would fall below 0; restarts the one-second count.
    void AddMoney(int delta);
    int GetMoney() const { return moneyTarget; }
    int GetShells() const { return shellCount; }
    void SetStage(int n);
    void AddShell();
    // The target point of slot i.
    FPoint SlotTarget(int i) const;
    std::vector<ISpyLetter> SplitTextToLetters() const;
    // The font of the money figure's text (the default font without one).
    Render::FontId MoneyFont() const;

    bool backgroundOnly = false;
    Render::Texture* coinTexture = nullptr;
    EffectHolder effects;
    SmoothChangable<int> money{0, 1.0f, 0.0f, 1.0f, false};
    int moneyTarget = 0;
    IPoint moneyPosition;
    std::string moneyTextId;
    int stage = 0;
    std::string stageTextId;
    std::string stageText;
    FPoint stagePosition;
    // The figure and the caption, each in the style (font, scale, alignment) of its text id.
    TextPrinterPtr moneyLabel;
    TextPrinterPtr stageLabel;
    std::vector<bool> shellSlots;
    int shellCount = 0;
    IPoint shellsPosition{215, 736};
    Render::Texture* backgroundTexture = nullptr;
    Render::Texture* topTexture = nullptr;
    Render::Texture* shellOnTexture = nullptr;
    Render::Texture* shellOffTexture = nullptr;
    IPoint halfSize;
    float counterVolume = 0.0f;
    int counterChannel = -1;
};
typedef boost::shared_ptr<ISpyMoneyPanel> ISpyMoneyPanelPtr;
