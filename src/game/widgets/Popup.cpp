/*
 * Builds popup windows from XML, draws them and turns mouse and key input into messages. Load and
 * LoadFromText look up the element named like the popup and hand it to ReadElement, which fills
 * the widget lists that drawing, hit tests and input later walk. Layout is relative to _position,
 * so that has to be settled before the edit boxes are placed. A check box keeps no state of its
 * own: its release posts "up", and when that message reaches Popup::AcceptMessage the bound global
 * is flipped, which the next draw shows.
 */
#include "game/widgets/Popup.h"

#include "Core/IGameInfo.h"
#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/Xml.h"
#include "Core/math/MathUtils.h"
#include "game/data/GameInfo.h"
#include "game/widgets/Button.h"
#include "game/widgets/HandEditBox.h"
#include "game/widgets/WidgetSupport.h"
#include "gui/Services.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"
#include "resources/TText.h"

#include <algorithm>

#include <cstdlib>

namespace
{
int HotKeyOf(const std::string& key)
{
    // These codes are compared with what ParseKeyCode reads from a "KeyPress" message, so "enter"
    // answers to the data "13". An unknown or absent key name ends as 0.
    if (key == "enter")
        return 13;
    if (key == "escape")
        return 27;
    return 0;
}

int ParseKeyCode(const std::string& data)
{
    // Reads leading decimal digits only; data without a number gives 0 rather than an error.
    return static_cast<int>(std::strtol(data.c_str(), nullptr, 10));
}
} // namespace

std::string GetPopupsFilename()
{
    if (!IGameInfo::Instance())
    {
        return "DEzeDuzari.xml";
    }
    // An empty result is allowed: Load then skips the file and reports the popup as missing.
    return GameWidgets::GetGlobalString("PopupsFilename", "");
}

PopupCheckBox::PopupCheckBox(const std::string& name, const std::string& globalName, const IPoint& corner)
    : _corner(corner), _name(name), _check(GameWidgets::GetTexture("CheckBoxCheck")),
      _over(GameWidgets::GetTexture("CheckBoxOver")), _up(GameWidgets::GetTexture("CheckBoxUp")),
      _globalName(globalName)
{
}

bool PopupCheckBox::IsInside(const IPoint& point) const
{
    // Tests against the place of the last Draw, since that is where _shift is stored. With corner
    // x 100 and shift x 10, the x values 117 to 137 are inside, both ends included.
    const IPoint shift = GameWidgets::RoundPoint(_shift);
    const int dx = point.x - _corner.x - shift.x;
    const int dy = point.y - _corner.y - shift.y;
    return dx >= 7 && dx <= 27 && dy >= 7 && dy <= 27;
}

void PopupCheckBox::Draw(const FPoint& shift)
{
    // Kept even when no device exists, because IsInside and GetCentre depend on it.
    _shift = shift;
    const bool pushed = (shift.x != 0.0f || shift.y != 0.0f) && Render::device;
    if (pushed)
    {
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(shift.x, shift.y, 0.0f));
    }
    if (Render::Texture* face = _hovered ? _over : _up)
    {
        face->DrawIPoint(_corner);
    }
    // The tick is laid over the face and read from the global on each draw, so a change made
    // elsewhere shows without telling the box.
    if (_check && GameWidgets::GetGlobalBool(_globalName, false))
    {
        _check->DrawIPoint(_corner);
    }
    if (pushed)
    {
        Render::device->PopMatrix();
    }
}

void PopupCheckBox::MouseMove(const IPoint& point)
{
    _hovered = IsInside(point);
    if (_hovered)
    {
        GameWidgets::PlaySample("ButtonMove");
    }
}

bool PopupCheckBox::MouseDown(const IPoint& point)
{
    if (!IsInside(point))
    {
        return false;
    }
    GameWidgets::Post(_name, "down");
    GameWidgets::PlaySample("ButtonDown");
    return true;
}

void PopupCheckBox::MouseUp(const IPoint& point)
{
    if (IsInside(point))
    {
        GameWidgets::Post(_name, "press");
        // Only this "up" leads to the toggle, by way of IsUpMessage in Popup::AcceptMessage;
        // "down" and "press" leave the global alone.
        GameWidgets::Post(_name, "up");
    }
    // Cleared wherever the release falls, so the box looks idle until the next mouse move over it.
    _hovered = false;
}

