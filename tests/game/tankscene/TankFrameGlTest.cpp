#include "effects/EffectLibrary.h"
#include "game/fish/Fish.h"
#include "game/fish/FishPanelKinds.h"
#include "game/tankscene/TankCoin.h"
#include "game/tankscene/TankFrameKit.h"
#include "gui/EffectHolder.h"
#include "render/Texture.h"
#include "render/scene/ModelAnimation.h"
#include "render/scene/ModelNode.h"
#include "SourcePaths.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
const std::string REFERENCE = std::string(BRINEMOOR_FIXTURES_DIR) + "/game/tankscene/tank_frame.png";

// RGB rows top first, from 0xAARRGGBB pixels.
bool WritePng(const std::string& path, const std::vector<uint32_t>& pixels, int width, int height)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(size_t(width) * 3);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const uint32_t p = pixels[size_t(y) * size_t(width) + size_t(x)];
            row[size_t(x) * 3] = png_byte(p >> 16);
            row[size_t(x) * 3 + 1] = png_byte(p >> 8);
            row[size_t(x) * 3 + 2] = png_byte(p);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return true;
}

bool ReadPng(const std::string& path, std::vector<uint32_t>& pixels, int& width, int& height)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_BGRA;
    pixels.assign(size_t(image.width) * size_t(image.height), 0);
    const bool ok = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
    width = int(image.width);
    height = int(image.height);
    return ok;
}
} // namespace

// One frame of a tank of the demo data: the background, every demo decoration, fish of every
// species, resting coins, stars and shells, and bubbles, on Mesa's software GL. Fish and bubbles
// are placed by the seeded generator, so the frame repeats; the tolerance covers the rasteriser.
// BRINEMOOR_WRITE_REFERENCE=1 writes the reference picture instead.
TEST(TankFrameGlTest, ATankOfTheDemoDataLooksLikeItsReference)
{
    TankFrame::DemoTank demo;
    std::string reason;
    if (!demo.Open(reason))
        GTEST_SKIP() << reason;
    demo.Fill(8, true);
    demo.Run(3.0f, 1.0f / 60.0f);
    const std::vector<uint32_t> frame = demo.Frame();
    ASSERT_EQ(frame.size(), size_t(TankFrame::DemoTank::WIDTH) * TankFrame::DemoTank::HEIGHT);
    if (std::getenv("BRINEMOOR_WRITE_REFERENCE"))
    {
        ASSERT_TRUE(WritePng(REFERENCE, frame, TankFrame::DemoTank::WIDTH, TankFrame::DemoTank::HEIGHT));
        GTEST_SKIP() << "reference written: " << REFERENCE;
    }
    std::vector<uint32_t> reference;
    int width = 0, height = 0;
    ASSERT_TRUE(ReadPng(REFERENCE, reference, width, height)) << REFERENCE;
    ASSERT_EQ(width, TankFrame::DemoTank::WIDTH);
    ASSERT_EQ(height, TankFrame::DemoTank::HEIGHT);
    // Channels may differ by 12 %; at most 1 % of the pixels may differ by more.
    size_t differing = 0, lit = 0;
    for (size_t i = 0; i < frame.size(); ++i)
    {
        lit += (frame[i] & 0xFFFFFF) != 0;
        for (int shift : {0, 8, 16})
        {
            const int a = int((frame[i] >> shift) & 0xFF), b = int((reference[i] >> shift) & 0xFF);
            if (std::abs(a - b) > 31)
            {
                ++differing;
                break;
            }
        }
    }
    EXPECT_GT(lit, frame.size() / 2) << "the background fills the frame";
    EXPECT_LE(differing, frame.size() / 100) << differing << " pixels differ from " << REFERENCE;
}

