/*
 * Builds and draws the panel shown before a hidden-object scene in one of several modes. The
 * constructor reads the "StartPopup" layout section, picks textures and texts by mode suffix and
 * decides whether the player is meeting the mode for the first time. Update then advances the
 * appearance, pulse and closing clocks, and Draw turns them into alpha and scale. Close only
 * starts the fade; Update later asks the screen to remove the popup with a single message.
 */
#include "ispy/ISpyStartPopup.h"

#include "Core/Message.h"
#include "Core/Xml.h"
#include "game/data/GameInfo.h"
#include "ispy/ISpyCommon.h"
#include "ispy/ISpyField.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"

#include <algorithm>
#include <cmath>
#include <rapidxml.hpp>

namespace
{
typedef rapidxml::xml_node<char> Node;

float Clamp(float lo, float hi, float value)
{
    return std::min(hi, std::max(lo, value));
}

// Fills a scale track from the child elements of the named element. A missing or empty element
// yields two keys of value 1 at times 0 and 1, so the popup keeps its plain size.
void ReadKeys(const Node* section, const char* name, SplineTrack<float>& track)
{
    const Node* element = section ? section->first_node(name) : nullptr;
    for (const Node* key = element ? element->first_node() : nullptr; key; key = key->next_sibling())
        if (key->type() == rapidxml::node_element)
            track.AddKey(Xml::NodeFloatAttrOr(key, "value", 1.0f), Xml::NodeFloatAttrOr(key, "time", 0.0f));
    if (!element || !element->first_node())
    {
        track.AddKey(1.0f, 0.0f);
        track.AddKey(1.0f, 1.0f);
    }
    track.CalculateGradient(false);
}

// Null when the section, the element or its "textureId" is missing; Draw tests each picture before
// using it.
Render::Texture* TextureOf(const Node* section, const std::string& name)
{
    const Node* element = section ? section->first_node(name.c_str()) : nullptr;
    if (!element || !Xml::NodeHasAttr(element, "textureId"))
        return nullptr;
    return Core::ResourceRegistry::Instance().GetTexture(Xml::NodeStringAttr(element, "textureId"), true);
}

FPoint PositionOf(const Node* section, const std::string& name)
{
    const Node* element = section ? section->first_node(name.c_str()) : nullptr;
    return element ? FPoint(Xml::NodeFloatAttrOr(element, "x", 0.0f), Xml::NodeFloatAttrOr(element, "y", 0.0f))
                   : FPoint();
}

// A line of the text resource named by the element's "textId", at the element's point; none when
// the layout has no such element.
TextPrinterPtr MakeTextLabel(const Node* section, const std::string& name)
{
    const Node* element = section ? section->first_node(name.c_str()) : nullptr;
    if (!element || !Xml::NodeHasAttr(element, "textId"))
        return TextPrinterPtr();
    const std::string textId = Xml::NodeStringAttr(element, "textId");
    TText text(Core::ResourceRegistry::Instance().GetText(textId));
    return TextPrinterPtr(new TextPrinter(textId, text.ToString(), PositionOf(section, name)));
}

// An empty id gives a null pointer, which Draw takes as no text.
std::unique_ptr<TText> TextOf(const std::string& textId)
{
    if (textId.empty())
        return std::unique_ptr<TText>();
    return std::unique_ptr<TText>(new TText(Core::ResourceRegistry::Instance().GetText(textId)));
}

// A missing texture counts as zero size, so the offsets in Draw still work out.
FPoint HalfOf(Render::Texture* texture)
{
    if (!texture)
        return FPoint();
    IRect rect = texture->GetBitmapRect();
    return FPoint(rect.width * 0.5f, rect.height * 0.5f);
}
} // namespace

// The suffix completes layout element names such as "icon_diver". Other modes get an empty one and
// look up the bare prefix.
std::string ISpyStartPopup::Suffix(int mode)
{
    switch (mode)
    {
    case 2:
        return "goldrush";
    case 3:
        return "diver";
    case 4:
        return "silhouette";
    case 5:
        return "dark";
    default:
        return std::string();
    }
}

