/*
 * Drives the registry directly, mostly through a recording factory, and checks when textures reach
 * the device and leave it. Ordinary textures follow a use count per group, in which a forced
 * upload holds one use of its own; particle textures keep a list of holding groups instead. Other
 * tests cover lookup by id, alias or path, the live text list and the saved particle group file.
 * The last one moves groups on a second thread while the main thread reads and adds.
 */
#include "RegistryFixtures.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using TestSupport::LogCapture;

TEST_F(RegistryTest, CountedUploadsKeepTexturesUntilTheLastRelease)
{
    AddTexture("fish", "Tank");
    AddTexture("weed", "Tank");
    LogCapture log;

    Registry().AutoUploadGroup("Tank");
    // The second use only raises the count to 2; the textures are already on the device, so no
    // further factory calls or log lines appear.
    Registry().AutoUploadGroup("Tank");
    EXPECT_EQ(2, TextureCount("Tank"));
    EXPECT_EQ((std::vector<std::string>{"upload fish", "upload weed"}), factory.calls);
    EXPECT_EQ(1u, log.Count("Automatic upload group: Tank"));

    Registry().AutoReleaseGroup("Tank");
    EXPECT_TRUE(IsUploaded("fish"));
    EXPECT_EQ(1, TextureCount("Tank"));
    EXPECT_EQ(0u, log.Count("Automatic release group: Tank"));

    Registry().AutoReleaseGroup("Tank");
    EXPECT_FALSE(IsUploaded("fish"));
    EXPECT_FALSE(IsUploaded("weed"));
    EXPECT_EQ(0, TextureCount("Tank"));
    EXPECT_EQ(1u, log.Count("Automatic release group: Tank", Log::LEVEL_DEBUG));
    // The sounds follow the same edges as the textures: one upload when the count leaves 0 and one
    // release when it returns there, not one per call.
    EXPECT_EQ((std::vector<std::string>{"upload Tank", "release Tank"}), sounds.calls);
}

TEST_F(RegistryTest, ForcedUploadHoldsOneUseAndForcedReleaseZeroesIt)
{
    AddTexture("fish", "Tank");
    Registry().AutoUploadGroup("Tank");
    Registry().AutoUploadGroup("Tank");
    // Two counted uses plus one forced use make 3. The repeated forced upload adds nothing, so
    // forced uploads need no matching number of releases.
    Registry().UploadGroup("Tank");
    Registry().UploadGroup("Tank");
    EXPECT_EQ(3, TextureCount("Tank"));
    EXPECT_EQ(1u, std::count(factory.calls.begin(), factory.calls.end(), "upload fish"));

    LogCapture log;
    // A forced release drops every use at once, from 3 straight to 0, whoever still held one. The
    // next forced upload then starts again at 1.
    Registry().ReleaseGroup("Tank");
    EXPECT_EQ(0, TextureCount("Tank"));
    EXPECT_FALSE(IsUploaded("fish"));
    EXPECT_TRUE(log.Contains("Released group: Tank", Log::LEVEL_DEBUG));

    Registry().UploadGroup("Tank");
    EXPECT_EQ(1, TextureCount("Tank"));
    EXPECT_TRUE(IsUploaded("fish"));
}

// A group uploaded at start-up stays on the device while the layers that list it come and go,
// whether a layer held it before the upload or only after: the other screens still draw it and
// hit-test their buttons on its textures' masks.
TEST_F(RegistryTest, LayersThatListAForcedGroupNeverReleaseIt)
{
    for (const bool layerFirst : {false, true})
    {
        SCOPED_TRACE(layerFirst ? "a layer holds the group before the upload" : "upload first");
        // Each pass uses its own group and texture, so counts from the first cannot leak into the
        // second.
        const std::string group = layerFirst ? "Gui" : "Menu";
        const std::string button = group + "Button";
        AddTexture(button, group);
        if (layerFirst)
            Registry().AutoUploadGroup(group);
        // With the layer first the count goes 1, 2, then 1 after the layer leaves; without it the
        // count goes straight to 1. Each later round moves it to 2 and back, so it never reaches 0
        // and the texture stays.
        Registry().UploadGroup(group);
        if (layerFirst)
            Registry().AutoReleaseGroup(group);
        for (int round = 0; round < 2; ++round)
        {
            Registry().AutoUploadGroup(group);
            Registry().AutoReleaseGroup(group);
        }
        EXPECT_TRUE(IsUploaded(button));
        EXPECT_EQ(1, TextureCount(group));

        Registry().ReleaseGroup(group);
        EXPECT_FALSE(IsUploaded(button));
        // The forced use went with the release above, so a layer now takes the count from 0 to 1
        // and back to 0 as in any ordinary group.
        Registry().AutoUploadGroup(group);
        Registry().AutoReleaseGroup(group);
        EXPECT_EQ(0, TextureCount(group));
    }
}

