/*
 * Animates and draws the rank star and the "+N" experience texts. Messages start the reactions:
 * "XpStarArrived" gives the pulse an upward speed and adds a particle effect, while
 * "AddExperienceText" adds a text that stays until its last letter has run out. Update and
 * UpdateContent turn pulse speed and hover into the levels _pulse and _hoverGlow, which Draw and
 * DrawStar read. Slide, angle and flash are fetched from _bar at each draw, so no copy of them is
 * kept here. The texts have an update and draw pair of their own, apart from the panel's.
 */
#include "game/screen/ExperienceStarPanel.h"

#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/Xml.h"
#include "Core/math/MathUtils.h"
#include "effects/ParticleEffect.h"
#include "game/data/GameInfo.h"
#include "game/screen/ScreenTooltips.h"
#include "game/screen/SendToTankScreen.h"
#include "game/widgets/WidgetSupport.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"

#include <cmath>

// Samples the three tracks at a time scaled to 0..1, so the keys do not depend on the duration:
// 0.85 s of 1.7 s reads them at 0.5. A letter with neither icon nor label draws nothing, yet its
// time still counts.
void ExperienceText::Letter::Draw()
{
    const float t = math::Clamp(0.0f, 1.0f, time / duration);
    const FPoint p = position.GetValue(t);
    Render::BeginAlpha(math::Clamp(0.0f, 1.0f, alpha.GetValue(t)));
    if (icon && Render::device)
    {
        Render::RenderDeviceInterface& device = *Render::device;
        const float halfWidth = float(icon->GetNominalWidth()) / 2.0f;
        const float halfHeight = float(icon->GetNominalHeight()) / 2.0f;
        // The origin goes to the icon's middle before scaling, so it swells from its centre. p.x
        // is the icon's left edge at full size, p.y its vertical centre.
        device.PushMatrix();
        device.Translate(math::Vector3(p.x + halfWidth, p.y, 0.0f));
        device.ScaleUniform(scale.GetValue(t));
        device.Translate(math::Vector3(-halfWidth, -halfHeight, 0.0f));
        icon->DrawIPoint(IPoint(0, 0));
        device.PopMatrix();
    }
    else if (label)
    {
        label->position = p;
        label->scale = scale.GetValue(t);
        label->Draw();
    }
    Render::EndAlpha();
}

// Builds one slot more than the text has characters: slot 0 is the icon and slot i shows character
// i - 1. "+25" therefore gives n = 3 and four slots.
ExperienceText::ExperienceText(const FPoint& position, int amount, float drop) : _drop(drop)
{
    const std::string text = "+" + std::to_string(amount);
    const int n = int(text.size());
    const TextPrinter measure("XpStar_Experience", text, FPoint());
    const float width = float(measure.GetWidth());
    Render::Texture* icon = GameWidgets::GetTexture("SpongePanelSmallXpStar");
    const float iconWidth = icon ? float(icon->GetNominalWidth()) : 0.0f;
    const float average = width / float(n);
    // Centres icon, gap and text as one block on position.x. With a 30-wide icon and a 60-wide
    // text the block is 100 wide and starts 50 to the left.
    const float left = position.x - (iconWidth + 10.0f + width) / 2.0f;
    for (int i = 0; i <= n; ++i)
    {
        LetterPtr letter(new Letter());
        float x = 0.0f;
        if (i == 0)
            letter->icon = icon;
        else
        {
            letter->label.reset(new TextPrinter("XpStar_Experience", text.substr(size_t(i - 1), 1), FPoint()));
            // Characters get equal cells instead of their own widths, and x is the middle of the
            // cell. A 60-wide "+25" after a 30-wide icon gives 50, 70 and 90.
            x = float(i - 1) * average + average / 2.0f + iconWidth + 10.0f;
        }
        // Distance from the middle slot, which delays the fade-in and hastens the fade-out. For
        // "+25" d is 1, 0.5, 0, 0.5, so full alpha comes at 0.35, 0.275, 0.2, 0.275. As d stays
        // within 0..1, the key times below remain in rising order around the fixed key at 0.5.
        const float d = std::fabs(2.0f * float(i) / float(n + 1) - 1.0f);
        letter->alpha.AddKey(0.0f, 0.0f);
        letter->alpha.AddKey(1.0f, 0.2f + 0.15f * d);
        letter->alpha.AddKey(1.0f, 0.8f - 0.15f * d);
        letter->alpha.AddKey(0.0f, 1.0f);
        letter->alpha.CalculateGradient(false);
        letter->scale.AddKey(0.0f, 0.0f);
        letter->scale.AddKey(1.3f, 0.2f + 0.15f * d);
        letter->scale.AddKey(1.0f, 0.5f);
        letter->scale.AddKey(1.0f, 0.8f - 0.15f * d);
        letter->scale.AddKey(0.0f, 1.0f);
        letter->scale.CalculateGradient(false);
        const float px = left + x;
        // These keys do not use d, so the whole word drops in step: with a drop of 50 it is 35
        // down at 0.3 and 45 down at 0.6.
        letter->position.AddKey(FPoint(px, position.y), 0.0f);
        letter->position.AddKey(FPoint(px, position.y + 0.7f * drop), 0.3f);
        letter->position.AddKey(FPoint(px, position.y + 0.9f * drop), 0.6f);
        letter->position.AddKey(FPoint(px, position.y + drop), 1.0f);
        letter->position.CalculateGradient(false);
        _letters.push_back(letter);
    }
}