// Index of the mode's flag in the saved "ISpyModes" string. It must agree with the tutorial names
// in the constructor: modes 4 and 5 are swapped, so 5 gives 2 ("Flashlight") and 4 gives 3
// ("Silhouette"). Changing the order would misread existing saves.
int ISpyStartPopup::ModePosition(int mode)
{
    switch (mode)
    {
    case 2:
        return 0;
    case 3:
        return 1;
    case 4:
        return 3;
    case 5:
        return 2;
    default:
        return -1;
    }
}

ISpyStartPopup::ISpyStartPopup(const rapidxml::xml_node<char>* settingsRoot, int mode_, int) : mode(mode_)
{
    const Node* section = settingsRoot ? settingsRoot->first_node("StartPopup") : nullptr;
    const std::string suffix = Suffix(mode);
    if (const Node* plate = section ? section->first_node("background") : nullptr)
    {
        background = TextureOf(section, "background");
        backgroundPosition = FPoint(Xml::NodeFloatAttrOr(plate, "x", 0.0f), Xml::NodeFloatAttrOr(plate, "y", 0.0f));
        backgroundHalf = HalfOf(background);
    }
    GameInfo* game = GameInfo::Current();
    const bool relaxed = game && game->IsRelaxMode();
    const int position = ModePosition(mode);
    if (position >= 0 && game)
    {
        std::string modes = game->getLocalString("ISpyModes", "0000");
        // A saved string too short for the position counts as already met. For mode 3, "0000"
        // becomes "0100" here, so the meeting is used up when the popup is built, not when it is
        // closed.
        if (position < static_cast<int>(modes.size()) && modes[position] == '0')
        {
            firstMeeting = true;
            modes[position] = '1';
            game->setLocalString("ISpyModes", modes);
        }
    }
    icon = TextureOf(section, "icon_" + suffix);
    iconHalf = HalfOf(icon);
    ReadKeys(section, "appearanceSize", appearanceScale);
    ReadKeys(section, "disappearanceSize", disappearanceScale);
    auto textIdOf = [&](const std::string& name)
    {
        const Node* element = section ? section->first_node(name.c_str()) : nullptr;
        return element ? Xml::NodeStringAttrOr(element, "textId", "") : std::string();
    };
    const std::string relaxedSuffix = (relaxed && suffix == "goldrush") ? "Relaxed" : "";
    if (firstMeeting)
    {
        static const char* const names[] = {"GoldRush", "Diver", "Flashlight", "Silhouette"};
        // firstMeeting is set only for positions 0 to 3, which keeps this index in range. Mode 2
        // in relaxed play gives "ISpyTutorialGoldRushRelaxed".
        mainTextId = std::string("ISpyTutorial") + names[position] + (mode == 2 && relaxed ? "Relaxed" : "");
        if (suffix == "diver" || suffix == "goldrush")
        {
            background = Core::ResourceRegistry::Instance().GetTexture("ISpyStartPopupBackgroundBig", true);
            // Draw subtracts iconHalf to place the icon and adds it back before the texts, so this
            // lowers the icon by 30 units and leaves the texts where they were.
            iconHalf.y -= 30.0f;
        }
        addTextId = textIdOf("add_" + suffix);
        if (!addTextId.empty())
            addTextId += relaxedSuffix;
        mainPosition = PositionOf(section, "first_" + suffix);
        addPosition = PositionOf(section, "add_" + suffix);
    }
    else
    {
        mainTextId = textIdOf("footer_" + suffix);
        // The suffix is added only to an id that was found; otherwise a lone "Relaxed" would be
        // looked up as a text.
        if (!mainTextId.empty())
            mainTextId += relaxedSuffix;
        mainPosition = PositionOf(section, "footer_" + suffix);
    }
    header = MakeTextLabel(section, "header_" + suffix);
    mainText = TextOf(mainTextId);
    addText = TextOf(addTextId);
    clickLabel = MakeTextLabel(section, "clickToContinue");
}

void ISpyStartPopup::Update(float dt)
{
    // Closing freezes appearTime and runs 1.5 times as fast, so disappearTime passes 1 after about
    // 0.67 seconds.
    if (closing)
        disappearTime += 1.5f * dt;
    else
    {
        appearTime = Clamp(0.0f, 1.0f, appearTime + dt);
        appearProgress = appearTime / appearDuration;
    }
    if (appearProgress > pulseThreshold)
        pulseTime += dt;
    // removalSent keeps the message from being repeated on later updates while the popup still
    // exists.
    if (!removalSent && disappearTime > 1.0f)
    {
        removalSent = true;
        ISpyScene::SendToScreen(Message("RemoveStartPopup"));
    }
}

