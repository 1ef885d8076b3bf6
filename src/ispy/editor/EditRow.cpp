/*
 * Edits one named value of the level editor in place. A row holds its text twice: the committed
 * attribute value, and the working text of its box. Typing changes only the box; a commit copies
 * the box's text back and checks it by type, and a reset goes the other way. Mouse and key input
 * reaches the box only while the row is focused, with points made relative to the row. An ordinary
 * row draws the box's text while focused and the committed value otherwise.
 */
#include "ispy/editor/EditRow.h"

#include "Core/DiskAccess.h"
#include "Core/IGameInfo.h"
#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/Utf8.h"
#include "Core/Xml.h"
#include "audio/AudioManager.h"
#include "effects/EffectLibrary.h"
#include "ispy/ISpyField.h"
#include "ispy/editor/EditorKit.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/BitmapFont.h"
#include "resources/ResourceRegistry.h"
#include "resources/TextPrinting.h"

#include <algorithm>
#include <rapidxml.hpp>
#include <tinyxml.h>

#include <cmath>

namespace
{
// Decodes valid UTF-8; false at the first invalid sequence.
bool Decode(const std::string& text, std::vector<int32_t>& codes)
{
    uint32_t position = 0;
    while (position < text.size())
    {
        const int32_t code = Utf8::Next(text, position);
        // Codes decoded before the error stay in the vector, so a caller that ignores the result
        // still gets the valid beginning. A zero character also ends the decoding.
        if (code <= 0)
            return false;
        codes.push_back(code);
    }
    return true;
}

bool IsDigit(int32_t c)
{
    return c >= '0' && c <= '9';
}

// Digits, a "-" in first place and, for floats, at most one ".".
bool IsNumber(const std::string& text, bool allowPoint)
{
    std::vector<int32_t> codes;
    if (!Decode(text, codes))
        return false;
    int points = 0;
    for (size_t i = 0; i < codes.size(); ++i)
    {
        const int32_t c = codes[i];
        if (IsDigit(c) || (c == '-' && i == 0))
            continue;
        // The count goes up only where a point is allowed. As a float "-1.5" passes and "1.2.3"
        // fails at its second point; "1-2" fails for either kind because its minus is not first.
        if (allowPoint && c == '.' && ++points == 1)
            continue;
        return false;
    }
    // An empty text gets here too, since the loop found nothing to reject.
    return true;
}

// Gives 2 when the texture can be had now, 1 when only its picture file is on disk, and 0 when
// there is neither.
int CheckTexture(const std::string& value)
{
    if (ISpyField* field = ISpyField::Current())
    {
        // The picture as the field itself would give it to an item. One it made from a file
        // (outside the atlas mode) is the caller's: the check only needs to know it can be made.
        IGameInfo* info = IGameInfo::Instance();
        const bool atlas = info && info->getGlobalBool("load_atlas", false);
        const bool fromFile = value != "Empty" && !atlas && FileExists(ISpyEditorTypes::TextureFolder() + value + ".png");
        if (Render::Texture* texture = field->LoadItemTexture(value))
        {
            if (fromFile)
                delete texture;
            return 2;
        }
    }
    else if (Core::ResourceRegistry::Instance().HasTexture(value))
        return 2;
    return DirectoryOrFileExists(ISpyEditorTypes::TextureFolder() + value + ".png") ? 1 : 0;
}

// Tests a sound by starting it and stopping it at once. A refused start gives 1, so a sound is
// questionable at worst and never 0.
int CheckSound(const std::string& value)
{
    MM::AudioManager& audio = MM::AudioManager::Instance();
    const int channel = audio.PlaySample(value, false, 1.0f, 1.0f, false);
    if (channel < 0)
        return 1;
    audio.StopSample(channel);
    return 2;
}
} // namespace

// ---------------------------------------------------------------- ISpyEditorAttribute

