#pragma once

#include "Core/IPoint.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>

namespace rapidxml
{
template <class Ch> class xml_node;
}

namespace Render
{
class Texture;

namespace Detail
{
// A source of packed animation frames, shared by every streaming animation of one path.
// Frames are trimmed to the rectangle that holds their pixels and put back into a common box
// when copied out. Pictures and buffers store their rows bottom-up. Main thread only.
class AnimationDataProvider
{
  public:
    explicit AnimationDataProvider(const std::string& path) : _path(path) {}
    AnimationDataProvider(const AnimationDataProvider&) = delete;
    AnimationDataProvider& operator=(const AnimationDataProvider&) = delete;
    virtual ~AnimationDataProvider() = default;

    // Reads the packed frame data; a failure is logged and raised as std::runtime_error.
    virtual void Load() = 0;
    virtual void Unload() = 0;
    // False (after a log line) when the frame cannot be decoded.
    virtual bool DecodeFrame(int index) = 0;
    // Clears texture width x texture height pixels of 32 bits (rows pitch bytes apart, bottom-up)
    // and writes the frame at its place in the box.
    virtual void CopyFrame(int index, uint8_t* destination, int pitch) = 0;
    // Whether the pixel (x, y from the bottom) of the copied frame has a non-zero alpha.
    virtual bool HitTest(int index, int x, int y) = 0;
    virtual int64_t GetMemorySize() const = 0;

    const std::string& GetPath() const { return _path; }
    float GetFpsFactor() const { return _fpsFactor; }
    int GetFrameWidth() const { return _frameWidth; }
    int GetFrameHeight() const { return _frameHeight; }
    int GetTextureWidth() const { return _textureWidth; }
    int GetTextureHeight() const { return _textureHeight; }
    int GetFrameCount() const { return _frameCount; }
    const IPoint& GetOffset() const { return _offset; }

  protected:
    std::string _path;
    float _fpsFactor = 1.0f;
    int _frameWidth = 0;
    int _frameHeight = 0;
    int _textureWidth = 0;
    int _textureHeight = 0;
    int _frameCount = 0;
    IPoint _offset;
};

typedef boost::shared_ptr<AnimationDataProvider> AnimationDataProviderPtr;
} // namespace Detail

// A frame animation whose frames stay packed and are produced one at a time into a 32-bit
// texture shared by every streaming animation of the same size. Made by the resource factory
// from a "StreamingAnimations" element; the registry uploads (loads the packed data) and
// releases it by group. Main thread only; the provider and texture caches are not locked.
class StreamingAnimation
{
  public:
    static constexpr int FLAG_REVERSED = 1;
    static constexpr int FLAG_PINGPONG = 2;
    static constexpr int FLAG_LOOP = 4;

    explicit StreamingAnimation(rapidxml::xml_node<char>* element);
    StreamingAnimation(const StreamingAnimation& other);
    StreamingAnimation& operator=(const StreamingAnimation&) = delete;
    virtual ~StreamingAnimation();

    // A copy sharing the provider and the texture.
    virtual boost::shared_ptr<StreamingAnimation> Clone() const;
    // Loads the provider's packed data; nothing without a provider.
    virtual void Upload();
    virtual void Release();

    // The provider's bytes and this object.
    int64_t GetMemoryInUse() const;

    // The live provider of a path, if any (tests and diagnostics).
    static Detail::AnimationDataProviderPtr FindProvider(const std::string& path);
    // Drops the shared streaming textures; done before the render device goes away.
    static void ClearTextureCache();

    const std::string& GetId() const { return _id; }
    const std::string& GetPath() const { return _path; }
    int GetFrameWidth() const { return _frameWidth; }
    int GetFrameHeight() const { return _frameHeight; }
    int GetTextureWidth() const { return _textureWidth; }
    int GetTextureHeight() const { return _textureHeight; }
    int GetFrameCount() const { return _frameCount; }
    int GetCurrentFrame() const { return _currentFrame; }
    int GetFirstFrame() const { return _firstFrame; }
    int GetLastFrame() const { return _lastFrame; }
    bool IsPlaying() const { return _isPlaying; }
    bool IsWrapped() const { return _isWrapped; }
    float GetFrameTime() const { return _frameTime; }
    float GetFpsFactor() const { return _fpsFactor; }
    float GetTime() const { return _time; }
    int GetDirection() const { return _direction; }
    int GetPlaybackFlags() const { return _playbackFlags; }
    const IPoint& GetPosition() const { return _position; }
    void SetPosition(const IPoint& position) { _position = position; }
    bool IsMirrored() const { return _isMirrored; }
    void SetMirrored(bool mirrored) { _isMirrored = mirrored; }
    const IPoint& GetOffset() const { return _offset; }
    Texture* GetTexture() const { return _texture.get(); }
    Detail::AnimationDataProvider* GetProvider() const { return _provider.get(); }

  private:
    std::string _id;
    std::string _path;
    int _frameWidth = 0;
    int _frameHeight = 0;
    int _textureWidth = 0;
    int _textureHeight = 0;
    int _frameCount = 0;
    int _currentFrame = 0;
    int _firstFrame = 0;
    int _lastFrame = 0;
    bool _isPlaying = true;
    bool _isWrapped = false;
    float _frameTime = 1.0f / 24.0f;
    float _fpsFactor = 1.0f;
    float _time = -1.0f;
    int _direction = 1;
    int _playbackFlags = 0;
    IPoint _position;
    bool _isMirrored = false;
    IPoint _offset;
    boost::shared_ptr<Texture> _texture;
    Detail::AnimationDataProviderPtr _provider;
};

typedef boost::shared_ptr<StreamingAnimation> StreamingAnimationPtr;
} // namespace Render
