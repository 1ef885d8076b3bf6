/*
 * Books coins and shells into the current GameInfo and lets on-screen counters roll after them. A
 * booking changes just the stored "Money" or "Shells" value; UpdateContent then reads that value
 * each time it runs and CountTowards moves the shown float closer, so the drawn number may lag
 * behind the balance. AcceptMessage is the entry for gains, flying texts, arrival effects and
 * blinking. JewelryPanel reuses the money half by calling the base version first in its overrides
 * and then adds shells. Flying texts come from one maker shared by the whole program, which has to
 * be set before any can appear.
 */
#include "game/screen/MoneyPanel.h"

#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/Xml.h"
#include "Core/math/MathUtils.h"
#include "audio/AudioManager.h"
#include "effects/ParticleEffect.h"
#include "game/data/Achievement.h"
#include "game/data/GameInfo.h"
#include "game/data/PlayerStatistics.h"
#include "game/screen/ScreenTooltips.h"
#include "game/widgets/WidgetSupport.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"

#include <cmath>

namespace
{
// The static is local to the function, so it is built on first use and can be set or read at
// start-up whatever the order of other static objects.
ScreenFlyTextMaker& FlyTextMaker()
{
    static ScreenFlyTextMaker maker;
    return maker;
}

int ClampInt(int low, int high, int value)
{
    return value < low ? low : (value > high ? high : value);
}

void StartEffect(EffectHolder& holder, const std::string& name, const FPoint& at)
{
    // The position is set only when the new effect is a ParticleEffect; for another kind, or null,
    // the cast gives null and the step is skipped.
    if (auto* particles = dynamic_cast<ParticleEffect*>(holder.AddEffect(name)))
        particles->SetPosition(at);
}

// Child coordinates are relative to the base: with the base at (10, 20), a child holding just
// x="5" lands on (15, 20).
FPoint ChildOffset(const TiXmlElement* child, const IPoint& base)
{
    return FPoint(float(base.x) + Xml::ElemFloatAttrOr(child, "x", 0.0f),
                  float(base.y) + Xml::ElemFloatAttrOr(child, "y", 0.0f));
}

// A missing child reads as an empty element, so its defaults apply.
const TiXmlElement* Child(const TiXmlElement* element, const char* name)
{
    // One shared element that lives as long as the program, so callers can keep the returned
    // pointer and need no null test. A null parent ends up here too.
    static const TiXmlElement empty("empty");
    const TiXmlElement* child = element ? element->FirstChildElement(name) : nullptr;
    if (!child)
        WriteError(std::string("MoneyPanel: no \"") + name + "\" element");
    return child ? child : &empty;
}
} // namespace

boost::shared_ptr<Achievement> GetPlayerAchievement(int id)
{
    GameInfo* info = GameInfo::Current();
    PlayerInfoPtr player = info ? info->GetCurrentPlayer() : PlayerInfoPtr();
    if (!player)
        return boost::shared_ptr<Achievement>();
    // Looked up with find, because operator[] on a map would insert an empty record for an unknown
    // id.
    auto it = player->achievements.find(id);
    return it == player->achievements.end() ? boost::shared_ptr<Achievement>() : it->second;
}

MoneyPanel::MoneyPanel(int drawPriority) : Panel(drawPriority) {}

MoneyPanel::~MoneyPanel()
{
    // A panel destroyed in the middle of a roll still holds its counting sound; after this point
    // nobody would know the channel to stop.
    if (_channel >= 0)
        MM::AudioManager::Instance().StopSample(_channel);
}

void MoneyPanel::SetFlyTextMaker(ScreenFlyTextMaker maker)
{
    FlyTextMaker() = std::move(maker);
}

ScreenFlyTextPtr MoneyPanel::MakeFlyText(const FPoint& start, int amount, const FPoint& direction,
                                         const std::string& icon, float delay, bool coins)
{
    const ScreenFlyTextMaker& maker = FlyTextMaker();
    return maker ? maker(start, amount, direction, icon, delay, coins) : ScreenFlyTextPtr();
}

// The part of loading that both panels share. The base load comes first because the child offsets
// below are added to _position.
void MoneyPanel::LoadMoneyPart(const TiXmlElement* element)
{
    Panel::Load(element);
    _name = "MoneyPanel";
    const TiXmlElement* background = Child(element, "background");
    _background = GameWidgets::GetTexture(Xml::ElemStringAttrOr(background, "textureId", "MoneyPanelBackground"));
    _backgroundPosition = ChildOffset(background, _position);
    const TiXmlElement* coin = Child(element, "coin");
    _coin = GameWidgets::GetTexture(Xml::ElemStringAttrOr(coin, "textureId", "CoinWithShade"));
    _coinPosition = ChildOffset(coin, _position);
    const TiXmlElement* money = Child(element, "money");
    _moneyText.reset(
        new TextPrinter(Xml::ElemStringAttr(money, "textId"), std::string(), ChildOffset(money, _position)));
    GameInfo* info = GameInfo::Current();
    // The counter starts at the stored balance, so opening the screen does not roll up from zero.
    _shownMoney = info ? float(info->getLocalInt("Money", 0)) : 0.0f;
}

