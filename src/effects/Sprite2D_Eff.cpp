/*
 * Wraps the base sprite with effect objects: Update advances them, Draw pulls their current values
 * into alpha, rotation, scale and position, and DrawSelf swaps the plain picture for a grid once
 * one is built. The picture size stored by OnGlobalPositionChanged shapes the grid, so it must be
 * known before BuildDistortionGrid runs. Where several effects could supply the same value, the
 * first one present in a fixed order wins and nothing is blended. Mouse input runs through a small
 * state machine that turns raw points into hover, press, leave and outside notices for one effect.
 */
#include "effects/Sprite2D_Eff.h"

#include "Core/Log.h"
#include "Core/Xml.h"
#include "Core/math/MathUtils.h"
#include "render/VertexBuffer.h"

#include <algorithm>

namespace
{
// A count that follows the picture's proportions, kept within what a grid can hold.
int ProportionalCount(float count)
{
    // The limit is tested while the count is still a float, so a huge ratio is never converted to
    // an int it does not fit. A NaN fails the comparison too and yields MAX_POINTS.
    return count < float(Render::GridMesh::MAX_POINTS) ? math::Round(count) : Render::GridMesh::MAX_POINTS;
}
} // namespace

Sprite2D_Eff::Sprite2D_Eff(const std::string& name, const std::string& textureName, const FPoint& position_)
    : Sprite2D(name, textureName, position_)
{
    InitEffectSprite();
}

Sprite2D_Eff::Sprite2D_Eff(const std::string& name, const std::string& textureName, const FPoint& position_,
                           const std::string& atlasName)
    : Sprite2D(name, textureName, position_, atlasName)
{
    InitEffectSprite();
}

Sprite2D_Eff::Sprite2D_Eff(const std::string& name, const std::string& textureName, const FPoint& position_,
                           const TiXmlElement* animation)
    : Sprite2D(name, textureName, position_, animation)
{
    InitEffectSprite();
}

Sprite2D_Eff::~Sprite2D_Eff() = default;

// Shared tail of the three constructors. The virtual call made here during construction runs this
// class's OnGlobalPositionChanged, not an override in a class derived from it, so such a class
// must do its own setup afterwards.
void Sprite2D_Eff::InitEffectSprite()
{
    _kind = 2;
    OnGlobalPositionChanged();
}

// Null is dropped here because Update, SetGlobalPosition and LinkDistortions dereference the
// list's entries without a test. The effect is not told the sprite's position until the next
// SetGlobalPosition.
void Sprite2D_Eff::AddDistortion(const SE_DistortionAnimPtr& effect)
{
    if (effect)
        _distortions.push_back(effect);
}

// Null removes the effect, and users of the member test it first. The same holds for the other
// single-effect setters below; each replaces what was set before.
void Sprite2D_Eff::SetDistortionMouse(const SE_DistortionMousePtr& effect)
{
    _distortionMouse = effect;
}

void Sprite2D_Eff::SetAlphaAnim(const SE_AlphaAnimPtr& effect)
{
    _alphaAnim = effect;
}

void Sprite2D_Eff::SetPosAlphaScale(const SE_PosAlphaScalePtr& effect)
{
    _posAlphaScale = effect;
}

void Sprite2D_Eff::SetRotationAnim(const SE_RotationAnimPtr& effect)
{
    _rotationAnim = effect;
}

void Sprite2D_Eff::SetRotationMouse(const SE_RotationMousePtr& effect)
{
    _rotationMouse = effect;
}

void Sprite2D_Eff::SetScaleAnim(const SE_ScaleAnimPtr& effect)
{
    _scaleAnim = effect;
}

void Sprite2D_Eff::SetAlphaScale(const SE_AlphaScalePtr& effect)
{
    _alphaScale = effect;
}

void Sprite2D_Eff::SetAlphaMouse(const SE_AlphaMousePtr& effect)
{
    _alphaMouse = effect;
}

