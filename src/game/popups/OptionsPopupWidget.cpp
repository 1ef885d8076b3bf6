/*
 * Runs the options popup with its volume sliders, check boxes and small aquarium of two fish. Load
 * reads the page's layout and records the settings in force, which a Cancel writes back. While the
 * popup is shown, UpdatePopup copies the sliders to the global settings and the audio volumes and
 * draws the fish into a render target, which DrawPopups then shows mirrored. Changes take effect
 * at once through OptionsOutputs, which can be replaced, so there is no separate step that applies
 * them. The render target lives from Load until a message hides the popup.
 */
#include "game/popups/OptionsPopupWidget.h"

#include "Core/IGameInfo.h"
#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/Timer.h"
#include "Core/Window.h"
#include "Core/Xml.h"
#include "Core/math/MathUtils.h"
#include "audio/AudioManager.h"
#include "effects/SpriteTree.h"
#include "frame/Application.h"
#include "game/data/GameInfo.h"
#include "game/fish/Fish.h"
#include "game/popups/PopupsFile.h"
#include "game/widgets/HandEditBox.h"
#include "game/widgets/WidgetSupport.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "render/RenderDeviceInterface.h"
#include "render/Target.h"
#include "render/Texture.h"

namespace
{
// The aquarium's picture is drawn mirrored back upright, at this scale, with its corner here.
const float AQUARIUM_SCALE = 0.7f;
// Given before scaling: the x of 220 ends up at 0.7 * 220 = 154 on the screen.
const IPoint AQUARIUM_AT(220, 80);
const float AQUARIUM_TARGET_HEIGHT = 768.0f;

// Not owned; null means that the program's own outputs are used.
OptionsOutputs* outputsReplacement = nullptr;

// The player's value where there is a player, else the global one.
bool GetLocalBool(const std::string& name, bool fallback)
{
    if (GameInfo* game = GameInfo::Current())
        return game->getLocalBool(name, fallback);
    IGameInfo* info = IGameInfo::Instance();
    // The stored value is text, and anything other than "0" counts as true.
    return info ? info->GetLocalString(name, fallback ? "1" : "0") != "0" : fallback;
}

void SetLocalBool(const std::string& name, bool value)
{
    // Chooses the store by the same test as GetLocalBool, so a value is read back from where it
    // was written.
    if (GameInfo* game = GameInfo::Current())
        game->setLocalBool(name, value);
    else if (IGameInfo* info = IGameInfo::Instance())
        info->SetLocalString(name, value ? "1" : "0");
}

int GetGlobalInt(const std::string& name, int fallback)
{
    IGameInfo* info = IGameInfo::Instance();
    return info ? info->getGlobalInt(name, fallback) : fallback;
}

void SetGlobalInt(const std::string& name, int value)
{
    if (IGameInfo* info = IGameInfo::Instance())
        info->setGlobalInt(name, value);
}

void SendToLayerWidget(const std::string& layerName, const std::string& widgetName, const Message& message)
{
    Core::GUIManager& manager = Core::GetGUIManager();
    // A message for a layer that is not loaded is dropped, so callers need not know which screen
    // is open.
    if (!manager.isLayerLoaded(layerName))
        return;
    Layer* layer = manager.getLayer(layerName);
    if (GUI::Widget* widget = layer ? layer->getWidget(widgetName) : nullptr)
        widget->AcceptMessage(message);
}

OptionsPicture ReadPicture(const TiXmlElement* element)
{
    OptionsPicture picture;
    if (!element)
        return picture;
    picture.texture = GameWidgets::GetTexture(Xml::ElemStringAttr(element, "textureId"));
    picture.x = Xml::ElemFloatAttrOr(element, "x", 0.0f);
    picture.y = Xml::ElemFloatAttrOr(element, "y", 0.0f);
    return picture;
}

math::Vector3 ChildVector(const TiXmlElement* element, const char* name)
{
    const TiXmlElement* child = element ? element->FirstChildElement(name) : nullptr;
    return math::Vector3(Xml::ElemFloatAttrOr(child, "x", 0.0f), Xml::ElemFloatAttrOr(child, "y", 0.0f),
                         Xml::ElemFloatAttrOr(child, "z", 0.0f));
}

// The shift is added before rounding, so the picture lands on a whole pixel even when both parts
// have fractions. A picture without a texture is skipped.
void DrawPicture(const OptionsPicture& picture, const FPoint& shift)
{
    if (picture.texture)
        picture.texture->DrawIPoint(GameWidgets::RoundPoint(FPoint(picture.x + shift.x, picture.y + shift.y)));
}
} // namespace

