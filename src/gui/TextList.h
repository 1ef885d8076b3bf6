#pragma once

#include "Core/IController.h"
#include "gui/Widget.h"

#include <string>
#include <vector>

namespace GUI
{
// A window of a few one-line items out of a longer list: the player picks one with the mouse, and
// the window scrolls one item at a time with a short slide. It enables and disables two scroll
// buttons of its own layer with "Active" messages. Owned by its layer or parent; main thread.
class TextList : public Widget
{
  public:
    // Animates one scroll step; owned by the controller manager. The list tells it when it goes.
    class ScrollTextController final : public IController
    {
      public:
        enum Direction
        {
            UP = 0,
            DOWN = 1,
        };
        ScrollTextController(TextList* list, int direction);
        ~ScrollTextController() override;
        void Update(float dt) override;
        bool IsFinished() override;
        void DetachList() { _list = nullptr; }

      private:
        float _elapsed = 0;
        TextList* _list;
        int _direction;
        float _duration = 0.2f;
    };

    TextList(const std::string& name, const TiXmlElement* element);
    ~TextList() override;

    bool MouseDown(const IPoint& point) override;
    void MouseDoubleClick(const IPoint& point) override;
    void Draw() override;
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& query) override;

    const std::vector<std::string>& GetItems() const { return _items; }
    int GetFirst() const { return _first; }
    int GetCurrent() const { return _current; }
    int GetScrollOffset() const { return _scrollOffset; }
    bool IsScrolling() const { return _isScrolling; }
    int GetRows() const { return _rows; }
    // Row i of the window, y growing upward: one step lower per row.
    IRect GetRowRect(int row) const;

  private:
    void SelectByText(const std::string& text);
    // After removing the item at index: the item that followed it, else the new last one.
    void SelectAfterRemoval(size_t index);
    void RefreshScrollButtons();
    void StartScroll(int direction);
    void FinishScroll(int direction);

    std::vector<std::string> _items;
    std::string _activeFont = "ButtonActive";
    std::string _normalFont = "ButtonNormal";
    std::string _scrollUpButton;
    std::string _scrollDownButton;
    int _step = 52;
    int _rows = 3;
    int _first = 0;
    int _current = 0;
    int _scrollOffset = 0;
    int _scrollAlpha = 0;
    bool _isScrolling = false;
    int _scrollDirection = ScrollTextController::DOWN;
    ScrollTextController* _scroll = nullptr; // owned by the controller manager while it runs
};
} // namespace GUI

// Makes the picked item of every list glow; one for the program, made by the first "Set" a list
// receives, owned by the controller manager and never finished.
class ActiveTextListItemController final : public IController
{
  public:
    ActiveTextListItemController();
    void Update(float dt) override;
    bool IsFinished() override { return false; }

    // Null until the first "Set".
    static ActiveTextListItemController* Get();
    static ActiveTextListItemController* GetOrCreate();

    int GetValue() const { return _value; }
    float GetPhase() const { return _phase; }
    bool IsRising() const { return _isRising; }

  private:
    int _value = 0;
    float _phase = 0;
    bool _isRising = true;
};
