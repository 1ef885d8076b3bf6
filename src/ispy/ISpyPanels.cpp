/*
 * Implements the two panels of the hidden-object screen: the menu button and the money display
 * with its shell slots. The menu panel forwards input to its button and turns a press or Escape
 * into a message that opens the game menu, provided the screen reports that a level is being
 * played. The money panel keeps a target sum beside an eased value: game logic and the letter
 * split read the target, while drawing and the counting sound follow the eased value. Shells take
 * two steps, first a request for a target point and later AddShell, which lights a slot. The money
 * panel is drawn in two passes, background and content, chosen by a flag.
 */
#include "ispy/ISpyPanels.h"
#include "ispy/ISpyWidget.h"

#include "Core/InputSystemImpl.h"
#include "Core/Message.h"
#include "Core/MessageManager.h"
#include "Core/Xml.h"
#include "audio/AudioManager.h"
#include "effects/ParticleEffect.h"
#include "game/data/GameInfo.h"
#include "game/widgets/Button.h"
#include "game/widgets/ScreenOverlays.h"
#include "game/widgets/TextPrinter.h"
#include "gui/Widget.h"
#include "ispy/ISpyCommon.h"
#include "ispy/ISpyField.h"
#include "ispy/ISpyTutorial.h"
#include "render/Texture.h"
#include "resources/BitmapFont.h"
#include "resources/ResourceRegistry.h"
#include "resources/TText.h"
#include "resources/TextPrinting.h"

#include <algorithm>

namespace
{
// A missing coordinate counts as 0, so an element without "x" and "y" sits at the origin its
// caller uses.
IPoint PointOf(const TiXmlElement* element)
{
    return IPoint(Xml::ElemIntAttrOr(element, "x", 0), Xml::ElemIntAttrOr(element, "y", 0));
}

// In these two appearance states the panels refuse clicks and hit tests, and the menu panel
// reports no hover. Drawing, updating and mouse moves do not ask for it.
bool Hidden(const Panel& panel)
{
    return panel.GetAppearanceState() == 3 || panel.GetAppearanceState() == 4;
}

Render::Texture* Texture(const char* name)
{
    return Core::ResourceRegistry::Instance().GetTexture(name, true);
}

} // namespace

// ---------------------------------------------------------------- menu panel

ISpyMenuPanel::ISpyMenuPanel() : Panel(0) {}

ISpyMenuPanel::~ISpyMenuPanel() = default;

void ISpyMenuPanel::Load(const TiXmlElement* element)
{
    Panel::Load(element);
    _name = "ISpyMenuPanel";
    if (const TiXmlElement* child = element ? element->FirstChildElement("button") : nullptr)
    {
        // The button's place in the XML is relative to the panel, so _position is added, and
        // Panel::Load has to run before this. With the panel at (100, 50) and a child at (10, 5)
        // the button is built at (110, 55).
        IPoint at = PointOf(child);
        button.reset(new UsualButton(Xml::ElemStringAttrOr(child, "name", "Match3Menu"),
                                     IPoint(at.x + _position.x, at.y + _position.y), 3.0f, "ButtonMainMenu", false,
                                     -1));
    }
}

// Offset and factor are ignored because the button already holds its final screen position.
void ISpyMenuPanel::Draw(IPoint&, float)
{
    if (button)
        button->Draw();
}

bool ISpyMenuPanel::MouseDown(IPoint& point)
{
    return !Hidden(*this) && button && button->MouseDown(point);
}

void ISpyMenuPanel::MouseMove(const IPoint& point)
{
    if (button)
        button->MouseMove(point);
}

void ISpyMenuPanel::MouseUp(const IPoint& point)
{
    if (!Hidden(*this) && button)
        button->MouseUp(point);
}

void ISpyMenuPanel::Update(float dt)
{
    Panel::Update(dt);
    if (button)
        button->Update(dt);
}

bool ISpyMenuPanel::HitTest(const IPoint& point)
{
    return !Hidden(*this) && button && button->HitTest(point);
}

