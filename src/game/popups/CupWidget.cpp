/*
 * Presents one of three cups on a panel with fireworks and then flies it to an end point, where it
 * turns into its small picture. The constructor reads pictures, texts and curves from the
 * description; Show picks the cup, bends the flight path to the end point and resets the timers.
 * Update then moves through appearing (0), shown (1) and hiding (2), and Draw works out its scales
 * and alphas from the same state and progress. Progress starts again at 0 with each state, while a
 * separate clock since Show governs the click and its prompt.
 */
#include "game/popups/CupWidget.h"

#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/Xml.h"
#include "Core/math/Easing.h"
#include "Core/math/PointMath.h"
#include "audio/AudioManager.h"
#include "effects/ParticleEffect.h"
#include "game/data/GameHelpers.h"
#include "game/data/GameInfo.h"
#include "game/widgets/WidgetSupport.h"
#include "platform/Random.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/BitmapFont.h"
#include "resources/ResourceRegistry.h"
#include "resources/TText.h"
#include "resources/TextPrinting.h"

#include <algorithm>

#include <cmath>

namespace
{
typedef rapidxml::xml_node<> Node;

const float PI = 3.1415927f;
const char FONT[] = "a_FuturaRound15_blue";

MM::AudioManagerInterface* audioOverride = nullptr;
std::function<bool(int)> playingOverride;

// The substitute given to SetAudio is used when there is one, otherwise the global manager.
MM::AudioManagerInterface& Audio()
{
    return audioOverride ? *audioOverride : MM::AudioManager::Instance();
}

bool IsPlaying(int channel)
{
    return playingOverride ? playingOverride(channel) : MM::AudioManager::Instance().IsPlaying(channel);
}

float R()
{
    return float(Platform::Random()) / 32768.0f;
}

float Clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

// A new effect of the holder at the point, started afresh.
void StartEffect(EffectHolder& holder, const std::string& name, const FPoint& point)
{
    EffectBase* effect = holder.AddEffect(name);
    if (!effect)
        return;
    // Only particle effects take a position; another kind of effect is just restarted. The
    // position is set first, so that the restart happens in the right place.
    if (ParticleEffect* particles = dynamic_cast<ParticleEffect*>(effect))
        particles->SetPosition(point);
    effect->Reset();
}

// Near 0.5 most likely: the cosine of a uniform angle folded into 0..1.
float Spread()
{
    // Uniform 0.25 gives the angle -45 degrees and about 0.35, uniform 0.75 gives about 0.65, and
    // 0.5 gives exactly 0.5.
    const float a = (R() - 0.5f) * PI;
    return a <= 0.0f ? std::cos(a) / 2.0f : 1.0f - std::cos(a) / 2.0f;
}

template <class T> void ReadKeys(const Node* node, SplinePath<float>& scale, SplinePath<T>& path);

// Fills both curves from the same keys, so one progress value fits scale and path alike. A missing
// node leaves them without keys, which is why the users test getSectors() before sampling. The
// general template has no body; another point type needs its own specialization.
template <> void ReadKeys(const Node* node, SplinePath<float>& scale, SplinePath<math::Vector3>& path)
{
    for (const Node* key = node ? node->first_node("key") : nullptr; key; key = key->next_sibling("key"))
    {
        scale.addKey(Xml::NodeFloatAttrOr(key, "scale", 1.0f));
        path.addKey(math::Vector3(Xml::NodeFloatAttrOr(key, "x", 0.0f), Xml::NodeFloatAttrOr(key, "y", 0.0f),
                                  Xml::NodeFloatAttrOr(key, "z", 0.0f)));
    }
    scale.CalculateGradient(false);
    path.CalculateGradient(false);
}
} // namespace

// The substitutes are shared by all cup widgets. Set both together: with a substitute manager
// alone, IsPlaying would still ask the global one about its channels. The pointer is not owned and
// must outlive its use here; null and an empty function bring back the global manager.
void CupWidget::SetAudio(MM::AudioManagerInterface* audio, std::function<bool(int)> isPlaying)
{
    audioOverride = audio;
    playingOverride = std::move(isPlaying);
}