OptionsOutputs::~OptionsOutputs() = default;

void OptionsOutputs::SetFullScreen(bool fullScreen)
{
    // Without an application or a window the call does nothing; the stored setting is left to the
    // caller.
    Core::Application* application = Core::GetApplicationFrame();
    if (!application || !application->GetWindow())
        return;
    // Switching the mode takes a while; it is not frame time.
    application->GetTimer().Pause();
    application->GetWindow()->SetWindowed(!fullScreen);
    application->GetTimer().Resume();
}

void OptionsOutputs::SetCustomCursor(bool custom)
{
    if (Core::Application* application = Core::GetApplicationFrame())
        application->SetCustomCursor(custom);
}

// Volumes here run from 0 to 100 like the stored settings, not from 0 to 1 like the sliders.
float OptionsOutputs::GetSoundVolume()
{
    return MM::AudioManager::Instance().GetSoundVolume();
}

void OptionsOutputs::SetSoundVolume(float volume)
{
    MM::AudioManager::Instance().SetSoundVolume(volume);
}

float OptionsOutputs::GetMusicVolume()
{
    return MM::AudioManager::Instance().GetMusicVolume();
}

void OptionsOutputs::SetMusicVolume(float volume)
{
    MM::AudioManager::Instance().SetMusicVolume(volume);
}

OptionsOutputs& GetOptionsOutputs()
{
    // Created at the first call and shared by all later ones, but returned only while no
    // replacement is set.
    static OptionsOutputs program;
    return outputsReplacement ? *outputsReplacement : program;
}

void SetOptionsOutputs(OptionsOutputs* outputs)
{
    // Only the pointer is stored: the object must stay alive until null or another one is set.
    outputsReplacement = outputs;
}

OptionsPopupWidget::OptionsPopupWidget(const std::string& widgetName, const TiXmlElement* element)
    : PopupGroupWidget(widgetName, element)
{
}

// The device owns its targets and frees those still alive when it shuts down, before the layers
// go: a popup removed while open leaves its target to the device.
OptionsPopupWidget::~OptionsPopupWidget() = default;

// Can be called repeatedly, since the pointer is cleared each time. It is cleared even when there
// is no device, because the target is then gone as well.
void OptionsPopupWidget::ReleaseAquarium()
{
    if (_aquariumTarget && Render::device)
        Render::device->DeleteRenderTarget(_aquariumTarget);
    _aquariumTarget = nullptr;
}