TEST_F(RegistryTest, ReleasingAGroupNeverUploadedOnlyZeroesAndLogs)
{
    AddTexture("fish", "Tank");
    LogCapture log;
    // The count stays at 0 and does not go negative. A negative count would swallow the next
    // upload.
    Registry().AutoReleaseGroup("Tank");
    EXPECT_TRUE(factory.calls.empty());
    EXPECT_EQ(0, TextureCount("Tank"));
    EXPECT_TRUE(log.Contains("Automatic release group: Tank"));
}

TEST_F(RegistryTest, AddTextureUploadsAtOnceIntoAGroupInUse)
{
    // The group has no textures yet, but its use is counted all the same, and that count is what
    // sends "late" to the device when it is added.
    Registry().AutoUploadGroup("Tank");
    AddTexture("late", "Tank");
    EXPECT_TRUE(IsUploaded("late"));
    AddTexture("idle", "Other");
    EXPECT_FALSE(IsUploaded("idle"));
}

TEST_F(RegistryTest, DuplicateIdKeepsTheFirstObject)
{
    AddTexture("fish", "Tank");
    Render::Texture* first = Registry().GetTexture("fish", false);
    // The second path is dropped along with its texture. Pointers handed out earlier therefore
    // stay good when the same id is added again.
    Registry().AddTexture("other.png", "fish", "Tank", false, false);
    EXPECT_EQ(first, Registry().GetTexture("fish", false));
    EXPECT_EQ("fish.png", Registry().Textures().Find("fish")->path);
}

TEST_F(RegistryTest, HashPrefixAndAliasChainsReachTheSameTexture)
{
    AddTexture("real", "Common");
    Registry().AddAlias("middle", "real");
    Registry().AddAlias("outer", "middle");
    // The first target of an alias stays, as with duplicate ids. The checks below follow outer to
    // middle to real, with and without the hash.
    Registry().AddAlias("outer", "ignored");
    Render::Texture* real = Registry().GetTexture("real", false);
    ASSERT_NE(nullptr, real);
    EXPECT_EQ(real, Registry().GetTexture("#real", false));
    EXPECT_EQ(real, Registry().GetTexture("outer", false));
    EXPECT_EQ(real, Registry().GetTexture("#outer", true));
    EXPECT_TRUE(Registry().HasTexture("#outer"));
    EXPECT_FALSE(Registry().HasTexture("nowhere"));
}

TEST_F(RegistryTest, AliasCycleEndsInATextureFromThePath)
{
    // The two aliases point at each other, so following them would never end. The lookup notices
    // this, warns, and falls back to making a texture; that texture is registered, so the second
    // lookup returns the same one.
    Registry().AddAlias("a", "b");
    Registry().AddAlias("b", "a");
    LogCapture log;
    Render::Texture* texture = Registry().GetTexture("a", false);
    ASSERT_NE(nullptr, texture);
    EXPECT_TRUE(log.Contains("leads back", Log::LEVEL_WARN));
    EXPECT_EQ(texture, Registry().GetTexture("a", false));
}

TEST_F(RegistryTest, UnknownTextureNameIsMadeOnceFromThePath)
{
    LogCapture log;
    // An unknown name is taken as a path instead of being an error, so this lookup changes the
    // registry: HasTexture is true for the name from then on.
    Render::Texture* made = Registry().GetTexture("missing/picture.png", false);
    ASSERT_NE(nullptr, made);
    EXPECT_EQ("missing/picture.png", made->GetPath());
    EXPECT_EQ(made, Registry().GetTexture("missing/picture.png", false));
    EXPECT_TRUE(Registry().HasTexture("missing/picture.png"));
    EXPECT_EQ(0u, log.Count("Resource not found"));
}

TEST_F(RegistryTest, MissingIdLogsAndTheOperationIsSkipped)
{
    LogCapture log;
    EXPECT_EQ(nullptr, Registry().GetShader("glow"));
    EXPECT_FALSE(Registry().GetAnimation("swim"));
    EXPECT_FALSE(Registry().GetModelAnimation("turn"));
    EXPECT_EQ(nullptr, Registry().GetCubeTexture("#sky", true));
    EXPECT_EQ(nullptr, Registry().GetCubeTexture("sky", true));
    EXPECT_TRUE(log.Contains("Resource not found. id = glow", Log::LEVEL_ERROR));
    EXPECT_TRUE(log.Contains("Resource not found. id = swim", Log::LEVEL_ERROR));
    EXPECT_TRUE(log.Contains("Resource not found. id = sky", Log::LEVEL_ERROR));
    // The shader, the animation and the model animation log one message each. The cube texture was
    // asked for twice, with and without the hash, but adds only one.
    EXPECT_EQ(3u + 1u, log.Count("Resource not found. id = "));
    Registry().UploadResource("nothing");
    Registry().ReleaseResource("nothing");
    EXPECT_TRUE(factory.calls.empty());
}