ISpyEditorAttribute::ISpyEditorAttribute(const rapidxml::xml_node<char>* element)
{
    if (!element)
        return;
    name = Xml::NodeStringAttrOr(element, "name", "");
    type = Xml::NodeStringAttrOr(element, "type", "");
    value = Xml::NodeStringAttrOr(element, "value", "");
    selectable = Xml::NodeStringAttrOr(element, "selectable", "");
    // The marker is not a real value: it is turned into the flag and cleared, so the row starts
    // out empty.
    if (value == "optionality_")
    {
        optional = true;
        value.clear();
    }
}

ISpyEditorAttribute::ISpyEditorAttribute(const std::string& name_, const std::string& type_, const std::string& value_)
    : name(name_), type(type_), value(value_)
{
}

int ISpyEditorAttribute::Check()
{
    // Types without a test below, such as "string", keep this 2. An empty optional value returns
    // before the type tests, which could otherwise mark it invalid.
    state = 2;
    if (optional && value.empty())
        return state;
    if (type == "float")
        state = IsNumber(value, true) ? 2 : 0;
    else if (type == "int")
        state = IsNumber(value, false) ? 2 : 0;
    else if (type == "texture")
        state = CheckTexture(value);
    else if (type == "effect")
        state = EffectLibrary::Instance().FindEffect(value) ? 2 : 0;
    else if (type == "sound")
        state = CheckSound(value);
    return state;
}

// Text that fails the check is stored all the same; only the state tells, and the result is true
// either way.
bool ISpyEditorAttribute::SetValue(const std::string& text)
{
    value = text;
    Check();
    return true;
}

// ---------------------------------------------------------------- process-wide descriptions

namespace ISpyEditorTypes
{
TypeTable& Table()
{
    static TypeTable table;
    return table;
}

TiXmlElement& EditBoxTemplate()
{
    static TiXmlElement element("EditBox");
    return element;
}

std::string TextureFolder()
{
    ISpyField* field = ISpyField::Current();
    return field ? field->editorTextureFolder : std::string();
}
} // namespace ISpyEditorTypes

// ---------------------------------------------------------------- ExEditBox

ExEditBox::ExEditBox(const std::string& widgetName, const TiXmlElement* element) : GUI::EditBox(widgetName, element)
{
    UpdateFrame();
}

void ExEditBox::UpdateFrame()
{
    const int w = Render::GetStringWidth(_text, _font);
    const Render::BitmapFontImpl* font = _font.GetFont();
    const int h = font ? static_cast<int>(static_cast<float>(font->lineHeight) * font->scale) : 0;
    textRect = IRect(0, 0, w, h);
    // The frame starts one pixel outside the text and is wider on the right: a text of 50 by 20
    // gets a frame of 60 by 22 at (-1, -1). Call this after each change of the text or the hit
    // area goes stale.
    frameRect = IRect(-1, -1, textRect.width + 10, textRect.height + 2);
}

bool ExEditBox::MouseDown(const IPoint&)
{
    if (caret < 0)
        caret = Utf8::Length(_text);
    return false;
}

void ExEditBox::MouseDoubleClick(const IPoint& point)
{
    const IPoint p(point.x - position.x, point.y - position.y);
    const int n = Utf8::Length(_text);
    if (!frameRect.Contains(p))
    {
        caret = n;
        return;
    }
    caret = 0;
    // Tries prefixes from the longest down and puts the caret after the last one that ends left of
    // the click. With characters 10 wide, a click at 25 in "abc" skips 30, accepts 20 and gives
    // caret 2. If none fits, the caret stays at 0.
    for (int k = n; k >= 0; --k)
        if (Render::GetStringWidth(Utf8::Substring(_text, 0, k), _font) < p.x)
        {
            caret = k;
            break;
        }
}

void ExEditBox::Update(float dt)
{
    GUI::EditBox::Update(dt);
}