void OptionsPopupWidget::Load(const Message& init)
{
    // The base loads first, since the positions below are taken relative to its top popup.
    PopupGroupWidget::Load(init);
    // The fish are made on the next frame: their actors call the fish scripts, which must not run
    // inside the script handler that opened the popup.
    _fishPending = true;
    PopupsFile file;
    const TiXmlElement* page = file.FindPage(_popupName);
    _orangeFishDirection = ChildVector(page ? page->FirstChildElement("OrangeFish") : nullptr, "Direction");
    _orangeFishPosition = ChildVector(page ? page->FirstChildElement("OrangeFish") : nullptr, "Position");
    _blueFishDirection = ChildVector(page ? page->FirstChildElement("BlueFish") : nullptr, "Direction");
    _blueFishPosition = ChildVector(page ? page->FirstChildElement("BlueFish") : nullptr, "Position");
    SpriteLoader loader;
    _frontGrass = loader.ReadSpriteTree(page ? page->FirstChildElement("AquariumGrass1") : nullptr);
    _backGrass = loader.ReadSpriteTree(page ? page->FirstChildElement("AquariumGrass2") : nullptr);
    const TiXmlElement* aquarium = page ? page->FirstChildElement("Aquarium") : nullptr;
    _aquariumPosition = FPoint(Xml::ElemFloatAttrOr(aquarium, "x", 0.0f), Xml::ElemFloatAttrOr(aquarium, "y", 0.0f));
    // The grass is placed relative to the aquarium. Its trees were read anew just above, so the
    // aquarium's position is added once per opening and does not pile up.
    for (const Sprite2DPtr& grass : {_frontGrass, _backGrass})
        if (grass)
            grass->position = grass->position + _aquariumPosition;
    _aquariumBackground = GameWidgets::GetTexture("OptionsAquariumBack");
    // Load runs at each opening and appends the images below, so the old ones have to go first.
    _images.clear();

    IGameInfo* info = IGameInfo::Instance();
    _savedFullScreen = GameWidgets::GetGlobalBool("OptionsFullScreen", false);
    // The player's value is copied to the global one, so that code reading either of them agrees
    // from the opening on.
    _savedRelax = GetLocalBool("OptionsRelax", false);
    GameWidgets::SetGlobalBool("OptionsRelax", _savedRelax);
    // Three steps of fallback: the player's value, then the global one, then true.
    _savedHints = GetLocalBool("OptionsShowHints", GameWidgets::GetGlobalBool("OptionsShowHints", true));
    GameWidgets::SetGlobalBool("OptionsShowHints", _savedHints);
    // The tips in force, as full screen: the check box switches the global value, and nothing keeps
    // a player's own, so a Cancel puts back what was shown when the popup opened.
    _savedTips = GameWidgets::GetGlobalBool("OptionsShowTips", false);
    _savedCustomCursor = GameWidgets::GetGlobalBool("OptionsCustomCursor", false);
    // The volumes in force: a value never stored is the full volume that the game starts with
    // and that the sliders show, so a Cancel puts back what the player heard.
    _savedSound = GetGlobalInt("OptionsSound", 100);
    _savedMusic = GetGlobalInt("OptionsMusic", 100);

    for (const TiXmlElement* image = page ? page->FirstChildElement("image") : nullptr; image;
         image = image->NextSiblingElement("image"))
        _images.push_back(ReadPicture(image));

    // The page gives slider positions relative to the popup. The popup's position is added here
    // once, which is why DrawPopups draws the sliders without an offset.
    const FPoint popupPosition = GetTopPopup() ? GetTopPopup()->GetPosition() : FPoint();
    const TiXmlElement* sound = page ? page->FirstChildElement("soundSlider") : nullptr;
    const TiXmlElement* music = page ? page->FirstChildElement("musicSlider") : nullptr;
    _soundSlider.reset(new HandSlider(sound, 0.0f));
    _soundSlider->SetPosition(_soundSlider->GetPosition().x + popupPosition.x,
                              _soundSlider->GetPosition().y + popupPosition.y);
    // Settings hold 0 to 100 and the slider 0 to 1, so a stored 70 sets the thumb to 0.7.
    _soundSlider->SetValue(static_cast<float>(info ? info->getGlobalInt("OptionsSound", 100) : 100) / 100.0f);
    _musicSlider.reset(new HandSlider(music, 0.0f));
    _musicSlider->SetPosition(_musicSlider->GetPosition().x + popupPosition.x,
                              _musicSlider->GetPosition().y + popupPosition.y);
    _musicSlider->SetValue(static_cast<float>(info ? info->getGlobalInt("OptionsMusic", 100) : 100) / 100.0f);

    // The old target is freed before a new one is made, so that opening the popup again does not
    // leave one behind.
    ReleaseAquarium();
    // Without a device the target stays null, and both UpdatePopup and DrawPopups skip the fish
    // picture.
    if (Render::device)
        _aquariumTarget = Render::device->CreateRenderTarget(1024, 768, true, false, true, 0);
    // The tank's projection draws the fish into the target with the window's rows, so that the
    // mirrored drawing of the target below shows them upright.
    if (_aquariumTarget)
        _aquariumTarget->upright = true;
    // A clipping rectangle with no width or height makes DrawPopups leave the fish out.
    const TiXmlElement* clipping = page ? page->FirstChildElement("FishClipping") : nullptr;
    _fishClipping = IRect(Xml::ElemIntAttrOr(clipping, "x", 0), Xml::ElemIntAttrOr(clipping, "y", 0),
                          Xml::ElemIntAttrOr(clipping, "width", 0), Xml::ElemIntAttrOr(clipping, "height", 0));
    // Only the directions are mirrored in z, not the positions: a z of 1 in the page becomes -1.
    // They are read again at each Load, so the sign does not alternate between openings.
    _orangeFishDirection.z = -_orangeFishDirection.z;
    _blueFishDirection.z = -_blueFishDirection.z;
}

