/*
 * Runs the inventory strip of the design mode, where decorations are dragged between the strip and
 * the tank. The current player's itemInfosBuffer holds the stored decorations, and RebuildStrip
 * turns its records into bookmarks grouped in slots. MouseDown moves a bookmark into _dragged and
 * drops its record. MouseUp over the panel writes a new record, while leaving the panel parks the
 * bookmark in _handedOver for TakeInventoryItem to collect. PutInventoryItem starts the opposite
 * trip with a decoration from the tank. Load must come first, because it creates the strip that
 * most of the methods need.
 */
#include "game/popups/DesignPanel.h"

#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/Xml.h"
#include "Core/math/Easing.h"
#include "Core/math/MathUtils.h"
#include "game/data/GameInfo.h"
#include "game/data/PlayerStatistics.h"
#include "game/popups/TooltipManager.h"
#include "game/widgets/ControlListing.h"
#include "game/widgets/WidgetSupport.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Target.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"

#include <algorithm>

namespace
{
const bool noPanel = false;

// Passes a null parent on as a null child, so Load can chain lookups through an element that is
// absent without testing each step.
const TiXmlElement* Child(const TiXmlElement* element, const char* name)
{
    return element ? element->FirstChildElement(name) : nullptr;
}

FPoint ChildFPoint(const TiXmlElement* element, const char* name)
{
    const TiXmlElement* child = Child(element, name);
    return FPoint(Xml::ElemFloatAttrOr(child, "x", 0.0f), Xml::ElemFloatAttrOr(child, "y", 0.0f));
}

PlayerInfo* Player()
{
    GameInfo* game = GameInfo::Current();
    return game ? game->CurrentPlayerInfo() : nullptr;
}

// Value compared between opening and closing the design mode; it is 0 when there is no game,
// player or current tank.
int CurrentCapacity()
{
    PlayerInfo* player = Player();
    TankInfo* tank = player ? player->GetCurrentTankInfo() : nullptr;
    return tank ? tank->GetCupLevelValue() : 0;
}

// Erases at most one record, the first that matches. Null records are skipped before match is
// called, so a predicate may dereference its argument freely. Without a player nothing happens.
void RemoveFirstRecord(const std::function<bool(const TankInfo::ItemInfo&)>& match)
{
    PlayerInfo* player = Player();
    if (!player)
        return;
    auto& records = player->itemInfosBuffer;
    auto found = std::find_if(records.begin(), records.end(),
                              [&](const TankInfo::ItemInfoPtr& record) { return record && match(*record); });
    if (found != records.end())
        records.erase(found);
}
} // namespace

// Fits the decoration into the box with one factor for both axes, the smaller of the two ratios,
// so its proportions stay. A 200x100 picture in a 100x100 box gets min(1, 0.5) = 0.5. A missing
// decoration or a zero size gives 1 and avoids a division by zero. All three scales start equal,
// so no size transition changes anything until PutInventoryItem sets one up.
DesignPanel::DecorationBookmarkElement::DecorationBookmarkElement(const BeautyMoverPtr& decoration, const IPoint& box,
                                                                  const std::string& labelTextId)
    : boxWidth(static_cast<float>(box.x)), boxHeight(static_cast<float>(box.y)), _decoration(decoration)
{
    const float width = decoration ? decoration->GetWidth() : 0.0f;
    const float height = decoration ? decoration->GetHeight() : 0.0f;
    const float fit = width > 0.0f && height > 0.0f ? std::min(boxHeight / height, boxWidth / width) : 1.0f;
    baseScale = scaleFrom = scaleTo = fit;
    _centre = IPoint(static_cast<int>(width) / 2, static_cast<int>(height) / 2);
    _hoverScale.reset(new SmoothChangableFloat(1.0f, 0.0f, 1.0f, 0.3f, false));
    _label.reset(new TextPrinter(labelTextId, "", FPoint()));
    if (Render::device)
        _shadowTarget = Render::device->CreateRenderTarget(256, 256, true, false, false, 0);
}

// The device frees targets still alive at its shutdown; a bookmark lives no longer than its panel.
DesignPanel::DecorationBookmarkElement::~DecorationBookmarkElement()
{
    if (_shadowTarget && Render::device)
        Render::device->DeleteRenderTarget(_shadowTarget);
}