void CupWidget::Picture::Read(const Node* node, bool centred)
{
    texture = node ? GameWidgets::GetTexture(Xml::NodeStringAttrOr(node, "id", "")) : nullptr;
    x = Xml::NodeFloatAttrOr(node, "x", 0.0f);
    y = Xml::NodeFloatAttrOr(node, "y", 0.0f);
    visibleHeight = Xml::NodeFloatAttrOr(node, "visible_height", 1.0f);
    // A centred picture is drawn around its point, which the cups need in order to scale about
    // their middle. Otherwise the half sizes are left as they are.
    if (centred)
    {
        halfWidth = GameWidgets::TextureWidth(texture) / 2.0f;
        halfHeight = GameWidgets::TextureHeight(texture) / 2.0f;
    }
}

void CupWidget::Picture::Draw() const
{
    if (texture)
        texture->DrawFPoint(FPoint(x - halfWidth, y - halfHeight));
}

// The suffix picks the text for a cup: a text_id "Name" with suffix "2" looks up "Name2". A
// missing node changes nothing, and an unknown id leaves a null text that Draw skips.
void CupWidget::Text::Read(const Node* node, const std::string& suffix)
{
    if (!node)
        return;
    const std::string id = Xml::NodeStringAttrOr(node, "text_id", "") + suffix;
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    // Only the bare pointer is kept, so the registry's text has to live as long as it is drawn
    // from here.
    text = registry.IsTextExists(id) ? registry.GetTextPtr(id).get() : nullptr;
    position = IPoint(Xml::NodeIntAttrOr(node, "x", 0), Xml::NodeIntAttrOr(node, "y", 0));
}

void CupWidget::Text::Draw() const
{
    if (text)
        text->Draw(float(position.x), float(position.y));
}

// Runs one rocket's sounds: it waits while the delay is negative, plays the shot, and when the
// shot has ended plays the burst. True means finished and lets the widget remove it.
bool CupWidget::Firework::Update(float dt)
{
    if (delay < 0.0f)
    {
        delay += dt;
        if (delay >= 0.0f)
        {
            // Exactly 0 ends the waiting phase, so the shot is played once.
            delay = 0.0f;
            const int k = 1 + int(3.0f * R());
            channel = Audio().PlaySample("GameFireworkShot" + std::to_string(k), false, 0.5f + 0.5f * R(), 1.0f, false);
        }
        return false;
    }
    if (channel >= 0 && !IsPlaying(channel))
    {
        channel = -1;
        const int k = RandomInt(1, 3);
        const int burst = Audio().PlaySample("GameFireworkExplode" + std::to_string(k), false,
                                             RandomBetween(0.8f, 1.0f), 1.0f, false);
        // The pan follows the place on the screen: x 0 gives -1, 512 gives 0 and 1024 gives 1.
        Audio().SetSamplePan(burst, (x - 512.0f) / 512.0f);
        return true;
    }
    return false;
}