void ExEditBox::AcceptMessage(const Message& message)
{
    if (message.is("KeyPress"))
        Key(ISpyEditorKit::ParseKey(message.getData()));
    else if (message.is("EndInsertion"))
        caret = Utf8::Length(_text);
    else if (message.is("Set"))
    {
        SetBoxText(message.getData());
        // The new text may be shorter than the old: a caret at 5 becomes 3 when "abc" is set.
        caret = std::max(0, std::min(caret, static_cast<int>(Utf8::Length(_text))));
        UpdateFrame();
    }
    else
        GUI::EditBox::AcceptMessage(message);
}

void ExEditBox::SetBoxText(const std::string& value)
{
    // Without a loaded font there is nothing to judge the characters by: the text stays whole.
    if (_font.GetFont())
    {
        SetText(value);
        return;
    }
    std::vector<int32_t> codes;
    if (!Decode(value, codes))
        LogWarning("EditBox: text \"" + value + "\" is not valid UTF-8; the rest after the error is dropped");
    _text.clear();
    for (int32_t code : codes)
        _text += Utf8::Encode(code);
}

void ExEditBox::Key(int key)
{
    // DrawField treats a negative phase as 0, where the caret is fully opaque, so it does not fade
    // right after a key.
    _blinkPhase = -3.0f;
    const int n = Utf8::Length(_text);
    // The caret counts characters, not bytes, as the Utf8 calls below expect, so it is limited by
    // the character length.
    caret = std::max(0, std::min(caret, n));
    switch (key)
    {
    case -46:
        if (n > 0 && caret < n)
        {
            _text = Utf8::Erase(_text, static_cast<uint32_t>(caret), 1);
            UpdateFrame();
        }
        return;
    case -39:
        caret = std::min(caret + 1, n);
        return;
    case -37:
        caret = std::max(caret - 1, 0);
        return;
    case -36:
        caret = 0;
        return;
    case -35:
        caret = n;
        return;
    default:
        break;
    }
    // Negative codes are keys without a character; those not handled above, such as -27 and -13,
    // are left to EditRow::AcceptMessage.
    if (key < 0)
        return;
    // A space cannot be the first character typed into an empty box.
    if (key == 32 && _text.empty())
        return;
    if (key == 8)
    {
        if (n > 0 && caret >= 1)
        {
            _text = Utf8::Erase(_text, static_cast<uint32_t>(caret - 1), 1);
            --caret;
            UpdateFrame();
        }
        return;
    }
    if (key == 13)
    {
        // Only announces the key through the queue; the text is not committed here.
        ISpyEditorKit::Out().PutMessage(Message("Ok", "press"));
        return;
    }
    // Takes printable Unicode code points without the surrogate range, which has no valid UTF-8
    // form. The limit counts characters, not bytes.
    if (key > 31 && key <= 0x10FFFF && !(key >= 0xD800 && key <= 0xDFFF) && n < _limit)
    {
        _text = Utf8::Insert(_text, caret, Utf8::Encode(key));
        UpdateFrame();
        ++caret;
    }
}

void ExEditBox::DrawField(bool focused)
{
    if (!Render::device)
        return;
    const IRect frame = frameRect.Translated(position);
    // Without focus only the background is drawn; EditRow::Draw prints the committed value over
    // it.
    if (!focused)
    {
        ISpyEditorKit::FillRect(frame, Color(230, 230, 230, 255));
        return;
    }
    Render::device->SetBlendMode(2);
    ISpyEditorKit::FillRect(frame, Color(255, 255, 255, 200));
    Render::device->SetBlendMode(0);
    ISpyEditorKit::FrameRect(frame, Color(0, 0, 255, 255));
    Render::BindFont(_font);
    Render::BeginColor(_color);
    Render::PrintString(position, _text, 1.0f, 0, 4);
    Render::EndColor();
    const float phase = _blinkPhase < 0.0f ? 0.0f : _blinkPhase;
    // The cosine moves the opacity between 1 at phase 0 and 0 at phase pi.
    Render::BeginAlpha(0.5f + 0.5f * std::cos(phase));
    const int w = Render::GetStringWidth(Utf8::Substring(_text, 0, caret), _font);
    Render::PrintString(IPoint(position.x + w - 1, position.y), std::string("|"), 1.0f, 0, 4);
    Render::EndAlpha();
}

