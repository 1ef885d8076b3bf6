#include "game/popups/ConceptArtWidget.h"

#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/Xml.h"
#include "game/widgets/WidgetSupport.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/BitmapFont.h"
#include "resources/ResourceRegistry.h"
#include "resources/TText.h"
#include "resources/TextPrinting.h"

#include <algorithm>

#include <cmath>

namespace
{
const int PER_PAGE = 6;
const char SKETCH[] = "#ConceptArtSketch";

Render::Texture* Texture(const std::string& name)
{
    return name.empty() ? nullptr : GameWidgets::GetTexture(name);
}

const TiXmlElement* Child(const TiXmlElement* element, const char* name)
{
    return element ? element->FirstChildElement(name) : nullptr;
}

float Smooth(float t)
{
    t = std::min(1.0f, std::max(0.0f, t));
    return 1.0f - (1.0f - t) * (1.0f - t);
}
} // namespace

void ConceptArtWidget::Button::Load(int buttonId, const TiXmlElement* element, const std::string& prefix,
                                    const std::string& defaultId, const IPoint& defaultPosition)
{
    id = buttonId;
    if (element)
    {
        const std::string t = prefix + Xml::ElemStringAttrOr(element, "prefixTextureId", "");
        normal = Texture(t + Xml::ElemStringAttrOr(element, "textureDefaultId", defaultId));
        hover = Texture(t + Xml::ElemStringAttrOr(element, "textureHoverId", defaultId));
        click = Texture(t + Xml::ElemStringAttrOr(element, "textureClickId", defaultId));
        const std::string inactiveId = Xml::ElemStringAttrOr(element, "textureInactiveId", "");
        inactive = inactiveId.empty() ? nullptr : Texture(t + inactiveId);
        position = IPoint(Xml::ElemIntAttrOr(element, "x", defaultPosition.x),
                          Xml::ElemIntAttrOr(element, "y", defaultPosition.y));
    }
    else
    {
        position = defaultPosition;
        normal = hover = click = Texture(prefix + defaultId);
    }
    state = 0;
    pressed = false;
    face = normal;
}

bool ConceptArtWidget::Button::HitTest(const IPoint& point) const
{
    return GameWidgets::IsOpaqueAt(face ? face : normal, IPoint(point.x - position.x, point.y - position.y));
}

bool ConceptArtWidget::Button::MouseMove(const IPoint& point)
{
    if (state == 3)
        return false;
    const bool hit = HitTest(point);
    if (fixedLook)
        return hit;
    if (state == 0 && hit)
    {
        state = 1;
        face = hover;
    }
    else if (state == 1 && !hit)
    {
        state = 0;
        face = normal;
    }
    return state == 1 || state == 2;
}

void ConceptArtWidget::Button::MouseDown(const IPoint& point)
{
    if (state == 3)
        return;
    pressed = HitTest(point);
    if (pressed && !fixedLook)
        face = click;
}

void ConceptArtWidget::Button::MouseUp(const IPoint& point)
{
    if (state == 3)
        return;
    if (pressed && HitTest(point))
    {
        pressed = false;
        if (!fixedLook)
        {
            state = 2;
            face = normal;
        }
        if (onClick)
            onClick(*this);
        return;
    }
    if (!fixedLook)
        face = normal;
    pressed = false;
}

void ConceptArtWidget::Button::SetState(int newState)
{
    state = newState;
    if (newState == 3)
    {
        // Without an inactive picture the look stays as it is.
        if (inactive)
            face = inactive;
    }
    else if (newState == 1)
        face = hover;
    else
        face = normal;
}

Render::Texture* ConceptArtWidget::Button::Face() const
{
    return face ? face : normal;
}

void ConceptArtWidget::Button::Draw() const
{
    if (Render::Texture* texture = Face())
        texture->DrawIPoint(position);
}

