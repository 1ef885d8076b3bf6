/*
 * Runs the store panel drawn over the tank: loads its layout and bookmarks from the store file,
 * routes input and messages, and animates bought items. Control is by message: an open request
 * sets `_opened` and starts the dimming, whose fade moves `_state` from opening to open and from
 * closing to closed. `Update` must run each frame, because it finishes those fades, renders bought
 * pictures into their targets and records whether a tooltip was asked for, all of which the draw
 * methods use. Items in flight live in the current game, the tank's pending purchase and one
 * shared carried-decoration record. `StoreScreen` forwards a screen's calls to the widget.
 */
#include "Core/IGameInfo.h"
#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/MessageManager.h"
#include "Core/Xml.h"
#include "Core/math/MathUtils.h"
#include "game/data/GameInfo.h"
#include "game/screen/ScreenTooltips.h"
#include "game/screen/SendToTankScreen.h"
#include "game/store/StoreBuyPopup.h"
#include "game/store/StoreField.h"
#include "game/store/StoreFile.h"
#include "game/tank/BeautyMover.h"
#include "game/tank/TankBackground.h"
#include "game/tankscene/Tank.h"
#include "game/widgets/Button.h"
#include "game/widgets/ControlListing.h"
#include "game/widgets/SmoothScrollableList.h"
#include "game/widgets/WidgetSupport.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"

#include <algorithm>

#include <cstdlib>

namespace
{
IPoint MousePosition()
{
    return Core::GetInputSystem().GetMousePos();
}

FPoint ToFPoint(const IPoint& p)
{
    return FPoint(static_cast<float>(p.x), static_cast<float>(p.y));
}

void ToTankScreen(const std::string& name, const std::string& data = std::string())
{
    SendToTankScreen(Message(name, data));
}

// May be null, so callers test it first. Code that already holds a bought background or tank
// picture skips the test, since such a picture can only have been read from a game.
GameInfo* Game()
{
    return GameInfo::Current();
}

boost::shared_ptr<TankBackground> PurchasedBackground()
{
    GameInfo* game = Game();
    return game ? game->newBackground : boost::shared_ptr<TankBackground>();
}

// Slot 0 of `newTankAppearance` is read as the picture and slot 1, in PurchasedTankScale, as its
// scale. The static casts check nothing at run time, so whoever fills the slots must keep this
// order and these types.
boost::shared_ptr<TankBackground> PurchasedTank()
{
    GameInfo* game = Game();
    return game ? boost::static_pointer_cast<TankBackground>(game->newTankAppearance[0])
                : boost::shared_ptr<TankBackground>();
}

boost::shared_ptr<SmoothChangable<float>> PurchasedTankScale()
{
    GameInfo* game = Game();
    return game ? boost::static_pointer_cast<SmoothChangable<float>>(game->newTankAppearance[1])
                : boost::shared_ptr<SmoothChangable<float>>();
}

// Draws the bought picture into its own render target (cleared to transparent); the tank's
// content and dirt join a background through the tank screen.
void RenderPreview(TankBackground& picture, bool withTankContent, float progress)
{
    // Without a target or a device nothing is rendered, and the picture's target keeps what it
    // had.
    Render::Target* target = picture.GetRenderTarget();
    if (!target || !Render::device)
        return;
    Render::RenderDeviceInterface& device = *Render::device;
    device.BeginRenderTo(target, Color(0, 0, 0, 0));
    // Each pop here is matched by a push, both before and after the drawing, so the matrix stack
    // has the same depth on leaving as on entering.
    device.PopMatrix();
    device.PushMatrix();
    picture.Draw();
    if (withTankContent)
    {
        // These messages must go out between BeginRenderTo and EndRenderTo: whatever the tank
        // screen draws in answer lands in the picture's target and not on the screen.
        ToTankScreen("DrawTankContent");
        ToTankScreen("DrawPollution");
        picture.DrawPreview(progress);
    }
    device.PopMatrix();
    device.PushMatrix();
    device.EndRenderTo();
}

// The path with its first key moved by the shift, its gradients computed again.
void MoveFirstKey(SplinePath<FPoint>& path, const FPoint& shift)
{
    std::vector<FPoint> keys;
    for (const SplinePath<FPoint>::Key& key : path.GetKeys())
        keys.push_back(key.value);
    // The path must have at least one key; the caller checks that. Only the start moves: with a
    // shift of (0, 200) a first key of (100, 50) becomes (100, 250) and the other keys stay where
    // they were.
    keys[0] = FPoint(keys[0].x + shift.x, keys[0].y + shift.y);
    path.Clear();
    for (const FPoint& key : keys)
        path.addKey(key);
    path.CalculateGradient(false);
}

// How far a bought picture's flight has run: its scale's progress (from 0 at the start of the
// flight to 1 at its end), not the scale's value, which starts at 1.0.
float ProgressOf(const SmoothChangable<float>* scale)
{
    return scale ? scale->GetProgress() : 1.0f;
}
} // namespace

