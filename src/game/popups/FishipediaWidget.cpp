/*
 * Renders one fish species into an off-screen target during Update and shows that picture,
 * mirrored, in Draw. Messages choose the species and set two scale factors, the arcball turns
 * mouse drags into a rotation, and the next Update combines them all into the model's transform. A
 * click is resolved by redrawing the model in a flat colour and reading the pixel under the
 * pointer, so it depends on the transform that Update last set. A press and a release on the fish
 * start the species' trick, and presses and drags are ignored until Update sees that animation
 * end.
 */
#include "game/popups/FishipediaWidget.h"

#include <cstdio>

#include "Core/Color.h"
#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/Message.h"
#include "game/data/GameInfo.h"
#include "game/fish/Eyes.h"
#include "game/fish/Face.h"
#include "game/fish/FinsAndTail.h"
#include "game/fish/GlobalAnimations.h"
#include "game/fish/PickDrawing.h"
#include "game/widgets/WidgetSupport.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/ShaderProgram.h"
#include "render/Target.h"
#include "render/scene/Animation.h"
#include "render/scene/ModelAnimation.h"
#include "render/scene/ModelNode.h"
#include "resources/ResourceRegistry.h"

#include <cstdlib>

namespace
{
// Doubles from 1 until n is reached: 1024 stays 1024, 1025 gives 2048, and zero or a negative n
// gives 1. An n above 2^30 would overflow the int.
int PowerOfTwo(int n)
{
    int p = 1;
    while (p < n)
        p *= 2;
    return p;
}

// A layer that is not found gives null, so callers test the result before they use it.
GUI::Widget* LayerWidget(const std::string& layerName, const std::string& widgetName)
{
    Layer* layer = Core::GetGUIManager().getLayer(layerName);
    return layer ? layer->getWidget(widgetName) : nullptr;
}
} // namespace

FishipediaWidget::FishipediaWidget(const std::string& widgetName, const TiXmlElement* element)
    : GUI::Widget(widgetName, element)
{
    _initialRotation.RotationYawPitchRoll(-0.6f, -0.3f, 0.2f);
    if (Render::device)
    {
        // The drag area is taken from the screen size once, at construction.
        _arcBall.SetBounds(Render::device->GetScreenWidth(), Render::device->GetScreenHeight());
        // On a device that cannot skin, _pickShader stays null and PickFish passes that null on to
        // the drawing helper.
        if (Render::device->CanSkin(0))
            _pickShader = Core::ResourceRegistry::Instance().GetShader("FishPick");
    }
}

FishipediaWidget::~FishipediaWidget()
{
    if (_target && Render::device)
        Render::device->DeleteRenderTarget(_target);
}

bool FishipediaWidget::HasModel() const
{
    return _model && !_model->IsEmpty();
}

void FishipediaWidget::ShowSpecies(int index)
{
    GameInfo* game = GameInfo::Current();
    // Valid indexes run from 0 to the count minus 1. A rejected index returns before any member is
    // changed.
    if (!game || index < 0 || index >= game->GetFishDescriptionCount())
    {
        WriteError("Fish view: no fish species " + std::to_string(index) + "; nothing is shown");
        return;
    }
    const FishDescription& description = game->GetFishDescription(index);
    // Update multiplies _rotation by the arcball's matrix, so both are reset here; resetting one
    // alone would carry the last fish's turn over to the new one.
    _rotation = _initialRotation;
    // Only the address is kept, so the description has to outlive its use by the size buttons and
    // by MouseUp.
    _description = &description;
    _speciesIndex = index;
    _arcBall.ResetRotation();
    _model = Core::ResourceRegistry::Instance().GetModelAnimation(description.animationId);
    _centreShift.Translation(description.centerShift);
    // The starting size equals the adult button's with its default factor of 3: a species of size
    // 0.5 is shown at 1.5.
    _sizeScale = 3.0f * description.size;
    if (!HasModel())
    {
        WriteError("Fish view: no model \"" + description.animationId + "\"");
        _rig.Release();
        return;
    }
    // The model's own animations are silenced before the rig is built, so that no weight left from
    // earlier mixes with the poses the rig sets.
    for (auto& entry : _model->GetModel()->GetAnimations())
    {
        entry.second->SetWeight(0.0f);
        entry.second->Stop();
    }
    // The rig has to be built before its face and fins are used in the next two calls.
    _rig.Build(_model, description.animationId, index, math::Vector3(0.0f, 0.0f, -1.0f));
    _rig.face->Set_STATE_BIG_SMILE(1.0f, 0.0f, 0.0f, -1.0f);
    _rig.fins->Set_STATE_NORMAL_MOVE(true, 1.0f, 0.0f);
}