void MoneyPanel::Load(const TiXmlElement* element)
{
    LoadMoneyPart(element);
}

std::string MoneyPanel::GetMoneyText() const
{
    // The fraction of a rolling value is cut off, not rounded: 1249.8 reads "1249".
    return std::to_string(static_cast<long long>(_shownMoney));
}

void MoneyPanel::Draw(IPoint&, float)
{
    if (_background)
        _background->DrawFPoint(_backgroundPosition);
    // The blink strength follows a sine's absolute value: 0 at whole seconds and at most 0.5
    // halfway between, so one pulse lasts a second. At 0.25 s it is about 0.35.
    const float alpha = 0.5f * std::fabs(std::sin(float(M_PI) * _blinkTime));
    const bool blink = _blinking && Render::device;
    if (_coin)
    {
        _coin->DrawFPoint(_coinPosition);
        if (blink)
        {
            // The coin is drawn a second time over itself with the pulse's alpha. Alpha and blend
            // mode must be put back, or later drawing would inherit them.
            Render::device->SetBlendMode(2);
            Render::BeginAlpha(alpha);
            _coin->DrawFPoint(_coinPosition);
            Render::EndAlpha();
            Render::device->SetBlendMode(0);
        }
    }
    if (_moneyText)
    {
        // Alignment depends on the string, so it is worked out again only when the visible digits
        // change.
        if (_moneyText->text != GetMoneyText())
        {
            _moneyText->text = GetMoneyText();
            _moneyText->UpdateAlignment();
        }
        _moneyText->Draw();
        if (blink)
        {
            Render::device->SetBlendMode(2);
            Render::BeginAlpha(alpha);
            _moneyText->Draw();
            Render::EndAlpha();
            Render::device->SetBlendMode(0);
        }
    }
    _effects.Draw();
}

bool MoneyPanel::MouseDown(IPoint&)
{
    return false;
}

void MoneyPanel::Update(float dt)
{
    Panel::Update(dt);
    if (_blinking)
        _blinkTime += dt;
    // The coins' tooltip over the left half of the counter's background, the shells' over the
    // right half.
    ScreenTooltips* tooltips = ScreenTooltips::Get();
    // The point passed is a dummy, since HitTest reads the mouse itself. The background is tested
    // first because its width is needed below.
    if (tooltips && _background && HitTest(IPoint()))
    {
        const IPoint mouse = Core::GetInputSystem().GetMousePos();
        if (float(mouse.x) - _backgroundPosition.x < float(_background->GetNominalWidth()) / 2.0f)
            tooltips->Show("TankMoney", "TankMoneyTooltip", 0.2f);
        else
            tooltips->Show("TankShells", "TankShellsTooltip", 0.2f);
    }
}

// Ignores its argument and tests the background's own pixel under the mouse, so transparent parts
// of the picture do not count as a hit.
bool MoneyPanel::HitTest(const IPoint&)
{
    if (!_background)
        return false;
    const IPoint mouse = Core::GetInputSystem().GetMousePos();
    return GameWidgets::IsOpaqueAt(_background,
                                   GameWidgets::RoundPoint(FPoint(float(mouse.x) - _backgroundPosition.x,
                                                                  float(mouse.y) - _backgroundPosition.y)));
}

int MoneyPanel::GetHoverState(const IPoint&)
{
    return 0;
}

void MoneyPanel::MouseWheel(int steps)
{
    // Works only in developer mode with M held. Three steps up give 3000 coins and 30 shells, with
    // the coins booked through AddMoney like real income.
    if (!GameWidgets::GetGlobalBool("devMode", false) || !Core::GetInputSystem().GetKeyState('M'))
        return;
    for (int i = 0; i < std::abs(steps); ++i)
    {
        AddMoney(steps > 0 ? 1000 : -1000);
        AddShellsClamped(steps > 0 ? 10 : -10);
    }
}

void MoneyPanel::AddShellsClamped(int delta)
{
    // With 995 shells, a delta of 10 stops at 1000; with 5 shells, a delta of -10 stops at 0.
    if (GameInfo* info = GameInfo::Current())
        info->setLocalInt("Shells", ClampInt(0, 1000, info->getLocalInt("Shells", 0) + delta));
}