void ISpyMenuPanel::AcceptMessage(const Message& message)
{
    Panel::AcceptMessage(message);
    // A button press and the Escape key share one path, so the state checks below apply to both.
    const bool open = (button && button->IsUpMessage(message)) || message.is("Escape");
    if (open)
    {
        GUI::Widget* screen = ISpyScene::FindScreenWidget();
        if (!screen)
            return;
        // The level editor takes Escape for itself (its dialogs and lists): no game menu there.
        const ISpyWidget* play = dynamic_cast<const ISpyWidget*>(screen);
        if (message.is("Escape") && play && play->GetField() && play->GetField()->IsEditorMode())
            return;
        // The screen is asked for its state, and the menu opens only when the answer is "Game".
        // The variable's presence is tested first, so a reply without "State" also means no menu.
        Message state = screen->QueryState(Message("Game"));
        if (!state.getVariables().findName("State") || state.getVariables().getString("State") != "Game")
            return;
        // The popup is told which layer and widget called it; these names must match those the
        // screen is registered under.
        Message init("GameMenuPopupLayer", std::string("Init"));
        init.getVariables().setString("name", "GameMenuPopup");
        init.getVariables().setString("callingLayerName", "ISpyLayer");
        init.getVariables().setString("callingWidgetName", "ISpyWidget");
        Core::GetMessageManager().putMessage(init);
    }
    else if (message.is("Set_STATE_APPEARANCE") && button)
        button->ResetState();
}

int ISpyMenuPanel::GetHoverState(const IPoint& point)
{
    return (Hidden(*this) || !button) ? 0 : button->GetHoverState(point);
}

// ---------------------------------------------------------------- money panel

ISpyMoneyPanel::ISpyMoneyPanel() : Panel(0)
{
    // The textures are looked up once here, and each use tests for null, so a missing picture
    // leaves out just that part of the panel.
    coinTexture = Texture("CoinWithShade");
    backgroundTexture = Texture("ISpyMoneyPanelBackground");
    topTexture = Texture("ISpyMoneyPanelTop");
    shellOnTexture = Texture("ISpyShellActive");
    shellOffTexture = Texture("ISpyShell_Inactive");
}

// The counting sound may still be running when the panel goes away, and with the panel gone
// nothing else here would stop it.
ISpyMoneyPanel::~ISpyMoneyPanel()
{
    if (counterChannel >= 0 && MM::AudioManager::Instance().IsPlaying(counterChannel))
        MM::AudioManager::Instance().StopSample(counterChannel);
}

void ISpyMoneyPanel::Load(const TiXmlElement* element)
{
    Panel::Load(element);
    _name = "ISpyMoneyPanel";
    // _position is the panel's centre; half the background's size leads from it to the top left
    // corner in Draw and HitTest. The halves are whole numbers, so a width of 301 gives 150.
    if (backgroundTexture)
    {
        IRect rect = backgroundTexture->GetBitmapRect();
        halfSize = IPoint(rect.width / 2, rect.height / 2);
    }
    if (!element)
        return;
    if (const TiXmlElement* child = element->FirstChildElement("stage"))
    {
        stageTextId = Xml::ElemStringAttrOr(child, "textId", "");
        IPoint at = PointOf(child);
        // The caption's place is relative to the panel, whereas the money and shell positions
        // below are taken as they stand, in screen coordinates.
        stagePosition = FPoint(static_cast<float>(at.x + _position.x), static_cast<float>(at.y + _position.y));
        stageLabel.reset(new TextPrinter(stageTextId, "", stagePosition));
    }
    if (const TiXmlElement* child = element->FirstChildElement("money"))
    {
        moneyTextId = Xml::ElemStringAttrOr(child, "textId", "");
        moneyPosition = PointOf(child);
        moneyLabel.reset(new TextPrinter(moneyTextId, "0", FPoint()));
    }
    if (const TiXmlElement* child = element->FirstChildElement("shells"))
    {
        shellsPosition = PointOf(child);
        // A negative count is raised to 0, as it would otherwise turn into a huge unsigned size
        // for assign.
        shellSlots.assign(std::max(0, Xml::ElemIntAttrOr(child, "count", 3)), false);
    }
    counterVolume = 0.0f;
    counterChannel = -1;
}

// The eased value and its target are cleared together, as are the lit slots and the number of
// points handed out; clearing one alone would leave the pair disagreeing.
void ISpyMoneyPanel::Reset()
{
    money.SetValue(0);
    moneyTarget = 0;
    std::fill(shellSlots.begin(), shellSlots.end(), false);
    shellCount = 0;
}

void ISpyMoneyPanel::AddMoney(int delta)
{
    // The sum builds on the target, not on the figure shown: if 70 is on display on the way to
    // 100, adding 50 leads to 150. A change that would go below 0 is dropped whole, not clamped:
    // 30 with -50 stays 30.
    int total = moneyTarget + delta;
    if (total < 0)
        return;
    moneyTarget = total;
    money.ChangeTo(total);
}

void ISpyMoneyPanel::SetStage(int n)
{
    std::string caption =
        stageTextId.empty() ? std::string() : TText(Core::ResourceRegistry::Instance().GetText(stageTextId)).ToString();
    stageText = caption + " " + std::to_string(n);
    // Draw also reads the stage number: the shell slots are not drawn on stage 1.
    stage = n;
    if (stageLabel)
    {
        // The new text may have another width, so the alignment is worked out again.
        stageLabel->text = stageText;
        stageLabel->UpdateAlignment();
    }
}

