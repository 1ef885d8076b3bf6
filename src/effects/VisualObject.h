#pragma once

#include "Core/IPoint.h"

class Message;

// Base of the game's drawn and updated objects outside the widget tree (tank items, backgrounds,
// sprite scene nodes). Owners forward update, draw, pointer and key input to it. Every object
// takes the next id of a process-wide counter. Main thread only.
class VisualObject
{
  public:
    VisualObject();
    virtual ~VisualObject();

    virtual void Draw() = 0;
    virtual void Update(float dt) = 0;
    virtual void AcceptMessage(const Message& message) = 0;
    virtual bool MouseDown(const IPoint& point) = 0;
    virtual void MouseUp(const IPoint& point) = 0;
    virtual void MouseMove(const IPoint& point) = 0;
    virtual void MouseHover(const IPoint& point);
    virtual bool IsMouseOver(const IPoint& point) = 0;
    virtual int GetHoverState(const IPoint& point) = 0;
    virtual void KeyPress(int keyCode) = 0;
    virtual bool IsFinished() = 0;
    virtual void Pause();
    virtual void Resume();
    virtual void UploadResources();
    virtual void ReleaseResources();

    int GetUniqueId() const { return _uniqueId; }

  private:
    int _uniqueId;
};