// Does nothing without a current player. The stored money is bounded, but the achievement and the
// statistic receive the full amount: 1000 coins on top of 9,999,500 store 10,000,000 and still
// count as 1000 earned.
void MoneyPanel::AddMoney(int amount)
{
    GameInfo* info = GameInfo::Current();
    if (!info || !info->GetCurrentPlayer())
        return;
    // The counter's bound, which the save holds too; a gain past it is told, not lost unseen.
    const int money = GameInfo::HeldMoney(static_cast<long long>(info->getLocalInt("Money", 0)) + amount);
    // A profile without the coin record still books the money; only the progress is skipped.
    if (boost::shared_ptr<Achievement> coins = GetPlayerAchievement(1))
    {
        // A nonzero result is taken as a stage reached and is appended to the global log, giving
        // text like "get coins_1, get coins_2".
        const int stage = coins->AddProgress(amount);
        if (stage != 0)
        {
            DataStore& statistics = PlayerStatistics::Global().values;
            std::string log = statistics.getString("Achievements", "");
            if (!log.empty())
                log += ", ";
            statistics.setString("Achievements", log + "get coins_" + std::to_string(stage));
        }
    }
    info->IncreaseStat("MoneyEarned", amount);
    // Only the stored value changes here; _shownMoney is left alone so that CountTowards can roll
    // up to it.
    info->setLocalInt("Money", money);
    WriteMessage("MoneyPanel: " + std::to_string(amount) + " coins booked, money now " + std::to_string(money));
}

// Moves shown one step and runs the counting sound along with it. The target is only read, so
// callers may pass a local copy.
bool MoneyPanel::CountTowards(int& target, float& shown, float dt)
{
    const float goal = float(target);
    const bool moving = shown != goal;
    if (moving)
    {
        // One digit at a time: the speed is a power of ten just above the gap's.
        const float gap = goal - shown;
        // For a gap of 2345 the logarithm is about 3.4, k is 3 and the speed 10,000 a second; at a
        // gap of 40 it has dropped to 100. The max keeps gaps below 1 at a speed of 10.
        const int k = static_cast<int>(std::log10(std::fabs(gap)));
        float speed = std::pow(10.0f, float(std::max(0, k) + 1));
        if (gap < 0.0f)
            speed = -speed;
        shown += speed * dt;
        // A sign change means the step went past the goal. Landing exactly on it is what lets the
        // inequality test above end the roll.
        if (speed * (goal - shown) < 0.0f)
            shown = goal;
    }
    MM::AudioManager& audio = MM::AudioManager::Instance();
    // The value rolls even while the panel is not shown; only the sound depends on the state.
    if (moving && _state == STATE_SHOWN)
    {
        if (_channel == -1)
        {
            _channel = audio.PlaySample("MoneyCounter", true, 1.0f, 1.0f, false);
            _volume = 0.0f;
        }
        // Fades in at 2 per second, and the last 50 units cap the volume: with 25 left it is at
        // most 0.5, so the sound dies away as the goal nears.
        _volume = std::min(_volume + 2.0f * dt, std::min(1.0f, std::fabs(goal - shown) / 50.0f));
        // A sample that has ended or failed to start resets the channel to -1, and the next moving
        // step starts a new one.
        if (_channel >= 0 && audio.IsPlaying(_channel))
            audio.SetSampleVolume(_channel, _volume);
        else
            _channel = -1;
        return true;
    }
    // Reached when the value rests or the panel is not shown; a sound still held is stopped and
    // its channel forgotten.
    if (_channel >= 0)
    {
        if (audio.IsPlaying(_channel))
            audio.StopSample(_channel);
        _volume = 0.0f;
        _channel = -1;
    }
    return moving;
}

void MoneyPanel::UpdateContent(float dt)
{
    GameInfo* info = GameInfo::Current();
    if (!info)
        return;
    int money = info->getLocalInt("Money", 0);
    CountTowards(money, _shownMoney, dt);
}

void MoneyPanel::AddFlyText(const Message& message, bool coins)
{
    const VariableSet& v = message.getVariables();
    const FPoint direction = v.findName("dir") ? v.getFPoint("dir") : FPoint(0.0f, 50.0f);
    const float delay = v.findName("pause") ? v.getFloat("pause") : 0.0f;
    // The maker may return null. Such a text is not stored, which lets the update and draw loops
    // use each entry unchecked.
    if (ScreenFlyTextPtr text = MakeFlyText(v.getFPoint("Position"), v.getInt("Money"), direction,
                                            coins ? "#SpongePanelSmallTankCoin" : "#SpongePanelSmallTankShell", delay,
                                            coins))
        _flyTexts.push_back(text);
}