ConceptArtWidget::ConceptArtWidget(const std::string& widgetName, const TiXmlElement* element)
    : GUI::Widget(widgetName, element)
{
    auto picture = [element](const char* child, const std::string& defaultId)
    {
        const TiXmlElement* e = Child(element, child);
        return Texture(e ? Xml::ElemStringAttrOr(e, "textureId", defaultId) : defaultId);
    };
    _background = picture("Background", "Background");
    _foreground = picture("Up", "Up");
    const TiXmlElement* rect = Child(element, "rect");
    _rect = IRect(Xml::ElemIntAttrOr(rect, "x", 0), Xml::ElemIntAttrOr(rect, "y", 0),
                  Xml::ElemIntAttrOr(rect, "width", 1024), Xml::ElemIntAttrOr(rect, "height", 768));
    const std::string prefix = Xml::ElemStringAttrOr(element, "prefixResourceId", "ConceptArt");
    const TiXmlElement* caption = Child(element, "TextCaption");
    const std::string captionId = prefix + Xml::ElemStringAttrOr(caption, "textId", "Caption");
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    if (registry.IsTextExists(captionId))
        _caption = registry.GetTextPtr(captionId)->ToString();
    _captionPoint = FPoint(Xml::ElemFloatAttrOr(caption, "x", 0.0f), Xml::ElemFloatAttrOr(caption, "y", 0.0f));
    _close.Load(0, Child(element, "ButtonClose"), "", "ButtonCloseDefault", IPoint());
    _close.onClick = [this](Button&) { OnClose(); };

    const TiXmlElement* gallery = Child(element, "Gallery");
    _gallery = gallery ? IRect(Xml::ElemIntAttrOr(gallery, "x", _rect.x), Xml::ElemIntAttrOr(gallery, "y", _rect.y),
                               Xml::ElemIntAttrOr(gallery, "width", _rect.width),
                               Xml::ElemIntAttrOr(gallery, "height", _rect.height))
                       : _rect;
    _frame = Texture("#ConceptArtButtonSlideClick");
    while (registry.HasTexture(SKETCH + std::to_string(_sketchCount)))
        ++_sketchCount;
    const TiXmlElement* firstItem = Child(Child(gallery, "Page"), "Item");
    const TiXmlElement* item = nullptr;
    for (int s = 0; s < _sketchCount; ++s)
    {
        if (s % PER_PAGE == 0)
        {
            _pages.emplace_back();
            item = firstItem;
        }
        else if (item)
        {
            item = item->NextSiblingElement("Item");
        }
        Item entry;
        entry.sketch = s;
        entry.texture = Texture(SKETCH + std::to_string(s));
        // Without enough layout items the thumbnails fall into a plain grid of three columns.
        const int slot = s % PER_PAGE;
        entry.thumbnail = item ? IPoint(Xml::ElemIntAttrOr(item, "x", 0), Xml::ElemIntAttrOr(item, "y", 0))
                               : IPoint(40 + 290 * (slot % 3), 320 - 260 * (slot / 3));
        entry.button.Load(s, item, prefix, "ButtonSlideDefault", IPoint());
        entry.button.position = entry.thumbnail;
        entry.button.onClick = [this](Button& b) { OnSketch(b.id); };
        _pages.back().items.push_back(entry);
    }
    if (_pages.empty())
    {
        LogWarning("ConceptArtWidget: no sketch \"" + std::string(SKETCH) + "0\"; the gallery is empty");
        _pages.emplace_back();
    }

    const TiXmlElement* navigator = Child(element, "Navigator");
    _prev.Load(0, Child(navigator, "ButtonPrev"), "", "ButtonPrevDefault", IPoint());
    _next.Load(0, Child(navigator, "ButtonNext"), "", "ButtonNextDefault", IPoint());
    _prev.onClick = [this](Button& b)
    {
        OnPrevPage();
        b.SetState(1);
    };
    _next.onClick = [this](Button& b)
    {
        OnNextPage();
        b.SetState(1);
    };
    const TiXmlElement* pageButton = Child(navigator, "ButtonPage");
    const int c = GetPageCount();
    const int x0 = 508 - (26 * c - 7) / 2 - _rect.x;
    const int by = Xml::ElemIntAttrOr(pageButton, "y", 0);
    for (int j = 0; j < c; ++j)
    {
        Button b;
        b.id = j;
        b.normal = Texture(Xml::ElemStringAttrOr(pageButton, "textureDefaultId", ""));
        b.hover = Texture(Xml::ElemStringAttrOr(pageButton, "textureHoverId", ""));
        b.click = Texture(Xml::ElemStringAttrOr(pageButton, "textureClickId", ""));
        b.face = b.normal;
        b.position = IPoint(x0 + 26 * j, by);
        b.fixedLook = true;
        b.onClick = [this](Button& clicked)
        {
            if (GoToPage(clicked.id))
                SelectPage(clicked.id);
        };
        _pageButtons.push_back(b);
    }

    const TiXmlElement* viewer = Child(element, "Viewer");
    _viewerContents.Load(0, Child(viewer, "ButtonContents"), prefix, "ButtonContents", IPoint(460, 20));
    _viewerNext.Load(0, Child(viewer, "ButtonNext"), prefix, "ButtonNext", IPoint(900, 300));
    _viewerPrev.Load(0, Child(viewer, "ButtonPrev"), prefix, "ButtonPrev", IPoint(60, 300));
    _viewerContents.onClick = [this](Button&) { OnContents(); };
    _viewerNext.onClick = [this](Button&) { OnNextSketch(); };
    _viewerPrev.onClick = [this](Button&) { OnPrevSketch(); };
    SelectPage(0);
}