FPoint ISpyMoneyPanel::SlotTarget(int i) const
{
    // Slots are 23 pixels apart, the same step Draw uses, and 10 leads from a slot's corner to the
    // point aimed at. With the default row at (215, 736), slot 2 gives (271, 746). The index is
    // not checked against the number of slots.
    return FPoint(static_cast<float>(shellsPosition.x + 23 * i + 10), static_cast<float>(shellsPosition.y + 10));
}

void ISpyMoneyPanel::AddShell()
{
    // Lights the first dark slot and stops. When all are lit there is no sound or effect, but the
    // tutorial steps below still run.
    for (size_t i = 0; i < shellSlots.size(); ++i)
    {
        if (shellSlots[i])
            continue;
        shellSlots[i] = true;
        MM::AudioManager::Instance().PlaySample("ispy_shell_hit", false, 1.0f, 1.0f, false);
        if (ParticleEffect* effect = dynamic_cast<ParticleEffect*>(effects.AddEffect("GetShell")))
        {
            // The effect is moved before it is reset, so that it starts at the slot.
            effect->SetPosition(SlotTarget(static_cast<int>(i)));
            effect->Reset();
        }
        break;
    }
    GameInfo* game = GameInfo::Current();
    const int n = game ? game->getLocalInt("AbsoluteLevelNumber", 0) : 0;
    // The first two levels each show their own tutorial step and disable the helper belonging to
    // the other: level 1 shows 6 and disables 16, level 2 the reverse.
    if (n == 1)
    {
        ShowISpyTutorialStep(6);
        if (game)
            game->SetISpyHelperDisabled(16, true);
    }
    else if (n == 2)
    {
        ShowISpyTutorialStep(16);
        if (game)
            game->SetISpyHelperDisabled(6, true);
    }
    // Without a game n is 0, so these helpers are disabled in that case as well.
    if (n < 3)
        for (int id : {7, 13, 15, 14})
            SetTutorialHelperDisabled(id, true);
}

void ISpyMoneyPanel::AcceptMessage(const Message& message)
{
    if (message.is("GetNextShellPos"))
    {
        // The count goes up when a point is handed out, not when a shell lands. Two requests in a
        // row therefore get slots 0 and 1 even though neither is lit yet, and shells in flight do
        // not share a target.
        Message answer("ItemSetNextShellPos");
        answer.getVariables().setFPoint("pos", SlotTarget(shellCount));
        ISpyScene::SendToScreen(answer);
        ++shellCount;
    }
    Panel::AcceptMessage(message);
}

bool ISpyMoneyPanel::HitTest(const IPoint& point)
{
    if (Hidden(*this) || !backgroundTexture)
        return false;
    // Turns the screen point into a bitmap point, so transparent parts of the background do not
    // count as a hit. With the centre at (300, 700) and half sizes (150, 40), the point (160, 665)
    // becomes (10, 5).
    return backgroundTexture->IsOpaqueAt(
        IPoint(point.x + halfSize.x - _position.x, point.y + halfSize.y - _position.y));
}

// A click has no action here; the result only tells whether the panel's picture was hit.
bool ISpyMoneyPanel::MouseDown(IPoint& point)
{
    return HitTest(point);
}

void ISpyMoneyPanel::Update(float dt)
{
    Panel::Update(dt);
    money.Update(dt);
    // The shell row's tooltip; on this screen the panel alone keeps the tooltip running.
    if (ScreenOverlays* overlays = ScreenOverlays::Get())
    {
        const IPoint mouse = Core::GetInputSystem().GetMousePos();
        // The area is 70 by 20 pixels, which fits the three default slots at 23 pixels each. It
        // does not grow with the "count" attribute.
        if (mouse.x > shellsPosition.x && mouse.x < shellsPosition.x + 70 && mouse.y > shellsPosition.y &&
            mouse.y < shellsPosition.y + 20)
            overlays->ShowTooltip("ISpyShells", "ISpyShellsTooltip", 0.2f);
        overlays->UpdateTooltip(dt);
    }
    MM::AudioManager& audio = MM::AudioManager::Instance();
    if (money.IsChanging())
    {
        // The sound starts once per count and its channel is remembered; a negative channel means
        // that none is running.
        if (counterChannel < 0)
        {
            counterChannel = audio.PlaySample("MoneyCounter", true, 1.0f, 1.0f, false);
            counterVolume = 0.0f;
        }
        // Fades in by 2.0 per second up to 0.7, so full volume is reached after 0.35 s.
        counterVolume = std::min(0.7f, std::max(0.0f, counterVolume + 2.0f * dt));
        // If the channel has stopped playing by itself, it is forgotten, and the next update
        // starts the sound again while the money is still changing.
        if (counterChannel >= 0 && audio.IsPlaying(counterChannel))
            audio.SetSampleVolume(counterChannel, counterVolume);
        else
            counterChannel = -1;
    }
    else
    {
        if (counterChannel >= 0 && audio.IsPlaying(counterChannel))
            audio.StopSample(counterChannel);
        counterVolume = 0.0f;
        counterChannel = -1;
    }
}