// Draws the picture with its centre on the given point, on screen or inside the shadow target. The
// last translation is the first to affect the picture: it moves the centre to the origin, so
// scaling, and the negative x scale of a mirrored decoration, act around the middle.
void DesignPanel::DecorationBookmarkElement::DrawDecoration(float hoverScale, const FPoint& at)
{
    if (!_decoration || !Render::device)
        return;
    Render::RenderDeviceInterface& device = *Render::device;
    const float b = baseScale * hoverScale;
    device.PushMatrix();
    device.Translate(math::Vector3(at.x, at.y, 0.0f));
    device.Scale(_decoration->IsMirrored() ? -b : b, b, b);
    device.Translate(math::Vector3(static_cast<float>(-_centre.x), static_cast<float>(-_centre.y), 0.0f));
    _decoration->Draw();
    device.PopMatrix();
    // The label gets a matrix of its own with the hover scale alone. Under the picture's matrix it
    // would be shrunk by the fit and written backwards on a mirrored decoration. Its y is 15 units
    // in from the box edge: a box 100 high gives -35 from the centre.
    device.PushMatrix();
    device.Translate(math::Vector3(at.x, at.y, 0.0f));
    device.ScaleUniform(hoverScale);
    _label->position = FPoint(0.0f, 15.0f - boxHeight / 2.0f);
    _label->Draw();
    device.PopMatrix();
}

void DesignPanel::DecorationBookmarkElement::Update(float dt)
{
    _hoverScale->Update(dt);
    if (_decoration)
        _decoration->Update(dt);
    // The size transition takes half a second, since progress grows by 2 per second. The end
    // values are assigned exactly rather than interpolated, so baseScale finishes on scaleTo
    // without rounding error.
    if (scaleProgress < 1.0f)
    {
        scaleProgress += 2.0f * dt;
        const float t = ease(math::Clamp(0.0f, 1.0f, scaleProgress), 0.5f, 0.5f);
        baseScale = t <= 0.0f ? scaleFrom : (t >= 1.0f ? scaleTo : scaleFrom + t * (scaleTo - scaleFrom));
    }
    // The shadow image is rendered here, after the hover and base scales have moved on, and Draw
    // then only lays it down; both use the same condition, so Draw shows an image refreshed in the
    // last Update. The silhouette slides away from the target's centre as the bookmark grows: with
    // a hover target of 1.15, a scale of 1.075 gives e = 0.5 and a shift of 3 units on each axis.
    const float h = _hoverScale->GetValue();
    if ((h > 1.01f || _hoverScale->IsChanging()) && _shadowTarget && Render::device)
    {
        const float e = math::Clamp(0.0f, 1.0f, (h - 1.0f) / (_hoverTarget - 1.0f));
        Render::device->BeginRenderTo(_shadowTarget, Color(0, 0, 0, 0));
        Render::BeginColor(Color(0, 0, 0, 255));
        DrawDecoration(h, FPoint(128.0f + 6.0f * e, 128.0f - 6.0f * e));
        Render::EndColor();
        Render::device->EndRenderTo();
    }
    // The request is repeated on each update while the cursor stays over the bookmark, and stops
    // once it is dragged. The anchor is 13 units past the box edge: a 100 high box centred at y
    // 200 gives 263.
    if (_hovered && !dragging && _decoration)
    {
        TooltipRequest request;
        request.textId = "DecorationName_" + _decoration->GetName();
        request.anchor = IPoint(static_cast<int>(position.x), static_cast<int>(boxHeight / 2.0f + position.y) + 13);
        request.direction = 3;
        request.showDelay = 0.3f;
        request.group = "Inventory";
        GetTooltipManager().SetTooltip(request);
    }
}

void DesignPanel::DecorationBookmarkElement::Draw()
{
    const float h = _hoverScale->GetValue();
    if ((h > 1.01f || _hoverScale->IsChanging()) && _shadowTarget)
    {
        // Shadow opacity follows the growth and is capped: a hover scale of 1.05 gives 0.1, and
        // from 1.1 on it stays at 0.2. Subtracting 128 puts the middle of the 256x256 target on
        // the bookmark's position.
        Render::BeginAlpha(math::Clamp(0.0f, 1.0f, (h - 1.0f) / 0.1f) * 0.2f);
        _shadowTarget->Draw(IPoint(static_cast<int>(position.x) - 128, static_cast<int>(position.y) - 128));
        Render::EndAlpha();
    }
    DrawDecoration(h, position);
}

// Tests the fixed box and not the scaled picture, so growing under the cursor doesn't change the
// answer. The far edges are excluded: a box 100 wide centred at x 200 covers 150 to 249.
bool DesignPanel::DecorationBookmarkElement::IsMouseOver(const IPoint& point)
{
    const int w = static_cast<int>(boxWidth);
    const int h = static_cast<int>(boxHeight);
    const IPoint corner(static_cast<int>(position.x) - w / 2, static_cast<int>(position.y) - h / 2);
    return point.x >= corner.x && point.y >= corner.y && point.x < corner.x + w && point.y < corner.y + h;
}

void DesignPanel::DecorationBookmarkElement::MouseMove(const IPoint& point)
{
    const bool over = IsMouseOver(point);
    // The scale animation is started only when the cursor enters or leaves; restarting it on each
    // mouse move would keep disturbing a change already under way.
    if (over != _hovered)
    {
        _hoverScale->ChangeTo(over ? _hoverTarget : 1.0f);
        _hovered = over;
    }
}

