#pragma once

#include "effects/Sprite2D_Eff.h"

#include <string>
#include <vector>

class TiXmlElement;

// Reads sprite trees and their effects from XML elements of background, level and popup files,
// with the presets of one file and the sprites others may follow (affectors). Does not own the
// elements: the caller's document must outlive it. Main thread only.
class SpriteLoader
{
  public:
    SpriteLoader();
    ~SpriteLoader();

    // Empty when the element has no "name".
    Sprite2DPtr ReadSpriteTree(const TiXmlElement* element);
    // The top sprite made with the atlas constructors; its descendants as ReadSpriteTree.
    Sprite2DPtr ReadSpriteTreeEx(const TiXmlElement* element, const std::string& atlasName);
    void ReadSpriteEffects(const Sprite2D_EffPtr& sprite, const TiXmlElement* element);

    const TiXmlElement* ResolveSpritePreset(const TiXmlElement* element) const;
    const TiXmlElement* FindSpritePreset(const TiXmlElement* element) const;
    const TiXmlElement* ResolveEffectPreset(const TiXmlElement* element) const;
    const TiXmlElement* FindEffectPreset(const TiXmlElement* element) const;
    DisplayObject2DPtr FindAffector(const std::string& name) const;
    void AddSpritePreset(const TiXmlElement* element);
    void AddEffectPreset(const TiXmlElement* element);

  private:
    Sprite2DPtr ReadSprite(const TiXmlElement* element, const std::string* atlasName);

    std::vector<const TiXmlElement*> _spritePresets;
    std::vector<const TiXmlElement*> _effectPresets;
    std::vector<DisplayObject2DPtr> _affectors;
};
