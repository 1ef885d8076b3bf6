#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "Core/math/SplinePath.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class HandEditBox;
class Message;
class TiXmlElement;
class UsualButton;

namespace Render
{
class Texture;
}

// A check box of a popup bound to a game-state global bool; its hot area is 7..27 pixels from
// its lower-left corner in both directions.
class PopupCheckBox
{
  public:
    PopupCheckBox(const std::string& name, const std::string& globalName, const IPoint& corner);

    void Draw(const FPoint& shift);
    void MouseMove(const IPoint& point);
    bool MouseDown(const IPoint& point);
    void MouseUp(const IPoint& point);
    bool IsUpMessage(const Message& message) const;
    bool IsInside(const IPoint& point) const;
    bool IsHovered() const { return _hovered; }
    const std::string& GetName() const { return _name; }
    const std::string& GetGlobalName() const { return _globalName; }
    // The middle of its hot area, where it was last drawn.
    FPoint GetCentre() const { return FPoint(_corner.x + _shift.x + 17.0f, _corner.y + _shift.y + 17.0f); }

  private:
    IPoint _corner;
    FPoint _shift;
    std::string _name;
    Render::Texture* _check;
    Render::Texture* _over;
    Render::Texture* _up;
    std::string _globalName;
    bool _hovered = false;
};

// One window described in the popup file: background, texts, pictures, buttons, check boxes and
// edit boxes, read from the element named like the popup on its "Init" message.
class Popup
{
  public:
    Popup(const std::string& name, bool animated);
    virtual ~Popup();

    virtual void Draw(bool dim);
    virtual void Update(float dt);
    virtual void AcceptMessage(const Message& message);
    virtual bool MouseDown(const IPoint& point);
    virtual bool HitTest(const IPoint& point);
    virtual void MouseMove(const IPoint& point);
    virtual void MouseUp(const IPoint& point);
    virtual int GetHoverState(const IPoint& point);
    virtual std::string GetEditText(const std::string& name);

    std::string GetName() const { return _name; }
    // One string per edit box, named by the box; typed names lose their path characters.
    void AddEditTexts(Message& message) const;
    // Reads the popup file for the "Init" message; false, logged, when the file or the popup's
    // element is missing (the popup is then empty).
    bool Load(const Message& init);
    // The same from the text of a popup file (the fuzzer's way in).
    bool LoadFromText(const std::string& text, const Message& init);

    bool IsInitialised() const { return _initialised; }
    bool IsOpening() const { return _opening; }
    void SetOpening(bool opening) { _opening = opening; }
    float GetScale() const { return _scale; }
    const FPoint& GetPosition() const { return _position; }
    const std::vector<boost::shared_ptr<UsualButton>>& GetButtons() const { return _buttons; }
    const std::vector<PopupCheckBox>& GetCheckBoxes() const { return _checkBoxes; }
    const std::vector<boost::shared_ptr<HandEditBox>>& GetEditBoxes() const { return _editBoxes; }
    size_t GetTextCount() const { return _texts.size(); }
    const std::string& GetTextId(size_t i) const { return _texts[i].first; }
    size_t GetPictureCount() const { return _pictures.size(); }
    const FPoint& GetPicturePosition(size_t i) const { return _pictures[i].second; }
    Render::Texture* GetPictureTexture(size_t i) const { return _pictures[i].first; }

  protected:
    void Clear();
    void ReadElement(const TiXmlElement* element, const Message& init);

    std::string _name;
    bool _initialised = false;
    std::vector<boost::shared_ptr<HandEditBox>> _editBoxes;
    FPoint _position;
    Render::Texture* _background = nullptr;
    FPoint _backgroundPosition;
    std::vector<std::pair<std::string, FPoint>> _texts;
    std::vector<std::pair<Render::Texture*, FPoint>> _pictures;
    std::vector<boost::shared_ptr<UsualButton>> _buttons;
    std::vector<PopupCheckBox> _checkBoxes;
    float _scale = 1.0f;
    float _alpha = 1.0f;
    bool _animated;
    float _openProgress = 0.0f;
    SplinePath<float> _scaleSpline;
    bool _opening = true;
};

typedef boost::shared_ptr<Popup> PopupPtr;

// The popup file's name: the game-state string "PopupsFilename"; "DEzeDuzari.xml" while no
// game-state object exists.
std::string GetPopupsFilename();