// ---------------------------------------------------------------- EditRow

namespace
{
boost::shared_ptr<ExEditBox> NewBox(const std::string& text)
{
    // The text goes in through "Set" so that the caret and the frame are fitted to it as well.
    boost::shared_ptr<ExEditBox> box(new ExEditBox("default", &ISpyEditorTypes::EditBoxTemplate()));
    box->AcceptMessage(Message("Set", text));
    return box;
}
} // namespace

EditRow::EditRow() : box(NewBox("")), attribute("group", "string", "") {}

// The first 100 pixels belong to the label: a row placed at x = 10 has its box at 110, and Draw
// prints the label from 10. The value is checked at once, so the tint is right from the first
// drawing.
EditRow::EditRow(const ISpyEditorAttribute& attribute_, const IPoint& position)
    : showName(true), rect(position.x + 100, position.y, 100, 20), attribute(attribute_)
{
    box = NewBox(attribute.value);
    attribute.Check();
}

// A copied pointer would make two rows type into one box, so a new one is built. It reads the
// other row's attribute because this row's own is initialised after the box. Typing not yet
// committed is not copied.
EditRow::EditRow(const EditRow& other)
    : width(other.width), showName(other.showName), focused(other.focused), box(NewBox(other.attribute.value)),
      rect(other.rect), attribute(other.attribute)
{
}

EditRow& EditRow::operator=(const EditRow& other)
{
    // Going on would rebuild the box from the committed value and lose what has been typed.
    if (this == &other)
        return *this;
    width = other.width;
    showName = other.showName;
    focused = other.focused;
    rect = other.rect;
    attribute = other.attribute;
    box = NewBox(attribute.value);
    return *this;
}

// Changes the value and the box together but does not check, so the state stays that of the last
// check.
void EditRow::SetText(const std::string& text)
{
    attribute.value = text;
    box->AcceptMessage(Message("Set", text));
}

std::string EditRow::BoxText() const
{
    return box->GetText();
}

void EditRow::Update(float dt)
{
    box->Update(dt);
}

IRect EditRow::HitRect() const
{
    // A value of 140 pixels in a column of 100 takes presses over all 140, although an unfocused
    // row is drawn clipped to the column.
    return IRect(rect.x, rect.y, std::max(rect.width, ISpyEditorKit::TextWidth(attribute.value, "EditorFont2")),
                 rect.height);
}

bool EditRow::MouseDown(const IPoint& point)
{
    const bool hit = HitRect().Contains(point);
    // A press elsewhere takes the focus away without committing; the typed text stays in the box.
    focused = hit;
    if (attribute.type != "selectable")
    {
        if (focused)
            box->MouseDown(IPoint(point.x - rect.x, point.y - rect.y));
        return focused;
    }
    if (!hit)
        return false;
    // A "selectable" row acts as a button: it keeps no focus and passes its selection data to the
    // current field.
    focused = false;
    if (ISpyField* field = ISpyField::Current())
        field->OnMessage(Message("OnClickSelectRect", attribute.selectable));
    return true;
}

bool EditRow::HoverTest(const IPoint& point)
{
    focused = HitRect().Contains(point);
    return focused;
}

void EditRow::MouseMove(const IPoint& point)
{
    if (focused)
        box->MouseMove(IPoint(point.x - rect.x, point.y - rect.y));
}

void EditRow::MouseDoubleClick(const IPoint& point)
{
    if (focused)
        box->MouseDoubleClick(IPoint(point.x - rect.x, point.y - rect.y));
}

