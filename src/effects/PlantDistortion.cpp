/*
 * Bends a sprite's grid through a chain of bones stirred by the mouse. The constructor adds one
 * bone per grid row, mouse moves push the chain while the sprite is hovered, and Update advances
 * the bones before it runs the grid pass. UpdatePointPosition then turns the state of a bone into
 * the offset of one grid point.
 */
#include "effects/PlantDistortion.h"

#include "Core/Xml.h"
#include "render/VertexBuffer.h"

#include <algorithm>

SEDM_Plant::SEDM_Plant(const GridMeshPtr& grid, const FPoint& globalPosition, const TiXmlElement* element)
    : SE_DistortionMouse(grid, globalPosition, element)
{
    _push = FPoint(Xml::ElemFloatAttrOr(element, "vector_x", 1), Xml::ElemFloatAttrOr(element, "vector_y", 0))
                .Normalized();
    const int first = Xml::ElemIntAttrOr(element, "firstAngle", 10);
    const int mul = Xml::ElemIntAttrOr(element, "nextAngleMul", 2);
    const int limLeft = Xml::ElemIntAttrOr(element, "nextAngleLimLeft", 15);
    const int limRight = Xml::ElemIntAttrOr(element, "nextAngleLimRight", 15);
    const IRect rect = _grid ? _grid->rect : IRect();
    _bones.reset(new BoneSystem(rect.x, rect.y, rect.width, rect.height, globalPosition.x, globalPosition.y));
    // The values grow with the row up to a cap: with the defaults row 5 gives 10 + 10 = 20 and row
    // 8 gives 10 + 15 = 25. The std::max keeps a negative limit away from std::clamp, whose upper
    // bound must not lie below the lower one.
    for (int r = 0; r < _rows; ++r)
        _bones->AddBone(float(first + std::clamp(r * mul, 0, std::max(0, limLeft))),
                        float(first + std::clamp(r * mul, 0, std::max(0, limRight))));
    _positionsEveryFrame = true;
}

void SEDM_Plant::Update(float dt)
{
    _bones->Update(dt);
    RunOwnPass(dt);
}

void SEDM_Plant::SetGlobalPosition(const FPoint& position)
{
    SE_DistortionAnim::SetGlobalPosition(position);
    _bones->SetGlobalPosition(position);
}

void SEDM_Plant::OnMouseHover()
{
    _bones->SetHover();
    _isHovered = true;
}

void SEDM_Plant::OnMouseOutside()
{
    _bones->ClearHover();
    _isHovered = false;
}

void SEDM_Plant::MouseMove(const IPoint& p)
{
    const FPoint delta(float(p.x - _last.x), float(p.y - _last.y));
    if (_isHovered)
        _bones->MouseMove(p, FPoint(_push.x * delta.x, _push.y * delta.y));
    // Tracked outside hover too, so the first push after entering covers one mouse step, not the
    // way since the last hover.
    _last = p;
}

void SEDM_Plant::UpdatePointPosition(float, int i, int j)
{
    if (!_grid)
        return;
    const int count = int(_bones->GetBones().size());
    // The divisions below need two bones and two rows.
    if (count < 2 || _rows < 2)
        return;
    const float l = float(_grid->rect.height) / float(count - 1);
    const float rowHeight = float(_grid->rect.height) / float(_rows - 1);
    const float o = (float(i) - float(_columns - 1) / 2.0f) * l;
    const int h = std::min(count - 1, int(float(count) / float(_rows) * float(j)));
    // A bone at the base angle gives no turn; one that is 0.4 radians off turns the point by 0.1.
    const float m = (_bones->GetBoneDirection(h) - _baseAngle) * 0.25f;
    const FPoint r = FPoint(float(i) + o, 0.0f).Rotated(m);
    const BoneSystem::Bone& bone = _bones->GetBones()[size_t(h)];
    WriteOffset(i, j, FPoint(bone.position.x * l + r.x - o, (bone.position.y - float(h)) * rowHeight + r.y));
}
