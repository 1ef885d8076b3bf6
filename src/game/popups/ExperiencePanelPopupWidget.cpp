/*
 * Fills a popup with one centred row of text, amount and icon, and with a scrolling strip of what
 * the player's next rank unlocks. The strip is prepared in two stages: its tank picture and number
 * label come from the store file at construction, its icons and list at each opening. An "Init"
 * message that arrives while the popup is hidden leads to Load, which builds the icons first,
 * because whether there are any decides which page is opened. After that, mouse presses, updates
 * and drawing go to the base class first and then to the strip, which needs the top popup's
 * current position.
 */
#include "game/popups/ExperiencePanelPopupWidget.h"

#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/Xml.h"
#include "game/data/GameInfo.h"
#include "game/data/PlayerInfo.h"
#include "game/popups/PopupsFile.h"
#include "game/widgets/SmoothScrollableList.h"
#include "game/widgets/WidgetSupport.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"

#include <algorithm>

#include <cmath>

namespace
{
// Without a game or a player the rank counts as 0, so Load then asks for the unlocks of rank 1.
int PlayerRank()
{
    GameInfo* game = GameInfo::Current();
    PlayerInfoPtr player = game ? game->GetCurrentPlayer() : PlayerInfoPtr();
    return player ? player->getInt("Rank", 0) : 0;
}
} // namespace

RankUpStrip::RankUpStrip() = default;

RankUpStrip::~RankUpStrip()
{
    ClearIcons();
}

void RankUpStrip::ClearIcons()
{
    icons.clear();
}

// Both halves matter. BuildList leaves the list null when the page has no element for it, and a
// list from an earlier opening outlives a Load that finds no items; hasItems then keeps that old
// list out of use.
static bool RankUpStripLive(const RankUpStrip& strip)
{
    return strip.hasItems && strip.list;
}

void RankUpStrip::MouseDown(const IPoint& point)
{
    if (RankUpStripLive(*this))
        list->MouseDown(point);
}

void RankUpStrip::MouseUp(const IPoint& point)
{
    if (RankUpStripLive(*this))
        list->MouseUp(point);
}

void RankUpStrip::MouseMove(const IPoint& point)
{
    if (RankUpStripLive(*this))
        list->MouseMove(point);
}

void RankUpStrip::MouseWheel(int steps)
{
    if (RankUpStripLive(*this))
        list->MouseWheel(steps);
}

std::string RankUpStrip::Where() const
{
    if (!RankUpStripLive(*this))
        return "no strip";
    return "strip at " + std::to_string(list->GetCurrentIndex()) + " of " + std::to_string(list->GetItemCount()) +
           " (" + std::to_string(list->GetVisibleCount()) + " shown)";
}

int RankUpStrip::GetHoverState(const IPoint& point, int popupState) const
{
    return RankUpStripLive(*this) ? std::max(popupState, list->GetHoverState(point)) : popupState;
}

void RankUpStrip::Update(float dt, const FPoint& pagePosition)
{
    if (!RankUpStripLive(*this))
        return;
    list->Update(dt, pagePosition);
    for (const RankUpIconPtr& icon : icons)
        icon->Update(dt);
}

void RankUpStrip::ReadStore()
{
    GameInfo* game = GameInfo::Current();
    const std::string path = game ? game->getGlobalString("StoreFilename", "") : std::string();
    Xml::TiXmlDocument store;
    const TiXmlElement* tank = nullptr;
    // The loop stops at the first bookmark named "Tank", since the condition also tests that none
    // has been found; later ones of that name are ignored.
    if (store.LoadFromFileSystem(path.c_str()) && store.RootElement())
        for (const TiXmlElement* b = store.RootElement()->FirstChildElement("bookmark"); b && !tank;
             b = b->NextSiblingElement("bookmark"))
            if (Xml::ElemStringAttrOr(b, "name", "") == "Tank")
                tank = b;
    if (!tank)
    {
        LogWarning("Rank icons: the store file \"" + path + "\" has no \"Tank\" bookmark; tanks show no picture");
        // Leaves tankIcon and tankNumber null. DrawIcon tests both before it measures the picture
        // or prints a number.
        return;
    }
    const TiXmlElement* textures = tank->FirstChildElement("textures");
    tankIcon = GameWidgets::GetTexture(Xml::ElemStringAttrOr(textures, "notBoughtIconTextureId", ""));
    const TiXmlElement* label = tank->FirstChildElement("tankIdText");
    tankNumber.reset(new TextPrinter(Xml::ElemStringAttrOr(label, "textId", ""), "", FPoint(0.0f, 0.0f)));
    // DrawIcon takes another 5 off y, so a label with y = 20 ends at the picture's centre plus 10,
    // not plus 20.
    tankNumberOffset = FPoint(static_cast<float>(Xml::ElemIntAttrOr(label, "x", 0)),
                              static_cast<float>(Xml::ElemIntAttrOr(label, "y", 0)) - 5.0f);
}

