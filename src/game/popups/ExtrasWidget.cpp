/*
 * Runs two screens with one widget: a single page of floating bubble buttons, or, when the widget
 * is named "MoreGamesWidget", several pages of games built from a settings file. The constructor
 * makes the water, the pages, the plants and the fish; Update moves them and Draw paints them,
 * water first and tooltips last. A page change starts a slide on the outgoing and the incoming
 * page together, and presses are refused until the current page has settled. A button reports its
 * press as messages and opens its own link, while the arrows and the site button come back through
 * AcceptMessage.
 */
#include "game/popups/ExtrasWidget.h"

#include "Core/DiskAccess.h"
#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/Xml.h"
#include "Core/math/Easing.h"
#include "game/data/ActionTrouble.h"
#include "game/data/GameInfo.h"
#include "game/data/PlayerInfo.h"
#include "game/fish/Fish.h"
#include "game/popups/DisplayFish.h"
#include "game/popups/TooltipManager.h"
#include "game/tank/Bubble.h"
#include "game/tank/TextureMesh.h"
#include "game/widgets/ControlListing.h"
#include "game/widgets/WidgetSupport.h"
#include "gui/SmoothButton.h"
#include "platform/Random.h"
#include "platform/SystemInfo.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "render/VertexBuffer.h"
#include "resources/ResourceRegistry.h"
#include "resources/TText.h"

#include <algorithm>

#include <cmath>
#include <cstdlib>

namespace
{
const float PI = 3.1415927f;

float R()
{
    // Scales to a fraction: a random number of 16384 gives 0.5.
    return float(Platform::Random()) / 32768.0f;
}

// The soundtrack's and the wallpapers' links name a folder of the game's own rather than an entry
// of the link table. The same words with a capital in the middle ("SoundTrack") are not such links.
bool IsFolderLink(const std::string& link)
{
    for (const char* word : {"Soundtrack", "soundtrack", "Wallpapers", "wallpapers"})
        if (link.find(word) != std::string::npos)
            return true;
    return false;
}

// The folder (or file) the link names, inside the game's data folder, in the desktop's program
// for it; a web address among these links is opened as the page it names. A link that leads
// anywhere else, or to nothing, is not opened; the player is told, as when the opener could not
// be started.
void OpenFolderLink(const std::string& link)
{
    // A web address arrives here when one of the folder words stands somewhere in it. The prefixes
    // are compared at the start of the text and in lower case only.
    if (link.compare(0, 7, "http://") == 0 || link.compare(0, 8, "https://") == 0)
    {
        if (!Platform::OpenUrl(link))
        {
            LogWarning("Link \"" + link + "\" could not be opened");
            ActionTrouble::Tell("LinkNotOpened");
            return;
        }
        WriteMessage("Extras: the page \"" + link + "\" opens");
        return;
    }
    GameInfo* game = GameInfo::Current();
    const std::string folder = game ? game->GetDataFolder() : std::string();
    switch (Platform::OpenPathInside(folder, link))
    {
    case Platform::PathOpen::Opened:
        WriteMessage("Extras: the folder \"" + link + "\" opens");
        return;
    case Platform::PathOpen::Refused:
        LogWarning("Link \"" + link + "\" is no folder of the game; not opened");
        break;
    case Platform::PathOpen::NotStarted:
        LogWarning("Link \"" + link + "\" could not be opened: the desktop's opener (xdg-open) did not start");
        break;
    }
    // Reached by both failures. The player gets the same message for either; only the log tells
    // them apart.
    ActionTrouble::Tell("LinkNotOpened");
}

IPoint ChildOffset(const TiXmlElement* element, const char* name)
{
    const TiXmlElement* child = element ? element->FirstChildElement(name) : nullptr;
    return IPoint(Xml::ElemIntAttrOr(child, "x", 0), Xml::ElemIntAttrOr(child, "y", 0));
}

IPoint ElementPoint(const TiXmlElement* element)
{
    return IPoint(Xml::ElemIntAttrOr(element, "x", 0), Xml::ElemIntAttrOr(element, "y", 0));
}

// Empty: the default places, looked up at each use.
std::string& SettingsPathOverride()
{
    // A local static is built at its first use and lives to the end of the program. The reference
    // lets the setter and the getter share it.
    static std::string path;
    return path;
}

const char* const BRANDING_SETTINGS = "..\\screenbranding\\advertisement\\vorsk_settings.xml";
const char* const DATA_SETTINGS = "vorsk_settings.xml";

// The number is slot + 6 * page, so slot 2 of page 1 has 8. BuildMoreGamesPages stores the texts
// under these ids and ExtrasPage::Update asks for them; both must count alike.
std::string TooltipId(int index)
{
    return "VORSK_GameTooltip" + std::to_string(index);
}

// One game of a "MoreGames" page.
struct GameEntry
{
    std::string name;
    // Points into the settings document, so an entry is good only while BuildMoreGamesPages holds
    // that document.
    const TiXmlElement* button = nullptr;
    std::string description;
};
} // namespace

ExtrasBubbleButton::ExtrasBubbleButton(const std::string& name, int x, int y) : Button(name, x, y, false, -1)
{
    // Random phases and speeds keep the buttons from moving in step. A speed between 0.7 and 0.9
    // radians per second makes one bob last roughly 7 to 9 seconds.
    _bobPhase = R() * 2.0f * PI;
    _bobSpeed = 0.7f + R() * 0.2f;
    _turnPhase = R() * 2.0f * PI;
}

