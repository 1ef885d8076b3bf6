/*
 * Draws the particle, star trail and satiety bar panels on top of the FishPanel life cycle. Each
 * class passes its timing to the base and adds its own content: an effect that can end before the
 * panel does, a set of effects that outlive a Hide, or a label with a bar. The base update runs
 * first in each UpdateOnFish, so the added work sees the new state. The satiety bar also reads its
 * shared settings from one XML document that is loaded on first use.
 */
#include "game/fish/FishPanelKinds.h"

#include "Core/Log.h"
#include "Core/Xml.h"
#include "Core/math/Easing.h"
#include "Core/math/MathUtils.h"
#include "effects/EffectLibrary.h"
#include "game/data/GameHelpers.h"
#include "game/widgets/ProgressBarEx.h"
#include "game/widgets/WidgetSupport.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/BitmapFont.h"
#include "resources/TextPrinting.h"

#include <tinyxml.h>

#include <memory>

namespace
{
// Used both to measure the label and to print it; the two must agree or the bar is placed at the
// wrong distance from the text.
const char* const LABEL_FONT = "Floraless12_green";

// The effect name up to a side word that follows its first character; empty without one.
std::string EffectBaseName(const std::string& name)
{
    for (const char* side : {"Left", "Right"})
    {
        // The search starts at index 1, so the base name is never empty when a side word is found:
        // "HeartsLeft" gives "Hearts", while "LeftHearts" and plain "Hearts" give an empty string.
        const size_t at = name.find(side, 1);
        if (at != std::string::npos)
            return name.substr(0, at);
    }
    return std::string();
}
} // namespace

// ---- mouth effect --------------------------------------------------------------------------------

Fish2DParticleEffect::Fish2DParticleEffect(const FishPanelPoint& fishPoint, const std::string& effectName, bool flat,
                                           const math::Vector3& offset, bool finishedWhenHidden, float appearDuration,
                                           float disappearDuration, const std::string& removeCondition)
    : FishPanel(0, fishPoint, offset, finishedWhenHidden, 1.0f, appearDuration, disappearDuration, -1.0f,
                removeCondition),
      _effectName(effectName), _effect(EffectLibrary::Instance().GetEffect(effectName)), _isFlat(flat)
{
    // FishPanelsManager::UpdatePanel compares this exact text to decide which panels get a fresh
    // mouth offset. The lifetime of -1 passed above means that time alone does not hide the panel.
    _kind = "Fish2DParticleEffect";
    _content = effectName;
}

void Fish2DParticleEffect::Show(const float& delay)
{
    // The sound plays as soon as Show is called, even if a delay keeps the panel waiting. It needs
    // a side word in the name, as in "HeartsRight".
    if (EffectBaseName(_effectName) == "Hearts")
        GameWidgets::PlaySample("FishHearts");
    FishPanel::Show(delay);
    WriteMessage("Fish: the particle effect " + _effectName + " shows");
    const math::Vector3 p = _fishPoint.position + _offset;
    // An effect that is not flat stays at the origin, because FishPanel::Draw moves the matrix to
    // the fish. A flat one carries x and y itself.
    _effect.SetPosition(_isFlat ? FPoint(p.x, p.y) : FPoint(0.0f, 0.0f));
    _effect.Reset();
}

void Fish2DParticleEffect::UpdateOnFish(float dt, const FishPanelPoint& fishPoint)
{
    FishPanel::UpdateOnFish(dt, fishPoint);
    // The effect advances in every state but hidden, so it already runs during a delay, before the
    // panel starts to fade in.
    if (_state != STATE_HIDDEN)
        _effect.Update(dt);
}

void Fish2DParticleEffect::DrawContent()
{
    _effect.Draw(nullptr);
}

// The flat case puts just z into the matrix and gives x and y to the effect, so the tilt turns the
// whole plane about its x axis instead of turning the effect about its own position. _drawFactor
// has no part in it.
void Fish2DParticleEffect::Draw()
{
    if (!_isFlat)
    {
        FishPanel::Draw();
        return;
    }
    if (_state == STATE_HIDDEN || !Render::device)
        return;
    const math::Vector3 p = _fishPoint.position + _offset;
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(0.0f, 0.0f, p.z));
    Render::device->Rotate(math::Vector3(1.0f, 0.0f, 0.0f), FishPanelView::TiltDegrees());
    Render::BeginAlpha(AppearanceAlpha());
    // Set again for each draw because the fish point may have changed since Show.
    _effect.SetPosition(FPoint(p.x, p.y));
    _effect.Draw(nullptr);
    Render::EndAlpha();
    Render::device->PopMatrix();
}

