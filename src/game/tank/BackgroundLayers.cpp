/*
 * Builds the sprite layers of a tank background from XML and drives them frame by frame.
 * Construction gathers the shared presets into the loader; Load must follow while the XML root is
 * still alive, and fills the sprite list that drawing, updating and input walk. The unfiltered
 * calls pass an empty hidden list to the filtered ones. An upgrade layer adds two animated values,
 * appearance and flash, which Update advances together with the glow and Draw turns into opacity
 * and added brightness. Update also renders the flash picture off screen, so it has to run before
 * Draw.
 */
#include "game/tank/BackgroundLayers.h"

#include "Core/Log.h"
#include "Core/Xml.h"
#include "Core/math/MathUtils.h"
#include "game/data/GameInfo.h"
#include "game/data/PlayerInfo.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Target.h"

#include <algorithm>

#include <cmath>

namespace
{
// The effect kinds a background offers as presets, in the order they are collected.
const char* const EFFECT_PRESET_KINDS[] = {"DistortionAnim", "AlphaAnim", "RotationAnim",    "RotationMouse",
                                           "ScaleAnim",      "Particles", "DistortionMouse", "PosAlphaScale",
                                           "AlphaScale",     "AlphaMouse"};
} // namespace

BackgroundBasic::BackgroundBasic(const TiXmlElement* root, const std::string& backgroundName,
                                 const std::string& sectionName)
    : _backgroundName(backgroundName), _root(root), _sectionName(sectionName), _loader(new SpriteLoader)
{
    const TiXmlElement* presets = root ? root->FirstChildElement("Presets") : nullptr;
    // Without presets the loader stays empty but the object is still usable; a null root is
    // accepted silently, and only a real file lacking the section is logged.
    if (!presets)
    {
        if (root)
            WriteError("Tank backgrounds file has no \"Presets\" (background " + backgroundName + ")");
        return;
    }
    for (const TiXmlElement* e = presets->FirstChildElement("Sprite"); e; e = e->NextSiblingElement("Sprite"))
        _loader->AddSpritePreset(e);
    // Effects are added kind by kind in the table's order, not in file order. A kind missing from
    // the table is never read.
    for (const char* kind : EFFECT_PRESET_KINDS)
        for (const TiXmlElement* e = presets->FirstChildElement(kind); e; e = e->NextSiblingElement(kind))
            _loader->AddEffectPreset(e);
}

BackgroundBasic::~BackgroundBasic() = default;

const TiXmlElement* BackgroundBasic::BackgroundElement() const
{
    if (!_root)
        return nullptr;
    // An empty background name skips the lookup and ends up in the same logged, null result as an
    // unknown one.
    const TiXmlElement* own = _backgroundName.empty() ? nullptr : _root->FirstChildElement(_backgroundName.c_str());
    if (!own)
        WriteError("Tank backgrounds file has no element for the background \"" + _backgroundName + "\"");
    return own;
}

void BackgroundBasic::ReadSprites(const TiXmlElement* element)
{
    // Only direct children are looked at, and new sprites are appended without clearing the list,
    // so reading the same element twice doubles its sprites.
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        if (child->ValueStr() != "Sprite")
            continue;
        int count = Xml::ElemIntAttrOr(child, "count", 1);
        // The limit itself is allowed: 256 passes, 257 or -1 drops the whole element rather than
        // being clamped, and reading goes on with the next one. A count of 0 passes and adds
        // nothing.
        if (count < 0 || count > MAX_SPRITE_COUNT)
        {
            WriteError("Tank background " + _backgroundName + ": sprite count " + std::to_string(count) +
                       " refused in " + _sectionName);
            continue;
        }
        // The tree is read anew for each repetition instead of pushing one pointer several times;
        // a null result is left out, so the list holds no null sprites and the loops below need no
        // check.
        for (int i = 0; i < count; ++i)
            if (Sprite2DPtr sprite = _loader->ReadSpriteTree(child))
                _sprites.push_back(sprite);
    }
}

void BackgroundBasic::Load()
{
    const TiXmlElement* own = BackgroundElement();
    const TiXmlElement* section = own ? own->FirstChildElement(_sectionName.c_str()) : nullptr;
    // A missing or empty section is not an error; the layer just stays without sprites.
    if (!section || !section->FirstChildElement())
        return;
    ReadSprites(section);
}

bool BackgroundBasic::IsHidden(const std::string& upgradeName, const std::vector<std::string>& hidden)
{
    // Sprites with no upgrade name stay visible even if the list happens to contain an empty
    // string.
    return !upgradeName.empty() && std::find(hidden.begin(), hidden.end(), upgradeName) != hidden.end();
}

namespace
{
const std::vector<std::string> NOTHING_HIDDEN;
}

void BackgroundBasic::Draw()
{
    DrawExcept(NOTHING_HIDDEN);
}

void BackgroundBasic::Update(float dt)
{
    UpdateExcept(dt, NOTHING_HIDDEN);
}

bool BackgroundBasic::MouseDown(const IPoint& point)
{
    return MouseDownExcept(point, NOTHING_HIDDEN);
}

