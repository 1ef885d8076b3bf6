/*
 * Edits one line of UTF-8 text, with the caret counted in code points, not bytes. Key messages go
 * through KeyPress, which moves the caret, deletes, confirms or inserts; a "Set" message replaces
 * the whole text and puts the caret at its end. Both ways of adding text ask the font whether it
 * can show a character. Update advances the blink phase that Draw turns into the caret's alpha,
 * and a key press sets that phase back.
 */
#include "gui/EditBox.h"

#include "Core/Log.h"
#include "Core/StringUtils.h"
#include "Core/Utf8.h"
#include "Core/Xml.h"
#include "gui/EngineWidgetKit.h"
#include "render/DrawFunctions.h"
#include "resources/TextPrinting.h"

#include <cmath>

namespace GUI
{
namespace
{
// Decodes valid UTF-8 only; an invalid sequence ends the text there.
bool DecodeAll(const std::string& text, std::vector<int32_t>& codes)
{
    size_t i = 0;
    while (i < text.size())
    {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the sequence length; 0 marks a byte that cannot
        // start one, such as a stray continuation byte.
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + size_t(length) > text.size())
            return false;
        int32_t code = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
        for (int k = 1; k < length; ++k)
        {
            const unsigned char next = static_cast<unsigned char>(text[i + size_t(k)]);
            if ((next & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: C3 A9 starts with 3, and (3 << 6) | 0x29 gives
            // 233. Codes decoded before an error stay in the output.
            code = (code << 6) | (next & 0x3F);
        }
        codes.push_back(code);
        i += size_t(length);
    }
    return true;
}
} // namespace

EditBox::EditBox(const std::string& widgetName, const TiXmlElement* element) : Widget(widgetName, element)
{
    freeze = true;
    if (!element)
        return;
    if (Xml::ElemHasAttr(element, "limit"))
        _limit = ScanInt(Xml::ElemStringAttr(element, "limit").c_str());
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        const std::string tag = child->Value();
        if (tag == "font")
        {
            _font.Set(Xml::ElemStringAttr(child, "name"));
            const std::string colorText = Xml::ElemStringAttr(child, "color");
            if (!colorText.empty())
                _color = Color(colorText);
        }
        else if (tag == "input")
        {
            std::vector<int32_t> codes;
            DecodeAll(Xml::ElemStringAttr(child, "denied"), codes);
            _denied.insert(codes.begin(), codes.end());
        }
    }
}

EditBox::~EditBox() = default;

bool EditBox::FontHasChar(int32_t code) const
{
    const Render::BitmapFontImpl* font = _font.GetFont();
    return font && font->HasChar(code);
}

void EditBox::Update(float dt)
{
    // One blink takes 2 * pi / 7, about 0.9 units of dt.
    _blinkPhase += dt * 7.0f;
}

void EditBox::AcceptMessage(const Message& message)
{
    const std::string& command = message.getPublisher();
    if (command == "KeyPress")
        KeyPress(ScanInt(message.getData().c_str()));
    else if (command == "Set")
        SetText(message.getData());
    else if (command == "Clear")
    {
        _text.clear();
        _caret = 0;
    }
}

Message EditBox::QueryState(const Message& query)
{
    if (query.getPublisher() == "Text")
        return Message(getName(), _text);
    return Message();
}

void EditBox::KeyPress(int key)
{
    // Draw treats a negative phase as 0, so the caret stays fully visible for 3 / 7, about 0.43
    // units of dt, after a key.
    _blinkPhase = -3.0f;
    const unsigned n = unsigned(Utf8::Length(_text));
    // A space cannot be the first character typed into an empty box.
    if (_text.empty() && key == 32)
        return;
    // Negative codes are caret moves and forward delete; positive ones are characters, apart from
    // 8, which deletes backwards, and 13, which confirms. The bounds checks keep the caret between
    // 0 and n.
    switch (key)
    {
    case -37:
        if (_caret > 0)
            --_caret;
        return;
    case -39:
        if (_caret < n)
            ++_caret;
        return;
    case -36:
        _caret = 0;
        return;
    case -35:
        _caret = n;
        return;
    case -46:
        if (_caret < n)
            _text = Utf8::Erase(_text, _caret, 1);
        return;
    case 8:
        if (_caret > 0)
        {
            // Erases the code point before the caret, so the caret has to step back with it; the
            // forward delete above leaves it in place.
            _text = Utf8::Erase(_text, _caret - 1, 1);
            --_caret;
        }
        return;
    case 13:
        PutWidgetMessage(Message("Ok", "press"));
        return;
    default:
        break;
    }
    if (key <= 0)
        return;
    // With a limit of 20, a text of 19 code points takes one more and a text of 20 takes none. The
    // space skips the font check, since a font may have no glyph for it. The cast keeps the
    // comparison signed, so a negative limit refuses all typing.
    if (int(n) < _limit && (key == 32 || FontHasChar(key)) && _denied.count(key) == 0)
    {
        _text = Utf8::Insert(_text, int32_t(_caret), Utf8::Encode(key));
        ++_caret;
    }
}

void EditBox::SetText(const std::string& value)
{
    _text.clear();
    std::vector<int32_t> codes;
    if (!DecodeAll(value, codes))
        LogWarning("EditBox: text \"" + value + "\" is not valid UTF-8; the rest after the error is dropped");
    // Characters the font lacks are dropped one by one with a warning. The limit and the denied
    // set apply to typing, not here.
    for (int32_t code : codes)
    {
        if (code == 32 || FontHasChar(code))
            _text += Utf8::Encode(code);
        else
            LogWarning("EditBox: code #" + std::to_string(code) + " is not set in font " + _font.GetName());
    }
    _caret = unsigned(Utf8::Length(_text));
}

void EditBox::Draw()
{
    Render::BindFont(_font);
    Render::BeginColor(_color);
    Render::PrintString(position, _text, 1.0f, 0, 4, true);
    Render::EndColor();
    const float phase = _blinkPhase < 0 ? 0.0f : _blinkPhase;
    // The cosine swings the alpha between 1 and 0, starting at 1 for phase 0.
    Render::BeginAlpha(0.5f + 0.5f * std::cos(phase));
    // The caret sits after the text before it: in "abc" with the caret at 1, the bar is shifted by
    // the width of "a".
    const int w = Render::GetStringWidth(Utf8::Substring(_text, 0, int32_t(_caret)), _font);
    Render::PrintString(IPoint(position.x + w, position.y), std::string("|"), 1.0f, 0, 4, true);
    Render::EndAlpha();
}
} // namespace GUI