void OptionsPopupWidget::MakeAquariumFish()
{
    // Cleared first, so the fish are made once per opening even if a model cannot be created.
    _fishPending = false;
    _orangeFish.owner = _blueFish.owner = "OptionsPopup";
    // A fixed position in the species list, as is the blue fish's below: reordering that list
    // would change which fish appear.
    _orangeFish.speciesIndex = 13;
    if (_orangeFish.CreateModel())
        _orangeFish.Restart();
    _blueFish.speciesIndex = 3;
    if (_blueFish.CreateModel())
        _blueFish.Restart();
    // Both fish are placed whether or not their models were made; DrawAquariumFish later skips one
    // without a model.
    _orangeFish.Place(_fishClipping, _orangeFishPosition, _orangeFishDirection);
    _blueFish.Place(_fishClipping, _blueFishPosition, _blueFishDirection);
    // Where DrawPopups shows the aquarium's point p: the target's row of p turned upright, scaled
    // and moved, (0.7 (220 + x), 768 - 0.7 (80 + 768 - y)).
    const FPoint scale(AQUARIUM_SCALE, AQUARIUM_SCALE);
    // For the point (100, 300) this gives x = 70 + 154 = 224 and y = 210 + 174.4 = 384.4, the same
    // as the formula above. It repeats the transform in DrawPopups, so the two must be changed
    // together.
    const FPoint shift(AQUARIUM_SCALE * float(AQUARIUM_AT.x),
                       AQUARIUM_TARGET_HEIGHT - AQUARIUM_SCALE * (float(AQUARIUM_AT.y) + AQUARIUM_TARGET_HEIGHT));
    _orangeFish.SetScreenPlacement(scale, shift);
    _blueFish.SetScreenPlacement(scale, shift);
}

// The aquarium shows each display fish's rig, the model its moods drive (the smile, the hops and
// the eyes on the pointer), standing where the page places the fish. The fish actor beside it is
// a second model of its own, which swims idly through the swim rectangle with none of that: drawn
// instead, the aquarium's fish would never smile at the player nor follow the pointer.
void OptionsPopupWidget::DrawAquariumFish()
{
    // The projection belongs to the current game, so without one nothing is drawn and the target
    // stays cleared.
    GameInfo* game = GameInfo::Current();
    if (!game)
        return;
    // A smaller z counts as farther: with the orange fish at -50 and the blue one at 20 the two
    // are swapped, and the blue fish is painted over the orange one.
    DisplayFish* first = &_blueFish;
    DisplayFish* second = &_orangeFish;
    // The farther fish first; the blue one first when both are as far.
    if (_orangeFish.HasModel() && _blueFish.HasModel() && _orangeFish.GetRigPosition().z < _blueFish.GetRigPosition().z)
        std::swap(first, second);
    for (DisplayFish* displayFish : {first, second})
    {
        if (!displayFish->HasModel())
            continue;
        game->threeD.BeginProjection();
        displayFish->Draw();
        game->threeD.EndProjection();
    }
}

