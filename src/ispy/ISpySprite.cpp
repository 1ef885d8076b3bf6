/*
 * Holds the objects of a hidden-object scene and builds their pictures. A plain sprite wraps a
 * display object together with its names and the element it is saved from. An item adds a life in
 * states: it lies in the scene in state 3, is lifted or glows in 0 and 1, flies off in 2, and is
 * gone in 4. Update moves an item through these states and Draw chooses what to show from them,
 * while shadows and overlays attached to a swinging item are turned along with it. The loader at
 * the end reads a sprite from its element and adds the helper sprites its effect type needs.
 */
#include "ispy/ISpySprite.h"

#include "Core/IGameInfo.h"
#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/Xml.h"
#include "Core/math/Easing.h"
#include "Core/math/MathUtils.h"
#include "effects/ParticleEffect.h"
#include "effects/SpriteTree.h"
#include "ispy/ISpyCommon.h"
#include "platform/Random.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"

#include <algorithm>
#include <rapidxml.hpp>

#include <cmath>
#include <cstdio>

namespace
{
constexpr float PI_DRAW = 3.14159265f;

bool DevMode()
{
    IGameInfo* info = IGameInfo::Instance();
    return info && info->getGlobalBool("DevMode", false);
}

float Clamp01(float value)
{
    return std::min(1.0f, std::max(0.0f, value));
}

// Only particle effects have a position to set. Another kind of effect, or null, is passed over
// without a word.
void Place(EffectBase* effect, const FPoint& point)
{
    if (ParticleEffect* particles = dynamic_cast<ParticleEffect*>(effect))
        particles->SetPosition(point);
}

void SetScale(DisplayObject2D& object, float scale)
{
    object.scaleX = scale;
    object.scaleY = scale;
}
} // namespace

ISpySprite::ISpySprite(const DisplayObject2DPtr& displayObject_, const rapidxml::xml_node<char>* xmlNode,
                       int languageIndex_)
    : displayObject(displayObject_), languageIndex(languageIndex_)
{
    // The size is measured once, from the picture as it is handed in; later scaling or wrapping
    // does not change width and height.
    if (displayObject)
    {
        FRect bounds = displayObject->GetBounds();
        width = bounds.xEnd - bounds.xStart;
        height = bounds.yEnd - bounds.yStart;
    }
    // The element is needed for saving from the editor, so outside "DevMode" it is not filled from
    // the level.
    if (xmlNode && DevMode())
        ISpyScene::CopyNode(xmlNode, element);
    bool anyText = false;
    if (xmlNode)
    {
        // Both languages are read whatever the current one is, since GetLocalName may fall back to
        // the other. The first entry of a list is the main name and the rest are alternatives.
        for (int language = 0; language < 2; ++language)
        {
            const std::string childName = "text" + std::to_string(language);
            const rapidxml::xml_node<char>* child = xmlNode->first_node(childName.c_str());
            if (!child)
                continue;
            anyText = true;
            names[language].clear();
            for (; child; child = child->next_sibling(childName.c_str()))
                names[language].push_back(Xml::NodeStringAttrOr(child, "value", ""));
        }
    }
    if (anyText)
        name = GetLocalName(-1);
    else
        element.RemoveAttribute("name");
    editPointTexture = Core::ResourceRegistry::Instance().GetTexture("ISpyEditPoint", true);
}

int ISpySprite::GetNameCount() const
{
    return static_cast<int>(names[languageIndex == 0 ? 0 : 1].size());
}

// A negative language means the sprite's own, and any other value but 0 counts as 1. An empty main
// name falls back to the other list: with "" in list 1 and "Shell" in list 0, asking for 1 gives
// "Shell".
std::string ISpySprite::GetLocalName(int language) const
{
    if (language < 0)
        language = languageIndex;
    language = language == 0 ? 0 : 1;
    if (!names[language].empty() && !names[language][0].empty())
        return names[language][0];
    const std::vector<std::string>& other = names[1 - language];
    if (!other.empty())
        return other[0];
    return std::string();
}

