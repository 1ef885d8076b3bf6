/*
 * Builds, updates and draws a tank's backdrop from a description file, and draws the effects shown
 * when the store delivers a new one. Reading creates two sprite layers and a list of upgrades. One
 * list of hidden names, shared by drawing, updating and input, keeps the sprites that upgrades
 * replace out of both layers. Messages published under the background's name start upgrade
 * animations and edit that list. The shine keeps its own time, while the preview and appearance
 * effects take their progress from the caller; shine and appearance use a render target that the
 * store fills beforehand.
 */
#include "game/tank/TankBackground.h"

#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/Xml.h"
#include "Core/math/MathUtils.h"
#include "effects/Sprite2D.h"
#include "game/data/GameInfo.h"
#include "game/tank/BeautyMover.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Target.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"

#include <algorithm>

#include <cmath>

namespace
{
constexpr int KEY_R = 0x52;
// How long one shine pulse lasts once started.
constexpr float SHINE_DURATION = 1.0f;

// math::Clamp takes its two limits first and the value last.
float Clamp01(float v)
{
    return math::Clamp(0.0f, 1.0f, v);
}

Render::Texture* FindTexture(const std::string& name)
{
    return name.empty() ? nullptr : Core::ResourceRegistry::Instance().GetTexture(name, true);
}

// Draws a texture's nominal rectangle at (0, 0) with a crop uv adjusted to its image size.
void DrawCropped(Render::Texture* texture, float crop)
{
    const IRect r = texture->GetBitmapRect();
    FRect rect(0.0f, float(r.width), 0.0f, float(r.height));
    // A crop of 0.1 samples 0.1 to 0.9, so the middle 80 percent fills the unchanged rectangle and
    // the picture seems to zoom in.
    FRect uv(crop, 1.0f - crop, crop, 1.0f - crop);
    texture->ScaleRects(rect, uv);
    texture->Bind(0, 0);
    Render::DrawRect(float(r.x), float(r.y), float(r.width), float(r.height), uv.xStart, uv.xEnd, uv.yStart, uv.yEnd);
}
} // namespace

TankBackground::TankBackground(const std::string& name, bool withShine) : _name(name)
{
    GameInfo* info = GameInfo::Current();
    _fileName = info ? info->getGlobalString("TankBackgrounds", "") : std::string();
    Read();
    // The layers are already read at this point. Leaving here keeps the store textures and the
    // target null, which the drawing methods test for.
    if (!info || info->IsScreensaver())
        return;
    _previewFrame = FindTexture("BackgroundPreviewBackground");
    _buyTankFrame = FindTexture("BackgroundBuyTank");
    _previewPicture = FindTexture(info->FindBackground(name).previewTextureId);
    // Quality 0 needs no screen-sized target, because the shine and both appearance effects are
    // skipped at that setting.
    if (withShine && info->GetQuality() != 0 && Render::device)
        _shineTarget = Render::device->CreateRenderTarget(Render::device->GetScreenWidth(),
                                                          Render::device->GetScreenHeight(), false, false, false, 0);
    // The item swells from its normal size to 1.1 times at t = 0.8, then settles back to 1.0 at t
    // = 1.
    _appearanceScale = KeyTrack();
    _appearanceScale.AddKey(0.0f, 1.0f);
    _appearanceScale.AddKey(0.8f, 1.1f);
    _appearanceScale.AddKey(1.0f, 1.0f);
    _appearanceScale.CalculateGradient(false);
}

TankBackground::TankBackground(const std::string& name, const std::string& fileName) : _name(name), _fileName(fileName)
{
    Read();
}

TankBackground::~TankBackground()
{
    // The target is the only graphics resource created by this object; the textures are borrowed
    // and are not released here.
    if (_shineTarget && Render::device)
        Render::device->DeleteRenderTarget(_shineTarget);
}

int TankBackground::Quality()
{
    GameInfo* info = GameInfo::Current();
    return info ? info->GetQuality() : 0;
}

