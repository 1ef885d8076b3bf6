#pragma once

namespace GUI
{
class Widget;
}

// The frame around the 4:3 game area on screens of another shape, and the widget drawn above
// every layer while it is registered (the load screen). One global object; drawn by the
// application (its functions live with the application's drawing, in MyApplication.cpp).
class WidescreenFrame
{
  public:
    static void Load();
    static void DrawFrame();
    static void DrawRegisteredWidget();
    static void RegisterWidget(GUI::Widget* widget);
    static GUI::Widget* GetRegisteredWidget();
    static void Reset();
};