ConceptArtWidget::~ConceptArtWidget() = default;

int ConceptArtWidget::GetPageSize(int k) const
{
    return k >= 0 && k < GetPageCount() ? static_cast<int>(_pages[k].items.size()) : 0;
}

void ConceptArtWidget::SelectPage(int k)
{
    const int last = GetPageCount() - 1;
    if (k == last)
    {
        _next.SetState(3);
        _prev.SetState(0);
    }
    else
    {
        _next.SetState(0);
        _prev.SetState(k == 0 ? 3 : 0);
    }
    for (Button& b : _pageButtons)
    {
        b.face = b.id == k ? b.click : b.normal;
        if (b.id != k)
            b.state = 0;
    }
}

bool ConceptArtWidget::GoToPage(int k)
{
    if (IsMoving() || k == _currentPage || k < 0 || k >= GetPageCount())
        return false;
    _movingForward = _currentPage < k;
    _previousPage = _currentPage;
    _currentPage = k;
    _pageMove = 0.0f;
    WriteMessage("ConceptArt: page " + std::to_string(k + 1) + " of " + std::to_string(GetPageCount()));
    return true;
}

void ConceptArtWidget::OnPrevPage()
{
    const int k = std::max(0, _currentPage - 1);
    if (GoToPage(k))
        SelectPage(k);
}

void ConceptArtWidget::OnNextPage()
{
    const int k = std::min(GetPageCount() - 1, _currentPage + 1);
    if (GoToPage(k))
        SelectPage(k);
}

void ConceptArtWidget::OnSketch(int sketch)
{
    if (_state != 0)
        return;
    _viewerSketch = sketch;
    _viewerProgress = 0.0f;
    _state = 1;
    WriteMessage("ConceptArt: sketch " + std::to_string(sketch) + " opens");
}

void ConceptArtWidget::OnNextSketch()
{
    if (_state != 2 || IsMoving())
        return;
    _viewerSketch = (_viewerSketch + 1) % std::max(1, _sketchCount);
    const int page = _viewerSketch / PER_PAGE;
    if (GoToPage(page))
        SelectPage(page);
    WriteMessage("ConceptArt: sketch " + std::to_string(_viewerSketch) + " shows");
}

