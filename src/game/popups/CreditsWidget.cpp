/*
 * Builds a credits screen from an XML description and plays its pages over a moving tank scene.
 * InitPages fills the shared path tables, the picture scale curve, the scene's items and the
 * pages; it has to run before a page starts, because a starting page picks a path by index. From
 * then on the widget's Update steps the pages, a page steps its texts, and a text steps its
 * picture or its letters. States flow back upward: a page moves on when its texts report that they
 * are through, and returns true to have the widget start the following page.
 */
#include "game/popups/CreditsWidget.h"

#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/TimeFactor.h"
#include "Core/Xml.h"
#include "game/data/GameInfo.h"
#include "game/popups/CreditsBubble.h"
#include "Core/InputSystemImpl.h"
#include "game/fish/Fish.h"
#include "game/fish/GregariousGroup.h"
#include "game/tank/BaseTankItem.h"
#include "game/tank/BeautyMover.h"
#include "game/tank/Bubble.h"
#include "game/tank/TankBackground.h"
#include "game/widgets/WidgetSupport.h"
#include "platform/Random.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"
#include "resources/TText.h"
#include "resources/TextPrinting.h"

#include <algorithm>

#include <cmath>

namespace
{
typedef rapidxml::xml_node<> Node;

const float PI = 3.1415927f;

float Clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

// A null node gives null, so lookups can be nested and a missing outer element simply ends the
// loop that uses the result.
const Node* Child(const Node* node, const char* name)
{
    return node ? node->first_node(name) : nullptr;
}

// The "if" rule: empty always, "collectors" only in the collector's edition and not for "vexno".
bool IsShown(const Node* text)
{
    const std::string condition = Xml::NodeStringAttrOr(text, "if", "");
    if (condition.empty())
        return true;
    if (condition == "collectors")
        return GameInfo::Current() && GameInfo::Current()->collectorsEdition &&
               GameWidgets::GetGlobalString("publisher", "") != "vexno";
    // An unknown condition hides the text instead of showing it.
    return false;
}

// The callers count on a fraction from 0 to just below 1; a raw value of 16384 gives 0.5.
float R()
{
    return float(Platform::Random()) / 32768.0f;
}

// Without a game the time is 0, which makes a page pass straight from showing to hiding.
float ShowTime(int letters)
{
    GameInfo* game = GameInfo::Current();
    return game ? game->GetTextShowTime(letters) : 0.0f;
}
} // namespace

// One curve shared by the pictures of the credits. It is created on the first call, and InitPages
// clears and refills it, so a reference to it stays good across a reload.
SplinePath<float>& GetCreditsPictureScale()
{
    static SplinePath<float> curve;
    return curve;
}

// Constructor and destructor are defined here because the header only declares CreditsBubble, and
// destroying the list of unique_ptr needs the complete class.
CreditsText::CreditsText() = default;
CreditsText::~CreditsText() = default;