void Sprite2D_Eff::SetPositionAnim(const SE_PositionAnimPtr& effect)
{
    _positionAnim = effect;
}

void Sprite2D_Eff::SetFullEffect(const SE_FullPtr& effect)
{
    _fullEffect = effect;
}

void Sprite2D_Eff::AddParticleAnim(const SE_ParticleAnimPtr& emitter)
{
    if (!emitter)
        return;
    // Uses the stored position, which the constructors have already filled through
    // InitEffectSprite.
    emitter->MoveBy(_globalPosition);
    _particleAnims.push_back(emitter);
}

void Sprite2D_Eff::DrawParticles()
{
    for (const SE_ParticleAnimPtr& emitter : _particleAnims)
        emitter->Draw();
}

// Stores the point and hands it to the effects that work in global coordinates; the sprite's own
// position is not changed. Just one pivot is moved: the full effect gets it when there is no mouse
// rotation.
void Sprite2D_Eff::SetGlobalPosition(const FPoint& p)
{
    _globalPosition = p;
    for (const SE_DistortionAnimPtr& d : _distortions)
        d->SetGlobalPosition(p);
    if (_distortionMouse)
        _distortionMouse->SetGlobalPosition(p);
    if (_rotationMouse)
        _rotationMouse->pivot = p;
    else if (_fullEffect)
        _fullEffect->pivot = p;
}

void Sprite2D_Eff::OnGlobalPositionChanged()
{
    SetGlobalPosition(GetGlobalPosition());
    if (HasPicture())
    {
        // Only the size is taken, so the rectangle starts at 0, 0 whatever the bitmap's own offset
        // is. Without a picture the previous rectangle stays.
        const IRect r = _picture->GetBitmapRect();
        _pictureRect = IRect(0, 0, r.width, r.height);
    }
}

IRect Sprite2D_Eff::GetRect() const
{
    return _pictureRect;
}

// Null until BuildDistortionGrid has run.
GridMeshPtr Sprite2D_Eff::GetDistortion() const
{
    return _ownGrid;
}

void Sprite2D_Eff::BuildDistortionGrid(const TiXmlElement* element)
{
    // Later calls change nothing, even when their element asks for other counts.
    if (_isGridBuilt)
        return;
    // The check below tests each count alone and then the product in 64 bits, since two counts of
    // 65536 would overflow a 32-bit product. A 0 is weighed as 2, the least it can become.
    int w = Xml::ElemIntAttrOr(element, "cells_w", 6);
    int h = Xml::ElemIntAttrOr(element, "cells_h", 6);
    // The grid's 16-bit indices reach 65536 points: larger counts are refused for the default.
    if (w < 0 || h < 0 || w > Render::GridMesh::MAX_POINTS || h > Render::GridMesh::MAX_POINTS ||
        int64_t(std::max(w, 2)) * std::max(h, 2) > Render::GridMesh::MAX_POINTS)
    {
        LogWarning("Distortion grid of " + std::to_string(w) + " x " + std::to_string(h) +
                   " cells is too large; 6 x 6 is used");
        w = h = 6;
    }
    // Example: a 200 x 100 picture with cells_w 0 and cells_h 6 gives w = 200 / 100 * 6 = 12. The
    // tests for a positive size below also keep the division from having a zero divisor.
    const float pw = float(_pictureRect.width), ph = float(_pictureRect.height);
    // Counts of 0 follow the picture's proportions; without a picture they fall back to 2.
    if (w == 0)
        w = (pw > 0.0f && ph > 0.0f) ? std::max(2, ProportionalCount(pw / ph * float(h))) : 2;
    // Works from the w just settled, so the order matters when both counts are 0: for 200 x 100, w
    // = max(2, 0) = 2, then h = max(2, 100 / 200 * 2) = 2.
    if (h == 0)
        h = (pw > 0.0f && ph > 0.0f) ? std::max(2, ProportionalCount(ph / pw * float(w))) : 2;
    // A derived count can break the limit although the first check passed: cells_h 1000 on a 100 x
    // 10 picture derives w = 10000, and the product of 10 million falls back to 6 x 6.
    if (int64_t(w) * h > Render::GridMesh::MAX_POINTS)
        w = h = 6;
    // An explicit count of 1 is raised to 2, because a single point along a side spans no cell.
    w = std::max(w, 2);
    h = std::max(h, 2);
    _ownGrid.reset(new Render::GridMesh(w, h, true));
    FRect rect(_pictureRect);
    FRect uv(0, 1, 0, 1);
    // ScaleRects works on both rectangles, so it has to come before SetRect hands them to the
    // grid. Animated pictures skip it and keep the full values.
    if (!_isAnimation && _picture)
        _picture->ScaleRects(rect, uv);
    _ownGrid->SetRect(rect.ToIRect(), uv);
    // DrawSelf tests this flag before it dereferences _ownGrid, so it is set last.
    _isGridBuilt = true;
}

