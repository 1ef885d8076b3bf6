#pragma once

#include "Core/IPoint.h"
#include "Core/IRect.h"
#include "Core/Message.h"
#include "gui/EditBox.h"

#include <boost/shared_ptr.hpp>

#include <map>
#include <string>
#include <vector>

class TiXmlElement;
namespace rapidxml
{
template <class Ch> class xml_node;
}

// One value of the level editor: name, kind, text and validity (2 valid, 1 questionable,
// 0 invalid). Copyable.
struct ISpyEditorAttribute
{
    ISpyEditorAttribute() = default;
    // An "item" element of a type description; the value "optionality_" makes it optional.
    explicit ISpyEditorAttribute(const rapidxml::xml_node<char>* element);
    ISpyEditorAttribute(const std::string& name, const std::string& type, const std::string& value);

    int Check();
    bool SetValue(const std::string& text);

    std::string name;
    std::string type;
    std::string value;
    std::string selectable;
    int state = 2;
    bool optional = false;
};

// The editor's process-wide descriptions: the object types with their attributes, and the
// template from which every value box is built.
namespace ISpyEditorTypes
{
typedef std::map<std::string, std::vector<ISpyEditorAttribute>> TypeTable;
TypeTable& Table();
TiXmlElement& EditBoxTemplate();
// The editor's texture folder: the current field's, empty without one.
std::string TextureFolder();
} // namespace ISpyEditorTypes

// The value box of a property row: caret editing over the engine's edit box.
class ExEditBox : public GUI::EditBox
{
  public:
    ExEditBox(const std::string& name, const TiXmlElement* element);
    ~ExEditBox() override = default;

    bool MouseDown(const IPoint& point) override;
    void MouseDoubleClick(const IPoint& point) override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    void UpdateFrame();
    void DrawField(bool focused);
    int Caret() const { return caret; }
    const IRect& FrameRect() const { return frameRect; }

  private:
    void Key(int key);
    void SetBoxText(const std::string& text);

    int caret = 0;
    IRect textRect;
    IRect frameRect;
};

// One editable value with its label: the property window's rows and the editor lists' entries.
// Every copy owns a box of its own showing the value.
struct EditRow
{
    EditRow();
    EditRow(const ISpyEditorAttribute& attribute, const IPoint& position);
    EditRow(const EditRow& other);
    EditRow& operator=(const EditRow& other);

    void SetWidth(int w)
    {
        width = w;
        rect.width = w;
    }
    void SetPosition(const IPoint& point)
    {
        rect.x = point.x;
        rect.y = point.y;
    }
    void SetText(const std::string& text);
    void SetFocused(bool on) { focused = on; }
    void Update(float dt);
    bool MouseDown(const IPoint& point);
    bool HoverTest(const IPoint& point);
    void MouseMove(const IPoint& point);
    void MouseDoubleClick(const IPoint& point);
    void AcceptMessage(const Message& message);
    void Draw();
    // The text the box shows now (typing not yet committed).
    std::string BoxText() const;
    // Where the row takes a press: its box, or as wide as its value's text.
    IRect HitRect() const;

    int width = 100;
    bool showName = false;
    bool focused = false;
    boost::shared_ptr<ExEditBox> box;
    IRect rect{-100, -100, 100, 20};
    ISpyEditorAttribute attribute;

  private:
    void ResetValue();
};
