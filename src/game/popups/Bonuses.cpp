/*
 * Builds and runs a paged grid of bonus levels. The constructor lays the icons of all pages side
 * by side, 960 apart, and a page turn slides them: Turn clamps the page, AcceptMessage sets the
 * file-level moveProgress to 0 and hands the icons new targets, Update raises it to 1, and the
 * icons ease along by it. While it is below 1, page turns by the player and level starts are
 * ignored. The number font and the star textures and layout are file-level too, set by the
 * constructor and read by the icons as they draw. Stars come from the current player's
 * bonusRecords.
 */
#include "game/popups/Bonuses.h"

#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/Xml.h"
#include "Core/math/Easing.h"
#include "game/data/GameInfo.h"
#include "game/data/PlayerInfo.h"
#include "game/screen/MoneyPanel.h"
#include "game/widgets/WidgetSupport.h"
#include "gui/EffectHolder.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/BitmapFont.h"
#include "resources/TextPrinting.h"

#include <algorithm>
#include <memory>

#include <cmath>
#include <cstdlib>

namespace
{
const float PI = 3.1415927f;
const int PER_PAGE = 15;

// Shared by the whole screen module.
float moveProgress = 1.0f;
std::string iconFont;
IPoint starOrigin;
Render::Texture* activeStar = nullptr;
Render::Texture* normalStar = nullptr;
int starStep = 0;

// Without an IGameInfo the counts 100 and 45 stand, the same numbers that are handed to
// getGlobalInt as defaults.
int LevelCount()
{
    IGameInfo* info = IGameInfo::Instance();
    const bool collectors = GameInfo::Current() && GameInfo::Current()->collectorsEdition;
    if (!info)
        return collectors ? 100 : 45;
    return collectors ? info->getGlobalInt("ConutBonusLevelsCE", 100) : info->getGlobalInt("ConutBonusLevels", 45);
}

// The stars of a level in the active player's list; 0 when the entry is missing.
int StarsOf(int level)
{
    GameInfo* game = GameInfo::Current();
    PlayerInfo* player = game ? game->CurrentPlayerInfo() : nullptr;
    // Records are indexed by the level number itself: level 1 is entry 1, and entry 0 belongs to
    // no level. The star count is the first number of an entry.
    if (!player || level < 0 || level >= static_cast<int>(player->bonusRecords.size()) ||
        player->bonusRecords[level].empty())
        return 0;
    return player->bonusRecords[level][0];
}

const TiXmlElement* Child(const TiXmlElement* element, const char* name)
{
    return element ? element->FirstChildElement(name) : nullptr;
}
} // namespace

BonusIcon::BonusIcon(const std::string& widgetName, const TiXmlElement* element, const IPoint& offset)
    : GUI::SmoothButton(widgetName, element)
{
    _moveCommand = Xml::ElemStringAttrOr(element, "move_command", "");
    setPosition(IPoint(getPosition().x + offset.x, getPosition().y + offset.y));
    // Home is taken after the shift, so it holds the icon's place with the first page showing;
    // later page offsets are measured from it.
    _home = getPosition();
    _startX = _targetX = float(_home.x);
}

BonusIcon::~BonusIcon() = default;

void BonusIcon::Update(float dt)
{
    GUI::SmoothButton::Update(dt);
    if (moveProgress != 1.0f)
    {
        // Outside 0..1 the exact end is taken instead of the interpolation. Only x moves; y stays
        // as the description set it.
        const float e = ease(moveProgress, 0.3f, 0.3f);
        const float x = e <= 0.0f ? _startX : e >= 1.0f ? _targetX : _startX + e * (_targetX - _startX);
        setPosition(IPoint(int(x), getPosition().y));
    }
    else if (_startX != _targetX)
    {
        // The last eased step need not land on the target, so once the move is over the icon is
        // put there exactly. Making start equal to target also marks the move as done, and this
        // runs once per move.
        _startX = _targetX;
        setPosition(IPoint(int(_targetX), getPosition().y));
    }
}