// True only for the call that starts the closing; repeated calls return false and don't restart
// the fade.
bool ISpyStartPopup::Close()
{
    if (closing)
        return false;
    closing = true;
    return true;
}

void ISpyStartPopup::Draw()
{
    if (!Render::device)
        return;
    // The difference lets a popup closed half-way fade from its current alpha: with appearTime 0.4
    // it is invisible once disappearTime reaches 0.4.
    Render::BeginAlpha(Clamp(0.0f, 1.0f, appearTime - disappearTime));
    // The screen behind the popup is dimmed.
    Render::device->UnbindTextures(false);
    Render::BeginColor(Color(0, 0, 0, 128));
    Render::DrawRect(0.0f, 0.0f, static_cast<float>(Render::device->GetScreenWidth()),
                     static_cast<float>(Render::device->GetScreenHeight()));
    Render::EndColor();
    Render::device->UnbindTextures(true);
    // Both tracks apply all the time. While the popup is open, the disappearance track is read at
    // time 0 and still multiplies the size.
    const float scale = appearanceScale.GetValue(Clamp(0.0f, 1.0f, appearTime)) *
                        disappearanceScale.GetValue(Clamp(0.0f, 1.0f, disappearTime));
    Render::device->PushMatrix();
    FPoint centre = backgroundPosition + backgroundHalf;
    // Moving to the plate's centre, scaling and moving back by half its size makes the popup grow
    // about its centre, not its corner.
    Render::device->Translate(math::Vector3(centre.x, centre.y, 0.0f));
    Render::device->Scale(scale, scale, 1.0f);
    Render::device->Translate(math::Vector3(-backgroundHalf.x, -backgroundHalf.y, 0.0f));
    if (background)
    {
        background->Bind(0, 0);
        background->DrawIPoint(IPoint(0, 0));
    }
    FPoint toIcon = backgroundHalf - iconHalf;
    Render::device->Translate(math::Vector3(toIcon.x, toIcon.y, 0.0f));
    if (icon)
    {
        icon->Bind(0, 0);
        icon->DrawIPoint(IPoint(0, 0));
    }
    // The origin is now backgroundHalf from the plate's corner, so header and text positions in
    // the layout are offsets from that point and scale with the plate.
    Render::device->Translate(math::Vector3(iconHalf.x, iconHalf.y, 0.0f));
    if (header)
        header->Draw();
    if (addText)
        addText->Draw(addPosition.x, addPosition.y);
    if (mainText)
        mainText->Draw(mainPosition.x, mainPosition.y);
    Render::device->PopMatrix();
    // Drawn after PopMatrix, so the label is placed in screen space and doesn't scale with the
    // popup.
    if (clickLabel)
    {
        const float pi = 3.1415927f;
        // The sine repeats every 4/3 seconds and only its negative half counts, so a runs between
        // 0.5 and 1. At pulseTime 1 the sine is -1 and a is 0.5.
        const float a = Clamp(-1.0f, 0.0f, 0.5f * std::sin(1.5f * pi * pulseTime)) + 1.0f;
        // The factor pi * pulseTime fades the label in over about 0.32 seconds; at pulseTime 0 it
        // is invisible.
        Render::BeginAlpha(Clamp(0.0f, 1.0f, Clamp(0.0f, 1.0f, pi * pulseTime) * a));
        clickLabel->Draw();
        Render::device->SetBlendMode(2);
        // The second pass shows only in the sine's positive half, peaking at 0.3 when pulseTime is
        // 1/3, so it alternates with the dimming above.
        Render::BeginAlpha(Clamp(0.0f, 1.0f, 0.3f * std::sin(1.5f * pi * pulseTime)));
        clickLabel->Draw();
        Render::EndAlpha();
        Render::device->SetBlendMode(0);
        Render::EndAlpha();
    }
    Render::EndAlpha();
}

// Replaces any popup the field already holds. Without settings the popup gets a null root and is
// built without layout pictures or labels.
bool ISpyField::CreateStartPopup(int levelNumber)
{
    startPopup.reset(new ISpyStartPopup(settings ? settings->Root() : nullptr, mode, levelNumber));
    return true;
}
