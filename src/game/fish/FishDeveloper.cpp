// The fish's developer displays (global "devMode" only): the model's box and the fish's size while
// B is held, the path's vectors and the model's shifts while X is held. Drawn with the fish's
// extras, in screen space over the tank.
#include "game/fish/Fish.h"

#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "game/data/ThreeD.h"
#include "game/fish/FishPath.h"
#include "game/fish/FishWorld.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/scene/ModelAnimation.h"
#include "render/scene/ModelNode.h"

#include <algorithm>
#include <string>

namespace
{
bool KeyHeld(int key)
{
    return Core::GetInputSystem().GetKeyState(key);
}

FPoint Screen(const math::Vector3& p)
{
    return FishWorld::View().Get2DScreenPosFrom3DSpacePos(p);
}

void Square(const FPoint& at, float half, const Color& colour)
{
    Render::BeginColor(colour);
    Render::DrawRect(at.x - half, at.y - half, 2.0f * half, 2.0f * half);
    Render::EndColor();
}

void Line(const FPoint& from, const FPoint& to, const Color& colour)
{
    Render::BeginColor(colour);
    Render::DrawLine(from, to);
    Render::EndColor();
}
} // namespace

void Fish::UpdateDeveloperDisplays()
{
    const bool developer = FishWorld::GlobalBool("devMode", false);
    const bool box = developer && KeyHeld('B');
    const bool vectors = developer && KeyHeld('X');
    if (box && !_developerBox)
    {
        // Where the fish is on the screen as the pointer reads it, for a tester to click it, its
        // height over the floor and where its shadow lies on the floor.
        const math::Vector3 p = _path ? _path->GetPosition() : math::Vector3(0.0f, -1.0f, 0.0f);
        const FPoint at = _path ? Screen(p) : FPoint(-1.0f, -1.0f);
        const FPoint shadow = _path ? Screen(math::Vector3(p.x, 0.0f, p.z)) : FPoint(-1.0f, -1.0f);
        auto whole = [](float v) { return std::to_string(static_cast<int>(v)); };
        WriteMessage("Fish: developer box of " + _fishName + " at " + whole(at.x) + ", " + whole(at.y) + "; height " +
                     whole(p.y) + ", shadow at " + whole(shadow.x) + ", " + whole(shadow.y));
    }
    if (vectors && !_developerVectors)
        WriteMessage("Fish: developer vectors of " + _fishName);
    _developerBox = box;
    _developerVectors = vectors;
}

void Fish::DrawDeveloperDisplays()
{
    if ((!_developerBox && !_developerVectors) || !Render::device || !_path)
        return;
    ThreeD& view = FishWorld::View();
    view.EndProjection();
    Render::device->UnbindTextures(false);
    const math::Vector3 position = _path->GetPosition();
    const FPoint at = Screen(position);
    if (_developerBox && _model && !_model->IsEmpty())
    {
        // The model's box: its eight corners through the node's world transform, joined along
        // the twelve edges.
        const SceneGraph::ModelNodePtr& node = _model->GetModel();
        const auto& box = node->GetBoundingBox();
        FPoint corners[8];
        for (int i = 0; i < 8; ++i)
        {
            const math::Vector3 corner((i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                                       (i & 4) ? box.max.z : box.min.z);
            corners[i] = Screen(corner.Transform(node->GetWorldTransform()));
        }
        const Color cyan(0, 255, 255, 255);
        for (int i = 0; i < 8; ++i)
            for (int bit : {1, 2, 4})
                if (!(i & bit))
                    Line(corners[i], corners[i | bit], cyan);
    }
    if (_developerVectors)
    {
        // Where the panels and effects are placed: the eyes (green), the throat (blue), the mouth
        // (red), the balloon's anchor (yellow); the facing direction as a white line.
        Square(at, 3.0f, Color(255, 255, 255, 255));
        Square(Screen(_path->GetEyesPosition()), 3.0f, Color(0, 255, 0, 255));
        Square(Screen(_path->GetThroatPosition()), 3.0f, Color(0, 128, 255, 255));
        Square(Screen(_path->GetMouthPosition()), 3.0f, Color(255, 0, 0, 255));
        const math::Vector3 balloon = position + _path->GetBalloonShift();
        Square(Screen(balloon), 4.0f, Color(255, 255, 0, 255));
        Line(at, Screen(balloon), Color(255, 255, 0, 255));
        Line(at, Screen(position + _path->FaceDirection() * 60.0f), Color(255, 255, 255, 255));
    }
    Render::BeginColor(Color(255, 255, 255, 255));
    if (_developerBox)
        _path->PrintSize(FPoint(at.x, at.y + 30.0f), _fishName);
    view.BeginProjection();
    if (_developerVectors)
        _path->PrintShifts();
    Render::EndColor();
}