boost::shared_ptr<ExtrasBubbleButton> ExtrasBubbleButton::Read(const TiXmlElement* element)
{
    boost::shared_ptr<ExtrasBubbleButton> button(new ExtrasBubbleButton(Xml::ElemStringAttr(element, "name"),
                                                                        Xml::ElemIntAttrOr(element, "x", 0),
                                                                        Xml::ElemIntAttrOr(element, "y", 0)));
    // A base name for two pictures: "Cup" would load "CupIcon" and "CupTitle". The bubble has a
    // texture name of its own.
    const std::string texture = Xml::ElemStringAttr(element, "texture");
    button->icon = GameWidgets::GetTexture(texture + "Icon");
    button->title = GameWidgets::GetTexture(texture + "Title");
    const TiXmlElement* bubble = element->FirstChildElement("bubble");
    button->bubble = GameWidgets::GetTexture(Xml::ElemStringAttr(bubble, "bubbleTex"));
    button->bubbleOffset = ChildOffset(element, "bubble");
    button->iconOffset = ChildOffset(element, "icon");
    button->titleOffset = ChildOffset(element, "title");
    button->iconOnTop = Xml::ElemBoolAttrOr(element, "bubbleOnTop", false);
    button->_link = Xml::ElemStringAttrOr(element, "link", "");
    return button;
}

boost::shared_ptr<ExtrasBubbleButton> ExtrasBubbleButton::MakeGame(const std::string& name, const IPoint& position,
                                                                    const std::string& link)
{
    boost::shared_ptr<ExtrasBubbleButton> button(new ExtrasBubbleButton(name, position.x, position.y));
    // Bubble, icon and their offsets are still unset on return; BuildMoreGamesPages fills them in
    // before the button joins a page.
    button->_link = link;
    button->title = GameWidgets::GetTexture("MoreGamesEmpty");
    return button;
}

void ExtrasBubbleButton::ShowTooltip(const std::string& textId)
{
    TooltipRequest request;
    request.textId = textId;
    // Chooses the side of the bubble the tooltip hangs on. With a bubble offset of -60 and a
    // height of 120, a button at y = 500 anchors it at 440, and one at y = 200 at 200 - 60 + 120 =
    // 260.
    if (_y > 384)
    {
        request.anchor = IPoint(_x, _y + bubbleOffset.y);
        request.direction = 1;
    }
    else
    {
        const int height = GameWidgets::TextureHeight(bubble);
        request.anchor = IPoint(_x, _y + bubbleOffset.y + height);
        request.direction = 3;
    }
    request.showDelay = 0.0f;
    request.group = "VORSKTooltips";
    request.extraSize = IPoint(0, 0);
    request.scale = 1.0f;
    GetTooltipManager().SetTooltip(request);
}

bool ExtrasBubbleButton::SetState(int state)
{
    // A locked state refuses changes, with one exception: a button under the mouse may still go
    // down.
    if (!(_state == STATE_OVER && state == STATE_DOWN) && IsStateLocked())
        return false;
    if (state == _state)
        return false;
    // Turning the pulse round lets the size change direction midway without a jump: left at 0.3,
    // it goes on from 0.7 the other way. From rest, 0 becomes 1 and a full pulse starts. Pressing
    // also leaves STATE_OVER, so it shrinks the button too.
    if (state == STATE_OVER || _state == STATE_OVER)
        _hoverPulse = 1.0f - _hoverPulse;
    return Button::SetState(state);
}

void ExtrasBubbleButton::Update(float dt)
{
    _bobPhase += _bobSpeed * dt;
    if (_bobPhase >= 2.0f * PI)
        _bobPhase -= 2.0f * PI;
    _turnPhase += dt;
    if (_turnPhase >= 2.0f * PI)
        _turnPhase -= 2.0f * PI;
    // The bob reaches 4 pixels to either side, and the icon's angle swings between -PI / 2 and PI
    // / 2. Draw and HitTest both use this sway.
    _sway = FPoint(0.0f, 4.0f * std::sin(_bobPhase));
    _iconAngle = std::sin(_turnPhase) * PI / 2.0f;
    // At 5.5 per second a full pulse takes about 0.18 seconds, in which e falls from 0.05 to 0.
    // Under the mouse the scale thus grows from 1 to 1.05, otherwise it returns from 1.05 to 1.
    if (_hoverPulse > 0.0f)
    {
        // The pulse ends at 0 exactly, so the button settles at 1.05 or at 1.
        _hoverPulse = std::max(0.0f, _hoverPulse - 5.5f * dt);
        const float e = ease(_hoverPulse, 0.25f, 0.25f) * 0.05f;
        _scale = _state == STATE_OVER ? 1.05f - e : 1.0f + e;
    }
    Button::Update(dt);
}

void ExtrasBubbleButton::Draw()
{
    Render::RenderDeviceInterface* device = Render::device;
    if (!device)
        return;
    device->PushMatrix();
    // Moves the origin to the button's place, so that the scale and the icon's rotation work
    // around that point and not around the screen's corner.
    device->Translate(math::Vector3(float(_x) + _sway.x, float(_y) + _sway.y, 0.0f));
    device->ScaleUniform(_scale);
    const math::Vector3 z(0.0f, 0.0f, 1.0f);
    // Despite the field's name, this branch paints the icon first and the bubble over it; the
    // other paints the icon last.
    if (iconOnTop)
    {
        device->Rotate(z, _iconAngle);
        if (icon)
            icon->DrawIPoint(iconOffset);
        // Takes the rotation back, so that only the icon turns while bubble and title stay
        // upright. In the other branch the icon comes last and PopMatrix does the same.
        device->Rotate(z, -_iconAngle);
        if (bubble)
            bubble->DrawIPoint(bubbleOffset);
        if (title)
            title->DrawIPoint(titleOffset);
    }
    else
    {
        if (bubble)
            bubble->DrawIPoint(bubbleOffset);
        if (title)
            title->DrawIPoint(titleOffset);
        device->Rotate(z, _iconAngle);
        if (icon)
            icon->DrawIPoint(iconOffset);
    }
    device->PopMatrix();
}

bool ExtrasBubbleButton::MouseDown(const IPoint& point)
{
    return Button::MouseDown(point);
}

void ExtrasBubbleButton::ResetState()
{
    Button::ResetState();
}