CupWidget::CupWidget(const std::string& widgetName, const TiXmlElement* element) : GUI::Widget(widgetName, element)
{
    GameInfo* game = GameInfo::Current();
    const Node* info = game ? game->GetDescriptionInfo(name) : nullptr;
    if (!info)
    {
        LogWarning("CupWidget: the description has no \"" + name + "\"; the cup shows nothing");
        // The pictures, texts and curves below are then not read at all.
        return;
    }
    _back.Read(info->first_node("CupBack"), false);
    int i = 0;
    // Further elements are ignored, since there are places for three cups; the position of an
    // element in the description is its cup's index.
    for (const Node* n = info->first_node("CupItemBig"); n && i < 3; n = n->next_sibling("CupItemBig"), ++i)
        _bigCups[i].Read(n, true);
    i = 0;
    for (const Node* n = info->first_node("CupItemSmall"); n && i < 3; n = n->next_sibling("CupItemSmall"), ++i)
        _smallCups[i].Read(n, true);
    // The first cup has a layout element of its own, while the other two share one and differ by
    // the text suffix.
    _descriptions[0].Read(info->first_node("DescriptionSmallText"), "0");
    _descriptions[1].Read(info->first_node("DescriptionText"), "1");
    _descriptions[2].Read(info->first_node("DescriptionText"), "2");
    for (int c = 0; c < 3; ++c)
        _captions[c].Read(info->first_node("CaptionText"), std::to_string(c));
    _clickText.Read(info->first_node("ClickToContinueText"), "");
    const Node* fish = info->first_node("Fish");
    _fish = fish ? GameWidgets::GetTexture(Xml::NodeStringAttrOr(fish, "id", "")) : nullptr;
    _fishCentre = IPoint(Xml::NodeIntAttrOr(fish, "x", 0), Xml::NodeIntAttrOr(fish, "y", 0));
    ReadKeys(info->first_node("appearSplinePanel"), _panelScale, _panelPath);
    ReadKeys(info->first_node("appearSplineCup"), _cupScale, _cupPath);
    const Node* hide = info->first_node("hideSplineCup");
    // Kept as raw points, because the path can be completed only in Show, when the end point is
    // known.
    for (const Node* key = hide ? hide->first_node("key") : nullptr; key; key = key->next_sibling("key"))
        _hidePoints.emplace_back(Xml::NodeFloatAttrOr(key, "x", 0.0f), Xml::NodeFloatAttrOr(key, "y", 0.0f));
    // Progress per second: 0.5 makes the phase last two seconds.
    _appearSpeed = Xml::NodeFloatAttrOr(info, "time_scale_appear", 1.0f);
    _hideSpeed = Xml::NodeFloatAttrOr(info, "time_scale_hide", 1.0f);
}

CupWidget::~CupWidget()
{
    // Shots still sounding are faded out, since nothing tracks their channels once the widget is
    // gone.
    for (const Firework& firework : _fireworks)
        if (firework.channel >= 0 && IsPlaying(firework.channel))
            Audio().FadeSample(firework.channel, 0.3f, 0.0f);
}

// Starts the presentation from the beginning, also when one is already running.
void CupWidget::Show(int cup, const FPoint& endPoint)
{
    GameWidgets::PlaySample("NewPulchThumb");
    _endPoint = endPoint;
    // Clamped because it indexes the arrays of three: 5 becomes 2 and -1 becomes 0.
    _cup = std::min(2, std::max(0, cup));
    _progress = 0.0f;
    _state = 0;
    _hidePath.Clear();
    const Picture& big = _bigCups[_cup];
    // Two points at least, since the blend below divides by m - 1.
    if (_hidePoints.size() >= 2)
    {
        const size_t m = _hidePoints.size();
        // The described points give the shape of the flight, not its ends. The shift blends from
        // d1 at the first point to d2 at the last. With a first point (100, 100) and a cup at
        // (512, 400), d1 is (412, 300), so the path begins exactly at the cup; in the same way it
        // ends at the end point.
        const FPoint d1 = FPoint(big.x, big.y) - _hidePoints.front();
        const FPoint d2 = _endPoint - _hidePoints.back();
        for (size_t i = 0; i < m; ++i)
            _hidePath.addKey(_hidePoints[i] + math::LerpPoint(d1, d2, ease(float(i) / float(m - 1), 0.3f, 0.3f)));
    }
    else
    {
        // Without a shape the cup goes straight to the end point.
        _hidePath.addKey(FPoint(big.x, big.y));
        _hidePath.addKey(_endPoint);
    }
    _hidePath.CalculateGradient(false);
    _cupEffects.StopAll();
    StartEffect(_cupEffects, "CupAppearBottom", FPoint(0.0f, 0.0f));
    _fireworkEffects.StopAll();
    // The clock starts below 0, so for two seconds there is neither a click prompt nor a reaction
    // to a click.
    _shownTime = -2.0f;
    // Rockets are launched for four seconds from here on, the first after about a tenth of a
    // second.
    _fireworkTime = 4.0f;
    _nextFirework = 0.1f;
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    const std::string infoId = "CupFishInfo" + std::to_string(_cup);
    _fishInfo = registry.IsTextExists(infoId) ? registry.GetTextPtr(infoId)->ToString() : std::string();
    const int w = GameWidgets::TextureWidth(_fish), h = GameWidgets::TextureHeight(_fish);
    const int t = Render::HasFont(FONT) ? Render::GetStringWidth(_fishInfo, FONT) : 0;
    // Text and fish picture are centred together as one row. With a centre of 512, a text of 140
    // and a fish of 60, the text starts at 512 - 100 = 412 and the fish at 412 + 140 = 552, ending
    // at 612.
    _infoPoint = IPoint(_fishCentre.x + (w + t) / -2, _fishCentre.y);
    _fishPoint = IPoint(_infoPoint.x + t, _fishCentre.y + h / -2);
    WriteMessage("Cup: cup " + std::to_string(_cup) + " shows");
}

