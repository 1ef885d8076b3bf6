#pragma once

#include <boost/shared_ptr.hpp>

#include <string>

// A text shown to the player, made from one cell of a text table: the source text of the
// current language and its style name. Copy assignment replaces the contents, so every holder
// of the object sees a reloaded table. Main thread.
class TText
{
  public:
    TText() = default;
    TText(const std::string& text, const std::string& style);
    TText(const TText& other) = default;
    TText& operator=(const TText& other);
    virtual ~TText() = default;

    const std::string& GetSourceText() const { return _sourceText; }
    const std::string& GetStyle() const { return _style; }
    void SetSourceText(const std::string& text);
    // Counts the replacements of the contents; a holder compares it to redo its layout.
    int GetVersion() const { return _version; }

  private:
    std::string _sourceText;
    std::string _style;
    int _version = 0;
};
typedef boost::shared_ptr<TText> TTextPtr;
