/*
 * Stands in for what the editor's controls talk to, so that a test can drive them with messages
 * and then compare plain lists of strings. A link installs itself when constructed; from then on
 * outgoing messages land in its lists, and widget look-ups are answered from a map the test fills.
 * Both recorders put a message into the same text form.
 */
#pragma once

#include "Core/Message.h"
#include "gui/Widget.h"
#include "ispy/editor/EditorKit.h"

#include <map>
#include <string>
#include <vector>

namespace EditorTest
{
// What the editor's controls send outside, by name (name:data when there is data); the widgets
// of other layers are the test's own.
class RecordingLink final : public ISpyEditorKit::Link
{
  public:
    // Keep one link alive at a time: the destructor sets the link to null without asking which one
    // is installed.
    RecordingLink() { ISpyEditorKit::SetLink(this); }
    ~RecordingLink() override { ISpyEditorKit::SetLink(nullptr); }

    void PutMessage(const Message& message) override { queued.push_back(Name(message)); }
    GUI::Widget* FindWidget(const std::string& layer, const std::string& widget) override
    {
        // The key joins both names, as in "Combobox2/Combobox2"; a widget not entered gives null.
        const auto it = widgets.find(layer + "/" + widget);
        return it == widgets.end() ? nullptr : it->second;
    }
    void SendToScreen(const Message& message) override
    {
        screen.push_back(Name(message));
        screenMessages.push_back(message);
    }
    bool SetClipboard(const std::string& text) override
    {
        clipboard = text;
        return true;
    }
    bool GetClipboard(std::string& text) override
    {
        text = clipboard;
        return true;
    }

    static std::string Name(const Message& message)
    {
        // AddItem with the data "Anchor" reads "AddItem:Anchor"; variables are left out, hence the
        // whole messages kept beside the names.
        return message.getData().empty() ? message.getPublisher() : message.getPublisher() + ":" + message.getData();
    }
    size_t Count(const std::vector<std::string>& list, const std::string& name) const
    {
        size_t n = 0;
        for (const std::string& entry : list)
            n += entry == name;
        return n;
    }

    std::vector<std::string> queued;
    std::vector<std::string> screen;
    std::vector<Message> screenMessages;
    std::map<std::string, GUI::Widget*> widgets;
    std::string clipboard;
};

// A widget that keeps what it is told.
class RecordingWidget final : public GUI::Widget
{
  public:
    explicit RecordingWidget(const std::string& widgetName) : GUI::Widget(widgetName) {}
    void AcceptMessage(const Message& message) override
    {
        received.push_back(RecordingLink::Name(message));
        messages.push_back(message);
    }
    std::vector<std::string> received;
    std::vector<Message> messages;
};

inline Message Key(int code)
{
    return Message("KeyPress", std::to_string(code));
}
} // namespace EditorTest