int DesignPanel::DecorationBookmarkElement::GetHoverState(const IPoint& point)
{
    return _decoration ? _decoration->GetHoverState(ToDecorationPoint(point)) : 0;
}

// Inverse of the drawing transform at rest: screen point to the decoration's own unscaled pixels.
// With position (200, 100), baseScale 0.5 and centre (100, 50), the point (220, 100) becomes (140,
// 50). If a 200 wide decoration is mirrored, x is counted from the other side and becomes 60.
IPoint DesignPanel::DecorationBookmarkElement::ToDecorationPoint(const IPoint& point) const
{
    const FPoint local = (FPoint(point) - position) * (1.0f / baseScale) + FPoint(_centre);
    IPoint result = local.Rounded();
    if (_decoration && _decoration->IsMirrored())
        result.x = static_cast<int>(_decoration->GetWidth()) - result.x;
    return result;
}

// Gives the distance from the drawn picture's corner to the cursor, still in screen units with the
// hover scale included; MouseDown divides by that same scale to get decoration pixels. A 200 wide
// picture at scale 0.5 and x 200 starts at 150, so a press at 170 gives 20, or 80 when mirrored,
// because Draw flips x as well.
FPoint DesignPanel::DecorationBookmarkElement::GetGrabPoint(const IPoint& point) const
{
    const float s = _hoverScale->GetValue() * baseScale;
    const float w = _decoration ? _decoration->GetWidth() * s : 0.0f;
    const float h = _decoration ? _decoration->GetHeight() * s : 0.0f;
    const FPoint corner = position - FPoint(w / 2.0f, h / 2.0f);
    FPoint result = FPoint(point) - corner;
    if (_decoration && _decoration->IsMirrored())
        result.x = w - result.x;
    return result;
}

// The bookmark's pause and resume pass straight to the decoration's own: a tank item's pause is
// the upload of its pictures and effects (as the tank does for its items on "InitTankWithItems"),
// its resume their release (the tank's "ReleaseResource"). The decoration keeps VisualObject's
// empty Pause and Resume, so handing the calls to those would upload nothing for the strip.
void DesignPanel::DecorationBookmarkElement::Pause()
{
    if (_decoration)
        _decoration->UploadResources();
}

void DesignPanel::DecorationBookmarkElement::Resume()
{
    if (_decoration)
        _decoration->ReleaseResources();
}

DesignPanel::DesignPanel() : Panel(0) {}

DesignPanel::~DesignPanel() = default;

void DesignPanel::Load(const TiXmlElement* element)
{
    Panel::Load(element);
    // Set after Panel::Load, so this name holds whatever the base class has read from the element.
    _name = "DesignPanel";
    _labelTextId = Xml::ElemStringAttrOr(element, "decorationsNubmerTextId", "");
    _bottom = GameWidgets::GetTexture(Xml::ElemStringAttrOr(Child(element, "bottom"), "textureId", ""));
    _bottomOffset = ChildFPoint(element, "bottom");
    _top = GameWidgets::GetTexture(Xml::ElemStringAttrOr(Child(element, "top"), "textureId", ""));
    _topOffset = ChildFPoint(element, "top");
    _caption = GameWidgets::GetTexture(Xml::ElemStringAttrOr(Child(element, "caption"), "textureId", ""));
    _emptyText.reset();
    // The panel takes its own copy of the text, separate from the object held by the registry.
    if (TTextPtr empty = Core::ResourceRegistry::Instance().GetTextPtr("DesignPanelEmpty"))
        _emptyText.reset(new TText(*empty));
    // The caption's point in the layout is its centre, unlike the corner offsets of top and
    // bottom, so half the texture is subtracted: x 300 with a 200 wide texture gives 200.
    _captionOffset =
        ChildFPoint(element, "caption") - FPoint(static_cast<float>(GameWidgets::TextureWidth(_caption)) / 2.0f,
                                                 static_cast<float>(GameWidgets::TextureHeight(_caption)) / 2.0f);
    const TiXmlElement* close = Child(element, "closeButton");
    // The button's name is also the message that AcceptMessage answers with the data "up" to start
    // closing the panel.
    _closeButton.reset(new UsualButton("closeDesignMode",
                                       IPoint(Xml::ElemIntAttrOr(close, "x", 0), Xml::ElemIntAttrOr(close, "y", 0)),
                                       3.0f, Xml::ElemStringAttrOr(close, "textureIdBase", ""), false, 0));
    const TiXmlElement* box = Child(element, "scrollingObjectMaxSize");
    _bookmarkBox = IPoint(Xml::ElemIntAttrOr(box, "x", 0), Xml::ElemIntAttrOr(box, "y", 0));
    // The strip has to exist, and the box size and label id have to be read, before RebuildStrip:
    // it returns at once without a strip, and MakeBookmark uses the other two.
    _strip.reset(new SmoothInsertableList(FPoint(_position), Child(element, "list"), {}));
    RebuildStrip();
}

