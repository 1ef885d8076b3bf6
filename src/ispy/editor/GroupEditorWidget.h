#pragma once

#include "gui/ListedControls.h"
#include "gui/Widget.h"
#include "ispy/ISpySprite.h"
#include "ispy/editor/EditCell.h"
#include "ispy/editor/EditItemList.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

// The level editor's screen of the item groups: the groups, the numeral strings of the selected
// group, every scene object with its names, a texture preview and two scratch "Pair" lists.
// "cell_save_exit" writes the groups into the field's group maps and the level file.
class GroupEditorWidget : public GUI::Widget, public GUI::ControlsLister
{
  public:
    struct Entry
    {
        bool selected = false;
        int x = 0;
        int y = 0;
        std::string caption;
        ISpySpritePtr object;
    };
    typedef boost::shared_ptr<std::vector<std::string>> StringsPtr;

    GroupEditorWidget(const std::string& name, const TiXmlElement* element);

    bool MouseDown(const IPoint& point) override;
    // Its cells by their command or caption ("cell_save_exit" or "Save and exit"...), taking presses
    // while no layer above keeps them from it.
    void ListControls(const GUI::ControlsContext& context, std::vector<GUI::ListedControl>& controls) override;
    void MouseDoubleClick(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void MouseWheel(int delta) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    const std::vector<std::string>& GroupNames() const { return groupNames; }
    // The numeral strings of group i.
    const std::vector<std::string>& GroupItems(size_t i) const { return *groupItems[i]; }
    size_t GroupCount() const { return groupItems.size(); }
    const std::vector<Entry>& Entries() const { return entries; }
    int SelectedGroup() const { return selectedGroup; }
    int Scroll() const { return scroll; }
    EditItemList& Groups() { return groupList; }
    EditItemList& Items() { return itemsList; }
    EditItemList& PairLeft() { return pairLeft; }
    EditItemList& PairRight() { return pairRight; }
    // Its cells ("Save and exit", "Pair +", "Pair -"), in its points.
    const std::vector<EditCell>& Cells() const { return cells; }

  private:
    static std::string Caption(ISpySprite& object);
    void SelectGroup(int index);
    void Save();
    void OpenNameEditor();
    Entry* SelectedEntry();
    int EntryAt(const IPoint& point) const;

    std::vector<std::string> pairLeftItems, pairRightItems;
    EditItemList pairLeft;
    EditItemList pairRight;
    // An index into entries, -1 for none (the entries are rebuilt under it).
    int selectedEntryIndex = -1;
    int scroll = 0;
    int entryCount = 0;
    int focus = 1;
    int selectedGroup = -1;
    EditItemList groupList;
    EditItemList itemsList;
    std::vector<EditCell> cells;
    std::vector<std::string> groupNames;
    // Each group's strings live apart, so the items list keeps them alive while bound.
    std::vector<StringsPtr> groupItems;
    StringsPtr boundItems;
    std::vector<Entry> entries;
};