// One record for the whole program, made at the first call. UpdatePurchases moves it,
// DrawPurchases reads it and the AddStoreShift message shifts it, so they all see the same
// position and scale.
StoreCarriedDecoration& GetStoreCarriedDecoration()
{
    static StoreCarriedDecoration carried;
    return carried;
}

StoreWidget::StoreWidget(const std::string& widgetName) : GUI::Widget(widgetName), Panel(0)
{
    Construct();
}

// The XML element is not read: the layout comes from the store file, just as with the other
// constructor.
StoreWidget::StoreWidget(const std::string& widgetName, const TiXmlElement*) : GUI::Widget(widgetName), Panel(0)
{
    Construct();
}

StoreWidget::~StoreWidget() = default;

void StoreWidget::Construct()
{
    // Made before the layout is loaded and never reset by a reload, because GetDimming, Update and
    // the drawing use it without a null test.
    _dimming.reset(new SmoothChangable<float>(0.0f, 0.3f, 0.5f, 0.5f, false));
    LoadLayout();
}

float StoreWidget::GetDimming() const
{
    return _dimming->GetValue();
}

// The pointer leads into `_bookmarks` and is good only until LoadLayout clears that container, so
// look the bookmark up again after a reload. An unknown name gives null.
Bookmark* StoreWidget::FindBookmark(const std::string& bookmarkName)
{
    auto found = _bookmarks.find(bookmarkName);
    return found == _bookmarks.end() ? nullptr : &found->second;
}

void StoreWidget::LoadLayout()
{
    using namespace StoreFile;
    // Everything that is drawn or clicked is dropped first, so that a reload keeps nothing of the
    // old layout. If the file has no root, the method then returns with no bookmarks, no textures
    // and no close button, which the other methods allow for.
    _bookmarks.clear();
    _leftBorderTexture = _rightBorderTexture = _categoriesBackTexture = _bottomTexture = nullptr;
    _closeButton.reset();
    _categoriesBackPath = SplinePath<FPoint>();
    _categoriesShown = 0.0f;
    Document document;
    const TiXmlElement* root = document.Root();
    if (!root)
        return;
    if (const TiXmlElement* panel = Child(root, "panel"))
        Panel::Load(panel);
    if (const TiXmlElement* left = Child(root, "leftBorder"))
    {
        _leftBorderTexture = Texture(left, "textureId");
        _leftBorderPos = IPoint(Xml::ElemIntAttrOr(left, "x", 0), Xml::ElemIntAttrOr(left, "y", 0));
    }
    if (const TiXmlElement* right = Child(root, "rightBorder"))
    {
        _rightBorderTexture = Texture(right, "textureId");
        _rightBorderPos = IPoint(Xml::ElemIntAttrOr(right, "x", 0), Xml::ElemIntAttrOr(right, "y", 0));
    }
    const TiXmlElement* back = Child(root, "categoriesBack");
    _categoriesBackTexture = Texture(back, "textureId");
    const FPoint backPos = Point(back);
    const float backHeight = static_cast<float>(GameWidgets::TextureHeight(_categoriesBackTexture));
    // Key 0 is the hidden place and key 1 the shown one; `_categoriesShown` runs between them as
    // the path's progress. With the shown y at 500 and a texture 80 high, the hidden y is 500 + 80
    // + 10 = 590.
    _categoriesBackPath.addKey(FPoint(backPos.x, backPos.y + backHeight + 10.0f));
    _categoriesBackPath.addKey(backPos);
    _categoriesBackPath.CalculateGradient(false);
    if (const TiXmlElement* bottom = Child(root, "bottom"))
    {
        _bottomTexture = Texture(bottom, "textureId");
        _bottomPos = Point(bottom);
    }
    if (const TiXmlElement* close = Child(root, "closeButton"))
        _closeButton.reset(new UsualButton(Xml::ElemStringAttr(close, "name"),
                                           IPoint(Xml::ElemIntAttrOr(close, "x", 0), Xml::ElemIntAttrOr(close, "y", 0)),
                                           3.0f, Xml::ElemStringAttr(close, "textureIdBase"), false, -1));
    _startBookmark = Xml::ElemStringAttr(root, "startBookmark");
    _currentBookmark = _startBookmark;
    const TiXmlElement* common = document.Common();
    int k = 0;
    // `k` counts the elements in the file, not the bookmarks kept: a nameless element is skipped
    // but still uses up its number, so the later ones are loaded with their place in the file.
    for (const TiXmlElement* element = root->FirstChildElement("bookmark"); element;
         element = element->NextSiblingElement("bookmark"), ++k)
    {
        if (!Xml::ElemHasAttr(element, "name"))
        {
            WriteError("Store file: bookmark " + std::to_string(k) + " has no name; skipped");
            continue;
        }
        const std::string bookmarkName = Xml::ElemStringAttr(element, "name");
        // A name that comes twice does not make a second bookmark: the later element is loaded
        // into the existing one. A new bookmark starts active only if it is the start bookmark.
        auto entry = _bookmarks.find(bookmarkName);
        if (entry == _bookmarks.end())
            entry = _bookmarks.emplace(bookmarkName, Bookmark(bookmarkName, bookmarkName == _currentBookmark)).first;
        entry->second.Load(common, element, k);
    }
    if (!_bookmarks.empty() && !FindBookmark(_currentBookmark))
        WriteError("Store file: the start bookmark \"" + _startBookmark + "\" is not in the file");
    WriteMessage("Store: " + std::to_string(_bookmarks.size()) + " bookmarks read from " + StoreFile::FileName());
}