DesignPanel::BookmarkPtr DesignPanel::MakeBookmark(const BeautyMoverPtr& decoration) const
{
    return BookmarkPtr(new DecorationBookmarkElement(decoration, _bookmarkBox, _labelTextId));
}

// Recreates all bookmarks from the player's records. Without a player the strip is left empty.
void DesignPanel::RebuildStrip()
{
    if (!_strip)
        return;
    _strip->Clear();
    GameInfo* game = GameInfo::Current();
    PlayerInfo* player = game ? game->CurrentPlayerInfo() : nullptr;
    if (!player)
        return;
    const std::string background = game->getGlobalString("DefaultBackground", "");
    std::string previous;
    bool first = true;
    for (const TankInfo::ItemInfoPtr& record : player->itemInfosBuffer)
    {
        if (!record)
            continue;
        const DecorationDescription* description = game->FindDecorationDescription(record->name);
        if (!description)
        {
            LogWarning("Inventory: no decoration \"" + record->name + "\"; the record stays but is not shown");
            continue;
        }
        BeautyMoverPtr decoration(new BeautyMover(*description, background, record->position, false, record->type,
                                                  record->name, record->sizeMultiplier, record->mirrored, noPanel));
        decoration->AcceptMessage(Message("ChangeMode", "2D"));
        // Each rebuild creates new decorations, so the record takes the new id. MouseDown uses it
        // to find the record of the very bookmark picked up, as several records may share a name.
        record->uniqueId = decoration->GetUniqueId();
        // The flag is true where a run of equal names begins: A, A, B, A gives true, false, true,
        // true. Only the previous shown record is compared, which is why MouseUp inserts a record
        // next to one of the same name. Skipped records don't interrupt a run.
        _strip->AddSlot(MakeBookmark(decoration), first || record->name != previous);
        previous = record->name;
        first = false;
    }
}

// Calls the operation on the front bookmark of each slot, the one Draw shows for the whole stack,
// and returns how many were reached, for the log.
int DesignPanel::PassToFirstBookmarks(void (VisualObject::*operation)())
{
    int count = 0;
    if (_strip)
        for (const auto& slot : _strip->GetSlots())
            if (!slot.items.empty())
            {
                (slot.items.front().get()->*operation)();
                ++count;
            }
    return count;
}

// Compares the inventory with the counts taken on "designMode". Each record cancels one starting
// item of its name; records without a partner were put in, and what remains was taken out.
// Starting with two shells and a plant and ending with a shell and a coral gives one put and two
// taken. Both numbers are stored before "OnCloseDesignMode" is sent, so its receiver can read
// them.
void DesignPanel::CloseDesignPanel()
{
    SendToTankWidget(Message("SetWidgetState", "Tank"));
    int put = 0;
    std::map<std::string, int> remaining = _startCounts;
    if (PlayerInfo* player = Player())
    {
        for (const TankInfo::ItemInfoPtr& record : player->itemInfosBuffer)
        {
            auto found = remaining.find(record->name);
            if (found == remaining.end())
            {
                ++put;
                continue;
            }
            // A name is erased as soon as its count is used up. If it stayed at zero, a further
            // record of that name would still be found and would not be counted as put in.
            if (--found->second == 0)
                remaining.erase(found);
        }
        int taken = 0;
        for (const auto& entry : remaining)
            taken += entry.second;
        player->setInt("numOfTakeItem", taken);
        player->setInt("numOfGetItem", put);
    }
    SendToTankWidget(Message("OnCloseDesignMode"));
    _startCounts.clear();
}

