// The places the data set gives the tank screen's panels and popups, at the design size of
// 1024 x 768 (y up): what a player must see or click is not under something drawn over it, and no
// card leaves its board.
#include "ContentPaths.h"

#include <gtest/gtest.h>
#include <rapidxml.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

using ContentTest::DataPath;
using ContentTest::ReadData;

namespace
{
struct Box
{
    float left, bottom, right, top;
    bool Overlaps(const Box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};

std::ostream& operator<<(std::ostream& out, const Box& b)
{
    return out << "[" << b.left << ".." << b.right << " x " << b.bottom << ".." << b.top << "]";
}

// One parsed description file; the text stays alive with the document.
struct XmlFile
{
    std::string text;
    rapidxml::xml_document<char> document;
    explicit XmlFile(const std::string& relative) : text(ReadData(relative))
    {
        text.push_back('\0');
        document.parse<0>(&text[0]);
    }
    rapidxml::xml_node<char>* Root() { return document.first_node(); }
};

float Attr(const rapidxml::xml_node<char>* node, const char* name, float fallback = 0.0f)
{
    const rapidxml::xml_attribute<char>* a = node ? node->first_attribute(name) : nullptr;
    return a ? std::strtof(a->value(), nullptr) : fallback;
}

std::string Text(const rapidxml::xml_node<char>* node, const char* name)
{
    const rapidxml::xml_attribute<char>* a = node ? node->first_attribute(name) : nullptr;
    return a ? a->value() : "";
}

struct Size
{
    float width = 0, height = 0;
};

// A texture's size by its id: its frame in the GUI atlas, else its own PNG's header.
Size TextureSize(const std::string& id)
{
    static std::map<std::string, std::string> paths;
    static std::map<std::string, Size> frames;
    if (paths.empty())
    {
        XmlFile textures("resources/Textures.xml");
        for (auto* group = textures.Root()->first_node("Textures"); group; group = group->next_sibling("Textures"))
            for (auto* t = group->first_node("texture"); t; t = t->next_sibling("texture"))
                paths[Text(t, "id")] = Text(t, "path");
        XmlFile sheet("textures/gui/GuiSheet.xml");
        for (auto* f = sheet.Root()->first_node("frame"); f; f = f->next_sibling("frame"))
            frames[Text(f, "path")] = Size{Attr(f, "frameWidth"), Attr(f, "frameHeight")};
    }
    const auto path = paths.find(id);
    if (path == paths.end())
        return Size();
    const auto frame = frames.find(path->second + ".png");
    if (frame != frames.end())
        return frame->second;
    std::ifstream png(DataPath(path->second + ".png"), std::ios::binary);
    unsigned char header[24] = {};
    if (!png.read(reinterpret_cast<char*>(header), sizeof header))
        return Size();
    const auto be = [&](int at)
    { return float((header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]); };
    return Size{be(16), be(20)};
}

// A picture of that size with its centre at (x, y), as the buttons draw themselves.
Box Centred(float x, float y, const Size& s)
{
    return Box{x - s.width / 2, y - s.height / 2, x + s.width / 2, y + s.height / 2};
}

rapidxml::xml_node<char>* PanelNamed(XmlFile& panels, const std::string& name)
{
    for (auto* p = panels.Root()->first_node("panel"); p; p = p->next_sibling("panel"))
        if (Text(p, "name") == name)
            return p;
    return nullptr;
}

// The button of a panel whose button point is relative to the panel's point.
Box PanelButton(XmlFile& panels, const std::string& panel, const std::string& texture)
{
    const auto* p = PanelNamed(panels, panel);
    const auto* b = p ? p->first_node("button") : nullptr;
    return Centred(Attr(p, "x") + Attr(b, "x"), Attr(p, "y") + Attr(b, "y"), TextureSize(texture));
}
} // namespace

// Every card of the encyclopedia's grid, six a row at most, lies on the board, clear of the others.
TEST(ContentLayoutTest, EncyclopediaCardsLieOnTheirBoard)
{
    XmlFile popups("DEzeDuzari.xml");
    const auto* layout = popups.Root()->first_node("FishipediaPopup");
    ASSERT_TRUE(layout);
    const Size board = TextureSize(Text(layout->first_node("background"), "textureId"));
    ASSERT_GT(board.width, 0.0f);
    XmlFile fishes("ISpyFishes.xml");
    int count = 0;
    for (auto* f = fishes.Root()->first_node("fish"); f; f = f->next_sibling("fish"))
        ++count;
    ASSERT_GT(count, 6) << "the grid needs a second row";
    std::vector<Box> cards;
    for (auto* row = layout->first_node("row"); row && int(cards.size()) < count; row = row->next_sibling("row"))
    {
        float x = Attr(row, "x");
        const Size card = TextureSize(Text(row, "textureBase") + "Up");
        ASSERT_GT(card.width, 0.0f);
        for (int i = 0; i < 6 && int(cards.size()) < count; ++i)
        {
            cards.push_back(Box{x, Attr(row, "y"), x + card.width, Attr(row, "y") + card.height});
            x += Attr(row, "shift", 100.0f);
        }
    }
    const Box inside{0.0f, 0.0f, board.width, board.height};
    for (size_t i = 0; i < cards.size(); ++i)
    {
        SCOPED_TRACE("card " + std::to_string(i));
        EXPECT_GE(cards[i].left, inside.left) << cards[i];
        EXPECT_LE(cards[i].right, inside.right) << cards[i];
        EXPECT_GE(cards[i].bottom, inside.bottom) << cards[i];
        EXPECT_LE(cards[i].top, inside.top) << cards[i];
        for (size_t j = i + 1; j < cards.size(); ++j)
            EXPECT_FALSE(cards[i].Overlaps(cards[j])) << cards[i] << " and card " << j << " " << cards[j];
    }
}

// The decoration panel of a decoration on the floor sits as low as it may (its point at 115): its
// plate, with the sell button, still clears the tool buttons along the bottom, which the tank
// screen draws over it. Its rectangle is read centred on its point, then moved by half the plate.
TEST(ContentLayoutTest, DecorationPanelAtItsLowestClearsTheToolButtons)
{
    XmlFile common("CommonDescriptions.xml");
    const auto* panel = common.Root()->first_node("decorationPanel");
    ASSERT_TRUE(panel);
    const auto* rect = panel->first_node("rect");
    const Size plate = TextureSize(Text(panel->first_node("background"), "textureId"));
    ASSERT_GT(plate.height, 0.0f);
    const float left = 4.0f + plate.width / 2 + Attr(rect, "x") - Attr(rect, "width") / 2 - plate.width / 2;
    const float bottom = 115.0f + Attr(rect, "y") - Attr(rect, "height") / 2 - plate.height / 2;
    EXPECT_GE(left, 0.0f) << "the plate's left end, pushed to the screen's edge";
    XmlFile panels("ISpyPanels.xml");
    const std::pair<const char*, const char*> tools[] = {{"cursor", "TankCursorUp"},
                                                         {"food", "TankFoodUp"},
                                                         {"LandingNetPanel", "TankNetUp"},
                                                         {"MoveDecorationPanel", "TankMoverUp"},
                                                         {"sponge", "TankSpongeUp"}};
    for (const auto& tool : tools)
    {
        const Box button = PanelButton(panels, tool.first, tool.second);
        ASSERT_GT(button.top, button.bottom) << tool.first;
        EXPECT_GT(bottom, button.top) << tool.first << " " << button;
    }
}

// The free-coin button and its countdown stay off the tank-name panel (its cups above all), and the
// widest tank name the rename popup lets through stays between the my-tanks button and the fish count.
TEST(ContentLayoutTest, TankNamePanelKeepsItsNameAndCupsInTheOpen)
{
    XmlFile panels("ISpyPanels.xml");
    const auto* name = PanelNamed(panels, "tankName");
    ASSERT_TRUE(name);
    const float x = Attr(name, "x"), y = Attr(name, "y");
    const auto* back = name->first_node("background");
    const Size backSize = TextureSize(Text(back, "textureId"));
    ASSERT_GT(backSize.width, 0.0f);
    const Box picture{x + Attr(back, "x"), y + Attr(back, "y"), x + Attr(back, "x") + backSize.width,
                      y + Attr(back, "y") + backSize.height};
    const auto* cups = name->first_node("Thumbs");
    const Size cupsSize = TextureSize(Text(cups, "id"));
    const Box cupsBox{Attr(cups, "x"), Attr(cups, "y"), Attr(cups, "x") + cupsSize.width,
                      Attr(cups, "y") + cupsSize.height};
    const Box coin = PanelButton(panels, "FreeCoinButton", "FreeCoinButtonBaseUp");
    ASSERT_GT(coin.top, coin.bottom);
    // The countdown lies above a point 20 left of and 33 below the button's centre.
    const float coinX = (coin.left + coin.right) / 2, coinY = (coin.bottom + coin.top) / 2;
    const Box countdown{coinX - 20.0f, coinY - 33.0f, coinX + 30.0f, coinY - 33.0f + 16.0f};
    for (const Box& other : {picture, cupsBox})
    {
        EXPECT_FALSE(coin.Overlaps(other)) << coin << " over " << other;
        EXPECT_FALSE(countdown.Overlaps(other)) << countdown << " over " << other;
    }

    XmlFile popups("DEzeDuzari.xml");
    const auto* rename = popups.Root()->first_node(Text(name->first_node("renamePopup"), "name").c_str());
    ASSERT_TRUE(rename);
    const float widest = Attr(rename->first_node("EditBox"), "limitWidth", 200.0f);
    const float centre = x + Attr(name->first_node("name"), "x");
    const auto* myTanks = name->first_node("myTanksButton");
    const Box button = Centred(x + Attr(myTanks, "x"), y + Attr(myTanks, "y"),
                               TextureSize(Text(myTanks, "textureIdBase") + "Up"));
    const auto* fish = name->first_node("fishInfo");
    const float fishLeft = Attr(fish, "x") - TextureSize(Text(fish, "textureId")).width / 2;
    EXPECT_GT(centre - widest / 2, button.right) << "the name reaches under the my-tanks button";
    EXPECT_GT(centre - widest / 2, picture.left) << "the name leaves its panel";
    EXPECT_LT(centre + widest / 2, fishLeft) << "the name reaches the fish count";
    EXPECT_GE(Attr(name->first_node("name")->first_node("MaskRect"), "width"), widest)
        << "a click on the name's ends does not rename";
}

// The "New Achievement!" board at the top right is drawn at the end of the tank screen's own
// drawing, over its panels; a button that the tank layer draws after the tank screen must not lie
// where the board comes.
TEST(ContentLayoutTest, AchievementBoardIsNotCoveredByTheTankLayersButtons)
{
    XmlFile settings("Achievments_Settings.xml");
    const auto* root = settings.Root();
    const float textX = Attr(root->first_node("Text"), "x"), textY = Attr(root->first_node("Text"), "y");
    const float iconX = Attr(root->first_node("Icon"), "x"), iconY = Attr(root->first_node("Icon"), "y");
    const float width = textX + 250.0f + iconX;
    // One line of text at least.
    const float height = std::max(20.0f - textY - iconY, 64.0f - 2.0f * iconY);
    const Box board = Centred(830.0f, 620.0f, Size{width, height});
    XmlFile layers("TankLayers.xml");
    const rapidxml::xml_node<char>* tank = nullptr;
    for (auto* l = layers.Root()->first_node("Layer"); l; l = l->next_sibling("Layer"))
        if (Text(l, "name") == "TankLayer")
            tank = l;
    ASSERT_TRUE(tank);
    bool afterTank = false;
    int checked = 0;
    for (auto* w = tank->first_node("Controls")->first_node(); w; w = w->next_sibling())
    {
        if (std::string(w->name()) == "TankWidget")
            afterTank = true;
        else if (afterTank)
            for (auto* b = w->first_node("button"); b; b = b->next_sibling("button"))
            {
                const Box button =
                    Centred(Attr(b, "x"), Attr(b, "y"), TextureSize(Text(b, "textureBase") + "Up"));
                EXPECT_FALSE(button.Overlaps(board)) << Text(b, "name") << " " << button << " over " << board;
                ++checked;
            }
    }
    EXPECT_GT(checked, 0) << "the menu button at least";
}

// The buy popup of a background upgrade grows out of the clicked upgrade panel, whose button and
// price plate are stretched meanwhile (4.8 x 1.9 when open) and follow the board's middle: from
// half-way open on, both stay behind the growing board.
TEST(ContentLayoutTest, UpgradePanelStaysBehindItsGrowingBuyPopup)
{
    XmlFile common("CommonDescriptions.xml");
    const auto* panel = common.Root()->first_node("tankBackgroundUpgradePanel");
    const auto* popup = common.Root()->first_node("upgradeBuyPopup");
    ASSERT_TRUE(panel && popup);
    const Size board = TextureSize(Text(popup->first_node("background"), "textureId"));
    const auto* button = panel->first_node("button");
    const Size face = TextureSize(Text(button, "textureIdBase") + "Up");
    const auto* plateAt = panel->first_node("priceBackground");
    const Size plate = TextureSize("TankUpgradePanelPriceBackgroundNotBought");
    ASSERT_GT(board.width, 0.0f);
    ASSERT_GT(face.width, 0.0f);
    ASSERT_GT(plate.width, 0.0f);
    const float k = 0.22f * board.width / board.height;
    for (const float t : {0.5f, 0.75f, 1.0f})
    {
        SCOPED_TRACE("opened " + std::to_string(t));
        const Box shown = Centred(0.0f, 0.0f, Size{(0.22f + 0.78f * t) * board.width, (k + (1.0f - k) * t) * board.height});
        const float sx = 1.0f + 3.8f * t, sy = 1.0f + 0.9f * t;
        const Box stretchedButton = Centred(Attr(button, "x"), Attr(button, "y"),
                                            Size{face.width * sx, face.height * sy});
        const Box stretchedPlate{Attr(plateAt, "x") * sx, Attr(plateAt, "y") * sy,
                                 (Attr(plateAt, "x") + plate.width) * sx, (Attr(plateAt, "y") + plate.height) * sy};
        for (const Box& b : {stretchedButton, stretchedPlate})
        {
            EXPECT_GE(b.left, shown.left) << b << " out of " << shown;
            EXPECT_LE(b.right, shown.right) << b << " out of " << shown;
            EXPECT_GE(b.bottom, shown.bottom) << b << " out of " << shown;
            EXPECT_LE(b.top, shown.top) << b << " out of " << shown;
        }
    }
}

namespace
{
// The lines of a text of the text table ("prefix" + id), and its font's advances and line height.
struct TableText
{
    std::vector<std::string> lines;
    std::string font;
};

TableText FindText(const std::string& id)
{
    const std::string table = ReadData("text/Texts.xml");
    TableText found;
    const std::string key = "<text:p>" + id + "</text:p>";
    const size_t at = table.find(key);
    if (at == std::string::npos)
        return found;
    const size_t end = table.find("</table:table-row>", at);
    std::vector<std::string> cells;
    for (size_t cell = table.find("<table:table-cell", table.rfind("<table:table-row>", at)); cell < end; cell = table.find("<table:table-cell", cell + 1))
    {
        const size_t close = table.find("</table:table-cell>", cell);
        std::vector<std::string> paragraphs;
        for (size_t p = table.find("<text:p>", cell); p < close; p = table.find("<text:p>", p + 1))
            paragraphs.push_back(table.substr(p + 8, table.find("</text:p>", p) - p - 8));
        cells.push_back(paragraphs.empty() ? std::string() : paragraphs[0]);
        if (cells.size() == 3)
            found.lines = paragraphs;
    }
    if (cells.size() > 1)
    {
        const size_t f = cells[1].find("font=");
        if (f != std::string::npos)
            found.font = cells[1].substr(f + 5, cells[1].find(' ', f) - f - 5);
    }
    return found;
}

Size TextSize(const TableText& text)
{
    XmlFile font("font/" + text.font + ".xml");
    std::map<int, float> advance;
    for (auto* c = font.Root()->first_node("chars")->first_node("char"); c; c = c->next_sibling("char"))
        advance[int(Attr(c, "id"))] = Attr(c, "xadvance");
    Size size;
    for (const std::string& line : text.lines)
    {
        float width = 0.0f;
        for (const unsigned char c : line)
            width += advance.count(c) ? advance[c] : advance['W'];
        size.width = std::max(size.width, width);
    }
    size.height = float(text.lines.size()) * Attr(font.Root()->first_node("common"), "lineHeight");
    return size;
}
} // namespace

// A hidden-object tutorial step's arrow, as it pulses and bobs about its point, lies clear of the
// step's own text box (the steps whose arrow the game moves to an item are left out).
TEST(ContentLayoutTest, TutorialArrowsKeepOffTheirOwnTexts)
{
    XmlFile layers("layers.xml");
    const rapidxml::xml_node<char>* widget = nullptr;
    for (auto* l = layers.Root()->first_node("Layer"); l && !widget; l = l->next_sibling("Layer"))
        if (auto* controls = l->first_node("Controls"))
            widget = controls->first_node("ISpyTutorialWidget");
    ASSERT_TRUE(widget);
    const std::string prefix = Text(widget, "prefixResourceId");
    const Size arrow = TextureSize(prefix + "ArrowUp");
    ASSERT_GT(arrow.width, 0.0f);
    // Pulsed up to 1.15 times its size and bobbed by 0.15 of its width along its axis.
    const float reach = arrow.width * (0.5f * 1.15f + 0.15f);
    int checked = 0;
    for (auto* helper = widget->first_node("Helper"); helper; helper = helper->next_sibling("Helper"))
    {
        const std::string id = Text(helper, "id");
        const auto* popup = helper->first_node("Popup");
        const auto* pointer = helper->first_node("Arrow");
        if (!popup || !pointer || id == "1" || id == "12" || id == "7" || id == "13")
            continue;
        SCOPED_TRACE("step " + id);
        const TableText text = FindText(prefix + Text(popup, "textId"));
        ASSERT_FALSE(text.lines.empty());
        const Size size = TextSize(text);
        const float x = Attr(popup, "x"), y = Attr(popup, "y");
        const Box box{x, y, x + size.width + 2 * Attr(popup, "textX"), y + size.height + 2 * Attr(popup, "textY")};
        const Box swing = Centred(Attr(pointer, "x"), Attr(pointer, "y"), Size{2 * reach, 2 * reach});
        EXPECT_FALSE(box.Overlaps(swing)) << "text " << box << ", arrow " << swing;
        ++checked;
    }
    EXPECT_GE(checked, 3);
}