bool PopupCheckBox::IsUpMessage(const Message& message) const
{
    return message.is(_name, "up");
}

Popup::Popup(const std::string& name, bool animated) : _name(name), _animated(animated)
{
    if (_animated)
    {
        // An animated popup starts small and fully transparent, and Update takes over both values.
        // A popup that isn't animated keeps the defaults of 1 and accepts presses at once, as
        // MouseDown and HitTest demand a scale of exactly 1.
        _scale = 0.5f;
        _alpha = 0.0f;
        for (float key : {0.7f, 0.9f, 1.01f, 1.0f})
            _scaleSpline.addKey(key);
        _scaleSpline.CalculateGradient(false);
    }
}

Popup::~Popup() = default;

void Popup::Clear()
{
    _texts.clear();
    _pictures.clear();
    _buttons.clear();
    _checkBoxes.clear();
    _editBoxes.clear();
    // The texture is only pointed at, not owned, so dropping the pointer is enough.
    _background = nullptr;
    _backgroundPosition = FPoint();
    _position = FPoint();
}

bool Popup::Load(const Message& init)
{
    Clear();
    const std::string fileName = GetPopupsFilename();
    Xml::TiXmlDocument document;
    const TiXmlElement* element = nullptr;
    if (!fileName.empty() && document.LoadFromFileSystem(fileName.c_str()) && document.RootElement())
    {
        element = document.RootElement()->FirstChildElement(_name.c_str());
    }
    // Set before the outcome is known: a popup that wasn't found also counts as initialised, and
    // further "Init" messages don't read the file again until "SetInactive" clears the flag.
    _initialised = true;
    if (!element)
    {
        LogWarning("Popup '" + _name + "' is not in the popup file '" + fileName + "'");
        return false;
    }
    // The element belongs to the local document, so everything needed from it must be copied out
    // before this method returns.
    ReadElement(element, init);
    return true;
}

bool Popup::LoadFromText(const std::string& text, const Message& init)
{
    Clear();
    _initialised = true;
    TiXmlDocument document;
    document.Parse(text.c_str());
    // A parse error is treated like a missing element, so a half-read document is never used.
    const TiXmlElement* root = document.Error() ? nullptr : document.RootElement();
    const TiXmlElement* element = root ? root->FirstChildElement(_name.c_str()) : nullptr;
    if (!element)
    {
        LogWarning("Popup '" + _name + "' is not in the popup file text");
        return false;
    }
    ReadElement(element, init);
    return true;
}