void CupWidget::StartHiding()
{
    _state = 2;
    // Hiding samples its path from the start, so the progress left over from the shown state must
    // go.
    _progress = 0.0f;
}

void CupWidget::AcceptMessage(const Message& message)
{
    if (message.is("InitShowCupWidget"))
    {
        // Scripts hand the end point as a whole-pixel point.
        FPoint end;
        try
        {
            end = message.getVariables().getFPoint("end_pos");
        }
        catch (const VariableSet::WrongKindError&)
        {
            const IPoint point = message.getVariables().getPoint("end_pos");
            end = FPoint(float(point.x), float(point.y));
        }
        Show(message.getIntegerParam(), end);
    }
    else if (message.is("OnHideCupWidget"))
        StartHiding();
}

bool CupWidget::MouseDown(const IPoint&)
{
    // A click counts once the cup has settled and the two seconds are over. Earlier clicks are
    // swallowed too, as the result is true either way.
    if (_state == 1 && _shownTime > 0.0f)
    {
        StartHiding();
        for (const Firework& firework : _fireworks)
            if (firework.channel >= 0 && IsPlaying(firework.channel))
                Audio().FadeSample(firework.channel, 0.3f, 0.0f);
        // Without this, the end of a faded shot would still set off its burst sound.
        _fireworks.clear();
    }
    return true;
}

// Advances the clock, the current state's progress and the fireworks. The fireworks have timers of
// their own and run on across a change of state.
void CupWidget::Update(float dt)
{
    _shownTime += dt;
    if (_state == 0)
    {
        _progress += dt * _appearSpeed;
        if (_progress > 1.0f)
        {
            // The shown state uses progress as a fade-in of two seconds for the pulse and the
            // glow, so it begins at 0 again.
            _progress = 0.0f;
            _state = 1;
        }
    }
    else if (_state == 1)
    {
        _progress = std::min(1.0f, _progress + dt * 0.5f);
    }
    else if (_state == 2 && _progress < 1.0f)
    {
        // The state stays 2 at the end. The test for progress below 1 then keeps this branch from
        // running again, so the closing message is posted once.
        _progress += dt * _hideSpeed;
        if (_progress >= 1.0f)
        {
            _progress = 1.0f;
            _cupEffects.StopAll();
            _fireworkEffects.StopAll();
            GameWidgets::Post("HideCupWidget", "");
            WriteMessage("Cup: hidden");
        }
    }
    if (_fireworkTime > 0.0f)
    {
        _fireworkTime -= dt;
        _nextFirework -= dt;
        if (_nextFirework < 0.0f)
        {
            _nextFirework = 0.25f + 0.25f * R();
            const int kind = 1 + int(3.0f * R());
            // Spread favours the middle of a range. The rockets lie at x 100..424, or half the
            // time at 612..936, which leaves the middle of the screen to the cup.
            float x = 100.0f + Spread() * 324.0f;
            if (int(100.0f * R()) < 50)
                x += 512.0f;
            const float y = 200.0f + Spread() * 550.0f;
            StartEffect(_fireworkEffects, "fireworks" + std::to_string(kind), FPoint(x, y));
            Firework firework;
            // Always below 0, so that the shot is fired (a delay of 0 would wait for a shot forever).
            firework.delay = -0.3f * (1.0f - R());
            firework.x = x;
            _fireworks.push_back(firework);
        }
    }
    // Update is called inside the removal test, so a rocket is stepped and judged in one go.
    // Rockets added just above get their first step here as well.
    _fireworks.erase(
        std::remove_if(_fireworks.begin(), _fireworks.end(), [dt](Firework& firework) { return firework.Update(dt); }),
        _fireworks.end());
}