void FishipediaWidget::AcceptMessage(const Message& message)
{
    if (message.is("set-current-fish"))
    {
        ShowSpecies(message.getIntegerParam());
        return;
    }
    if (message.is("AdultFishButton"))
    {
        // Without a species there is no base size to multiply, so the button does nothing. For a
        // size of 0.5 the default factors give 1.5 for the adult and 0.5 for the fry.
        if (_description)
            _sizeScale = _adultFactor * _description->size;
        return;
    }
    if (message.is("FryFishButton"))
    {
        if (_description)
            _sizeScale = _fryFactor * _description->size;
        return;
    }
    if (message.is("ScaleSlider"))
    {
        if (!_description)
            return;
        int v = 0;
        if (GUI::Widget* slider = LayerWidget("FishipediaLayer", "ScaleSlider"))
            v = std::atoi(slider->QueryState(Message("GetPos")).getData().c_str());
        // Positions 0, 50 and 100 become scales 0.5, 1.0 and 1.5. When the slider is not found v
        // stays 0, which gives 0.5.
        _userScale = 0.01f * static_cast<float>(v) + 0.5f;
        return;
    }
    if (message.is("Screen", "activate") && message.getIntegerParam() == 1)
    {
        // Position 50 is the one that maps to scale 1 (0.01 * 50 + 0.5). The scale is also set
        // directly below, so it is right even when the slider is not found.
        if (GUI::Widget* slider = LayerWidget("FishipediaLayer", "ScaleSlider"))
            slider->AcceptMessage(Message("SetPos", "50"));
        _userScale = 1.0f;
    }
}

int FishipediaWidget::Padding() const
{
    // Zero until the target exists. A 768-row target held in a 1024-row texture gives 256.
    return _target ? _target->textureHeight - _target->height : 0;
}

void FishipediaWidget::EnsureTarget()
{
    // The target is made on first need and then reused, so both Update and Draw can call this each
    // frame.
    if (_target || !Render::device)
        return;
    _target = Render::device->CreateRenderTarget(Render::device->GetScreenWidth(), Render::device->GetScreenHeight(),
                                                 true, false, true, 0);
}

void FishipediaWidget::Update(float dt)
{
    // The trick's end is noticed here by polling. Until the flag is cleared MouseDown and
    // MouseMove do nothing, and the fins go back to the normal swim at the same moment.
    if (_clickAnimation && _rig.IsBuilt() && _rig.globalAnimations->Finished())
    {
        _rig.fins->Set_STATE_NORMAL_MOVE(true, 1.0f, 0.0f);
        _clickAnimation = false;
    }
    if (!HasModel() || !Render::device)
    {
        if (_target && Render::device)
            Render::device->DeleteRenderTarget(_target);
        return;
    }
    const int w = Render::device->GetScreenWidth();
    const int h = Render::device->GetScreenHeight();
    const int g = Padding();
    math::Matrix4 arc, user, size, place;
    _arcBall.GetMatrix(arc);
    user.Scaling(_userScale, _userScale, _userScale);
    size.Scaling(_sizeScale, _sizeScale, _sizeScale);
    // The target's texture is the screen's height plus its padding g (a device of power-of-two
    // textures pads it to the next power of two, one without does not pad it).
    place.Translation(static_cast<float>(PowerOfTwo(w)) / 2.0f, static_cast<float>(h + g) / 2.0f + g / 2, 0.0f);
    // The factors apply from left to right: the model is centred first, so that it turns and grows
    // about its own centre, and is moved into the picture last. The two scales multiply: a user
    // scale of 1.2 and a size of 1.5 draw it at 1.8.
    _model->GetModel()->SetLocalTransform(_centreShift * (_rotation * arc) * user * size * place);
    _rig.Update(dt, math::Vector3(0.0f, 0.0f, -1.0f), math::Vector3(0.0f, 0.0f, 0.0f));
    _model->Update(dt);
    EnsureTarget();
    if (!_target)
        return;
    // The target is cleared to zero alpha, so only the fish covers what lies behind the widget.
    Render::device->BeginRenderTo(_target, Color(0, 0, 0, 0));
    _model->Draw();
    Render::device->EndRenderTo();
}