// Call it after the distortions and the mouse distortion are in place: with either missing it does
// nothing, and a distortion added later is not linked.
void Sprite2D_Eff::LinkDistortions()
{
    if (_distortions.empty() || !_distortionMouse)
        return;
    for (const SE_DistortionAnimPtr& d : _distortions)
        d->LinkTo(_distortionMouse);
    _distortionMouse->SetLinkTarget(true);
}

void Sprite2D_Eff::Update(float dt)
{
    if (_isAnimation && _picture)
        _picture->Update(dt);
    for (const SE_DistortionAnimPtr& d : _distortions)
        d->Update(dt);
    if (_distortionMouse)
        _distortionMouse->Update(dt);
    if (_alphaAnim)
        _alphaAnim->Update(dt);
    for (const SE_ParticleAnimPtr& emitter : _particleAnims)
        emitter->Update(dt);
    if (_rotationAnim)
        _rotationAnim->Update(dt);
    if (_rotationMouse)
        _rotationMouse->Update(dt);
    if (_scaleAnim)
        _scaleAnim->Update(dt);
    if (_posAlphaScale)
        _posAlphaScale->Update(dt);
    if (_alphaScale)
        _alphaScale->Update(dt);
    if (_alphaMouse)
        _alphaMouse->Update(dt);
    if (_positionAnim)
        _positionAnim->Update(dt);
    // Children are advanced from here only when no full effect is set.
    if (_fullEffect)
        _fullEffect->Update(dt);
    else
        UpdateChildren(dt);
}

// The result is raw and may leave 0 to 1; Draw does the clamping. An effect lower in the chain
// still runs in Update but its alpha goes unused.
float Sprite2D_Eff::GetEffectAlpha()
{
    if (_alphaAnim)
        return _alphaAnim->GetAlpha();
    if (_posAlphaScale)
        return _posAlphaScale->GetAlpha();
    if (_alphaScale)
        return _alphaScale->GetAlpha();
    if (_alphaMouse)
        return _alphaMouse->GetAlpha();
    if (_fullEffect)
        return _fullEffect->GetAlpha();
    return 1.0f;
}

// The combined effect ranks above the mouse rotation here, so setting both hides the mouse
// rotation's angle.
float Sprite2D_Eff::GetEffectRotation()
{
    if (_rotationAnim)
        return _rotationAnim->GetRotation();
    if (_posAlphaScale)
        return _posAlphaScale->GetRotation();
    if (_rotationMouse)
        return _rotationMouse->GetRotation();
    if (_fullEffect)
        return _fullEffect->GetRotation();
    return 0.0f;
}

FPoint Sprite2D_Eff::GetEffectScale()
{
    if (_scaleAnim)
        return _scaleAnim->GetScale();
    if (_posAlphaScale)
        return _posAlphaScale->GetScale();
    if (_alphaScale)
        return _alphaScale->GetScale();
    if (_fullEffect)
        return _fullEffect->GetScale();
    return FPoint(1, 1);
}