std::string ISpySprite::GetRandomAltName() const
{
    const std::vector<std::string>& list = names[languageIndex == 0 ? 0 : 1];
    int n = static_cast<int>(list.size());
    if (n < 2)
        return std::string();
    // Entry 0 is the main name and is skipped by the 1. With three names the index is drawn for
    // two, and entry 1 or 2 is returned.
    return list[1 + ISpyScene::RandomIndex(n - 1)];
}

void ISpySprite::StoreNames()
{
    // The old text elements go first, as the names would otherwise be added again behind them at
    // each save.
    for (const char* childName : {"text0", "text1"})
        while (TiXmlElement* child = element.FirstChildElement(childName))
            element.RemoveChild(child);
    // The second list is brought to the length of the first, so that the entries pair up: with
    // three names against one, two empty ones are added, and surplus ones are cut off.
    names[1].resize(names[0].size());
    for (int language = 0; language < 2; ++language)
        for (const std::string& text : names[language])
        {
            TiXmlElement child(language == 0 ? "text0" : "text1");
            child.SetAttribute("value", text.c_str());
            element.InsertEndChild(child);
        }
    element.SetAttribute("name", GetLocalName(0).c_str());
}

// The editor's run-time switches ("enabled", "visible") and values that say no more than their
// defaults are dropped; a "color" is the picture's own tint and stays with it.
TiXmlElement& ISpySprite::MakeSaveElement()
{
    // The names are gathered first and removed after the walk, because removing an attribute
    // inside the loop would destroy the one it is standing on.
    std::vector<std::string> removed;
    for (TiXmlAttribute* attribute = element.FirstAttribute(); attribute; attribute = attribute->Next())
    {
        std::string key = attribute->Name();
        std::string value = attribute->Value();
        // The position is tested before the empty values, so x and y always stay and are written
        // as whole numbers. The numeric comparison below also catches other spellings of a
        // default, such as "0.00" for an angle or "1.0" for a zoom. An empty zoom reads as 0 and
        // is dropped by the last test.
        if (key == "x" || key == "y")
            attribute->SetValue(std::to_string(ISpyScene::LeadingInt(value)).c_str());
        else if (key == "enabled" || key == "visible")
            removed.push_back(key);
        else if (key == "angle" && std::atof(value.c_str()) == 0.0)
            removed.push_back(key);
        else if ((key == "xZoom" || key == "yZoom") && std::atof(value.c_str()) == 1.0)
            removed.push_back(key);
        else if (key == "alpha" && (value == "255" || value.empty()))
            removed.push_back(key);
        else if (value.empty())
            removed.push_back(key);
    }
    for (const std::string& key : removed)
        element.RemoveAttribute(key.c_str());
    return element;
}

void ISpySprite::StorePosition()
{
    if (!displayObject)
        return;
    // After AttachToPivot the display object is the holder, which keeps the sprite's own position,
    // so the saved point does not depend on the pivot.
    IPoint p = displayObject->position.Rounded();
    element.SetAttribute("x", p.x);
    element.SetAttribute("y", p.y);
}

void ISpySprite::Draw(bool)
{
    if (visible && displayObject)
        displayObject->Draw();
}

void ISpySprite::DrawEditPoint()
{
    if (!hasPivot || !displayObject || !editPointTexture || !Render::device)
        return;
    IRect size = editPointTexture->GetBitmapRect();
    // Half the mark's size is taken off so that its middle sits on the pivot. With the object at
    // (100, 50), a pivot offset of (10, 0) and a mark of 16 by 16, it is drawn from (102, 42).
    FPoint at = displayObject->position + pivotOffset - FPoint(size.width / 2.0f, size.height / 2.0f);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(at.x, at.y, 0.0f));
    editPointTexture->Bind(0, 0);
    editPointTexture->DrawIPoint(IPoint(0, 0));
    Render::device->PopMatrix();
}

void ISpySprite::Update(float dt)
{
    // A hidden object is not updated either, so its animation stands still until it is shown
    // again.
    if (visible && displayObject)
        displayObject->Update(dt);
}

bool ISpySprite::MouseDown(const IPoint& point)
{
    return displayObject && displayObject->MouseDown(point);
}

// The picture gets the release, but the answer is false in every case.
bool ISpySprite::MouseUp(const IPoint& point)
{
    if (displayObject)
        displayObject->MouseUp(point);
    return false;
}

