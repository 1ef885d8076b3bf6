#pragma once

#include "Core/Color.h"
#include "Core/IPoint.h"
#include "Core/Message.h"
#include "gui/ListedControls.h"
#include "gui/Widget.h"
#include "ispy/editor/EditCell.h"
#include "ispy/editor/EditRow.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace rapidxml
{
template <class Ch> class xml_node;
}

typedef boost::shared_ptr<EditCell> EditCellPtr;

// The editor's scrollable list of editable text rows over a vector of strings that its owner
// keeps. Rows are 20 px high and hang below the position (y up). Owned by value by its widget.
class EditItemList
{
  public:
    EditItemList(const std::string& caption, const IPoint& position, const Color& colour, GUI::Widget* owner,
                 int visibleRows, int width, bool editable);

    // The owner's strings; kept by index-free pointer until the next Bind or Unbind.
    void Bind(std::vector<std::string>* items);
    void Unbind();
    bool IsBound() const { return items != nullptr; }
    void SetCells(const std::vector<EditCellPtr>& cells);
    void SetPosition(const IPoint& point);
    void Rebuild();
    void Draw();
    void Update(float dt);
    bool MouseDown(const IPoint& point);
    Message MouseUp(const IPoint& point);
    void MouseMove(const IPoint& point);
    void MouseDoubleClick(const IPoint& point);
    void MouseWheel(int delta);
    void AcceptMessage(const Message& message);
    int GetSelected() const;
    bool HitRow(const IPoint& point, int index) const;
    // Its rows ("row" + the row from 0) as HitRow takes them, in its owner's points less `origin`.
    void ListRows(const FPoint& origin, bool takesPress, std::vector<GUI::ListedControl>& controls) const;

    const std::string& GetId() const { return id; }
    int Count() const { return count; }
    int Selected() const { return selected; }
    int FirstVisible() const { return firstVisible; }
    bool IsActive() const { return active; }
    const std::vector<EditRow>& Rows() const { return rows; }
    const IPoint& Position() const { return position; }
    // Its cells ("+", "-"), placed from its position.
    const std::vector<EditCellPtr>& Cells() const { return cells; }

  private:
    int Clamp(int index) const;
    void Tell(const Message& message);

    int width;
    bool active = false;
    int firstVisible = 0;
    int visibleRows;
    GUI::Widget* owner;
    std::string caption;
    std::string id;
    IPoint position;
    std::vector<std::string>* items = nullptr;
    std::vector<EditRow> rows;
    Color colour;
    int count = 0;
    int selected = -1;
    std::vector<EditCellPtr> cells;
    IPoint lastMouse{-1, -1};
    bool editable;
};

// The shared "EditList" cells of every editable list: each "cell" child of the element is added
// once (a second load of the same cells adds nothing).
void LoadEditListCells(const rapidxml::xml_node<char>* element);
std::vector<EditCellPtr>& SharedEditListCells();

// The pick list "Select from list:"; answers its parent with "OnSelectInCombobox".
class Combobox : public GUI::Widget, public GUI::ControlsLister
{
  public:
    Combobox(const std::string& name, const TiXmlElement* element);

    void Draw() override;
    bool MouseDown(const IPoint& point) override;
    // Its list's rows, taking presses while no layer above keeps them from it.
    void ListControls(const GUI::ControlsContext& context, std::vector<GUI::ListedControl>& controls) override;
    void AcceptMessage(const Message& message) override;

    const std::vector<std::string>& Items() const { return items; }
    EditItemList& List() { return list; }

  private:
    GUI::Widget* parentWidget = nullptr;
    std::string command;
    std::vector<std::string> items;
    EditItemList list;
};

// The editable list "Edit this list:"; "Save" sends its non-empty entries to the parent.
class ComboboxEditable : public GUI::Widget, public GUI::ControlsLister
{
  public:
    ComboboxEditable(const std::string& name, const TiXmlElement* element);

    bool MouseDown(const IPoint& point) override;
    // Its own "Save" ("combo_save") and "Cancel" ("combo_cancel"), its list's "+" ("cell_insert") and
    // "-" ("cell_delete") and rows, taking presses while no layer above keeps them from it.
    void ListControls(const GUI::ControlsContext& context, std::vector<GUI::ListedControl>& controls) override;
    void MouseDoubleClick(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    std::vector<std::string>& Items() { return items; }
    EditItemList& List() { return list; }
    // Its own cells ("Save", "Cancel"), in its points.
    const std::vector<EditCellPtr>& OwnCells() const { return ownCells; }

  private:
    GUI::Widget* parentWidget = nullptr;
    std::vector<std::string> items;
    EditItemList list;
    std::vector<EditCellPtr> ownCells;
};

// The root of "ISpySettings.xml" read anew, with its document kept while the caller needs it.
struct ISpyEditorSettings
{
    ISpyEditorSettings();
    ~ISpyEditorSettings();
    const rapidxml::xml_node<char>* Section(const std::string& name) const;

  private:
    struct Impl;
    Impl* impl;
};