void BackgroundBasic::MouseUp(const IPoint& point)
{
    MouseUpExcept(point, NOTHING_HIDDEN);
}

void BackgroundBasic::MouseMove(const IPoint& point)
{
    MouseMoveExcept(point, NOTHING_HIDDEN);
}

bool BackgroundBasic::IsMouseOver(const IPoint& point)
{
    return IsMouseOverExcept(point, NOTHING_HIDDEN);
}

int BackgroundBasic::GetHoverState(const IPoint& point)
{
    return GetHoverStateExcept(point, NOTHING_HIDDEN);
}

void BackgroundBasic::KeyPress(int steps)
{
    MouseWheelExcept(steps, NOTHING_HIDDEN);
}

void BackgroundBasic::UpdateExcept(float dt, const std::vector<std::string>& hidden)
{
    // Hidden sprites get no time at all, so their animation stands still until they are shown
    // again.
    for (const DisplayObject2DPtr& sprite : _sprites)
        if (!IsHidden(sprite->upgradeName, hidden))
            sprite->Update(dt);
}

void BackgroundBasic::DrawExcept(const std::vector<std::string>& hidden)
{
    // Sprites are drawn in the order they were read, so later ones land over earlier ones.
    for (const DisplayObject2DPtr& sprite : _sprites)
        if (!IsHidden(sprite->upgradeName, hidden))
            sprite->Draw();
}

bool BackgroundBasic::MouseDownExcept(const IPoint& point, const std::vector<std::string>& hidden)
{
    bool taken = false;
    // The call stands to the left of || on purpose: with the operands swapped, the first sprite to
    // take the press would keep the rest from hearing about it.
    for (const DisplayObject2DPtr& sprite : _sprites)
        if (!IsHidden(sprite->upgradeName, hidden))
            taken = sprite->MouseDown(point) || taken;
    return taken;
}

void BackgroundBasic::MouseUpExcept(const IPoint& point, const std::vector<std::string>& hidden)
{
    for (const DisplayObject2DPtr& sprite : _sprites)
        if (!IsHidden(sprite->upgradeName, hidden))
            sprite->MouseUp(point);
}

void BackgroundBasic::MouseMoveExcept(const IPoint& point, const std::vector<std::string>& hidden)
{
    for (const DisplayObject2DPtr& sprite : _sprites)
        if (!IsHidden(sprite->upgradeName, hidden))
            sprite->MouseMove(point);
}

bool BackgroundBasic::IsMouseOverExcept(const IPoint& point, const std::vector<std::string>& hidden)
{
    bool over = false;
    // As in MouseDownExcept, the sprite is asked first, so no visible sprite is skipped once one
    // has answered true.
    for (const DisplayObject2DPtr& sprite : _sprites)
        if (!IsHidden(sprite->upgradeName, hidden))
            over = sprite->IsMouseOver(point) || over;
    return over;
}

int BackgroundBasic::GetHoverStateExcept(const IPoint& point, const std::vector<std::string>& hidden)
{
    // The highest state among the visible sprites wins; with none of them the result is 0, and
    // negative states cannot get through.
    int state = 0;
    for (const DisplayObject2DPtr& sprite : _sprites)
        if (!IsHidden(sprite->upgradeName, hidden))
            state = std::max(state, sprite->GetHoverState(point));
    return state;
}

void BackgroundBasic::MouseWheelExcept(int steps, const std::vector<std::string>& hidden)
{
    for (const DisplayObject2DPtr& sprite : _sprites)
        if (!IsHidden(sprite->upgradeName, hidden))
            sprite->KeyPress(steps);
}

// BackgroundUpgrades

BackgroundUpgrades::BackgroundUpgrades(const TiXmlElement* root, const std::string& backgroundName,
                                       const std::string& upgradeName)
    : BackgroundBasic(root, backgroundName, "DefaultBackground"), _upgradeName(upgradeName)
{
    // An upgrade already bought starts with all three values at 1, which shows it at once with no
    // fade and a finished flash. Otherwise they start at 0 and Draw returns early.
    _bought = ReadBought();
    const float start = _bought ? 1.0f : 0.0f;
    _appear.reset(new SmoothChangable<float>(start, 0.5f, 0.5f, 0.5f, false));
    _flash.reset(new SmoothChangable<float>(start, 3.0f, 0.5f, 0.5f, false));
    _glow = start;
}

BackgroundUpgrades::~BackgroundUpgrades()
{
    DeleteFlashTarget();
}

bool BackgroundUpgrades::ReadBought() const
{
    GameInfo* info = GameInfo::Current();
    // With no game or no current player the upgrade counts as not bought.
    PlayerInfo* player = info ? info->CurrentPlayerInfo() : nullptr;
    return player && player->IsBackgroundUpgradeBought(_backgroundName, _upgradeName);
}