void ISpySprite::MouseMove(const IPoint& point)
{
    if (displayObject)
        displayObject->MouseMove(point);
}

bool ISpySprite::GetHoverState(const IPoint& point)
{
    return displayObject && displayObject->GetHoverState(point) != 0;
}

void ISpySprite::AcceptMessage(const Message&) {}

// The test is made by passing the picture a press. Unless keepState is set, a hit on an item still
// lying in the scene also ends its hover effect and its highlight at once.
bool ISpySprite::HitTest(const IPoint& point, bool keepState)
{
    bool hit = displayObject && displayObject->MouseDown(point);
    if (hit && !keepState)
    {
        if (ISpyItem* item = dynamic_cast<ISpyItem*>(this))
            if (item->state == 3)
            {
                item->hoverActive = false;
                item->hoverEffects.StopAll();
                item->highlighted = false;
            }
    }
    return hit;
}

void ISpySprite::SetEditPoint(const IPoint& mouse)
{
    if (!hasPivot || !displayObject)
        return;
    // The live offset keeps its fraction while the element gets the rounded one. A click at (110,
    // 50) on an object at (100, 40) gives (10, 10). The message lets the editor's window show the
    // new value.
    pivotOffset = FPoint(mouse) - displayObject->position;
    IPoint rounded = pivotOffset.Rounded();
    if (TiXmlElement* attributes = element.FirstChildElement("attributes"))
    {
        attributes->SetAttribute("off_x", rounded.x);
        attributes->SetAttribute("off_y", rounded.y);
    }
    Message message("RefreshEditWindowOffPos");
    message.getVariables().setFPoint("pos", pivotOffset);
    ISpyScene::SendToScreen(message);
}

// Wraps the picture so that it can turn about the parent's pivot without moving: a holder at the
// old position, a dummy on the pivot, and the picture shifted back by the same amount. With the
// object at (100, 50) and the pivot at (130, 20), the dummy is at (30, -30) in the holder and the
// picture at (-30, 30) in the dummy. TurnDummies relies on the dummy being the holder's first
// child.
void ISpySprite::AttachToPivot(ISpySprite& parent)
{
    if (!parent.displayObject || !displayObject)
        return;
    FPoint pivot = parent.displayObject->position + parent.pivotOffset;
    if (!pivotAttached)
    {
        FPoint p = displayObject->position;
        Sprite2DPtr holder(new Sprite2D("SpriteParent", FPoint(0.0f, 0.0f)));
        pivotDummy.reset(new Sprite2D("SpriteDummy", FPoint(0.0f, 0.0f)));
        pivotContent = displayObject;
        holder->position = p;
        pivotDummy->position = pivot - p;
        pivotContent->position = FPoint(0.0f, 0.0f) - (pivot - p);
        pivotDummy->AddChild(pivotContent);
        holder->AddChild(pivotDummy);
        displayObject = holder;
        pivotAttached = true;
        return;
    }
    // On a later call the wrapping exists already, so the two inner positions are worked out again
    // for the new pivot and no further layer is added.
    FPoint p = displayObject->position;
    pivotDummy->position = pivot - p;
    pivotContent->position = FPoint(0.0f, 0.0f) - (pivot - p);
}

void ISpySprite::SetDistortion(const GridMeshPtr& grid)
{
    if (displayObject)
        displayObject->SetDistortion(grid);
}

// ---------------------------------------------------------------- ISpyItem

ISpyItem::ISpyItem(const DisplayObject2DPtr& container, const rapidxml::xml_node<char>* xmlNode, int languageIndex_)
    : ISpySprite(container, xmlNode, languageIndex_)
{
    // Until ReadPointsInTex finds points in the level, the one point is the middle of the picture,
    // cut to whole numbers: a width of 65 gives 32.
    pointsInTexture.push_back(IPoint(static_cast<int>(width / 2.0f), static_cast<int>(height / 2.0f)));
}

ISpyItem::~ISpyItem()
{
    ReleaseAll();
}

void ISpyItem::StorePosition()
{
    ISpySprite::StorePosition();
    if (hasChildren)
        for (const ISpySpritePtr& child : children)
            child->StorePosition();
}

