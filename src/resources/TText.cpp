#include "resources/TText.h"

TText::TText(const std::string& text, const std::string& style) : _sourceText(text), _style(style) {}

TText& TText::operator=(const TText& other)
{
    if (this != &other)
    {
        _sourceText = other._sourceText;
        _style = other._style;
        ++_version;
    }
    return *this;
}

void TText::SetSourceText(const std::string& text)
{
    _sourceText = text;
    ++_version;
}