// Fills the text from its element as one of two kinds: with a "textureId" it becomes a picture,
// otherwise the text named by "id" is split into letters. Both kinds end in state 4, so nothing
// shows until Start. The result is the reading time, which the page adds to its hold time.
float CreditsText::Read(const Node* element)
{
    _letters.clear();
    _position = FPoint(Xml::NodeFloatAttrOr(element, "x", 0.0f), Xml::NodeFloatAttrOr(element, "y", 0.0f));
    if (Xml::NodeHasAttr(element, "textureId"))
    {
        // The pointer also decides the kind of the text in Start, Update and Draw. Should it be
        // null, the text behaves as one without letters and counts as done at its next Update.
        _picture = GameWidgets::GetTexture(Xml::NodeStringAttr(element, "textureId"));
        const std::string shadow = Xml::NodeStringAttrOr(element, "shadow", "");
        _shadow = shadow.empty() ? nullptr : GameWidgets::GetTexture(shadow);
        _halfSize = FPoint(GameWidgets::TextureWidth(_picture) / 2.0f, GameWidgets::TextureHeight(_picture) / 2.0f);
        _shadowHalfSize = FPoint(GameWidgets::TextureWidth(_shadow) / 2.0f, GameWidgets::TextureHeight(_shadow) / 2.0f);
        _pause = Xml::NodeFloatAttrOr(element, "pause", 0.0f);
        // Growth per second once the pause is over: 2 takes the picture from 0 to 1 in half a
        // second. The description has to give a positive value, because at 0 the picture stays in
        // state 1 and holds its page there.
        _timeScale = Xml::NodeFloatAttrOr(element, "time_scale", 0.0f);
        _state = 4;
        // A picture has no letters to count, so the description states how many it is worth for
        // the reading time.
        return ShowTime(Xml::NodeIntAttrOr(element, "char_count", 10));
    }
    // Null marks a letter text, also when this object held a picture before.
    _picture = nullptr;
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    const std::string id = Xml::NodeStringAttrOr(element, "id", "");
    // Set before the early return below, so that a text that can't be found counts as done and
    // does not keep its page waiting. It adds 0 to the hold time.
    _state = 4;
    if (id.empty() || !registry.IsTextExists(id))
    {
        LogWarning("Credits: no text \"" + id + "\"");
        return 0.0f;
    }
    TText text = registry.GetText(id);
    text.Layout();
    // One font serves the whole text, because Draw binds it once. The first line's font is
    // preferred; a layout without lines falls back to the text's own style.
    _font = text.GetLines().empty() ? text.Style().font : text.GetLines().front().Style().font;
    std::vector<IPoint> positions;
    std::vector<std::string> characters;
    text.GetCharPositions(positions, &characters);
    Render::BindFont(_font);
    // Minus half the font height, rounded toward zero: a height of 31 gives -31 / 2 = -15. It is
    // added to y for the rest position and also passed as the y half size, which is therefore
    // negative.
    const int h = -int(float(Render::GetCurrentFontHeight())) / 2;
    const float radius = Xml::NodeFloatAttrOr(element, "radius", 30.0f);
    int letters = 0;
    // Positions and characters are parallel lists; the loop stops at the shorter one.
    for (size_t i = 0; i < characters.size() && i < positions.size(); ++i)
    {
        const float w = float(Render::GetStringWidth(characters[i], _font)) / 2.0f;
        // Counted before blanks are skipped: spaces and line breaks add to the reading time but
        // get no bubble. "a b" counts as 3 letters and makes 2 bubbles.
        ++letters;
        if (characters[i] == " " || characters[i] == "\n")
            continue;
        std::unique_ptr<CreditsBubble> letter(new CreditsBubble());
        letter->Init(characters[i],
                     FPoint(float(positions[i].x) + _position.x + w, float(positions[i].y) + _position.y + float(h)),
                     radius, FPoint(w, float(h)));
        _letters.push_back(std::move(letter));
    }
    return ShowTime(letters);
}

// Starts the appearance and returns how much later the next text of the page should begin. A
// picture uses neither the delay nor the path and hands on its own pause; a letter text hands on
// 1.5 whatever its length.
float CreditsText::Start(float delay, int path)
{
    _state = 1;
    if (_picture)
    {
        // Negative progress is the waiting time: Update brings it up to 0 in real time before the
        // growth begins.
        _progress = -_pause;
        _scale = 0.0f;
        return _pause;
    }
    // The letters follow each other at steps of 0.01: with a delay of 1.5 they get 1.50, 1.51,
    // 1.52 and so on.
    for (size_t k = 0; k < _letters.size(); ++k)
        _letters[k]->Start(delay + 0.01f * float(k), path);
    return 1.5f;
}

// Sends a shown text away. A picture counts its progress down from 1, hence the reset; for a
// letter text the state set here lasts until the next Update works it out anew from the letters.
void CreditsText::StartHiding()
{
    _progress = 1.0f;
    _state = 3;
    for (auto& letter : _letters)
        letter->StartLeaving();
}