// A hover ends here and not when the pointer leaves, which merely asks the effect to finish. Once
// the effect has run out, the item is drawn again and the overlays it had hidden come back.
void ISpyItem::FinishEndedHover()
{
    if (hoverEnabled && hoverActive && !hoverEffects.IsRunning(hoverEffect))
    {
        hoverActive = false;
        hoverEffect = nullptr;
        if (hideLinkedWhileHover)
            for (const ISpySpritePtr& object : linked)
                object->visible = true;
    }
}

void ISpyItem::DrawBody()
{
    if (!(hoverActive && hideWhileHover) && displayObject)
    {
        displayObject->Draw();
        // The highlight is a second drawing over the first, with an alpha that pulses between 0.2
        // and 0.9. It starts at 0.9, since the shift of half pi puts the sine at 1 for time 0. The
        // blend mode is set back afterwards for whatever is drawn next.
        if (highlighted && Render::device)
        {
            Render::device->SetBlendMode(2);
            Render::BeginAlpha(std::fabs(std::sin(highlightTime * 2.1f + PI_DRAW * 0.5f)) * 0.7f + 0.2f);
            displayObject->Draw();
            Render::EndAlpha();
            Render::device->SetBlendMode(0);
        }
    }
    // Drawn outside the condition, so the effect is seen also while it hides the item itself.
    hoverEffects.Draw();
}

// The same pulse as the highlight, but on a time the caller passes in, and without regard to hover
// effects.
void ISpyItem::DrawGlow(float time)
{
    if (!displayObject)
        return;
    displayObject->Draw();
    if (!Render::device)
        return;
    Render::device->SetBlendMode(2);
    Render::BeginAlpha(std::fabs(std::sin(time * 2.1f + PI_DRAW / 2.0f)) * 0.7f + 0.2f);
    displayObject->Draw();
    Render::EndAlpha();
    Render::device->SetBlendMode(0);
}

void ISpyItem::Draw(bool foundPass)
{
    FinishEndedHover();
    // The item's own effects are drawn before the state is looked at, so they show in every state,
    // also after the item itself is gone.
    effects.Draw();
    if (state == 4)
        return;
    if (state == 1)
    {
        DrawGlow(glowTime);
        return;
    }
    // An item lying in the scene belongs to the normal pass and a lifted or flying one to the
    // found pass. The glowing state above has returned already and takes no notice of the pass.
    if ((state == 3 && !foundPass) || ((state == 0 || state == 2) && foundPass))
        DrawBody();
}

namespace
{
// Follows the first child at each level until one has a rotation. The swing built by the loader is
// such a chain of parent, dummy and picture, so the caller need not know which of them turns. Zero
// means upright or not swinging.
float SwingAngle(const DisplayObject2D* object)
{
    while (object)
    {
        if (object->GetRotation() != 0.0f)
            return object->GetRotation();
        object = object->GetChildren().empty() ? nullptr : object->GetChildren().front().get();
    }
    return 0.0f;
}

// The first child is the dummy put in by AttachToPivot, which sits on the pivot. Objects without
// children are left out.
void TurnDummies(const ISpySpriteList& list, float angle)
{
    for (const ISpySpritePtr& object : list)
        if (object->displayObject && !object->displayObject->GetChildren().empty())
            object->displayObject->GetChildren().front()->SetRotation(angle);
}

void SetChildrenAlpha(DisplayObject2D& object, float alphaValue)
{
    for (const DisplayObject2DPtr& child : object.GetChildren())
        child->alpha = alphaValue;
}
} // namespace