void BonusIcon::AcceptMessage(const Message& message)
{
    if (message.is("CalculateOffset", _moveCommand))
    {
        // The slide starts from where the icon stands now, but the target counts from home, so
        // offsets do not add up over several turns. With home at 1120 and the second page's offset
        // of -960, the target is 160.
        _startX = float(getPosition().x);
        _targetX = float(message.getIntegerParam() + _home.x);
    }
}

BonusContentIcon::BonusContentIcon(const std::string& widgetName, const TiXmlElement* element, const IPoint& offset,
                                   int level)
    : BonusIcon(widgetName, element, offset), _level(level)
{
}

bool BonusContentIcon::MouseDown(const IPoint& point)
{
    // A press on a locked icon is taken here with a sound and never reaches the button's own
    // handling, so no "press" message can come of it.
    if (HitTest(point) && !IsActive())
    {
        GameWidgets::PlaySample("LockClick");
        return true;
    }
    return GUI::SmoothButton::MouseDown(point);
}

void BonusContentIcon::Update(float dt)
{
    BonusIcon::Update(dt);
    // The hover value runs between 0 and 1 in a quarter of a second either way, so leaving the
    // icon halfway turns back from there without a jump.
    _hover = hovered ? std::min(1.0f, _hover + 4.0f * dt) : std::max(0.0f, _hover - 4.0f * dt);
}

void BonusContentIcon::AcceptMessage(const Message& message)
{
    // The parameter is the highest open level: with 4, level 4 is enabled and level 5 disabled.
    // The message is turned into the button's own "Enable" or "Disable".
    if (message.is("ActivateBonusButtons"))
        GUI::SmoothButton::AcceptMessage(Message(message.getIntegerParam() < _level ? "Disable" : "Enable"));
    else
        BonusIcon::AcceptMessage(message);
}

void BonusContentIcon::Draw()
{
    GUI::SmoothButton::Draw();
    Render::RenderDeviceInterface* device = Render::device;
    if (!device)
        return;
    // At full hover the sine is taken of 0.3 PI, about 0.81, so the number and stars grow by about
    // 4 percent. The button picture is drawn before this matrix and does not grow with them.
    const float s = 1.0f + 0.05f * std::sin(_hover * 0.3f * PI);
    device->PushMatrix();
    // Moving to (63, 69), scaling and moving back makes that point of the icon the fixed centre of
    // the growth. What follows is then placed relative to the icon's corner.
    device->Translate(math::Vector3(float(getPosition().x + 63), float(getPosition().y + 69), 0.0f));
    device->ScaleUniform(s);
    device->Translate(math::Vector3(-63.0f, -69.0f, 0.0f));
    if (!iconFont.empty() && Render::HasFont(iconFont))
    {
        Render::BindFont(iconFont);
        Render::PrintString(IPoint(64, 84), std::to_string(_level), 1.0f, 2, 4);
    }
    const int stars = StarsOf(_level);
    // Three stars are drawn in any case: with 2 earned, the first two use the active texture and
    // the third the normal one.
    for (int i = 0; i < 3; ++i)
        if (Render::Texture* star = i < stars ? activeStar : normalStar)
            star->DrawIPoint(IPoint(starOrigin.x + i * starStep, starOrigin.y));
    device->PopMatrix();
}

BonusCheckButton::BonusCheckButton(const std::string& widgetName, const TiXmlElement* element)
    : GUI::CheckButton(widgetName, element)
{
}

BonusCheckButton::~BonusCheckButton() = default;

bool BonusCheckButton::MouseDown(const IPoint& point)
{
    // The button that is already on refuses the press, so a click cannot switch the current page's
    // button off; during a slide all page buttons refuse.
    if (moveProgress != 1.0f || GetState())
        return false;
    return GUI::CheckButton::MouseDown(point);
}

void BonusCheckButton::AcceptMessage(const Message& message)
{
    // One page name is sent to all children, and each page button compares it with its own, so the
    // matching one goes on and the others off in a single pass.
    if (message.is("SetStateByName"))
        GUI::CheckButton::AcceptMessage(Message("SetState", message.getData() == getName() ? "1" : "0"));
    else
        GUI::CheckButton::AcceptMessage(message);
}