void RankUpStrip::BuildIcons(int rank)
{
    ClearIcons();
    GameInfo* game = GameInfo::Current();
    PlayerInfoPtr player = game ? game->GetCurrentPlayer() : PlayerInfoPtr();
    if (!game)
        return;
    // The test is for equality: only tanks whose minimum rank is exactly this one are added, not
    // those already open at lower ranks.
    if (player)
        for (size_t i = 0; i < player->tanks.size(); ++i)
            if (game->GetTankMinRank(static_cast<int>(i)) == rank)
            {
                RankUpIconPtr icon(new RankUpIcon);
                icon->kind = 1;
                icon->picture = tankIcon;
                icon->index = static_cast<int>(i);
                icons.push_back(icon);
            }
    for (const RankUpIconPtr& icon : CreatePopupFishes(*game, rank))
        icons.push_back(icon);
    // A stable sort keeps icons of equal kind in the order they were added, so the tanks stay in
    // the order of their index.
    std::stable_sort(icons.begin(), icons.end(), &RankUpIcon::CompareByKind);
    hasItems = !icons.empty();
}

// Needs the icons of the same opening, because their number sets both the centring and the item
// count; call BuildIcons first.
void RankUpStrip::BuildList(const TiXmlElement* element, const FPoint& pagePosition)
{
    if (!element)
    {
        WriteError("Rank icons: the page has no list for its icons; they are not shown");
        list.reset();
        return;
    }
    list.reset(new SmoothScrollableList(0, 0, pagePosition, element));
    // Spare slots are split evenly between the two ends. With 5 slots, 3 icons and a shift of 100
    // in x, k is 2 and the first position moves by 2 * 100 / 2 = 100, one whole slot. With no slot
    // to spare the position stays as the page gives it.
    const int k = list->GetVisibleCount() - static_cast<int>(icons.size());
    if (k > 0)
        list->ShiftFirstPosition(FPoint(static_cast<float>(k) * list->GetShift().x / 2.0f,
                                        static_cast<float>(k) * list->GetShift().y / 2.0f));
    list->SetItemCount(static_cast<int>(icons.size()));
}

void RankUpStrip::DrawIcon(size_t index, const FPoint& pagePosition, const FPoint& tankShift)
{
    if (!list || index >= icons.size())
        return;
    RankUpIcon& icon = *icons[index];
    const FPoint p1 = list->GetItemPosition(0);
    // Scrolling acts on x alone. With a shift of 100, a scroll position of 1.5 and index 2, the
    // icon stands 200 - 150 = 50 to the right of the first item's point.
    const FPoint base(p1.x - list->GetPosition() * list->GetShift().x, p1.y);
    FPoint at = pagePosition + list->GetShift() * static_cast<float>(index) + base;
    if (icon.kind == 1)
        at = at - tankShift;
    icon.Draw(at);
    if (icon.kind == 1 && tankNumber)
    {
        // One printer serves all tank icons, so its text, alignment and position are set anew
        // before each Draw. The index counts from 0 and the label from 1: index 0 prints "1".
        tankNumber->text = std::to_string(icon.index + 1);
        tankNumber->UpdateAlignment();
        const float w = icon.picture ? static_cast<float>(GameWidgets::TextureWidth(icon.picture)) : 0.0f;
        const float h = icon.picture ? static_cast<float>(GameWidgets::TextureHeight(icon.picture)) : 0.0f;
        tankNumber->position = at + FPoint(w / 2.0f, h / 2.0f - 5.0f) + tankNumberOffset;
        tankNumber->Draw();
    }
}