void StoreWidget::Update(float dt, bool* tooltipsAllowed)
{
    _tooltipAsked = false;
    if (_state == STATE_CLOSED)
        return;
    // The fade drives the state. Opening ends when the dimming stops changing, whatever its value;
    // closing ends only when the value has come down to zero.
    _dimming->Update(dt);
    if (_state == STATE_OPENING && !_dimming->IsChanging())
    {
        _state = STATE_OPEN;
        WriteMessage("Store: open");
    }
    else if (_state == STATE_CLOSING && _dimming->GetValue() <= 0.0f)
    {
        EndClosing();
    }
    // EndClosing clears `_opened`, so in the frame in which the store closes the update stops here
    // and the bookmarks are no longer stepped.
    if (!_opened)
        return;
    UpdatePurchases(dt);
    // The release that matches the press made up by MouseDoubleClick. It waits until the real
    // button is up, so that the extra press lasts as long as the player holds the button.
    if (_releasePending && !Core::GetInputSystem().IsLeftButtonDown())
    {
        _releasePending = false;
        Core::GetInputSystem().OnLeftButtonUp();
    }
    Panel::Update(dt);
    const FPoint origin = ToFPoint(GetPosition());
    if (_closeButton)
    {
        _closeButton->Update(dt);
        _closeButton->SetShift(origin);
    }
    math::Matrix4 translation;
    translation.Translation(origin.x, origin.y, 0.0f);
    const math::Matrix4 transform = translation * GetAppearanceTransform();
    // A bookmark that asks for a tooltip takes the frame's permission.
    const bool allowedBefore = tooltipsAllowed && *tooltipsAllowed;
    for (auto& entry : _bookmarks)
        entry.second.Update(dt, transform, tooltipsAllowed);
    // True only if the permission was there before the bookmarks ran and one of them took it.
    // `allowedBefore` is false for a null pointer, so the pointer is not read in that case.
    _tooltipAsked = allowedBefore && !*tooltipsAllowed;
    Bookmark* current = GetCurrent();
    const bool hasCategories = current && !current->categories.empty();
    // At 3.5 per second the slide takes about 0.29 s (1 / 3.5) either way. The clamp makes it end
    // at exactly 1.0, which DrawPanel's equality test and the `>= 1.0f` test in ListControls
    // depend on.
    _categoriesShown = math::Clamp(0.0f, 1.0f, _categoriesShown + (hasCategories ? 3.5f : -3.5f) * dt);
}

void StoreWidget::EndClosing()
{
    _state = STATE_CLOSED;
    WriteMessage("Store: closed");
    // The tank screen hears of the closing first; then the reply chosen when the closing began, Ok
    // or Cancel, goes to the message manager.
    ToTankScreen("StoreClose");
    Core::GetMessageManager().putMessage(_closeReply);
    _opened = false;
    // Sent to the bookmarks directly, because AcceptMessage passes nothing on to them once
    // `_opened` is false.
    for (auto& entry : _bookmarks)
        entry.second.AcceptMessage(Message("RemoveBuyPopups"));
    // All three kinds are looked up before the first message goes out, so handling one message
    // cannot change which of the others are sent. With a decoration and a background in flight,
    // for example, two messages go out.
    const bool inFlight[] = {static_cast<bool>(Tank::GetPendingPurchase().decoration),
                             static_cast<bool>(PurchasedBackground()), static_cast<bool>(PurchasedTank())};
    for (bool kind : inFlight)
        if (kind)
        {
            Message bought("StoreBuyButtonPressed");
            bought.getVariables().setString("type", "none");
            SendToTankScreen(bought);
        }
}

void StoreWidget::UpdatePurchases(float dt)
{
    const IPoint mouse = MousePosition();
    StoreCarriedDecoration& carried = GetStoreCarriedDecoration();
    if (const boost::shared_ptr<BeautyMover> decoration = Tank::GetPendingPurchase().decoration)
    {
        decoration->Update(dt);
        if (carried.position)
        {
            carried.position->Update(dt);
            // While the position is still changing, its target is renewed each frame so that it
            // heads for the moving cursor. Once it has arrived it is set directly, and the
            // decoration then sticks to the cursor without lagging behind.
            if (carried.position->IsChanging())
                carried.position->ChangeTo(ToFPoint(mouse));
            else
                carried.position->SetValue(ToFPoint(mouse));
        }
        if (carried.scale)
        {
            carried.scale->Update(dt);
            // The scale wanted at the present place is asked for again each frame, as it may
            // differ from place to place. It is then applied like the position: a new target
            // during the change, a direct value after it.
            const float f = decoration->PlaceAtScreenPos(
                FPoint(decoration->GetWidth() / 2.0f, decoration->GetHeight() / 2.0f), carried.scale->GetValue());
            if (carried.scale->IsChanging())
                carried.scale->ChangeTo(f);
            else
                carried.scale->SetValue(f);
        }
    }
    GameInfo* game = Game();
    if (const boost::shared_ptr<TankBackground> background = PurchasedBackground())
    {
        background->Update(dt);
        if (game->newBackgroundFade)
            game->newBackgroundFade->Update(dt);
        // Rendered here in the update, ahead of the frame's drawing. DrawPurchases later takes its
        // progress from the same fade, so the picture's content and its flight stay in step.
        RenderPreview(*background, true, ProgressOf(game->newBackgroundFade.get()));
    }
    if (const boost::shared_ptr<TankBackground> tank = PurchasedTank())
    {
        tank->Update(dt);
        if (const boost::shared_ptr<SmoothChangable<float>> scale = PurchasedTankScale())
            scale->Update(dt);
        // The progress is used only together with the tank content, so the 1.0 has no effect for a
        // tank.
        RenderPreview(*tank, false, 1.0f);
    }
}