void CreditsText::Update(float dt)
{
    if (!_picture)
    {
        // A letter text is as far along as its slowest letter: states 2, 2 and 1 give 1, so the
        // page keeps waiting. Starting from 4 makes a text without letters done at once.
        int state = 4;
        for (auto& letter : _letters)
            state = std::min(state, letter->Update(dt));
        _state = state;
        return;
    }
    switch (_state)
    {
    case 1:
        // The pause runs in real time and the growth at the picture's own rate. A pause of 0.5 and
        // a rate of 2 make 0.5 + 0.5 = 1 second in all.
        _progress += _progress < 0.0f ? dt : dt * _timeScale;
        if (_progress >= 1.0f)
        {
            _progress = 1.0f;
            _state = 2;
        }
        // Clamped because progress is still negative during the pause. The picture is opaque from
        // progress 0.2 on, well before it has its full size.
        _scale = GetCreditsPictureScale().getGlobalFrame(Clamp01(_progress));
        _alpha = Clamp01(5.0f * _progress);
        break;
    case 2:
        _progress = 1.0f;
        _alpha = 1.0f;
        break;
    case 3:
        // Hiding takes half a second. The sine below makes the fade slow at first and faster
        // toward the end: halfway through, alpha is still about 0.71.
        _progress -= 2.0f * dt;
        if (_progress <= 0.0f)
        {
            _progress = 0.0f;
            _state = 4;
        }
        _alpha = Clamp01(std::sin(_progress * PI / 2.0f));
        _scale = 1.0f;
        break;
    default:
        // Progress 0 is what makes Draw skip a finished picture.
        _progress = 0.0f;
        _scale = 0.0f;
        break;
    }
}

// Draws one of two passes. The shadow pass comes from the tilted floor drawing of the widget's
// Draw, the other from the flat page on top, so both must read the same state and change nothing.
void CreditsText::Draw(bool shadowPass)
{
    if (!_picture)
    {
        std::vector<CreditsBubble*> order;
        for (auto& letter : _letters)
            order.push_back(letter.get());
        // Letters with more progress are drawn later and so lie on top; the stable sort keeps the
        // text order among equals. Plain pointers are sorted, because Start relies on the order of
        // the letter list itself.
        std::stable_sort(order.begin(), order.end(),
                         [](CreditsBubble* a, CreditsBubble* b) { return a->GetProgress() < b->GetProgress(); });
        if (shadowPass)
        {
            for (CreditsBubble* letter : order)
                letter->DrawShadow();
            return;
        }
        Render::BindFont(_font);
        // Two loops, so that a bubble covers neighbouring letters too and no letter is painted
        // over a bubble.
        for (CreditsBubble* letter : order)
            letter->DrawLetter();
        for (CreditsBubble* letter : order)
            letter->DrawBubble();
        return;
    }
    // Covers both the pause, where progress is negative, and a finished picture.
    if (_progress <= 0.0f || !Render::device)
        return;
    Render::Texture* texture = shadowPass ? _shadow : _picture;
    if (!texture)
        return;
    const FPoint half = shadowPass ? _shadowHalfSize : _halfSize;
    Render::device->PushMatrix();
    // Scaling happens about the point (512, 400): a picture centred at x 612 appears at 512 + 100
    // * 0.5 = 562 while its scale is 0.5, and moves outward as it grows.
    Render::device->Translate(math::Vector3(512.0f, 400.0f, 0.0f));
    Render::device->ScaleUniform(_scale);
    Render::device->Translate(math::Vector3(-512.0f, -400.0f, 0.0f));
    Render::BeginAlpha(shadowPass ? _alpha * 0.1f : _alpha);
    texture->DrawFPoint(FPoint(_position.x - half.x, _position.y - half.y));
    Render::EndAlpha();
    Render::device->PopMatrix();
}

// Rebuilds the page's texts and works out how long it holds.
void CreditsPage::Read(const Node* element)
{
    texts.clear();
    holdTime = 0.0f;
    const int count = Xml::NodeIntAttrOr(element, "count", 1);
    int looked = 0;
    // "count" limits the elements looked at, not those shown: with a count of 3 and the second one
    // hidden by its condition, the page gets 2 texts.
    for (const Node* text = Child(element, "text"); text && looked < count; text = text->next_sibling("text"), ++looked)
    {
        if (!IsShown(text))
            continue;
        std::shared_ptr<CreditsText> shown(new CreditsText());
        holdTime += shown->Read(text);
        texts.push_back(shown);
    }
    // The page holds for half the summed reading times: texts of 4 and 6 give 5.
    holdTime /= 2.0f;
}

// Works on an idle page only, so a page still on screen is not disturbed by a second start.
void CreditsPage::Start()
{
    if (state != 0)
        return;
    progress = 0.0f;
    state = 1;
    nextStarted = false;
    // The delays add up over the page: three letter texts begin at 0, 1.5 and 3.
    float delay = 0.0f;
    const size_t paths = GetCreditsTables().paths.size();
    for (auto& text : texts)
    {
        // One path for the whole text. With 10 paths a random fraction of 0.5 picks index 5, and a
        // fraction below 1 keeps the index in range. There is at least one path whenever there are
        // pages, since InitPages adds a fallback.
        int path = int(float(Platform::Random()) / 32768.0f * float(paths));
        // A developer holding Shift sees every letter rise along the first path.
        if (GameWidgets::GetGlobalBool("devMode", false) && Core::GetInputSystem().IsShiftDown())
            path = 0;
        delay += text->Start(delay, path);
    }
}