bool ExtrasBubbleButton::HitTest(const IPoint& point)
{
    // Follows the bubble as it is drawn: the test point is made relative to the bubble picture's
    // corner and then tested for opacity. With the button at x = 300, an offset of -50 and no
    // sway, a mouse at 320 tests picture column 70.
    const IPoint sway = GameWidgets::RoundPoint(_sway);
    const IPoint local(point.x - _x - sway.x - bubbleOffset.x, point.y - _y - sway.y - bubbleOffset.y);
    return GameWidgets::IsOpaqueAt(bubble, local);
}

bool ExtrasBubbleButton::MouseUp(const IPoint& point)
{
    if (_state == STATE_INACTIVE)
        return false;
    // Both the press and the release must fall on the button; dragging off before letting go
    // triggers nothing.
    if (_pressed && HitTest(point))
    {
        SetState(STATE_OVER);
        GameWidgets::Post(_name, "press");
        GameWidgets::Post(_name, "up");
        // The folder links open their own text: a web address as the page, anything else as a
        // path checked to lie inside the game's folder, handed to the desktop's opener as one
        // argument (no shell); any other link is the name of a web link of the link table.
        if (!_link.empty() && IsFolderLink(_link))
            OpenFolderLink(_link);
        else if (!_link.empty())
        {
            if (GameInfo* game = GameInfo::Current())
                game->OpenLink(_link);
        }
    }
    // Cleared even when the release missed the button; otherwise a later release over it would
    // count as a click.
    _pressed = false;
    _held = false;
    return false;
}

void ExtrasPage::StartSlide(float from, float to)
{
    // Restarts the clock and drops the keys of the last slide before adding the new ones. The
    // values are x offsets of the page in pixels. Clearing settled makes Update run the slide and
    // blocks presses meanwhile.
    progress = 0.0f;
    slide.Clear();
    slide.addKey(from);
    slide.addKey(to);
    slide.CalculateGradient(false);
    settled = false;
}

void ExtrasPage::Update(float dt)
{
    if (!settled)
    {
        // A slide lasts 1 / 1.5, about 0.67 seconds. Progress is held at 1 so that the page comes
        // to rest on the last key and not beyond it.
        progress += 1.5f * dt;
        if (progress >= 1.0f)
        {
            progress = 1.0f;
            settled = true;
        }
    }
    // The mouse is asked for at each update instead of waiting for a move, because a button can
    // bob under a mouse that lies still. The tooltip request is repeated for as long as the mouse
    // is over the button.
    const IPoint mouse = Core::GetInputSystem().GetMousePos();
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        buttons[i]->Update(dt);
        if (tooltips && settled && buttons[i]->HitTest(mouse))
            buttons[i]->ShowTooltip(TooltipId(int(i) + 6 * index));
    }
}

// The dots stand 40 pixels apart: page 2 has its dot at x = 457 + 80 = 537. The first starts
// active, in line with the widget starting on page 0.
PageButton::PageButton(int pageIndex)
    : active(pageIndex == 0), index(pageIndex), position(457.0f + 40.0f * float(pageIndex), 40.0f)
{
    activeTexture = GameWidgets::GetTexture("#VORSK_PageActive");
    inactiveTexture = GameWidgets::GetTexture("#VORSK_PageInactive");
    inactiveWidth = float(GameWidgets::TextureWidth(inactiveTexture));
    inactiveHeight = float(GameWidgets::TextureHeight(inactiveTexture));
}

void PageButton::UpdateHover(const IPoint& point)
{
    // The active dot never reports hover, so a press on it cannot choose the page already shown.
    // For the others the edges are excluded: a picture 20 wide centred on 457 takes x from 448 to
    // 466.
    hover = false;
    if (active)
        return;
    const IPoint centre = GameWidgets::RoundPoint(position);
    hover = float(point.x) > float(centre.x) - inactiveWidth / 2.0f &&
            float(point.x) < float(centre.x) + inactiveWidth / 2.0f &&
            float(point.y) > float(centre.y) - inactiveHeight / 2.0f &&
            float(point.y) < float(centre.y) + inactiveHeight / 2.0f;
}

void PageButton::Draw()
{
    Render::RenderDeviceInterface* device = Render::device;
    if (!device)
        return;
    device->PushMatrix();
    device->Translate(math::Vector3(position.x, position.y, 0.0f));
    if (!active)
    {
        device->Translate(math::Vector3(-inactiveWidth / 2.0f, -inactiveHeight / 2.0f, 0.0f));
        if (inactiveTexture)
            inactiveTexture->DrawIPoint(IPoint(0, 0));
    }
    else
    {
        device->Translate(math::Vector3(float(-(GameWidgets::TextureWidth(activeTexture) / 2)),
                                        float(-(GameWidgets::TextureHeight(activeTexture) / 2)), 0.0f));
        if (activeTexture)
            activeTexture->DrawIPoint(IPoint(0, 0));
    }
    device->PopMatrix();
}

void ExtrasPage::Draw()
{
    if (!Render::device)
        return;
    Render::device->PushMatrix();
    // A page that has never slid keeps the offset it was given when built. Just after StartSlide
    // the old offset also stays, until the first Update lifts progress above 0.
    if (progress > 0.0f && slide.getSectors() > 0)
        offset.x = slide.getGlobalFrame(progress);
    Render::device->Translate(math::Vector3(offset.x, 0.0f, 0.0f));
    for (auto& button : buttons)
        button->Draw();
    Render::device->PopMatrix();
}

bool ExtrasPage::MouseDown(const IPoint& point)
{
    // The first button to accept the press ends the search, so overlapping buttons cannot both go
    // down.
    for (auto& button : buttons)
        if (button->MouseDown(point))
            return true;
    return false;
}

void ExtrasPage::MouseUp(const IPoint& point)
{
    // The release goes to all buttons, since the pressed one has to clear its flags even when the
    // mouse is now elsewhere.
    for (auto& button : buttons)
        button->MouseUp(point);
}

