/*
 * Draws a scene node's picture and answers hit tests for it. Constructors fetch a still texture or
 * an animation, take the size from it and then compute the anchors. Both drawing paths copy the
 * affector's values, push the transform, draw the node's own content and then the children; Draw
 * does so directly, while DrawToBatch can queue still pictures. A grid, if set, replaces the plain
 * picture in both paths.
 */
#include "effects/Sprite2D.h"

#include "Core/math/MathUtils.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/SpriteBatch.h"
#include "render/VertexBuffer.h"

Sprite2D::Sprite2D(const std::string& name, const FPoint& position_) : DisplayObject2D(name, "", position_)
{
    _kind = 1;
    _hasNoPicture = true;
    // Without a picture the size is 0 by 0, so the eight anchors all fall on the origin.
    ComputeAnchorPoints();
}

Sprite2D::Sprite2D(const std::string& name, const std::string& textureName, const FPoint& position_)
    : DisplayObject2D(name, textureName, position_)
{
    _kind = 1;
    ReadTexture(textureName);
    ComputeAnchorPoints();
}

Sprite2D::Sprite2D(const std::string& name, const std::string& textureName, const FPoint& position_,
                   const std::string&)
    : DisplayObject2D(name, textureName, position_)
{
    _kind = 1;
    ReadTexture(textureName);
    ComputeAnchorPoints();
}

Sprite2D::Sprite2D(const std::string& name, const std::string& textureName, const FPoint& position_,
                   const TiXmlElement* animation)
    : DisplayObject2D(name, textureName, position_)
{
    _kind = 1;
    _picture = SpritePicture::MakeAnimation(animation);
    // Set even if no animation could be made; code that uses the picture must therefore test it as
    // well, as Update does.
    _isAnimation = true;
    if (_picture)
    {
        const IRect r = _picture->GetBitmapRect();
        _width = r.width;
        _height = r.height;
    }
    else
    {
        _hasNoPicture = true;
    }
    // Must come after the size is known, because the anchors are computed once from it and do not
    // follow later changes.
    ComputeAnchorPoints();
}

Sprite2D::~Sprite2D() = default;

void Sprite2D::ReadTexture(const std::string& textureName)
{
    if (!textureName.empty())
        _picture = SpritePicture::FindTexture(textureName);
    if (!_picture)
    {
        // An unknown name is reported by the registry; the sprite then has no picture.
        _hasNoPicture = true;
        return;
    }
    const IRect r = _picture->GetBitmapRect();
    _width = r.width;
    _height = r.height;
}

void Sprite2D::ComputeAnchorPoints()
{
    // The order is fixed: three corners, the centre, then the four edge middles; the corner at the
    // origin is left out. A 100 by 50 picture gives (0, 50), (100, 50), (100, 0), (50, 25), (50,
    // 50), (50, 0), (0, 25) and (100, 25).
    const float w = float(_width), h = float(_height);
    _anchors = {FPoint(0, h),        FPoint(w, h),        FPoint(w, 0),        FPoint(w * 0.5f, h * 0.5f),
                FPoint(w * 0.5f, h), FPoint(w * 0.5f, 0), FPoint(0, h * 0.5f), FPoint(w, h * 0.5f)};
}

void Sprite2D::SetAffector(const DisplayObject2DPtr& affector, bool copyAlpha, bool copyRotation, bool copyScale)
{
    _affector = affector;
    _hasAffector = true;
    _copyAlpha = copyAlpha;
    _copyRotation = copyRotation;
    _copyScale = copyScale;
}

void Sprite2D::CopyAffector()
{
    // A file may name an affector nobody registered: the flags are set but there is no node.
    if (!_hasAffector || !_affector)
        return;
    // The copy is repeated at each draw, so a value set by hand on this sprite lasts until the
    // next draw if its flag is on.
    if (_copyAlpha)
        alpha = math::Clamp(0.0f, 1.0f, _affector->alpha);
    if (_copyRotation)
        SetRotation(_affector->GetRotation());
    if (_copyScale)
    {
        scaleX = _affector->scaleX;
        scaleY = _affector->scaleY;
    }
}

void Sprite2D::Draw()
{
    // Goes before the push, since rotation and scale are among the values copied.
    CopyAffector();
    PushTransform();
    DrawSelf();
    // Runs for a hidden sprite too: the visible flag holds back the sprite's own picture, not its
    // children.
    DrawChildren();
    PopTransform();
}

void Sprite2D::Update(float dt)
{
    // Hidden animations keep advancing, as visibility is not tested here.
    if (_isAnimation && _picture)
        _picture->Update(dt);
    UpdateChildren(dt);
}

bool Sprite2D::MouseDown(const IPoint& point)
{
    // The sprite's own picture takes the click first; the base class gets it if the picture was
    // missed.
    if (IsMouseOver(point))
        return true;
    return DisplayObject2D::MouseDown(point);
}

bool Sprite2D::IsMouseOver(const IPoint& point)
{
    if (!HasPicture() || !visible)
        return DisplayObject2D::IsMouseOver(point);
    // Moves the point into picture coordinates: with the sprite at (100, 50), the point (110, 60)
    // is tested at (10, 10). HitTest is true for a transparent pixel, hence the negation.
    const IPoint g = GetGlobalPosition().Rounded();
    return !_picture->HitTest(IPoint(point.x - g.x, point.y - g.y));
}

