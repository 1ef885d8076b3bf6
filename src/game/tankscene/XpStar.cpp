/*
 * Runs an experience star on top of the coin's state machine, from its fall to the flight that
 * ends in a payment. Update advances the timers and the hint, refreshes whether the counter can be
 * seen, then runs the shared state code, which the overrides here adapt for launch, landing,
 * leaving and flight. Draw leaves out the model of a flying star; the DrawDisappearingXpStars
 * message draws it. Tutorial stars also enter a shared list, from which each works out whether its
 * hint words have room.
 */
#include "game/tankscene/XpStar.h"

#include "Core/Message.h"
#include "game/data/GameHelpers.h"
#include "game/data/GameInfo.h"
#include "game/data/ThreeD.h"
#include "game/tank/BeautyMover.h"
#include "game/tankscene/Tank.h"
#include "game/widgets/WidgetSupport.h"
#include "gui/EffectHolder.h"
#include "gui/Layer.h"
#include "gui/Widget.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"

#include <algorithm>
#include <vector>

#include <cmath>

namespace
{
const float PI = 3.14159265358979f;
const float GRAVITY = 1000.0f;
const float STAR_SCALE = 22.0f;

float Clamp01(float v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// The tank screen's answer to "StoreOpened": 1 while the store is open.
bool IsStoreOpen()
{
    Core::GUIManager& manager = Core::GetGUIManager();
    if (!manager.isLayerLoaded("TankLayer"))
        return false;
    Layer* layer = manager.getLayer("TankLayer");
    GUI::Widget* widget = layer ? layer->getWidget("TankWidget") : nullptr;
    return widget && widget->QueryState(Message("StoreOpened")).getIntegerParam() == 1;
}

// The tutorial stars alive, in the order they were made: their hints' words must not overlap.
std::vector<const XpStar*>& HintedStars()
{
    // Holds plain pointers without owning them: the constructor adds a star and the destructor
    // takes it out, or ShowsHintWords would read a destroyed star. There is no lock, so stars must
    // be made, drawn and destroyed on one thread.
    static std::vector<const XpStar*> stars;
    return stars;
}

// The size the hint's words take on the screen, as the text lays them out; an estimate from the
// words' length while the text has no size of its own (no text, or no font to measure it with).
FPoint HintWordsSize()
{
    if (TTextPtr hint = Core::ResourceRegistry::Instance().GetTextPtr("TankXpTextTutorial"))
    {
        if (hint->IsDirty())
            hint->Layout();
        const IPoint size = hint->GetSize();
        if (size.x > 0 && size.y > 0)
            return FPoint(static_cast<float>(size.x), static_cast<float>(size.y));
    }
    std::string text;
    FindGameText("TankXpTextTutorial", text);
    return FPoint(8.0f * static_cast<float>(text.size()), 20.0f);
}
} // namespace

const float XpStar::START_DELAY = 0.5f;

TankCoin::Kind XpStar::StarKind()
{
    Kind kind = CoinKind();
    kind.model = "star";
    kind.mask = "XpStarMask";
    kind.scale = STAR_SCALE;
    kind.modelOffset = math::Vector3(0.0f, -1.7f, 0.0f);
    // Depends on the scale and offset set above: 1.7 * 22 = 37.4, plus 5, gives a floor height of
    // 42.4.
    kind.floorHeight = std::fabs(kind.modelOffset.y * kind.scale) + 5.0f;
    kind.pickCentre = math::Vector3(0.0f, 2.175f, 0.0f);
    kind.pickRadius = 6.175f;
    kind.floorHalfWidth = 1;
    kind.flightSample = "TankXPStarFly";
    kind.textMessage = "AddExperienceText";
    kind.counterPoint = FPoint(740.0f, 720.0f);
    kind.counterPanel = "ExperienceProgressPanel";
    kind.arrivedMessage = "XpStarArrived";
    kind.payMessage = "AddExperience";
    return kind;
}

XpStar::XpStar(Tank* tank, float x, float y, const int& value, const std::string& name, const int& tutorialIndex,
               const std::string& theme)
    : TankCoin(tank, x, y, value, "xpStar", name, theme, StarKind()), _tutorialIndex(tutorialIndex),
      _hintPhase(2.0f * PI * RandomUnit())
{
    // Launched here because virtual calls made inside the base constructor would not reach this
    // class's overrides.
    Launch(x, y);
    _shader = nullptr;
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    GameInfo* game = GameInfo::Current();
    if (registry.HasShader("XpStar") && game && game->getGlobalBool("ShowPostEffect", false))
        _shader = registry.GetShader("XpStar");
    if (_tutorialIndex != 0)
        HintedStars().push_back(this);
}

XpStar::~XpStar()
{
    std::vector<const XpStar*>& stars = HintedStars();
    stars.erase(std::remove(stars.begin(), stars.end(), this), stars.end());
}

bool XpStar::ShowsHintWords() const
{
    if (_tutorialIndex == 0)
        return false;
    const FPoint size = HintWordsSize();
    // Labels are centred on their points; a small gap keeps two of them apart.
    const float apartX = size.x + 8.0f, apartY = size.y + 4.0f;
    // Replays the drawing decisions in creation order. Only words that are drawn take up room, so
    // a hidden label blocks no other: with words 100 wide (apartX 108) on one height at x 100, 180
    // and 260, the second is hidden by the first, and the third is drawn, being 160 away from it.
    std::vector<FPoint> drawn;
    for (const XpStar* star : HintedStars())
    {
        // A star whose hint has faded out stays in the list until it is destroyed but takes up no
        // room.
        if (star->_tutorialIndex == 0)
            continue;
        const FPoint& point = star->_labelPoint;
        const bool overlaps = std::any_of(drawn.begin(), drawn.end(), [&](const FPoint& other) {
            return std::fabs(other.x - point.x) < apartX && std::fabs(other.y - point.y) < apartY;
        });
        if (star == this)
            return !overlaps;
        if (!overlaps)
            drawn.push_back(point);
    }
    return true;
}

float XpStar::LaunchSpeed(float h, float r) const
{
    // Held at zero so that the square root never gets a negative number. With h = 0 and r = 0.5, q
    // is 250000, its root 500, and the speed (2750 - 1000) / 13.125, about 133.
    const float q = std::max(0.0f, GRAVITY * (GRAVITY * r * r - 13.125f * h));
    return (5.5f * std::sqrt(q) - 2.0f * r * GRAVITY) / 13.125f;
}

math::Vector3 XpStar::LandingPoint(const IPoint& cell) const
{
    if (_tutorialIndex >= 1 && _tutorialIndex <= 3)
    {
        // The tutorial stars land on a circle of radius 350 around x 512, z -850, at -40, 90 and
        // 220 degrees. That puts them at x of about 244, 512 and 780, whatever cell was asked for.
        const float degrees = static_cast<float>(_tutorialIndex - 1) * 130.0f - 40.0f;
        const FPoint r = FPoint(-350.0f, 0.0f).Rotated(degrees * PI / 180.0f);
        return math::Vector3(512.0f + r.x, 42.0f, -850.0f + r.y);
    }
    return TankCoin::LandingPoint(cell);
}

void XpStar::SetFallStart(const math::Vector3& start, Tank* tank)
{
    TankCoin::SetFallStart(start, tank);
}

float XpStar::ShadowAlpha() const
{
    // Fades with height: 150 above the floor height gives 0.5 and so an alpha of 0.15. During a
    // fall the time in the state is a further factor, so after 0.4 seconds the same height gives
    // 0.06.
    float f = 1.0f - (_position.y - _kind.floorHeight) / 300.0f;
    if (_state == COLLECTIBLE_FALLING)
        f *= _stateTimer;
    return 0.3f * Clamp01(f);
}

bool XpStar::MayLeaveFloor() const
{
    const float limit = _tutorialIndex != 0 ? 4.0f * WAIT_TIME : WAIT_TIME;
    return _stateTimer > limit && !_isCounterUnavailable;
}

bool XpStar::MayLeaveBubble() const
{
    return _stateTimer > WAIT_TIME && !_isCounterUnavailable;
}

void XpStar::UpdateCounterAvailability()
{
    TankOwner* owner = _tank ? _tank->GetOwner() : nullptr;
    // Without an owner the counter counts as shown. The store is asked about only when the panel
    // itself would allow collecting.
    const int state = owner ? owner->GetCounterAppearanceState(_kind.counterPanel) : 2;
    _isCounterUnavailable = state != 2 && state != 1;
    if (!_isCounterUnavailable && IsStoreOpen())
        _isCounterUnavailable = true;
}

void XpStar::UpdateHint(float dt)
{
    if (_tutorialIndex == 0)
        return;
    _isHintShown = _state == COLLECTIBLE_BOUNCING || _state == COLLECTIBLE_SETTLING || _state == COLLECTIBLE_LYING;
    if (!_isHintShown && _hintAlpha > 0.0f)
    {
        _hintAlpha -= 3.0f * dt;
        if (_hintAlpha <= 0.0f)
        {
            _hintAlpha = 0.0f;
            // From here on the star is an ordinary one: it shows no words, and UpdateHint returns
            // early. Fading out takes at most a third of a second, fading in half a second.
            _tutorialIndex = 0;
        }
    }
    else if (_isHintShown && _hintAlpha < 1.0f)
    {
        _hintAlpha = std::min(1.0f, _hintAlpha + 2.0f * dt);
    }
    Render::Texture* arrow = GameWidgets::GetTexture("TutorialArrowUp");
    const float arrowHalfWidth = static_cast<float>(GameWidgets::TextureWidth(arrow)) / 2.0f;
    const FPoint words = HintWordsSize();
    const float textHeight = words.y;
    const float textWidth = words.x;
    _labelPoint = SpaceToScreen(_position + math::Vector3(0.0f, textHeight / 2.0f + _scale * 2.1f, 0.0f));
    // Taken before the clamp below, so the arrow stays with the star while words 200 wide are kept
    // between x 120 and 904.
    _arrowPoint = _labelPoint + FPoint(arrowHalfWidth, 0.0f);
    _labelPoint.x = std::max(textWidth / 2.0f + 20.0f, std::min(_labelPoint.x, 1004.0f - textWidth / 2.0f));
}

void XpStar::Update(float dt)
{
    // Nothing advances during the delay, and the frame that uses it up still returns: at 0.25
    // seconds a frame, the third frame is the first to move the star.
    if (_startDelay > 0.0f)
    {
        _startDelay -= dt;
        return;
    }
    _hintPhase += dt;
    UpdateHint(dt);
    // Must come before RunState, so that the leave checks read this frame's answer.
    UpdateCounterAvailability();
    UpdateTrace(dt * _traceRate);
    _stateTimer += dt;
    RunState(dt);
    UpdateModel(dt);
    if (_bubble)
        _bubble->Update(dt);
    if (!_isSoundPlayed)
    {
        GameWidgets::PlaySample(_hasBubble ? "Bubble_Money" : "AddStar");
        _isSoundPlayed = true;
    }
}

void XpStar::UpdateFlight(float dt)
{
    TankCoin::UpdateFlight(dt);
    const float t = std::min(_stateTimer / FLIGHT_DURATION, 1.0f);
    TankOwner* owner = _tank ? _tank->GetOwner() : nullptr;
    const FPoint shift = owner ? owner->GetExperiencePanelShift() : FPoint();
    // Added after the base flight step and in proportion to t: halfway there, a panel slid by 100
    // moves the star by 50, and at the end the whole slide is included.
    _position += math::Vector3(shift.x, shift.y, 0.0f) * t;
    _scale = _scaleKeys.getGlobalFrame(t) * STAR_SCALE;
}

void XpStar::CatchInBubble()
{
    MakeBubble();
}

void XpStar::Fly()
{
    if (_tutorialIndex != 0)
    {
        if (GameInfo* game = GameInfo::Current())
        {
            // Counted across stars in the game's local values; the third take-off and later ones
            // set "ThisIsStar".
            const int count = game->getLocalInt("TutStarCount", 0) + 1;
            if (count >= 3)
                game->TutorialSetShow("ThisIsStar", true);
            game->setLocalInt("TutStarCount", count);
        }
    }
    GameWidgets::PlaySample(_kind.flightSample);
    Message exploded("StarExploded");
    exploded.getVariables().setVector3("pos", _position);
    SendToTankWidget(exploded);
    const math::Vector3 screen = CollectibleView().Get3DScreenPosFrom3DSpacePos(_position);
    Message text(_kind.textMessage);
    text.getVariables().setFPoint("Position", FPoint(screen.x, screen.y));
    text.getVariables().setInt("Exp", _value);
    SendToTankWidget(text);

    BuildFlightPath(1.0f, !_isCounterUnavailable, 250.0f, 500.0f, 0.5f, {1.2f, 1.0f, 0.0f});
    SetSpinKeys();
    StartFlightEffect();
}

void XpStar::Arrive()
{
    if (_hasArrived)
        return;
    // Set before the messages go out, so that an order to delete the star which comes while they
    // are handled cannot pay again.
    _hasArrived = true;
    SendToTankWidget(Message(_kind.arrivedMessage));
    SendToTankWidget(Message(_kind.payMessage, _value));
    _paid = true;
    SendFreeCell(1);
    FinishFlightEffect();
}

void XpStar::Draw()
{
    if (_state == COLLECTIBLE_FLYING)
    {
        DrawBubble();
        return;
    }
    if (_state == COLLECTIBLE_FINISHED)
        return;
    DrawShadow();
    DrawTrace();
    DrawModel();
    DrawBubble();
}

void XpStar::DrawExtras()
{
    if (_tutorialIndex == 0 || !Render::device)
        return;
    if (_hintAlpha > 0.0f)
    {
        Render::Texture* arrow = GameWidgets::GetTexture("TutorialArrowUp");
        const float textHeight = HintWordsSize().y;
        Render::BeginAlpha(Clamp01(_hintAlpha * 0.8f));
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(_arrowPoint.x, _arrowPoint.y, 0.0f));
        // While the hint fades in, the arrow slides out to 1.7 text heights from its point,
        // bobbing by 5 around that; while it fades out it keeps the full distance.
        const float a = _isHintShown ? _hintAlpha : 1.0f;
        Render::device->Translate(
            math::Vector3(0.0f, a * 1.7f * textHeight + 5.0f * std::sin(5.0f * _hintPhase), 0.0f));
        Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), -90.0f);
        Render::device->ScaleUniform(CollectibleView().GetPerspectiveScale(_position));
        if (arrow)
            arrow->DrawXY(0, -GameWidgets::TextureHeight(arrow) / 2);
        Render::device->PopMatrix();
        Render::EndAlpha();
    }
    // The hint's words, above the star whatever the arrow's fade, unless another star's words
    // stand there already.
    if (!ShowsHintWords())
        return;
    if (TTextPtr hint = Core::ResourceRegistry::Instance().GetTextPtr("TankXpTextTutorial"))
        hint->Draw(_labelPoint.x, _labelPoint.y);
}

