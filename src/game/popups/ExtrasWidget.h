#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "Core/math/SplinePath.h"
#include "Core/math/Vector3.h"
#include "game/widgets/Button.h"
#include "gui/ListedControls.h"
#include "gui/Widget.h"

#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>
#include <vector>

class Bubble2D;
class DisplayFish;
class SwayOscillator;
class TextureMesh;
class TiXmlElement;

namespace GUI
{
class SmoothButton;
}

namespace Render
{
class GridMesh;
class Texture;
} // namespace Render

// The more-games settings file: "..\\screenbranding\\advertisement\\vorsk_settings.xml" beside the
// data when a distribution ships its branding folder, else the data's own "vorsk_settings.xml".
// The more-games screen and the other-games popup read it.
std::string MoreGamesSettingsFile();

// A large bubble-shaped button of the extras screens: a bubble, an icon inside it and a title,
// bobbing and turning a little; it grows while hovered. A click queues (name, "press") and
// (name, "up") and opens its link, when it has one, through the game's link table.
class ExtrasBubbleButton : public Button
{
  public:
    ExtrasBubbleButton(const std::string& name, int x, int y);

    bool SetState(int state) override;
    void Draw() override;
    void Update(float dt) override;
    bool MouseDown(const IPoint& point) override;
    bool MouseUp(const IPoint& point) override;
    bool HitTest(const IPoint& point) override;
    void ResetState() override;

    // From an "ExtrasButton" element.
    static boost::shared_ptr<ExtrasBubbleButton> Read(const TiXmlElement* element);
    // The more-games button of one game: its name is also its link.
    static boost::shared_ptr<ExtrasBubbleButton> MakeGame(const std::string& name, const IPoint& position,
                                                          const std::string& link);
    // Asks for the tooltip of the text for this frame, pointing at the bubble's lower edge for a
    // button in the upper half of the screen and at its upper edge otherwise.
    void ShowTooltip(const std::string& textId);

    float GetScale() const { return _scale; }
    const std::string& GetLink() const { return _link; }

    Render::Texture* bubble = nullptr;
    Render::Texture* icon = nullptr;
    Render::Texture* title = nullptr;
    IPoint bubbleOffset;
    IPoint iconOffset;
    IPoint titleOffset;
    bool iconOnTop = false;

  private:
    float _scale = 1.0f;
    float _hoverPulse = 0.0f;
    FPoint _sway;
    float _bobPhase = 0.0f;
    float _bobSpeed = 0.7f;
    float _iconAngle = 0.0f;
    float _turnPhase = 0.0f;
    std::string _link;
};

// One page of bubble buttons that slides sideways.
class ExtrasPage
{
  public:
    void StartSlide(float from, float to);
    void Update(float dt);
    void Draw();
    bool MouseDown(const IPoint& point);
    void MouseUp(const IPoint& point);
    int MouseMove(const IPoint& point);

    int index = 0;
    FPoint offset = FPoint(1025.0f, 0.0f);
    float progress = 1.0f;
    SplinePath<float> slide;
    bool tooltips = false;
    bool settled = true;
    std::vector<boost::shared_ptr<ExtrasBubbleButton>> buttons;
};

// A dot under the more-games pages that chooses one of them.
class PageButton
{
  public:
    explicit PageButton(int index);
    void UpdateHover(const IPoint& point);
    void Draw();

    bool active = false;
    int index = 0;
    FPoint position;
    Render::Texture* activeTexture = nullptr;
    Render::Texture* inactiveTexture = nullptr;
    bool hover = false;
    float inactiveWidth = 0.0f;
    float inactiveHeight = 0.0f;
};

// The extras screens ("ExtrasWidget", "BonusLevelsWidget"): an underwater scene with a waving
// water surface and rising bubbles in front of which a page of bubble buttons stands; the
// buttons' messages go to the screen's scripts. The widget named "MoreGamesWidget" shows instead
// the maker's other games of the more-games settings file, up to six a page, each with its
// tooltip, the pages chosen by dots; its site button's ("TryVorsk", "press") opens the site link.
// Pages turn on ("LeftArrow"/"RightArrow", "press"), wrapping round. Main thread.
class ExtrasWidget : public GUI::Widget, public GUI::ControlsLister
{
  public:
    // The scene's plants and fish, drawn back to front by depth.
    class GraphicsObject
    {
      public:
        virtual ~GraphicsObject() = default;
        virtual void Draw() = 0;
        virtual void Update(float dt) = 0;
        virtual float GetDepth() = 0;
    };
    // A water plant: its picture on a grid whose points above the static line sway, the more the
    // higher they are.
    class Plant : public GraphicsObject
    {
      public:
        explicit Plant(const TiXmlElement* element);
        ~Plant() override;
        void Draw() override;
        void Update(float dt) override;
        float GetDepth() override { return _depth; }
        // The offset of grid point (column, row) from its rest place.
        FPoint GetShift(unsigned column, unsigned row) const;