void ExperienceText::Update(float dt)
{
    for (const LetterPtr& letter : _letters)
        letter->time += dt;
}

void ExperienceText::Draw()
{
    for (const LetterPtr& letter : _letters)
        letter->Draw();
}

bool ExperienceText::IsFinished() const
{
    for (const LetterPtr& letter : _letters)
        if (!letter->IsFinished())
            return false;
    return true;
}

ExperienceStarPanel::ExperienceStarPanel(int drawPriority, ExperienceProgressPanelPtr bar)
    : Panel(drawPriority), _bar(std::move(bar))
{
}

ExperienceStarPanel::~ExperienceStarPanel() = default;

void ExperienceStarPanel::Load(const TiXmlElement* element)
{
    Panel::Load(element);
    _name = "ExperienceStarPanel";
    const TiXmlElement* star = element ? element->FirstChildElement("star") : nullptr;
    if (!star)
        WriteError("ExperienceStarPanel: no \"star\" element");
    _star = GameWidgets::GetTexture("ExperiencePanelStar");
    // The star's x and y are offsets from the panel's _position, so this has to follow
    // Panel::Load.
    _starPosition = FPoint(float(_position.x) + Xml::ElemFloatAttrOr(star, "x", 0.0f),
                           float(_position.y) + Xml::ElemFloatAttrOr(star, "y", 0.0f));
    _pivotX = _star ? float(_star->GetImageRect().width) / 2.0f : 0.0f;
    _pivotY = _star ? float(_star->GetImageRect().height) / 2.0f : 0.0f;
    const TiXmlElement* rank = element ? element->FirstChildElement("rank") : nullptr;
    if (!rank)
        WriteError("ExperienceStarPanel: no \"rank\" element");
    _rankText.reset(new TextPrinter(Xml::ElemStringAttr(rank, "textId"), std::string(), FPoint()));
    _pulse = 0.0f;
    _pulseSpeed = -1.0f;
}

// Draws in a space whose origin is the star's centre, so the bar's angle turns the star in place
// and the rank text, put at the origin, slides and turns with it. A missing bar means no shift,
// angle or flash.
void ExperienceStarPanel::DrawStar()
{
    Render::RenderDeviceInterface* device = Render::device;
    if (!device || !_star)
        return;
    const FPoint shift = _bar ? _bar->GetShift() : FPoint();
    const float angle = _bar ? _bar->GetStarAngle() : 0.0f;
    const float flash = _bar ? _bar->GetStarFlash() : 0.0f;
    device->PushMatrix();
    device->Translate(math::Vector3(_starPosition.x + _pivotX + shift.x, _starPosition.y + _pivotY + shift.y, 0.0f));
    if (angle != 0.0f)
        device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angle);
    float glow = 0.3f * _hoverGlow;
    // The sine makes the flash rise and fall: nothing at 0 and 1, the full extra 0.3 at 0.5.
    // Together with full hover the glow reaches 0.6.
    if (flash > 0.0f)
        glow += 0.3f * std::sin(float(M_PI) * flash);
    _star->DrawFPoint(FPoint(-_pivotX, -_pivotY));
    if (glow > 0.0f)
    {
        // The glow is a second pass of the same texture over the first. The blend mode must go
        // back to 0 before the rank text is drawn.
        device->SetBlendMode(2);
        Render::BeginAlpha(glow);
        _star->DrawFPoint(FPoint(-_pivotX, -_pivotY));
        Render::EndAlpha();
        device->SetBlendMode(0);
    }
    if (_rankText)
    {
        GameInfo* info = GameInfo::Current();
        const std::string rank = std::to_string(info ? info->getLocalInt("Rank", 1) : 1);
        if (_rankText->text != rank)
        {
            _rankText->text = rank;
            _rankText->UpdateAlignment();
        }
        _rankText->position = FPoint();
        _rankText->Draw();
    }
    device->PopMatrix();
}