void ISpyMoneyPanel::DrawBackground()
{
    // Draw reads this flag to pick its pass, so it must be set before BeginDraw; DrawContent sets
    // it back.
    backgroundOnly = true;
    IPoint origin(0, 0);
    BeginDraw(origin, 1.0f);
}

void ISpyMoneyPanel::DrawContent()
{
    backgroundOnly = false;
    IPoint origin(0, 0);
    BeginDraw(origin, 1.0f);
}

void ISpyMoneyPanel::Draw(IPoint&, float)
{
    const IPoint corner(_position.x - halfSize.x, _position.y - halfSize.y);
    if (backgroundOnly)
    {
        if (backgroundTexture)
        {
            backgroundTexture->Bind(0, 0);
            backgroundTexture->DrawIPoint(corner);
        }
        return;
    }
    const std::string figure = std::to_string(money.GetValue());
    // Measured as a row of zeros with the same number of digits, so the coin stays put while the
    // digits run and moves only when their number changes: "187" and "942" both measure as "000".
    const int w = Render::GetStringWidth(std::string(figure.size(), '0'), MoneyFont());
    if (coinTexture)
    {
        IRect coin = coinTexture->GetBitmapRect();
        coinTexture->Bind(0, 0);
        // The gap to the left is the coin's width, half the figure and 10 pixels: a coin 40 wide
        // beside a figure of 60 starts 80 left of the money position.
        coinTexture->DrawIPoint(
            IPoint(moneyPosition.x - (coin.width + w / 2 + 10), moneyPosition.y - (coin.height / 2 + 2)));
    }
    if (moneyLabel)
    {
        moneyLabel->text = figure;
        moneyLabel->position = FPoint(moneyPosition);
        moneyLabel->UpdateAlignment();
        moneyLabel->Draw();
    }
    // Drawn after the coin and the figure, so it lies over them, and before the shells and the
    // caption, which stay on top of it.
    if (topTexture)
    {
        topTexture->Bind(0, 0);
        topTexture->DrawIPoint(corner);
    }
    ISpyField* field = ISpyField::Current();
    const int mode = field ? field->mode : 0;
    // Modes 2 and 3 and stage 1 show no shell row, and the tooltip below follows the same
    // condition. Without a field the mode counts as 0.
    if (mode != 2 && mode != 3 && stage != 1)
        for (size_t i = 0; i < shellSlots.size(); ++i)
            if (Render::Texture* slot = shellSlots[i] ? shellOnTexture : shellOffTexture)
            {
                slot->Bind(0, 0);
                slot->DrawIPoint(IPoint(shellsPosition.x + 23 * static_cast<int>(i), shellsPosition.y));
            }
    if (mode != 2 && mode != 3 && stage != 1)
        if (ScreenOverlays* overlays = ScreenOverlays::Get())
            overlays->DrawTooltip();
    if (stageLabel)
        stageLabel->Draw();
    effects.Draw();
}

Render::FontId ISpyMoneyPanel::MoneyFont() const
{
    return moneyLabel ? moneyLabel->style.font : Render::FontId();
}

std::vector<ISpyLetter> ISpyMoneyPanel::SplitTextToLetters() const
{
    std::vector<ISpyLetter> letters;
    // Uses the target sum, so the letters spell the final figure even while the display is still
    // counting.
    const std::string s = std::to_string(moneyTarget);
    const Render::FontId font = MoneyFont();
    const int whole = Render::GetStringWidth(s, font);
    for (size_t k = 0; k < s.size(); ++k)
    {
        // The widths of the text before and through the character give its two edges, and their
        // middle is the letter's centre. For "25" with digits 10 wide, the centres are 5 - 10 = -5
        // and 15 - 10 = 5 from the money position.
        float w0 = static_cast<float>(Render::GetStringWidth(s.substr(0, k), font));
        float w1 = static_cast<float>(Render::GetStringWidth(s.substr(0, k + 1), font));
        letters.push_back({s.substr(k, 1), FPoint(moneyPosition.x + (w0 + w1) / 2.0f - whole / 2,
                                                  static_cast<float>(moneyPosition.y))});
    }
    return letters;
}
