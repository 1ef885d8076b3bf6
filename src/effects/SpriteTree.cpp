/*
 * Turns XML sprite elements into a tree of sprites with their effects. Each element is first
 * swapped for its preset if it refers to one; its children are then read, the node is created and
 * configured, its effects are attached, and the children are added last. The loader keeps the
 * presets and the affectors found so far, so presets must be added before reading, and a sprite
 * can follow just those affectors that were registered before its own lookup.
 */
#include "effects/SpriteTree.h"

#include "Core/Log.h"
#include "Core/Xml.h"
#include "Core/math/MathUtils.h"
#include "effects/BlinkEffect.h"
#include "effects/DistortionEffect.h"
#include "effects/MouseDistortionEffect.h"
#include "effects/MouseRotationEffect.h"
#include "effects/PlantDistortion.h"
#include "effects/RayEffect.h"
#include "effects/RotationEffect.h"
#include "effects/ScaleEffect.h"
#include "effects/SpriteAnimation.h"
#include "effects/WaveEffect.h"

namespace
{
int AnchorIndex(const std::string& align)
{
    // The position of a word is used as an index into the sprite's anchor points, so this order
    // must match theirs. An unknown or missing word gives -1, which leaves the offset alone.
    static const char* const words[] = {"left_top",      "right_top",    "bottom_right", "center",
                                        "center_top",    "center_bottom", "center_left", "center_right"};
    for (int k = 0; k < 8; ++k)
        if (align == words[k])
            return k;
    return -1;
}

std::string Tag(const TiXmlElement* element)
{
    return element->ValueStr();
}
} // namespace

SpriteLoader::SpriteLoader() = default;
SpriteLoader::~SpriteLoader() = default;

void SpriteLoader::AddSpritePreset(const TiXmlElement* element)
{
    // The element is kept as a bare pointer, so its XML document must stay alive and unchanged for
    // as long as this loader reads sprites.
    if (element)
        _spritePresets.push_back(element);
}

void SpriteLoader::AddEffectPreset(const TiXmlElement* element)
{
    if (element)
        _effectPresets.push_back(element);
}

const TiXmlElement* SpriteLoader::FindSpritePreset(const TiXmlElement* element) const
{
    const std::string preset = Xml::ElemStringAttrOr(element, "preset", "");
    // The first preset with a matching name wins over later duplicates. With no match the element
    // stands for itself.
    for (const TiXmlElement* p : _spritePresets)
        if (Xml::ElemStringAttrOr(p, "name", "") == preset)
            return p;
    return element;
}

const TiXmlElement* SpriteLoader::ResolveSpritePreset(const TiXmlElement* element) const
{
    // A non-empty name makes the element a sprite of its own, even if it also has a preset
    // attribute. For example, preset "fish" without a name is looked up, while name "eye" with
    // preset "fish" is read as it stands.
    const bool refers = Xml::ElemHasAttr(element, "name") || Xml::ElemHasAttr(element, "preset");
    if (refers && Xml::ElemStringAttrOr(element, "name", "").empty())
        return FindSpritePreset(element);
    return element;
}

const TiXmlElement* SpriteLoader::FindEffectPreset(const TiXmlElement* element) const
{
    const std::string preset = Xml::ElemStringAttrOr(element, "preset", "");
    for (const TiXmlElement* p : _effectPresets)
        if (Xml::ElemStringAttrOr(p, "name", "") == preset)
            return p;
    return element;
}

const TiXmlElement* SpriteLoader::ResolveEffectPreset(const TiXmlElement* element) const
{
    // Unlike for sprites, the preset attribute alone decides here; a name on the element does not
    // block the lookup.
    return Xml::ElemHasAttr(element, "preset") ? FindEffectPreset(element) : element;
}

DisplayObject2DPtr SpriteLoader::FindAffector(const std::string& name) const
{
    // Affectors are searched in the order they were registered, so the earliest of two with the
    // same name is returned.
    for (const DisplayObject2DPtr& a : _affectors)
        if (a->GetName() == name)
            return a;
    return DisplayObject2DPtr();
}

Sprite2DPtr SpriteLoader::ReadSpriteTree(const TiXmlElement* element)
{
    return ReadSprite(element, nullptr);
}

