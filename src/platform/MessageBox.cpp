#include "platform/MessageBox.h"

namespace Platform
{
namespace
{
MessageBoxSink* g_sink = nullptr;
}

void SetMessageBoxSink(MessageBoxSink* sink)
{
    g_sink = sink;
}

MessageBoxSink* GetMessageBoxSink()
{
    return g_sink;
}

void ShowMessageBox(const std::string& title, const std::string& text, MessageBoxKind kind)
{
    if (g_sink)
    {
        g_sink->Show(title, text, kind);
    }
}
} // namespace Platform