void ISpyItem::Update(float dt)
{
    if (state == 4)
        return;
    // The observer drops an effect that has ended; its pointer must not be used after that.
    if (sparkleEffect && !effects.IsRunning(sparkleEffect))
        sparkleEffect = nullptr;
    if (sparkleEffect && displayObject && width >= 1.0f && height >= 1.0f)
    {
        // A picture without an opaque pixel gets no place: the search gives up after a few tries.
        for (int attempt = 0; attempt < 64; ++attempt)
        {
            // The random number is divided by 32768 to get a share of the picture's size. A place
            // counts only when the pixel there is hit, so the sparkle stays on the visible shape.
            FPoint q(Platform::Random() / 32768.0f * width, Platform::Random() / 32768.0f * height);
            IPoint qi = q.Rounded();
            if (displayObject->HitTestLocal(qi))
            {
                // The point is measured from the picture's corner but the item's position is its
                // middle, so half the size is taken off. With a 64 by 64 item at (200, 100), the
                // point (10, 50) lands at (178, 118).
                FPoint at = displayObject->position + q - FPoint(width / 2.0f, height / 2.0f);
                Place(sparkleEffect, at);
                break;
            }
        }
    }
    if (hasPivot)
    {
        float angle = SwingAngle(displayObject.get());
        if (hasChildren)
            TurnDummies(children, angle);
        if (hasLinked)
            TurnDummies(linked, angle);
        if (!swingShown && angle != 0.0f && (hasChildren || hasLinked))
        {
            // Once per item: the first swing its attached objects take.
            swingShown = true;
            const size_t attached = (hasChildren ? children.size() : 0) + (hasLinked ? linked.size() : 0);
            WriteMessage("ISpy: " + id + " swings with its " + std::to_string(attached) + " attached objects");
        }
    }
    if (highlighted)
        highlightTime += dt;
    if (shakeTime > 0.0f)
        shakeTime = std::min(2.0f, std::max(0.0f, shakeTime - dt));
    // The flight comes first because it may end the item in this frame; the state is tested again
    // before the picture is updated.
    UpdateFlight(dt);
    if (state != 4 && displayObject)
        displayObject->Update(dt);
}

// Moves an item that has been taken. State 0 pops it up for one second and leads to 2, where a
// shell follows a path to its target and anything else falls off the screen; both end in 4. State
// 1 holds the item glowing until a "Flow" message sends it on.
void ISpyItem::UpdateFlight(float dt)
{
    if (!displayObject)
        return;
    DisplayObject2D& object = *displayObject;
    const bool isShell = hasGroup && group == "shells";
    // In the first half the scale is computed from the progress alone; in the second it is reduced
    // from its current value, so it depends on the frames before. At progress 0.6 a frame of 0.01
    // takes off 0.0028, and the shrinking dies out as progress nears 1.
    auto popScale = [&]()
    {
        if (progress <= 0.5f)
            SetScale(object, 1.0f + 0.25f * std::sin(3.14f * ease(progress, 0.0f, 0.25f)));
        else
            SetScale(object, object.scaleX - 0.7f * dt * (1.0f - progress));
    };
    const float degree = 3.14159265f / 180.0f;
    if (state == 0)
    {
        progress += dt;
        popScale();
        SetChildrenAlpha(object, Clamp01(1.0f - progress));
        // The tilt grows with the progress and reaches about 4.2 degrees at progress 1, as sin(1)
        // is 0.84.
        object.SetRotation(std::sin(progress) * 5.0f * degree);
        if (progress >= 1.0f)
        {
            riseSpeed = 0.0f;
            state = 2;
            progress = 1.0f;
            if (isShell)
            {
                FPoint p = object.position;
                // The path below uses shellTarget right away, so the answering
                // "ItemSetNextShellPos" has to reach AcceptMessage during this call.
                ISpyScene::SendToScreen(Message("GetNextShellPos"));
                flightPath.Clear();
                flightPath.addKey(p);
                // The middle point is already above or below the target, at half the height, which
                // bends the path. From (100, 600) to (900, 100) it goes by way of (900, 350).
                flightPath.addKey(FPoint(shellTarget.x, (shellTarget.y + p.y) * 0.5f));
                flightPath.addKey(shellTarget);
                flightPath.CalculateGradient(false);
                trailEffect = effects.AddEffect("ShellTrace");
                if (trailEffect)
                {
                    Place(trailEffect, p);
                    trailEffect->Reset();
                }
            }
        }
    }
    else if (state == 1)
    {
        // Progress stops at 1, where the scale no longer changes, so the item can glow for any
        // length of time without shrinking away.
        progress = std::min(1.0f, progress + dt);
        glowTime += dt;
        popScale();
        object.SetRotation(std::sin(progress) * 5.0f * degree);
    }
    else if (state == 2 && !isShell)
    {
        // The value starts at 0, as progress is 1 on entry, and is taken before progress moves on.
        // The sideways sway and the fading are both multiplied by it, so they set in gradually.
        float a = 0.5f * progress - 0.5f;
        progress += 2.8f * dt;
        // The speed builds up by 19 a second, which gives 532 pixels a second after the first one.
        // The global position is refreshed before it is compared with the limit of 2000.
        riseSpeed += 19.0f * dt;
        object.position.x += std::sin(8.0f * a + 1.57f) * dt * 200.0f * a * 0.05f;
        object.position.y += dt * riseSpeed * 28.0f;
        object.UpdateGlobalPosition();
        object.SetRotation(std::sin(progress) * 5.0f * degree);
        object.alpha = Clamp01(object.alpha - a * dt * 0.1f);
        if (object.GetGlobalPosition().y > 2000.0f)
            state = 4;
    }
    else if (state == 2)
    {
        // A shell's progress runs from 1 to 2 at 0.75 a second, so the flight lasts at most about
        // one and a third seconds. The 0.01 added after the easing can take t past 1, which is why
        // the path is asked for no more than 1.
        float c = std::min(2.0f, std::max(0.0f, progress));
        float t = ease(c - 1.0f, 0.5f, 0.2f) + 0.01f;
        progress = c + 0.75f * dt;
        object.position = flightPath.getGlobalFrame(std::min(1.0f, t));
        object.UpdateGlobalPosition();
        if (trailEffect)
            Place(trailEffect, object.position);
        for (const DisplayObject2DPtr& child : object.GetChildren())
            child->alpha = Clamp01(child->alpha - t * dt * 12.0f);
        // The shell shrinks until it is drawn 32 pixels wide: a picture 128 wide stops at a scale
        // of about 0.25.
        if (static_cast<int>(width) * object.scaleX > 32.0f && t > 0.2f)
            SetScale(object, object.scaleX - dt);
        if (t > 0.9f)
            object.alpha = Clamp01(object.alpha - 2.0f * dt);
        if (t >= 1.0f)
        {
            // Reached once per shell, as state 4 ends the updates. The trail is allowed to run
            // out, and the field is told to count the shell.
            effects.FinishAll();
            ISpyScene::SendToScreen(Message("ISpyField", std::string("AddShell")));
            state = 4;
        }
    }
}