int ExtrasPage::MouseMove(const IPoint& point)
{
    // The strongest hover state wins; the widget picks the cursor from it.
    int hover = 0;
    for (auto& button : buttons)
    {
        button->MouseMove(point);
        hover = std::max(hover, button->GetHoverState(point));
    }
    return hover;
}

ExtrasWidget::Plant::Plant(const TiXmlElement* element)
{
    _position = IPoint(Xml::ElemIntAttrOr(element, "x", 0), Xml::ElemIntAttrOr(element, "y", 0));
    _texture = GameWidgets::GetTexture(Xml::ElemStringAttr(element, "textureId"));
    _maxShift = Xml::ElemFloatAttrOr(element, "maxShift", 0.0f);
    // As for the decorations' plants: 1 to 256 cells each way; more gains nothing and a hostile
    // count would ask for gigabytes.
    const int meshW = Xml::ElemIntAttrOr(element, "meshW", 1), meshH = Xml::ElemIntAttrOr(element, "meshH", 1);
    if (meshW > 256 || meshH > 256)
        WriteError("Extras_GUI.xml: plant mesh size " + std::to_string(meshW) + "x" + std::to_string(meshH) +
                   " is out of range; 256 cells at most are used");
    // Values below 1 are raised to 1 here without a log entry; only sizes that are too large are
    // reported above.
    const unsigned columns = unsigned(std::clamp(meshW, 1, 256));
    const unsigned rows = unsigned(std::clamp(meshH, 1, 256));
    _staticLine = Xml::ElemFloatAttrOr(element, "bottomStaticLine", 0.0f);
    _angle = Xml::ElemFloatAttrOr(element, "angle", 0.0f);
    _depth = Xml::ElemFloatAttrOr(element, "z", 0.0f);
    _mesh.reset(new TextureMesh(_texture, columns, rows, 1.0f, 1.0f));
    _mesh->Build();
    const float height = float(GameWidgets::TextureHeight(_texture));
    // A mesh has one more grid point than cells in each direction, hence the columns + 1 and the
    // loops that include their upper bound. The first index is the column, the second the row.
    _sways.resize(columns + 1);
    for (unsigned c = 0; c <= columns; ++c)
        for (unsigned r = 0; r <= rows; ++r)
        {
            const FPoint grid = _mesh->GetGridPoint(c, r);
            // Points up to the static line are the plant's fixed part and get an oscillator
            // without amplitude, so columns and rows still match the mesh. The second test also
            // catches a line at or beyond the picture's height, which would make the divisor below
            // zero or negative.
            if (grid.y <= _staticLine || height <= _staticLine)
            {
                _sways[c].emplace_back(SwayOscillator::Range{0.0f, 0.0f, 0.0f, 0.0f});
                _sways[c].back().SetPhase(0.0f);
            }
            else
            {
                // The sway grows with the square root of the distance from the static line. For a
                // height of 200, a line at 40 and a point at 80, h is 40 / 160 = 0.25; its root is
                // 0.5, so a maxShift of 8 gives an amplitude of 4.
                const float h = (grid.y - _staticLine) / (height - _staticLine);
                const float amplitude = std::sqrt(h) * _maxShift;
                _sways[c].emplace_back(SwayOscillator::Range{amplitude, amplitude, 0.0f, PI / 2.0f});
            }
            const SwayOscillator& sway = _sways[c].back();
            // Places the vertices where their oscillators start, so the plant already has its
            // swayed shape before the first Update.
            _mesh->Vertex(c, r) = FPoint(grid.x + sway.GetOffsetX(), grid.y + sway.GetOffsetY());
        }
}

ExtrasWidget::Plant::~Plant() = default;

FPoint ExtrasWidget::Plant::GetShift(unsigned column, unsigned row) const
{
    // How far a vertex now stands from its rest place on the grid.
    const FPoint grid = _mesh->GetGridPoint(column, row);
    const FPoint& at = _mesh->Vertex(column, row);
    return FPoint(at.x - grid.x, at.y - grid.y);
}

void ExtrasWidget::Plant::Update(float dt)
{
    for (unsigned c = 0; c < _sways.size(); ++c)
        for (unsigned r = 0; r < _sways[c].size(); ++r)
        {
            SwayOscillator& sway = _sways[c][r];
            sway.Update(dt);
            const FPoint grid = _mesh->GetGridPoint(c, r);
            // Measured from the rest grid at each update and not from the last position, so errors
            // do not add up. The vertical part is cut to 0.3 of the oscillator's value.
            _mesh->Vertex(c, r) = FPoint(grid.x + sway.GetOffsetX(), grid.y + 0.3f * sway.GetOffsetY());
        }
}

void ExtrasWidget::Plant::Draw()
{
    Render::RenderDeviceInterface* device = Render::device;
    if (!device || !_texture)
        return;
    device->PushMatrix();
    device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), _angle);
    device->Translate(math::Vector3(0.0f, _staticLine, 0.0f));
    device->Translate(math::Vector3(float(_position.x), float(_position.y), 0.0f));
    _mesh->Draw();
    device->PopMatrix();
}

ExtrasWidget::Fish::Fish(unsigned species, const math::Vector3& position, const math::Vector3& direction, int level)
    : _fish(new DisplayFish())
{
    // The species is set before CreateModel is called. The area handed to Place is 1024 wide and
    // as high as the water level.
    _fish->speciesIndex = species;
    _fish->owner = "ExtrasScreen";
    // Without a model of the species the fish is neither updated nor drawn.
    if (_fish->CreateModel())
        _fish->Place(IRect(0, 0, 1024, level), position, direction);
}

ExtrasWidget::Fish::~Fish() = default;

void ExtrasWidget::Fish::Draw()
{
    GameInfo* game = GameInfo::Current();
    // Without a game there is no projection to draw in, and without a model no actor. The Begin
    // and End calls that follow must stay paired around the drawing.
    if (!game || !_fish->HasModel())
        return;
    // The extras' fish swims by itself through the tank's scripts: its actor is what shows.
    game->threeD.BeginProjection();
    _fish->DrawActor();
    game->threeD.EndProjection();
}