bool Fish2DParticleEffect::IsFinished()
{
    // The panel may leave its list while still shown, as soon as its particles are done; with no
    // time limit this is how an effect ends without a Hide or a message.
    return FishPanel::IsFinished() || IsEffectFinished();
}

// Ends the effect without touching the panel's state, so there is no fade; IsFinished turns true
// once the effect reports its end.
void Fish2DParticleEffect::FinishEffect()
{
    _effect.Finish();
}

bool Fish2DParticleEffect::IsEffectFinished() const
{
    return _effect.IsFinished();
}

// ---- star trace ----------------------------------------------------------------------------------

StarTrace::StarTrace(const FishPanelPoint& fishPoint, const std::string& rightEffect, const std::string& leftEffect,
                     float direction, float drawFactor, float appearDuration, float disappearDuration)
    : FishPanel(0, fishPoint, math::Vector3(), true, drawFactor, appearDuration, disappearDuration, -1.0f,
                "REMOVE_CONDITION_NEVER"),
      _direction(direction), _rightEffect(rightEffect), _leftEffect(leftEffect)
{
}

// The delay is ignored. A direction above 0 picks the right effect, and 0 or less picks the left
// one; a later SetDirection affects only effects added after it.
void StarTrace::Show(const float&)
{
    FishPanel::Show(0.0f);
    // Built with finishedWhenHidden false and a condition that matches no message, so the effect
    // leaves the trace when its particles end.
    Fish2DParticleEffectPtr effect(new Fish2DParticleEffect(_fishPoint, _direction > 0.0f ? _rightEffect : _leftEffect,
                                                            true, math::Vector3(), false, _appearDuration,
                                                            _disappearDuration, "REMOVE_CONDITION_NONE"));
    _effects.push_back(effect);
    // A new panel is hidden and would be neither updated nor drawn without this call.
    effect->Show(0.0f);
}

void StarTrace::Hide()
{
    FishPanel::Hide();
    // Effects are finished, not hidden or erased, so their particles can die out. UpdateOnFish
    // must go on being called after Hide, as it removes the effects that are done.
    for (const Fish2DParticleEffectPtr& effect : _effects)
        effect->FinishEffect();
}

void StarTrace::UpdateOnFish(float dt, const FishPanelPoint& fishPoint)
{
    FishPanel::UpdateOnFish(dt, fishPoint);
    for (auto it = _effects.begin(); it != _effects.end();)
    {
        (*it)->UpdateOnFish(dt, fishPoint);
        if ((*it)->IsFinished())
            it = _effects.erase(it);
        else
            ++it;
    }
}

// The trace's own state is not checked, which lets the remaining effects go on drawing after it is
// hidden. Each effect sets up its own transform and alpha.
void StarTrace::Draw()
{
    for (const Fish2DParticleEffectPtr& effect : _effects)
        effect->Draw();
}

// ---- satiety bar ---------------------------------------------------------------------------------

SatietyProgressBar::SatietyProgressBar(const FishPanelPoint& fishPoint, const TiXmlElement* barElement, float value,
                                       const math::Vector3& offset, bool finishedWhenHidden, const std::string& label,
                                       float drawFactor, float appearDuration, float disappearDuration)
    : FishPanel(1, fishPoint, offset, finishedWhenHidden, drawFactor, appearDuration, disappearDuration, -1.0f,
                "REMOVE_CONDITION_NEVER"),
      _label(label)
{
    _bar.reset(new ProgressBarEx(barElement, value, true, 0.2f, 0.8f, 0.3f));
    _bar->SetValue(value, false);
    // Without an element, or without its "bottom" child, both sizes stay 0 and DrawContent shifts
    // the label and bar by its fixed gaps alone.
    if (const TiXmlElement* bottom = barElement ? barElement->FirstChildElement("bottom") : nullptr)
    {
        const Render::Texture* texture = GameWidgets::GetTexture(Xml::ElemStringAttrOr(bottom, "textureId", ""));
        _bottomWidth = float(GameWidgets::TextureWidth(texture));
        _bottomHeight = float(GameWidgets::TextureHeight(texture));
    }
}

SatietyProgressBar::~SatietyProgressBar() = default;