// The base panel and the strip receive each message first, and then the panel's own reactions
// follow.
void DesignPanel::AcceptMessage(const Message& message)
{
    Panel::AcceptMessage(message);
    if (_strip)
        _strip->AcceptMessage(message);
    PlayerInfo* player = Player();
    if (message.is("designMode", "up"))
    {
        // Remembers the tank's value at opening for the check on "closeDesignMode".
        if (player)
            player->setInt("FishesBeforeDesign", CurrentCapacity());
        const int paused = PassToFirstBookmarks(&VisualObject::Pause);
        if (paused > 0)
            WriteMessage("Design panel: " + std::to_string(paused) + " decorations of the strip paused");
        _tutorialStepPending = true;
        // Snapshot of the inventory by name, the basis for the counts in CloseDesignPanel; it is
        // cleared first so that an earlier session can't leak into it.
        _startCounts.clear();
        if (player)
            for (const TankInfo::ItemInfoPtr& record : player->itemInfosBuffer)
                ++_startCounts[record->name];
    }
    else if (message.is("ReleaseResources"))
    {
        // The design regime is retired: the strip's decorations paused when it opened go on.
        const int resumed = PassToFirstBookmarks(&VisualObject::Resume);
        if (resumed > 0)
            WriteMessage("Design panel: " + std::to_string(resumed) + " decorations of the strip resumed");
    }
    else if (message.is("closeDesignMode", "up"))
    {
        // Closing with a lower value than at opening raises the question first: 12 at the start
        // and 10 now asks, 12 or more closes directly. The panel itself closes only on
        // "CloseDesignPanel".
        if (player && CurrentCapacity() < player->getInt("FishesBeforeDesign", 0))
            GameWidgets::Post("InitQuestion", "QuestionSellBeauty_invent");
        else
            AcceptMessage(Message("CloseDesignPanel"));
    }
    else if (message.is("CloseDesignPanel"))
    {
        CloseDesignPanel();
    }
    else if (message.is("InitPlayer"))
    {
        RebuildStrip();
    }
    else if (message.is("InsertSavedItem"))
    {
        if (message.getData() == "Yes")
        {
            // The tank has kept the decoration, so the panel just gives up its reference; records
            // and strip need no change.
            _handedOver.reset();
            return;
        }
        // The tank could not keep the decoration where it was dropped: it goes back to where its
        // drag began. Without a handed-over decoration only the strip is rebuilt.
        if (_handedOver && _handedOver->GetDecoration())
            _handedOver->GetDecoration()->CommitPosition();
        GameWidgets::Post("ReturnDecorationToTank", "");
        _dragged.reset();
        SendToTankWidget(Message("SaveTankInfo", "no_turn"));
        if (_handedOver && _handedOver->GetDecoration())
        {
            const std::string id = _handedOver->GetDecoration()->GetName();
            RemoveFirstRecord([&](const TankInfo::ItemInfo& record) { return record.name == id; });
        }
        RebuildStrip();
    }
    else if (message.is("AddFreeItem"))
    {
        GameWidgets::PlaySample("InventoryPutItem");
        if (player)
        {
            const VariableSet& variables = message.getVariables();
            TankInfo::ItemInfoPtr record(new TankInfo::ItemInfo);
            record->name = variables.getString("item_name");
            record->type = variables.getString("item_type");
            record->position = math::Vector3(0.0f, 0.0f, 0.0f);
            record->sizeMultiplier = 1.0f;
            // The mirror variable is optional in the message, so its presence is checked before it
            // is read, and a message without it gives an unmirrored item.
            record->mirrored = variables.findName("item_mirror") ? variables.getBool("item_mirror") : false;
            player->itemInfosBuffer.push_back(record);
        }
        RebuildStrip();
    }
}

// Picking up a bookmark also removes its record, so during a drag the decoration is not in the
// inventory buffer; MouseUp writes a new record if it is dropped back on the panel.
bool DesignPanel::MouseDown(IPoint& point)
{
    if (IsLeaving() || !_strip)
        return false;
    VisualObjectPtr picked;
    const bool stripTook = _strip->MouseDown(point, picked);
    BookmarkPtr bookmark = boost::dynamic_pointer_cast<DecorationBookmarkElement>(picked);
    if (bookmark)
    {
        GameWidgets::PlaySample("InventoryTakeItem");
        GameWidgets::Post("DecorationDraggingStarted", "NoText");
        _dragged = bookmark;
        _dragged->dragging = true;
        const float s = bookmark->GetHoverScale() * bookmark->baseScale;
        // Dividing by the drawn scale turns the grab point into decoration pixels, so it stays
        // valid while the scale changes and Draw can keep the same spot under the cursor.
        _fixingPoint = bookmark->GetGrabPoint(point) * (1.0f / s);
        const int id = bookmark->GetDecoration() ? bookmark->GetDecoration()->GetUniqueId() : -1;
        RemoveFirstRecord([&](const TankInfo::ItemInfo& record) { return record.uniqueId == id; });
    }
    // Evaluated on its own line so that the button gets the press even when the strip has already
    // taken it.
    const bool buttonTook = _closeButton && _closeButton->MouseDown(point);
    return stripTook || buttonTook;
}

// An inactive close button is still listed, but as one that doesn't take a press.
void DesignPanel::ListControls(bool takesPress, std::vector<GUI::ListedControl>& controls)
{
    if (_closeButton)
        controls.push_back(
            GameWidgets::ListedButton(*_closeButton, FPoint(), takesPress && !_closeButton->IsInactive()));
}