void ExperienceStarPanel::Draw(IPoint&, float)
{
    _effects.Draw();
    Render::RenderDeviceInterface* device = Render::device;
    // The exact comparison works because the clamp in Update brings a finished pulse to exactly 0.
    // Otherwise the whole star, text included, is scaled about its centre, up to 1.2 times.
    if (_pulse == 0.0f || !device || !_star)
    {
        DrawStar();
        return;
    }
    const float cx = _starPosition.x + float(_star->GetNominalWidth()) / 2.0f;
    const float cy = _starPosition.y + float(_star->GetNominalHeight()) / 2.0f;
    device->PushMatrix();
    device->Translate(math::Vector3(cx, cy, 0.0f));
    device->ScaleUniform(1.0f + 0.2f * _pulse);
    device->Translate(math::Vector3(-cx, -cy, 0.0f));
    DrawStar();
    device->PopMatrix();
}

bool ExperienceStarPanel::MouseDown(IPoint& point)
{
    if (_state == STATE_DISAPPEARANCE || _state == STATE_BACKWARDS)
        return false;
    if (HitTest(point))
    {
        // Leaving the glow just above zero keeps UpdateContent from playing the hover sound again
        // if the mouse moves before the glow has faded out.
        _hoverGlow = 0.05f;
        _hovered = false;
        SendToTankScreen(Message("ExperienceProgressPanelClick"));
    }
    // The click goes on to the next handler.
    return false;
}

void ExperienceStarPanel::MouseMove(const IPoint& point)
{
    _hovered = HitTest(point) || (_bar && _bar->HitTest(point));
}

bool ExperienceStarPanel::HitTest(const IPoint& point)
{
    if (_state == STATE_DISAPPEARANCE || _state == STATE_BACKWARDS || !_star)
        return false;
    return GameWidgets::IsOpaqueAt(
        _star, GameWidgets::RoundPoint(FPoint(float(point.x) - _starPosition.x, float(point.y) - _starPosition.y)));
}

int ExperienceStarPanel::GetHoverState(const IPoint& point)
{
    return HitTest(point) ? 1 : 0;
}

void ExperienceStarPanel::Update(float dt)
{
    Panel::Update(dt);
    ScreenTooltips::ShowWhile(HitTest(Core::GetInputSystem().GetMousePos()), "TankExp", "TankExpTooltip", 0.7f);
    // The speed falls from 2 to its resting -1 in 0.2 s. In small steps the pulse thus climbs to
    // about 0.67 within 0.13 s and is back at 0 after roughly 0.3 s.
    _pulseSpeed = math::Clamp(-1.0f, 10.0f, _pulseSpeed - 15.0f * dt);
    _pulse = math::Clamp(0.0f, 1.0f, _pulse + 5.0f * dt * _pulseSpeed);
}

void ExperienceStarPanel::UpdateContent(float dt)
{
    // Tested before the glow is raised, so the sound plays once as a hover begins from a fully
    // faded glow. A full fade takes a third of a second.
    if (_hovered && _hoverGlow == 0.0f)
        GameWidgets::PlaySample("ExpPanelMove");
    _hoverGlow = math::Clamp(0.0f, 1.0f, _hoverGlow + (_hovered ? 3.0f : -3.0f) * dt);
}

void ExperienceStarPanel::AcceptMessage(const Message& message)
{
    Panel::AcceptMessage(message);
    const std::string& name = message.getPublisher();
    if (name == "AddExperienceText")
        _texts.push_back(ExperienceTextPtr(new ExperienceText(message.getVariables().getFPoint("Position"),
                                                              message.getVariables().getInt("Exp"), 50.0f)));
    else if (name == "XpStarArrived")
    {
        _pulseSpeed = 2.0f;
        const FPoint shift = _bar ? _bar->GetShift() : FPoint();
        if (auto* particles = dynamic_cast<ParticleEffect*>(_effects.AddEffect("XpStarEnd")))
            particles->SetPosition(FPoint(742.0f + shift.x, 722.0f + shift.y));
    }
}

void ExperienceStarPanel::UpdateTexts(float dt)
{
    for (size_t i = 0; i < _texts.size();)
    {
        _texts[i]->Update(dt);
        // Erasing moves the next text into slot i, so the index advances only when nothing was
        // removed.
        if (_texts[i]->IsFinished())
            _texts.erase(_texts.begin() + long(i));
        else
            ++i;
    }
}

void ExperienceStarPanel::DrawTexts()
{
    for (const ExperienceTextPtr& text : _texts)
        text->Draw();
}