void ExtrasWidget::Fish::Update(float dt)
{
    if (_fish->HasModel())
        _fish->Update(dt, FPoint());
}

float ExtrasWidget::Fish::GetDepth()
{
    // Read from the living fish, so its order among the plants can change from frame to frame;
    // without a fish the depth is 0.
    return _fish->fish ? _fish->fish->GetPosition().z : 0.0f;
}

ExtrasWidget::ExtrasWidget(const std::string& widgetName, const TiXmlElement* element)
    : GUI::Widget(widgetName, element)
{
    _grid.reset(new Render::GridMesh(64, 2, true));
    const TiXmlElement* water = element ? element->FirstChildElement("Water") : nullptr;
    _waterLevel = Xml::ElemIntAttrOr(water, "level", 0);
    _amplitude = Xml::ElemFloatAttrOr(water, "amplitude", 0.0f);
    // Update divides by the period, so zero or a negative value from the layer file is raised to
    // 0.01.
    _period = std::max(0.01f, Xml::ElemFloatAttrOr(water, "period", 1.0f));
    // The phase difference between neighbouring columns. Two waves give 4 * PI / 64, about 0.196,
    // so the 64 columns span two waves.
    _waveStep = Xml::ElemFloatAttrOr(water, "waves", 1.0f) * 2.0f * PI / 64.0f;
    _water = GameWidgets::GetTexture("ExtrasWater");
    // The water's picture scrolls sideways: its texture coordinates run past 1 and must wrap.
    if (_water)
        _water->SetClampMode(false);
    const int h = GameWidgets::TextureHeight(_water);
    // Places the picture by the water level: a level of 600, a height of 200 and an amplitude of 5
    // give y = 10 + 410 = 420, so the far edge lies at 620.
    _waterRect = IRect(0, int(2.0f * _amplitude + float(_waterLevel - h + 10)), 1024, h);
    _grid->SetRect(_waterRect, 0.0f, 1.0f, 0.0f, 1.0f);
    // The name decides which kind of screen this is; the developer's rebuild in AcceptMessage
    // makes the same choice.
    if (name == "MoreGamesWidget")
        BuildMoreGamesPages(element, true);
    else
        BuildExtrasPage(element);
    for (const TiXmlElement* plant = element ? element->FirstChildElement("Plant") : nullptr; plant;
         plant = plant->NextSiblingElement("Plant"))
    {
        if (!Xml::ElemHasAttr(plant, "textureId"))
        {
            LogWarning("ExtrasWidget: a plant without \"textureId\" is skipped");
            continue;
        }
        _objects.emplace_back(new Plant(plant));
    }
    GameInfo* game = GameInfo::Current();
    // The two fish start on opposite sides and face each other. They are left out when the game
    // asks for faster loading.
    if (!game || !game->SpeedUpLoading())
    {
        _objects.emplace_back(
            new Fish(5, math::Vector3(100.0f, 100.0f, 0.0f), math::Vector3(1.0f, 0.0f, 0.0f), _waterLevel));
        _objects.emplace_back(
            new Fish(3, math::Vector3(800.0f, 100.0f, 0.0f), math::Vector3(-1.0f, 0.0f, 0.0f), _waterLevel));
    }
}

ExtrasWidget::~ExtrasWidget() = default;

void ExtrasWidget::SetSettingsPath(const std::string& path)
{
    SettingsPathOverride() = path;
}

std::string MoreGamesSettingsFile()
{
    // A distribution ships the maker's branding folder beside the data; this build's data carries
    // its own copy.
    return FileExists(BRANDING_SETTINGS) ? BRANDING_SETTINGS : DATA_SETTINGS;
}

std::string ExtrasWidget::GetSettingsPath()
{
    return SettingsPathOverride().empty() ? MoreGamesSettingsFile() : SettingsPathOverride();
}