      private:
        IPoint _position;
        Render::Texture* _texture = nullptr;
        std::unique_ptr<TextureMesh> _mesh;
        float _maxShift = 0.0f;
        std::vector<std::vector<SwayOscillator>> _sways;
        float _staticLine = 0.0f;
        float _angle = 0.0f;
        float _depth = 0.0f;
    };
    // A display fish swimming on its own below the water surface.
    class Fish : public GraphicsObject
    {
      public:
        Fish(unsigned species, const math::Vector3& position, const math::Vector3& direction, int level);
        ~Fish() override;
        void Draw() override;
        void Update(float dt) override;
        float GetDepth() override;

      private:
        std::unique_ptr<DisplayFish> _fish;
    };

    // One "page" element of the settings file's "ButtonSettings": the places of the buttons of
    // a page that shows this many games.
    struct PageSettings
    {
        int count = 0;
        std::vector<IPoint> positions;
    };

    ExtrasWidget(const std::string& name, const TiXmlElement* element);
    ~ExtrasWidget() override;

    // The more-games settings file; the branding folder beside the data by default, else the
    // data's own copy. Tests point it at a fixture.
    static void SetSettingsPath(const std::string& path);
    static std::string GetSettingsPath();

    bool MouseDown(const IPoint& point) override;
    // Its page dots ("page" + the page from 1, but for the page showing's own) and its site button
    // ("TryVorsk", its name in the settings file, while active), taking presses while the page showing
    // stands still; and the page's own buttons, by their names.
    void ListControls(const GUI::ControlsContext& context, std::vector<GUI::ListedControl>& controls) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    // "Page": the page showing and how many there are ("2 of 2"; "0 of 0" without pages).
    Message QueryState(const Message& query) override;

    const std::vector<std::shared_ptr<ExtrasPage>>& GetPages() const { return _pages; }
    int GetCurrentPage() const { return _currentPage; }
    int GetPreviousPage() const { return _previousPage; }
    size_t GetBubbleCount() const { return _bubbles.size(); }
    int GetWaterLevel() const { return _waterLevel; }
    const std::vector<std::unique_ptr<GraphicsObject>>& GetObjects() const { return _objects; }
    const std::vector<std::shared_ptr<PageButton>>& GetPageButtons() const { return _pageButtons; }
    const std::vector<std::shared_ptr<PageSettings>>& GetPageSettings() const { return _pageSettings; }
    const std::string& GetSiteLink() const { return _siteLink; }
    GUI::SmoothButton* GetSiteButton() const { return _siteButton.get(); }

  private:
    void BuildExtrasPage(const TiXmlElement* element);
    void BuildMoreGamesPages(const TiXmlElement* element, bool registerTexts);
    void TurnPage(int step);
    void ShowPage(int index);

    std::unique_ptr<GUI::SmoothButton> _siteButton;
    IPoint _siteButtonPosition;

    int _currentPage = 0;
    int _previousPage = -1;
    std::vector<std::shared_ptr<ExtrasPage>> _pages;
    std::vector<std::shared_ptr<PageButton>> _pageButtons;
    std::vector<std::shared_ptr<PageSettings>> _pageSettings;
    std::string _siteLink;
    std::vector<boost::shared_ptr<Bubble2D>> _bubbles;
    float _bubbleTimer = 0.0f;
    int _waterLevel = 0;
    Render::Texture* _water = nullptr;
    std::unique_ptr<Render::GridMesh> _grid;
    float _waterTime = 0.0f;
    float _amplitude = 0.0f;
    float _period = 1.0f;
    float _waveStep = 0.0f;
    float _textureScroll = 0.0f;
    IRect _waterRect;
    std::vector<std::unique_ptr<GraphicsObject>> _objects;
};