void OptionsPopupWidget::RestoreSavedValues()
{
    // All settings are written back before any is applied, because the check box messages below
    // read the restored values.
    GameWidgets::SetGlobalBool("OptionsFullScreen", _savedFullScreen);
    SetLocalBool("OptionsRelax", _savedRelax);
    GameWidgets::SetGlobalBool("OptionsRelax", _savedRelax);
    // Sent after both copies of the relax value are restored, so the field finds the old value
    // when it reacts.
    if (Core::GetScreenImpl().isLayerOnScreen("RifGameFieldLayer"))
        SendToLayerWidget("RifGameFieldLayer", "RifGameFieldWidget", Message("OnShangeStateGame"));
    SetLocalBool("OptionsShowHints", _savedHints);
    GameWidgets::SetGlobalBool("OptionsShowHints", _savedHints);
    GameWidgets::SetGlobalBool("OptionsShowTips", _savedTips);
    GameWidgets::SetGlobalBool("OptionsCustomCursor", _savedCustomCursor);
    SetGlobalInt("OptionsSound", _savedSound);
    SetGlobalInt("OptionsMusic", _savedMusic);
    // Only these two boxes can be replayed through the message, since ApplyCheckbox merely applies
    // their stored value. For hints and relax it inverts the value, which would undo the restoring
    // above.
    AcceptMessage(Message("SwitchCheckbox", "OptionsFullScreen"));
    AcceptMessage(Message("SwitchCheckbox", "OptionsCustomCursor"));
    GetOptionsOutputs().SetSoundVolume(static_cast<float>(_savedSound));
    GetOptionsOutputs().SetMusicVolume(static_cast<float>(_savedMusic));
}

// Works in two ways. For full screen and the cursor it applies the global value as it finds it.
// For hints and relax it inverts the player's value itself and copies the result to the global
// one. Other names are ignored.
void OptionsPopupWidget::ApplyCheckbox(const std::string& checkbox)
{
    if (checkbox == "OptionsFullScreen")
    {
        GetOptionsOutputs().SetFullScreen(GameWidgets::GetGlobalBool("OptionsFullScreen", false));
    }
    else if (checkbox == "OptionsCustomCursor")
    {
        GetOptionsOutputs().SetCustomCursor(GameWidgets::GetGlobalBool("OptionsCustomCursor", false));
    }
    else if (checkbox == "OptionsShowHints")
    {
        // Inverts what is stored: with hints on, shown becomes false, both stores get false and
        // the widget is sent 0.
        const bool shown = !GetLocalBool("OptionsShowHints", true);
        SetLocalBool("OptionsShowHints", shown);
        GameWidgets::SetGlobalBool("OptionsShowHints", shown);
        SendToLayerWidget("ISpyLayer", "ISpyWidget", Message("ISpyTutorial", "Visible", shown ? 1 : 0));
    }
    else if (checkbox == "OptionsRelax")
    {
        const bool relax = !GetLocalBool("OptionsRelax", false);
        SetLocalBool("OptionsRelax", relax);
        GameWidgets::SetGlobalBool("OptionsRelax", relax);
        // The field is told only while it is on the screen, and only after the new value has been
        // stored.
        if (Core::GetScreenImpl().isLayerOnScreen("RifGameFieldLayer"))
            SendToLayerWidget("RifGameFieldLayer", "RifGameFieldWidget", Message("OnShangeStateGame"));
    }
}

void OptionsPopupWidget::AcceptMessage(const Message& message)
{
    // Handled before the base sees the message, while _shown still tells whether the popup was
    // open; a Cancel that arrives when it is closed restores nothing.
    if (message.is(_popupName + "Cancel", "up") && _shown)
        RestoreSavedValues();
    // Loads only when the popup is not shown: a second Load while it is open would record the
    // changed settings as the saved ones, and a Cancel could no longer bring back the first.
    if (message.is("OptionsPopupLayer", "Init") && !_shown)
    {
        Load(message);
        _opening = true;
        return;
    }
    // The base may hide the popup while handling the message. Comparing the state before and after
    // finds that moment, and the render target is then freed.
    const bool wasShown = _shown;
    PopupGroupWidget::AcceptMessage(message);
    if (wasShown && !_shown)
        ReleaseAquarium();
    // Handled whether or not the popup is shown, unlike the buttons below.
    if (message.is("SwitchCheckbox"))
    {
        ApplyCheckbox(message.getData());
        return;
    }
    // Tests the state from before the base's handling, so a button that also closes the popup
    // still has its effect here.
    if (!wasShown)
        return;
    if (message.is(_popupName + "Screensaver", "up"))
    {
        Message request("ScreensaverOptionsLayer", "Init");
        request.getVariables().setString("name", "SSOptionsPopup");
        request.getVariables().setString("callingLayerName", "TankLayer");
        request.getVariables().setString("callingWidgetName", "TankWidget");
        GameWidgets::Post(request);
    }
    else if (message.is(_popupName + "Credits", "up"))
    {
        GameWidgets::Post("Credits", "press");
    }
}