// The fish of the demo data have the size of fish on screen: their path sets the whole transform
// of the model's root, so the models themselves are in tank units.
TEST(TankFrameGlTest, TheDemoFishSpanMoreThanTenPixelsOnScreen)
{
    TankFrame::DemoTank demo;
    std::string reason;
    if (!demo.Open(reason))
        GTEST_SKIP() << reason;
    demo.Fill(5, false);
    demo.Run(0.5f, 1.0f / 60.0f);
    ASSERT_EQ(demo.tank->GetFishes().size(), 5);
    for (Fish* fish : demo.tank->GetFishes())
    {
        SCOPED_TRACE(fish->GetName());
        ASSERT_TRUE(fish->GetModel() && !fish->GetModel()->IsEmpty());
        const SceneGraph::ModelNodePtr& node = fish->GetModel()->GetModel();
        const auto& box = node->GetBoundingBox();
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
        for (int i = 0; i < 8; ++i)
        {
            const math::Vector3 corner((i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                                       (i & 4) ? box.max.z : box.min.z);
            const FPoint p =
                demo.info->threeD.Get2DScreenPosFrom3DSpacePos(corner.Transform(node->GetWorldTransform()));
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            bottom = std::min(bottom, p.y);
            top = std::max(top, p.y);
        }
        // A fish far back or turned towards the viewer still spans more than ten pixels.
        const float extent = std::max(right - left, top - bottom);
        EXPECT_GT(extent, 10.0f);
        EXPECT_LT(extent, 400.0f);
    }
}

namespace
{
// The same seeded demo tank drawn once straight to the screen and once through the water: its
// scene target and the "Ripple" program, with no ripple in the water.
std::vector<uint32_t> DemoFrame(bool throughWater, bool& drawn, std::string& reason)
{
    TankFrame::DemoTank demo;
    drawn = demo.Open(reason);
    if (!drawn)
        return {};
    demo.info->setGlobalBool("ShowPostEffect", throughWater);
    demo.Fill(8, true);
    demo.Run(3.0f, 1.0f / 60.0f);
    return demo.Frame();
}
} // namespace

// Still water changes nothing on screen: the background, the decorations, the fish and the
// collectibles stand where the tank without the water effect draws them. The 3D items go through
// the scene target's own projection, so a target that mapped them elsewhere than the 2D layer
// (or onto its texture's padding) moves every fish and decoration.
TEST(TankFrameGlTest, StillWaterShowsTheTankAsDrawnStraight)
{
    bool drawn = false;
    std::string reason;
    const std::vector<uint32_t> straight = DemoFrame(false, drawn, reason);
    if (!drawn)
        GTEST_SKIP() << reason;
    const std::vector<uint32_t> water = DemoFrame(true, drawn, reason);
    ASSERT_TRUE(drawn) << reason;
    ASSERT_EQ(straight.size(), water.size());
    size_t differing = 0;
    for (size_t i = 0; i < straight.size(); ++i)
        for (int shift : {0, 8, 16})
            if (std::abs(int((straight[i] >> shift) & 0xFF) - int((water[i] >> shift) & 0xFF)) > 24)
            {
                ++differing;
                break;
            }
    // BRINEMOOR_WATER_FRAMES=<folder> keeps both frames to look at.
    if (const char* folder = std::getenv("BRINEMOOR_WATER_FRAMES"))
    {
        WritePng(std::string(folder) + "/tank_straight.png", straight, TankFrame::DemoTank::WIDTH, TankFrame::DemoTank::HEIGHT);
        WritePng(std::string(folder) + "/tank_water.png", water, TankFrame::DemoTank::WIDTH, TankFrame::DemoTank::HEIGHT);
    }
    // The stars take their shine program only at the quality of the water effect, and the plants
    // sway a little differently: some 2600 pixels. A picture one row off differs in 11000 or more.
    EXPECT_LE(differing, straight.size() / 250) << differing << " pixels differ";
}

namespace
{
// How the still water reaches the frame.
enum class StillWater
{
    Straight,      // the scene straight into the frame (the program's way)
    StillProgram,  // the scene target through "RippleStill"
    RippleProgram, // the scene target through "Ripple" over the empty distortion target
};

// The seeded demo tank through the water, its still water drawn as asked, with a ripple running
// or none; still: whether the frame's water was still; straight: whether it drew straight.
std::vector<uint32_t> WaterFrame(StillWater way, bool ripple, bool& still, bool& straight, bool& drawn,
                                 std::string& reason)
{
    TankFrame::DemoTank demo;
    drawn = demo.Open(reason);
    if (!drawn)
        return {};
    EXPECT_TRUE(Core::ResourceRegistry::Instance().HasShader("RippleStill"));
    demo.info->setGlobalBool("ShowPostEffect", true);
    demo.Fill(8, true);
    demo.tank->SetStillWaterAllowed(way != StillWater::RippleProgram);
    demo.tank->SetStraightStillWaterAllowed(way == StillWater::Straight);
    if (ripple)
    {
        // The water's effects, as the start script loads them.
        EXPECT_TRUE(EffectLibrary::Instance().LoadXml("effects/TankEffects.xml", "Common"));
        EffectBase* effect = demo.tank->GetDistortionEffects().AddEffect("RippleNormalMove");
        EXPECT_NE(effect, nullptr);
        if (effect)
            effect->Reset();
    }
    // The frames as the program runs them: each update after the last frame's drawing.
    demo.Run(2.0f, 1.0f / 60.0f);
    demo.Draw();
    demo.tank->Update(1.0f / 60.0f);
    const std::vector<uint32_t> frame = demo.Frame();
    still = demo.tank->IsWaterStill();
    straight = demo.tank->DrewStraight();
    if (ripple)
    {
        Core::GetEffectObserver().Clear();
        EffectLibrary::Instance().Clear();
    }
    return frame;
}
} // namespace

// With no ripple in the water the tank draws its scene straight into the frame (no target, no
// copy), or through the scene target and the still program where it may not: every pixel (alpha
// too) as "Ripple" over the empty distortion target draws it. While a ripple runs, the water goes
// through "Ripple" and the distortion target.
TEST(TankFrameGlTest, StillWaterDrawsAsTheRippleProgramDoes)
{
    bool drawn = false, still = false, straight = false;
    std::string reason;
    const std::vector<uint32_t> straightFrame = WaterFrame(StillWater::Straight, false, still, straight, drawn, reason);
    if (!drawn)
        GTEST_SKIP() << reason;
    EXPECT_TRUE(still);
    EXPECT_TRUE(straight);
    const std::vector<uint32_t> stillFrame = WaterFrame(StillWater::StillProgram, false, still, straight, drawn, reason);
    ASSERT_TRUE(drawn) << reason;
    EXPECT_TRUE(still);
    EXPECT_FALSE(straight);
    const std::vector<uint32_t> throughRipple =
        WaterFrame(StillWater::RippleProgram, false, still, straight, drawn, reason);
    ASSERT_TRUE(drawn) << reason;
    EXPECT_FALSE(still);
    EXPECT_FALSE(straight);
    ASSERT_EQ(stillFrame.size(), throughRipple.size());
    ASSERT_EQ(straightFrame.size(), throughRipple.size());
    size_t differing = 0, differingStraight = 0, alphaDiffering = 0;
    for (size_t i = 0; i < stillFrame.size(); ++i)
    {
        differing += stillFrame[i] != throughRipple[i] ? 1 : 0;
        differingStraight += straightFrame[i] != throughRipple[i] ? 1 : 0;
        alphaDiffering += (straightFrame[i] >> 24) != (throughRipple[i] >> 24) ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u);
    // Straight into the window the scene takes the target's rows, fill rule and 16-bit depth: the
    // same pixels, to the bit (a target drawn mirrored, or the window's own 24-bit depth, puts
    // some hundred pixels on the edges of the fish and plants a step apart).
    EXPECT_EQ(differingStraight, 0u) << differingStraight << " pixels differ";
    EXPECT_EQ(alphaDiffering, 0u);
    // BRINEMOOR_WATER_FRAMES=<folder> keeps the straight frame, the one through the target and
    // their difference (red) to look at.
    if (const char* folder = std::getenv("BRINEMOOR_WATER_FRAMES"))
    {
        const int w = TankFrame::DemoTank::WIDTH, h = TankFrame::DemoTank::HEIGHT;
        WritePng(std::string(folder) + "/still_straight.png", straightFrame, w, h);
        WritePng(std::string(folder) + "/still_target.png", throughRipple, w, h);
        std::vector<uint32_t> difference(straightFrame.size());
        for (size_t i = 0; i < difference.size(); ++i)
            difference[i] = straightFrame[i] != throughRipple[i] ? 0xFFFF0000u : ((straightFrame[i] >> 2) & 0x3F3F3Fu);
        WritePng(std::string(folder) + "/still_difference.png", difference, w, h);
    }

    WaterFrame(StillWater::Straight, true, still, straight, drawn, reason);
    ASSERT_TRUE(drawn) << reason;
    EXPECT_FALSE(still);
    EXPECT_FALSE(straight);
}

// The frame a ripple starts in still water brings the scene target and the water pass back, and
// the frame after the last ripple has gone draws straight again. A frame whose space moves the
// tank (the start's zoom) takes the target even in still water.
TEST(TankFrameGlTest, ARippleBringsTheTargetsBackFromItsFirstFrame)
{
    TankFrame::DemoTank demo;
    std::string reason;
    if (!demo.Open(reason))
        GTEST_SKIP() << reason;
    demo.info->setGlobalBool("ShowPostEffect", true);
    demo.Fill(4, false);
    demo.Run(0.5f, 1.0f / 60.0f);
    demo.Draw();
    demo.tank->Update(1.0f / 60.0f);
    demo.Draw();
    EXPECT_TRUE(demo.tank->DrewStraight());

    ASSERT_TRUE(EffectLibrary::Instance().LoadXml("effects/TankEffects.xml", "Common"));
    EffectBase* effect = demo.tank->GetDistortionEffects().AddEffect("RippleNormalMove");
    ASSERT_NE(effect, nullptr);
    effect->Reset();
    demo.tank->Update(1.0f / 60.0f);
    demo.Draw();
    EXPECT_FALSE(demo.tank->IsWaterStill());
    EXPECT_FALSE(demo.tank->DrewStraight());

    demo.tank->GetDistortionEffects().StopAll();
    Core::GetEffectObserver().Update(1.0f / 60.0f);
    ASSERT_TRUE(demo.tank->GetDistortionEffects().IsEmpty());
    demo.tank->Update(1.0f / 60.0f);
    demo.Draw();
    EXPECT_TRUE(demo.tank->DrewStraight());

    // A zoom around the tank: the same still water through the target, the frame it begins in
    // and the frames after it.
    for (int frame = 0; frame < 2; ++frame)
    {
        demo.tank->Update(1.0f / 60.0f);
        demo.device->ResetViewport();
        demo.device->BeginFrame();
        demo.device->SetFullViewport();
        demo.device->Begin2D();
        demo.device->PushMatrix();
        demo.device->ScaleUniform(1.5f);
        demo.tank->Draw();
        demo.device->PopMatrix();
        demo.device->End2D();
        demo.device->EndScene();
        demo.device->Present();
        EXPECT_TRUE(demo.tank->IsWaterStill());
        EXPECT_FALSE(demo.tank->DrewStraight()) << frame;
    }
    Core::GetEffectObserver().Clear();
    EffectLibrary::Instance().Clear();
}

namespace
{
uint32_t At(const std::vector<uint32_t>& frame, const FPoint& p)
{
    // Rows top first; p is y up.
    const int x = std::min(std::max(int(p.x), 0), TankFrame::DemoTank::WIDTH - 1);
    const int y = std::min(std::max(TankFrame::DemoTank::HEIGHT - 1 - int(p.y), 0), TankFrame::DemoTank::HEIGHT - 1);
    return frame[size_t(y) * TankFrame::DemoTank::WIDTH + size_t(x)];
}

int Brightness(uint32_t argb)
{
    return int((argb >> 16) & 0xFF) + int((argb >> 8) & 0xFF) + int(argb & 0xFF);
}
} // namespace

// A fish just above the floor casts its soft "FishShadow" ellipse at the floor's level below it,
// darker at its middle, and leaves the corners of the shadow's picture as the water is: no
// rectangle of the fish's or another picture. High in the water the same fish casts none.
TEST(TankFrameGlTest, AFishNearTheFloorCastsAnEllipticShadow)
{
    TankFrame::DemoTank demo;
    std::string reason;
    if (!demo.Open(reason))
        GTEST_SKIP() << reason;
    demo.Fill(1, false);
    demo.Run(0.1f, 1.0f / 60.0f);
    ASSERT_EQ(demo.tank->GetFishes().size(), 1u);
    Fish* fish = demo.tank->GetFishes().front();
    Render::Texture* shadow = Core::ResourceRegistry::Instance().GetTexture("FishShadow", true);
    ASSERT_NE(nullptr, shadow);
    const float halfWidth = 0.35f * float(shadow->GetNominalWidth());
    const float halfHeight = 0.35f * float(shadow->GetNominalHeight());
    const math::Vector3 floorPoint(300.0f, 0.0f, -150.0f);
    auto frameWithFishAt = [&](float height)
    {
        fish->SetPosition(math::Vector3(floorPoint.x + 200.0f, height, floorPoint.z), math::Vector3(1.0f, 0.0f, 0.0f));
        fish->Update(0.0001f);
        // The fish's shadow follows its position: move it back over the floor point.
        fish->SetPosition(math::Vector3(floorPoint.x, height, floorPoint.z), math::Vector3(1.0f, 0.0f, 0.0f));
        return demo.Frame();
    };
    const std::vector<uint32_t> low = frameWithFishAt(60.0f);
    const std::vector<uint32_t> high = frameWithFishAt(700.0f);
    ThreeD& view = demo.info->threeD;
    const FPoint middle = view.Get2DScreenPosFrom3DSpacePos(floorPoint);
    EXPECT_LT(Brightness(At(low, middle)) * 100, Brightness(At(high, middle)) * 95)
        << "no shadow at the middle: " << std::hex << At(low, middle) << " against " << At(high, middle);
    for (int corner = 0; corner < 4; ++corner)
    {
        const math::Vector3 c(floorPoint.x + ((corner & 1) ? halfWidth : -halfWidth) * 0.97f,
                              ((corner & 2) ? halfHeight : -halfHeight) * 0.97f, floorPoint.z);
        const FPoint p = view.Get2DScreenPosFrom3DSpacePos(c);
        SCOPED_TRACE("corner " + std::to_string(corner));
        EXPECT_NEAR(Brightness(At(low, p)), Brightness(At(high, p)), 12)
            << std::hex << At(low, p) << " against " << At(high, p);
    }
}

// Where the device skins the fish, the pick pass tells a fish under the pointer by the colour of
// its pixel there, drawn in its pick colour through "FishPick": the middle of each demo fish's
// body is picked as the model's own ray test picks it, and a point far beside the fish is not.
TEST(TankFrameGlTest, AFishUnderThePointerIsPickedByItsColourOnTheDevice)
{
    TankFrame::DemoTank demo;
    std::string reason;
    if (!demo.Open(reason))
        GTEST_SKIP() << reason;
    if (!demo.device->CanSkin(0))
        GTEST_SKIP() << "the device does not skin";
    demo.Fill(4, false);
    demo.Run(0.5f, 1.0f / 60.0f);
    demo.Frame();
    int picked = 0;
    for (Fish* fish : demo.tank->GetFishes())
    {
        SCOPED_TRACE(fish->GetName());
        ASSERT_TRUE(fish->LoadPickShader());
        const SceneGraph::ModelNodePtr& node = fish->GetModel()->GetModel();
        const auto& box = node->GetBoundingBox();
        const math::Vector3 centre((box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2,
                                   (box.min.z + box.max.z) / 2);
        const FPoint at = demo.info->threeD.Get2DScreenPosFrom3DSpacePos(centre.Transform(node->GetWorldTransform()));
        const IPoint point(int(at.x), int(at.y));
        const IPoint beside(point.x + 500 > TankFrame::DemoTank::WIDTH ? point.x - 500 : point.x + 500, point.y);
        demo.info->threeD.BeginProjection();
        const bool byRay = node->HitTestExact(point);
        BaseTankItem::SetPickedItemId(BaseTankItem::NO_PICKED_ITEM);
        const bool byColour = fish->PickTest(point);
        const bool pickedThere = fish->IsMouseOver(point);
        const bool besideByRay = node->HitTestExact(beside);
        const bool besideByColour = fish->PickTest(beside);
        demo.info->threeD.EndProjection();
        EXPECT_EQ(byRay, byColour) << point.x << ", " << point.y;
        EXPECT_EQ(byColour, pickedThere);
        EXPECT_EQ(besideByRay, besideByColour) << beside.x << ", " << beside.y;
        picked += byColour;
    }
    EXPECT_GE(picked, 2) << "the middle of most fish lies on their body";
}

namespace
{
// The pixels of the falling trail's sparks, gold to white over the black of the frame: x and y of
// the design (y up).
std::vector<FPoint> SparkPixels(const std::vector<uint32_t>& frame)
{
    std::vector<FPoint> sparks;
    for (int row = 0; row < TankFrame::DemoTank::HEIGHT; ++row)
        for (int x = 0; x < TankFrame::DemoTank::WIDTH; ++x)
        {
            const uint32_t p = frame[size_t(row) * TankFrame::DemoTank::WIDTH + size_t(x)];
            const int r = int((p >> 16) & 0xFF), g = int((p >> 8) & 0xFF);
            if (r > 90 && g > 60)
                sparks.push_back(FPoint(float(x), float(TankFrame::DemoTank::HEIGHT - 1 - row)));
        }
    return sparks;
}
} // namespace

// A coin of the demo data falling into the tank sheds the demo's trail of sparks in the tank's
// space at its own depth: the sparks stand round the coin's point on the screen and behind it up
// the way it came, the coin's drawing shows them, and after its bounces they die out.
TEST(TankFrameGlTest, AFallingCoinShedsItsTrailOfSparksAlongItsWayAtItsDepth)
{
    TankFrame::DemoTank demo;
    std::string reason;
    if (!demo.Open(reason))
        GTEST_SKIP() << reason;
    demo.Fill(0, false);
    TankFrame::RegistryParticlePictures pictures;
    SetParticleResources(&pictures);
    // As the demo's scripts load them: into the fish group, whose upload brings their pictures.
    ASSERT_TRUE(EffectLibrary::Instance().LoadFile("effects/FishEffects.xml", "Fishes"));
    Core::ResourceRegistry::Instance().UploadGroup("Fishes");
    ThreeD& view = demo.info->threeD;
    const float frame = 1.0f / 60.0f;
    const struct
    {
        float x;
        const char* effect;
    } cases[] = {{-10.0f, "StarTraceRight"}, {1100.0f, "StarTraceLeft"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.effect);
        TankCoin coin(demo.tank.get(), c.x, 560.0f, 5, "tankCoin", "");
        ASSERT_EQ(coin.GetTraceEffectName(), c.effect);
        const FPoint start = view.Get2DScreenPosFrom3DSpacePos(coin.GetPosition());
        // A third of a second of the fall, drawn frame by frame as the tank draws it: the sparks
        // are shed where the trail was drawn last.
        for (int i = 0; i < 20; ++i)
        {
            coin.Update(frame);
            demo.FrameInTankSpace([&] { coin.Draw(); });
        }
        ASSERT_EQ(coin.GetState(), COLLECTIBLE_FALLING);
        const FPoint at = view.Get2DScreenPosFrom3DSpacePos(coin.GetPosition());
        const float way = (at - start).Length();
        ASSERT_GT(way, 40.0f) << "the coin moves on the screen";

        const std::vector<FPoint> sparks = SparkPixels(demo.FrameInTankSpace([&] { coin.GetStarTrace()->Draw(); }));
        EXPECT_GT(sparks.size(), 40u) << "the trail shows";
        float nearest = 1e9f, farthest = 0.0f;
        size_t offTheWay = 0;
        for (const FPoint& p : sparks)
        {
            const float d = (p - at).Length();
            nearest = std::min(nearest, d);
            farthest = std::max(farthest, d);
            // Off the segment from the start's point to the coin's by more than the sparks'
            // drift.
            const FPoint v = at - start;
            const float t = std::max(0.0f, std::min(1.0f, ((p - start).x * v.x + (p - start).y * v.y) / (way * way)));
            offTheWay += (p - (start + v * t)).Length() > 45.0f ? 1 : 0;
        }
        // The newest sparks stand at the coin's point a frame or two behind it; the coin's model
        // hangs below its point.
        EXPECT_LT(nearest, 30.0f) << "sparks at the coin, at " << at.x << ", " << at.y;
        EXPECT_GT(farthest, 0.4f * way) << "sparks behind it, up the way it came from " << start.x << ", " << start.y;
        EXPECT_LE(offTheWay, sparks.size() / 20) << "the sparks lie along the way";

        // The coin draws its trail: the sparks' pixels are lit in its own drawing too, but where
        // its model covers them.
        const std::vector<uint32_t> drawn = demo.FrameInTankSpace([&] { coin.Draw(); });
        size_t shown = 0;
        for (const FPoint& p : sparks)
            shown += Brightness(At(drawn, p)) > 150 ? 1 : 0;
        EXPECT_GT(shown, sparks.size() * 3 / 4);

        // Past its bounces the trail dies out and draws nothing.
        for (int i = 0; i < 60 * 6 && !coin.GetStarTrace()->GetEffects().empty(); ++i)
        {
            coin.Update(frame);
            demo.FrameInTankSpace([&] { coin.Draw(); });
        }
        EXPECT_NE(coin.GetState(), COLLECTIBLE_BOUNCING);
        EXPECT_TRUE(coin.GetStarTrace()->GetEffects().empty());
        EXPECT_TRUE(SparkPixels(demo.FrameInTankSpace([&] { coin.GetStarTrace()->Draw(); })).empty());
    }
    EffectLibrary::Instance().UnloadGroup("Fishes");
    SetParticleResources(nullptr);
}