// Unlike the other getters, this one asks the combined effect before the dedicated animation. The
// result (0, 0) doubles as "no position" for Draw.
FPoint Sprite2D_Eff::GetEffectPosition()
{
    if (_posAlphaScale)
        return _posAlphaScale->GetPosition();
    if (_positionAnim)
        return _positionAnim->GetPosition();
    if (_fullEffect)
        return _fullEffect->GetPosition();
    return FPoint(0, 0);
}

void Sprite2D_Eff::Draw()
{
    // An effect value of 1.25 is drawn as 1 and one of -0.25 as 0.
    alpha = math::Clamp(0.0f, 1.0f, GetEffectAlpha());
    const float rotation = GetEffectRotation();
    // With rotatesParent set and a parent present, the angle goes to the parent and the sprite's
    // own rotation is left as it was.
    if (!_parent || !rotatesParent)
        SetRotation(rotation);
    else
        _parent->SetRotation(rotation);
    // The neutral values, offset (0, 0), rotation 0 and alpha 1, mean "leave the child alone", so
    // without a mouse distortion the children keep their own settings. Any other value replaces
    // the child's property instead of being added to it.
    for (const DisplayObject2DPtr& child : _children)
    {
        FPoint childOffset(0, 0);
        float childRotation = 0.0f, childAlpha = 1.0f;
        if (_distortionMouse)
        {
            childOffset = _distortionMouse->GetChildOffset();
            childRotation = _distortionMouse->GetChildRotation();
            childAlpha = _distortionMouse->GetChildAlpha();
        }
        if (childOffset != FPoint(0, 0))
            child->position = childOffset;
        if (childRotation != 0.0f)
            child->SetRotation(childRotation);
        if (childAlpha != 1.0f)
            child->alpha = math::Clamp(0.0f, 1.0f, childAlpha);
    }
    const FPoint scale = GetEffectScale();
    scaleX = scale.x;
    scaleY = scale.y;
    CopyAffector();
    const FPoint effectPosition = GetEffectPosition();
    // A nonzero effect position replaces the sprite's position outright; (0, 0) leaves it where it
    // was placed.
    if (effectPosition != FPoint(0, 0))
        position = effectPosition;
    // Alpha, rotation, scale and position have to be settled before this push. The emitters are
    // drawn after the pop so that the sprite's own transform does not move them as well.
    PushTransform();
    DrawSelf();
    DrawChildren();
    PopTransform();
    DrawParticles();
}

void Sprite2D_Eff::BindPicture()
{
    BindShownPicture();
}

void Sprite2D_Eff::DrawSelf()
{
    if (!HasPicture() || !visible)
        return;
    // A distortion effect alone is not enough: until the grid is built the base class draws the
    // plain picture.
    if ((_distortions.empty() && !_distortionMouse) || !_isGridBuilt)
    {
        Sprite2D::DrawSelf();
        return;
    }
    // The grid path bypasses the base DrawSelf, so the picture has to be bound here before the
    // grid is drawn.
    BindPicture();
    _ownGrid->Draw();
}

// A hidden or pictureless sprite is never hit, so the next MouseMove takes it out of the hover or
// pressed state.
bool Sprite2D_Eff::IsMouseOver(const IPoint& point)
{
    if (!HasPicture() || !visible)
        return false;
    return Sprite2D::IsMouseOver(point);
}

bool Sprite2D_Eff::MouseDown(const IPoint& point)
{
    if (!IsMouseOver(point))
        return DisplayObject2D::MouseDown(point);
    // The effect hears of a press only on entering state 2, so a repeated MouseDown is not
    // reported twice.
    if (_mouseState != 2)
        NotifyMousePress();
    _isPressed = true;
    _isPressedOver = true;
    _mouseState = 2;
    return true;
}

