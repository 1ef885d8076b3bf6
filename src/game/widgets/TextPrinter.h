#pragma once

#include "Core/FPoint.h"
#include "resources/TText.h"

#include <boost/shared_ptr.hpp>

#include <string>

class TiXmlElement;

// One line of text in the style of a text-table entry (font, scale pair, alignments), printed at
// a point and optionally scaled and turned about its own centre. Owners write the public fields
// and call UpdateAlignment after changing the text or the style. Main thread only.
class TextPrinter
{
  public:
    TextPrinter();
    TextPrinter(const std::string& textId, const std::string& text, const FPoint& position);

    // "textId" (required), "text", "x", "y".
    void Load(const TiXmlElement* element);
    void UpdateAlignment();
    void Draw();
    void DrawAt(const FPoint& point);
    int GetWidth() const;
    int GetFontHeight() const;
    FPoint GetEndPosition() const;

    float scale = 1.0f;
    float angle = 0.0f;
    TextStyle style;
    float xScale = 1.0f;
    float yScale = 1.0f;
    std::string text;
    FPoint centerShift;
    FPoint position;
    float verticalShift = 0.0f;

  private:
    void TakeStyle(const std::string& textId);
};

typedef boost::shared_ptr<TextPrinter> TextPrinterPtr;