void ConceptArtWidget::OnPrevSketch()
{
    if (_state != 2 || IsMoving())
        return;
    _viewerSketch = (_viewerSketch + std::max(1, _sketchCount) - 1) % std::max(1, _sketchCount);
    const int page = _viewerSketch / PER_PAGE;
    if (GoToPage(page))
        SelectPage(page);
    WriteMessage("ConceptArt: sketch " + std::to_string(_viewerSketch) + " shows");
}

void ConceptArtWidget::OnContents()
{
    if (_state != 2)
        return;
    _state = 3;
    _viewerProgress = 1.0f;
}

void ConceptArtWidget::OnClose()
{
    _close.SetState(1);
    GameWidgets::Post("ConceptArt", "Close");
}

void ConceptArtWidget::Update(float dt)
{
    if (_pageMove < 1.0f)
        _pageMove = std::min(1.0f, _pageMove + 2.0f * dt);
    if (_state == 1)
    {
        _viewerProgress = std::min(1.0f, _viewerProgress + 2.0f * dt);
        if (_viewerProgress >= 1.0f)
            _state = 2;
    }
    else if (_state == 3)
    {
        _viewerProgress = std::max(0.0f, _viewerProgress - 2.0f * dt);
        if (_viewerProgress <= 0.0f)
            _state = 0;
    }
}

float ConceptArtWidget::PageX(bool current) const
{
    const float e = Smooth(_pageMove);
    const float x = float(_gallery.x), w = float(_gallery.width);
    if (current)
    {
        const float from = _movingForward ? x + 2.0f * w : x - w;
        return from + (x - from) * e;
    }
    const float to = _movingForward ? x - w : x + 2.0f * w;
    return x + (to - x) * e;
}

void ConceptArtWidget::DrawPage(const Page& page, float x) const
{
    for (const Item& item : page.items)
    {
        IRect r(int(std::lround(x - float(_gallery.x))) + item.thumbnail.x, item.thumbnail.y,
                GameWidgets::TextureWidth(_frame), GameWidgets::TextureHeight(_frame));
        if (item.button.state == 1)
            r.x -= 2;
        if (r.x + r.width < _gallery.x || r.x > _gallery.x + _gallery.width)
            continue;
        if (item.texture)
            item.texture->DrawRect(IRect(r.x + 8, r.y + 8, r.width - 16, r.height - 16), 0.0f, 1.0f, 0.0f, 1.0f);
        if (_frame)
            _frame->DrawRect(r, 0.0f, 1.0f, 0.0f, 1.0f);
    }
}

void ConceptArtWidget::Draw()
{
    Render::RenderDeviceInterface* device = Render::device;
    if (!device)
        return;
    device->PushMatrix();
    device->Translate(math::Vector3(float(_rect.x), float(_rect.y), 0.0f));
    if (_background)
        _background->DrawIPoint(IPoint());
    device->PushClipRect(IRect(37, -96, 900, 758), true, true, true, true);
    if (IsMoving())
        DrawPage(_pages[_previousPage], PageX(false));
    DrawPage(_pages[_currentPage], PageX(true));
    device->PopClipRect();
    if (_state != 0)
    {
        // The backdrop darkens behind the sketch as the viewer opens.
        const float e = Smooth(_viewerProgress);
        device->UnbindTextures(false);
        Render::BeginColor(Color(0, 0, 0, uint8_t(192.0f * e)));
        Render::DrawRect(IRect(0, 0, 1024, 768));
        Render::EndColor();
        device->UnbindTextures(true);
        if (Render::Texture* sketch = Texture(SKETCH + std::to_string(_viewerSketch)))
        {
            const float w = float(GameWidgets::TextureWidth(sketch)), h = float(GameWidgets::TextureHeight(sketch));
            const float s = 0.3f + 0.725f * e;
            const float cx = float(_gallery.x) + float(_gallery.width) / 2.0f;
            const float cy = float(_gallery.y) + float(_gallery.height) / 2.0f;
            Render::BeginAlpha(e);
            sketch->DrawRectFloat(cx - w * s / 2.0f, cy - h * s / 2.0f, w * s, h * s, FRect(0.0f, 1.0f, 0.0f, 1.0f));
            Render::EndAlpha();
        }
    }
    if (_foreground)
        _foreground->DrawIPoint(IPoint());
    if (!_caption.empty())
    {
        Render::BindFont("Floraless22_yellow");
        Render::PrintString(_captionPoint, _caption, 1.0f, 2, 4);
    }
    _close.Draw();
    if (_state == 0)
    {
        _prev.Draw();
        _next.Draw();
        for (const Button& b : _pageButtons)
            b.Draw();
    }
    else if (_state == 2)
    {
        _viewerPrev.Draw();
        _viewerNext.Draw();
        _viewerContents.Draw();
    }
    device->PopMatrix();
}