bool OptionsPopupWidget::MouseDown(const IPoint& point)
{
    // The base goes first and may hide the popup, so _shown is tested afterwards; a press that hid
    // it is reported as not taken.
    const bool baseTook = PopupGroupWidget::MouseDown(point);
    if (!_shown)
        return false;
    // The sliders are asked in turn, and only while nobody has taken the press, so one press
    // cannot grab both thumbs.
    bool taken = baseTook;
    if (!taken && _soundSlider)
        taken = _soundSlider->MouseDown(point);
    if (!taken && _musicSlider)
        taken = _musicSlider->MouseDown(point);
    return taken;
}

void OptionsPopupWidget::MouseUp(const IPoint& point)
{
    PopupGroupWidget::MouseUp(point);
    if (!_shown)
        return;
    // Both sliders get the release wherever the pointer is, so a thumb that was dragged out of its
    // track is let go too.
    if (_soundSlider)
        _soundSlider->MouseUp(point);
    if (_musicSlider)
        _musicSlider->MouseUp(point);
}

void OptionsPopupWidget::MouseMove(const IPoint& point)
{
    PopupGroupWidget::MouseMove(point);
    if (!_shown)
        return;
    if (_soundSlider)
        _soundSlider->MouseMove(point);
    if (_musicSlider)
        _musicSlider->MouseMove(point);
}

int OptionsPopupWidget::GetHoverState(const IPoint& point)
{
    // The strongest of the three hover states wins, so a slider can raise the popup's answer but
    // not lower it.
    int hover = PopupGroupWidget::GetHoverState(point);
    if (_soundSlider)
        hover = std::max(hover, _soundSlider->GetHoverState(point));
    if (_musicSlider)
        hover = std::max(hover, _musicSlider->GetHoverState(point));
    return hover;
}

// The aquarium shows through a window of the popup's back and the images lie over it: a press on
// them, or on a slider's thumb, is a press on the popup, not outside it.
bool OptionsPopupWidget::HitTestPopup(const IPoint& point)
{
    if (PopupGroupWidget::HitTestPopup(point))
        return true;
    if (!_shown)
        return false;
    // Uses the same rounding as DrawPicture, so the hit area matches the pixels drawn. The texture
    // is tested before its size is asked for, so a missing one is no hit.
    const auto onPicture = [&point](const Render::Texture* texture, const FPoint& at)
    {
        const IPoint p = GameWidgets::RoundPoint(at);
        return texture &&
               IRect(p.x, p.y, GameWidgets::TextureWidth(texture), GameWidgets::TextureHeight(texture)).Contains(point);
    };
    if (_fishClipping.Contains(point) || onPicture(_aquariumBackground, _aquariumPosition))
        return true;
    // Images are stored relative to the popup and need its position added, while the aquarium's
    // rectangle and background above are used as they stand.
    const FPoint popupPosition = GetTopPopup() ? GetTopPopup()->GetPosition() : FPoint();
    for (const OptionsPicture& image : _images)
        if (onPicture(image.texture, FPoint(image.x + popupPosition.x, image.y + popupPosition.y)))
            return true;
    for (HandSlider* slider : {_soundSlider.get(), _musicSlider.get()})
        if (slider && slider->GetHoverState(point) > 0)
            return true;
    return false;
}