// Steps the texts first, so that the checks below see their new states, and then the page. It
// returns true at most once per run, either while the page is still leaving or at its end.
bool CreditsPage::Update(float dt)
{
    if (state == 0)
        return false;
    for (auto& text : texts)
        text->Update(dt);
    auto anyIn = [this](int s)
    {
        return std::any_of(texts.begin(), texts.end(),
                           [s](const std::shared_ptr<CreditsText>& t) { return t->GetState() == s; });
    };
    switch (state)
    {
    case 1:
        if (anyIn(1))
            return false;
        state = 2;
        // Progress changes its meaning with the state: in state 2 it is the share of the hold time
        // gone by, so a hold time of 5 adds 0.2 per second.
        progress = 0.0f;
        return false;
    case 2:
        // A page without hold time passes straight to hiding (the division gives infinity).
        progress = holdTime > 0.0f ? progress + dt / holdTime : 2.0f;
        if (progress > 1.0f)
        {
            progress = 0.0f;
            state = 3;
            for (auto& text : texts)
                text->StartHiding();
        }
        return false;
    default:
        // While hiding, progress counts plain seconds. After one second the next page is asked for
        // although letters may still be leaving, so the two pages overlap.
        progress += dt;
        if (progress > 1.0f && !nextStarted)
        {
            nextStarted = true;
            return true;
        }
        if (anyIn(3))
            return false;
        progress = 0.0f;
        state = 0;
        // Texts may be gone before that second is over: pictures fade in half a second. The next
        // page has then not been asked for yet, and this is the last chance to do so.
        return !nextStarted;
    }
}

void CreditsPage::Draw(bool shadowPass)
{
    if (state == 0)
        return;
    for (auto& text : texts)
        text->Draw(shadowPass);
}

CreditsWidget::CreditsWidget(const std::string& widgetName, const TiXmlElement* element)
    : GUI::Widget(widgetName, element)
{
    // The group and the background name have to be set before InitPages, which hands both to the
    // fish it creates.
    _fishGroup.reset(new GregariousGroup(0));
    _backgroundName = Xml::ElemStringAttrOr(element, "background_name", "");
    if (!_backgroundName.empty())
    {
        _background.reset(new TankBackground(_backgroundName, false));
        _background->Read();
    }
    InitPages();
    // InitPages clears the paths and their scales but not these two pictures, so they are set once
    // here and survive a reload.
    CreditsTables& tables = GetCreditsTables();
    tables.shadow = GameWidgets::GetTexture("#CreditsShadow");
    tables.bubble = GameWidgets::GetTexture("#BubbleBigAlpha");
}

CreditsWidget::~CreditsWidget() = default;

// The scene of the credits description's "Content": tank fish swimming in the tank's space, and
// the decorations and plants in their places. An item without its description is left out.
void CreditsWidget::InitItems(const Node* info)
{
    // Drops the old scene with its rising bubbles, so a reload does not double it. Without a game
    // the scene stays empty.
    _items.clear();
    GameInfo* game = GameInfo::Current();
    if (!game)
        return;
    static const bool noPanel = false;
    for (const Node* item = Child(Child(info, "Content"), "itemInfo"); item; item = item->next_sibling("itemInfo"))
    {
        const std::string type = Xml::NodeStringAttrOr(item, "type", "");
        const float x = Xml::NodeFloatAttrOr(item, "x", 0.0f), y = Xml::NodeFloatAttrOr(item, "y", 0.0f);
        if (type == "fish")
        {
            const int species = Xml::NodeIntAttrOr(item, "name", 0);
            // The index is checked before the description is fetched with it; a species equal to
            // the count is already out of range.
            if (species < 0 || species >= game->GetFishDescriptionCount())
            {
                LogWarning("Credits: no fish species " + std::to_string(species) + " for the scene; left out");
                continue;
            }
            const FishDescription& description = game->GetFishDescription(species);
            _items.push_back(boost::shared_ptr<BaseTankItem>(
                new Fish(species, false, math::Vector3(x, y, 0.0f), "male", "creditsFish", description.animationId,
                         1.0f, 1.0f, 1, _fishGroup, Xml::NodeStringAttrOr(item, "uniqueId", ""), _backgroundName,
                         false)));
        }
        else if (type == "beauty" || type == "plant")
        {
            const std::string decoration = Xml::NodeStringAttrOr(item, "name", "");
            const DecorationDescription* description = game->FindDecorationDescription(decoration);
            if (!description)
            {
                LogWarning("Credits: no decoration \"" + decoration + "\" for the scene; left out");
                continue;
            }
            _items.push_back(boost::shared_ptr<BaseTankItem>(new BeautyMover(
                *description, _backgroundName, math::Vector3(x, y, Xml::NodeFloatAttrOr(item, "z", 0.0f)), false, type,
                decoration, Xml::NodeFloatAttrOr(item, "sizeMultiplier", 1.0f), Xml::NodeBoolAttrOr(item, "mirrored", false),
                noPanel)));
        }
    }
}

