#pragma once

#include "effects/BoneChain.h"
#include "effects/SpriteEffects.h"

#include <boost/shared_ptr.hpp>

// Bends the sprite's grid like a plant stirred by the mouse, one bone per grid row
// ("DistortionMouse" "plant", "attributes" "EffectPlant").
class SEDM_Plant final : public SE_DistortionMouse
{
  public:
    SEDM_Plant(const GridMeshPtr& grid, const FPoint& globalPosition, const TiXmlElement* element);
    void Update(float dt) override;
    void UpdatePointPosition(float dt, int i, int j) override;
    void SetGlobalPosition(const FPoint& position) override;
    void MouseMove(const IPoint& point) override;
    void OnMouseHover() override;
    void OnMouseOutside() override;

    const BoneSystem& GetBones() const { return *_bones; }

  private:
    boost::shared_ptr<BoneSystem> _bones;
    float _baseAngle = 1.5707964f;
    IPoint _last = IPoint(-1, -1);
    bool _isHovered = false;
    FPoint _push;
};