void StoreWidget::DrawTankContent()
{
    if (_state == STATE_CLOSED || !Render::device)
        return;
    Render::RenderDeviceInterface& device = *Render::device;
    // The fully open value of 0.3 gives 0.3 * 255 = 76.5, cut to 76: a black layer at roughly 30
    // percent.
    const int alpha = static_cast<int>(_dimming->GetValue() * 255.0f);
    device.UnbindTextures(false);
    // Undimmed, the screen-wide quad would leave every pixel as it is.
    if (alpha > 0)
    {
        Render::BeginColor(Color(0, 0, 0, static_cast<uint8_t>(math::Clamp(0, 255, alpha))));
        Render::DrawRect(0.0f, 0.0f, static_cast<float>(device.GetLogicalWidth()),
                         static_cast<float>(device.GetLogicalHeight()));
        Render::EndColor();
    }
    IPoint offset(0, 0);
    Panel::BeginDraw(offset, 1.0f);
    // Cleared here as well as in DrawPurchases, which is skipped when the store is not `_opened`;
    // a value left from an earlier frame would hold back the tooltip.
    _beautyDrawn = false;
    if (_opened)
        DrawPurchases();
    // The store's own tooltip over the store (not one that the tank's buttons, hidden under the
    // store, still ask for), but not over a decoration in the hand.
    if (!_beautyDrawn && _tooltipAsked)
        if (ScreenTooltips* tooltips = ScreenTooltips::Get())
            tooltips->Draw();
}

void StoreWidget::DrawPurchases()
{
    Render::RenderDeviceInterface& device = *Render::device;
    GameInfo* game = Game();
    StoreCarriedDecoration& carried = GetStoreCarriedDecoration();
    _beautyDrawn = false;
    if (const boost::shared_ptr<BeautyMover> decoration = Tank::GetPendingPurchase().decoration)
    {
        const FPoint at = carried.position ? carried.position->GetValue() : ToFPoint(MousePosition());
        const float s = carried.scale ? carried.scale->GetValue() : 1.0f;
        device.PushMatrix();
        // Read from the inside out: the picture is first moved so that its middle is at the
        // origin, then scaled, then moved to `at`. For one of 100 by 60 the point (50, 30)
        // therefore lands on `at`, and the negative x scale of a mirrored one flips it about its
        // middle without shifting it.
        device.Translate(math::Vector3(at.x, at.y, 0.0f));
        device.Scale(decoration->IsMirrored() ? -s : s, s, s);
        device.Translate(math::Vector3(-decoration->GetWidth() / 2.0f, -decoration->GetHeight() / 2.0f, 0.0f));
        decoration->Draw();
        device.PopMatrix();
        _beautyDrawn = true;
    }
    if (const boost::shared_ptr<TankBackground> background = PurchasedBackground())
    {
        // Place, size and appearance all come from the same fade, so they reach the end of the
        // flight together. Without a fade the picture stands at the path's end at scale 1.
        const float progress = ProgressOf(game->newBackgroundFade.get());
        const FPoint at = game->newBackgroundPath.getGlobalFrame(progress);
        const float s = game->newBackgroundFade ? game->newBackgroundFade->GetValue() : 1.0f;
        device.PushMatrix();
        device.Translate(math::Vector3(at.x, at.y, 0.0f));
        device.Scale(s, s, s);
        background->DrawAppearing(progress);
        device.PopMatrix();
    }
    if (const boost::shared_ptr<TankBackground> tank = PurchasedTank())
    {
        const boost::shared_ptr<SmoothChangable<float>> scale = PurchasedTankScale();
        const float progress = ProgressOf(scale.get());
        const FPoint at = game->newTankAppearancePath.getGlobalFrame(progress);
        const float s = scale ? scale->GetValue() : 1.0f;
        device.PushMatrix();
        device.Translate(math::Vector3(at.x, at.y, 0.0f));
        device.Scale(s, s, s);
        tank->DrawNewTankAppearing(progress);
        device.PopMatrix();
    }
}

// Both arguments are ignored: the panel is placed by its own GetPosition.
void StoreWidget::Draw(IPoint&, float)
{
    DrawPanel();
}

