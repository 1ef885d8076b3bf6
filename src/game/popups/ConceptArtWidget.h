#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "Core/IRect.h"
#include "Core/math/Tween.h"
#include "gui/ListedControls.h"
#include "gui/Widget.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

namespace Render
{
class FadingTexture;
class Texture;
} // namespace Render

// The concept-art screen ("ConceptArtWidget"): the sketches "#ConceptArtSketch0", 1, ... as
// thumbnails six to a page on pages that slide sideways, a navigator (previous, next and one
// button per page) and a viewer that shows one sketch large and steps through all of them,
// wrapping at both ends. The close button queues ("ConceptArt", "Close"). Screen states: 0
// pages, 1 viewer opening, 2 viewer open, 3 viewer closing. Coordinates are the screen's own
// (its position taken off). Main thread.
class ConceptArtWidget : public GUI::Widget, public GUI::ControlsLister
{
  public:
    struct Picture
    {
        // The texture prefix + "textureId" (default: the default id) at "x", "y".
        void Load(const TiXmlElement* element, const std::string& prefix, const std::string& defaultId,
                  const IPoint& defaultPosition);
        void Draw() const;

        Render::Texture* texture = nullptr;
        IPoint position;
    };

    // A button whose face cross-fades between its looks. States: 0 normal, 1 hovered, 2 clicked,
    // 3 inactive (ignores the mouse).
    class Button
    {
      public:
        void Load(int id, const TiXmlElement* element, const std::string& prefix, const std::string& defaultId,
                  const IPoint& defaultPosition, float defaultDuration);
        // A navigator's page button: the three texture names as they stand, a look that neither
        // hovering nor pressing changes.
        void LoadPageButton(int id, const TiXmlElement* element, const IPoint& at);
        // On an opaque pixel of the face's current picture.
        bool HitTest(const IPoint& point) const;
        // Whether the point is over the button (state 1 or 2).
        bool MouseMove(const IPoint& point);
        void MouseDown(const IPoint& point);
        void MouseUp(const IPoint& point);
        // The state, and the face fading to the look given (none: the look stays).
        void Set(int newState, Render::Texture* look);
        void FadeTo(Render::Texture* look);
        void Update(float dt);
        void Draw() const;
        Render::Texture* Face() const;

        int id = 0;
        IPoint position;
        std::function<void(Button&)> onClick;
        bool fixedLook = false;
        int state = 0;
        Render::Texture* normal = nullptr;
        Render::Texture* inactive = nullptr;
        Render::Texture* hover = nullptr;
        Render::Texture* click = nullptr;
        std::shared_ptr<Render::FadingTexture> face;
        bool pressed = false;
    };

    ConceptArtWidget(const std::string& name, const TiXmlElement* element);
    ~ConceptArtWidget() override;

    bool MouseDown(const IPoint& point) override;
    // Its close button ("ButtonClose"), and as its file names them the navigator's arrows ("ButtonPrev",
    // "ButtonNext") and page dots ("page" + the page from 1) and the thumbnails of the page showing
    // ("sketch" + the sketch from 0), taking presses while the pages stand still; the viewer's
    // "ButtonContents", "ButtonPrev" and "ButtonNext" while it is open. The arrows of the part showing
    // come first.
    void ListControls(const GUI::ControlsContext& context, std::vector<GUI::ListedControl>& controls) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void MouseWheel(int steps) override;
    void Draw() override;
    void Update(float dt) override;

    int GetSketchCount() const { return _sketchCount; }
    int GetPageCount() const { return static_cast<int>(_gallery.pages.size()); }
    int GetCurrentPage() const { return _gallery.current; }
    bool IsMoving() const { return _gallery.IsMoving(); }
    int GetScreenState() const { return _state; }
    int GetViewerSketch() const { return _viewer.sketch; }
    bool IsViewerSliding() const { return _viewer.slideState == 1; }
    float GetNavigatorAlpha() const { return _navigator.alpha; }
    float GetViewerDim() const { return _viewer.dim; }
    const Button& GetPrevButton() const { return _navigator.prev; }
    const Button& GetNextButton() const { return _navigator.next; }
    const std::vector<Button>& GetPageButtons() const { return _navigator.pages; }
    const Button& GetCloseButton() const { return _close; }
    const Button& GetViewerContentsButton() const { return _viewer.contents; }
    const Button& GetViewerPrevButton() const { return _viewer.prev; }
    const Button& GetViewerNextButton() const { return _viewer.next; }
    // The screen's rectangle, whose corner the buttons' points are taken from; the thumbnails'
    // are taken from the gallery's corner too.
    const IRect& GetRect() const { return _rect; }
    const IRect& GetGalleryRect() const { return _gallery.rect; }
    // Sketch s's thumbnail button on the current page, or null.
    const Button* GetSketchButton(int sketch) const
    {
        if (_gallery.current < 0 || size_t(_gallery.current) >= _gallery.pages.size())
            return nullptr;
        for (const Item& item : _gallery.pages[size_t(_gallery.current)]->items)
            if (item.button.id == sketch)
                return &item.button;
        return nullptr;
    }
    // How many sketches page k holds.
    int GetPageSize(int k) const;
    // The screen-relative place of sketch s's thumbnail button on its page at rest; (-1, -1) for none.
    IPoint GetThumbnailPosition(int sketch) const;