float Bonuses::GetMoveProgress()
{
    return moveProgress;
}

// The description elements are read with rapidxml, the panels with TinyXML: a copy of the element
// tree (names and attributes) for the panel's loader.
std::unique_ptr<TiXmlElement> CopyElement(const Xml::Node* node)
{
    std::unique_ptr<TiXmlElement> copy(new TiXmlElement(node->name()));
    for (const rapidxml::xml_attribute<char>* a = node->first_attribute(); a; a = a->next_attribute())
        copy->SetAttribute(a->name(), a->value());
    // Only element nodes are copied, so texts and comments are dropped. LinkEndChild takes
    // ownership of the child, hence the release().
    for (const Xml::Node* child = node->first_node(); child; child = child->next_sibling())
        if (child->type() == rapidxml::node_element)
            copy->LinkEndChild(CopyElement(child).release());
    return copy;
}

Bonuses::Bonuses(const std::string& widgetName, const TiXmlElement* element)
    : GUI::Widget(widgetName, element), _moneyPanel(new MoneyPanel(0))
{
    _levelCount = LevelCount();
    GameInfo* game = GameInfo::Current();
    if (const Xml::Node* description = game ? game->GetDescriptionInfo("BonusMoneyPanel") : nullptr)
    {
        // The copy lives only until Load returns.
        _moneyPanel->Load(CopyElement(description).get());
        _moneyPanelLoaded = true;
    }
    const TiXmlElement* textStars = Child(element, "text_stars");
    _textStars = IPoint(Xml::ElemIntAttrOr(textStars, "x", 0), Xml::ElemIntAttrOr(textStars, "y", 0));
    iconFont = Xml::ElemStringAttrOr(element, "icon_font", "");
    const TiXmlElement* starInfo = Child(element, "star_info");
    starOrigin = IPoint(Xml::ElemIntAttrOr(starInfo, "x", 0), Xml::ElemIntAttrOr(starInfo, "y", 0));
    activeStar = GameWidgets::GetTexture(Xml::ElemStringAttrOr(starInfo, "id_active", ""));
    normalStar = GameWidgets::GetTexture(Xml::ElemStringAttrOr(starInfo, "id_normal", ""));
    starStep = Xml::ElemIntAttrOr(starInfo, "step_x", 0);
    _starText = GameWidgets::GetTexture("#BonusStarForText");
    const char* rows[] = {"icon_button_1", "icon_button_2", "icon_button_3"};
    for (int i = 0; i < _levelCount; ++i)
    {
        // Rows take five levels each within a page: i = 22 (level 23) gives (22 % 15) / 5 = 1, the
        // second row's element, and the offset 960 * 1 + 160 * 2 = 1280. The y comes from the
        // row's element alone.
        const TiXmlElement* row = Child(element, rows[(i % PER_PAGE) / 5]);
        AddChild(new BonusContentIcon("BonusLevel_" + std::to_string(i + 1), row,
                                      IPoint(960 * (i / PER_PAGE) + 160 * (i % 5), 0), i + 1));
    }
    // Rounds up, so a partly filled page counts: 45 levels make 3 pages, 46 make 4.
    const int pages = (_levelCount + PER_PAGE - 1) / PER_PAGE;
    // A screen without levels still has its first page.
    _lastPage = std::max(0, pages - 1);
    // Centres the row of page buttons on x = 512. With 3 pages the width is 26 * 3 - 7 = 71, so
    // the shifts added to the element's own x are 477, 503 and 529.
    const int x0 = 512 - (26 * pages - 7) / 2;
    const TiXmlElement* pageButton = Child(element, "page_button");
    if (!pageButton)
        LogWarning("Bonuses: no \"page_button\"; the pages turn by the wheel and the arrows only");
    for (int j = 0; pageButton && j < pages; ++j)
    {
        BonusCheckButton* button = new BonusCheckButton("Page_" + std::to_string(j), pageButton);
        button->setPosition(IPoint(button->getPosition().x + x0 + 26 * j, button->getPosition().y));
        if (j == 0)
            button->AcceptMessage(Message("SetState", "1"));
        AddChild(button);
    }
    // Comes last because it broadcasts which levels are open, and the icons must already be
    // children to hear it.
    AcceptMessage(Message("CalculateBonusInfo"));
}