void StoreWidget::DrawPanel()
{
    if (_state == STATE_CLOSED || !Render::device)
        return;
    Render::RenderDeviceInterface& device = *Render::device;
    const FPoint origin = ToFPoint(GetPosition());
    const FPoint back = _categoriesBackPath.getGlobalFrame(_categoriesShown);
    const FPoint backShown = _categoriesBackPath.getGlobalFrame(1.0f);
    device.PushMatrix();
    device.Translate(math::Vector3(origin.x, origin.y, 0.0f));
    if (_categoriesBackTexture)
        _categoriesBackTexture->DrawFPoint(back);
    // The buttons get the distance of the backing from its shown place, so they slide along with
    // it: (0, 0) when fully shown, and the texture's height plus 10 downwards when hidden.
    for (auto& entry : _bookmarks)
        entry.second.DrawCategoryButtons(FPoint(back.x - backShown.x, back.y - backShown.y));
    device.PopMatrix();
    // Drawn after the categories, so that it covers them while they are slid down behind it. The
    // matrix has been popped by now, so the origin is added by hand.
    if (_bottomTexture)
        _bottomTexture->DrawFPoint(FPoint(origin.x + _bottomPos.x, origin.y + _bottomPos.y));
    device.PushMatrix();
    device.Translate(math::Vector3(origin.x, origin.y, 0.0f));
    for (auto& entry : _bookmarks)
        entry.second.DrawContent();
    // The borders follow the bookmarks' content so that cells scrolling past the sides disappear
    // beneath them. The bookmarks' own Draw comes later still and lies over the borders.
    if (_leftBorderTexture)
        _leftBorderTexture->DrawIPoint(_leftBorderPos);
    if (_rightBorderTexture)
        _rightBorderTexture->DrawIPoint(_rightBorderPos);
    Bookmark* current = GetCurrent();
    for (auto& entry : _bookmarks)
    {
        entry.second.Draw();
        // Waits for the end of the slide, as this call is given no offset and could not follow the
        // moving backing.
        if (current && !current->categories.empty() && _categoriesShown == 1.0f)
            entry.second.DrawSelectedCategoryButton();
    }
    device.PopMatrix();
    if (_closeButton)
        _closeButton->Draw();
}

bool StoreWidget::HitTest(const IPoint& point)
{
    const IPoint local(point.x - GetPosition().x, point.y - GetPosition().y);
    // Tested by the texture's pixels, not by its rectangle: a press on a transparent part counts
    // as beside the store. The position is rounded because the pixel test takes whole coordinates.
    if (GameWidgets::IsOpaqueAt(_bottomTexture,
                                IPoint(local.x - math::Round(_bottomPos.x), local.y - math::Round(_bottomPos.y))))
        return true;
    Bookmark* current = GetCurrent();
    if (!current || current->categories.empty())
        return false;
    // The backing is tested where it is at this moment of its slide, not at its final place.
    const IPoint back = _categoriesBackPath.getGlobalFrame(_categoriesShown).Rounded();
    return GameWidgets::IsOpaqueAt(_categoriesBackTexture, IPoint(local.x - back.x, local.y - back.y));
}

bool StoreWidget::MouseDown(IPoint& point)
{
    // The cast selects the const overload. Without it the call would resolve to this same method
    // and never end.
    return MouseDown(static_cast<const IPoint&>(point));
}

bool StoreWidget::MouseDown(const IPoint& point)
{
    // While the store is closed, opening or closing, the tank screen is told of the press and the
    // panel itself does not react.
    if (_state != STATE_OPEN)
        ToTankScreen("MouseDownStoreButton");
    if (!_opened || _state != STATE_OPEN)
        return false;
    if (_closeButton)
        _closeButton->MouseDown(point);
    bool taken = false;
    // No break at the first taker: each bookmark sees the press, even if an earlier one took it.
    for (auto& entry : _bookmarks)
        if (entry.second.MouseDown(point))
            taken = true;
    // A press that no bookmark took and that lies on no opaque part of the panel closes the store.
    if (!taken && !HitTest(point))
        AcceptMessage(Message("Set_STATE_DISAPPEARANCE"));
    return false;
}

