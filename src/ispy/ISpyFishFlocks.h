#pragma once

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace rapidxml
{
template <class Ch> class xml_node;
}
namespace Render
{
class Texture;
}
class FishFlock;
// One track of a flock, read from a "FishTrack" element by the scene's play code.
struct FishFlockTrack;

// One fish flock of a level: the textures it may show with their fish counts, the time it stays
// away between passes and its tracks.
struct FishFlockSettings
{
    struct TextureEntry
    {
        std::string id;
        int minFish = 0;
        int maxFish = 0;
    };

    boost::shared_ptr<FishFlock> flock;
    std::vector<TextureEntry> textures;
    int fishCount = 0;
    Render::Texture* texture = nullptr;
    float invisibleTime = 0.0f;
    float invisibleRnd1 = 40.0f;
    float invisibleRnd2 = 70.0f;
    std::vector<boost::shared_ptr<FishFlockTrack>> tracks;

    // One entry at random; fishCount from minFish up to (not including) maxFish. Needs an entry.
    void ChooseTexture();
};

// The entries of every "Fishgroup" named name of a "FishFloks_Settings.xml" root, in file order.
std::vector<FishFlockSettings::TextureEntry> ReadFishGroup(const rapidxml::xml_node<char>* root,
                                                           const std::string& name);

// ---- scene play: the flock's own code ----
boost::shared_ptr<FishFlockTrack> ReadFishFlockTrack(const rapidxml::xml_node<char>* trackNode);
// A new flock for the record's texture, started on the track after the delay.
void StartFishFlock(FishFlockSettings& record, int trackIndex, float delay);
// ---- end of scene play ----
