/*
 * Helpers for GUI tests that record what reaches them as text lines, and prepare Lua once for the
 * runner. Tests compare the lines in order, which shows both what was called and in which
 * sequence. The logs of the widgets are passed in by pointer, so several widgets can write into
 * one.
 */
#pragma once

#include "Core/Script.h"
#include "Core/lua/BindCoreTypes.h"
#include "gui/Widget.h"
#include "gui/lua/BindGui.h"
#include "platform/MessageBox.h"

#include <lua.hpp>
#include <luabind/luabind.hpp>

#include <string>
#include <vector>

namespace GuiTest
{
class RecordingBoxSink final : public Platform::MessageBoxSink
{
  public:
    void Show(const std::string& title, const std::string& text, Platform::MessageBoxKind) override
    {
        // Title and text are joined with a bar; the kind of box is not recorded.
        boxes.push_back(title + "|" + text);
    }
    std::vector<std::string> boxes;
};

// The main Lua state with the screen's bindings, made once for the runner.
inline void EnsureLua()
{
    if (!MainLuaState())
    {
        LuaInit();
    }
    // A static in an inline function is one object for the whole program, so the bindings are made
    // once however many test files include this. The Lua state must therefore last for the whole
    // run.
    static bool isBound = false;
    if (!isBound)
    {
        LuaC::BindCoreTypes(MainLuaState());
        LuaC::BindGuiTypes(MainLuaState());
        LuaC::BindVariableSetWidgets(MainLuaState());
        LuaC::BindGuiGlobals(MainLuaState());
        isBound = true;
    }
}

inline luabind::object Global(const std::string& name)
{
    // Needs the main state, so EnsureLua has to run first.
    return luabind::globals(MainLuaState())[name];
}

// A widget that records what reaches it into a shared log: "<name> <event>".
class RecordingWidget : public GUI::Widget
{
  public:
    RecordingWidget(const std::string& widgetName, std::vector<std::string>* log, const IRect& rect = IRect())
        : GUI::Widget(widgetName), _log(log)
    {
        setClientRect(rect);
    }
    // Made this way, the widget has no log and records nothing until SetLog is called.
    RecordingWidget(const std::string& widgetName, const TiXmlElement* element) : GUI::Widget(widgetName, element) {}

    bool MouseDown(const IPoint& point) override
    {
        // The base is asked first because the entry tells whether it took the press.
        const bool isTaken = GUI::Widget::MouseDown(point);
        Add("down " + std::to_string(point.x) + " " + std::to_string(point.y) + (isTaken ? " taken" : ""));
        return isTaken;
    }
    void MouseUp(const IPoint& point) override
    {
        // Written before the base call, so whatever the base sets off is logged after it.
        Add("up");
        GUI::Widget::MouseUp(point);
    }
    void MouseMove(const IPoint& point) override
    {
        Add("move " + std::to_string(point.x) + " " + std::to_string(point.y));
        GUI::Widget::MouseMove(point);
    }
    void MouseDoubleClick(const IPoint& point) override
    {
        Add("double " + std::to_string(point.x) + " " + std::to_string(point.y));
    }
    // From here on the events are only recorded and not passed to the base class.
    void Update(float) override { Add("update"); }
    void Draw() override { Add("draw"); }
    void DrawCovered() override { Add("covered"); }
    void AcceptMessage(const Message& message) override { Add("msg " + message.getPublisher() + " " + message.getData()); }

    void SetLog(std::vector<std::string>* log) { _log = log; }
    void SetHitInset(int inset) { hitInset = inset; }
    bool IsCoveringScreen() const override { return _isCovering; }
    void SetCoveringScreen(bool covering) { _isCovering = covering; }
    bool IsFirstDrawCoveringWindow() const override { return _isFirstDrawCovering; }
    void SetFirstDrawCoveringWindow(bool covering) { _isFirstDrawCovering = covering; }

  private:
    void Add(const std::string& entry)
    {
        if (_log)
        {
            _log->push_back(getName() + " " + entry);
        }
    }
    // Not owned: the log must outlive the widget, and null switches recording off.
    std::vector<std::string>* _log = nullptr;
    bool _isCovering = false;
    bool _isFirstDrawCovering = false;
};
} // namespace GuiTest
