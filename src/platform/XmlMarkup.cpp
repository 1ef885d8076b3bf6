#include "platform/XmlMarkup.h"

#include <cstring>
#include <string>

namespace Platform
{
const char* XmlMarkupProblem(const char* text, size_t size)
{
    // The parsers differ on sloppy markup (TinyXML ends "<?..." at the first '>', takes unquoted
    // values and '<' inside them). The count follows strict markup and gives up, as too deep,
    // wherever the parsers could see elements it does not: '<' inside a declaration, a
    // processing instruction, an end tag or an attribute value, an unquoted value, a tag without
    // a name, or markup cut off by the end of the text. Attributes are counted per start tag:
    // TinyXML looks each one up among those before it, so a tag with a million of them would
    // take hours to parse.
    static const std::string TOO_DEEP_TEXT = "elements nested more than " + std::to_string(XML_MAX_NESTING) +
                                             " deep, or markup too loose to tell";
    static const std::string TOO_MANY_TEXT =
        "an element with more than " + std::to_string(XML_MAX_ATTRIBUTES) + " attributes";
    const char* const TOO_DEEP = TOO_DEEP_TEXT.c_str();
    size_t i = 0;
    auto at = [&](size_t k) { return i + k < size ? text[i + k] : '\0'; };
    auto starts = [&](const char* word)
    {
        for (size_t k = 0; word[k]; ++k)
            if (at(k) != word[k])
                return false;
        return true;
    };
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    auto isNameChar = [&](char c)
    { return c && !isSpace(c) && c != '/' && c != '>' && c != '<' && c != '=' && c != '"' && c != '\''; };
    // Past the end marker; '<' before it (when refused) or the end of the text gives false.
    auto skipPast = [&](const char* end, bool refuseOpen)
    {
        for (; at(0); ++i)
        {
            if (starts(end))
            {
                i += std::strlen(end);
                return true;
            }
            if (refuseOpen && at(0) == '<')
                return false;
        }
        return false;
    };
    int depth = 0;
    while (at(0))
    {
        if (at(0) != '<')
        {
            ++i;
            continue;
        }
        if (starts("<!--"))
        {
            i += 4;
            if (!skipPast("-->", false))
                return TOO_DEEP;
        }
        else if (starts("<![CDATA["))
        {
            i += 9;
            if (!skipPast("]]>", false))
                return TOO_DEEP;
        }
        else if (starts("<?") || starts("<!") || starts("</"))
        {
            const bool isEnd = at(1) == '/';
            i += 2;
            if (!skipPast(">", true))
                return TOO_DEEP;
            if (isEnd && depth > 0)
                --depth;
        }
        else
        {
            // A start tag: a name, then name="value" or name='value' pairs, then '>' or "/>".
            ++i;
            if (!isNameChar(at(0)))
                return TOO_DEEP;
            while (isNameChar(at(0)))
                ++i;
            bool isEmpty = false;
            int attributes = 0;
            for (;;)
            {
                while (isSpace(at(0)))
                    ++i;
                if (at(0) == '>')
                    break;
                if (at(0) == '/' && at(1) == '>')
                {
                    isEmpty = true;
                    ++i;
                    break;
                }
                if (!isNameChar(at(0)))
                    return TOO_DEEP;
                if (++attributes > XML_MAX_ATTRIBUTES)
                    return TOO_MANY_TEXT.c_str();
                while (isNameChar(at(0)))
                    ++i;
                while (isSpace(at(0)))
                    ++i;
                if (at(0) != '=')
                    return TOO_DEEP;
                ++i;
                while (isSpace(at(0)))
                    ++i;
                const char quote = at(0);
                if (quote != '"' && quote != '\'')
                    return TOO_DEEP;
                for (++i; at(0) != quote; ++i)
                    if (!at(0) || at(0) == '<')
                        return TOO_DEEP;
                ++i;
            }
            ++i;
            if (!isEmpty && ++depth > XML_MAX_NESTING)
                return TOO_DEEP;
        }
    }
    return nullptr;
}
} // namespace Platform
