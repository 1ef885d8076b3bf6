/*
 * Shows one link button at a time and swaps it for another through a one second transition. A
 * single timer holds the phase: below zero it waits, from 0 to 1 it runs the transition. Update
 * moves the timer and changes the index halfway, and Draw turns the same timer into scale and
 * alpha. Load keeps only buttons that have a link, and with none left the input, update and draw
 * methods do nothing, as GetShown needs a valid index.
 */
#include "game/screen/PrequelPanel.h"

#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/Xml.h"
#include "Core/math/MathUtils.h"
#include "game/data/ActionTrouble.h"
#include "game/data/GameInfo.h"
#include "game/widgets/WidgetSupport.h"
#include "platform/SystemInfo.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"

#include <cmath>

namespace
{
PrequelPanel::Opener& CurrentOpener()
{
    static PrequelPanel::Opener opener = &Platform::OpenUrl;
    return opener;
}

std::string LinkOf(const std::string& name)
{
    GameInfo* info = GameInfo::Current();
    return info ? info->GetLink(name) : std::string();
}

// The links come from a file beside the program's folder: only a web address is ever handed on.
bool IsWebAddress(const std::string& link)
{
    // A link shorter than the prefix simply compares unequal. The comparison is case sensitive, so
    // a scheme in capitals is refused.
    return link.compare(0, 7, "http://") == 0 || link.compare(0, 8, "https://") == 0;
}
} // namespace

void PrequelPanel::SetOpener(Opener opener)
{
    // An empty function brings the platform's opener back, so the stored one can be called without
    // a test.
    CurrentOpener() = opener ? std::move(opener) : Opener(&Platform::OpenUrl);
}

PrequelPanel::PrequelPanel(int drawPriority) : Panel(drawPriority) {}

PrequelPanel::~PrequelPanel() = default;

int PrequelPanel::RandomButton() const
{
    // The cast cuts off the fraction: with 3 buttons, a random 0.7 gives 2.1 and so index 2.
    return static_cast<int>(RandomUnit() * float(_buttons.size()));
}

void PrequelPanel::PickNextOtherThanCurrent()
{
    // With fewer than two buttons no other index exists and the loop would never end, hence the
    // size test.
    while (_buttons.size() >= 2 && _next == _current)
        _next = RandomButton();
}

void PrequelPanel::Load(const TiXmlElement* element)
{
    Panel::Load(element);
    _name = "PrequelPanel";
    _buttons.clear();
    for (const TiXmlElement* button = element ? element->FirstChildElement("button") : nullptr; button;
         button = button->NextSiblingElement("button"))
    {
        const std::string name = Xml::ElemStringAttr(button, "name");
        if (LinkOf(name).empty())
            continue;
        _buttons.push_back(UsualButtonPtr(
            new UsualButton(name, IPoint(Xml::ElemIntAttrOr(button, "x", 0), Xml::ElemIntAttrOr(button, "y", 0)), 3.0f,
                            Xml::ElemStringAttr(button, "textureIdBase"), false, -1)));
    }
    const TiXmlElement* centre = element ? element->FirstChildElement("center_panel") : nullptr;
    if (!centre)
        WriteError("PrequelPanel: no \"center_panel\" element");
    _centre = math::Vector3(Xml::ElemFloatAttrOr(centre, "x", 0.0f), Xml::ElemFloatAttrOr(centre, "y", 0.0f), 0.0f);
    _current = _next = _buttons.empty() ? 0 : RandomButton();
    PickNextOtherThanCurrent();
    // The first change starts after five seconds of waiting.
    _timer = -5.0f;
    // Clearing first keeps a second Load from adding its keys to the old ones.
    _scaleSpline.Clear();
    _scaleSpline.addKey(0.0f);
    _scaleSpline.addKey(1.0f);
    _scaleSpline.addKey(1.0f);
    _scaleSpline.CalculateGradient(false);
}