// Builds everything while the local document is alive. If the file cannot be read, root stays
// null, yet both layers are still created, because Update, Draw and the input methods use them
// without a null test. Upgrades are appended, so a caller that reads again has to clear the list
// first.
void TankBackground::Read()
{
    Xml::TiXmlDocument document;
    const TiXmlElement* root = nullptr;
    if (_fileName.empty())
        WriteError("Tank background " + _name + ": no backgrounds file");
    else if (!document.LoadFromFileSystem(_fileName.c_str()) || !(root = document.RootElement()))
        WriteError("Tank backgrounds file not read: " + _fileName);
    _background.reset(new BackgroundBasic(root, _name, "DefaultBackground"));
    _background->Load();
    _foreground.reset(new BackgroundBasic(root, _name, "DefaultForeground"));
    _foreground->Load();
    const TiXmlElement* own = root && !_name.empty() ? root->FirstChildElement(_name.c_str()) : nullptr;
    const TiXmlElement* list = own ? own->FirstChildElement("UpgradesList") : nullptr;
    for (const TiXmlElement* u = list ? list->FirstChildElement("Upgrade") : nullptr; u;
         u = u->NextSiblingElement("Upgrade"))
    {
        const std::string upgradeName = Xml::ElemStringAttrOr(u, "name", "");
        BackgroundUpgradesPtr upgrade(new BackgroundUpgrades(root, _name, upgradeName));
        upgrade->Load();
        // An upgrade that is already owned hides the sprites it replaces from the first frame.
        if (upgrade->IsBought())
            _hiddenSprites.push_back(upgradeName);
        _upgrades.push_back(upgrade);
    }
}

// The list keeps ownership of the result, and a reload in devMode replaces the upgrades, so
// callers should not hold the pointer across updates.
BackgroundUpgrades* TankBackground::FindUpgrade(const std::string& upgradeName) const
{
    for (const BackgroundUpgradesPtr& upgrade : _upgrades)
        if (upgrade->GetName() == upgradeName)
            return upgrade.get();
    return nullptr;
}

void TankBackground::Update(float dt)
{
    // A stalled frame of 0.2 seconds advances the scene by only 0.05, so animations do not jump.
    // Below 20 frames a second they run slower than real time, and the shine then lasts longer
    // than a second.
    dt = std::min(dt, 0.05f);
    GameInfo* info = GameInfo::Current();
    if (info && info->getGlobalBool("devMode", false))
    {
        const bool keyDown = Core::GetInputSystem().GetKeyState(KEY_R);
        // The latch allows one reload per key press: it is spent here and armed again only once
        // the key is seen released. Without it, holding the key would read the file every frame.
        if (keyDown && _reloadLatch)
        {
            _upgrades.clear();
            Read();
            _reloadLatch = false;
        }
        if (!keyDown)
            _reloadLatch = true;
    }
    _background->UpdateExcept(dt, _hiddenSprites);
    for (const BackgroundUpgradesPtr& upgrade : _upgrades)
        upgrade->Update(dt);
    _foreground->UpdateExcept(dt, _hiddenSprites);
    if (_shineOn)
    {
        _shineTime += dt;
        if (_shineTime >= SHINE_DURATION)
        {
            _shineOn = false;
            _shineTime = 0.0f;
        }
    }
}

void TankBackground::Draw()
{
    if (_hiddenSprites.empty())
        _background->Draw();
    else
        _background->DrawExcept(_hiddenSprites);
    for (const BackgroundUpgradesPtr& upgrade : _upgrades)
        if (!upgrade->IsFront())
            upgrade->Draw();
    _foreground->DrawExcept(_hiddenSprites);
    for (const BackgroundUpgradesPtr& upgrade : _upgrades)
        if (upgrade->IsFront())
            upgrade->Draw();
    if (Quality() != 0 && _shineOn && _shineTarget && Render::device)
    {
        Render::device->SetBlendMode(Render::BLEND_ADD);
        // The sine makes one smooth pulse: opacity is 0 at the start, about 0.14 after a quarter
        // second, 0.2 at the half second, and 0 again at the end. Additive blending brightens the
        // scene, and the alpha mode is set back afterwards for later drawing.
        Render::BeginAlpha(Clamp01(std::fabs(std::sin(math::PI * _shineTime)) * 0.2f));
        _shineTarget->Draw(IPoint(0, 0));
        Render::EndAlpha();
        Render::device->SetBlendMode(Render::BLEND_ALPHA);
    }
}

