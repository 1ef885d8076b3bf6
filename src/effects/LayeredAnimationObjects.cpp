/*
 * Implements the objects that fill a layer: pictures, particle effects, sheet symbols and frame
 * animations, along with the factory that makes them from XML elements. Apart from effects, they
 * draw through DrawWithPlacement, which sets colour and world matrix and then calls the kind's own
 * DrawPlaced. Pictures and animations put their scale into the quad's corners, while symbols leave
 * it to the matrix. Objects whose pictures need loading get Upload and Release from their layer.
 */
#include "effects/LayeredAnimationObjects.h"

#include "Core/Timer.h"
#include "Core/Xml.h"
#include "Core/math/Vector3.h"
#include "effects/EffectLibrary.h"
#include "effects/ParticleEffect.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/Animation.h"
#include "resources/ResourceRegistry.h"

#include <cmath>

namespace
{
// Both pointers start null: loading then pauses no timer, and elements go to CreateLayerObject.
Core::Timer* frameTimer = nullptr;
LayerObjectFactory layerObjectFactory = nullptr;

const float SHEET_WIDTH = 1024.0f;
const float SHEET_HEIGHT = 512.0f;

void PushWorld()
{
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
}

void PopWorld()
{
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PopMatrix();
}
} // namespace

LayerObject::LayerObject(const TiXmlElement& element) : name(Xml::ElemStringAttr(&element, "name")) {}

LayerObject::~LayerObject() = default;

void LayerObject::Draw() {}

void LayerObject::Update(float) {}

void LayerObject::Do(const std::string&) {}

void LayerObject::Release() {}

void LayerObject::Upload() {}

// Moves the origin to the pivot, so that the rotation turns around it. With x 100, rotX 10 and
// scale 2 the pivot lies at 120. PictureRect shifts the quad back by the same 20 when scaleX is 1,
// which keeps an unrotated picture centred on x.
void LayerObject::DrawWithPlacement(bool scaleFirst)
{
    if (!Render::device)
        return;
    Render::BeginColor(color);
    PushWorld();
    Render::device->Translate(math::Vector3(x + rotX * scale, y + rotY * scale, 0.0f));
    // Pass true just for kinds whose quad has a fixed size. PictureRect already contains the
    // scale, so with it the scale would count twice.
    if (scaleFirst)
        Render::device->Scale(scaleX * scale, scaleY * scale, 1.0f);
    Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angle);
    DrawPlaced();
    PopWorld();
    Render::EndColor();
}

// The texture is always mapped whole; mirroring comes from the swapped edges of the rectangle.
void LayerObject::DrawPictureQuad(float imageWidth, float imageHeight, float nominalWidth, float nominalHeight,
                                  bool flipH, bool flipV)
{
    Render::DrawRect(PictureRect(imageWidth, imageHeight, nominalWidth, nominalHeight, flipH, flipV), FRect(0, 1, 0, 1));
}

// The image size sets how large the quad is, the nominal size where it starts. With image width
// 30, nominal width 40, no pivot offset and scale 1 it runs from -20 to 10, so a trimmed picture
// keeps its place inside the nominal one.
FRect LayerObject::PictureRect(float imageWidth, float imageHeight, float nominalWidth, float nominalHeight,
                               bool flipH, bool flipV) const
{
    float quadWidth = imageWidth * scale * scaleX;
    float quadHeight = imageHeight * scale * scaleY;
    float left = -(nominalWidth + 2.0f * rotX) * scale * scaleX / 2.0f;
    float top = -(nominalHeight + 2.0f * rotY) * scale * scaleY / 2.0f;
    // Negating both the start and the extent mirrors the quad about the pivot: -20 to 10 becomes
    // 20 to -10.
    if (flipH)
    {
        quadWidth = -quadWidth;
        left = -left;
    }
    if (flipV)
    {
        quadHeight = -quadHeight;
        top = -top;
    }
    return FRect(left, left + quadWidth, top, top + quadHeight);
}

void LoTexture::SetFrameTimer(Core::Timer* timer)
{
    frameTimer = timer;
}

LoTexture::LoTexture(const TiXmlElement& element) : LayerObject(element)
{
    width = Xml::ElemFloatAttrOr(&element, "width", 0.0f);
    height = Xml::ElemFloatAttrOr(&element, "height", 0.0f);
    const char* name_ = element.Attribute("texture");
    if (!name_)
    {
        // A plain rectangle starts with its centre at half its size, which puts one corner on the
        // layer's origin.
        x = width / 2.0f;
        y = height / 2.0f;
        return;
    }
    const std::string textureName = name_;
    hasTexture = true;
    if (!textureName.empty() && textureName[0] == '#')
    {
        isRegistryTexture = true;
        // The registry's table is searched by the name without '#', while GetTexture takes it with
        // the '#'.
        registryName = textureName.substr(1);
        texture = Core::ResourceRegistry::Instance().GetTexture(textureName, true);
        if (texture)
        {
            x = texture->GetNominalWidth() / 2.0f;
            y = texture->GetNominalHeight() / 2.0f;
        }
    }
    else
    {
        // The file is not opened yet, so its size is unknown and x and y stay 0 until Upload.
        texturePath = textureName;
    }
}

