// The fish's developer displays (global "devMode" only): the model's box and the fish's size while
// B is held, the path's vectors and the model's shifts while X is held. Drawn with the fish's
// extras, in screen space over the tank.
#include "game/fish/Fish.h"

#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "game/data/ThreeD.h"
#include "game/fish/FishPath.h"
#include "game/fish/FishWorld.h"
#include "platform/VirtualKeys.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/scene/ModelAnimation.h"
#include "render/scene/ModelNode.h"

#include <algorithm>
#include <cmath>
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
    // A posed fish is drawn at the developer point, away from its path: its anchors are shown
    // where its model is.
    const math::Vector3 swimming = _path->GetPosition();
    const math::Vector3 position = _path->IsDeveloperPose() ? _path->GetDeveloperPoint() : swimming;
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
        Square(Screen(position + (_path->GetThroatPosition() - swimming)), 3.0f, Color(0, 128, 255, 255));
        Square(Screen(position + (_path->GetMouthPosition() - swimming)), 3.0f, Color(255, 0, 0, 255));
        const math::Vector3 balloon = position + _path->GetBalloonShift();
        Square(Screen(balloon), 4.0f, Color(255, 255, 0, 255));
        Line(at, Screen(balloon), Color(255, 255, 0, 255));
        Line(at, Screen(position + _path->FaceDirection() * 60.0f), Color(255, 255, 255, 255));
    }
    Render::BeginColor(Color(255, 255, 255, 255));
    if (_developerBox)
        _path->PrintSize(FPoint(at.x, at.y + 30.0f), _fishName);
    view.BeginProjection();
    // The shifts stand at one place of the screen: while a fish is posed, only its own.
    if (_developerVectors && (!developerPosed || developerPosed == this))
        _path->PrintShifts();
    Render::EndColor();
}

Fish* Fish::developerPosed = nullptr;
Fish* Fish::developerPoseClaim = nullptr;
float Fish::developerPoseClaimDistance = 0.0f;

void Fish::UpdateDeveloperPose()
{
    const bool developer = FishWorld::GlobalBool("devMode", false) && !_displayOnly && _path;
    if (!developer)
    {
        if (developerPosed == this)
            developerPosed = nullptr;
        if (developerPoseClaim == this)
            developerPoseClaim = nullptr;
        _developerPose = false;
        std::fill(std::begin(_poseKeys), std::end(_poseKeys), false);
        return;
    }
    // With Control, so that a P typed into a text box over the tank poses nothing.
    const bool p = KeyHeld('P') && Core::GetInputSystem().IsControlDown();
    if (p && !_poseKeys[0] && !developerPosed)
    {
        // Every fish sees the key go down in the same frame; the one nearest the pointer keeps
        // the claim and takes the pose when the key is let go.
        const FPoint at = Screen(_path->GetPosition());
        const IPoint mouse = Core::GetInputSystem().GetMousePos();
        const float distance = std::hypot(at.x - static_cast<float>(mouse.x), at.y - static_cast<float>(mouse.y));
        if (!developerPoseClaim || distance < developerPoseClaimDistance)
        {
            developerPoseClaim = this;
            developerPoseClaimDistance = distance;
        }
    }
    if (!p && _poseKeys[0])
    {
        if (developerPosed == this)
        {
            developerPosed = nullptr;
            _developerPose = false;
            WriteMessage("Fish: developer pose of " + _fishName + " off");
        }
        else if (developerPoseClaim == this)
        {
            developerPoseClaim = nullptr;
            developerPosed = this;
            _developerPose = true;
            // Side on, so that the anchors can be fitted along the body.
            _developerYaw = 0.0f;
            _developerTilt = 0.0f;
            WriteMessage("Fish: developer pose of " + _fishName + " on");
        }
    }
    _poseKeys[0] = p;
}

void Fish::ReportDeveloperPose()
{
    if (!_path)
        return;
    // What a pose key changed, once it is let go.
    static const int KEYS[7] = {Platform::VK_HOME, Platform::VK_END, 'C', 'E', 'T', 'M', 'B'};
    for (int i = 0; i < 7; ++i)
    {
        const bool held = KeyHeld(KEYS[i]);
        if (!held && _poseKeys[i + 1] && _developerPose)
        {
            if (i < 2)
                WriteMessage("Fish: developer depth of " + _fishName + " " +
                             std::to_string(static_cast<int>(std::lround(_path->GetDeveloperDepth()))));
            else
                WriteMessage("Fish: developer " + _fishName + " " + _path->DescribeShift(i - 2));
        }
        _poseKeys[i + 1] = held;
    }
}