// Answers true only when coverage is proved; a hidden or empty layer, another kind of sprite, or
// an unsuitable matrix gives false. A caller can therefore treat false as "draw as usual".
bool TankBackground::IsFirstDrawCoveringFrame(const math::Matrix4& world, int width, int height) const
{
    if (!_background)
        return false;
    const DisplayObject2DPtr* first = nullptr;
    // Hidden sprites are skipped because Draw leaves them out too, so the first one drawn may be
    // further down the list.
    for (const DisplayObject2DPtr& sprite : _background->GetSprites())
        if (!BackgroundBasic::IsHidden(sprite->upgradeName, _hiddenSprites))
        {
            first = &sprite;
            break;
        }
    const Sprite2D* wall = first ? dynamic_cast<const Sprite2D*>(first->get()) : nullptr;
    FRect area;
    if (!wall || !wall->GetOpaqueArea(area))
        return false;
    const float* m = world.m;
    // These entries must be exactly zero, which rules out rotation, skew, perspective and a move
    // in z. What remains is the scale on the diagonal and the x and y move in entries 12 and 13.
    for (const int i : {1, 2, 3, 4, 6, 7, 8, 9, 11, 14})
        if (m[i] != 0.0f)
            return false;
    // Positive scales keep left below right and top below bottom, as the edge test needs; a
    // mirrored matrix is refused.
    if (m[0] <= 0.0f || m[5] <= 0.0f || m[10] != 1.0f || m[15] != 1.0f)
        return false;
    // An opaque area from 0 to 1024 scaled by 1.25 spans 0 to 1280 and covers a frame 1280 wide.
    // With a move of 10 it starts at 10, leaves a gap on the left and fails.
    const float left = area.xStart * m[0] + m[12], right = area.xEnd * m[0] + m[12];
    const float top = area.yStart * m[5] + m[13], bottom = area.yEnd * m[5] + m[13];
    return left <= 0.0f && top <= 0.0f && right >= float(width) && bottom >= float(height);
}

bool TankBackground::MouseDown(const IPoint& point)
{
    // Each call stands to the left of the "or", so every upgrade and the foreground receive the
    // press even when something before them has taken it. Swapping the operands would stop
    // delivery at the first taker.
    bool taken = _background->MouseDownExcept(point, _hiddenSprites);
    for (const BackgroundUpgradesPtr& upgrade : _upgrades)
        taken = upgrade->MouseDown(point) || taken;
    taken = _foreground->MouseDownExcept(point, _hiddenSprites) || taken;
    return taken;
}

void TankBackground::MouseUp(const IPoint& point)
{
    _background->MouseUpExcept(point, _hiddenSprites);
    for (const BackgroundUpgradesPtr& upgrade : _upgrades)
        upgrade->MouseUp(point);
    _foreground->MouseUpExcept(point, _hiddenSprites);
}

void TankBackground::MouseMove(const IPoint& point)
{
    _background->MouseMoveExcept(point, _hiddenSprites);
    for (const BackgroundUpgradesPtr& upgrade : _upgrades)
        upgrade->MouseMove(point);
    _foreground->MouseMoveExcept(point, _hiddenSprites);
}

bool TankBackground::IsMouseOver(const IPoint& point)
{
    // As with presses, the calls come before the "or", so all parts see the point whatever the
    // earlier ones answered.
    bool over = _background->IsMouseOverExcept(point, _hiddenSprites);
    for (const BackgroundUpgradesPtr& upgrade : _upgrades)
        over = upgrade->IsMouseOver(point) || over;
    over = _foreground->IsMouseOverExcept(point, _hiddenSprites) || over;
    return over;
}

int TankBackground::GetHoverState(const IPoint& point)
{
    // The highest state reported by any part wins, whatever the drawing order.
    int state = _background->GetHoverStateExcept(point, _hiddenSprites);
    for (const BackgroundUpgradesPtr& upgrade : _upgrades)
        state = std::max(state, upgrade->GetHoverState(point));
    return std::max(state, _foreground->GetHoverStateExcept(point, _hiddenSprites));
}

void TankBackground::KeyPress(int steps)
{
    _background->MouseWheelExcept(steps, _hiddenSprites);
    for (const BackgroundUpgradesPtr& upgrade : _upgrades)
        upgrade->KeyPress(steps);
    _foreground->MouseWheelExcept(steps, _hiddenSprites);
}