TEST_F(RegistryTest, TextsAreReplacedAndMissingOnesAreEmpty)
{
    Registry().AddText("hello", TText("Hello", "title"));
    EXPECT_TRUE(Registry().IsTextExists("hello"));
    EXPECT_EQ("Hello", Registry().GetText("hello").GetSourceText());
    // Texts are replaced by a later add with the same id, the opposite of textures, where the
    // first one stays.
    Registry().AddText("hello", TText("Hi", "title"));
    EXPECT_EQ("Hi", Registry().GetText("hello").GetSourceText());
    EXPECT_EQ("", Registry().GetText("nope").GetSourceText());
    Registry().ClearTexts();
    EXPECT_FALSE(Registry().IsTextExists("hello"));

    TText a, b;
    Registry().RegisterText(&a);
    Registry().RegisterText(&b);
    // The list keeps duplicates. It holds a, b, a, and unregistering a removes only the first of
    // them, which leaves b, a.
    Registry().RegisterText(&a);
    Registry().UnregisterText(&a);
    EXPECT_EQ((std::vector<TText*>{&b, &a}), Registry().LiveTexts());
}

TEST_F(RegistryTest, DestroyResourcesReleasesUploadedTextures)
{
    AddTexture("fish", "Tank");
    AddTexture("weed", "Other");
    Registry().UploadGroup("Tank");
    // The upload is cleared from the record so that the comparison below sees releases only.
    // "weed" was never uploaded and so gets no release.
    factory.calls.clear();
    Registry().DestroyResources();
    EXPECT_EQ((std::vector<std::string>{"release fish"}), factory.calls);
}

// Particle textures: holds instead of counts.
TEST_F(RegistryTest, ParticleTextureHeldTwiceStaysUntilItsLastHold)
{
    // The texture belongs to group A but is not uploaded until that group is. Each use of the
    // group adds one hold, so the same group can stand in the list twice.
    Render::Texture* spark = Registry().FindOrCreateTexture("fx/spark.png", "A", false);
    ASSERT_NE(nullptr, spark);
    const auto* entry = Registry().FindParticleTexture("fx/spark.png");
    ASSERT_NE(nullptr, entry);
    EXPECT_FALSE(entry->uploaded);

    Registry().AutoUploadGroup("A");
    Registry().AutoUploadGroup("A");
    EXPECT_EQ(2u, entry->holdingGroups.size());
    Registry().AutoReleaseGroup("A");
    EXPECT_TRUE(entry->uploaded);
    // A release by path has no effect while a group still holds the texture. Only the last group
    // release, two lines on, takes it off the device.
    Registry().ReleaseTexture("fx/spark.png");
    EXPECT_TRUE(entry->uploaded);
    Registry().AutoReleaseGroup("A");
    EXPECT_FALSE(entry->uploaded);
    EXPECT_EQ(1u, std::count(factory.calls.begin(), factory.calls.end(), "release fx/spark.png"));
}

TEST_F(RegistryTest, CommonParticleTextureIsUploadedAtOnce)
{
    // Nobody uploaded "Common" here: for that group, creating the texture is enough to upload it
    // and to enter the group as a holder.
    Registry().FindOrCreateTexture("fx/bubble.png", "Common", false);
    const auto* entry = Registry().FindParticleTexture("fx/bubble.png");
    ASSERT_NE(nullptr, entry);
    EXPECT_TRUE(entry->uploaded);
    EXPECT_EQ((std::list<std::string>{"Common"}), entry->holdingGroups);
}

TEST_F(RegistryTest, SecondGroupKeepsTheUploadedFlagSoTheLastUnholdReleases)
{
    Registry().FindOrCreateTexture("fx/ring.png", "A", false);
    Registry().UploadGroup("A");
    // Group B joins as a member but holds nothing, since it was never uploaded. The flag must
    // survive the join; if it were reset, releasing A would find nothing to release and the
    // texture would stay on the device.
    Registry().FindOrCreateTexture("fx/ring.png", "B", false);
    const auto* entry = Registry().FindParticleTexture("fx/ring.png");
    EXPECT_TRUE(entry->uploaded);
    EXPECT_EQ((std::set<std::string>{"A", "B"}), entry->memberGroups);
    Registry().ReleaseGroup("A");
    EXPECT_FALSE(entry->uploaded);
    EXPECT_EQ(1u, std::count(factory.calls.begin(), factory.calls.end(), "release fx/ring.png"));
}