    // The handlers of the buttons (also the wheel's).
    bool GoToPage(int k);
    void OnPrevPage();
    void OnNextPage();
    // A click on sketch s's thumbnail of the current page (nothing for another page's).
    void OnSketch(int sketch);
    void OnNextSketch();
    void OnPrevSketch();
    void OnContents();
    void OnClose();

  private:
    struct Item
    {
        float scaleX = 1.0f;
        float scaleY = 1.0f;
        // The sketch and the thumbnail's place on its page.
        Picture thumbnail;
        Button button;
    };
    struct Page
    {
        int number = 0;
        FPoint position;
        std::unique_ptr<Tween::Tween<FPoint>> tween;
        std::vector<Item> items;
        void Draw(const IRect& galleryRect, Render::Texture* frame) const;
    };
    struct Gallery
    {
        IRect rect;
        Render::Texture* frame = nullptr;
        std::vector<std::unique_ptr<Page>> pages;
        int current = 0;
        int previous = 0;

        bool IsMoving() const;
        bool GoToPage(int k);
        int PrevPageNumber() const;
        int NextPageNumber() const;
        void Update(float dt);
        void Draw() const;
        bool MouseMove(const IPoint& point);
        void MouseDown(const IPoint& point);
        void MouseUp(const IPoint& point);
    };
    struct Navigator
    {
        Button prev;
        Button next;
        std::vector<Button> pages;
        float alpha = 1.0f;
        std::unique_ptr<Tween::Tween<float>> tween;

        bool TweenFinished() const;
        void Update(float dt);
        void Draw() const;
        bool MouseMove(const IPoint& point);
        void MouseDown(const IPoint& point);
        void MouseUp(const IPoint& point);
    };
    struct Viewer
    {
        int slideState = 0;
        int sketch = 0;
        float overlayFade = 0.0f;
        float slideOffset = 0.0f;
        IRect rect;
        Picture contentsPanel;
        Button contents;
        Button next;
        Button prev;
        Render::Texture* texture = nullptr;
        Render::Texture* previousTexture = nullptr;
        float dim = 1.0f;
        FPoint scale = FPoint(1.0f, 1.0f);
        FPoint position;
        float halfWidth = 0.0f;
        float halfHeight = 0.0f;
        FPoint returnPoint;
        FPoint itemScale = FPoint(1.0f, 1.0f);
        std::unique_ptr<Tween::Tween<float>> dimTween;
        std::unique_ptr<Tween::Tween<FPoint>> scaleTween;
        std::unique_ptr<Tween::Tween<FPoint>> positionTween;
        IRect frameRect;

        void Load(const TiXmlElement* element, const std::string& prefix);
        void SetPicture(const Picture& picture, int number);
        bool Slide(const Picture& picture, int number, bool next);
        void Update(float dt, bool showing);
        bool IsAtRest() const;
        void DrawPicture() const;
        void DrawOverlay() const;
        bool MouseMove(const IPoint& point);
        void MouseDown(const IPoint& point);
        void MouseUp(const IPoint& point);
    };

    void SelectPage(int k);
    // The navigator's looks after a page move from the page `from` to the page `to`; the button
    // pressed for it (none for the viewer's steps) shows hovered.
    void FollowPage(int from, int to, Button* pressedButton);
    void OnSketchClick(Button& button);
    void StepSketch(bool next);
    const Item* FindItem(int sketch, int* page, size_t* index) const;

    Picture _background;
    Picture _foreground;
    int _state = 0;
    std::string _caption;
    FPoint _captionPoint;
    Button _close;
    Gallery _gallery;
    Navigator _navigator;
    Viewer _viewer;
    IRect _rect;
    int _sketchCount = 0;
};