void ConceptArtWidget::MouseMove(const IPoint& screenPoint)
{
    const IPoint point(screenPoint.x - _rect.x, screenPoint.y - _rect.y);
    bool over = _close.MouseMove(point);
    if (_state == 0 && !IsMoving())
    {
        for (Item& item : _pages[_currentPage].items)
            over = item.button.MouseMove(point) || over;
        over = _prev.MouseMove(point) || over;
        over = _next.MouseMove(point) || over;
        for (Button& b : _pageButtons)
            over = b.MouseMove(point) || over;
    }
    else if (_state == 2)
    {
        over = _viewerPrev.MouseMove(point) || over;
        over = _viewerNext.MouseMove(point) || over;
        over = _viewerContents.MouseMove(point) || over;
    }
    if (over)
        GameWidgets::SetCursorActive();
}

bool ConceptArtWidget::MouseDown(const IPoint& screenPoint)
{
    const IPoint point(screenPoint.x - _rect.x, screenPoint.y - _rect.y);
    if (_state == 0)
    {
        if (IsMoving())
            return true;
        _close.MouseDown(point);
        for (Item& item : _pages[_currentPage].items)
            item.button.MouseDown(point);
        _prev.MouseDown(point);
        _next.MouseDown(point);
        for (Button& b : _pageButtons)
            b.MouseDown(point);
    }
    else if (_state == 2)
    {
        _close.MouseDown(point);
        _viewerPrev.MouseDown(point);
        _viewerNext.MouseDown(point);
        _viewerContents.MouseDown(point);
    }
    return true;
}

void ConceptArtWidget::MouseUp(const IPoint& screenPoint)
{
    const IPoint point(screenPoint.x - _rect.x, screenPoint.y - _rect.y);
    _close.MouseUp(point);
    if (_state == 0)
    {
        if (IsMoving())
            return;
        // Copies: a click may start a page move that changes the current page.
        const int page = _currentPage;
        for (Item& item : _pages[page].items)
            item.button.MouseUp(point);
        _prev.MouseUp(point);
        _next.MouseUp(point);
        bool hitPage = false;
        for (const Button& b : _pageButtons)
            hitPage = hitPage || b.HitTest(point);
        if (hitPage)
            for (Button& b : _pageButtons)
                b.MouseUp(point);
        for (Button& b : _pageButtons)
            b.pressed = false;
    }
    else if (_state == 2)
    {
        _viewerPrev.MouseUp(point);
        _viewerNext.MouseUp(point);
        _viewerContents.MouseUp(point);
    }
}

void ConceptArtWidget::MouseWheel(int steps)
{
    if (_state == 0)
    {
        if (steps <= 0)
            OnPrevPage();
        else
            OnNextPage();
    }
    else if (_state == 2)
    {
        if (steps <= 0)
            OnPrevSketch();
        else
            OnNextSketch();
    }
}
