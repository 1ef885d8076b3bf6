#pragma once

#include "Core/FRect.h"
#include "Core/IPoint.h"
#include "Core/IRect.h"

#include <boost/shared_ptr.hpp>

#include <functional>
#include <string>

class TiXmlElement;

namespace Render
{
class Texture;
}

// What a sprite draws: a registry texture or a frame animation, seen through the few operations
// the sprite scene needs. The picture source turns texture names and "Animation" elements into
// pictures; the resource side installs it at start-up (tests install their own). Main thread.
class SpritePicture
{
  public:
    virtual ~SpritePicture();

    // The nominal size (texture) or the frame size (animation) at the origin.
    virtual IRect GetBitmapRect() const = 0;
    // True for a miss: outside the nominal size or a transparent cell of the alpha mask.
    virtual bool HitTest(const IPoint& point) const = 0;
    // Binds the texture (or the current frame) to the stage.
    virtual void Bind(int stage) = 0;
    // The whole picture at the origin of the current transform.
    virtual void Draw() = 0;
    // Nominal to real size: rect and texture rectangle together.
    virtual void ScaleRects(FRect& rect, FRect& uv) const;
    virtual void Update(float dt);
    // "adress" "repeat": the texture (every frame) wraps instead of clamping.
    virtual void SetRepeat(bool repeat);
    virtual bool IsAnimation() const;
    // The registry texture behind the picture; null for animations and stand-ins.
    virtual Render::Texture* GetTexture() const;

    typedef std::function<boost::shared_ptr<SpritePicture>(const std::string& textureName)> TextureSource;
    typedef std::function<boost::shared_ptr<SpritePicture>(const TiXmlElement* animation)> AnimationSource;

    static void SetTextureSource(TextureSource source);
    static void SetAnimationSource(AnimationSource source);
    // Empty when no source is installed or the source has no such picture.
    static boost::shared_ptr<SpritePicture> FindTexture(const std::string& textureName);
    static boost::shared_ptr<SpritePicture> MakeAnimation(const TiXmlElement* animation);
};

typedef boost::shared_ptr<SpritePicture> SpritePicturePtr;