// One bubble rising in front of the background, at one of the two sides.
void CreditsWidget::AddBubble()
{
    const int size = RandomOfFourWeights(0.0f, 0.25f, 0.25f, 0.25f);
    const int kind = RandomOfThreeWeights(1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f);
    // The first choice puts x in -250..250 and z in -850..-150. Half the time it is replaced by x
    // in 0..150 and z in -200..0, nearer to the front of that range.
    const float x0 = R() * 700.0f - 350.0f;
    math::Vector3 p(R() * 500.0f - 250.0f, 0.0f, x0 - 500.0f);
    if (int(R() * 100.0f) < 50)
        p = math::Vector3(R() * 150.0f, 0.0f, (R() * 200.0f - 100.0f) - 100.0f);
    // Half of the bubbles are mirrored to the other side: x 100 becomes 924.
    if (int(R() * 100.0f) < 50)
        p.x = 1024.0f - p.x;
    _items.push_back(boost::shared_ptr<BaseTankItem>(new Bubble3D(size, kind, p, math::Vector3(0.0f, 10.0f, 0.0f),
                                                                  "bubble", _backgroundName, 0.2f + R() * 0.4f, 0.5f,
                                                                  0.0f, 0.0f, 0, 0)));
}

// Reads the whole description anew: scene, pages, bubble paths and the picture scale curve. The
// old contents go before the first early return, so a missing description leaves no pages instead
// of stale ones. The new pages are idle until "ShowFirstPage" starts the first.
void CreditsWidget::InitPages()
{
    _pages.clear();
    CreditsTables& tables = GetCreditsTables();
    tables.paths.clear();
    tables.pathScales.clear();
    GetCreditsPictureScale().Clear();
    GameInfo* game = GameInfo::Current();
    const Node* info = game ? game->GetDescriptionInfo("CreditsMatch3") : nullptr;
    if (!info)
    {
        LogWarning("Credits: the description has no \"CreditsMatch3\"; no pages");
        return;
    }
    InitItems(info);
    const Node* pages = Child(info, "Pages");
    // A negative count gives no pages. If the count exceeds the "page" elements, the spare pages
    // stay empty, have no hold time and pass in three updates each.
    _pages.resize(std::max(0, Xml::NodeIntAttrOr(pages, "count", 20)));
    const Node* page = Child(pages, "page");
    for (size_t i = 0; i < _pages.size() && page; ++i, page = page->next_sibling("page"))
        _pages[i].Read(page);
    const Node* bubbles = Child(info, "BubbleInfo");
    const int pathCount = Xml::NodeIntAttrOr(bubbles, "count", 10);
    int read = 0;
    for (const Node* start = Child(bubbles, "splineStart"); start && read < pathCount;
         start = start->next_sibling("splineStart"), ++read)
    {
        SplinePath<FPoint> path;
        for (const Node* key = start->first_node("key"); key; key = key->next_sibling("key"))
            path.addKey(FPoint(Xml::NodeFloatAttrOr(key, "x", 0.0f), Xml::NodeFloatAttrOr(key, "y", 0.0f)));
        // Calculated after the last key is in, as for the other curves below.
        path.CalculateGradient(false);
        tables.paths.push_back(path);
        // Scales and paths share their index, so the two lists must grow together; the fallback
        // below adds to both as well.
        tables.pathScales.push_back(Xml::NodeFloatAttrOr(start, "alpha_scale", 10.0f));
    }
    SplinePath<float>& scale = GetCreditsPictureScale();
    for (const Node* key = Child(Child(info, "texture_scale"), "key"); key; key = key->next_sibling("key"))
        scale.addKey(Xml::NodeFloatAttrOr(key, "value", 1.0f));
    scale.CalculateGradient(false);
    if (tables.paths.empty())
    {
        // Every letter needs a path: a straight rise stands in.
        SplinePath<FPoint> path;
        path.addKey(FPoint(512.0f, -100.0f));
        path.addKey(FPoint(512.0f, 400.0f));
        path.CalculateGradient(false);
        tables.paths.push_back(path);
        tables.pathScales.push_back(10.0f);
    }
}