// Follows the appearing curve, then rests at the big cup's described place, then follows the hide
// path. A missing curve falls back to the resting place.
FPoint CupWidget::CupPosition() const
{
    if (_state == 0 && _cupPath.getSectors() > 0)
    {
        const math::Vector3 p = _cupPath.getGlobalFrame(_progress);
        return FPoint(p.x, p.y);
    }
    if (_state == 2 && _hidePath.getSectors() > 0)
        return _hidePath.getGlobalFrame(_progress);
    return FPoint(_bigCups[_cup].x, _bigCups[_cup].y);
}

float CupWidget::CupScale() const
{
    const float p = _progress;
    if (_state == 0)
        return _cupScale.getSectors() > 0 ? _cupScale.getGlobalFrame(p) : 1.0f;
    // A gentle pulse of up to 6 percent. Its strength grows with progress from 0, so the cup does
    // not jump when the state begins.
    if (_state == 1)
        return 1.0f + 0.06f * p * std::sin(2.0f * _shownTime);
    if (_state == 2)
    {
        const float big = _bigCups[_cup].visibleHeight;
        // The ratio of the visible heights shrinks the big cup to the small one's size. With 300
        // and 60 it is 0.2, and halfway the scale is 1 + 0.5 * (0.2 - 1) = 0.6. A height of 0
        // leaves the size alone and avoids the division.
        const float k = big != 0.0f ? _smallCups[_cup].visibleHeight / big : 1.0f;
        return 1.0f + p * (k - 1.0f);
    }
    return 1.0f;
}

float CupWidget::SmallCupScale() const
{
    if (_state != 2)
        return 1.0f;
    const float big = _bigCups[_cup].visibleHeight;
    const float k = big != 0.0f ? _smallCups[_cup].visibleHeight / big : 1.0f;
    // The counterpart of CupScale, which keeps both cups equally tall during the change. With a
    // ratio of 0.2 it runs from 5 down to 1; halfway it is 3, so 60 * 3 = 180 matches the big
    // cup's 300 * 0.6.
    return k != 0.0f ? 1.0f / k + _progress * (1.0f - 1.0f / k) : 1.0f;
}

