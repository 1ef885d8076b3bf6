#include "game/popups/ExtrasWidget.h"

#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/Xml.h"
#include "Core/math/Easing.h"
#include "game/data/GameInfo.h"
#include "game/data/PlayerInfo.h"
#include "game/fish/Fish.h"
#include "game/popups/DisplayFish.h"
#include "game/tank/Bubble.h"
#include "game/tank/TextureMesh.h"
#include "game/widgets/WidgetSupport.h"
#include "platform/Random.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "render/VertexBuffer.h"

#include <algorithm>

#include <cmath>
#include <cstdlib>

namespace
{
const float PI = 3.1415927f;

float R()
{
    return float(Platform::Random()) / 32768.0f;
}

IPoint ChildOffset(const TiXmlElement* element, const char* name)
{
    const TiXmlElement* child = element ? element->FirstChildElement(name) : nullptr;
    return IPoint(Xml::ElemIntAttrOr(child, "x", 0), Xml::ElemIntAttrOr(child, "y", 0));
}
} // namespace

ExtrasBubbleButton::ExtrasBubbleButton(const std::string& name, int x, int y) : Button(name, x, y, false, -1)
{
    _bobPhase = R() * 2.0f * PI;
    _bobSpeed = 0.7f + R() * 0.2f;
    _turnPhase = R() * 2.0f * PI;
}

boost::shared_ptr<ExtrasBubbleButton> ExtrasBubbleButton::Read(const TiXmlElement* element)
{
    boost::shared_ptr<ExtrasBubbleButton> button(new ExtrasBubbleButton(Xml::ElemStringAttr(element, "name"),
                                                                        Xml::ElemIntAttrOr(element, "x", 0),
                                                                        Xml::ElemIntAttrOr(element, "y", 0)));
    const std::string texture = Xml::ElemStringAttr(element, "texture");
    button->icon = GameWidgets::GetTexture(texture + "Icon");
    button->title = GameWidgets::GetTexture(texture + "Title");
    const TiXmlElement* bubble = element->FirstChildElement("bubble");
    button->bubble = GameWidgets::GetTexture(Xml::ElemStringAttr(bubble, "bubbleTex"));
    button->bubbleOffset = ChildOffset(element, "bubble");
    button->iconOffset = ChildOffset(element, "icon");
    button->titleOffset = ChildOffset(element, "title");
    button->iconOnTop = Xml::ElemBoolAttrOr(element, "bubbleOnTop", false);
    button->_link = Xml::ElemStringAttrOr(element, "link", "");
    return button;
}

bool ExtrasBubbleButton::SetState(int state)
{
    if (!(_state == STATE_OVER && state == STATE_DOWN) && IsStateLocked())
        return false;
    if (state == _state)
        return false;
    if (state == STATE_OVER || _state == STATE_OVER)
        _hoverPulse = 1.0f - _hoverPulse;
    return Button::SetState(state);
}

void ExtrasBubbleButton::Update(float dt)
{
    _bobPhase += _bobSpeed * dt;
    if (_bobPhase >= 2.0f * PI)
        _bobPhase -= 2.0f * PI;
    _turnPhase += dt;
    if (_turnPhase >= 2.0f * PI)
        _turnPhase -= 2.0f * PI;
    _sway = FPoint(0.0f, 4.0f * std::sin(_bobPhase));
    _iconAngle = std::sin(_turnPhase) * PI / 2.0f;
    if (_hoverPulse > 0.0f)
    {
        // The pulse ends at 0 exactly, so the button settles at 1.05 or at 1.
        _hoverPulse = std::max(0.0f, _hoverPulse - 5.5f * dt);
        const float e = ease(_hoverPulse, 0.25f, 0.25f) * 0.05f;
        _scale = _state == STATE_OVER ? 1.05f - e : 1.0f + e;
    }
    Button::Update(dt);
}