Sprite2DPtr SpriteLoader::ReadSpriteTreeEx(const TiXmlElement* element, const std::string& atlasName)
{
    // The name is passed by address, with null meaning no atlas. The pointer is used just during
    // this call, so the caller's string need not live longer.
    return ReadSprite(element, &atlasName);
}

Sprite2DPtr SpriteLoader::ReadSprite(const TiXmlElement* source, const std::string* atlasName)
{
    if (!source)
        return Sprite2DPtr();
    // The preset replaces the element entirely. Position, scale, children and effects all come
    // from the preset, and nothing is merged from the element that refers to it.
    const TiXmlElement* element = ResolveSpritePreset(source);

    // Reading children first registers their affectors before this node looks for its own. A
    // parent can therefore follow its child, and a later sibling an earlier one, but a child
    // cannot find its parent.
    std::vector<Sprite2DPtr> children;
    for (const TiXmlElement* c = element->FirstChildElement("Sprite"); c; c = c->NextSiblingElement("Sprite"))
        children.push_back(ReadSpriteTree(c));

    const TiXmlElement* effects = element->FirstChildElement("Effects");
    const TiXmlElement* attributes = element->FirstChildElement("attributes");
    const TiXmlElement* animation = element->FirstChildElement("Animation");
    const std::string attributesType = Xml::ElemStringAttrOr(attributes, "type", "");
    // An effect-capable node is needed for an Effects element or for attributes of a type other
    // than these two; other sprites get the plain class.
    const bool hasEffects =
        effects || (attributes && attributesType != "Shadow" && attributesType != "Empty");

    // An element without a name attribute yields no sprite, and the children read above are
    // dropped with it.
    if (!Xml::ElemHasAttr(element, "name"))
        return Sprite2DPtr();
    const std::string name = Xml::ElemStringAttr(element, "name");
    const std::string texture = Xml::ElemStringAttrOr(element, "texture", "");
    const float y = Xml::ElemFloatAttrOr(element, "y", 0.0f);
    const float x = Xml::ElemFloatAttrOr(element, "x", 0.0f);
    const FPoint position(x, y);

    Sprite2DPtr node;
    Sprite2D_EffPtr effectNode;
    if (hasEffects)
    {
        // An animation takes precedence over the atlas, and the atlas over a plain texture. The
        // plain sprite branches below keep the same precedence but first set apart a sprite with
        // no texture.
        if (animation)
            effectNode.reset(new Sprite2D_Eff(name, texture, position, animation));
        else if (atlasName)
            effectNode.reset(new Sprite2D_Eff(name, texture, position, *atlasName));
        else
            effectNode.reset(new Sprite2D_Eff(name, texture, position));
        // Both pointers share one object: the common settings go through node, the effects through
        // effectNode.
        node = effectNode;
    }
    else if (animation)
        node.reset(new Sprite2D(name, texture, position, animation));
    else if (texture.empty())
        node.reset(new Sprite2D(name, position));
    else if (atlasName)
        node.reset(new Sprite2D(name, texture, position, *atlasName));
    else
        node.reset(new Sprite2D(name, texture, position));

    const float scale = Xml::ElemFloatAttrOr(element, "scale", 1.0f);
    const float scaleX = Xml::ElemFloatAttrOr(element, "scaleX", 1.0f);
    const float scaleY = Xml::ElemFloatAttrOr(element, "scaleY", 1.0f);
    // A uniform scale other than 1 overrides the separate axes: scale 2 with scaleX 3 gives 2 on
    // both. An explicit scale of 1 counts as absent, so scaleX and scaleY then apply.
    if (scale != 1.0f)
        node->scaleX = node->scaleY = scale;
    else
    {
        node->scaleX = scaleX;
        node->scaleY = scaleY;
    }
    // The bounds come first and the value last, so an alpha of 1.5 becomes 1.
    node->alpha = math::Clamp(0.0f, 1.0f, Xml::ElemFloatAttrOr(element, "alpha", 1.0f));
    node->SetRotationDegrees(Xml::ElemIntAttrOr(element, "rotation", 0));
    if (Xml::ElemStringAttrOr(element, "blending", "alpha") == "add")
        node->normalBlending = 0;
    node->color = Color(Xml::ElemStringAttrOr(element, "color", "#FFFFFF"));
    node->SetUpgradeName(Xml::ElemStringAttrOr(element, "upgrade", ""));
    // Sprites without a picture must skip this, as there is nothing to set the wrap mode on.
    if (node->HasPicture())
        node->GetPicture()->SetRepeat(Xml::ElemStringAttrOr(element, "adress", "clamp") == "repeat");
    const int anchor = AnchorIndex(Xml::ElemStringAttrOr(element, "align", ""));
    if (anchor >= 0)
        node->offset = node->offset + node->GetAnchorPoints()[size_t(anchor)];
    // Added on top of the anchor: a node at offset (0, 0) with anchor (50, 20) and offset_x 5 ends
    // at (55, 20).
    node->offset = node->offset + FPoint(Xml::ElemFloatAttrOr(element, "offset_x", 0.0f),
                                         Xml::ElemFloatAttrOr(element, "offset_y", 0.0f));
    // The inheritance flags are touched just when the attribute says otherwise, so an absent
    // attribute keeps the sprite's own default.
    if (!Xml::ElemBoolAttrOr(element, "parent_rotation", true))
        node->inheritRotation = false;
    if (!Xml::ElemBoolAttrOr(element, "parent_scale", true))
        node->inheritScale = false;
    if (Xml::ElemBoolAttrOr(element, "rotate_parent", false))
        node->rotatesParent = true;
    // Registration comes before the lookup below, so a sprite that names itself is found there;
    // the self check depends on this.
    if (Xml::ElemBoolAttrOr(element, "is_affector", false))
        _affectors.push_back(node);
    const std::string affectorName = Xml::ElemStringAttrOr(element, "affector", "");
    if (!affectorName.empty())
    {
        const bool copyScale = Xml::ElemBoolAttrOr(element, "affector_scale", false);
        const bool copyRotation = Xml::ElemBoolAttrOr(element, "affector_rotation", false);
        const bool copyAlpha = Xml::ElemBoolAttrOr(element, "affector_alpha", false);
        DisplayObject2DPtr affector = FindAffector(affectorName);
        if (!affector)
            LogWarning("Sprite \"" + name + "\": affector \"" + affectorName + "\" not found");
        else if (affector == node)
        {
            // A sprite following itself would own itself and never be freed.
            LogWarning("Sprite \"" + name + "\": cannot be its own affector");
            affector.reset();
        }
        // Also reached when the lookup failed or was rejected, in which case the pointer is empty.
        node->SetAffector(affector, copyAlpha, copyRotation, copyScale);
    }

    if (effects && effectNode)
    {
        // Used for the tags whose effects accumulate on the sprite through an Add call, in
        // document order.
        auto each = [&](const char* tag) {
            for (const TiXmlElement* e = effects->FirstChildElement(tag); e; e = e->NextSiblingElement(tag))
                ReadSpriteEffects(effectNode, ResolveEffectPreset(e));
        };
        // Used for the tags that fill a single slot through a Set call; a second element with the
        // same tag is ignored.
        auto first = [&](const char* tag) {
            if (const TiXmlElement* e = effects->FirstChildElement(tag))
                ReadSpriteEffects(effectNode, ResolveEffectPreset(e));
        };
        // This sequence sets the order of creation, whatever the order in the XML. The distortions
        // must precede DistortionMouse, whose branch links the mouse effect to the distortions
        // already on the sprite.
        each("DistortionAnim");
        first("DistortionMouse");
        first("AlphaAnim");
        first("AlphaMouse");
        first("RotationAnim");
        first("RotationMouse");
        first("ScaleAnim");
        first("PosAlphaScale");
        each("Particles");
        first("AlphaScale");
        first("PositionAnim");
    }

    // Entries are empty where a child had no name. The others are attached in document order.
    for (const Sprite2DPtr& child : children)
        if (child)
            node->AddChild(child);
    return node;
}