void ExtrasWidget::BuildMoreGamesPages(const TiXmlElement* element, bool registerTexts)
{
    // Everything of an earlier build goes first, so a return on a bad settings file leaves a
    // widget without pages. That is why the other methods test _pages before they use _currentPage
    // as an index.
    _siteButton.reset();
    _pages.clear();
    _pageButtons.clear();
    _pageSettings.clear();
    _siteLink.clear();
    _currentPage = 0;
    _previousPage = -1;
    // The n-th "Button" of the layer supplies the bubble for the n-th game on whichever page; the
    // settings file supplies the positions.
    struct Slot
    {
        Render::Texture* bubble;
        IPoint offset;
    };
    std::vector<Slot> slots;
    for (const TiXmlElement* slot = element ? element->FirstChildElement("Button") : nullptr; slot;
         slot = slot->NextSiblingElement("Button"))
        slots.push_back({GameWidgets::GetTexture(Xml::ElemStringAttr(slot, "texture")), ElementPoint(slot)});

    const std::string path = GetSettingsPath();
    Xml::TiXmlDocument settings;
    if (!FileExists(path) || !settings.LoadFromFileSystem(path.c_str()) || !settings.RootElement())
    {
        WriteError("More games: the settings file \"" + path + "\" is missing or damaged; no games shown");
        return;
    }
    const TiXmlElement* root = settings.RootElement();
    const TiXmlElement* layouts = root->FirstChildElement("ButtonSettings");
    for (const TiXmlElement* page = layouts ? layouts->FirstChildElement("page") : nullptr; page;
         page = page->NextSiblingElement("page"))
    {
        std::shared_ptr<PageSettings> layout(new PageSettings);
        layout->count = Xml::ElemIntAttrOr(page, "count", 0);
        for (const TiXmlElement* button = page->FirstChildElement("button"); button;
             button = button->NextSiblingElement("button"))
            layout->positions.push_back(ElementPoint(button));
        _pageSettings.push_back(layout);
    }

    GameInfo* game = GameInfo::Current();
    const TiXmlElement* moreGames = root->FirstChildElement("MoreGames");
    for (const TiXmlElement* page = moreGames ? moreGames->FirstChildElement("Page") : nullptr; page;
         page = page->NextSiblingElement("Page"))
    {
        std::vector<GameEntry> games;
        for (const TiXmlElement* entry = page->FirstChildElement("Game"); entry;
             entry = entry->NextSiblingElement("Game"))
        {
            const std::string gameName = Xml::ElemStringAttrOr(entry, "name", "");
            // A game without an entry in the link table is dropped before the games are counted:
            // of five listed with one unknown, four remain and the layout for four is used.
            if (gameName.empty() || !game || game->GetLink(gameName).empty())
                continue;
            const TiXmlElement* description = entry->FirstChildElement("Description");
            const char* body = description ? description->GetText() : nullptr;
            games.push_back({gameName, entry->FirstChildElement("Button"), body ? body : ""});
        }
        // A page left empty gets neither a page nor a dot, so the later ones move up.
        if (games.empty())
            continue;
        // Layouts are chosen by their "count", not by page number. If several have the same count
        // their positions are joined; if none fits, the list stays empty and each game is logged
        // as having no place.
        const int n = static_cast<int>(games.size());
        std::vector<IPoint> positions;
        for (const auto& layout : _pageSettings)
            if (layout->count == n)
                positions.insert(positions.end(), layout->positions.begin(), layout->positions.end());
        std::shared_ptr<ExtrasPage> shown(new ExtrasPage);
        // Equals the page's place in _pages, which lets a dot's index be used directly as a page
        // number.
        shown->index = static_cast<int>(_pages.size());
        for (const GameEntry& entry : games)
        {
            shown->tooltips = true;
            const size_t k = shown->buttons.size();
            // Six is also the step in TooltipId: a seventh button on page 0 would have the id of
            // the first one on page 1.
            if (k == 6)
                break;
            if (k >= positions.size() || k >= slots.size())
            {
                // The settings lack a place or the layer a bubble for this button.
                WriteError("More games: no place for game " + std::to_string(k + 1) + " of a page of " +
                           std::to_string(n) + "; \"" + entry.name + "\" is not shown");
                continue;
            }
            boost::shared_ptr<ExtrasBubbleButton> button =
                ExtrasBubbleButton::MakeGame(entry.name, positions[k], entry.name);
            button->bubble = slots[k].bubble;
            button->bubbleOffset = slots[k].offset;
            const TiXmlElement* icon = entry.button ? entry.button->FirstChildElement("texture") : nullptr;
            button->icon = GameWidgets::GetTexture(Xml::ElemStringAttrOr(icon, "id", ""));
            button->iconOffset = ElementPoint(icon);
            button->iconOnTop = Xml::ElemBoolAttrOr(entry.button, "bubbleOnTop", false);
            shown->buttons.push_back(button);
            // The ids are the same at each build, so the rebuild by key passes false and the texts
            // stored at construction stay in use.
            if (registerTexts)
            {
                const std::string source = "{font=Floraless18_gold}" + entry.name + "{}\n" + entry.description;
                TText tooltip(source, "font=a_FuturaRound14 width=300 align=center valign=center");
                Core::ResourceRegistry::Instance().AddText(TooltipId(int(k) + 6 * shown->index), tooltip);
            }
        }
        _pages.push_back(shown);
        _pageButtons.push_back(std::make_shared<PageButton>(shown->index));
    }
    // The first page is put in view directly, since no slide brings it in.
    if (!_pages.empty())
        _pages.front()->offset.x = 0.0f;
    if (const TiXmlElement* site = root->FirstChildElement("vorsk_link"))
        _siteLink = Xml::ElemStringAttrOr(site, "path", "");
    const std::string type = GameWidgets::GetGlobalString("vorsk_type", "QuorvelSite");
    const TiXmlElement* vorsk = element ? element->FirstChildElement("ButtonVorsk") : nullptr;
    // The setting also selects the place: "QuorvelSite" reads the element "positionQuorvelSite".
    // The value "not_draw" leaves the button out.
    if (type != "not_draw" && vorsk)
    {
        _siteButton.reset(new GUI::SmoothButton(Xml::ElemStringAttrOr(vorsk, "name", "TryVorsk"), vorsk));
        _siteButtonPosition = ElementPoint(vorsk->FirstChildElement(("position" + type).c_str()));
        _siteButton->setPosition(_siteButtonPosition);
    }
    WriteMessage("More games: " + std::to_string(_pages.size()) + " pages");
}

void ExtrasWidget::BuildExtrasPage(const TiXmlElement* element)
{
    // There is exactly one page here even if the layer has no buttons, and it gets no dot and no
    // tooltips.
    _pages.clear();
    std::shared_ptr<ExtrasPage> page(new ExtrasPage());
    page->offset.x = 0.0f;
    for (const TiXmlElement* button = element ? element->FirstChildElement("ExtrasButton") : nullptr; button;
         button = button->NextSiblingElement("ExtrasButton"))
    {
        page->buttons.push_back(ExtrasBubbleButton::Read(button));
    }
    _pages.push_back(page);
}

bool ExtrasWidget::MouseDown(const IPoint& point)
{
    // The buttons test the mouse against their own coordinates and know nothing of the page's
    // slide offset, so during a slide a press would hit them where they are not drawn.
    if (_pages.empty() || !_pages[_currentPage]->settled)
        return false;
    // The dots come before the page's buttons, and a press that one of them takes goes no further.
    // The site button's result is dropped.
    for (auto& dot : _pageButtons)
        if (dot->hover)
        {
            ShowPage(dot->index);
            return true;
        }
    if (_pages[_currentPage]->MouseDown(point))
        return true;
    if (_siteButton)
        _siteButton->MouseDown(point);
    return false;
}