void StoreWidget::ListControls(std::vector<GUI::ListedControl>& controls)
{
    using GameWidgets::ListedButton;
    const bool open = _opened && _state == STATE_OPEN;
    if (_closeButton)
        controls.push_back(ListedButton(*_closeButton, FPoint(), open));
    // The tab showing passes its presses to its list and cells (Bookmark::MouseDown): its own
    // button takes none.
    for (auto& entry : _bookmarks)
        controls.push_back(ListedButton(*entry.second.tabButton, FPoint(), open && !entry.second.active));
    Bookmark* current = GetCurrent();
    if (!current || !current->list)
        return;
    Bookmark& bookmark = *current;
    const bool popupClosed = bookmark.GetBuyPopupState() == Bookmark::POPUP_CLOSED;
    SmoothScrollableList& list = *bookmark.list;
    // The arrows count as usable only if there is something to scroll to: 12 items with 5 visible
    // scroll, 5 items with 5 visible do not.
    const bool scrolls = open && popupClosed && list.GetVisibleCount() < list.GetItemCount();
    for (UsualButton* arrow : {&list.GetLeftButton(), &list.GetRightButton()})
        controls.push_back(ListedButton(*arrow, FPoint(), scrolls && !arrow->IsInactive()));
    const bool categoriesShown = GetCategoriesShown() >= 1.0f;
    for (const Bookmark::Category& category : bookmark.categories)
        if (category.button)
            controls.push_back(ListedButton(*category.button, bookmark.shift, open && popupClosed && categoriesShown,
                                            {category.tooltip}));
    // The list's window is given in positions, so each one is translated to a content index and
    // marked. A negative index means that there are no more contents, and the cells left unmarked
    // are listed as not usable.
    std::vector<bool> inWindow(bookmark.contents.size(), false);
    for (int p = bookmark.GetFirstVisibleIndex(); p <= bookmark.GetLastVisibleIndex(); ++p)
    {
        const int index = bookmark.GetContentIndex(p);
        if (index < 0)
            break;
        if (size_t(index) < inWindow.size())
            inWindow[size_t(index)] = true;
    }
    for (size_t index = 0; index < bookmark.contents.size(); ++index)
    {
        const Bookmark::ContentButtonPtr& content = bookmark.contents[index];
        if (!content || !content->button)
            continue;
        GUI::ListedControl cell = ListedButton(*content->button, bookmark.shift, open && popupClosed && inWindow[index],
                                               {content->content.id, "item" + std::to_string(index)});
        // The cell takes a press only inside the list's window.
        cell.hit = [&list, button = content->button.get(), shift = bookmark.shift](const IPoint& point)
        { return list.HitTest(point) && button->HitTest(GameWidgets::Moved(point, shift)); };
        controls.push_back(cell);
    }
    if (StoreBuyPopup* popup = AsStoreBuyPopup(bookmark.buyPopup))
        for (const boost::shared_ptr<UsualButton>& button : popup->Children())
            if (button)
                controls.push_back(
                    ListedButton(*button, bookmark.shift,
                                 open && popup->GetState() == Bookmark::POPUP_OPEN && !button->IsInactive()));
}

void StoreWidget::MouseMove(const IPoint& point)
{
    if (_state != STATE_OPEN)
        ToTankScreen("MouseMoveStoreButton");
    // Moves are handled during the opening and closing fades too, unlike presses and releases,
    // which need the fully open state.
    if (!_opened)
        return;
    if (_closeButton)
        _closeButton->MouseMove(point);
    for (auto& entry : _bookmarks)
        entry.second.MouseMove(point);
    UpdateCursor(point);
}

void StoreWidget::MouseUp(const IPoint& point)
{
    if (_state != STATE_OPEN)
        ToTankScreen("MouseUpStoreButton");
    if (!_opened || _state != STATE_OPEN)
        return;
    if (_closeButton)
        _closeButton->MouseUp(point);
    for (auto& entry : _bookmarks)
        entry.second.MouseUp(point);
    // The release may have changed what is under the cursor, so the hover state is worked out
    // again after all the handlers have run.
    UpdateCursor(point);
}

void StoreWidget::MouseDoubleClick(const IPoint& point)
{
    if (!_opened)
        return;
    // The second press of a double click counts as one more press.
    WriteMessage("Store: a double click presses once more at " + std::to_string(point.x) + ", " +
                 std::to_string(point.y));
    // Goes through the input system like a real press rather than straight to MouseDown.
    // `_releasePending` makes Update send the matching release; without it the input system would
    // be left with a press that has no end.
    Core::GetInputSystem().OnLeftButtonDown();
    _releasePending = true;
}

void StoreWidget::MouseWheel(int steps)
{
    // Done before the test for an open store, so the wheel steps the time speed whether or not the
    // store is open.
    if (GameInfo* game = Game())
        game->StepTimeSpeed(steps);
    if (!_opened || _state != STATE_OPEN)
        return;
    for (auto& entry : _bookmarks)
        entry.second.MouseWheel(steps);
}

int StoreWidget::UpdateCursor(const IPoint& point)
{
    int h = _closeButton ? _closeButton->GetHoverState(point) : 0;
    // The strongest state wins: with 0 from the close button and 1 and 2 from two bookmarks the
    // result is 2, the pressed cursor. At 0 the cursor is left as it is.
    for (auto& entry : _bookmarks)
        h = std::max(h, entry.second.GetHoverState(point));
    if (h == 1)
        GameWidgets::SetCursorActive();
    else if (h == 2)
        GameWidgets::SetCursorPressed();
    _hoverState = h;
    return h;
}

void StoreWidget::SwitchBookmark(const std::string& bookmarkName)
{
    if (!FindBookmark(bookmarkName))
    {
        // A name from a message or the file that names no bookmark leaves the shown one.
        WriteError("Store: no bookmark \"" + bookmarkName + "\"; the request is ignored");
        return;
    }
    // The old bookmark is switched off while `_currentBookmark` still names it. The new name was
    // found above, so the second GetCurrent is used without a null test.
    if (Bookmark* current = GetCurrent())
        current->SetActive(false);
    _currentBookmark = bookmarkName;
    GetCurrent()->SetActive(true);
}