void TankBackground::AcceptMessage(const Message& message)
{
    // Upgrades see every message, including those of other publishers; the name check below guards
    // only this object's own handling.
    for (const BackgroundUpgradesPtr& upgrade : _upgrades)
        upgrade->AcceptMessage(message);
    if (message.getPublisher() != _name)
        return;
    const std::string upgradeName = message.getVariables().getString("UpgradeName");
    if (message.is(_name, "UpgradeAppear"))
    {
        for (const BackgroundUpgradesPtr& upgrade : _upgrades)
        {
            if (upgrade->GetName() != upgradeName)
                continue;
            upgrade->StartAppear();
            // Showing the old sprites again is the rule during a preview, with the palisade as the
            // exception. Removing the name before adding it back also keeps repeated palisade
            // previews from piling up entries.
            RemoveHidden(upgradeName);
            // The palisade stands where the old fence is: the old one goes while it is previewed.
            if (upgradeName == "Palisade")
                _hiddenSprites.push_back("Palisade");
        }
    }
    else if (message.is(_name, "UpgradeDisappear"))
    {
        for (const BackgroundUpgradesPtr& upgrade : _upgrades)
        {
            if (upgrade->GetName() != upgradeName)
                continue;
            upgrade->FadeOutUnlessBought();
            // A bought upgrade keeps hiding the sprites it replaces.
            if (!upgrade->IsBought())
                RemoveHidden(upgradeName);
        }
    }
    else if (message.is(_name, "UpgradeBought"))
    {
        for (const BackgroundUpgradesPtr& upgrade : _upgrades)
        {
            if (upgrade->GetName() != upgradeName)
                continue;
            // From the purchase on, the replaced sprites leave both layers. UpgradeDisappear does
            // not bring them back while the upgrade counts as bought.
            upgrade->StartBoughtFlash();
            _hiddenSprites.push_back(upgradeName);
        }
    }
}

void TankBackground::RemoveHidden(const std::string& upgradeName)
{
    // Erases a single entry and ignores an absent name. A name listed twice stays hidden after one
    // call.
    auto it = std::find(_hiddenSprites.begin(), _hiddenSprites.end(), upgradeName);
    if (it != _hiddenSprites.end())
        _hiddenSprites.erase(it);
}

void TankBackground::StartShine()
{
    _shineOn = true;
    _shineTime = 0.0f;
}

void TankBackground::DrawPreview(float t)
{
    if (!_previewPicture || !Render::device)
        return;
    // Fully opaque at t = 0 and gone at t = 1; progress outside that range is clamped.
    Render::BeginAlpha(Clamp01(1.0f - t));
    Render::device->PushMatrix();
    Render::device->ScaleUniform(3.4133334f);
    _previewPicture->DrawIPoint(IPoint(0, 0));
    Render::device->PopMatrix();
    Render::EndAlpha();
}

void TankBackground::DrawAppearing(float t)
{
    if (Quality() == 0 || !Render::device || !_previewFrame)
        return;
    GameInfo* info = GameInfo::Current();
    // Nothing is cropped until t = 0.8, when the scale peaks. The crop then grows to 0.1 at t =
    // 0.9 and 0.2 at the end, leaving the middle 60 percent in view.
    const float crop = math::Clamp(0.0f, 0.2f, t - 0.8f);
    Render::device->PushMatrix();
    Render::device->ScaleUniform(_appearanceScale.GetValue(t));
    Render::device->PushMatrix();
    const IRect frame = _previewFrame->GetBitmapRect();
    // Moves the frame's centre to the origin, so that the scale above grows it evenly around the
    // caller's position.
    Render::device->Translate(math::Vector3(-float(frame.width) * 0.5f, -float(frame.height) * 0.5f, 0.0f));
    FRect uv(crop, 1.0f - crop, crop, 1.0f - crop);
    FRect targetUv(0.0f, 1.0f, 0.0f, 1.0f);
    if (_shineTarget)
        _shineTarget->ScaleTexCoords(targetUv);
    // With multitexturing the frame picture goes on unit 0 and the target on unit 1, to be
    // combined in one draw. Otherwise the target alone is bound, and the frame supplies only the
    // rectangle's size.
    if (info && info->getGlobalBool("UseMultitexturing", false))
    {
        FRect rect(0.0f, float(frame.width), 0.0f, float(frame.height));
        _previewFrame->Bind(0, 0);
        _previewFrame->ScaleRects(rect, uv);
        if (_shineTarget)
            _shineTarget->Bind(1, 512);
    }
    else if (_shineTarget)
        _shineTarget->Bind(0, 0);
    if (_shineTarget)
        Render::DrawRectTexCoords(0.0f, 0.0f, float(frame.width), float(frame.height), uv.xStart, uv.xEnd, uv.yStart,
                                  uv.yEnd, targetUv.xStart, targetUv.xEnd, targetUv.yStart, targetUv.yEnd);
    Render::device->UnbindTextures(false);
    Render::device->PopMatrix();
    // Drawn inside the outer matrix and with the same crop, so the picture scales and zooms in
    // step with the frame, each centred by its own size.
    if (storePicture)
    {
        Render::device->PushMatrix();
        const IRect r = storePicture->GetBitmapRect();
        Render::device->Translate(math::Vector3(-float(r.width) * 0.5f, -float(r.height) * 0.5f, 0.0f));
        DrawCropped(storePicture, crop);
        Render::device->PopMatrix();
    }
    Render::device->PopMatrix();
}