void ISpyItem::MouseMove(const IPoint& point)
{
    ISpySprite::MouseMove(point);
    // The answer is not needed here; the call is made because it starts and ends the hover effect.
    GetHoverState(point);
}

bool ISpyItem::GetHoverState(const IPoint& point)
{
    if (!hoverEnabled || state != 3)
        return false;
    // The holder of an item's picture has no hover state of its own: the pointer over the
    // picture's opaque pixels is the hover.
    if (displayObject && (displayObject->GetHoverState(point) != 0 || displayObject->IsMouseOver(point)))
    {
        StartHoverEffect();
        return true;
    }
    // The effect is asked to finish and is not cut off. The hover stays active until
    // FinishEndedHover sees that it has run out.
    if (hoverActive)
        hoverEffects.FinishAll();
    return false;
}

void ISpyItem::StartHoverEffect()
{
    // This is reached with every move of the pointer over the item, so a running hover must not
    // add another effect.
    if (hoverActive)
        return;
    hoverEffect = hoverEffects.AddEffect(hoverEffectName);
    if (hoverEffect && displayObject)
    {
        Place(hoverEffect, displayObject->position);
        hoverEffect->Reset();
    }
    hoverActive = true;
    WriteMessage("ISpy: the hover effect " + hoverEffectName + " starts on " + id +
                 (hideLinkedWhileHover && !linked.empty() ? ", its overlays hidden" : ""));
    if (hideLinkedWhileHover)
        for (const ISpySpritePtr& object : linked)
            object->visible = false;
}

void ISpyItem::AcceptMessage(const Message& message)
{
    if (message.is("ItemSetNextShellPos"))
        shellTarget = message.getVariables().getFPoint("pos");
    else if (message.is("Flow") && state == 1)
    {
        // With progress already at 1, the next update passes through state 0 at once and starts
        // the flight without a second pop.
        state = 0;
        progress = 1.0f;
    }
}