void StoreWidget::OpenRequest(const Message& message)
{
    IGameInfo* info = IGameInfo::Instance();
    if (Tank::IsDeveloperEditOn() && info && info->getGlobalBool("devMode", false))
        for (const char* kind : {StoreKind::BEAUTY, StoreKind::PLANT})
            if (Bookmark* bookmark = FindBookmark(kind))
                bookmark->AcceptMessage(Message("Reset"));
    // Must be set before the appearance message at the end, since AcceptMessage hands messages to
    // the bookmarks only while `_opened` is true.
    _opened = true;
    GameWidgets::CallLuaFunctionStdString("FishPanelOnScreen", "Store");
    GameWidgets::PlaySample("StoreOpen");
    const std::string requested = message.getVariables().getString("bookmark");
    // Without a bookmark the request keeps the shown one, as "Previous" does.
    if (!requested.empty() && requested != "Previous")
        SwitchBookmark(requested);
    else if (Bookmark* current = GetCurrent())
        current->SetActive(true);
    WriteMessage("Store: opening on the bookmark " + _currentBookmark);
    // Comes after the switch, so the popup request reaches the bookmark that was asked for and not
    // the one shown before.
    if (message.getVariables().findName("popup"))
        if (Bookmark* current = GetCurrent())
            current->AcceptMessage(message);
    AcceptMessage(Message("Set_STATE_APPEARANCE"));
}