void Popup::ReadElement(const TiXmlElement* element, const Message& init)
{
    const VariableSet& variables = init.getVariables();
    if (const TiXmlElement* background = element->FirstChildElement("background"))
    {
        _background = GameWidgets::GetTexture(Xml::ElemStringAttr(background, "textureId"));
        _backgroundPosition =
            FPoint(Xml::ElemFloatAttrOr(background, "x", 0.0f), Xml::ElemFloatAttrOr(background, "y", 0.0f));
        const float width = static_cast<float>(GameWidgets::TextureWidth(_background));
        const float height = static_cast<float>(GameWidgets::TextureHeight(_background));
        // Without x and y the background's size centres the popup: a 400 by 300 texture on a 1024
        // by 768 screen gives (312, 234). This is why the texture is fetched first.
        _position = FPoint(Xml::ElemFloatAttrOr(element, "x", (GUI::ScreenWidth() - width) / 2.0f),
                           Xml::ElemFloatAttrOr(element, "y", (GUI::ScreenHeight() - height) / 2.0f));
    }
    else
    {
        _position = FPoint(Xml::ElemFloatAttr(element, "x"), Xml::ElemFloatAttr(element, "y"));
    }

    for (const TiXmlElement* text = element->FirstChildElement("text"); text; text = text->NextSiblingElement("text"))
    {
        std::string id = Xml::ElemStringAttr(text, "textId");
        if (Xml::ElemStringAttrOr(text, "type", "static") == "dynamic")
        {
            // For a dynamic text, textId names the "Init" variable that holds the real id.
            id = variables.getString(id);
        }
        if (!Core::ResourceRegistry::Instance().IsTextExists(id))
        {
            LogWarning("Text with id '" + id + "' doesn't exist!");
        }
        // An unknown id is still stored; Draw checks again and skips it while the text doesn't
        // exist.
        _texts.emplace_back(id, FPoint(Xml::ElemFloatAttrOr(text, "x", 0.0f), Xml::ElemFloatAttrOr(text, "y", 0.0f)));
    }

    for (const TiXmlElement* picture = element->FirstChildElement("picture"); picture;
         picture = picture->NextSiblingElement("picture"))
    {
        std::string textureName = Xml::ElemStringAttrOr(picture, "textureId", "StarXP");
        FPoint position(Xml::ElemFloatAttrOr(picture, "x", 0.0f), Xml::ElemFloatAttrOr(picture, "y", 0.0f));
        if (Xml::ElemStringAttrOr(picture, "type", "static") == "dynamic")
        {
            // The position must be looked up before textureName is overwritten. For textureId
            // "Prize", the variable "PrizePos" replaces x and y if present, and "Prize" then
            // supplies the texture's name.
            if (variables.findName(textureName + "Pos"))
            {
                position = variables.getFPoint(textureName + "Pos");
            }
            textureName = variables.getString(textureName);
        }
        _pictures.emplace_back(GameWidgets::GetTexture(textureName), position);
    }

    const GameInfo* game = GameInfo::Current();
    const std::string edition = game && game->collectorsEdition ? "collectors" : "common";
    for (const TiXmlElement* button = element->FirstChildElement("button"); button;
         button = button->NextSiblingElement("button"))
    {
        // A button without an edition attribute appears in both editions; with no current game the
        // edition counts as "common".
        if (Xml::ElemHasAttr(button, "edition") && Xml::ElemStringAttr(button, "edition") != edition)
        {
            continue;
        }
        // The popup's name is put in front of the button's: "Ok" in popup "Quit" becomes "QuitOk".
        // PopupGroupWidget recognises its "Ok" and "Cancel" answers by these joined names.
        _buttons.emplace_back(
            new UsualButton(_name + Xml::ElemStringAttr(button, "name"),
                            IPoint(Xml::ElemIntAttrOr(button, "x", 0), Xml::ElemIntAttrOr(button, "y", 0)), 3.0f,
                            Xml::ElemStringAttr(button, "textureBase"), Xml::ElemBoolAttrOr(button, "use_incv", false),
                            HotKeyOf(Xml::ElemStringAttrOr(button, "key", ""))));
    }

    Render::Texture* over = GameWidgets::GetTexture("CheckBoxOver");
    // The file gives a check box's centre, while PopupCheckBox wants its corner. With a texture 34
    // pixels wide, centre x 200 gives corner 183, and the middle of the hot area, 17 further on,
    // is 200 again.
    const IPoint half(GameWidgets::TextureWidth(over) / 2, GameWidgets::TextureHeight(over) / 2);
    for (const TiXmlElement* check = element->FirstChildElement("checkButton"); check;
         check = check->NextSiblingElement("checkButton"))
    {
        const TiXmlElement* pos = check->FirstChildElement("Pos");
        const IPoint centre(Xml::ElemIntAttrOr(pos, "x", 0), Xml::ElemIntAttrOr(pos, "y", 0));
        _checkBoxes.emplace_back(Xml::ElemStringAttr(check, "name"), Xml::ElemStringAttr(check, "gameInfoVarName"),
                                 IPoint(centre.x - half.x, centre.y - half.y));
    }

    for (const TiXmlElement* edit = element->FirstChildElement("EditBox"); edit;
         edit = edit->NextSiblingElement("EditBox"))
    {
        boost::shared_ptr<HandEditBox> box(new HandEditBox(edit));
        // An "Init" variable named like the box supplies its starting text.
        if (variables.findName(box->GetName()))
        {
            Message set(box->GetName(), "SetText");
            set.getVariables().setString("text", variables.getString(box->GetName()));
            box->AcceptMessage(set);
        }
        Message place(box->GetName(), "SetPos");
        // Edit boxes are given their final screen position here, once, whereas buttons and check
        // boxes receive _position as a shift on each draw. A later change of _position would not
        // move them.
        place.getVariables().setFPoint("pos", box->GetPosition() + _position);
        box->AcceptMessage(place);
        _editBoxes.push_back(box);
    }
    if (!_editBoxes.empty())
    {
        _editBoxes.front()->SetFocus(true);
    }
}