void EditRow::ResetValue()
{
    box->AcceptMessage(Message("Set", attribute.value));
}

void EditRow::AcceptMessage(const Message& message)
{
    const VariableSet& variables = message.getVariables();
    // Needs no focus, so a commit sent to several rows stores the box text of each.
    if (message.is("Commit"))
        attribute.SetValue(box->GetText());
    else if (message.is("ResetValue"))
        ResetValue();
    else if (message.is("PasteObjectId") && focused && attribute.type == "string")
    {
        attribute.value = message.getData();
        ResetValue();
    }
    else if (message.is("SetEValue") && variables.findName("name") && variables.getString("name") == attribute.name)
    {
        // A message that names this row but carries no value empties it.
        attribute.value = variables.findName("value") ? variables.getString("value") : std::string();
        ResetValue();
    }
    else if (message.is("CheckValue"))
        attribute.Check();
    else if (message.is("KeyPress") && Core::GetInputSystem().IsControlDown())
    {
        if (!focused)
            return;
        const int key = ISpyEditorKit::ParseKey(message.getData());
        if (key == -67)
        {
            // Copies the committed value, not the text being typed.
            ISpyEditorKit::Out().SetClipboard(attribute.value);
            WriteMessage("ISpy Editor: the row " + attribute.name + " copies its value");
        }
        else if (key == -86)
        {
            std::string text;
            if (!ISpyEditorKit::Out().GetClipboard(text) || text.empty())
                return;
            // Clipboard text is outside input: only its valid UTF-8 part is taken.
            std::vector<int32_t> codes;
            Decode(text, codes);
            std::string clean;
            // Drops control characters, line breaks and tabs among them, so the value stays on one
            // line: "ab", a line break and "cd" become "abcd".
            for (int32_t code : codes)
                if (code >= 32)
                    clean += Utf8::Encode(code);
            attribute.value = clean;
            box->AcceptMessage(Message("Set", clean));
            WriteMessage("ISpy Editor: the row " + attribute.name + " pastes: " + clean);
        }
    }
    else if (message.is("KeyPress"))
    {
        if (!focused)
            return;
        // The box goes first, but it ignores -27 and -13, so its text is still whole when it is
        // reset or committed below.
        box->AcceptMessage(message);
        const int key = ISpyEditorKit::ParseKey(message.getData());
        if (key == -27)
            ResetValue();
        else if (key == -13)
            attribute.SetValue(box->GetText());
    }
    else if (focused)
        box->AcceptMessage(message);
}

void EditRow::Draw()
{
    if (!Render::device)
        return;
    Render::device->PushMatrix();
    // From here on the box's corner is the origin, which is why the label lies at negative x.
    Render::device->Translate(math::Vector3(static_cast<float>(rect.x), static_cast<float>(rect.y), 0.0f));
    // The tint marks the label area, the 100 left of the box, also where the value column is
    // wider than that: it must not run under the value.
    if (attribute.state < 2)
        ISpyEditorKit::FillRect(IRect(-100, 0, 100, 20),
                                attribute.state == 0 ? Color(255, 30, 30, 180) : Color(255, 150, 60, 180));
    if (showName)
        ISpyEditorKit::Print("EditorFont", -100.0f, 0.0f, Utf8::Substring(attribute.name, 0, 13));
    // A focused row is not clipped, so a long text stays visible while it is edited.
    const bool clip = !focused;
    if (clip)
        Render::device->PushClipRect(IRect(0, 0, width, 20), true, true, true, true);
    if (attribute.type != "selectable")
        box->DrawField(focused);
    else
        ISpyEditorKit::FillRect(IRect(0, 0, width, 20), Color(100, 255, 100, 255));
    if (!focused || attribute.type == "selectable")
        ISpyEditorKit::Print("EditorFont2", 0.0f, 0.0f, attribute.value);
    if (clip)
        Render::device->PopClipRect();
    Render::device->PopMatrix();
}