// The index must be valid. "ShowFirstPage" checks for an empty list, and Update wraps the index by
// the page count. The log counts pages from 1.
void CreditsWidget::StartPage(int index)
{
    _pages[index].Start();
    WriteMessage("Credits: page " + std::to_string(index + 1) + " of " + std::to_string(_pages.size()) + " starts");
}

void CreditsWidget::AcceptMessage(const Message& message)
{
    if (message.is("PrepareCredits"))
    {
        if (!_backgroundName.empty())
            Core::ResourceRegistry::Instance().UploadGroup(_backgroundName);
        // A tank item's pause is the upload of its pictures, its resume their release.
        for (const auto& item : _items)
            item->UploadResources();
        AcceptMessage(Message("ShowFirstPage"));
    }
    else if (message.is("ShowFirstPage"))
    {
        // Start ignores a page that is not idle, so the pages are forced back to idle to let the
        // credits begin again at the first one.
        for (CreditsPage& page : _pages)
            page.state = 0;
        if (!_pages.empty())
            StartPage(0);
    }
    else if (message.is("KeyPress") && std::atoi(message.getData().c_str()) == 27)
    {
        // Escape leaves the credits as a click does.
        GameWidgets::Post("Close", "press");
    }
    else if (message.is("KeyPress") && GameWidgets::GetGlobalBool("devMode", false))
    {
        // In developer mode two keys read the description again and restart the credits. Key
        // presses end here in that mode and are not passed on to the items.
        const int key = std::atoi(message.getData().c_str());
        if (key == 82 || key == 114)
        {
            InitPages();
            AcceptMessage(Message("ShowFirstPage"));
        }
    }
    else if (message.is("OnPopCredits"))
    {
        // Undoes "PrepareCredits" in reverse order: the items first, then the background's
        // resource group.
        for (const auto& item : _items)
            item->ReleaseResources();
        if (!_backgroundName.empty())
            Core::ResourceRegistry::Instance().ReleaseGroup(_backgroundName);
    }
    else if (message.is("FinishFishDialog"))
    {
        for (const auto& item : _items)
            if (item->GetType() == "fish")
                item->AcceptMessage(Message("FinishDialog"));
    }
    else if (message.is("InitPages"))
    {
        InitPages();
    }
    else
    {
        // Copied first: an item may change the list while it answers.
        const std::list<boost::shared_ptr<BaseTankItem>> items = _items;
        // The copied shared pointers also keep an item alive until it has answered, even if it is
        // taken off the list meanwhile.
        for (const auto& item : items)
            item->AcceptMessage(message);
    }
}

size_t CreditsWidget::GetFishCount() const
{
    // Counted by type, because the item list also holds decorations, plants and bubbles.
    size_t count = 0;
    for (const auto& item : _items)
        if (item->GetType() == "fish")
            ++count;
    return count;
}

