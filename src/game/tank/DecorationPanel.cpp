/*
 * Runs the size, mirror and sell controls over one decoration. Button messages and wheel steps
 * change a whole-number size index, and a scroller follows it, so the size read back glides to the
 * chosen step. Mirroring and selling are only recorded as flags for the owner to read. Input
 * points arrive in tank coordinates and are shifted by the panel's position before they reach the
 * picture or the buttons. Init creates the buttons and the scroller; until it has run, presses and
 * size steps do nothing.
 */
#include "game/tank/DecorationPanel.h"

#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/Xml.h"
#include "game/widgets/WidgetSupport.h"
#include "render/Texture.h"

#include <algorithm>

#include <cmath>

namespace
{
DecorationPanel* openPanel = nullptr;

int IndexOf(float size)
{
    // Sizes are small multipliers; the clamp keeps the conversion defined for any float.
    const float steps = std::isfinite(size) ? size / 0.05f + 0.1f : 0.0f;
    return static_cast<int>(std::max(0.0f, std::min(steps, 10000.0f)));
}
} // namespace

DecorationPanel* DecorationPanel::GetOpenPanel()
{
    return openPanel;
}

void DecorationPanel::SetOpenPanel(DecorationPanel* panel)
{
    openPanel = panel;
}

DecorationPanel::DecorationPanel(int drawPriority, float minSize_, float maxSize_)
    : Panel(drawPriority), maxSize(maxSize_), minSize(minSize_)
{
}

DecorationPanel::~DecorationPanel()
{
    // Another panel may have been registered since, so only this panel's own registration is
    // cleared.
    if (openPanel == this)
        openPanel = nullptr;
}

void DecorationPanel::Init(const TiXmlElement* node, int moverId, float size, bool mirrored_)
{
    if (node)
        Panel::Load(node);
    else
        WriteMessage("Decoration panel: no 'decorationPanel' description");
    _name = "DecorationPanel";
    mirrored = mirrored_;
    const TiXmlElement* background = node ? node->FirstChildElement("background") : nullptr;
    if (background)
        picture = GameWidgets::GetTexture(Xml::ElemStringAttrOr(background, "textureId", ""));
    // Turns the loaded point from the picture's centre into its top-left corner: x 0 with a
    // picture 120 wide becomes -60. The texture must be fetched first, because without it both
    // sizes are 0 and nothing shifts.
    _rect.x -= GetPictureWidth() / 2;
    _rect.y -= GetPictureHeight() / 2;
    const std::string id = std::to_string(moverId);
    // Appends the mover's id to each name, so mover 7 gets "PlusButton7" and its messages differ
    // from those of another mover's panel. A missing element still yields a button, at (0, 0) with
    // an empty texture base. All four therefore exist after Init, and other methods test only
    // plusButton.
    auto make = [node, &id](const char* child, const char* prefix)
    {
        const TiXmlElement* e = node ? node->FirstChildElement(child) : nullptr;
        const IPoint at(e ? Xml::ElemIntAttrOr(e, "x", 0) : 0, e ? Xml::ElemIntAttrOr(e, "y", 0) : 0);
        return boost::shared_ptr<UsualButton>(new UsualButton(
            prefix + id, at, 3.0f, e ? Xml::ElemStringAttrOr(e, "textureIdBase", "") : std::string(), false, 0));
    };
    plusButton = make("plusButton", "PlusButton");
    minusButton = make("minusButton", "MinusButton");
    rotateButton = make("rotateButton", "RotateButton");
    sellButton = make("sellButton", "SellButton");
    sizeIndex = IndexOf(size);
    sizeScroll.reset(new SmoothScrollable(sizeIndex, 0.0f, 1.0f, 0.3f));
}

int DecorationPanel::GetMinIndex() const
{
    return IndexOf(minSize);
}

int DecorationPanel::GetMaxIndex() const
{
    return IndexOf(maxSize);
}

float DecorationPanel::GetSize() const
{
    // The scroller's position is in steps and can lie between two of them while it moves: 20.5
    // reads as 1.025.
    return sizeScroll ? sizeScroll->GetPosition() * sizeStep : 0.0f;
}

bool DecorationPanel::TakeSellRequest()
{
    // Reading clears the flag, so one click on sell is reported once.
    const bool requested = sellRequested;
    sellRequested = false;
    return requested;
}

int DecorationPanel::GetPictureWidth() const
{
    return picture ? picture->GetNominalWidth() : 0;
}

int DecorationPanel::GetPictureHeight() const
{
    return picture ? picture->GetNominalHeight() : 0;
}

void DecorationPanel::StepSize(int delta)
{
    if (!sizeScroll)
        return;
    // Init stores the index unclamped, so a starting size outside the limits is pulled inside by
    // the first step. With limits 0.5 and 1.5 the index stays within 10 to 30.
    sizeIndex = std::max(GetMinIndex(), std::min(GetMaxIndex(), sizeIndex + delta));
    sizeScroll->ScrollTo(sizeIndex);
}

bool DecorationPanel::IsMirrorMessage(const Message& message) const
{
    return (rotateButton && rotateButton->IsUpMessage(message)) || message.is("Mirror");
}