void ExtrasBubbleButton::Draw()
{
    Render::RenderDeviceInterface* device = Render::device;
    if (!device)
        return;
    device->PushMatrix();
    device->Translate(math::Vector3(float(_x) + _sway.x, float(_y) + _sway.y, 0.0f));
    device->ScaleUniform(_scale);
    const math::Vector3 z(0.0f, 0.0f, 1.0f);
    if (iconOnTop)
    {
        device->Rotate(z, _iconAngle);
        if (icon)
            icon->DrawIPoint(iconOffset);
        device->Rotate(z, -_iconAngle);
        if (bubble)
            bubble->DrawIPoint(bubbleOffset);
        if (title)
            title->DrawIPoint(titleOffset);
    }
    else
    {
        if (bubble)
            bubble->DrawIPoint(bubbleOffset);
        if (title)
            title->DrawIPoint(titleOffset);
        device->Rotate(z, _iconAngle);
        if (icon)
            icon->DrawIPoint(iconOffset);
    }
    device->PopMatrix();
}

bool ExtrasBubbleButton::MouseDown(const IPoint& point)
{
    return Button::MouseDown(point);
}

void ExtrasBubbleButton::ResetState()
{
    Button::ResetState();
}

bool ExtrasBubbleButton::HitTest(const IPoint& point)
{
    const IPoint sway = GameWidgets::RoundPoint(_sway);
    const IPoint local(point.x - _x - sway.x - bubbleOffset.x, point.y - _y - sway.y - bubbleOffset.y);
    return GameWidgets::IsOpaqueAt(bubble, local);
}

bool ExtrasBubbleButton::MouseUp(const IPoint& point)
{
    if (_state == STATE_INACTIVE)
        return false;
    if (_pressed && HitTest(point))
    {
        SetState(STATE_OVER);
        GameWidgets::Post(_name, "press");
        GameWidgets::Post(_name, "up");
        if (!_link.empty())
        {
            // Folder links (soundtrack, wallpapers) and web links alike go through the link
            // table, whose values are checked there; nothing from the data reaches a shell command.
            if (GameInfo* game = GameInfo::Current())
                game->OpenLink(_link);
        }
    }
    _pressed = false;
    _held = false;
    return false;
}

void ExtrasPage::StartSlide(float from, float to)
{
    progress = 0.0f;
    slide.Clear();
    slide.addKey(from);
    slide.addKey(to);
    slide.CalculateGradient(false);
    settled = false;
}

void ExtrasPage::Update(float dt)
{
    if (!settled)
    {
        progress += 1.5f * dt;
        if (progress >= 1.0f)
        {
            progress = 1.0f;
            settled = true;
        }
    }
    for (auto& button : buttons)
        button->Update(dt);
}

void ExtrasPage::Draw()
{
    if (!Render::device)
        return;
    Render::device->PushMatrix();
    if (progress > 0.0f && slide.getSectors() > 0)
        offset.x = slide.getGlobalFrame(progress);
    Render::device->Translate(math::Vector3(offset.x, 0.0f, 0.0f));
    for (auto& button : buttons)
        button->Draw();
    Render::device->PopMatrix();
}

bool ExtrasPage::MouseDown(const IPoint& point)
{
    for (auto& button : buttons)
        if (button->MouseDown(point))
            return true;
    return false;
}

void ExtrasPage::MouseUp(const IPoint& point)
{
    for (auto& button : buttons)
        button->MouseUp(point);
}

int ExtrasPage::MouseMove(const IPoint& point)
{
    int hover = 0;
    for (auto& button : buttons)
    {
        button->MouseMove(point);
        hover = std::max(hover, button->GetHoverState(point));
    }
    return hover;
}