// Besides hover updates, this moves decorations across the panel's border: a pending one is
// requested from the tank when the cursor comes over the panel, and a dragged one is handed over
// when the cursor leaves it.
void DesignPanel::MouseMove(const IPoint& point)
{
    if (!_strip)
        return;
    _strip->UpdateInsertion(point);
    if (_closeButton)
        _closeButton->MouseMove(point);
    for (const auto& slot : _strip->GetSlots())
        for (const VisualObjectPtr& item : slot.items)
            item->MouseMove(point);
    if (_dragged)
    {
        _dragged->MouseMove(point);
        // The tutorial step is reported once per opening of the design mode, on the first mouse
        // move with a dragged bookmark.
        if (_tutorialStepPending)
        {
            _tutorialStepPending = false;
            SendToTankWidget(Message("FinishTutorial", "Inventar"));
        }
    }
    GameInfo* game = GameInfo::Current();
    const bool over = HitTest(point);
    if (!_dragged && over && game && game->GetPendingDecorationIndex() != -1)
        GameWidgets::Post("GiveDecorationToDesignPanel", "");
    const float topWidth = static_cast<float>(GameWidgets::TextureWidth(_top));
    // A cursor above the screen's upper edge but within the width of the top texture still counts
    // as being on the panel, so pushing a dragged decoration past that edge doesn't hand it over.
    if (over || (point.y < 0 && point.x > _position.x && static_cast<float>(point.x) < _position.x + topWidth))
        return;
    if (_dragged)
    {
        // _handedOver is filled before the message is posted, because TakeInventoryItem takes the
        // bookmark from there. The index -5 stands for no slot, as in PutInventoryItem.
        _handedOver = _dragged;
        GameWidgets::Post("ReturnDecorationToTank", "");
        _dragged.reset();
        _strip->SetInsertMode(false, -5);
        _mirrorMatch = false;
    }
}

void DesignPanel::MouseUp(const IPoint& point)
{
    if (IsLeaving() || !_strip)
        return;
    if (_dragged)
    {
        _dragged->dragging = false;
        BeautyMoverPtr decoration = _dragged->GetDecoration();
        // Flipped before the record is filled in, so the stored mirrored flag agrees with the
        // stack that the decoration joins.
        if (_mirrorMatch && decoration)
            decoration->Mirror();
        if (HitTest(point))
        {
            GameWidgets::Post("DecorationDraggingFinished", "");
            GameWidgets::PlaySample("InventoryPutItem");
            if (decoration)
                WriteMessage("Design panel: " + decoration->GetName() + " put into the inventory");
            _strip->InsertItem(point, _dragged);
            if (PlayerInfo* player = Player())
            {
                if (decoration)
                {
                    TankInfo::ItemInfoPtr record(new TankInfo::ItemInfo);
                    record->position = decoration->GetPosition();
                    record->name = decoration->GetName();
                    record->type = decoration->GetType();
                    record->sizeMultiplier = decoration->GetSizeMultiplier();
                    record->mirrored = decoration->IsMirrored();
                    auto& records = player->itemInfosBuffer;
                    // Inserting right behind the first record of the same name keeps equal names
                    // together, so RebuildStrip puts them in one run: A, A, B plus A becomes A, A,
                    // A, B. A new name goes to the end.
                    auto same = std::find_if(records.begin(), records.end(),
                                             [&](const TankInfo::ItemInfoPtr& r) { return r->name == record->name; });
                    records.insert(same == records.end() ? records.end() : std::next(same), record);
                    record->uniqueId = decoration->GetUniqueId();
                    decoration->AcceptMessage(Message("SetState", "NORMAL"));
                }
            }
            // Sent after the record is in the buffer, so that the save can include it.
            SendToTankWidget(Message("SaveTankInfo", "no_turn"));
        }
        else
        {
            _strip->InsertItem(point, VisualObjectPtr());
            _handedOver = _dragged;
            GameWidgets::Post("ReturnDecorationToTank", "");
        }
        _dragged.reset();
        _strip->SetInsertMode(false, -5);
        _mirrorMatch = false;
    }
    else
    {
        // The strip is told of the release even with nothing to insert; the empty pointer marks
        // that case.
        _strip->InsertItem(point, VisualObjectPtr());
    }
    if (_closeButton)
        _closeButton->MouseUp(point);
}

// Hands the parked bookmark's decoration over once: _handedOver is emptied first, so a second call
// returns an empty pointer. The switch to "3D" carries the grab point and the current drawn scale,
// which the decoration needs to carry on from how it looked in the panel.
BeautyMoverPtr DesignPanel::TakeInventoryItem()
{
    BookmarkPtr bookmark = _handedOver;
    _handedOver.reset();
    if (!bookmark)
        return BeautyMoverPtr();
    Message enter("ChangeMode", "3D");
    enter.getVariables().setFPoint("fixingPoint", _fixingPoint);
    enter.getVariables().setFloat("currentSizeMultiplier", bookmark->GetHoverScale() * bookmark->baseScale);
    if (bookmark->GetDecoration())
        bookmark->GetDecoration()->AcceptMessage(enter);
    if (PlayerInfo* player = Player())
        player->setInt("numOfGetItem", player->getInt("numOfGetItem", 0) + 1);
    if (bookmark->GetDecoration())
        WriteMessage("Design panel: " + bookmark->GetDecoration()->GetName() + " goes into the tank");
    return bookmark->GetDecoration();
}