void DecorationPanel::MouseWheel(int steps)
{
    repeat.reset(new PeriodicEvent(0.1f, 0.1f, 0.1f));
    // StepSize clamps every step, so extra steps at a limit change nothing; the bound of 1000
    // keeps a huge wheel value from holding up the frame.
    for (int i = 0; i < std::abs(steps) && i < 1000; ++i)
        StepSize(steps > 0 ? 1 : -1);
}

void DecorationPanel::AcceptMessage(const Message& message)
{
    Panel::AcceptMessage(message);
    if (!plusButton)
        return;
    // Size buttons act on the press, so that holding can repeat; mirror and sell act on the
    // release.
    if (plusButton->IsDownMessage(message))
    {
        repeat.reset(new PeriodicEvent(0.1f));
        StepSize(1);
    }
    else if (minusButton->IsDownMessage(message))
    {
        repeat.reset(new PeriodicEvent(0.1f));
        StepSize(-1);
    }
    else if (IsMirrorMessage(message))
    {
        mirrored = !mirrored;
    }
    else if (sellButton->IsUpMessage(message))
    {
        sellRequested = true;
    }
}

void DecorationPanel::Update(float dt)
{
    Panel::Update(dt);
    if (sizeScroll)
        sizeScroll->Update(dt);
    const FPoint corner(static_cast<float>(_rect.x), static_cast<float>(_rect.y));
    for (auto* button : {plusButton.get(), minusButton.get(), rotateButton.get(), sellButton.get()})
        if (button)
            button->UpdateAt(dt, corner);
    // Each firing sets the next one 0.1 seconds ahead, giving about ten steps a second while a
    // size button is held. With neither held, the timer fires without effect.
    if (repeat && repeat->Update(dt) > 0)
    {
        repeat->SetTimeLeft(0.1f);
        if (plusButton && plusButton->IsHeldDown())
            StepSize(1);
        else if (minusButton && minusButton->IsHeldDown())
            StepSize(-1);
    }
}

IPoint DecorationPanel::Local(const IPoint& point) const
{
    // Rounds to the nearest pixel instead of truncating: a point at 100 with the panel at 40.6
    // gives 59.
    return IPoint(static_cast<int>(std::lround(point.x - position.x)),
                  static_cast<int>(std::lround(point.y - position.y)));
}

bool DecorationPanel::MouseDown(IPoint& point)
{
    buttonPressed = false;
    if (Hidden() || !plusButton)
        return false;
    const IPoint local = Local(point);
    for (auto* button : {plusButton.get(), minusButton.get(), rotateButton.get(), sellButton.get()})
    {
        if (button->MouseDown(local))
        {
            buttonPressed = true;
            return true;
        }
    }
    return false;
}

void DecorationPanel::MouseUp(const IPoint& point)
{
    if (Hidden() || !plusButton)
        return;
    // A release with no button press before it starts closing the panel, but only from the shown
    // state, so a release while it is still appearing leaves it open. The registration is dropped
    // at once, before the closing animation ends.
    if (!buttonPressed && _state == STATE_SHOWN)
    {
        Panel::AcceptMessage(Message("Set_STATE_DISAPPEARANCE"));
        if (openPanel == this)
            openPanel = nullptr;
    }
    const IPoint local = Local(point);
    for (auto* button : {plusButton.get(), minusButton.get(), rotateButton.get(), sellButton.get()})
        button->MouseUp(local);
    buttonPressed = false;
}

void DecorationPanel::MouseMove(const IPoint& point)
{
    // Posts only when the pointer enters or leaves the picture, not on every move. HitTest is
    // false while hidden, so the first move after closing begins also makes the mover visible
    // again.
    const bool h = HitTest(point);
    if (h && !transparencySent)
        GameWidgets::Post(Message("MakeDecoartinoMoverTransparent"));
    else if (!h && transparencySent)
        GameWidgets::Post(Message("MakeDecoartinoMoverVisible"));
    transparencySent = h;
    if (!plusButton)
        return;
    const IPoint local = Local(point);
    for (auto* button : {plusButton.get(), minusButton.get(), rotateButton.get(), sellButton.get()})
        button->MouseMove(local);
}

bool DecorationPanel::HitTest(const IPoint& point)
{
    if (Hidden() || !picture)
        return false;
    const IPoint local = Local(point);
    // Transparent pixels of the picture do not count as a hit.
    return !picture->IsTransparentAt(local.x - _rect.x, local.y - _rect.y);
}

int DecorationPanel::GetHoverState(const IPoint& point)
{
    if (Hidden() || !plusButton)
        return 0;
    const IPoint local = Local(point);
    int hover = 0;
    for (auto* button : {plusButton.get(), minusButton.get(), rotateButton.get(), sellButton.get()})
        hover = std::max(hover, button->GetHoverState(local));
    return hover;
}

void DecorationPanel::Draw(IPoint&, float)
{
    if (picture)
        picture->DrawIPoint(IPoint(_rect.x, _rect.y));
    for (auto* button : {plusButton.get(), minusButton.get(), rotateButton.get(), sellButton.get()})
        if (button)
            button->Draw();
}