bool Sprite2D::HitTestLocal(const IPoint& point)
{
    if (!HasPicture() || !visible)
        return DisplayObject2D::HitTestLocal(point);
    // Here the point is already in picture coordinates, so no position is taken off.
    return !_picture->HitTest(point);
}

FPoint Sprite2D::GetPosition() const
{
    // The offset is the hot spot inside the picture: position 200 with offset 50 puts the
    // picture's origin at 150.
    return position - offset;
}

FPoint Sprite2D::GetGlobalPosition() const
{
    return DisplayObject2D::GetGlobalPosition() - offset;
}

FPoint Sprite2D::GetLocalPosition() const
{
    return GetPosition();
}

void Sprite2D::SetDistortion(const GridMeshPtr& grid)
{
    _grid = grid;
    // Set for a null grid as well. Drawing tests both and falls back to the picture, but
    // GetOpaqueArea refuses on the flag alone.
    _hasGrid = true;
    for (const DisplayObject2DPtr& child : _children)
        child->SetDistortion(grid);
}

IRect Sprite2D::GetRect() const
{
    return IRect(0, 0, _width, _height);
}

IRect Sprite2D::GetPictureRect() const
{
    if (_width != 0 && _height != 0)
        return GetRect();
    // A node without a size of its own, such as one that just groups others, answers with its
    // first child's rectangle.
    if (!_children.empty())
        return _children.front()->GetPictureRect();
    return IRect();
}

Render::Texture* Sprite2D::GetTexture() const
{
    if (!HasPicture())
        return DisplayObject2D::GetTexture();
    // Callers must expect null here although HasPicture is true.
    if (_isAnimation)
        return nullptr;
    return _picture->GetTexture();
}

void Sprite2D::BindShownPicture()
{
    if (HasPicture() && visible)
        _picture->Bind(0);
}

bool Sprite2D::GetOpaqueArea(FRect& area) const
{
    // Each test rules out a case where the picture may be moved, changed or seen through. On false
    // the area is left untouched.
    if (!HasPicture() || !visible || _isAnimation || _hasGrid || _hasAffector || HasParent() || GetRotation() != 0.0f ||
        scaleX != 1.0f || scaleY != 1.0f || alpha < 1.0f || color.alpha != 255 || normalBlending != 1)
        return false;
    const Render::Texture* texture = _picture->GetTexture();
    if (!texture || texture->GetImage().hasAlpha)
        return false;
    const IRect picture = _picture->GetBitmapRect();
    const FPoint at = GetPosition();
    // Edges, not sizes: a 100 by 50 picture at (10, 20) gives x from 10 to 110 and y from 20 to
    // 70.
    area = FRect(at.x, at.x + float(picture.width), at.y, at.y + float(picture.height));
    return true;
}

void Sprite2D::DrawToBatch(Render::SpriteBatch* batch)
{
    // Without a batch there is nothing to queue into: the tree takes the same path, each still
    // picture drawn at once instead of queued. Sprite effects take no part in it either way.
    CopyAffector();
    PushTransform();
    if (_hasGrid && _grid)
    {
        // The grid is drawn at once even when there is a batch; so are animations below. Just
        // still pictures are queued.
        BindShownPicture();
        _grid->Draw();
    }
    else if (HasPicture() && visible)
    {
        if (_isAnimation || !batch)
            _picture->Draw();
        else
            QueuePicture(*batch);
    }
    if (batch)
        DrawChildren(batch);
    else
        for (const DisplayObject2DPtr& child : _children)
            child->DrawToBatch(nullptr);
    PopTransform();
}

void Sprite2D::QueuePicture(Render::SpriteBatch& batch)
{
    Render::Texture* texture = _picture->GetTexture();
    if (!texture || !Render::device)
        return;
    FRect rect(_picture->GetBitmapRect());
    FRect uv(0.0f, 1.0f, 0.0f, 1.0f);
    // Both rectangles start as the whole picture and the whole image; this call fits them to the
    // part that is really used, which decides between sprite and quad below.
    _picture->ScaleRects(rect, uv);
    // An empty or inverted rectangle has nothing to show and is not queued.
    if (rect.xEnd <= rect.xStart || rect.yEnd <= rect.yStart)
        return;
    const int blendMode = Render::device->GetBlendMode();
    if (uv.xStart == 0.0f && uv.xEnd == 1.0f && uv.yStart == 0.0f && uv.yEnd == 1.0f)
    {
        // The picture is its whole image: a sprite of its size.
        batch.AddSprite(texture, blendMode, IRect(rect), math::Vector3(0.0f, 0.0f, 0.0f));
        return;
    }
    // A frame of an atlas or a picture in a padded image: a sprite of the rectangle would map the
    // whole image onto it, so the quad takes the picture's part of the image.
    batch.AddQuad(texture, blendMode, math::Vector3(rect.xStart, rect.yStart, 0.0f),
                  math::Vector3(rect.xStart, rect.yEnd, 0.0f), math::Vector3(rect.xEnd, rect.yEnd, 0.0f),
                  math::Vector3(rect.xEnd, rect.yStart, 0.0f), Render::device->GetCurrentColorARGB(), uv);
}

void Sprite2D::DrawSelf()
{
    if (_hasGrid && _grid)
    {
        // The grid is drawn even without a shown picture.
        BindShownPicture();
        _grid->Draw();
        return;
    }
    if (!HasPicture() || !visible)
        return;
    _picture->Draw();
}