void TankBackground::DrawNewTankAppearing(float t)
{
    if (Quality() == 0 || !Render::device)
        return;
    const float p = Clamp01(t);
    // s runs from 0 to 1 over the last 30 percent of the progress, and squaring it makes the zoom
    // start gently. At p = 0.85, s is 0.5 and the crop 0.225; the cap of 0.45 is reached near p =
    // 0.91 and leaves the middle tenth in view.
    const float s = math::Clamp(0.0f, 0.3f, p - 0.7f) / 0.3f;
    const float crop = math::Clamp(0.0f, 0.45f, s * s * 0.9f);
    Render::device->PushMatrix();
    Render::device->ScaleUniform(_appearanceScale.GetValue(t));
    if (storePicture)
    {
        Render::device->PushMatrix();
        const IRect r = storePicture->GetBitmapRect();
        Render::device->Translate(math::Vector3(-float(r.width) * 0.5f, -float(r.height) * 0.5f, 0.0f));
        DrawCropped(storePicture, crop);
        Render::device->PopMatrix();
    }
    // Needs both pictures, since the frame and the target are combined on two units; without
    // either one, only the store picture is shown.
    if (_buyTankFrame && _shineTarget)
    {
        Render::device->PushMatrix();
        const IRect frame = _buyTankFrame->GetBitmapRect();
        Render::device->Translate(math::Vector3(-float(frame.width) * 0.5f, -float(frame.height) * 0.5f, 0.0f));
        FRect rect(0.0f, float(frame.width), 0.0f, float(frame.height));
        FRect uv(crop, 1.0f - crop, crop, 1.0f - crop);
        _buyTankFrame->ScaleRects(rect, uv);
        _buyTankFrame->Bind(0, 0);
        _shineTarget->Bind(1, 512);
        FRect targetUv(0.0f, 1.0f, 0.0f, 1.0f);
        _shineTarget->ScaleTexCoords(targetUv);
        // The frame fades in over the store picture, faster at first than a straight line would:
        // at p = 0.5 the opacity is already about 0.62.
        Render::BeginAlpha(std::pow(p, 0.7f));
        // Corners bottom-left, bottom-right, top-left, top-right; the target upright.
        const float stage0[8] = {uv.xStart, uv.yStart, uv.xEnd, uv.yStart, uv.xStart, uv.yEnd, uv.xEnd, uv.yEnd};
        const float stage1[8] = {targetUv.xStart, targetUv.yStart, targetUv.xEnd, targetUv.yStart,
                                 targetUv.xStart, targetUv.yEnd,   targetUv.xEnd, targetUv.yEnd};
        Render::DrawRectVertices(0.0f, 0.0f, float(frame.width), float(frame.height), stage0, stage1);
        Render::EndAlpha();
        Render::device->UnbindTextures(false);
        Render::device->PopMatrix();
    }
    Render::device->PopMatrix();
}

namespace
{
// 0 for a decoration mover placed badly (drawn before everything), 1 for every other item.
int DrawingClass(BaseTankItem& item)
{
    const std::string type = item.GetType();
    if (type != "plant" && type != "beauty")
        return 1;
    // The type name only narrows the candidates; the placement flag needs the mover itself, so an
    // item that fails the cast is ordered like any other.
    const BeautyMover* mover = dynamic_cast<const BeautyMover*>(&item);
    return mover && mover->IsAllocationBad() ? 0 : 1;
}
} // namespace

bool CompareItemsForDrawing(const BaseTankItemPtr& a, const BaseTankItemPtr& b)
{
    // Both pointers must be set. A badly placed mover at z 50 still comes before an item at z 10,
    // because class is compared first. With equal class and z neither precedes the other, so only
    // a stable sort keeps their previous order.
    const int classA = DrawingClass(*a);
    const int classB = DrawingClass(*b);
    if (classA != classB)
        return classA < classB;
    return a->GetPosition().z < b->GetPosition().z;
}