void Popup::Update(float dt)
{
    if (_animated)
    {
        // At 2.6 per second, opening or closing takes about 0.38 seconds.
        _openProgress += (_opening ? 2.6f : -2.6f) * dt;
        if (!_opening && _openProgress <= 0.0f)
        {
            // Fully shrunk: PopupGroupWidget answers "ClosePopup" by taking the top popup off its
            // stack.
            GameWidgets::Post(Message("ClosePopup"));
            return;
        }
        _openProgress = math::Clamp(0.0f, 1.0f, _openProgress);
        _alpha = _openProgress;
        _scale = _scaleSpline.getGlobalFrame(_openProgress);
    }
    for (auto& button : _buttons)
        button->Update(dt);
    for (auto& box : _editBoxes)
        box->Update(dt);
}

void Popup::Draw(bool dim)
{
    Render::BeginAlpha(_alpha);
    if (dim && Render::device)
    {
        // The half-transparent black sheet is drawn before the matrix is pushed, so it covers the
        // whole screen whatever the popup's scale. Textures are unbound around it because it is a
        // plain coloured rectangle.
        Render::BeginColor(Color(0, 0, 0, 128));
        Render::device->UnbindTextures(false);
        Render::DrawRect(IRect(0, 0, GUI::ScreenWidth(), GUI::ScreenHeight()));
        Render::device->UnbindTextures(true);
        Render::EndColor();
    }
    if (Render::device)
    {
        Render::device->PushMatrix();
        // Scales about (512, 384) instead of the origin: at scale 0.5, x 612 lands on 562.
        Render::device->Translate(math::Vector3(512.0f, 384.0f, 0.0f));
        Render::device->ScaleUniform(_scale);
        Render::device->Translate(math::Vector3(-512.0f, -384.0f, 0.0f));
    }
    if (_background)
    {
        _background->DrawFPoint(_position + _backgroundPosition);
    }
    for (const auto& picture : _pictures)
    {
        if (picture.first)
            picture.first->DrawFPoint(_position + picture.second);
    }
    for (const auto& text : _texts)
    {
        if (Core::ResourceRegistry::Instance().IsTextExists(text.first))
        {
            const IPoint at = GameWidgets::RoundPoint(_position + text.second);
            Core::ResourceRegistry::Instance()
                .GetTextPtr(text.first)
                ->Draw(static_cast<float>(at.x), static_cast<float>(at.y));
        }
    }
    for (auto& button : _buttons)
    {
        button->SetShift(_position);
        button->Draw();
    }
    for (auto& check : _checkBoxes)
        check.Draw(_position);
    for (auto& box : _editBoxes)
        box->Draw();
    if (Render::device)
    {
        Render::device->PopMatrix();
    }
    Render::EndAlpha();
}

void Popup::AcceptMessage(const Message& message)
{
    if (message.is(_name, "Init"))
    {
        // A repeated "Init" is ignored, so typed text and focus survive it.
        if (!_initialised)
            Load(message);
    }
    else if (message.is(_name, "SetInactive"))
    {
        // The contents stay in place; the next "Init" clears and reads them anew.
        _initialised = false;
    }
    else if (message.is("SetActivateButton"))
    {
        for (auto& button : _buttons)
        {
            if (button->GetName() != message.getData())
                continue;
            if (message.getVariables().getBool("activate"))
                button->Activate(IPoint(-1, -1));
            else
                button->Deactivate();
        }
    }
    // Edit boxes receive every message, including those handled above.
    for (auto& box : _editBoxes)
        box->AcceptMessage(message);
    if (message.is("KeyPress"))
    {
        const int key = ParseKeyCode(message.getData());
        for (auto& button : _buttons)
            button->KeyPress(key);
    }
    for (auto& check : _checkBoxes)
    {
        if (check.IsUpMessage(message))
        {
            const std::string& global = check.GetGlobalName();
            // A global that isn't set reads as false, so the first click turns it on. The new
            // value is stored before "SwitchCheckbox" is posted, so whoever handles that message
            // finds it in place.
            GameWidgets::SetGlobalBool(global, !GameWidgets::GetGlobalBool(global, false));
            GameWidgets::Post("SwitchCheckbox", global);
        }
    }
}