TEST_F(RegistryTest, NoLoadGroupMakesOneTextureWithoutUploading)
{
    Render::Texture* first = Registry().FindOrCreateTexture("fx/dust.png", "NoLoadGroup", false);
    Render::Texture* second = Registry().FindOrCreateTexture("fx/dust.png", "NoLoadGroup", false);
    EXPECT_EQ(first, second);
    EXPECT_FALSE(Registry().FindParticleTexture("fx/dust.png")->uploaded);
}

TEST_F(RegistryTest, UnknownParticlePathsAreWarned)
{
    LogCapture log;
    Registry().UploadTexture("fx/none.png");
    Registry().ReleaseTexture("fx/none.png");
    // Unlike GetTexture, this lookup does not make a texture from an unknown path. It returns null
    // and logs an error, where upload and release only warn.
    EXPECT_EQ(nullptr, Registry().GetParticleTexture("fx/none.png"));
    EXPECT_TRUE(log.Contains("Tried to upload: fx/none.png", Log::LEVEL_WARN));
    EXPECT_TRUE(log.Contains("Tried to release: fx/none.png", Log::LEVEL_WARN));
    EXPECT_TRUE(log.Contains("Resource not found. id = fx/none.png", Log::LEVEL_ERROR));
}

TEST_F(RegistryTest, ParticleGroupsFileListsGroupsInOrderWithTheirPaths)
{
    TestSupport::TempDir dir;
    ASSERT_TRUE(Registry().SaveParticleGroups(dir.File("empty.xml")));
    EXPECT_NE(std::string::npos, dir.Read("empty.xml").find("<Groups />"));

    // Zeta is filled first, yet the file must list Alpha first, so the groups come out by name and
    // not in the order they were made.
    Registry().FindOrCreateTexture("fx/b.png", "Zeta", false);
    Registry().FindOrCreateTexture("fx/a.png", "Alpha", false);
    Registry().FindOrCreateTexture("fx/b.png", "Alpha", false);
    ASSERT_TRUE(Registry().SaveParticleGroups(dir.File("ParticleGroups.xml")));
    const std::string text = dir.Read("ParticleGroups.xml");
    const size_t alpha = text.find("<group name=\"Alpha\">");
    const size_t a = text.find("<texture path=\"fx/a.png\" />");
    // The search starts at a because the same path also appears under Zeta. A failed search gives
    // npos, the largest value, so the ordering checks at the end also prove that all the pieces
    // were found.
    const size_t b = text.find("<texture path=\"fx/b.png\" />", a);
    const size_t zeta = text.find("<group name=\"Zeta\">");
    ASSERT_NE(std::string::npos, zeta);
    EXPECT_LT(alpha, a);
    EXPECT_LT(a, b);
    EXPECT_LT(b, zeta);
}

TEST_F(RegistryTest, LoaderThreadMovesGroupsWhileTheMainThreadReads)
{
    for (int i = 0; i < 20; ++i)
    {
        AddTexture("t" + std::to_string(i), i % 2 ? "Odd" : "Even");
    }
    Registry().FindOrCreateTexture("fx/shared.png", "Even", false);
    std::atomic<bool> isDone(false);
    std::thread loader(
        [&]
        {
            // Every upload is paired with a release, so both counts have to be back at 0 after 200
            // rounds. A lost update on either side would show in the last two checks.
            for (int round = 0; round < 200; ++round)
            {
                Registry().AutoUploadGroup(round % 2 ? "Odd" : "Even");
                Registry().AutoReleaseGroup(round % 2 ? "Odd" : "Even");
            }
            isDone = true;
        });
    int reads = 0;
    // The loop runs until the loader has finished, and for at least 200 reads even if it finishes
    // early. The ids cycle through the twenty textures made above, so a null here means a lookup
    // was disturbed.
    while (!isDone || reads < 200)
    {
        EXPECT_NE(nullptr, Registry().GetTexture("t" + std::to_string(reads % 20), false));
        Registry().HasTexture("fx/shared.png");
        Registry().GetMemoryInUse("");
        // Adding entries makes the registry change under the loader's feet. After the first fifty
        // the ids repeat and are treated as duplicates.
        AddTexture("main" + std::to_string(reads % 50), "Main");
        ++reads;
    }
    // The counts are read only after the join, when no other thread can still change them.
    loader.join();
    EXPECT_EQ(0, TextureCount("Odd"));
    EXPECT_EQ(0, TextureCount("Even"));
}