// Release clears the uploaded flag, so a texture already released with its hidden layer is not
// released again. Without a device there is nothing to release it from.
LoTexture::~LoTexture()
{
    if (ownTexture && uploaded && Render::device)
        ownTexture->Release();
}

std::string LoTexture::RegistryGroup() const
{
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    // The lock covers the lookup and the reading of the entry; the group is returned as a copy,
    // which stays valid once the lock is gone. An unknown name gives an empty string.
    boost::recursive_mutex::scoped_lock lock(registry.Lock());
    const Core::ResourceRegistry::KindTable<Render::Texture>::ResourceEntry* entry =
        registry.Textures().Find(registryName);
    return entry ? entry->group : std::string();
}

void LoTexture::Upload()
{
    if (uploaded)
        return;
    // Set before the early returns, so a plain rectangle or a texture without a group also counts
    // as uploaded and is not looked up again.
    uploaded = true;
    if (!hasTexture)
        return;
    if (isRegistryTexture)
    {
        const std::string group = RegistryGroup();
        if (group.empty())
            return;
        // Loading time is not frame time.
        if (frameTimer)
            frameTimer->Pause();
        // Loads the whole group, so other textures registered in it come along.
        Core::ResourceRegistry::Instance().UploadGroup(group);
        if (frameTimer)
            frameTimer->Resume();
        return;
    }
    // The texture object outlives Release, so showing the layer again reuses it.
    if (!ownTexture)
        ownTexture.reset(new Render::Texture(texturePath, false, 1, 1));
    texture = ownTexture.get();
    if (Render::device)
        ownTexture->Upload(false);
    // Done on every upload, so showing a hidden layer again puts x and y back to half the nominal
    // size. Registry textures are placed once, in the constructor.
    x = ownTexture->GetNominalWidth() / 2.0f;
    y = ownTexture->GetNominalHeight() / 2.0f;
}

void LoTexture::Release()
{
    if (!uploaded)
        return;
    uploaded = false;
    if (!hasTexture)
        return;
    if (isRegistryTexture)
    {
        const std::string group = RegistryGroup();
        if (!group.empty())
            Core::ResourceRegistry::Instance().ReleaseGroup(group);
    }
    else if (ownTexture && Render::device)
    {
        ownTexture->Release();
    }
}

void LoTexture::Do(const std::string& command)
{
    // The flips can be switched on but not off, and repeating the command changes nothing;
    // "Additive" and "Alpha" undo each other.
    if (command == "WrapH")
        flipH = 1;
    else if (command == "WrapV")
        flipV = 1;
    else if (command == "Additive")
        additive = true;
    else if (command == "Alpha")
        additive = false;
}

void LoTexture::Draw()
{
    DrawWithPlacement(false);
}

void LoTexture::DrawPlaced()
{
    // Plain rectangles end here, and so do textures the registry does not know, which use the
    // element's width and height, 0 by default. Texturing is switched off for this one rectangle.
    if (!texture)
    {
        Render::device->UnbindTextures(false);
        Render::DrawRect(-width / 2.0f, -height / 2.0f, width, height);
        Render::device->UnbindTextures(true);
        return;
    }
    texture->Bind(0, 0);
    // The blend mode belongs to the device, so it is put back after the quad or later drawing
    // would inherit it.
    if (additive)
        Render::device->SetBlendMode(2);
    const IRect image = texture->GetImageRect();
    const IRect nominal = texture->GetBitmapRect();
    DrawPictureQuad(float(image.width), float(image.height), float(nominal.width), float(nominal.height), flipH != 0,
                    flipV != 0);
    if (additive)
        Render::device->SetBlendMode(0);
}

LoEffect::LoEffect(const TiXmlElement& element) : LayerObject(element)
{
    effectName = Xml::ElemStringAttr(&element, "effect");
    // Without the attribute no effect is made, and drawing and updating do nothing until a "Reset"
    // command makes one.
    if (element.Attribute("effect"))
        MakeEffect();
}

LoEffect::~LoEffect() = default;

void LoEffect::MakeEffect()
{
    // An unknown name gives an effect without systems, which draws nothing.
    effect.reset(new ParticleEffect(EffectLibrary::Instance().GetEffect(effectName)));
    effect->Reset();
}

// Bypasses DrawWithPlacement: the effect takes the position and the alpha, while angle, scale,
// pivot and the rest of the colour have no influence on it.
void LoEffect::Draw()
{
    if (!effect)
        return;
    effect->SetPosition(FPoint(x, y));
    effect->SetAlpha(color.alpha / 255.0f);
    effect->Draw(nullptr);
}

void LoEffect::Update(float dt)
{
    // A hidden effect stands still and goes on from the same point when shown again.
    if (effect && isVisible)
        effect->Update(dt);
}