void FishipediaWidget::Draw()
{
    if (!HasModel() || !Render::device)
        return;
    EnsureTarget();
    if (!_target)
        return;
    const int h = Render::device->GetScreenHeight() + Padding();
    Render::device->PushMatrix();
    // Together with the translation this sends row y to h - y. With a 768-row screen and a padding
    // of 256, h is 1024, so the picture's first row, drawn at 256, lands on 768 and its end, at
    // 1024, lands on 0.
    Render::device->Scale(1.0f, -1.0f, 1.0f);
    Render::device->Translate(math::Vector3(0.0f, static_cast<float>(-h), 0.0f));
    _target->Draw(IPoint(0, Padding()));
    Render::device->PopMatrix();
}

void FishipediaWidget::PickFish()
{
    // Reset first, so that an early return reads as a miss and not as the last pick's hit.
    _pickResult = 0;
    if (!HasModel() || !Render::device)
        return;
    Render::RenderDeviceInterface& device = *Render::device;
    device.BeginColorPick();
    device.SetMatrixMode(2);
    device.PushMatrix();
    // This area has the same power-of-two width and padded height that Update uses to centre the
    // fish; with another size the picked shape would not match the visible one.
    device.SetScreenOrtho(static_cast<float>(PowerOfTwo(device.GetScreenWidth())),
                          static_cast<float>(device.GetScreenHeight() + Padding()), -1000.0f, 1000.0f);
    device.SetMatrixMode(1);
    // The fish in the colour 1, fins and all.
    FishPick::DrawModelInColour(*_model, _pickShader, Color(0, 0, 1, 255));
    device.SetMatrixMode(2);
    device.PopMatrix();
    device.SetMatrixMode(1);
    // The view shows the target's picture upside down (Draw mirrors it back), and the pick target
    // holds the same picture as the view's target: the pointer's row is read mirrored.
    const IPoint mouse = Core::GetInputSystem().GetMousePos();
    // With 768 rows and a padding of 256, pointer row 0 reads row 1023 and pointer row 767 reads
    // row 256.
    _pickResult = static_cast<int>(
        device.EndColorPick(IPoint(mouse.x, device.GetScreenHeight() - 1 - mouse.y + Padding())));
}

bool FishipediaWidget::MouseDown(const IPoint& point)
{
    if (_clickAnimation)
        return false;
    PickFish();
    if (_pickResult == 1)
        _pressedOnFish = true;
    math::Matrix4 arc;
    // The turn made so far is folded into _rotation before a new drag begins, in the same order of
    // factors that Update uses, so the fish does not jump at the press.
    _arcBall.GetMatrix(arc);
    _rotation = _rotation * arc;
    _arcBall.BeginDrag(point);
    return true;
}

void FishipediaWidget::MouseMove(const IPoint& point)
{
    if (_clickAnimation)
        return;
    // Every move outside a trick also runs a full pick pass, because the cursor depends on whether
    // the pointer is over the fish.
    _arcBall.Drag(point);
    PickFish();
    if (_pickResult == 1)
        GameWidgets::SetCursorActive();
}

void FishipediaWidget::MouseUp(const IPoint&)
{
    // The trick needs both the press and the release on the fish. A drag that ends beside it only
    // turns it, while one that starts and ends on it counts as a click.
    if (_pressedOnFish)
    {
        PickFish();
        if (_pickResult == 1 && _description && _rig.IsBuilt())
        {
            // A species without this entry simply does not react to the click.
            auto found = _description->specificAnimations.find("onFishClick");
            if (found != _description->specificAnimations.end())
            {
                _rig.globalAnimations->SetState(found->second, 1.0f, 1.0f);
                _clickAnimation = true;
                WriteMessage("Fish view: the clicked fish plays its trick " + found->second);
            }
        }
    }
    // Cleared at every release, whatever it hit, so that an old press cannot pair with a later
    // release.
    _pressedOnFish = false;
    _arcBall.EndDrag();
}

Message FishipediaWidget::QueryState(const Message& query)
{
    if (query.getPublisher() == "Size")
    {
        char shown[32];
        std::snprintf(shown, sizeof shown, "%.2f", _sizeScale);
        return Message(getName(), shown);
    }
    if (query.getPublisher() == "Trick")
        return Message(getName(), _clickAnimation ? "true" : "false");
    return GUI::Widget::QueryState(query);
}
