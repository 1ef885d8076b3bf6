#pragma once

#include "resources/ResourceFactory.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Render
{
// An atlas: one texture image and a frames file naming the rectangle of each picture in it.
// Frames are handed out as partial textures, by name (a new object per call, the caller owns
// it) or by index (made once, owned by the sheet). Made by the registry; lives to process end.
class TextureSheet
{
  public:
    struct Frame
    {
        int32_t x = 0;
        int32_t y = 0;
        int32_t width = 0;
        int32_t height = 0;
        int32_t innerX = 0;
        int32_t innerY = 0;
        int32_t frameWidth = 0;
        int32_t frameHeight = 0;
    };

    // Names compared without regard to ASCII letter case, in stricmp order.
    struct NoCaseLess
    {
        bool operator()(const std::string& a, const std::string& b) const;
    };

    TextureSheet() = default;
    TextureSheet(const TextureSheet&) = delete;
    TextureSheet& operator=(const TextureSheet&) = delete;

    // Null without "path" or "xml".
    static TextureSheet* CreateFromElement(rapidxml::xml_node<char>* element, const std::string& defaultGroup);
    static TextureSheet* Create(const std::string& framesPath, const std::string& atlasPath, const std::string& group,
                                bool hitMask, int pixelType, bool convert);

    void ReadFrames(const std::string& framesPath);
    int GetFrameCount() const { return static_cast<int>(_frames.size()); }
    // Made on first request and kept; frames by index are never scaled for the atlas size.
    Texture* GetFrame(int index);
    bool HasFrame(const std::string& name) const;
    // A new frame texture whose path is the name as asked; null when missing.
    TexturePtr GetFrameTexture(const std::string& name) const;
    const Frame* FindFrame(const std::string& name) const;
    // The name of the index-th frame in map order; empty when out of range.
    std::string GetFrameName(int index) const;

    const std::string& GetId() const { return _id; }
    const std::string& GetPath() const { return _path; }
    int GetAtlasWidth() const { return _atlasWidth; }
    int GetAtlasHeight() const { return _atlasHeight; }
    Texture* GetAtlas() const { return _atlas.get(); }
    bool IsLoaded() const { return _isLoaded; }

  private:
    TexturePtr MakeFrameTexture(const Frame& frame, int atlasWidth, int atlasHeight) const;

    std::vector<TexturePtr> _byIndex;
    std::map<std::string, Frame, NoCaseLess> _frames;
    TexturePtr _atlas; // shares ownership with the registry when registered there
    std::string _path;
    std::string _id;
    int _atlasWidth = 0;
    int _atlasHeight = 0;
    bool _isLoaded = false;
};
typedef boost::shared_ptr<TextureSheet> TextureSheetPtr;

// "name" or "name-" (conversion off) into the pixel type number and the conversion flag.
int ReadPixelType(const std::string& text, bool& convert);
} // namespace Render