void StoreWidget::AcceptMessage(const Message& message)
{
    const std::string& publisher = message.getPublisher();
    const std::string& data = message.getData();
    // These two are dropped before the panel or a bookmark sees them.
    if (publisher == "UpdateStoreButton" || publisher == "DrawPollution")
        return;
    Panel::AcceptMessage(message);
    if (publisher == "Set_STATE_APPEARANCE")
    {
        // If this arrives while the store is closing, the fade turns round from its present value
        // and the state becomes opening, so EndClosing does not run.
        _dimming->ChangeTo(0.3f);
        _state = STATE_OPENING;
    }
    else if (publisher == "SetStartBookmark")
    {
        if (Bookmark* current = GetCurrent())
        {
            current->SetActive(false);
            current->ScrollToStart();
        }
        // If the start bookmark is not in the file, the current name stays as it was, but that
        // bookmark has already been switched off and scrolled back.
        if (FindBookmark(_startBookmark))
        {
            _currentBookmark = _startBookmark;
            GetCurrent()->SetActive(true);
            GetCurrent()->ScrollToStart();
        }
    }
    else if (publisher == "Set_STATE_DISAPPEARANCE")
    {
        WriteMessage("Store: closing");
        ToTankScreen("StoreClosing", data);
        // Only starts the fade. The reply, the removal of the popups and the clearing of `_opened`
        // wait for EndClosing, which Update calls when the dimming reaches zero.
        _dimming->ChangeTo(0.0f);
        _state = STATE_CLOSING;
    }
    else if (publisher == "ClearBookmarks")
    {
        for (auto& entry : _bookmarks)
            entry.second.SelectCategory(0);
    }
    else if (message.is("StoreLayer", "Open"))
    {
        OpenRequest(message);
        // The request is not passed to the bookmarks below; OpenRequest has already given it to
        // the current one if it asks for a popup.
        return;
    }
    else if (_opened && message.is("StoreOk", "up"))
    {
        // The reply is only stored here and sent when the fade is over. The "Ok" in the message
        // below travels on to the tank screen as the data of StoreClosing; closing by the close
        // button sends none.
        _closeReply = Message("CloseStore");
        _closeReply.getVariables().setString("result", "Ok");
        GameWidgets::PlaySample("StoreClose");
        AcceptMessage(Message("Set_STATE_DISAPPEARANCE", "Ok"));
    }
    else if (_opened && publisher == "AddStoreShift")
    {
        StoreCarriedDecoration& carried = GetStoreCarriedDecoration();
        const boost::shared_ptr<BeautyMover> decoration = Tank::GetPendingPurchase().decoration;
        if (carried.position)
        {
            // Adds the panel's position, which makes the start comparable with the mouse position
            // it then heads for. With the panel at (0, 200) a start of (100, 50) becomes (100,
            // 250). ChangeTo comes second so that the move begins at the shifted place.
            const FPoint from = carried.position->GetValue();
            carried.position->SetValue(
                FPoint(from.x + static_cast<float>(GetPosition().x), from.y + static_cast<float>(GetPosition().y)));
            carried.position->ChangeTo(ToFPoint(MousePosition()));
        }
        if (carried.scale && decoration)
            carried.scale->ChangeTo(decoration->PlaceAtScreenPos(
                FPoint(decoration->GetWidth() / 2.0f, decoration->GetHeight() / 2.0f), carried.scale->GetValue()));
    }
    else if (_opened && (publisher == "AddStoreShiftForBackground" || publisher == "AddStoreShiftForTank"))
    {
        GameInfo* game = Game();
        const bool background = publisher == "AddStoreShiftForBackground";
        SplinePath<FPoint>* path =
            game ? (background ? &game->newBackgroundPath : &game->newTankAppearancePath) : nullptr;
        // Only the start of the flight is moved by the panel's position. The test for keys is
        // needed because MoveFirstKey reads the first one unchecked.
        if (path && !path->GetKeys().empty())
            MoveFirstKey(*path, ToFPoint(GetPosition()));
        const boost::shared_ptr<SmoothChangable<float>> scale =
            background ? (game ? game->newBackgroundFade : boost::shared_ptr<SmoothChangable<float>>())
                       : PurchasedTankScale();
        // Starts the flight, since the scale's progress is also what moves the picture along its
        // path. The end scales are about 3.37 for a background and 4.92 for a tank.
        if (scale)
            scale->ChangeTo(background ? 64.0f / 19.0f : 64.0f / 13.0f);
    }
    else if (_opened && message.is("CloseStoreButton", "up"))
    {
        _closeReply = Message("CloseStore");
        _closeReply.getVariables().setString("result", "Cancel");
        GameWidgets::PlaySample("StoreClose");
        AcceptMessage(Message("Set_STATE_DISAPPEARANCE"));
    }
    else if (_opened && _state == STATE_OPEN && message.is("KeyPress", "27"))
    {
        // Escape: the open buy popup goes as by its no button, else the store as by its close
        // button. A popup on its way in or out lets the key pass.
        Bookmark* current = GetCurrent();
        const int popupState = current ? current->GetBuyPopupState() : Bookmark::POPUP_CLOSED;
        // The popup as it stands: GetBuyPopup would open it for the first card.
        StoreBuyPopup* popup = current ? AsStoreBuyPopup(current->buyPopup) : nullptr;
        if (popupState == Bookmark::POPUP_OPEN && popup && popup->noButton)
            popup->AcceptMessage(Message(popup->noButton->GetName(), "up"));
        else if (popupState == Bookmark::POPUP_CLOSED)
            AcceptMessage(Message("CloseStoreButton", "up"));
        // The key stops here, even when a popup is on its way in or out, and is not passed to the
        // bookmarks.
        return;
    }
    else if (publisher == "AddSomeBeauty")
    {
        WriteMessage("Store: the developer buys the first decoration");
        if (Bookmark* beauty = FindBookmark(StoreKind::BEAUTY))
            if (Bookmark::BuyPopupPtr popup = beauty->GetBuyPopup())
                popup->AcceptMessage(message);
    }
    else if (message.is("Store", "ReloadPanel"))
    {
        LoadLayout();
    }
    else if (_opened && publisher.compare(0, 8, "bookmark") == 0 && data == "up")
    {
        GameWidgets::PlaySample("TabButton");
        // The rest of the name after "bookmark" is the bookmark's own name: "bookmarkbackgrounds"
        // switches to "backgrounds". An unknown rest is logged by SwitchBookmark and changes
        // nothing.
        SwitchBookmark(publisher.substr(8));
    }
    else if (_opened && publisher.compare(0, 9, "CatButton") == 0 && data == "up")
    {
        // "CatButton2" selects category 2. A rest that is not a number gives 0, and a negative
        // number is raised to 0 before the conversion to unsigned, where it would otherwise become
        // huge.
        if (Bookmark* current = GetCurrent())
            current->SelectCategory(static_cast<unsigned>(std::max(0, std::atoi(publisher.substr(9).c_str()))));
    }
    if (!_opened)
        return;
    // A copy, because the message is const and the bookmarks need one more variable. It is set
    // after the branches above, so a tab press that has just switched the bookmark is passed on
    // with the new bookmark's value.
    Message passed(message);
    passed.getVariables().setBool("isBackground", _currentBookmark == "backgrounds");
    for (auto& entry : _bookmarks)
        entry.second.AcceptMessage(passed);
}

// Takes over the widget, which must not be null: every method uses it unchecked.
StoreScreen::StoreScreen(std::unique_ptr<StoreWidget> widget) : _widget(std::move(widget)) {}

void StoreScreen::AcceptMessage(const Message& message)
{
    _widget->AcceptMessage(message);
}

void StoreScreen::MouseDown(const IPoint& point)
{
    _widget->MouseDown(point);
}

void StoreScreen::MouseDoubleClick(const IPoint& point)
{
    _widget->MouseDoubleClick(point);
}

int StoreScreen::MouseUp(const IPoint& point)
{
    // The widget handles the release first, so the hover state returned is the one after it.
    _widget->MouseUp(point);
    return _widget->GetLastHoverState();
}

int StoreScreen::MouseMove(const IPoint& point)
{
    _widget->MouseMove(point);
    return _widget->GetLastHoverState();
}

void StoreScreen::MouseWheel(int steps)
{
    _widget->MouseWheel(steps);
}

void StoreScreen::Update(float dt, bool tooltipsAllowed)
{
    // A local copy that the bookmarks may clear when they ask for a tooltip. The widget notes this
    // for its own drawing; the caller's value does not change.
    bool allowed = tooltipsAllowed;
    _widget->Update(dt, &allowed);
}

void StoreScreen::DrawTankContent()
{
    _widget->DrawTankContent();
}
