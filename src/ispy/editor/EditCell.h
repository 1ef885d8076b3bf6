#pragma once

#include "Core/Color.h"
#include "Core/IPoint.h"
#include "Core/IRect.h"
#include "Core/Message.h"
#include "gui/ListedControls.h"
#include "ispy/ISpySprite.h"

#include <string>
#include <vector>

namespace Render
{
class Texture;
}
namespace rapidxml
{
template <class Ch> class xml_node;
}

// One button of the level editor: a picture, a caption, a command, an optional hot key and an
// optional on/off state. Read from a "cell" element or built from a value. Copyable.
struct EditCell
{
    // No key produces this code.
    static constexpr int NO_KEY = 800;

    EditCell() = default;
    explicit EditCell(const rapidxml::xml_node<char>* element);
    EditCell(const std::string& caption, const IRect& rect, const std::string& textureName,
             const std::string& currentValue);

    void SetStateFromValue(const std::string& value) { state = command == value; }
    bool OnMouseDown(const IPoint& point);
    // The cell as a control, by its command, then its caption: its rectangle, in its owner's points
    // less `origin`, as OnMouseDown takes it.
    GUI::ListedControl Listed(const FPoint& origin, bool takesPress) const;
    Message OnMouseUp(const IPoint& point);
    Message AcceptMessage(const Message& message);
    void Draw();

    bool hover = false;
    int hotKey = NO_KEY;
    std::string caption;
    bool toggle = false;
    bool state = false;
    IRect rect;
    Render::Texture* texture = nullptr;
    std::string command;
    bool pressed = false;
};

// A drop-down list of value cells under a captioned header.
class EditCellList
{
  public:
    EditCellList(const std::string& caption, const IRect& header, int cellWidth);

    void SetItems(const std::string& currentValue, const std::vector<std::string>& items);
    void UpdateHover(const IPoint& point);
    bool OnMouseDown(const IPoint& point);
    Message OnMouseUp(const IPoint& point);
    void Update(float) {}
    void Draw();

    std::string value;
    IRect header;
    std::vector<EditCell> cells;
    bool open = false;
    std::string caption;
    int cellWidth = 0;
};

// The yes/cancel question before an object is inserted or deleted; takes every click while shown.
class EditQuestionDialog
{
  public:
    void Show(const std::string& command, const std::string& question, const IRect& position, const Color& colour);
    bool OnMouseDown(const IPoint& point);
    void OnMouseUp(const IPoint& point);
    void Draw();

    Color colour;
    bool shown = false;
    IRect box{10, 10, 200, 100};
    std::string question;
    std::string command;
    std::vector<EditCell> cells;
};

// The ten-row list of the scene's objects in the lower left, with the selected one.
class CaretList
{
  public:
    static const IRect LIST_RECT;

    CaretList();
    void Bind(ISpySpriteList* objects, int* selectedIndex);
    void OnMouseWheel(int delta);
    bool OnMouseDown(const IPoint& point);
    void AcceptMessage(const Message& message);
    void Update(float dt);
    void Draw();

    int firstVisible = 0;
    int* selected = nullptr;
    ISpySpriteList* items = nullptr;
    std::vector<IRect> rows;

  private:
    int Count() const { return items ? static_cast<int>(items->size()) : 0; }
};
