#pragma once

#include "Core/FRect.h"
#include "Core/IPoint.h"
#include "Core/IRect.h"
#include "Core/Message.h"
#include "Core/math/Vector3.h"
#include "ispy/ISpySprite.h"
#include "ispy/editor/EditCell.h"
#include "ispy/editor/EditRow.h"

#include <string>
#include <vector>

class ISpyField;
class TiXmlElement;

// The property window of one scene object: the "General" rows, the rows of the object's editor
// type, a type chooser and an Apply button that writes the rows into the object's element.
// Owned by the field, one per scene object.
class ISpyEditWindow
{
  public:
    // Shared by every window: dragging one moves them all.
    static math::Vector3 origin;

    explicit ISpyEditWindow(ISpyField* field);

    void SetObject(const ISpySpritePtr& object, const std::string& type);
    void AddRows(const std::string& section, const TiXmlElement* element);
    bool AllValid();
    void ApplyToElement(TiXmlElement& element);
    // Moves the shared origin so that the window is whole on the screen (see Draw).
    void KeepOnScreen();
    void Draw();
    void Update(float dt);
    bool OnMouseDown(const IPoint& point);
    void OnMouseUp(const IPoint& point);
    void OnMouseMove(const IPoint& point);
    void OnMouseDoubleClick(const IPoint& point);
    void AcceptMessage(const Message& message);
    // A row has the keyboard: its keys edit the row's text (Home and End move the caret).
    bool HasKeyboard() const;
    void Clear();
    // Where the Apply button takes a press, in the window's own points (from its origin).
    IRect ApplyRect() const;

    struct ApplyButton
    {
        std::string pressedTexture = "Apply_press";
        std::string normalTexture = "Apply_normal";
        bool pressed = false;
        IPoint position;
    };

    // The value column: wide enough for the longest picture and object names of the levels
    // ("Level_Wreck_Lantern_shadow", 180 in EditorFont2) with a margin; 100 cut them after 16 letters.
    int width = 190;
    int generalCount = 0;
    ISpyField* field;
    ApplyButton applyButton;
    std::string typeName = "Empty";
    int nextRowY = -20;
    ISpySpritePtr object;
    EditCellList typeList;
    std::vector<EditRow> rows;
    int dragState = 2;
    IPoint lastMouse;
    bool overFrame = false;
    IRect frameRect;
    IRect screenBounds{0, 0, 1024, 768};
    FRect uv{0.0f, 1.0f, 0.0f, 1.0f};
    int focusedRow = -1;
    int height = 24;

  private:
    IPoint Local(const IPoint& point) const;
};