void SpriteLoader::ReadSpriteEffects(const Sprite2D_EffPtr& sprite, const TiXmlElement* element)
{
    if (!sprite || !element)
        return;
    // The tag is taken from the resolved element, so for a preset it is the preset's own tag that
    // selects the branch.
    const std::string tag = Tag(element);
    // During ReadSprite the sprite has not been added to its parent yet, so this is the position
    // known at that moment, not the final place in the tree.
    const FPoint global = sprite->GetStoredGlobalPosition();
    const IRect rect = sprite->GetRect();

    if (tag == "DistortionAnim")
    {
        // The grid has to exist before the effect is constructed, because the effect's base class
        // copies the column and row counts from it. It is built even if the type below matches
        // nothing.
        sprite->BuildDistortionGrid(element);
        const GridMeshPtr grid = sprite->GetDistortion();
        const std::string type = Xml::ElemStringAttrOr(element, "type", "");
        if (type == "wave")
            sprite->AddDistortion(SE_DistortionAnimPtr(new SEDA_Wave(grid, global, element)));
        else if (type == "distort")
            sprite->AddDistortion(SE_DistortionAnimPtr(new SEDA_Distort(grid, global, element)));
        else if (type == "caustics")
            sprite->AddDistortion(SE_DistortionAnimPtr(new SEDA_Caustics(grid, global, element)));
        else if (type == "caustics_over")
            sprite->AddDistortion(SE_DistortionAnimPtr(new SEDA_CausticsOver(grid, global, element)));
        else if (type == "flag")
            sprite->AddDistortion(SE_DistortionAnimPtr(new SEDA_Flag(grid, global, element)));
        return;
    }
    if (tag == "DistortionMouse")
    {
        sprite->BuildDistortionGrid(element);
        const GridMeshPtr grid = sprite->GetDistortion();
        const std::string type = Xml::ElemStringAttrOr(element, "type", "");
        if (type == "hide")
        {
            sprite->SetDistortionMouse(SE_DistortionMousePtr(new SEDM_Hide(grid, global, element)));
            // Linking follows the setter, since it works on the mouse effect now held by the
            // sprite. The lantern type is set without this step.
            sprite->LinkDistortions();
        }
        else if (type == "plant")
        {
            sprite->SetDistortionMouse(SE_DistortionMousePtr(new SEDM_Plant(grid, global, element)));
            sprite->LinkDistortions();
        }
        else if (type == "lantern")
            sprite->SetDistortionMouse(SE_DistortionMousePtr(new SEDM_Lantern(grid, global, element)));
        else if (type == "lenta")
        {
            sprite->SetDistortionMouse(SE_DistortionMousePtr(new SEDM_Lenta(grid, global, element)));
            sprite->LinkDistortions();
        }
        return;
    }
    // A type that its tag does not know leaves the sprite unchanged.
    const std::string type = Xml::ElemStringAttrOr(element, "type", "");
    if (tag == "AlphaAnim")
    {
        if (type == "blink")
            sprite->SetAlphaAnim(SE_AlphaAnimPtr(new SEAA_Blink(element)));
        else if (type == "alpha")
            sprite->SetAlphaAnim(ReadAlphaAnimation(element));
    }
    else if (tag == "AlphaMouse")
    {
        if (type == "blink")
            sprite->SetAlphaMouse(SE_AlphaMousePtr(new SEAM_Blink(element)));
    }
    else if (tag == "PosAlphaScale")
    {
        if (type == "caustic_ray")
            sprite->SetPosAlphaScale(SE_PosAlphaScalePtr(new SEPAS_CausticRay(element)));
    }
    else if (tag == "RotationAnim")
    {
        if (type == "circle")
            sprite->SetRotationAnim(SE_RotationAnimPtr(new SERA_Circle(element)));
        else if (type == "swing")
            sprite->SetRotationAnim(SE_RotationAnimPtr(new SERA_Swing(element)));
        else if (type == "rotation")
            sprite->SetRotationAnim(ReadRotationAnimation(element));
    }
    else if (tag == "RotationMouse")
    {
        if (type == "swing")
            sprite->SetRotationMouse(SE_RotationMousePtr(new SERM_Swing(global, rect, element)));
        else if (type == "follow")
            sprite->SetRotationMouse(SE_RotationMousePtr(new SERM_Follow(global, rect, element)));
    }
    else if (tag == "ScaleAnim")
    {
        if (type == "wink")
            sprite->SetScaleAnim(SE_ScaleAnimPtr(new SESA_Wink(element)));
        else if (type == "scale")
            sprite->SetScaleAnim(ReadScaleAnimation(element));
    }
    else if (tag == "AlphaScale")
    {
        if (type == "wink")
            sprite->SetAlphaScale(SE_AlphaScalePtr(new SEAS_Wink(element)));
    }
    else if (tag == "PositionAnim")
    {
        if (type == "position")
            sprite->SetPositionAnim(ReadPositionAnimation(element));
        else if (type == "path")
            sprite->SetPositionAnim(ReadPathAnimation(element));
    }
    else if (tag == "attributes")
    {
        // Here one type name selects the whole set of effects, and some types install two.
        // EffectLentaWave, for instance, adds a wave and a lenta mouse effect on the same grid.
        const bool isDistortion = type == "EffectWave" || type == "EffectLenta" || type == "EffectLentaWave" ||
                                  type == "EffectPlant" || type == "EffectCaustics" || type == "EffectCausticsAdd";
        // The other types, such as Swing or LightRays, deform nothing, so no grid is built for
        // them and the pointer fetched below goes unused.
        if (isDistortion)
            sprite->BuildDistortionGrid(element);
        const GridMeshPtr grid = sprite->GetDistortion();
        // A separate test, not part of the chain that follows, so the wave is already on the
        // sprite when the mouse effect is linked.
        if (type == "EffectWave" || type == "EffectLentaWave" || type == "EffectPlant")
            sprite->AddDistortion(SE_DistortionAnimPtr(new SEDA_Wave(grid, global, element)));
        if (type == "EffectLenta" || type == "EffectLentaWave")
        {
            sprite->SetDistortionMouse(SE_DistortionMousePtr(new SEDM_Lenta(grid, global, element)));
            sprite->LinkDistortions();
        }
        else if (type == "EffectPlant")
        {
            sprite->SetDistortionMouse(SE_DistortionMousePtr(new SEDM_Plant(grid, global, element)));
            sprite->LinkDistortions();
        }
        else if (type == "EffectCaustics" || type == "EffectCausticsAdd")
        {
            // The additive type reads its own set of attributes: speed comes from "speed_add"
            // instead of "speed". The defaults are the same for both.
            const std::string s = type == "EffectCaustics" ? "" : "_add";
            const float shiftY = Xml::ElemFloatAttrOr(element, "shift_y" + s, 0.04f);
            const float shiftX = Xml::ElemFloatAttrOr(element, "shift_x" + s, 0.01f);
            const float multiplier = Xml::ElemFloatAttrOr(element, "multiplier" + s, 0.25f);
            const float intensity = Xml::ElemFloatAttrOr(element, "intensity" + s, 2.0f);
            const float dy = Xml::ElemFloatAttrOr(element, "dy" + s, 1.0f);
            const float dx = Xml::ElemFloatAttrOr(element, "dx" + s, 1.0f);
            const float speed = Xml::ElemFloatAttrOr(element, "speed" + s, 1.0f);
            // Seven floats in a row follow the blend word, so the compiler would not notice two of
            // them swapped. The order is speed, dx, dy, intensity, multiplier, shiftX, shiftY.
            sprite->AddDistortion(SE_DistortionAnimPtr(new SEDA_CausticsOver(
                grid, global, type == "EffectCaustics" ? "alpha" : "add", speed, dx, dy, intensity, multiplier,
                shiftX, shiftY)));
        }
        else if (type == "LightRays")
            sprite->SetPosAlphaScale(SE_PosAlphaScalePtr(new SEPAS_CausticRay(element)));
        else if (type == "Swing")
            sprite->SetRotationMouse(SE_RotationMousePtr(new SERM_Swing(global, rect, element)));
        else if (type == "Waves")
            sprite->SetFullEffect(SE_FullPtr(new SEF_Waves(global, rect, element)));
        else if (type == "ParticleEmitter")
        {
            const std::string effectName = Xml::ElemStringAttrOr(element, "effect_name", "");
            // Without an effect name there is nothing to emit, so no emitter is added.
            if (!effectName.empty())
            {
                const FPoint offset(Xml::ElemFloatAttrOr(element, "off_x", 0.0f),
                                    Xml::ElemFloatAttrOr(element, "off_y", 0.0f));
                // A missing delay becomes 0, which makes the emitter play its effect once without
                // repeating.
                sprite->AddParticleAnim(SE_ParticleAnimPtr(
                    new SE_ParticleAnim(effectName, offset, Xml::ElemFloatAttrOr(element, "delay", 0.0f))));
            }
        }
    }
    else if (tag == "Particles")
        sprite->AddParticleAnim(SE_ParticleAnimPtr(new SE_ParticleAnim(element)));
}