ExperiencePanelPopupWidget::ExperiencePanelPopupWidget(const std::string& widgetName, const TiXmlElement* element)
    : PopupGroupWidget(widgetName, element)
{
    // Read once here; BuildIcons later copies the resulting tankIcon pointer into the tank icons
    // of each opening.
    _strip.ReadStore();
}

ExperiencePanelPopupWidget::~ExperiencePanelPopupWidget() = default;

void ExperiencePanelPopupWidget::Load(const Message& init)
{
    const int rank = PlayerRank();
    _strip.BuildIcons(rank + 1);
    PopupsFile file;
    if (_strip.hasItems)
    {
        // The base class handles the message before the page name and the top popup's position are
        // read, so that both belong to the popup being opened.
        PopupGroupWidget::Load(init);
        const TiXmlElement* page = file.FindPage(_popupName);
        const FPoint at = GetTopPopup() ? GetTopPopup()->GetPosition() : FPoint(0.0f, 0.0f);
        _strip.BuildList(page ? page->FirstChildElement("list") : nullptr, at);
    }
    else
    {
        // Nothing is unlocked, so a message of its own replaces init for the base class. It
        // carries no "ExperienceNeeded"; the amount further down is still taken from init.
        Message second("ExperiencePanelPopupLayer", "Init");
        second.getVariables().setString("name", "ExperiencePanelPopup2");
        second.getVariables().setString("callingLayerName", "TankLayer");
        second.getVariables().setString("callingWidgetName", "TankWidget");
        PopupGroupWidget::Load(second);
    }
    const TiXmlElement* page = file.FindPage(_popupName);
    const TiXmlElement* row = page ? page->FirstChildElement("experienceNeeded") : nullptr;
    if (!row)
        WriteError("Experience popup: the page \"" + _popupName + "\" has no \"experienceNeeded\"");
    const FPoint at = GetTopPopup() ? GetTopPopup()->GetPosition() : FPoint(0.0f, 0.0f);
    // Page offset plus popup position, rounded to whole pixels and fixed at loading. The strip
    // differs: it receives the popup's position again at each update and draw.
    _rowPoint = GameWidgets::RoundPoint(
        FPoint(Xml::ElemFloatAttrOr(row, "x", 0.0f), Xml::ElemFloatAttrOr(row, "y", 0.0f)) + at);
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    _first = registry.GetText(Xml::ElemStringAttrOr(row, "textId1", ""));
    // The blanks around the number separate it from its neighbours, as DrawPopups sets the parts
    // edge to edge: "350" becomes " 350 ".
    _amount = TextPrinter(Xml::ElemStringAttrOr(row, "textId2", ""),
                          " " + init.getVariables().getString("ExperienceNeeded") + " ", FPoint(0.0f, 0.0f));
    _rowIcon = GameWidgets::GetTexture(Xml::ElemStringAttrOr(row, "textureId", ""));
    _spacer = TextPrinter(Xml::ElemStringAttrOr(row, "textId3", ""), " ", FPoint(0.0f, 0.0f));
    _last = registry.GetText(Xml::ElemStringAttrOr(row, "textId4", ""));
}

void ExperiencePanelPopupWidget::AcceptMessage(const Message& message)
{
    // Taken before the base class sees the message, which may change _shown. The test below then
    // loads only for an "Init" that finds the popup hidden; a repeated one does not rebuild the
    // contents.
    const bool wasShown = _shown;
    PopupGroupWidget::AcceptMessage(message);
    if (_shown && _strip.hasItems && _strip.list)
        _strip.list->AcceptMessage(message);
    if (message.is("ExperiencePanelPopupLayer", "Init") && !wasShown)
    {
        Load(message);
        _opening = true;
    }
}