void UpdateScreenFlyTexts(std::vector<ScreenFlyTextPtr>& texts, float dt)
{
    for (size_t i = 0; i < texts.size();)
    {
        texts[i]->Update(dt);
        // Erasing moves the next text into slot i, so the index advances only when nothing was
        // removed; otherwise that text would miss its update.
        if (texts[i]->IsFinished())
            texts.erase(texts.begin() + long(i));
        else
            ++i;
    }
}

void MoneyPanel::UpdateFlyTexts(float dt)
{
    UpdateScreenFlyTexts(_flyTexts, dt);
}

void MoneyPanel::DrawFlyTexts()
{
    for (const ScreenFlyTextPtr& text : _flyTexts)
        text->Draw();
}

// "AddMoneyText" only starts a flying text, while "AddMoney" changes the balance, so a gain that
// should do both needs both messages.
void MoneyPanel::AcceptMessage(const Message& message)
{
    Panel::AcceptMessage(message);
    const std::string& name = message.getPublisher();
    if (name == "InitPlayer")
        _flyTexts.clear();
    else if (name == "AddMoneyText")
        AddFlyText(message, true);
    else if (name == "AddShellText")
        AddFlyText(message, false);
    else if (name == "TankCoinArrived")
        StartEffect(_effects, "TankCoinEnd", FPoint(85.0f, 722.0f));
    else if (name == "AddMoney")
        AddMoney(message.getIntegerParam());
    else if (name == "StartTutorialBlick")
    {
        // Starting from zero makes the first pulse grow from invisible.
        _blinkTime = 0.0f;
        _blinking = true;
    }
    else if (name == "EndTutorialBlick")
        _blinking = false;
}

JewelryPanel::JewelryPanel(int drawPriority) : MoneyPanel(drawPriority) {}

JewelryPanel::~JewelryPanel() = default;

void JewelryPanel::Load(const TiXmlElement* element)
{
    LoadMoneyPart(element);
    const TiXmlElement* shells = Child(element, "shells");
    _shellsPosition = ChildOffset(shells, _position);
    _shells = GameWidgets::GetTexture(Xml::ElemStringAttr(shells, "textureId"));
    // Created even without a "text" child, as the lines below use it unchecked.
    _shellsText.reset(new TextPrinter());
    if (const TiXmlElement* text = shells->FirstChildElement("text"))
        _shellsText->Load(text);
    // The loaded position is relative to the panel, so the panel's origin is added once here.
    _shellsText->position.x += float(_position.x);
    _shellsText->position.y += float(_position.y);
    GameInfo* info = GameInfo::Current();
    _shownShells = info ? float(info->getLocalInt("Shells", 0)) : 0.0f;
    _shellsText->text = std::to_string(static_cast<long long>(_shownShells));
    _shellsText->UpdateAlignment();
}

void JewelryPanel::Draw(IPoint& offset, float factor)
{
    // The money half with its effects is drawn first, so shells and their effects lie on top.
    MoneyPanel::Draw(offset, factor);
    if (_shells)
        _shells->DrawFPoint(_shellsPosition);
    if (_shellsText)
        _shellsText->Draw();
    _shellEffects.Draw();
}

void JewelryPanel::UpdateContent(float dt)
{
    MoneyPanel::UpdateContent(dt);
    GameInfo* info = GameInfo::Current();
    if (!info)
        return;
    int shells = info->getLocalInt("Shells", 0);
    // Halving the time step halves the roll: a gap of 30 shells closes at 50 a second instead of
    // 100.
    CountTowards(shells, _shownShells, dt * 0.5f);
    const std::string text = std::to_string(static_cast<long long>(_shownShells));
    if (_shellsText && _shellsText->text != text)
    {
        _shellsText->text = text;
        _shellsText->UpdateAlignment();
    }
}

// Adds without limits, unlike AddShellsClamped. The sound plays even when there is no current game
// to book into.
void JewelryPanel::AddShells(int delta)
{
    if (GameInfo* info = GameInfo::Current())
        info->setLocalInt("Shells", info->getLocalInt("Shells", 0) + delta);
    GameWidgets::PlaySample("ShellCounter");
}

void JewelryPanel::AcceptMessage(const Message& message)
{
    MoneyPanel::AcceptMessage(message);
    const std::string& name = message.getPublisher();
    if (name == "AddShells")
        AddShells(message.getIntegerParam());
    else if (name == "TankShellArrived")
        StartEffect(_shellEffects, "TankShellEnd", FPoint(216.0f, 723.0f));
}