// Advances the background, the mouse reaction, the bubbles, the items and finally the pages.
void CreditsWidget::Update(float dt)
{
    if (_background)
        _background->Update(dt);
    // The fish answer the moving mouse twice a second at most; the first move after a still
    // spell is answered at once.
    _reactionTimer -= dt;
    if (_reactionTimer < 0.0f && _mouseMoved)
    {
        _reactionTimer = 0.5f;
        const IPoint mouse = Core::GetInputSystem().GetMousePos();
        // A copy again, so that an item's answer may change the list. Fish and bubbles get the
        // pointer position as a press; decorations and plants are passed over.
        const std::list<boost::shared_ptr<BaseTankItem>> items = _items;
        for (const auto& item : items)
        {
            const std::string type = item->GetType();
            if (type != "beauty" && type != "plant")
                item->MouseDown(mouse);
        }
    }
    if (_mouseMoved)
    {
        // Activity grows by 1 per second while the mouse moves and stops at 1.4, where the flag is
        // dropped until MouseMove sets it again. It then falls by 0.3 per second, so a full value
        // takes about 4.7 seconds to reach 0.
        _mouseActivity += dt;
        if (_mouseActivity > 1.4f)
        {
            _mouseMoved = false;
            _mouseActivity = 1.4f;
        }
    }
    else
        _mouseActivity = std::max(0.0f, _mouseActivity - 0.3f * dt);
    _bubbleTimer -= dt;
    if (_bubbleTimer < 0.0f)
    {
        // The next bubble comes after 0.1 to 0.2 seconds.
        _bubbleTimer = 0.1f + R() * 0.1f;
        AddBubble();
    }
    for (auto it = _items.begin(); it != _items.end();)
    {
        (*it)->Update(dt);
        // Erasing returns the following item, so the iterator moves on in just one of the two
        // branches.
        if ((*it)->IsFinished())
            it = _items.erase(it);
        else
            ++it;
    }
    // The last page is followed by the first: of 3 pages, index 2 starts (2 + 1) % 3 = 0. A page
    // started further down the list gets its first step in this same pass.
    for (size_t i = 0; i < _pages.size(); ++i)
        if (_pages[i].Update(dt))
            StartPage(int((i + 1) % _pages.size()));
}

// Paints from back to front: the background, the projected scene with the shadows, a dimming
// layer, then the flat pages. Without a game the scene is left out, but the pages still appear.
void CreditsWidget::Draw()
{
    if (_background)
        _background->Draw();
    if (!Render::device)
        return;
    if (GameInfo* game = GameInfo::Current())
    {
        // Sorted anew for each frame, since the items move. The three loops that follow finish one
        // layer for the whole scene before the next begins, so no item's DrawAfter is covered by
        // another item's Draw.
        _items.sort(&CompareItemsForDrawing);
        game->threeD.BeginProjection();
        for (const auto& item : _items)
            item->Draw();
        for (const auto& item : _items)
            item->DrawAfter();
        for (const auto& item : _items)
            item->DrawLast();
        // The letters' shadows lie on the tank floor: the page tipped back almost flat.
        Render::device->PushMatrix();
        Render::device->Rotate(math::Vector3(1.0f, 0.0f, 0.0f), -87.0f);
        Render::device->Scale(1.0f, 0.5f, 1.0f);
        for (CreditsPage& page : _pages)
            page.Draw(true);
        Render::device->PopMatrix();
        game->threeD.EndProjection();
    }
    Render::device->UnbindTextures(false);
    // A black layer at 50 of 255, about a fifth, darkens the scene so that the letters stand out.
    // It is a plain rectangle, hence the textures are unbound around it.
    Render::BeginColor(Color(0, 0, 0, 50));
    Render::DrawRect(IRect(0, 0, Render::device->GetScreenWidth(), Render::device->GetScreenHeight()));
    Render::EndColor();
    Render::device->UnbindTextures(true);
    for (CreditsPage& page : _pages)
        page.Draw(false);
}

bool CreditsWidget::MouseDown(const IPoint&)
{
    GameWidgets::Post("Close", "press");
    return true;
}

void CreditsWidget::MouseMove(const IPoint& point)
{
    // Assigned rather than only set, so a call with an unchanged point ends the movement. The last
    // point starts at (-1, -1), which makes a first move onto the screen count.
    _mouseMoved = point != _lastMousePoint;
    for (const auto& item : _items)
    {
        item->MouseHover(point);
        item->MouseMove(point);
    }
    _lastMousePoint = point;
}

void CreditsWidget::MouseWheel(int steps)
{
    // The developer's speed control (Ctrl and the wheel in developer mode); otherwise the wheel
    // leaves the scene alone.
    if (GameInfo* game = GameInfo::Current())
        game->StepTimeSpeed(steps);
    WriteMessage("Credits: the wheel (" + std::to_string(steps) + "), game speed " + Core::TimeFactor::ToString());
}
