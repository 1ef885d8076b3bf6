/*
 * Builds an animation from an XML element and connects it to frame data and a texture that other
 * animations may share. The constructor finds or creates the provider for the path, copies its
 * measurements, picks the texture for that size, then reads the playback and frame range children.
 * Two function-local caches carry the sharing: providers are held weakly and go with their last
 * animation, textures are held strongly until ClearTextureCache. Upload and Release pass straight
 * to the shared provider, so they act on the path rather than on one animation.
 */
#include "resources/StreamingAnimation.h"

#include "Core/DiskAccess.h"
#include "Core/StringUtils.h"
#include "Core/Xml.h"
#include "render/Texture.h"
#include "resources/StreamingAnimationProviders.h"

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>
#include <rapidxml.hpp>

#include <map>
#include <utility>

namespace Render
{
namespace
{
typedef rapidxml::xml_node<char> Node;

// One provider per path while some animation holds it.
std::map<std::string, boost::weak_ptr<Detail::AnimationDataProvider>>& ProviderCache()
{
    // The weak pointers do not keep providers alive. An entry whose provider has gone stays in the
    // map, so a found entry must still be locked and tested.
    static std::map<std::string, boost::weak_ptr<Detail::AnimationDataProvider>> cache;
    return cache;
}

// One streaming texture per size, kept until cleared.
std::map<std::pair<int, int>, boost::shared_ptr<Texture>>& TextureCache()
{
    // The key is (width, height). The strong pointers let a texture outlive its animations and be
    // reused by the next one of that size.
    static std::map<std::pair<int, int>, boost::shared_ptr<Texture>> cache;
    return cache;
}

const char* AttrValue(const Node* node, const char* name)
{
    const rapidxml::xml_attribute<char>* attribute = node->first_attribute(name);
    return attribute ? attribute->value() : nullptr;
}

// The JPEG pair form wins when a path has both forms. The result is null when neither is found,
// and the provider constructors may throw on a damaged index.
Detail::AnimationDataProviderPtr MakeProvider(const std::string& path)
{
    if (FileExists(path + "_anim/index.xml") || DirectoryOrFileExists(path + ".anim"))
        return boost::make_shared<AnimDataProvider>(path);
    if (DirectoryOrFileExists(path + ".xml"))
        return boost::make_shared<SheetDataProvider>(path);
    return Detail::AnimationDataProviderPtr();
}

boost::shared_ptr<Texture> StreamingTexture(int width, int height)
{
    auto& cache = TextureCache();
    auto found = cache.find({width, height});
    if (found != cache.end())
        return found->second;
    boost::shared_ptr<Texture> texture = boost::make_shared<Texture>();
    texture->SetDynamic(true);
    Image image;
    image.width = uint16_t(width);
    image.height = uint16_t(height);
    image.pixelType = PIXEL_8888;
    image.bytesPerPixel = 4;
    image.hasAlpha = true;
    // The texture starts fully transparent, so nothing stray shows before the first frame is
    // written.
    image.pixels.assign(size_t(width) * size_t(height) * 4, 0);
    texture->SetImage(image);
    texture->Upload(true);
    cache[{width, height}] = texture;
    return texture;
}
} // namespace

StreamingAnimation::StreamingAnimation(rapidxml::xml_node<char>* element)
{
    if (!element)
        return;
    _id = Xml::NodeStringAttr(element, "id");
    if (const char* pathValue = AttrValue(element, "path"))
    {
        _path = pathValue;
        auto& cache = ProviderCache();
        auto found = cache.find(_path);
        // An expired entry locks to null and falls through to creation below, which then
        // overwrites it.
        if (found != cache.end())
            _provider = found->second.lock();
        if (!_provider)
        {
            // If this throws, the exception leaves the constructor and the cache keeps no entry
            // for the failed attempt.
            _provider = MakeProvider(_path);
            if (_provider)
                cache[_path] = _provider;
        }
        if (_provider)
        {
            _fpsFactor = _provider->GetFpsFactor();
            _frameWidth = _provider->GetFrameWidth();
            _frameHeight = _provider->GetFrameHeight();
            _textureWidth = _provider->GetTextureWidth();
            _textureHeight = _provider->GetTextureHeight();
            _frameCount = _provider->GetFrameCount();
            _offset = _provider->GetOffset();
            // A provider that found no frames reports a zero size, and the animation then has no
            // texture.
            if (_textureWidth > 0 && _textureHeight > 0)
                _texture = StreamingTexture(_textureWidth, _textureHeight);
        }
        _firstFrame = 0;
        // With no frames this is -1, an empty range after first frame 0.
        _lastFrame = _frameCount - 1;
    }

    bool hasPlayback = false;
    for (Node* child = element->first_node(); child; child = child->next_sibling())
    {
        const std::string name(child->name(), child->name_size());
        if (name == "playback")
        {
            hasPlayback = true;
            Xml::NodeTryBoolAttr(child, "play", _isPlaying);
            if (const char* forward = AttrValue(child, "forward"))
                if (!StringToBool(forward))
                    _playbackFlags |= FLAG_REVERSED;
            if (StringToBool(AttrValue(child, "pingpong")))
                _playbackFlags |= FLAG_PINGPONG;
            const char* loop = AttrValue(child, "loop");
            // A missing loop attribute means looping; it takes an explicit false value to turn it
            // off.
            if (!loop || StringToBool(loop))
                _playbackFlags |= FLAG_LOOP;
            const char* fps = AttrValue(child, "fps");
            // Seconds per frame. With fps 12 and a factor of 2 this is 1/12/2, about 0.042 s;
            // without fps the base is 24 frames a second.
            _frameTime = (fps ? 1.0f / ScanFloat(fps) : 1.0f / 24.0f) / _fpsFactor;
        }
        else if (name == "frames")
        {
            if (const char* first = AttrValue(child, "first"))
            {
                const int value = ScanInt(first);
                // An out-of-range value falls back to the end of the full range instead of being
                // clamped. With 10 frames, first="12" gives 0, and last="12" below gives 9.
                _firstFrame = value >= 0 && value <= _frameCount - 1 ? value : 0;
            }
            if (const char* last = AttrValue(child, "last"))
            {
                const int value = ScanInt(last);
                _lastFrame = value >= 0 && value <= _frameCount - 1 ? value : _frameCount - 1;
            }
        }
    }
    // Without a playback element the animation loops forward at 24 frames a second, scaled by the
    // provider's factor.
    if (!hasPlayback)
    {
        _playbackFlags |= FLAG_LOOP;
        _frameTime = (1.0f / 24.0f) / _fpsFactor;
    }

    // The start frame is chosen after all children are read, because a frames element may follow
    // the playback element and move either end.
    if (_playbackFlags & FLAG_REVERSED)
    {
        _direction = -1;
        _currentFrame = _lastFrame;
    }
    else
    {
        _direction = 1;
        _currentFrame = _firstFrame;
    }
}

// The memberwise copy takes the current frame, time and flags too, so a clone starts in the state
// of its source. It also holds the provider, which keeps the weak cache entry alive.
StreamingAnimation::StreamingAnimation(const StreamingAnimation& other) = default;

StreamingAnimation::~StreamingAnimation() = default;

boost::shared_ptr<StreamingAnimation> StreamingAnimation::Clone() const
{
    return boost::make_shared<StreamingAnimation>(*this);
}

void StreamingAnimation::Upload()
{
    if (_provider)
        _provider->Load();
}

void StreamingAnimation::Release()
{
    // This drops the data for each animation of the path. The providers load again by themselves
    // when a frame is next copied or hit-tested.
    if (_provider)
        _provider->Unload();
}

int64_t StreamingAnimation::GetMemoryInUse() const
{
    // Each sharing animation counts the provider in full, so adding up several animations of one
    // path counts its data repeatedly.
    return (_provider ? _provider->GetMemorySize() : 0) + int64_t(sizeof(*this));
}

Detail::AnimationDataProviderPtr StreamingAnimation::FindProvider(const std::string& path)
{
    auto& cache = ProviderCache();
    auto found = cache.find(path);
    // This only looks up: it creates no provider, and an expired entry gives null.
    return found != cache.end() ? found->second.lock() : Detail::AnimationDataProviderPtr();
}

void StreamingAnimation::ClearTextureCache()
{
    // Only the cache's references go. A texture that an animation still holds lives on until that
    // animation lets go of it.
    TextureCache().clear();
}
} // namespace Render