bool ExperiencePanelPopupWidget::MouseDown(const IPoint& point)
{
    PopupGroupWidget::MouseDown(point);
    if (_shown)
        _strip.MouseDown(point);
    // The result is false whatever the base class or the strip did with the press.
    return false;
}

void ExperiencePanelPopupWidget::MouseUp(const IPoint& point)
{
    PopupGroupWidget::MouseUp(point);
    if (_shown)
        _strip.MouseUp(point);
}

void ExperiencePanelPopupWidget::MouseMove(const IPoint& point)
{
    PopupGroupWidget::MouseMove(point);
    if (_shown)
        _strip.MouseMove(point);
}

void ExperiencePanelPopupWidget::MouseWheel(int steps)
{
    if (!_shown)
        return;
    // Scrolled first, so that the logged place is the one after the step.
    _strip.MouseWheel(steps);
    WriteMessage(_popupName + ": the wheel (" + std::to_string(steps) + "), " + _strip.Where());
}

int ExperiencePanelPopupWidget::GetHoverState(const IPoint& point)
{
    return _strip.GetHoverState(point, PopupGroupWidget::GetHoverState(point));
}

void ExperiencePanelPopupWidget::Update(float dt)
{
    PopupGroupWidget::Update(dt);
    // Follows the base update, so the strip gets the popup's position as it is after this frame's
    // movement.
    _strip.Update(dt, GetTopPopup() ? GetTopPopup()->GetPosition() : FPoint(0.0f, 0.0f));
}

void ExperiencePanelPopupWidget::DrawPopups()
{
    PopupGroupWidget::DrawPopups();
    const int w1 = _first.GetSize().x;
    const int w2 = _amount.GetWidth();
    const int wi = GameWidgets::TextureWidth(_rowIcon);
    const int hi = GameWidgets::TextureHeight(_rowIcon);
    const int w4 = _spacer.GetWidth();
    const int w5 = _last.GetSize().x;
    // Half the total width to the left of the row point. Widths of 100, 40, 30, 10 and 60 give x0
    // = -120; the parts then start at -120, -20, 20, 50 and 60, and the last ends at 120.
    const int x0 = -(w1 + w2 + wi + w4 + w5) / 2;
    const FPoint r(static_cast<float>(_rowPoint.x), static_cast<float>(_rowPoint.y));
    _first.Draw(r.x + static_cast<float>(x0), r.y);
    _amount.DrawAt(r + FPoint(static_cast<float>(x0 + w1), 0.0f));
    // Moved by half its height, which centres the icon on the row's y.
    if (_rowIcon)
        _rowIcon->DrawFPoint(r + FPoint(static_cast<float>(x0 + w1 + w2), static_cast<float>(-hi / 2)));
    _spacer.DrawAt(r + FPoint(static_cast<float>(x0 + w1 + w2 + wi), 0.0f));
    _last.Draw(r.x + static_cast<float>(x0 + w1 + w2 + wi + w4), r.y);
    if (!_strip.hasItems || !_strip.list || !Render::device)
        return;
    const FPoint at = GetTopPopup() ? GetTopPopup()->GetPosition() : FPoint(0.0f, 0.0f);
    IRect clip = _strip.list->GetClippingRect();
    // The 15 here and the 15 in the translation below belong together: the clip is pushed before
    // the matrix, so it has to be moved by hand. Change one alone and the icons are cut off at the
    // wrong place.
    const IPoint shift = GameWidgets::RoundPoint(at) + IPoint(0, 15);
    clip.x += shift.x;
    clip.y += shift.y;
    Render::device->PushClipRect(clip, true, true, true, true);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(0.0f, 15.0f, 0.0f));
    for (size_t i = 0; i < _strip.icons.size(); ++i)
        _strip.DrawIcon(i, at, FPoint(63.0f, 20.0f));
    Render::device->PopMatrix();
    Render::device->PopClipRect();
    // Drawn after both pops, so neither the icons' clip nor their 15 pixel shift applies to the
    // list's own drawing.
    _strip.list->Draw();
}
