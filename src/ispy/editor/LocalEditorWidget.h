#pragma once

#include "gui/ListedControls.h"
#include "gui/Widget.h"
#include "ispy/ISpySprite.h"
#include "ispy/editor/EditCell.h"
#include "ispy/editor/EditItemList.h"

#include <string>
#include <vector>

// The level editor's table of names in both languages: above, the names of every object
// without a group; below, the numerals of every group. Typed over, then written back into the
// objects, the field's group maps and the level file.
class LocalEditorWidget : public GUI::Widget, public GUI::ControlsLister
{
  public:
    LocalEditorWidget(const std::string& name, const TiXmlElement* element);

    bool MouseDown(const IPoint& point) override;
    // Its cells by their command or caption ("cell_save_exit" or "Save and exit"...), taking presses
    // while no layer above keeps them from it.
    void ListControls(const GUI::ControlsContext& context, std::vector<GUI::ListedControl>& controls) override;
    void MouseDoubleClick(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseWheel(int delta) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    const std::vector<std::string>& NamesEnglish() const { return namesEnglish; }
    const std::vector<std::string>& NamesRussian() const { return namesRussian; }
    const std::vector<std::string>& NumeralsEnglish() const { return numeralsEnglish; }
    const std::vector<std::string>& NumeralsRussian() const { return numeralsRussian; }
    const std::vector<std::string>& NumeralGroups() const { return numeralGroups; }
    const std::vector<ISpySpritePtr>& NumeralObjects() const { return numeralObjects; }
    const std::vector<ISpySpritePtr>& RowObjects() const { return rowObjects; }
    const ISpySpritePtr& PreviewObject() const { return previewObject; }
    // Its cells ("Save and exit", "Save cell"...), in its points.
    const std::vector<EditCell>& Cells() const { return cells; }

  private:
    void Rebuild();
    void SaveCell();
    void SaveExit();
    ISpySpritePtr SelectedNameObject();
    ISpySpritePtr RowObject(const EditItemList& list, const std::vector<ISpySpritePtr>& objects) const;

    int nameScroll = 0;
    int numeralScroll = 0;
    int nameRowCount = 0;
    int numeralRowCount = 0;
    std::vector<std::string> numeralGroups;
    std::vector<EditCell> cells;
    std::vector<std::string> namesEnglish, namesRussian;
    std::vector<std::string> numeralsEnglish, numeralsRussian;
    std::vector<ISpySpritePtr> numeralObjects;
    std::vector<ISpySpritePtr> rowObjects;
    ISpySpritePtr previewObject;
    EditItemList russianNames;
    EditItemList englishNames;
    EditItemList russianNumerals;
    EditItemList englishNumerals;
};