void CupWidget::Draw()
{
    Render::RenderDeviceInterface* device = Render::device;
    if (_state == 3 || !device)
        return;
    const float p = _progress;
    const float f = 2.0f * _shownTime;
    float panelScale = 1.0f, panelAlpha = 1.0f, backdrop = 1.0f, bigAlpha = 1.0f, smallAlpha = 0.0f, glow = 0.0f,
          effectAlpha = 1.0f;
    math::Vector3 panel(512.0f, 386.0f, 0.0f);
    if (_state == 0)
    {
        if (_panelScale.getSectors() > 0)
            panelScale = _panelScale.getGlobalFrame(p);
        if (_panelPath.getSectors() > 0)
            panel = _panelPath.getGlobalFrame(p);
        // While appearing, the cup is opaque after a quarter of the time and the panel after half.
        // The glow rises to 0.4 in the middle and is back at 0 at the end.
        panelAlpha = Clamp01(2.0f * p);
        backdrop = p;
        bigAlpha = Clamp01(4.0f * p);
        glow = 0.4f * std::sin(p * PI);
    }
    else if (_state == 1)
    {
        glow = (0.2f * std::sin(f) + 0.2f) * p;
    }
    else if (_state == 2)
    {
        glow = (0.2f * std::sin(f) + 0.2f) * (1.0f - p);
        backdrop = 1.0f - p;
        // The panel is gone after two thirds of the flight, and the effects after a fifth.
        panelAlpha = Clamp01(1.0f - 1.5f * p);
        // The cups change over in the last 30 percent of the flight. At progress 0.85, b is 0.5
        // and both have an alpha of about 0.71.
        const float b = Clamp01((p - 0.7f) / 0.3f);
        bigAlpha = Clamp01(std::cos(b * PI / 2.0f));
        smallAlpha = Clamp01(std::sin(b * PI / 2.0f));
        effectAlpha = 1.0f - Clamp01(5.0f * p);
    }
    device->UnbindTextures(false);
    // The backdrop share stays within 0..1, which keeps the product in the range of a byte.
    Render::BeginColor(Color(0, 0, 0, uint8_t(150.0f * backdrop)));
    Render::DrawRect(IRect(0, 0, 1024, 768));
    Render::EndColor();
    device->UnbindTextures(true);

    Render::BeginAlpha(panelAlpha);
    device->PushMatrix();
    // The panel is scaled about (512, 386). At its resting place and scale 1 the two translations
    // cancel out.
    device->Translate(math::Vector3(panel.x, panel.y, 0.0f));
    device->ScaleUniform(panelScale);
    device->Translate(math::Vector3(-512.0f, -386.0f, 0.0f));
    _back.Draw();
    _descriptions[_cup].Draw();
    _captions[_cup].Draw();
    if (Render::HasFont(FONT))
    {
        Render::BindFont(FONT);
        Render::PrintString(_infoPoint, _fishInfo, 1.0f, 0, 2);
    }
    if (_fish)
        _fish->DrawIPoint(_fishPoint);
    if (_shownTime > 0.0f)
    {
        // The prompt fades in over one second and then blinks between 0.4 and 1.
        Render::BeginAlpha(Clamp01(_shownTime) * Clamp01(0.7f + 0.3f * std::sin(4.0f * _shownTime)));
        _clickText.Draw();
        Render::EndAlpha();
    }
    device->PopMatrix();
    Render::EndAlpha();

    // The cups are drawn about their own centre at the cup position.
    const FPoint at = CupPosition();
    // Copies, because the stored positions are still needed by CupPosition; the translation below
    // supplies the place instead.
    Picture big = _bigCups[_cup];
    Picture small = _smallCups[_cup];
    big.x = small.x = 0.0f;
    big.y = small.y = 0.0f;
    device->PushMatrix();
    device->Translate(math::Vector3(at.x, at.y, 0.0f));
    Render::BeginAlpha(effectAlpha);
    _cupEffects.Draw();
    Render::EndAlpha();
    device->PushMatrix();
    device->ScaleUniform(CupScale());
    Render::BeginAlpha(bigAlpha);
    big.Draw();
    Render::EndAlpha();
    if (glow > 0.0f)
    {
        // The glow is the same picture drawn once more in another blend mode, which is set back at
        // once so that later drawing is not affected.
        device->SetBlendMode(2);
        Render::BeginAlpha(Clamp01(glow));
        big.Draw();
        Render::EndAlpha();
        device->SetBlendMode(0);
    }
    // Drops the big cup's scale but keeps the translation, so the small cup sits at the same point
    // with a scale of its own.
    device->PopMatrix();
    if (smallAlpha > 0.0f)
    {
        device->ScaleUniform(SmallCupScale());
        Render::BeginAlpha(smallAlpha);
        small.Draw();
        Render::EndAlpha();
    }
    device->PopMatrix();
    // Drawn after the last matrix is popped, since the rockets have screen positions, and on top
    // of panel and cup.
    _fireworkEffects.Draw();
}
