#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "Core/IRect.h"
#include "gui/Widget.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

namespace Render
{
class Texture;
}

// The concept-art screen ("ConceptArtWidget"): the sketches "#ConceptArtSketch0", 1, ... as
// thumbnails six to a page on pages that slide sideways, a navigator (previous, next and one
// button per page) and a viewer that shows one sketch large and steps through all of them,
// wrapping at both ends. The close button queues ("ConceptArt", "Close"). Screen states: 0
// pages, 1 viewer opening, 2 viewer open, 3 viewer closing. Main thread.
class ConceptArtWidget : public GUI::Widget
{
  public:
    class Button
    {
      public:
        void Load(int id, const TiXmlElement* element, const std::string& prefix, const std::string& defaultId,
                  const IPoint& defaultPosition);
        bool HitTest(const IPoint& point) const;
        bool MouseMove(const IPoint& point);
        void MouseDown(const IPoint& point);
        void MouseUp(const IPoint& point);
        void SetState(int state);
        void Draw() const;
        Render::Texture* Face() const;

        int id = 0;
        IPoint position;
        int state = 0;
        bool pressed = false;
        bool fixedLook = false;
        Render::Texture* normal = nullptr;
        Render::Texture* hover = nullptr;
        Render::Texture* click = nullptr;
        Render::Texture* inactive = nullptr;
        Render::Texture* face = nullptr;
        std::function<void(Button&)> onClick;
    };

    ConceptArtWidget(const std::string& name, const TiXmlElement* element);
    ~ConceptArtWidget() override;

    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void MouseWheel(int steps) override;
    void Draw() override;
    void Update(float dt) override;

    int GetSketchCount() const { return _sketchCount; }
    int GetPageCount() const { return static_cast<int>(_pages.size()); }
    int GetCurrentPage() const { return _currentPage; }
    bool IsMoving() const { return _pageMove < 1.0f; }
    int GetScreenState() const { return _state; }
    int GetViewerSketch() const { return _viewerSketch; }
    const Button& GetPrevButton() const { return _prev; }
    const Button& GetNextButton() const { return _next; }
    const std::vector<Button>& GetPageButtons() const { return _pageButtons; }
    // How many sketches page k holds.
    int GetPageSize(int k) const;

    // The handlers of the buttons (also the wheel's).
    bool GoToPage(int k);
    void OnPrevPage();
    void OnNextPage();
    void OnSketch(int sketch);
    void OnNextSketch();
    void OnPrevSketch();
    void OnContents();
    void OnClose();

  private:
    struct Item
    {
        int sketch = 0;
        Render::Texture* texture = nullptr;
        IPoint thumbnail;
        Button button;
    };
    struct Page
    {
        std::vector<Item> items;
    };

    void SelectPage(int k);
    void DrawPage(const Page& page, float x) const;
    float PageX(bool current) const;

    IRect _rect;
    IRect _gallery;
    Render::Texture* _background = nullptr;
    Render::Texture* _foreground = nullptr;
    Render::Texture* _frame = nullptr;
    std::string _caption;
    FPoint _captionPoint;
    Button _close;
    Button _prev;
    Button _next;
    std::vector<Button> _pageButtons;
    Button _viewerNext;
    Button _viewerPrev;
    Button _viewerContents;
    std::vector<Page> _pages;
    int _sketchCount = 0;
    int _currentPage = 0;
    int _previousPage = 0;
    float _pageMove = 1.0f;
    bool _movingForward = true;
    int _state = 0;
    float _viewerProgress = 0.0f;
    int _viewerSketch = 0;
};