void XpStar::AcceptMessage(const Message& message)
{
    if (message.is("DrawDisappearingXpStars"))
    {
        // Holds until an Update past the start delay works the flag out afresh.
        _isCounterUnavailable = message.getData() == "disappear";
        if (_state != COLLECTIBLE_FLYING)
            return;
        _effectHolder->Draw();
        CollectibleView().BeginProjection();
        DrawModel();
        CollectibleView().EndProjection();
    }
    else if (message.is("ChangeStateDeleting"))
    {
        if (message.getData().empty() || (message.getData() == "tutorial" && _tutorialIndex != 0))
        {
            // A star deleted early still pays; Arrive does nothing if it has paid already. With
            // the data "tutorial" only stars that still have an index are taken.
            Arrive();
            SetState(COLLECTIBLE_FINISHED);
        }
    }
}

void XpStar::MouseHover(const IPoint& point)
{
    if (!IsMouseOver(point))
        return;
    // Keeps a star that starts its fall under the pointer from being collected at once. The state
    // check below stops a second hover from restarting the flight.
    if (_state == COLLECTIBLE_FALLING && _stateTimer < 0.2f)
        return;
    if (_state != COLLECTIBLE_FLYING && _state != COLLECTIBLE_FINISHED)
        SetState(COLLECTIBLE_FLYING);
}