void ExtrasWidget::ListControls(const GUI::ControlsContext& context, std::vector<GUI::ListedControl>& controls)
{
    const size_t current = size_t(GetCurrentPage());
    // Mirrors the test in MouseDown: while a page slides, the dots and the site button are listed
    // as disabled and the page's buttons are not listed.
    const bool settled = current < _pages.size() && _pages[current] && _pages[current]->settled;
    for (const std::shared_ptr<PageButton>& dot : GetPageButtons())
        if (dot)
            controls.push_back(GameWidgets::Listed(
                {"page" + std::to_string(dot->index + 1)},
                [dot](const IPoint& point)
                {
                    // The dot's own hover test, on a copy.
                    PageButton probe = *dot;
                    probe.UpdateHover(point);
                    return probe.hover;
                },
                GameWidgets::RoundPoint(dot->position), context.origin, settled && !dot->active));
    if (GUI::SmoothButton* site = GetSiteButton())
    {
        const IRect& r = site->getClientRect();
        // The test keeps a plain pointer to the site button and must not be used after a rebuild
        // has replaced it; the dots are held by shared pointers.
        controls.push_back(GameWidgets::Listed(
            {site->getName()}, [site](const IPoint& point) { return site->HitTest(point); },
            IPoint(r.x + r.width / 2, r.y + r.height / 2), context.origin, settled && site->IsActive()));
    }
    if (settled)
        for (const auto& button : _pages[current]->buttons)
            if (button)
                controls.push_back(GameWidgets::HeldButton(*button, false));
}

void ExtrasWidget::ShowPage(int index)
{
    // Choosing the current page does nothing, because one page cannot leave and enter at once.
    // Whether a slide is still running is checked by MouseDown before the call.
    if (index < 0 || index >= static_cast<int>(_pages.size()) || index == _currentPage)
        return;
    for (auto& dot : _pageButtons)
        dot->active = dot->index == index;
    _previousPage = _currentPage;
    _currentPage = index;
    // The direction follows the page numbers. From page 0 to page 2, page 0 leaves towards -1024
    // while page 2 comes in from 1025; page 1 is never seen.
    if (_previousPage < _currentPage)
    {
        _pages[_previousPage]->StartSlide(0.0f, -1024.0f);
        _pages[_currentPage]->StartSlide(1025.0f, 0.0f);
    }
    else
    {
        _pages[_previousPage]->StartSlide(0.0f, 1025.0f);
        _pages[_currentPage]->StartSlide(-1024.0f, 0.0f);
    }
    WriteMessage("More games: page " + std::to_string(_currentPage + 1) + " of " + std::to_string(_pages.size()));
}

void ExtrasWidget::MouseUp(const IPoint& point)
{
    if (!_pages.empty())
        _pages[_currentPage]->MouseUp(point);
    // Told of the release whatever the page did, so that it can end its own press.
    if (_siteButton)
        _siteButton->MouseUp(point);
}

void ExtrasWidget::MouseMove(const IPoint& point)
{
    for (auto& dot : _pageButtons)
        dot->UpdateHover(point);
    int hover = 0;
    if (!_pages.empty())
        hover = _pages[_currentPage]->MouseMove(point);
    // For a hover of 0 the cursor is left as it is.
    if (hover == 1)
        GameWidgets::SetCursorActive();
    else if (hover == 2)
        GameWidgets::SetCursorPressed();
    if (_siteButton)
        _siteButton->MouseMove(point);
}

void ExtrasWidget::TurnPage(int step)
{
    if (_pages.empty() || !_pages[_currentPage]->settled)
        return;
    const int count = static_cast<int>(_pages.size());
    _previousPage = _currentPage;
    // Adding count keeps the sum from going negative, for which % would give a negative index.
    // With 3 pages, going back from page 0 gives (0 - 1 + 3) % 3 = 2. The slide's direction
    // follows the step, so a wrap from the last page to the first still moves forward, unlike in
    // ShowPage.
    _currentPage = (_currentPage + step + count) % count;
    for (auto& dot : _pageButtons)
        dot->active = dot->index == _currentPage;
    // The outgoing page leaves to the side opposite to where the incoming one enters.
    if (step > 0)
    {
        _pages[_previousPage]->StartSlide(0.0f, -1024.0f);
        _pages[_currentPage]->StartSlide(1025.0f, 0.0f);
    }
    else
    {
        _pages[_previousPage]->StartSlide(0.0f, 1025.0f);
        _pages[_currentPage]->StartSlide(-1024.0f, 0.0f);
    }
    // Silent on the extras screen, which has no dots.
    if (!_pageButtons.empty())
        WriteMessage("More games: page " + std::to_string(_currentPage + 1) + " of " + std::to_string(count));
}

void ExtrasWidget::AcceptMessage(const Message& message)
{
    if (message.is("KeyPress"))
    {
        // Key presses do something only in developer mode, and they end in this branch either way.
        if (!GameWidgets::GetGlobalBool("devMode", false))
            return;
        const int key = std::atoi(message.getData().c_str());
        GameInfo* game = GameInfo::Current();
        if ((key == 74 || key == 106) && game && game->CurrentPlayerInfo())
        {
            PlayerInfo* player = game->CurrentPlayerInfo();
            // A switch: 0 becomes 1, and another value goes back to 0.
            player->setInt("Match3:Journey", player->getInt("Match3:Journey", 0) == 0 ? 1 : 0);
        }
        else if (key == 82 || key == 114)
        {
            // The developer's rebuild: the pages of the first matching widget of "Extras_GUI.xml".
            Xml::TiXmlDocument document;
            if (!document.LoadFromFileSystem("Extras_GUI.xml") || !document.RootElement())
                return;
            for (const TiXmlElement* layer = document.RootElement()->FirstChildElement("Layer"); layer;
                 layer = layer->NextSiblingElement("Layer"))
            {
                const TiXmlElement* controls = layer->FirstChildElement("Controls");
                const TiXmlElement* widget = controls ? controls->FirstChildElement("ExtrasWidget") : nullptr;
                // Only an element with this widget's own name counts, as the file can describe the
                // extras and the games screen alike.
                if (widget && Xml::ElemStringAttr(widget, "name") == getName())
                {
                    if (getName() == "MoreGamesWidget")
                        BuildMoreGamesPages(widget, false);
                    else
                        BuildExtrasPage(widget);
                    WriteMessage("ExtrasWidget: pages rebuilt from Extras_GUI.xml");
                    break;
                }
            }
        }
        return;
    }
    if (message.is("LeftArrow", "press"))
        TurnPage(-1);
    else if (message.is("RightArrow", "press"))
        TurnPage(1);
    else if (message.is("TryVorsk", "press") && !_siteLink.empty())
    {
        // Answers to the name "TryVorsk", the site button's default when the layer gives no other.
        // A settings file without a link path leaves _siteLink empty, and the press is then
        // ignored.
        WriteMessage("More games: the site link " + _siteLink + " opens");
        if (GameInfo* game = GameInfo::Current())
            game->OpenLink(_siteLink);
    }
}