void OptionsPopupWidget::UpdatePopup(float dt)
{
    for (const Sprite2DPtr& grass : {_frontGrass, _backGrass})
        if (grass)
            grass->Update(dt);
    // This is the first update after Load, outside the script handler that opened the popup, so
    // the fish can be made now.
    if (_shown && _fishPending)
        MakeAquariumFish();
    if (_shown)
    {
        // The fish live at four fifths of normal speed: a frame of 0.05 seconds counts as 0.04 for
        // them.
        _orangeFish.Update(dt * 0.8f, FPoint());
        _blueFish.Update(dt * 0.8f, FPoint());
    }
    if (_aquariumTarget && Render::device)
    {
        // Cleared to zero alpha, so that the background and grass painted earlier in DrawPopups
        // show around the fish.
        Render::device->BeginRenderTo(_aquariumTarget, Color(0, 0, 0, 0));
        DrawAquariumFish();
        Render::device->EndRenderTo();
    }
    PopupGroupWidget::UpdatePopup(dt);
    // Tested again after the base's update, and both sliders are required, because the code below
    // uses them without further checks.
    if (!_shown || !_soundSlider || !_musicSlider)
        return;
    _soundSlider->Update(dt);
    _musicSlider->Update(dt);
    OptionsOutputs& outputs = GetOptionsOutputs();
    // The thumb's 0 to 1 becomes a whole percentage: 0.456 is stored as 46. The setting is written
    // each frame, so it follows the thumb during a drag.
    const int sound = math::Round(_soundSlider->GetValue() * 100.0f);
    SetGlobalInt("OptionsSound", sound);
    // The volume is passed on only when it differs, so a resting slider does not set the audio
    // again each frame.
    if (outputs.GetSoundVolume() != static_cast<float>(sound))
        outputs.SetSoundVolume(static_cast<float>(sound));
    const int music = math::Round(_musicSlider->GetValue() * 100.0f);
    SetGlobalInt("OptionsMusic", music);
    if (outputs.GetMusicVolume() != static_cast<float>(music))
        outputs.SetMusicVolume(static_cast<float>(music));
}

void OptionsPopupWidget::DrawPopups()
{
    // Painted from back to front: background and grass, then the fish, then the popup itself, and
    // last the images and sliders that lie over it.
    if (_aquariumBackground)
        _aquariumBackground->DrawFPoint(_aquariumPosition);
    for (const Sprite2DPtr& grass : {_frontGrass, _backGrass})
        if (grass)
            grass->Draw();
    // An empty clipping rectangle means there is no window to show the fish through, so the target
    // is not drawn.
    if (_aquariumTarget && Render::device && _fishClipping.width > 0 && _fishClipping.height > 0)
    {
        Render::RenderDeviceInterface& device = *Render::device;
        device.PushClipRect(_fishClipping, true, true, true, true);
        device.PushMatrix();
        // A point is scaled by 0.7, flipped and then moved down by 768. The target's corner (220,
        // 80) lands at (154, 712) and its far edge, row 848, at 174.4, so the picture is turned
        // upright. MakeAquariumFish computes the same placement for the fish.
        device.Translate(math::Vector3(0.0f, AQUARIUM_TARGET_HEIGHT, 0.0f));
        device.Scale(1.0f, -1.0f, 1.0f);
        device.ScaleUniform(AQUARIUM_SCALE);
        _aquariumTarget->Draw(AQUARIUM_AT);
        // The matrix and the clipping are undone in the reverse order, before the popup is drawn,
        // so neither affects it.
        device.PopMatrix();
        device.PopClipRect();
    }
    PopupGroupWidget::DrawPopups();
    // Read at each draw, so the images follow the popup if it moves; HitTestPopup adds the same
    // offset.
    const FPoint popupPosition = GetTopPopup() ? GetTopPopup()->GetPosition() : FPoint();
    for (const OptionsPicture& image : _images)
        DrawPicture(image, popupPosition);
    // No offset is passed, because Load already added the popup's position to both sliders.
    if (_soundSlider)
        _soundSlider->Draw(0.0f, 0.0f);
    if (_musicSlider)
        _musicSlider->Draw(0.0f, 0.0f);
}