Bonuses::~Bonuses() = default;

void Bonuses::Turn(int page)
{
    // A turn past either end stays on the same page but still runs a full move, during which
    // presses are ignored.
    _currentPage = std::min(_lastPage, std::max(0, page));
    AcceptMessage(Message("RecalculateOffset"));
}

void Bonuses::AcceptMessage(const Message& message)
{
    if (message.is("Next", "press"))
    {
        if (moveProgress == 1.0f)
            Turn(_currentPage + 1);
    }
    else if (message.is("Prev", "press"))
    {
        if (moveProgress == 1.0f)
            Turn(_currentPage - 1);
    }
    else if (message.is("RecalculateOffset"))
    {
        // The progress drops to 0 before the page buttons change state, so an "On" reaching this
        // screen meanwhile fails the test below and cannot start another turn.
        moveProgress = 0.0f;
        for (GUI::Widget* child : children)
            child->AcceptMessage(Message("CalculateOffset", "MoveList", -960 * _currentPage));
        for (GUI::Widget* child : children)
            child->AcceptMessage(Message("SetStateByName", "Page_" + std::to_string(_currentPage)));
        WriteMessage("Bonuses: page " + std::to_string(_currentPage + 1) + " of " + std::to_string(_lastPage + 1));
    }
    else if (message.is("CalculateBonusInfo"))
    {
        _totalStars = 0;
        const int n = LevelCount();
        GameInfo* game = GameInfo::Current();
        PlayerInfo* player = game ? game->CurrentPlayerInfo() : nullptr;
        // Levels count from 1, so n levels need n + 1 entries: 45 levels give entries 0 to 45.
        // Present records are kept and new ones start with 0 stars.
        if (player && static_cast<int>(player->bonusRecords.size()) <= n)
            player->bonusRecords.resize(n + 1, std::vector<int>(1, 0));
        // The highest level with a star counts, even with gaps below it: stars on levels 1 and 5
        // open levels 1 to 6. Without any star, last stays 0 and only level 1 opens.
        int last = 0;
        for (int k = 1; k <= _levelCount; ++k)
        {
            _totalStars += StarsOf(k);
            if (StarsOf(k) > 0)
                last = k;
        }
        for (GUI::Widget* child : children)
            child->AcceptMessage(Message("ActivateBonusButtons", last + 1));
        if (message.getVariables().findName("Money"))
        {
            // The coins won fly in over the counter and are booked at once.
            const int m = message.getVariables().getInt("Money");
            Message flyText("AddMoneyText");
            flyText.getVariables().setInt("Money", m);
            flyText.getVariables().setFPoint("Position", FPoint(290.0f, 725.0f));
            flyText.getVariables().setFPoint("dir", FPoint(100.0f, 0.0f));
            flyText.getVariables().setFloat("pause", 0.5f);
            _moneyPanel->AcceptMessage(flyText);
            _moneyPanel->AddMoney(m);
            WriteMessage("Bonuses: " + std::to_string(m) + " coins won");
        }
    }
    else if (message.is("OnShowBonuses"))
    {
        _moneyPanel->AcceptMessage(Message("Set_STATE_APPEARANCE"));
        _moneyPanel->AcceptMessage(Message("InitPlayer"));
        // The variables are carried over, so a "Money" given with the show message reaches the
        // booking branch above; without one only the stars and locks are refreshed.
        Message info("CalculateBonusInfo");
        info.getVariables() = message.getVariables();
        AcceptMessage(info);
    }
    else if (message.is("OnHideBonuses"))
    {
        _moneyPanel->AcceptMessage(Message("Set_STATE_DISAPPEARANCE"));
    }
    else if (message.getData() == "press" && moveProgress == 1.0f)
    {
        const std::string& publisher = message.getPublisher();
        // Presses of other widgets arrive here as well and are dropped by the name. The number
        // starts after the 11 characters of "BonusLevel_", so "BonusLevel_17" gives 17.
        const size_t at = publisher.find("BonusLevel_");
        GameInfo* game = GameInfo::Current();
        if (at == std::string::npos || !game)
            return;
        int level = std::atoi(publisher.c_str() + std::min(publisher.size(), size_t(11)));
        const std::string id = game->GetBonusLevelFileName(level);
        // Both values are stored before the script function is called, so it finds the chosen
        // level already set.
        game->setLocalInt("BonusLevel", level);
        game->setLocalString("BonusLevelId", id);
        WriteMessage("Bonuses: level " + std::to_string(level) + " (" + id + ") chosen");
        // The level id goes along for the script's log; the level itself is in the player's values.
        GameWidgets::CallLuaFunctionStdString("StartBonusLevel", id);
    }
    else if (message.getData() == "On" && moveProgress == 1.0f)
    {
        const std::string& publisher = message.getPublisher();
        // Page names count from 0: "Page_2" turns to the third page.
        if (publisher.find("Page_") != std::string::npos)
            Turn(std::atoi(publisher.c_str() + std::min(publisher.size(), size_t(5))));
    }
}