ExtrasWidget::Plant::Plant(const TiXmlElement* element)
{
    _position = IPoint(Xml::ElemIntAttrOr(element, "x", 0), Xml::ElemIntAttrOr(element, "y", 0));
    _texture = GameWidgets::GetTexture(Xml::ElemStringAttr(element, "textureId"));
    _maxShift = Xml::ElemFloatAttrOr(element, "maxShift", 0.0f);
    // As for the decorations' plants: 1 to 256 cells each way; more gains nothing and a hostile
    // count would ask for gigabytes.
    const int meshW = Xml::ElemIntAttrOr(element, "meshW", 1), meshH = Xml::ElemIntAttrOr(element, "meshH", 1);
    if (meshW > 256 || meshH > 256)
        WriteError("Extras_GUI.xml: plant mesh size " + std::to_string(meshW) + "x" + std::to_string(meshH) +
                   " is out of range; 256 cells at most are used");
    const unsigned columns = unsigned(std::clamp(meshW, 1, 256));
    const unsigned rows = unsigned(std::clamp(meshH, 1, 256));
    _staticLine = Xml::ElemFloatAttrOr(element, "bottomStaticLine", 0.0f);
    _angle = Xml::ElemFloatAttrOr(element, "angle", 0.0f);
    _depth = Xml::ElemFloatAttrOr(element, "z", 0.0f);
    _mesh.reset(new TextureMesh(_texture, columns, rows, 1.0f, 1.0f));
    _mesh->Build();
    const float height = float(GameWidgets::TextureHeight(_texture));
    _sways.resize(columns + 1);
    for (unsigned c = 0; c <= columns; ++c)
        for (unsigned r = 0; r <= rows; ++r)
        {
            const FPoint grid = _mesh->GetGridPoint(c, r);
            if (grid.y <= _staticLine || height <= _staticLine)
            {
                _sways[c].emplace_back(SwayOscillator::Range{0.0f, 0.0f, 0.0f, 0.0f});
                _sways[c].back().SetPhase(0.0f);
            }
            else
            {
                const float h = (grid.y - _staticLine) / (height - _staticLine);
                const float amplitude = std::sqrt(h) * _maxShift;
                _sways[c].emplace_back(SwayOscillator::Range{amplitude, amplitude, 0.0f, PI / 2.0f});
            }
            const SwayOscillator& sway = _sways[c].back();
            _mesh->Vertex(c, r) = FPoint(grid.x + sway.GetOffsetX(), grid.y + sway.GetOffsetY());
        }
}

ExtrasWidget::Plant::~Plant() = default;

FPoint ExtrasWidget::Plant::GetShift(unsigned column, unsigned row) const
{
    const FPoint grid = _mesh->GetGridPoint(column, row);
    const FPoint& at = _mesh->Vertex(column, row);
    return FPoint(at.x - grid.x, at.y - grid.y);
}

void ExtrasWidget::Plant::Update(float dt)
{
    for (unsigned c = 0; c < _sways.size(); ++c)
        for (unsigned r = 0; r < _sways[c].size(); ++r)
        {
            SwayOscillator& sway = _sways[c][r];
            sway.Update(dt);
            const FPoint grid = _mesh->GetGridPoint(c, r);
            _mesh->Vertex(c, r) = FPoint(grid.x + sway.GetOffsetX(), grid.y + 0.3f * sway.GetOffsetY());
        }
}

void ExtrasWidget::Plant::Draw()
{
    Render::RenderDeviceInterface* device = Render::device;
    if (!device || !_texture)
        return;
    device->PushMatrix();
    device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), _angle);
    device->Translate(math::Vector3(0.0f, _staticLine, 0.0f));
    device->Translate(math::Vector3(float(_position.x), float(_position.y), 0.0f));
    _mesh->Draw();
    device->PopMatrix();
}

ExtrasWidget::Fish::Fish(unsigned species, const math::Vector3& position, const math::Vector3& direction, int level)
    : _fish(new DisplayFish())
{
    _fish->speciesIndex = species;
    // Without a model of the species the fish is neither updated nor drawn.
    if (_fish->CreateModel())
        _fish->Place(IRect(0, 0, 1024, level), position, direction);
}

ExtrasWidget::Fish::~Fish() = default;

void ExtrasWidget::Fish::Draw()
{
    GameInfo* game = GameInfo::Current();
    if (!game || !_fish->HasModel())
        return;
    game->threeD.BeginProjection();
    _fish->Draw();
    game->threeD.EndProjection();
}

void ExtrasWidget::Fish::Update(float dt)
{
    if (_fish->HasModel())
        _fish->Update(dt, FPoint());
}

float ExtrasWidget::Fish::GetDepth()
{
    return _fish->fish ? _fish->fish->GetPosition().z : 0.0f;
}