void Sprite2D_Eff::MouseUp(const IPoint& point)
{
    // Releasing over the sprite returns it to hover and tells the effect so. Released elsewhere,
    // the state is left to MouseMove.
    if (_isPressed && IsMouseOver(point) && _mouseState != 1)
    {
        NotifyMouseHover();
        _mouseState = 1;
    }
    _isPressed = false;
    _isPressedOver = false;
}

void Sprite2D_Eff::MouseMove(const IPoint& point)
{
    IPoint local = point;
    if (_parent)
    {
        // Turns the point back about the sprite's global position, so the hit test can work as if
        // nothing were rotated. Example: at (100, 100) with a half turn, point (110, 100) has
        // offset (10, 0), which becomes (-10, 0), giving local (90, 100).
        const float angle = _parent->GetAccumulatedRotation() + _rotation;
        const FPoint g = GetGlobalPosition();
        const IPoint turned = (FPoint(point) - g).Rotated(-angle).Rounded();
        const IPoint gr = g.Rounded();
        local = IPoint(turned.x + gr.x, turned.y + gr.y);
    }
    const bool hit = IsMouseOver(local);
    // Reached when a held press is dragged off and back: leaving set the state to 0 but kept
    // _isPressed, so coming back reports the press again.
    if (hit && _isPressed)
    {
        if (_mouseState != 2)
        {
            NotifyMousePress();
            _isPressed = true;
            _isPressedOver = true;
            _mouseState = 2;
        }
    }
    else if (hit)
    {
        if (_mouseState != 1)
        {
            NotifyMouseHover();
            _mouseState = 1;
            _isPressedOver = false;
        }
    }
    else if (_mouseState != 0)
    {
        NotifyMouseLeave();
        _mouseState = 0;
        _isPressedOver = false;
    }
    // Settles the flag for all branches above: true only while the button is held and the point is
    // on the sprite.
    _isPressedOver = hit && _isPressed;
    if (_distortionMouse)
        _distortionMouse->MouseMove(local);
    else if (_rotationMouse)
        _rotationMouse->MouseMove(local);
    else if (_fullEffect)
        _fullEffect->MouseMove(local);
    // Sent on every move that misses, whereas the leave notice goes out once, on the change to
    // state 0.
    if (!hit)
        NotifyMouseOutside();
    // Children receive the turned-back point, not the one passed in.
    for (const DisplayObject2DPtr& child : _children)
        child->MouseMove(local);
}

// Called on entry and again when a press is released over the sprite. The first effect present
// takes the notice and the rest do not hear of it.
void Sprite2D_Eff::NotifyMouseHover()
{
    if (_distortionMouse)
        _distortionMouse->OnMouseHover();
    else if (_rotationMouse)
        _rotationMouse->OnMouseHover();
    else if (_alphaMouse)
        _alphaMouse->OnMouseHover();
    else if (_fullEffect)
        _fullEffect->OnMouseHover();
}

void Sprite2D_Eff::NotifyMouseOutside()
{
    if (_distortionMouse)
        _distortionMouse->OnMouseOutside();
    else if (_rotationMouse)
        _rotationMouse->OnMouseOutside();
    else if (_alphaMouse)
        _alphaMouse->OnMouseOutside();
    else if (_fullEffect)
        _fullEffect->OnMouseOutside();
}

// The alpha effect is not in this chain, so a press passes on to the full effect even when an
// alpha effect is set; NotifyMouseLeave does the same.
void Sprite2D_Eff::NotifyMousePress()
{
    if (_distortionMouse)
        _distortionMouse->OnMousePress();
    else if (_rotationMouse)
        _rotationMouse->OnMousePress();
    else if (_fullEffect)
        _fullEffect->OnMousePress();
}

void Sprite2D_Eff::NotifyMouseLeave()
{
    if (_distortionMouse)
        _distortionMouse->OnMouseLeave();
    else if (_rotationMouse)
        _rotationMouse->OnMouseLeave();
    else if (_fullEffect)
        _fullEffect->OnMouseLeave();
}