// Starts a drag inside the panel with a decoration that comes from the tank. No record is written
// yet; that happens in MouseUp.
void DesignPanel::PutInventoryItem(const BeautyMoverPtr& decoration)
{
    if (!decoration || !_strip)
        return;
    _dragged = MakeBookmark(decoration);
    _dragged->dragging = true;
    _fixingPoint = decoration->GetGrabOffset();
    // The bookmark starts at the size the decoration has on screen and eases to the fit for the
    // box. The fit is saved in scaleTo before baseScale is overwritten, and the screen scale is
    // read before the decoration is switched to "2D".
    _dragged->scaleFrom = decoration->GetScreenScale();
    _dragged->scaleTo = _dragged->baseScale;
    _dragged->baseScale = _dragged->scaleFrom;
    _dragged->scaleProgress = 0.0f;
    _dragged->SetHoverTarget(1.15f);
    _dragged->position = FPoint(Core::GetInputSystem().GetMousePos());
    decoration->AcceptMessage(Message("ChangeMode", "2D"));
    int slotIndex = -5;
    const auto& slots = _strip->GetSlots();
    // Looks from the last slot backwards for a stack of the same name, which then becomes the
    // insertion slot. If the stack's front decoration is mirrored differently, _mirrorMatch makes
    // MouseUp flip the new one.
    for (int i = static_cast<int>(slots.size()) - 1; i >= 0; --i)
    {
        if (slots[i].items.empty())
            continue;
        auto first = boost::dynamic_pointer_cast<DecorationBookmarkElement>(slots[i].items.front());
        if (first && first->GetDecoration() && first->GetDecoration()->GetName() == decoration->GetName())
        {
            slotIndex = i;
            _mirrorMatch = decoration->IsMirrored() != first->GetDecoration()->IsMirrored();
            break;
        }
    }
    if (slotIndex == -5)
        _mirrorMatch = false;
    _strip->SetInsertMode(true, slotIndex);
}

void DesignPanel::Update(float dt)
{
    Panel::Update(dt);
    if (!_strip)
        return;
    _strip->Update(dt, FPoint(_position));
    _strip->UpdateItems(dt);
    // The dragged bookmark is updated separately from the strip's items, so its scale transition
    // and shadow go on during the drag.
    if (_dragged)
        _dragged->Update(dt);
    int count = 0;
    const auto& slots = _strip->GetSlots();
    for (size_t i = 0; i < slots.size(); ++i)
        for (const VisualObjectPtr& item : slots[i].items)
        {
            // All bookmarks of a stack share the slot's position, and count adds up items rather
            // than slots.
            if (auto bookmark = boost::dynamic_pointer_cast<DecorationBookmarkElement>(item))
                bookmark->position = _strip->GetSlotPosition(static_cast<int>(i));
            ++count;
        }
    if (_closeButton)
    {
        _closeButton->SetShift(FPoint(_position));
        _closeButton->Update(dt);
    }
    PlayerInfo* player = Player();
    Achievement* achievement = player ? player->GetAchievement(18) : nullptr;
    // Progress follows the largest number of items held at one time: with progress 7 and 9 items
    // it grows by 2, and taking items out never lowers it. A positive stage is appended to the
    // comma-separated statistics entry.
    if (achievement && count > achievement->GetProgress())
    {
        const int stage = achievement->AddProgress(count - achievement->GetProgress());
        if (stage > 0)
        {
            DataStore& statistics = PlayerStatistics::Global().values;
            std::string log = statistics.getString("Achievements", "");
            if (!log.empty())
                log += ", ";
            statistics.setString("Achievements", log + "move items to inventory_" + std::to_string(stage));
        }
    }
}