void Bonuses::Update(float dt)
{
    // The cap makes the progress end at exactly 1, which the == 1.0f tests in this file rely on.
    if (moveProgress < 1.0f)
        moveProgress = std::min(1.0f, moveProgress + dt);
    if (_moneyPanelLoaded)
    {
        _moneyPanel->UpdateContent(dt);
        _moneyPanel->Update(dt);
    }
    // Runs even when the panel has no description, since the text of coins won is sent to it in
    // that case too.
    _moneyPanel->UpdateFlyTexts(dt);
}

void Bonuses::MouseWheel(int steps)
{
    // One wheel event turns one page, however many steps it reports; positive steps go forward.
    if (moveProgress == 1.0f && steps != 0)
        Turn(_currentPage + (steps > 0 ? 1 : -1));
}

void Bonuses::DrawTree()
{
    Draw();
    Render::RenderDeviceInterface* device = Render::device;
    if (!device)
        return;
    // The icons of all pages are drawn each time, and the clip hides those standing beside the
    // current page. It ends before the star total, which is drawn unclipped but still in the
    // screen's matrix.
    device->PushClipRect(IRect(70, 0, 890, 758), true, true, true, true);
    device->PushMatrix();
    device->Translate(math::Vector3(float(getPosition().x), float(getPosition().y), 0.0f));
    for (GUI::Widget* child : children)
        child->DrawTree();
    device->PopClipRect();
    if (!GetEffects().IsEmpty())
        GetEffects().Draw();
    const std::string total = std::to_string(_totalStars) + "/" + std::to_string(3 * _levelCount);
    const char font[] = "a_FuturaRound17_white";
    if (Render::HasFont(font))
    {
        // Star and text are centred together, with 30 kept for the star. For a text 70 wide, w is
        // 100 and h is 50: the star starts 50 left of the point, the text 20 left of it, ending 50
        // to the right.
        const int w = Render::GetStringWidth(total, font) + 30;
        const int h = w / 2;
        if (_starText)
            _starText->DrawIPoint(IPoint(_textStars.x - h, _textStars.y + 3));
        // The star binds its own texture: the font's is bound after it.
        Render::BindFont(font);
        Render::PrintString(IPoint(_textStars.x + 30 - h, _textStars.y), total, 1.0f, 0, 4);
    }
    device->PopMatrix();
    // The coin counter is drawn after the matrix is popped, so it does not shift with this
    // widget's position.
    if (_moneyPanelLoaded)
    {
        IPoint origin(0, 0);
        _moneyPanel->BeginDraw(origin, 1.0f);
    }
    _moneyPanel->DrawFlyTexts();
}