void LoEffect::Do(const std::string& command)
{
    if (command == "Reset")
    {
        // An effect that has ended or was dropped by "Finish" is built anew from the library; one
        // still running is just restarted. Either way the pointer is set for the lines below.
        if (!effect || effect->IsFinished())
            MakeEffect();
        effect->SetPosition(FPoint(x, y));
        effect->Reset();
    }
    else if (command == "Finish")
    {
        effect.reset();
    }
}

LoSymbol::LoSymbol(const TiXmlElement& element) : LayerObject(element)
{
    startFrame = Xml::ElemIntAttrOr(&element, "startFrame", 0);
    texture = Core::ResourceRegistry::Instance().GetTexture("#ReceiversSymbols", true);
}

void LoSymbol::Update(float dt)
{
    time += dt;
}

// The fraction of the cycle picks one of 40 frames, offsets 0 to 39. At time 1.6 the cycle is
// 1.12, and 0.12 * 40 = 4.8 gives startFrame + 4.
int LoSymbol::CurrentFrame() const
{
    const float cycle = 0.7f * time;
    return startFrame + int((cycle - std::floor(cycle)) * 40.0f);
}

// Frames run along the rows. Frame 20 is column 1 of row 1, so its corner is at pixel (52, 52) and
// u runs from 52 / 1024 to 104 / 1024. A row of 19 cells takes 988 of the 1024 pixels.
void LoSymbol::CellUv(int frame, float& u0, float& u1, float& v0, float& v1)
{
    u0 = float((frame % CELLS_PER_ROW) * CELL) / SHEET_WIDTH;
    v0 = float((frame / CELLS_PER_ROW) * CELL) / SHEET_HEIGHT;
    u1 = u0 + CELL / SHEET_WIDTH;
    v1 = v0 + CELL / SHEET_HEIGHT;
}

void LoSymbol::Draw()
{
    DrawWithPlacement(true);
}

void LoSymbol::DrawPlaced()
{
    float u0, u1, v0, v1;
    CellUv(CurrentFrame(), u0, u1, v0, v1);
    if (texture)
        texture->Bind(0, 0);
    // The quad runs from -26 to 26 around the pivot; its scale is already in the world matrix.
    Render::DrawRect(IRect(-CELL / 2, -CELL / 2, CELL, CELL), u0, u1, v0, v1);
}

LoAnimation::LoAnimation(const TiXmlElement& element) : LayerObject(element)
{
    animationName = Xml::ElemStringAttr(&element, "animation");
    animation = Core::ResourceRegistry::Instance().GetAnimation(animationName);
}

LoAnimation::~LoAnimation() = default;

void LoAnimation::Update(float dt)
{
    if (animation)
        animation->Update(dt);
}

void LoAnimation::Draw()
{
    // This test lets DrawPlaced use the animation without checking it again.
    if (animation)
        DrawWithPlacement(false);
}

void LoAnimation::DrawPlaced()
{
    // Without a frame texture the quad would show whatever the stage held before.
    if (!animation->Bind(0, 0))
        return;
    const float frameWidth = float(animation->GetFrameWidth());
    const float frameHeight = float(animation->GetFrameHeight());
    // The frame size serves as both image and nominal size, which centres the frame.
    FRect rect = PictureRect(frameWidth, frameHeight, frameWidth, frameHeight, false, false);
    // A grid texture holds every frame: only the current frame's part is drawn. A texture of its
    // own per frame (or a sheet frame) is drawn whole, mapped to the used part of its picture.
    FRect uv(0, 1, 0, 1);
    if (animation->GetGridTexture())
        uv = animation->GetFrameRect();
    else if (animation->HasScale())
        animation->ScaleRects(rect, uv);
    Render::DrawRect(rect, uv);
}

void LoAnimation::Upload()
{
    Core::ResourceRegistry::Instance().UploadResource(animationName);
}

void LoAnimation::Release()
{
    Core::ResourceRegistry::Instance().ReleaseResource(animationName);
}

LayerObject* CreateLayerObject(const TiXmlElement& element)
{
    if (!element.Attribute("name"))
        return nullptr;
    const std::string kind = element.ValueStr();
    if (kind == "Texture")
        return new LoTexture(element);
    if (kind == "Effect")
        return new LoEffect(element);
    if (kind == "Symbol")
        return new LoSymbol(element);
    if (kind == "Animation")
        return new LoAnimation(element);
    return nullptr;
}

void SetLayerObjectFactory(LayerObjectFactory factory)
{
    // Affects objects made from now on, so it has to be installed before a layer set is read.
    layerObjectFactory = factory;
}

// An installed factory decides alone: if it returns null the element is skipped, and
// CreateLayerObject is not tried as a second choice.
LayerObject* MakeLayerObject(const TiXmlElement& element)
{
    return layerObjectFactory ? layerObjectFactory(element) : CreateLayerObject(element);
}