void DesignPanel::Draw(IPoint&, float)
{
    if (!Render::device || !_strip)
        return;
    Render::RenderDeviceInterface& device = *Render::device;
    const FPoint at(_position);
    if (_bottom)
        _bottom->DrawFPoint(at + _bottomOffset);
    const IRect clip = _strip->GetClippingRect();
    // The strip's clipping rectangle is relative to the panel, so the panel's position is added;
    // slots that are scrolled partly out are cut at its border.
    device.PushClipRect(IRect(clip.x + _position.x, clip.y + _position.y, clip.width, clip.height), true, true, true,
                        true);
    BookmarkPtr heldBack;
    const auto& slots = _strip->GetSlots();
    for (size_t i = 0; i < slots.size(); ++i)
    {
        if (slots[i].items.empty())
            continue;
        auto first = boost::dynamic_pointer_cast<DecorationBookmarkElement>(slots[i].items.front());
        if (!first)
            continue;
        const size_t stacked = slots[i].items.size();
        // Only the front bookmark of a stack is drawn, and its label gives the size: "x3" for
        // three, nothing for a single item.
        first->GetLabel().text = stacked > 1 ? "x" + std::to_string(stacked) : "";
        first->GetLabel().UpdateAlignment();
        if (!_strip->IsSlotVisible(static_cast<int>(i)))
            continue;
        // A bookmark still changing size is drawn later, outside the clipping and over the frame,
        // since it may be larger than its slot and would otherwise be cut off.
        if (first->scaleProgress < 1.0f)
            heldBack = first;
        else
            first->Draw();
    }
    device.PopClipRect();
    const bool stripEmpty = std::all_of(slots.begin(), slots.end(), [](const auto& slot) { return slot.items.empty(); });
    // The hint is hidden during a drag, even if the strip is empty. Its y is the far edge of the
    // centred text: an area 100 high and text 20 high give 60.
    if (stripEmpty && !_dragged && _emptyText)
    {
        const IPoint size = _emptyText->GetSize();
        _emptyText->Draw(float(clip.x + _position.x) + (float(clip.width) - float(size.x)) * 0.5f,
                         float(clip.y + _position.y) + (float(clip.height) + float(size.y)) * 0.5f);
    }
    if (_top)
        _top->DrawFPoint(at + _topOffset);
    if (_caption)
        _caption->DrawFPoint(at + _captionOffset);
    _strip->DrawControls();
    if (_closeButton)
        _closeButton->Draw();
    if (heldBack)
        heldBack->Draw();
    if (_dragged && _dragged->GetDecoration())
    {
        // The position is read again at drawing time, so the picture follows the cursor even
        // without a mouse move event. The decoration is drawn directly, without label or shadow,
        // and the last translation puts the grabbed spot exactly on the cursor.
        _dragged->position = FPoint(Core::GetInputSystem().GetMousePos());
        const float s = _dragged->GetHoverScale() * _dragged->baseScale;
        device.PushMatrix();
        device.Translate(math::Vector3(_dragged->position.x, _dragged->position.y, 0.0f));
        device.Scale(_dragged->GetDecoration()->IsMirrored() ? -s : s, s, s);
        device.Translate(math::Vector3(-_fixingPoint.x, -_fixingPoint.y, 0.0f));
        _dragged->GetDecoration()->Draw();
        device.PopMatrix();
    }
}

// Decides what counts as the panel for dropping, scrolling and handing over. Transparent texture
// pixels don't count. While the panel is leaving the answer is false, so a decoration being
// dragged is handed over on the next mouse move, unless the cursor is above the screen.
bool DesignPanel::HitTest(const IPoint& point)
{
    if (IsLeaving())
        return false;
    const auto opaque = [&](Render::Texture* texture, const FPoint& offset)
    {
        const FPoint local = FPoint(point) - FPoint(_position) - offset;
        return GameWidgets::IsOpaqueAt(texture, IPoint(static_cast<int>(local.x), static_cast<int>(local.y)));
    };
    if (opaque(_bottom, _bottomOffset) || opaque(_top, _topOffset))
        return true;
    if (_closeButton && _closeButton->HitTest(point))
        return true;
    // A band across the width of the top texture counts even where it is transparent, from the
    // screen's upper edge to 10 units into the panel: at position y 40 it covers 0 to 49.
    if (_position.x >= 0 && _position.y >= 0)
    {
        const int width = GameWidgets::TextureWidth(_top);
        if (point.x >= _position.x && point.x < _position.x + width && point.y >= 0 && point.y < _position.y + 10)
            return true;
    }
    return false;
}

void DesignPanel::MouseWheel(int steps)
{
    if (!_strip || !HitTest(Core::GetInputSystem().GetMousePos()))
        return;
    _strip->Scroll(steps);
    const std::vector<SmoothInsertableList::Slot>& slots = _strip->GetSlots();
    WriteMessage("Design panel: the wheel (" + std::to_string(steps) + ") over the strip of " +
                 std::to_string(slots.size()) + " slots, the first heads for x " +
                 (slots.empty() ? std::string("-") : std::to_string(math::Round(slots.front().target.x))));
}

// The higher state of strip and button wins; a negative state from the strip is raised to 0 first.
int DesignPanel::GetHoverState(const IPoint& point)
{
    const int strip = _strip ? std::max(_strip->GetHoverState(point), 0) : 0;
    return std::max(strip, _closeButton ? _closeButton->GetHoverState(point) : 0);
}