void ISpyItem::AddChild(const ISpySpritePtr& sprite)
{
    if (std::find(children.begin(), children.end(), sprite) == children.end())
        children.push_back(sprite);
    hasChildren = true;
}

void ISpyItem::AddLinked(const ISpySpritePtr& sprite)
{
    // A sprite already linked is not added again. A new one is given the item's distortion grid,
    // so that an overlay waves in step with the picture beneath it.
    if (std::find(linked.begin(), linked.end(), sprite) != linked.end())
    {
        hasLinked = true;
        return;
    }
    if (displayObject && displayObject->GetDistortion())
    {
        sprite->SetDistortion(displayObject->GetDistortion());
        WriteMessage("ISpy: " + sprite->id + " waves with " + id);
    }
    linked.push_back(sprite);
    hasLinked = true;
}

// Only the links are dropped; a pivot or a grid the sprites have taken over stays with them.
void ISpyItem::ClearLinked()
{
    linked.clear();
    hasLinked = false;
}

void ISpyItem::SetHoverEffect(const std::string& effectName, bool hideItem, bool hideLinked)
{
    hoverEnabled = true;
    hideWhileHover = hideItem;
    hideLinkedWhileHover = hideLinked;
    hoverEffectName = effectName;
}

void ISpyItem::ReadPointsInTex(const rapidxml::xml_node<char>* node)
{
    // Without such points in the level the default middle point is kept. Fractions are cut off, so
    // 12.9 becomes 12.
    if (!node || !node->first_node("PointInTex"))
        return;
    pointsInTexture.clear();
    for (auto* point = node->first_node("PointInTex"); point; point = point->next_sibling("PointInTex"))
        pointsInTexture.push_back(IPoint(static_cast<int>(Xml::NodeFloatAttrOr(point, "x", 0.0f)),
                                         static_cast<int>(Xml::NodeFloatAttrOr(point, "y", 0.0f))));
}

void ISpyItem::ReleaseAll()
{
    // The plain pointers are cleared before the holders stop their effects, so that none is left
    // pointing at an effect that is gone.
    trailEffect = nullptr;
    sparkleEffect = nullptr;
    hoverEffect = nullptr;
    children.clear();
    linked.clear();
    effects.StopAll();
    hoverEffects.StopAll();
}

// ---------------------------------------------------------------- sprite effects

namespace
{
Sprite2DPtr ReadTree(SpriteLoader& loader, const TiXmlElement* element, const std::string* scene)
{
    return scene ? loader.ReadSpriteTreeEx(element, *scene) : loader.ReadSpriteTree(element);
}

void ReadEffects(SpriteLoader& loader, const Sprite2DPtr& sprite, const TiXmlElement* attributes)
{
    loader.ReadSpriteEffects(boost::dynamic_pointer_cast<Sprite2D_Eff>(sprite), attributes);
}

void SetType(TiXmlElement* attributes, const char* type)
{
    attributes->RemoveAttribute("type");
    attributes->SetAttribute("type", type);
}

// "%g": up to six significant digits.
std::string Number(float value)
{
    // Large values lose digits: 1234567 is written as "1.23457e+06".
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}
} // namespace

ISpyEffectLoader::ISpyEffectLoader() : loader(new SpriteLoader) {}

DisplayObject2DPtr ISpyEffectLoader::LoadSprite(TiXmlElement* element, const std::string& scene)
{
    return Arrange(*loader, element, &scene);
}

DisplayObject2DPtr ISpyEffectLoader::LoadSpriteNoScene(TiXmlElement* element)
{
    return Arrange(*loader, element, nullptr);
}

