#pragma once

// What the data set holds: the generator's inputs. Later screens add their entries here.

#include <cstdint>
#include <utility>
#include <string>
#include <vector>

namespace Content
{

struct FontSpec
{
    const char* name; // font and texture id
    const char* face; // file under the DejaVu folder
    int pixelSize;
    uint32_t color;   // fill, 0xRRGGBB
    uint32_t outline; // 0xRRGGBB of a one-pixel dark rim
    bool digitsOnly;
    int rim = 1; // the rim's width in pixels (1 or 2; 3 or more makes an opaque plate)
};

struct FishSpec
{
    int id;
    const char* name; // model and texture name
    const char* displayName;
    float length;    // body length in model units
    float height;    // body height relative to length
    float thickness; // body width relative to length
    uint32_t colorA; // back
    uint32_t colorB; // belly
    uint32_t stripe; // pattern colour
    int pattern;     // 0 stripes, 1 spots, 2 bands, 3 gradient, 4 checks
    float tailSize;
    float finSize;
};

struct DecorationSpec
{
    const char* id;
    const char* displayName;
    const char* kind; // "beauty" or "plant"
    int shape;        // picture generator
    uint32_t color;
    int width, height;
    int price;
};

struct BackgroundSpec
{
    const char* name;
    const char* displayName;
    uint32_t top, bottom;
    int price;
    std::vector<const char*> upgrades;
};

struct LevelSpec
{
    const char* id;
    const char* displayName;
    uint32_t top, bottom;
    std::vector<const char*> items;
};

struct SoundSpec
{
    const char* id;
    int kind; // synthesis recipe
    float seconds;
    float pitch;
    int mix = 0; // how many may play at once; 0: the default
};

// The player's achievements as the profile template defines them. The texts follow the kind: a
// staged achievement announces its three stages ("Accept1" to "Accept3"), a single-target one its
// target ("Accept").
struct AchievementSpec
{
    int id;
    int intermediate;
    int advanced; // staged only
    int expert;   // staged only
    bool staged;
    bool oneSession;
    const char* iconId;
    const char* title; // its name on the trophies board, the opening words of its announcements
};
const std::vector<AchievementSpec>& Achievements();

const std::vector<FontSpec>& Fonts();
// Tank units per model unit of the fish: the models are written in tank units.
constexpr float FISH_MODEL_UNITS = 60.0f;
const std::vector<FishSpec>& Fishes();
const std::vector<DecorationSpec>& Decorations();
const std::vector<BackgroundSpec>& Backgrounds();
const std::vector<LevelSpec>& Levels();
const std::vector<SoundSpec>& Sounds();

// The tank's collectibles: coin, shell and star models, their shadow, masks and hint arrow.
struct ModelSpec
{
    const char* id;
    const char* path;
    float scale;
};
const std::vector<ModelSpec>& CollectibleModels();
// ---- hidden-object scene play ----
struct FlockFishSpec
{
    const char* id; // texture id
    uint32_t body, belly;
    int minFish, maxFish;
};
struct FlockGroupSpec
{
    const char* name; // "fishgroup" of a level's "Fish" element
    std::vector<FlockFishSpec> fish;
};
struct TextSpec
{
    const char* id;
    const char* style;
    const char* text;
};
const std::vector<FlockGroupSpec>& ISpyFlockGroups();
const std::vector<TextSpec>& ISpyScenePlayTexts();
// ---- end of hidden-object scene play ----
// ---- fish encyclopedia and rank popups (FishipediaContent.cpp) ----
const std::vector<TextSpec>& FishipediaTexts();
// Per species: the tooltip name, the page's name, origin, size and fun facts.
std::vector<std::pair<std::string, std::string>> FishipediaSpeciesTexts();
// ---- end of fish encyclopedia ----

// ---- store ----
struct StoreTabSpec
{
    const char* bookmark; // bookmark name, also its kind
    uint32_t color;       // 0xAARRGGBB of the tab
};
struct StoreCategorySpec
{
    const char* id;      // picture name part
    const char* theme;   // decoration theme; empty lists every decoration
    const char* tooltip; // tooltip text id
    uint32_t color;
};
const std::vector<StoreTabSpec>& StoreTabs();
const std::vector<StoreCategorySpec>& StoreCategories();
const std::vector<TextSpec>& StoreTexts();
// ---- end of store ----
// ---- hidden-object results and tutorial ----
class Output;
const std::vector<TextSpec>& ISpyResultsTexts();
void WriteISpyResults(Output& out);
// ---- end of hidden-object results and tutorial ----
// ---- hidden-object game menu and lose popup (ISpyMenuContent.cpp) ----
const std::vector<TextSpec>& ISpyMenuTexts();
// ---- end of hidden-object game menu ----

class Output;
void WriteCollectibles(Output& out);
// The environment cube that coins and stars mirror (textures/Cubemap.dds).
void WriteCubeMap(Output& out);
void WriteFonts(Output& out);
void WritePictures(Output& out);
void WriteModels(Output& out);
void WriteSounds(Output& out);
void WriteMovie(Output& out);
void WriteLayeredAnimation(Output& out);
// The cut scene on the way to the extras screen: clips/reef.xml, its scenes and pictures.
void WriteCutScene(Output& out);
void WriteTexts(Output& out);
void WriteBaseData(Output& out, const std::string& baseFolder);
// Fish: the fish shadow, the food flakes and their shadow (FishPictures.cpp).
void WriteFishPictures(Output& out);
// The fish's speech and think balloons, the next-click hint, and the hearts and star-trail
// effects with their particle pictures (BalloonPictures.cpp).
void WriteBalloonPictures(Output& out);
// The particle effects of the tank screen and the hidden-object mode (ParticleEffects.cpp).
void WriteParticleEffects(Output& out);

// Tank backgrounds as sprite scenes (BackgroundScenes.cpp): their extra pictures, the backgrounds
// file, and the common descriptions of the upgrade panel and its buy popup.
void WriteBackgroundScenePictures(Output& out);
std::string BackgroundsFileText();
std::string UpgradeDescriptions();
// The coin animations of the upgrades' prices (UpgradeCoins.cpp).
void WriteUpgradeCoins(Output& out);
// The store's pictures, coin animations and store file (StorePictures.cpp).
void WriteStorePictures(Output& out);
// The tank screen's counters, experience bar, rank star and button panels: pictures and texts
// (TankPanelPictures.cpp).
void WriteTankPanelPictures(Output& out);
const std::vector<TextSpec>& TankPanelTexts();
// End of the tank screen's counters and button panels.
// The popups' pictures (PopupPictures.cpp).
void WritePopupPictures(Output& out);
// The hidden-object mode: its pictures, level files, complexity files and level list.
void WriteISpyContent(Output& out);
void WriteISpyScenePlay(Output& out);
// ---- hidden-object level editor ----
void WriteISpyEditorContent(Output& out);
// ---- end of hidden-object level editor ----
// The fish encyclopedia's and the rank popups' pictures (FishipediaContent.cpp).
void WriteFishipediaPictures(Output& out);

// The custom mouse cursor's three looks (CursorPictures.cpp).
void WriteCursorPictures(Output& out);

// ---- extra screens (ExtrasContent.cpp) ----
// The pictures of the extras, credits, concept-art and screensaver options screens.
void WriteExtrasContent(Output& out);
void WriteToolkitMenuPictures(Output& out);
const std::vector<TextSpec>& ExtrasTexts();
// ---- end of extra screens ----
// ---- store buy popups (StoreBuyPictures.cpp) ----
void WriteStoreBuyPictures(Output& out);
// The "popup" + kind elements of the store file's "common" element.
std::string StoreBuyPopupElements();
const std::vector<TextSpec>& StoreBuyTexts();
// The popups' texts: tooltips, achievements, trophies, the player chooser (PopupPictures.cpp).
const std::vector<TextSpec>& PopupTexts();
// ---- end of store buy popups ----
// ---- more-games screen (MoreGamesContent.cpp) ----
void WriteMoreGamesContent(Output& out);
// The help page's plate (HelpPagePictures.cpp).
void WriteHelpPagePictures(Output& out);
const std::vector<TextSpec>& MoreGamesTexts();
// ---- end of more-games screen ----

} // namespace Content

namespace Content
{
// Filled while the pictures and sounds are made; the resource descriptions list them.
struct TextureEntry
{
    std::string id;
    std::string path; // without extension
    std::string group;
    bool hitMask;
};
struct SheetEntry
{
    std::string id;
    std::string path; // atlas picture path
    std::string xml;  // frames file
    std::string group;
};
std::vector<TextureEntry>& TextureEntries();
std::vector<SheetEntry>& SheetEntries();
} // namespace Content