namespace
{
// The static document lives until the program ends, so element pointers taken from it stay valid
// between calls. It is loaded once, and a failed load is not tried again; callers must therefore
// allow for a null root.
const Xml::TiXmlDocument& CommonForFish()
{
    static std::unique_ptr<Xml::TiXmlDocument> document;
    if (!document)
    {
        document.reset(new Xml::TiXmlDocument);
        Xml::LoadDocument(*document, "CommonForFish.xml");
    }
    return *document;
}
} // namespace

const TiXmlElement* SatietyProgressBar::CommonBarElement()
{
    static bool warned = false;
    const TiXmlElement* root = CommonForFish().RootElement();
    const TiXmlElement* element = root ? root->FirstChildElement("satietyProgressBar") : nullptr;
    if (!element && !warned)
    {
        // The flag is shared by all bars, so a missing element is logged once and not for each
        // fish.
        warned = true;
        LogWarning("CommonForFish.xml: no \"satietyProgressBar\" element");
    }
    return element;
}

math::Vector3 SatietyProgressBar::CommonBarShift()
{
    const TiXmlElement* root = CommonForFish().RootElement();
    const TiXmlElement* shift = root ? root->FirstChildElement("satietyProgressBarShift") : nullptr;
    return math::Vector3(Xml::ElemFloatAttrOr(shift, "x", 0.0f), Xml::ElemFloatAttrOr(shift, "y", 0.0f),
                         Xml::ElemFloatAttrOr(shift, "z", 0.0f));
}

Color SatietyProgressBar::ColorForSatiety(float value)
{
    const float v = math::Clamp(0.0f, 1.0f, value);
    const Color red(255, 0, 0, 255), yellow(255, 255, 0, 255), green(0, 189, 9, 255);
    if (v < 0.25f)
        return LerpColor(red, yellow, 4.0f * v);
    if (v < 0.5f)
        return LerpColor(yellow, green, 4.0f * (v - 0.25f));
    return green;
}

void SatietyProgressBar::UpdateOnFish(float dt, const FishPanelPoint& fishPoint)
{
    FishPanel::UpdateOnFish(dt, fishPoint);
    _bar->Update(dt, true);
    // Read after the bar's update, so the colour matches the value the bar now holds. A value set
    // by SetSatiety changes the colour here, on the next update.
    _barColor = ColorForSatiety(_bar->GetValue());
}

void SatietyProgressBar::SetSatiety(float value)
{
    _bar->SetValue(value, false);
}

void SatietyProgressBar::ShowWithBar(float delay, bool withBar)
{
    _isBarVisible = withBar;
    // A label without the bar waits 0.7 longer, so a call with delay 0 shows the panel at once
    // with the bar but goes through the waiting state without it.
    Show(withBar ? delay : delay + 0.7f);
}

void SatietyProgressBar::DrawContent()
{
    if (!Render::device)
        return;
    Render::device->PushMatrix();
    const float h = float(Render::GetFontHeight(LABEL_FONT));
    // The label's height in panel units. The text is printed with _drawFactor cancelled, so its
    // height has to be divided by that factor: a font height of 20 and a factor of 0.5 give 40 + 2
    // = 42. A factor of 0 is kept out of the division.
    const float labelHeight = (_drawFactor != 0.0f ? h / _drawFactor : h) + 2.0f;
    // Cancels the perspective at the fish's depth: a scale of 0.5 there is met by a factor of 2
    // here, which keeps the panel one size on screen.
    Render::device->ScaleUniform(1.0f / FishPanelView::PerspectiveScale(_fishPoint.position));
    Render::device->Translate(math::Vector3(0.0f, _bottomHeight / 2.0f + 5.0f, 0.0f));

    // Limits the label's extra scaling to the text; the bar below must keep _drawFactor.
    Render::device->PushMatrix();
    if (_drawFactor != 0.0f)
        Render::device->ScaleUniform(1.0f / _drawFactor);
    Render::BindFont(LABEL_FONT);
    Render::PrintString(FPoint(0.0f, 0.0f), _label, 1.0f, 2, 4);
    Render::device->PopMatrix();

    if (_isBarVisible)
    {
        Render::device->PushMatrix();
        // Steps back by half the bottom picture's width to centre the bar, and past the label by
        // its height plus a gap of 5: a width of 120 and a label height of 42 give (-60, 47).
        Render::device->Translate(math::Vector3(-_bottomWidth / 2.0f, labelHeight + 5.0f, 0.0f));
        float glow = 0.0f;
        _bar->Draw(FPoint(0.0f, 0.0f), _barColor, glow);
        Render::device->PopMatrix();
    }
    Render::device->PopMatrix();
}