void ExtrasWidget::Update(float dt)
{
    // The outgoing page needs time only until its slide has ended; afterwards it rests off screen
    // and is skipped.
    if (_previousPage >= 0 && _previousPage < static_cast<int>(_pages.size()) && !_pages[_previousPage]->settled)
        _pages[_previousPage]->Update(dt);
    if (!_pages.empty())
        _pages[_currentPage]->Update(dt);
    // After the pages, whose buttons may just have asked for a tooltip.
    GetTooltipManager().Update(dt);
    _bubbleTimer += dt;
    // About four times a second a pair of bubbles is made. The timer is set to zero, not reduced,
    // so one long frame yields a single pair and no burst.
    if (_bubbleTimer > 0.25f)
    {
        _bubbleTimer = 0.0f;
        for (int k = 0; k < 2; ++k)
        {
            const int wobble = RandomWeightedBool(0.5f, 0.5f);
            const float scale = 0.1f + R() * 0.2f;
            // The first starts at x from 80 to 220 and y from 5 to 50 and gets a sideways velocity
            // of -2; the second starts at x from 870 to 980, at y = -50, without a velocity.
            FPoint at =
                k == 0 ? FPoint(80.0f + R() * 140.0f, 5.0f + R() * 45.0f) : FPoint(870.0f + R() * 110.0f, -50.0f);
            const FPoint velocity = k == 0 ? FPoint(-2.0f, 0.0f) : FPoint(0.0f, 0.0f);
            _bubbles.push_back(
                boost::shared_ptr<Bubble2D>(new Bubble2D(3, wobble, at, velocity, 1.0f, scale, 1.0f, 0.0f, 0, 0)));
        }
    }
    for (auto& bubble : _bubbles)
        bubble->Update(dt);
    // Bubbles go as soon as their top reaches the water level, which also keeps the list from
    // growing without end.
    _bubbles.erase(std::remove_if(_bubbles.begin(), _bubbles.end(),
                                  [this](const boost::shared_ptr<Bubble2D>& b)
                                  { return b->GetTop().y >= float(_waterLevel); }),
                   _bubbles.end());
    // One period is one full turn of the sine, so taking it off leaves the wave unbroken and the
    // time small.
    _waterTime += dt;
    if (_waterTime >= _period)
        _waterTime -= _period;
    // The picture needs 100 seconds to pass once. Falling back by 1 does not show, because the
    // texture wraps.
    _textureScroll += 0.01f * dt;
    if (_textureScroll >= 1.0f)
        _textureScroll -= 1.0f;
    // Only row 1, the surface, is displaced; row 0 just has its texture coordinates moved along.
    // The count of 64 must agree with the grid made in the constructor and with _waveStep.
    for (int i = 0; i < 64; ++i)
    {
        const float phase = _waterTime * 2.0f * PI / _period + _waveStep * float(i);
        _grid->SetPointPosition(i, 1, 0.0f, std::sin(phase) * _amplitude, 0);
        const float u = float(i) / 64.0f;
        _grid->SetPointTexCoord(i, 0, u + _textureScroll, 0.01f);
        _grid->SetPointTexCoord(i, 1, u + _textureScroll, 0.99f);
    }
    for (auto& object : _objects)
        object->Update(dt);
    if (_siteButton)
        _siteButton->Update(dt);
}

void ExtrasWidget::Draw()
{
    if (_water)
    {
        _water->Bind(0, 0);
        _grid->Draw();
    }
    // Sorted through a list of plain pointers, so _objects keeps its order and its ownership.
    // Smaller depths are painted first, and the stable sort leaves objects of equal depth in the
    // order they were created.
    std::vector<GraphicsObject*> order;
    for (auto& object : _objects)
        order.push_back(object.get());
    std::stable_sort(order.begin(), order.end(),
                     [](GraphicsObject* a, GraphicsObject* b) { return a->GetDepth() < b->GetDepth(); });
    for (GraphicsObject* object : order)
        object->Draw();
    for (auto& bubble : _bubbles)
        bubble->Draw();
    for (auto& dot : _pageButtons)
        dot->Draw();
    if (!_pages.empty())
        _pages[_currentPage]->Draw();
    // Painted even after it has settled: its offset is then -1024 or 1025, which puts its origin a
    // full screen width away.
    if (_previousPage >= 0 && _previousPage < static_cast<int>(_pages.size()))
        _pages[_previousPage]->Draw();
    if (_siteButton)
        _siteButton->Draw();
    // Last, so that a tooltip covers everything else on this screen.
    GetTooltipManager().Draw();
}

Message ExtrasWidget::QueryState(const Message& query)
{
    // Pages are counted from 1 for the reader, as in "2 of 3"; without pages the answer is "0 of
    // 0". Other queries go to the base class.
    if (query.getPublisher() == "Page")
        return Message(getName(), std::to_string(_pages.empty() ? 0 : _currentPage + 1) + " of " +
                                      std::to_string(_pages.size()));
    return GUI::Widget::QueryState(query);
}
