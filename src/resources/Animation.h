#pragma once

#include "Core/FPoint.h"
#include "Core/FRect.h"
#include "Core/IPoint.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace rapidxml
{
template <class Ch> class xml_node;
}

namespace Render
{
class Texture;
class TextureSheet;

// A frame animation held in memory: frames cut from one grid texture, one texture per frame
// file, or the frames of a texture sheet. The registry keeps one per name and hands out clones;
// the textures and the sheet belong to the registry. Main thread only.
// Frame rectangles are in texture space with v = 0 at the picture's bottom row.
class Animation
{
  public:
    // Playback flag bits.
    static constexpr int FLAG_REVERSED = 1;
    static constexpr int FLAG_PINGPONG = 2;
    static constexpr int FLAG_LOOP = 4;

    explicit Animation(rapidxml::xml_node<char>* element);
    Animation(const Animation& other);
    Animation& operator=(const Animation&) = delete;
    virtual ~Animation();

    virtual boost::shared_ptr<Animation> Clone() const;
    // True where the current frame is transparent; false without a current frame texture.
    virtual bool IsTransparentAt(int x, int y) const;
    virtual bool HasScale() const;
    virtual void ScaleRects(FRect& rect, FRect& uvRect) const;
    virtual void ScalePoint(FPoint& point) const;

    // Advances by dt seconds; the first update after a restart only starts the clock.
    void Update(float dt);
    void SetCurrentFrame(int n);
    void Play(bool play);
    void SetLoop(bool on);
    void Draw();
    void Draw(const IPoint& position);
    // 1 when the current frame's texture was bound, 0 when there is none.
    int Bind(int stage, int combine);
    void SetClampMode(bool clamp);

    // The texture of the current frame; null when there is none.
    Texture* GetCurrentTexture() const;
    // The frame after the current one in the playing direction, wrapped into the playing range.
    int GetNextFrame() const;

    const std::string& GetId() const { return _id; }
    const std::string& GetGroup() const { return _group; }
    const IPoint& GetPosition() const { return _position; }
    void SetPosition(const IPoint& position) { _position = position; }
    int GetFrameWidth() const { return _frameWidth; }
    int GetFrameHeight() const { return _frameHeight; }
    int GetFrameCount() const { return _frameCount; }
    int GetCurrentFrame() const { return _currentFrame; }
    int GetFirstFrame() const { return _firstFrame; }
    int GetLastFrame() const { return _lastFrame; }
    bool IsPlaying() const { return playing; }
    bool IsWrapped() const { return _isWrapped; }
    float GetFrameTime() const { return _frameTime; }
    float GetTime() const { return _time; }
    void SetTime(float time) { _time = time; }
    int GetDirection() const { return _direction; }
    int GetPlaybackFlags() const { return _playbackFlags; }
    const FRect& GetFrameRect() const { return _frameRect; }
    bool IsMirrored() const { return _isMirrored; }
    void SetMirrored(bool mirrored) { _isMirrored = mirrored; }
    int GetBlendMode() const { return _blendMode; }
    void SetBlendMode(int mode) { _blendMode = mode; }
    Texture* GetGridTexture() const { return _texture; }
    const std::vector<Texture*>& GetFrameTextures() const { return _frameTextures; }
    TextureSheet* GetSheet() const { return _sheet; }

    // Weights of the current and the next frame for a blend mode at progress p (0..1) of the frame.
    static void BlendWeights(int blendMode, float p, float& current, float& next);

    // Users stop and restart the animation through this directly.
    bool playing = true;

  private:
    bool HasRange() const { return _rangeFirst >= 0 && _rangeLast >= 0; }
    int FirstFrameRule(int n) const;
    int LastFrameRule(int n) const;
    FRect GridRect(int k) const;
    void ReadFrameList(const std::string& path, const std::string& basename, uint8_t pixelType, bool convert);
    void ReadSheet(TextureSheet* sheet);
    void DrawFrame(bool isNext, const IPoint& position, int width);

    Texture* _texture = nullptr;
    std::vector<Texture*> _frameTextures;
    TextureSheet* _sheet = nullptr;
    Texture* _sheetFrame = nullptr;
    Texture* _nextSheetFrame = nullptr;
    IPoint _position;
    int _frameWidth = 0;
    int _frameHeight = 0;
    int _frameCount = 0;
    int _currentFrame = 0;
    int _firstFrame = 0;
    int _lastFrame = 0;
    int _rangeFirst = -1;
    int _rangeLast = -1;
    int _sheetFrameCount = 0;
    bool _isWrapped = false;
    float _frameTime = 0.0f;
    float _time = -1.0f;
    FRect _frameRect;
    FRect _nextFrameRect;
    float _frameUSize = 0.0f;
    float _frameVSize = 0.0f;
    int _direction = 1;
    int _playbackFlags = 0;
    std::string _id;
    std::string _group;
    bool _isMirrored = false;
    int _blendMode = 0;
};

typedef boost::shared_ptr<Animation> AnimationPtr;
} // namespace Render
