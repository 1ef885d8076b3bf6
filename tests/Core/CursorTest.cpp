/*
 * Checks which picture the cursor draws in each state and where, using a fake texture that records
 * loads and draws in file-level lists. The fixture installs the fake through the global texture
 * factory before a test calls LoadTextures, and clears the lists so that tests do not see each
 * other's records. State changes then select the look, and Draw shows the choice through the
 * recorded path and position.
 */
#include "Core/Cursor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct Drawn
{
    std::string path;
    int x;
    int y;
};

std::vector<std::string> g_loaded;
std::vector<Drawn> g_drawn;
// The one path whose load reports failure; set it before LoadTextures.
std::string g_missing;

// A look's picture of 16 x 20 that records what it is asked to do.
class FakePicture final : public Core::CursorTexture
{
  public:
    bool LoadAndUpload(const std::string& path) override
    {
        g_loaded.push_back(path);
        _path = path;
        // The attempt is recorded above even when it fails.
        return path != g_missing;
    }
    int GetWidth() const override { return 16; }
    int GetHeight() const override { return 20; }
    void DrawAt(int x, int y) override { g_drawn.push_back(Drawn{_path, x, y}); }

  private:
    std::string _path;
};

std::unique_ptr<Core::CursorTexture> MakeFake()
{
    return std::unique_ptr<Core::CursorTexture>(new FakePicture);
}

class CursorTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        g_loaded.clear();
        g_drawn.clear();
        g_missing.clear();
        Core::SetCursorTextureFactory(MakeFake);
    }
    void TearDown() override
    {
        // The factory and the hot spot offset are global, so they are put back for the tests that
        // follow.
        Core::SetCursorTextureFactory(nullptr);
        Core::CursorHotSpotOffset = IPoint(0, 0);
    }

    std::string DrawnPath(const IPoint& mouse)
    {
        // Cleared first, so an empty result means that this very call drew nothing.
        g_drawn.clear();
        _cursor.Draw(mouse);
        return g_drawn.empty() ? std::string() : g_drawn.back().path;
    }

    Core::Cursor _cursor;
};
} // namespace

TEST_F(CursorTest, LooksFollowTheStateAndThePictureHangsBelowTheHotSpot)
{
    _cursor.LoadTextures();
    EXPECT_EQ((std::vector<std::string>{"textures/cur_normal.png", "textures/cur_active.png", "textures/cur_press.png"}),
              g_loaded);

    Core::CursorHotSpotOffset = IPoint(-8, 3);
    _cursor.Draw(IPoint(100, 200));
    ASSERT_EQ(1u, g_drawn.size());
    EXPECT_EQ("textures/cur_normal.png", g_drawn[0].path);
    // y grows upward: the picture's top edge is at the hot spot.
    EXPECT_EQ(100 - 8, g_drawn[0].x);
    // x is 100 - 8 = 92. The hot spot's y is 203, and taking off the height of 20 gives 183, the
    // picture's lower edge.
    EXPECT_EQ(200 + 3 - 20, g_drawn[0].y);

    // The rows run in order on one cursor, so a row depends on those before it: pressing keeps
    // IsActive true after SetActive, but leaves it false after SetNormal.
    const struct
    {
        const char* step;
        void (Core::Cursor::*change)();
        const char* picture;
        bool active;
        bool pressed;
        bool ownTexture;
    } steps[] = {
        {"active", &Core::Cursor::SetActive, "textures/cur_active.png", true, false, true},
        {"pressed over an active widget", &Core::Cursor::SetPressed, "textures/cur_press.png", true, true, true},
        {"normal", &Core::Cursor::SetNormal, "textures/cur_normal.png", false, false, false},
        {"pressed from normal", &Core::Cursor::SetPressed, "textures/cur_press.png", false, true, true},
        {"active again", &Core::Cursor::SetActive, "textures/cur_active.png", true, false, true},
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.step);
        (_cursor.*s.change)();
        EXPECT_EQ(s.picture, DrawnPath(IPoint(0, 0)));
        EXPECT_EQ(s.active, _cursor.IsActive());
        EXPECT_EQ(s.pressed, _cursor.IsPressed());
        EXPECT_EQ(s.ownTexture, _cursor.IsOwnTexture());
        EXPECT_FALSE(_cursor.IsForbidden());
    }
}

TEST_F(CursorTest, ALookWhosePictureDidNotLoadDrawsNothing)
{
    g_missing = "textures/cur_active.png";
    _cursor.LoadTextures();
    _cursor.SetActive();
    // There is no fall back to the normal picture, and the state still counts as having its own
    // texture.
    EXPECT_EQ("", DrawnPath(IPoint(5, 5)));
    EXPECT_TRUE(_cursor.IsOwnTexture());
    _cursor.SetNormal();
    EXPECT_EQ("textures/cur_normal.png", DrawnPath(IPoint(5, 5)));
}

TEST_F(CursorTest, WithoutPicturesNothingIsLoadedOrDrawn)
{
    Core::SetCursorTextureFactory(nullptr);
    Core::Cursor cursor;
    cursor.LoadTextures();
    cursor.Draw(IPoint(1, 1));
    EXPECT_TRUE(g_loaded.empty());
    EXPECT_TRUE(g_drawn.empty());
    EXPECT_FALSE(cursor.IsHidden());
    cursor.Hide();
    EXPECT_TRUE(cursor.IsHidden());
    cursor.Show();
    EXPECT_FALSE(cursor.IsHidden());
}