void BackgroundUpgrades::DeleteFlashTarget()
{
    // The layer owns this raw pointer and must give it back through the device. Clearing it makes
    // repeated calls harmless and lets StartAppear create a new target later.
    if (_flashTarget && Render::device)
        Render::device->DeleteRenderTarget(_flashTarget);
    _flashTarget = nullptr;
}

void BackgroundUpgrades::Load()
{
    const TiXmlElement* own = BackgroundElement();
    const TiXmlElement* upgrades = own ? own->FirstChildElement("Upgrades") : nullptr;
    const TiXmlElement* element =
        upgrades && !_upgradeName.empty() ? upgrades->FirstChildElement(_upgradeName.c_str()) : nullptr;
    if (!element)
    {
        // Logged only when the background element exists, because BackgroundElement has already
        // reported its absence.
        if (own)
            WriteError("Tank background " + _backgroundName + " has no upgrade element \"" + _upgradeName + "\"");
        return;
    }
    if (!element->FirstChildElement())
        return;
    _front = Xml::ElemBoolAttrOr(element, "front", false);
    ReadSprites(element);
}

void BackgroundUpgrades::Update(float dt)
{
    BackgroundBasic::Update(dt);
    _appear->Update(dt);
    _flash->Update(dt);
    // The phase grows by 2 per second and the sine below completes a cycle every 2 units, so the
    // glow pulses once a second: 1.25 at phase 0.5, 0.75 at phase 1.5.
    _phase += 2.0f * dt;
    _bought = ReadBought();
    if (_bought)
    {
        // After a purchase the glow settles at 1: from 0.75 it climbs in an eighth of a second,
        // from above 1 it is cut at once. The target is kept until the flash has also finished.
        _glow = math::Clamp(0.0f, 1.0f, _glow + 2.0f * dt);
        if (_glow == 1.0f && _flash->GetValue() == 1.0f && _flashTarget)
            DeleteFlashTarget();
    }
    else
    {
        _glow = 1.0f + 0.25f * std::sin(math::PI * _phase);
        // A preview that has faded out completely no longer needs its target.
        if (_appear->GetValue() == 0.0f && _flashTarget)
            DeleteFlashTarget();
    }
    if (_flashTarget && Render::device)
    {
        Render::device->BeginRenderTo(_flashTarget, Color(0, 0, 0, 0));
        // The base version is called by name; the override would mix fade and flash into the
        // picture that the flash itself is made from.
        BackgroundBasic::Draw();
        Render::device->EndRenderTo();
    }
}

void BackgroundUpgrades::Draw()
{
    const float a = _appear->GetValue();
    if (!(a > 0.0f))
        return;
    const float c = a * _glow;
    // Two pulses over the run of the flash value: 0 at 0, 1 at 0.25, 0 at 0.5, 1 at 0.75 and 0
    // again at 1.
    float f = 0.5f - 0.5f * std::cos(4.0f * math::PI * _flash->GetValue());
    // cos(4 pi) in single precision is not exactly 1: a finished flash counts as none.
    if (f < 1e-6f)
        f = 0.0f;
    // Opacity cannot exceed 1, so anything above it is added in a second pass: at 1.25 the sprites
    // are drawn fully, then once more additively at 0.25. That pass is left out during a flash,
    // which brings its own light.
    if (c < 1.0f)
    {
        Render::BeginAlpha(c);
        BackgroundBasic::Draw();
        Render::EndAlpha();
    }
    else
    {
        BackgroundBasic::Draw();
        if (c > 1.0f && f == 0.0f && Render::device)
        {
            Render::device->SetBlendMode(Render::BLEND_ADD);
            Render::BeginAlpha(c - 1.0f);
            BackgroundBasic::Draw();
            Render::EndAlpha();
            Render::device->SetBlendMode(Render::BLEND_ALPHA);
        }
    }
    if (f > 0.0f && _flashTarget && Render::device)
    {
        Render::device->SetBlendMode(Render::BLEND_ADD);
        if (f < 1.0f)
            Render::BeginAlpha(f);
        _flashTarget->Draw(IPoint(0, 0));
        if (f < 1.0f)
            Render::EndAlpha();
        // Normal blending is restored so that whatever is drawn next is not added too.
        Render::device->SetBlendMode(Render::BLEND_ALPHA);
    }
}

void BackgroundUpgrades::StartAppear()
{
    _appear->ChangeTo(1.0f);
    // The target is created once per preview and covers the whole screen. A layer already known as
    // bought gets none, and Draw shows no flash without one.
    if (!_bought && !_flashTarget && Render::device)
        _flashTarget = Render::device->CreateRenderTarget(Render::device->GetScreenWidth(),
                                                          Render::device->GetScreenHeight(), true, false, false, 0);
}

void BackgroundUpgrades::StartBoughtFlash()
{
    // Makes the layer visible and provides the target if there was no preview before the purchase.
    StartAppear();
    _flash->ChangeTo(1.0f);
}

void BackgroundUpgrades::FadeOutUnlessBought()
{
    // Read afresh, so a purchase made since the last Update keeps the layer on screen.
    _bought = ReadBought();
    if (!_bought)
        _appear->ChangeTo(0.0f);
}