// Reads the picture, then arranges it by the "type" of its attributes; without a picture or a type
// it is returned as read. Some types change the attributes for a moment to steer the effect reader
// and put them back before returning, so the element must not be shared with a reader running in
// between.
DisplayObject2DPtr ISpyEffectLoader::Arrange(SpriteLoader& loader, TiXmlElement* element, const std::string* scene)
{
    Sprite2DPtr picture = ReadTree(loader, element, scene);
    TiXmlElement* attributes = element ? element->FirstChildElement("attributes") : nullptr;
    const char* typeText = attributes ? attributes->Attribute("type") : nullptr;
    if (!picture || !typeText)
        return picture;
    const std::string type = typeText;
    if (type == "EffectWave" || type == "EffectLenta" || type == "EffectLentaWave" || type == "EffectPlant" ||
        type == "ParticleEmitter")
    {
        ReadEffects(loader, picture, attributes);
        return picture;
    }
    if (type == "EffectCaustics")
    {
        // Drawn twice: normally, and by an additive copy with the "_add" parameters.
        Sprite2DPtr copy = ReadTree(loader, element, scene);
        ReadEffects(loader, picture, attributes);
        if (copy)
        {
            copy->normalBlending = 0;
            // The effect reader is steered by the type in the attributes, so it is switched for
            // the copy and then set back. The normal picture must have been read before the
            // switch.
            SetType(attributes, "EffectCausticsAdd");
            ReadEffects(loader, copy, attributes);
            SetType(attributes, "EffectCaustics");
            picture->AddChild(copy);
        }
        return picture;
    }
    // Builds a chain of parent, dummy and picture, with the dummy on the pivot. The picture is
    // shifted back by the pivot's offset, so at rest it appears where it would without the chain.
    // SwingAngle finds the rotation by following the first children, so each level keeps the next
    // one as its first.
    if (type == "Swing" || type == "Waves")
    {
        Sprite2DPtr parent(new Sprite2D("SwingParent", FPoint()));
        Sprite2DPtr dummy(new Sprite2D("SwingDummy", FPoint()));
        Sprite2DPtr inner = ReadTree(loader, element, scene);
        if (!inner)
            return picture;
        const FPoint off(Xml::ElemFloatAttrOr(attributes, "off_x", 0.0f),
                         Xml::ElemFloatAttrOr(attributes, "off_y", 0.0f));
        const char* name = element->Attribute("name");
        // The name "-" marks a plain sprite; a missing name counts as an item.
        const bool item = !(name && std::string(name) == "-");
        dummy->position = off;
        if (item)
        {
            // The item's holder places it: the picture centred on the item's point, the pivot off from it.
            inner->position = FPoint() - inner->GetAnchorPoints()[3] - off;
        }
        else
        {
            // The parent takes over the sprite's position. At (100, 50) with a pivot offset of
            // (10, 20), the dummy stands at (110, 70) and the picture is back at (100, 50).
            parent->position = inner->position;
            inner->position = FPoint() - off;
        }
        inner->rotatesParent = true;
        const bool waveItem = item && type == "Waves";
        if (waveItem)
        {
            // The picture has been moved since it was read, so the wave effect is told its new
            // start through two extra attributes. They are removed after the reading and do not
            // remain in the element.
            attributes->SetAttribute("startX", Number(inner->position.x).c_str());
            attributes->SetAttribute("startY", Number(inner->position.y).c_str());
        }
        ReadEffects(loader, inner, attributes);
        if (waveItem)
        {
            attributes->RemoveAttribute("startX");
            attributes->RemoveAttribute("startY");
        }
        dummy->AddChild(inner);
        parent->AddChild(dummy);
        return parent;
    }
    if (type == "LightRays")
    {
        Sprite2DPtr holder(new Sprite2D("LightRays", FPoint()));
        const int count = Xml::ElemIntAttrOr(attributes, "count", 1);
        // The tree is read anew for each ray, so that no two rays share a sprite. The effect goes
        // on the dummy and the ray hangs inside it, moved by its own anchor. A count of 0 or less
        // gives an empty holder.
        for (int i = 0; i < count; ++i)
        {
            Sprite2D_EffPtr dummy(new Sprite2D_Eff("LightRayDummy", "", FPoint()));
            Sprite2DPtr ray = ReadTree(loader, element, scene);
            if (ray)
                ray->offset = ray->GetAnchorPoints()[4];
            loader.ReadSpriteEffects(dummy, attributes);
            if (ray)
                dummy->AddChild(ray);
            holder->AddChild(dummy);
        }
        return holder;
    }
    return picture;
}
