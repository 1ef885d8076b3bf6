/*
 * Plain value records for decorations, backgrounds, fish, tanks and ranks; the defaults given here
 * hold for whatever a reader leaves unset. Backgrounds and fish hold their upgrades and stages by
 * value, so copying a record copies its whole list.
 */
#pragma once

#include "Core/Color.h"
#include "Core/FPoint.h"
#include "Core/math/Vector3.h"

#include <map>
#include <string>
#include <vector>

// The description records read once at start-up and only read afterwards.

struct DecorationDescription
{
    std::string freeBanner;
    std::string name;
    std::string type;
    std::string theme;
    bool isCollectorsItem = false;
    int price = 0;
    int shellPrice = 0;
    int buyExp = 0;
    int minRank = 0;
};

struct BackgroundUpgrade
{
    int price = 0;
    std::string name;
    std::string iconTextureId;
    // The default is the centre of the 1024 by 768 design size that RunGame sets.
    FPoint buyPopupPos = FPoint(512.0f, 384.0f);
};

struct BackgroundDescription
{
    int price = 0;
    int minRank = 0;
    Color fogColor = Color(255, 255, 255, 255);
    std::string previewTextureId;
    std::string iconTextureIdBase;
    std::string descriptionTextId;
    std::string nameTextId;
    int allowedPlacementHeight = 0;
    std::vector<BackgroundUpgrade> upgrades;
    int buyingExperience = 0;
};

struct FishStage
{
    std::string name;
    int money = 0;
    int experience = 0;
    float age = 0.0f;
};

struct FishDescription
{
    int id = 0;
    float maxSatiety = 10.0f;
    int price = 0;
    int minRank = 0;
    int shellPrice = 0;
    std::vector<FishStage> stages;
    std::string animationId;
    bool gregarious = false;
    float size = 0.0f;
    // No initialiser is given here, so the starting values are those of Vector3's own default
    // constructor.
    math::Vector3 centerShift, eyesShift, throatShift, mouthShift, balloonShift;
    float storeSize = 0.0f;
    float storeShiftY = 0.0f;
    // Keys are unique, so a name has at most one entry.
    std::map<std::string, std::string> specificAnimations;
};

struct TankUpgrade
{
    int price = 0;
    int maxFishes = 0;
    int minRank = 0;
};

struct RankRecord
{
    int experience = 0;
    int money = 0;
};