bool Popup::MouseDown(const IPoint& point)
{
    if (_scale != 1.0f)
        return false;
    bool taken = false;
    // The call stands before "|| taken" on purpose: the other way round, widgets after the first
    // taker would not get the press.
    for (auto& button : _buttons)
        taken = button->MouseDown(point) || taken;
    for (auto& check : _checkBoxes)
        taken = check.MouseDown(point) || taken;
    if (taken)
        return true;
    HandEditBox* focused = nullptr;
    for (auto& box : _editBoxes)
    {
        // Where boxes overlap, the last one hit gets the focus. A press that hits none leaves the
        // focus as it was.
        if (box->HitTest(point))
            focused = box.get();
    }
    if (focused)
    {
        for (auto& box : _editBoxes)
            box->SetFocus(box.get() == focused);
    }
    // Also returned when an edit box gained the focus. PopupGroupWidget then asks HitTest, which
    // counts edit boxes, so such a press doesn't cancel the popup.
    return false;
}

bool Popup::HitTest(const IPoint& point)
{
    // PopupGroupWidget treats an untaken press that misses here as a cancel, so this decides what
    // counts as beside the popup.
    if (_scale != 1.0f)
        return false;
    for (auto& button : _buttons)
        if (button->HitTest(point))
            return true;
    for (auto& check : _checkBoxes)
        if (check.IsInside(point))
            return true;
    for (auto& box : _editBoxes)
        if (box->HitTest(point))
            return true;
    const IPoint p = GameWidgets::RoundPoint(_position);
    const IPoint b = GameWidgets::RoundPoint(_backgroundPosition);
    // Converts to the texture's own pixels: popup at (312, 234), background offset zero and point
    // (320, 240) test pixel (8, 6). Transparent parts count as outside.
    if (GameWidgets::IsOpaqueAt(_background, IPoint(point.x - p.x - b.x, point.y - p.y - b.y)))
        return true;
    for (const auto& picture : _pictures)
    {
        const IPoint q = GameWidgets::RoundPoint(picture.second);
        if (GameWidgets::IsOpaqueAt(picture.first, IPoint(point.x - p.x - q.x, point.y - p.y - q.y)))
            return true;
    }
    return false;
}

void Popup::MouseMove(const IPoint& point)
{
    for (auto& button : _buttons)
        button->MouseMove(point);
    for (auto& check : _checkBoxes)
        check.MouseMove(point);
}

void Popup::MouseUp(const IPoint& point)
{
    // Releases are passed on at any scale, unlike presses.
    for (auto& button : _buttons)
        button->MouseUp(point);
    for (auto& check : _checkBoxes)
        check.MouseUp(point);
}

int Popup::GetHoverState(const IPoint& point)
{
    int state = 0;
    // The highest state wins; PopupGroupWidget shows the active cursor for 1 and the pressed one
    // for 2.
    for (auto& button : _buttons)
        state = std::max(state, button->GetHoverState(point));
    for (auto& check : _checkBoxes)
        if (check.IsHovered())
            state = std::max(state, 1);
    return state;
}

std::string Popup::GetEditText(const std::string& name)
{
    for (auto& box : _editBoxes)
        if (box->GetName() == name)
            return box->GetText();
    // A missing box and an empty one look the same to the caller.
    return std::string();
}

void Popup::AddEditTexts(Message& message) const
{
    for (const auto& box : _editBoxes)
        message.getVariables().setString(box->GetName(), SanitizeTypedName(box->GetText()));
}
