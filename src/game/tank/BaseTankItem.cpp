/*
 * Gives tank items their depth fog and their mouse picking. An item takes its fog colour from the
 * background; BeginFog scales it by the item's height and sets up the fog program, and EndFog must
 * follow the drawing to undo this. Picking works in two ways: by a serial number that can be
 * written as a colour and compared with one picked id shared by all items, or by testing the line
 * under the mouse against a sphere. The serial counter and picked id are plain globals without
 * locking, so they belong to one thread.
 */
#include "game/tank/BaseTankItem.h"

#include "game/data/GameInfo.h"
#include "render/RenderDeviceInterface.h"
#include "render/ShaderProgram.h"
#include "render/scene/ModelNode.h"
#include "resources/ResourceRegistry.h"

#include <algorithm>

#include <cmath>

const int BaseTankItem::NO_PICKED_ITEM;

namespace
{
int serialCounter = 0;
int pickedItemId = BaseTankItem::NO_PICKED_ITEM;

void SetMatrixConstant(Render::ShaderProgram* program, const char* name, const math::Matrix4& matrix)
{
    program->SetVSConstant(name, matrix.m, 16);
}
} // namespace

// One test for every kind of item: the device skins models itself (vertex programs 2.0 and the
// skinning program at hand), which the fish's fog program needs and the flat items' comes with.
bool CanRunShaderPrograms(const std::string& /*type*/)
{
    return Render::device && Render::device->CanSkin(0);
}

// The serial is cut to 24 bits to fit the three colour bytes of PickColor, so after 0xFFFFFF
// numbering repeats from 0. The grey fog colour remains if SetBackground finds no name or no game.
BaseTankItem::BaseTankItem(const std::string& type, const std::string& name, const std::string& backgroundName)
    : _type(type), _name(name), _pickSerial(serialCounter & 0xFFFFFF), _fogColor(100, 100, 100, 255)
{
    ++serialCounter;
    SetBackground(backgroundName);
    const char* fogProgram = _type == "fish" ? "FishFog" : "SpriteFog";
    if (CanRunShaderPrograms(_type))
        _fogShader = Core::ResourceRegistry::Instance().GetShader(fogProgram);
}

BaseTankItem::~BaseTankItem() = default;

void BaseTankItem::SetBackground(const std::string& backgroundName)
{
    // Both early returns leave the previous fog colour and placement height in force.
    if (backgroundName.empty())
        return;
    GameInfo* info = GameInfo::Current();
    if (!info)
        return;
    const BackgroundDescription& description = info->FindBackground(backgroundName);
    _fogColor = Color(description.fogColor.red, description.fogColor.green, description.fogColor.blue, 255);
    _allowedPlacementHeight = description.allowedPlacementHeight;
}

// Fractions are cut off and results held within 0 to 255: with factor 1.5, 101 gives 151 and 200
// gives 255. A negative or NaN product gives 0. Alpha is not scaled.
Color BaseTankItem::ScaleFogColor(const Color& color, float factor)
{
    auto scale = [factor](uint8_t byte)
    {
        const float value = static_cast<float>(byte) * factor;
        // Clamped before the conversion so that large or negative products stay defined.
        if (!(value > 0.0f))
            return uint8_t(0);
        if (value >= 255.0f)
            return uint8_t(255);
        return static_cast<uint8_t>(static_cast<int>(value));
    };
    return Color(scale(color.red), scale(color.green), scale(color.blue), color.alpha);
}

void BaseTankItem::BeginFog(const std::string& type, const math::Vector3& position, const math::Matrix4& model)
{
    const bool isStar = type == "xpStar";
    GameInfo* info = GameInfo::Current();
    if (!info)
        return;
    const ThreeD& threeD = info->threeD;
    const float visibleHeight = threeD.GetVisibleHeightAtPoint(position);
    // Height 0 keeps the colour as it is; half the visible height above gives factor 1.5, half
    // below gives 0.5, so fog darkens towards the bottom.
    const float factor = position.y / visibleHeight + 1.0f;
    threeD.ApplyFog(ScaleFogColor(_fogColor, factor), _fogShader != nullptr, isStar);
    if (!_fogShader || !threeD.IsFogEnabled() || !Render::device)
        return;
    _fogShader->Bind();
    // Stars use the model matrix passed in. Flat items use the device's current world matrix,
    // which the caller must therefore set before this call. Fish get no matrices here.
    if (isStar)
    {
        SetMatrixConstant(_fogShader, "mModelViewProj", model * Render::device->GetViewProjectionMatrix());
        SetMatrixConstant(_fogShader, "mModel", model);
    }
    else if (type != "fish")
    {
        SetMatrixConstant(_fogShader, "mModelViewProj", Render::device->GetWorldViewProjectionMatrix());
        SetMatrixConstant(_fogShader, "mModel", Render::device->GetWorldMatrix());
    }
    const std::pair<float, float> range = threeD.GetFogRange(isStar);
    // Padded to four floats, the size of one shader constant register.
    const float border[4] = {range.first, range.second, 0.0f, 0.0f};
    _fogShader->SetVSConstant("fogBorder", border, 4);
    const math::Vector3& centre = threeD.GetScreenCenter3D();
    const float light[4] = {centre.x, centre.y, centre.z, 0.0f};
    _fogShader->SetVSConstant("lightPos", light, 4);
}