void PrequelPanel::Update(float dt)
{
    if (_buttons.empty())
        return;
    Panel::Update(dt);
    GetShown()->Update(dt);
    if (_timer < 0.0f)
        _timer += dt;
    else
    {
        _timer += dt;
        // Past the halfway point the old button has shrunk to nothing, so the index can change
        // unseen. Setting _next to -1 makes the swap happen once per transition.
        if (_timer > 0.5f && _next >= 0)
        {
            // Drawn again here because a message may have set _current to the same index since
            // _next was chosen.
            PickNextOtherThanCurrent();
            _current = _next;
            _next = -1;
        }
        else if (_timer >= 1.0f)
        {
            // The next wait lasts 7 to 15 seconds: a random 0.5 gives -11.
            _timer = -(7.0f + RandomUnit() * 8.0f);
            _next = _current;
            PickNextOtherThanCurrent();
        }
    }
    if (Panel::IsDisappearanceFinished())
        GetShown()->ResetState();
}

void PrequelPanel::Draw(IPoint&, float)
{
    if (_buttons.empty())
        return;
    if (_timer <= 0.0f || !Render::device)
    {
        GetShown()->Draw();
        return;
    }
    // A long frame can carry the timer past 1 before Update resets it, so the value is clamped.
    const float b = math::Clamp(0.0f, 1.0f, _timer);
    float scale = 1.0f, alpha = 1.0f;
    if (b < 0.5f)
    {
        // The first half shrinks and fades: at b = 0.25 the scale is about 0.71 and alpha 0.5, and
        // at 0.5 both reach zero.
        scale = std::cos(float(M_PI) * b);
        alpha = 1.0f - 2.0f * b;
    }
    else
    {
        const float u = (b - 0.5f) * 2.0f;
        scale = _scaleSpline.getGlobalFrame(u);
        alpha = u;
    }
    alpha = math::Clamp(0.0f, 1.0f, alpha);
    Render::RenderDeviceInterface& device = *Render::device;
    device.PushMatrix();
    // Moving to the centre, scaling and moving back makes the button shrink towards _centre and
    // not towards the screen's origin.
    device.Translate(_centre);
    device.ScaleUniform(scale);
    device.Translate(math::Vector3(-_centre.x, -_centre.y, -_centre.z));
    Render::BeginAlpha(alpha);
    GetShown()->Draw();
    Render::EndAlpha();
    device.PopMatrix();
}

bool PrequelPanel::MouseDown(IPoint& point)
{
    return !_buttons.empty() && !Refusing() && GetShown()->MouseDown(point);
}

// Unlike pressing and releasing, movement is still passed on while the panel is leaving.
void PrequelPanel::MouseMove(const IPoint& point)
{
    if (!_buttons.empty())
        GetShown()->MouseMove(point);
}

void PrequelPanel::MouseUp(const IPoint& point)
{
    if (!_buttons.empty() && !Refusing())
        GetShown()->MouseUp(point);
}

bool PrequelPanel::HitTest(const IPoint& point)
{
    return !_buttons.empty() && !Refusing() && GetShown()->HitTest(point);
}

int PrequelPanel::GetHoverState(const IPoint& point)
{
    return _buttons.empty() ? 0 : GetShown()->GetHoverState(point);
}

void PrequelPanel::AcceptMessage(const Message& message)
{
    Panel::AcceptMessage(message);
    if (_buttons.empty())
        return;
    const std::string& name = message.getPublisher();
    const std::string& data = message.getData();
    if (GetShown()->IsUpMessage(message))
    {
        // The link is looked up again at the click, so it may differ from the one seen in Load or
        // be gone, in which case nothing happens.
        const std::string link = LinkOf(GetShown()->GetName());
        if (link.empty())
            return;
        if (!IsWebAddress(link))
        {
            WriteError("PrequelPanel: link \"" + GetShown()->GetName() + "\" is not a web address; not opened");
            ActionTrouble::Tell("LinkNotOpened");
            return;
        }
        if (!CurrentOpener()(link))
        {
            WriteError("PrequelPanel: the browser could not be started for \"" + GetShown()->GetName() + "\"");
            ActionTrouble::Tell("LinkNotOpened");
        }
        if (GameInfo* info = GameInfo::Current())
            info->setLocalBool("PrequelClicked", true);
        // Zero ends the wait, so the next Update begins the change to another button. This and the
        // record above also follow a browser that failed to start.
        _timer = 0.0f;
    }
    else if ((name == "Layer" && data == "Init") || (name == "mainMenu" && data == "up"))
        _current = RandomInt(0, int(_buttons.size()) - 1);
}