ExtrasWidget::ExtrasWidget(const std::string& widgetName, const TiXmlElement* element)
    : GUI::Widget(widgetName, element)
{
    _grid.reset(new Render::GridMesh(64, 2, true));
    const TiXmlElement* water = element ? element->FirstChildElement("Water") : nullptr;
    _waterLevel = Xml::ElemIntAttrOr(water, "level", 0);
    _amplitude = Xml::ElemFloatAttrOr(water, "amplitude", 0.0f);
    _period = std::max(0.01f, Xml::ElemFloatAttrOr(water, "period", 1.0f));
    _waveStep = Xml::ElemFloatAttrOr(water, "waves", 1.0f) * 2.0f * PI / 64.0f;
    _water = GameWidgets::GetTexture("ExtrasWater");
    const int h = GameWidgets::TextureHeight(_water);
    _waterRect = IRect(0, int(2.0f * _amplitude + float(_waterLevel - h + 10)), 1024, h);
    _grid->SetRect(_waterRect, 0.0f, 1.0f, 0.0f, 1.0f);
    if (name == "MoreGamesWidget")
        LogWarning("ExtrasWidget: the more-games pages are not shown on this system");
    else
        BuildExtrasPage(element);
    for (const TiXmlElement* plant = element ? element->FirstChildElement("Plant") : nullptr; plant;
         plant = plant->NextSiblingElement("Plant"))
    {
        if (!Xml::ElemHasAttr(plant, "textureId"))
        {
            LogWarning("ExtrasWidget: a plant without \"textureId\" is skipped");
            continue;
        }
        _objects.emplace_back(new Plant(plant));
    }
    GameInfo* game = GameInfo::Current();
    if (!game || !game->SpeedUpLoading())
    {
        _objects.emplace_back(
            new Fish(5, math::Vector3(100.0f, 100.0f, 0.0f), math::Vector3(1.0f, 0.0f, 0.0f), _waterLevel));
        _objects.emplace_back(
            new Fish(3, math::Vector3(800.0f, 100.0f, 0.0f), math::Vector3(-1.0f, 0.0f, 0.0f), _waterLevel));
    }
}

ExtrasWidget::~ExtrasWidget() = default;

void ExtrasWidget::BuildExtrasPage(const TiXmlElement* element)
{
    _pages.clear();
    std::shared_ptr<ExtrasPage> page(new ExtrasPage());
    page->offset.x = 0.0f;
    for (const TiXmlElement* button = element ? element->FirstChildElement("ExtrasButton") : nullptr; button;
         button = button->NextSiblingElement("ExtrasButton"))
    {
        page->buttons.push_back(ExtrasBubbleButton::Read(button));
    }
    _pages.push_back(page);
}

bool ExtrasWidget::MouseDown(const IPoint& point)
{
    if (_pages.empty() || !_pages[_currentPage]->settled)
        return false;
    return _pages[_currentPage]->MouseDown(point);
}

void ExtrasWidget::MouseUp(const IPoint& point)
{
    if (!_pages.empty())
        _pages[_currentPage]->MouseUp(point);
}

void ExtrasWidget::MouseMove(const IPoint& point)
{
    if (_pages.empty())
        return;
    const int hover = _pages[_currentPage]->MouseMove(point);
    if (hover == 1)
        GameWidgets::SetCursorActive();
    else if (hover == 2)
        GameWidgets::SetCursorPressed();
}

void ExtrasWidget::TurnPage(int step)
{
    if (_pages.empty() || !_pages[_currentPage]->settled)
        return;
    const int count = static_cast<int>(_pages.size());
    _previousPage = _currentPage;
    _currentPage = (_currentPage + step + count) % count;
    // The outgoing page leaves to the side opposite to where the incoming one enters.
    if (step > 0)
    {
        _pages[_previousPage]->StartSlide(0.0f, -1024.0f);
        _pages[_currentPage]->StartSlide(1025.0f, 0.0f);
    }
    else
    {
        _pages[_previousPage]->StartSlide(0.0f, 1025.0f);
        _pages[_currentPage]->StartSlide(-1024.0f, 0.0f);
    }
}