void BaseTankItem::EndFog()
{
    if (GameInfo* info = GameInfo::Current())
        info->threeD.DisableFog();
    if (_fogShader)
        _fogShader->Unbind();
}

bool BaseTankItem::IsPicked(const IPoint&) const
{
    // The point is ignored: the answer is whatever SetPickedItemId last stored.
    return _pickSerial == pickedItemId;
}

int BaseTankItem::GetHoverStateByPick(const IPoint& point)
{
    return IsMouseOver(point) ? 1 : 0;
}

void BaseTankItem::SetPickedItemId(int serial)
{
    pickedItemId = serial;
}

int BaseTankItem::GetPickedItemId()
{
    return pickedItemId;
}

Color BaseTankItem::PickColor(int serial)
{
    // The high byte goes to red and the low byte to blue: serial 0x010203 becomes red 1, green 2,
    // blue 3. Code turning a pixel back into a serial has to use the same order.
    return Color(uint8_t((serial >> 16) & 0xFF), uint8_t((serial >> 8) & 0xFF), uint8_t(serial & 0xFF), 255);
}

void BaseTankItem::SetSerialCounter(int value)
{
    // Affects only items built afterwards; setting it back can give two living items the same
    // serial.
    serialCounter = value;
}

bool BaseTankItem::PickTestSphere(const IPoint& mouse, const boost::shared_ptr<SceneGraph::ModelNode>& node,
                                  const math::Vector3& centre, float radius)
{
    if (!Render::device || !node)
        return false;
    const int width = Render::device->GetScreenWidth();
    const int height = Render::device->GetScreenHeight();
    if (width <= 0 || height <= 0)
        return false;
    float determinant = 0.0f;
    const math::Matrix4 inverse =
        (node->GetWorldTransform() * Render::device->GetViewProjectionMatrix()).Inverse(&determinant);
    // A matrix that cannot be inverted, such as that of a node scaled to zero, counts as a miss.
    if (determinant == 0.0f || !std::isfinite(determinant))
        return false;
    // The mouse in normalised screen coordinates (its y already grows upwards), carried back into
    // the node's space at two depths: the ray's line.
    const float nx = 2.0f * static_cast<float>(mouse.x) / static_cast<float>(width) - 1.0f;
    // Maps 0..height to -1..1: y 450 on a screen 600 high gives 0.5.
    const float ny = 2.0f * static_cast<float>(mouse.y) / static_cast<float>(height) - 1.0f;
    const math::Vector3 nearPoint = math::Vector3(nx, ny, 0.0f).TransformCoord(inverse);
    const math::Vector3 farPoint = math::Vector3(nx, ny, 1.0f).TransformCoord(inverse);
    math::Vector3 d = farPoint - nearPoint;
    if (d.Length() <= 0.0f)
        return false;
    d.Normalize();
    // The centre and radius are in the node's own space, as the line is by now.
    const math::Vector3 o = nearPoint - centre;
    const float b = 2.0f * d.Dot(o);
    // Discriminant of the quadratic for where the line meets the sphere. With the line passing 3
    // from the centre, radius 5 gives -4 * (9 - 25) = 64, a hit; radius 2 gives -20, a miss;
    // exactly touching gives 0 and counts. The sign of the distance is not examined, so the line
    // extends both ways.
    const float discriminant = b * b - 4.0f * d.Dot(d) * (o.Dot(o) - radius * radius);
    return std::isfinite(discriminant) && discriminant >= 0.0f;
}