void ExtrasWidget::AcceptMessage(const Message& message)
{
    if (message.is("KeyPress"))
    {
        if (!GameWidgets::GetGlobalBool("devMode", false))
            return;
        const int key = std::atoi(message.getData().c_str());
        GameInfo* game = GameInfo::Current();
        if ((key == 74 || key == 106) && game && game->CurrentPlayerInfo())
        {
            PlayerInfo* player = game->CurrentPlayerInfo();
            player->setInt("Match3:Journey", player->getInt("Match3:Journey", 0) == 0 ? 1 : 0);
        }
        else if ((key == 82 || key == 114) && getName() != "MoreGamesWidget")
        {
            // The developer's rebuild: the pages of the first matching widget of "Extras_GUI.xml".
            Xml::TiXmlDocument document;
            if (!document.LoadFromFileSystem("Extras_GUI.xml") || !document.RootElement())
                return;
            for (const TiXmlElement* layer = document.RootElement()->FirstChildElement("Layer"); layer;
                 layer = layer->NextSiblingElement("Layer"))
            {
                const TiXmlElement* controls = layer->FirstChildElement("Controls");
                const TiXmlElement* widget = controls ? controls->FirstChildElement("ExtrasWidget") : nullptr;
                if (widget && Xml::ElemStringAttr(widget, "name") == getName())
                {
                    BuildExtrasPage(widget);
                    WriteMessage("ExtrasWidget: pages rebuilt from Extras_GUI.xml");
                    break;
                }
            }
        }
        return;
    }
    if (message.is("LeftArrow", "press"))
        TurnPage(-1);
    else if (message.is("RightArrow", "press"))
        TurnPage(1);
}

void ExtrasWidget::Update(float dt)
{
    if (_previousPage >= 0 && _previousPage < static_cast<int>(_pages.size()) && !_pages[_previousPage]->settled)
        _pages[_previousPage]->Update(dt);
    if (!_pages.empty())
        _pages[_currentPage]->Update(dt);
    _bubbleTimer += dt;
    if (_bubbleTimer > 0.25f)
    {
        _bubbleTimer = 0.0f;
        for (int k = 0; k < 2; ++k)
        {
            const int wobble = R() < 0.5f ? 1 : 0;
            const float scale = 0.1f + R() * 0.2f;
            FPoint at =
                k == 0 ? FPoint(80.0f + R() * 140.0f, 5.0f + R() * 45.0f) : FPoint(870.0f + R() * 110.0f, -50.0f);
            const FPoint velocity = k == 0 ? FPoint(-2.0f, 0.0f) : FPoint(0.0f, 0.0f);
            _bubbles.push_back(
                boost::shared_ptr<Bubble2D>(new Bubble2D(3, wobble, at, velocity, 1.0f, scale, 1.0f, 0.0f, 0, 0)));
        }
    }
    for (auto& bubble : _bubbles)
        bubble->Update(dt);
    _bubbles.erase(std::remove_if(_bubbles.begin(), _bubbles.end(),
                                  [this](const boost::shared_ptr<Bubble2D>& b)
                                  { return b->GetTop().y >= float(_waterLevel); }),
                   _bubbles.end());
    _waterTime += dt;
    if (_waterTime >= _period)
        _waterTime -= _period;
    _textureScroll += 0.01f * dt;
    if (_textureScroll >= 1.0f)
        _textureScroll -= 1.0f;
    for (int i = 0; i < 64; ++i)
    {
        const float phase = _waterTime * 2.0f * PI / _period + _waveStep * float(i);
        _grid->SetPointPosition(i, 1, 0.0f, std::sin(phase) * _amplitude, 0);
        const float u = float(i) / 64.0f;
        _grid->SetPointTexCoord(i, 0, u + _textureScroll, 0.01f);
        _grid->SetPointTexCoord(i, 1, u + _textureScroll, 0.99f);
    }
    for (auto& object : _objects)
        object->Update(dt);
}

void ExtrasWidget::Draw()
{
    if (_water)
    {
        _water->Bind(0, 0);
        _grid->Draw();
    }
    std::vector<GraphicsObject*> order;
    for (auto& object : _objects)
        order.push_back(object.get());
    std::stable_sort(order.begin(), order.end(),
                     [](GraphicsObject* a, GraphicsObject* b) { return a->GetDepth() < b->GetDepth(); });
    for (GraphicsObject* object : order)
        object->Draw();
    for (auto& bubble : _bubbles)
        bubble->Draw();
    if (!_pages.empty())
        _pages[_currentPage]->Draw();
    if (_previousPage >= 0 && _previousPage < static_cast<int>(_pages.size()))
        _pages[_previousPage]->Draw();
}
