#pragma once

#include "Core/FPoint.h"
#include "Core/math/SplinePath.h"
#include "gui/Widget.h"
#include "resources/BitmapFont.h"

#include <boost/shared_ptr.hpp>
#include <rapidxml/rapidxml.hpp>

#include <list>
#include <memory>
#include <string>
#include <vector>

class BaseTankItem;
class CreditsBubble;
class GregariousGroup;
class TankBackground;

namespace Render
{
class Texture;
}

// One text of a credits page: a picture that grows in from the screen centre, or a laid-out text
// whose letters rise in bubbles. States 1 appearing, 2 shown, 3 hiding, 4 done.
class CreditsText
{
  public:
    CreditsText();
    ~CreditsText();
    // Its share of the page time.
    float Read(const rapidxml::xml_node<>* element);
    float Start(float delay, int path);
    void StartHiding();
    void Update(float dt);
    void Draw(bool shadowPass);

    int GetState() const { return _state; }
    bool IsPicture() const { return _picture != nullptr; }
    size_t GetLetterCount() const { return _letters.size(); }
    const std::vector<std::unique_ptr<CreditsBubble>>& GetLetters() const { return _letters; }

  private:
    Render::Texture* _picture = nullptr;
    Render::Texture* _shadow = nullptr;
    FPoint _position;
    FPoint _halfSize;
    FPoint _shadowHalfSize;
    float _progress = 0.0f;
    float _scale = 0.0f;
    float _pause = 0.0f;
    float _alpha = 0.0f;
    float _timeScale = 1.0f;
    Render::FontId _font;
    std::vector<std::unique_ptr<CreditsBubble>> _letters;
    int _state = 4;
};

// One credits page. States 0 idle, 1 showing, 2 holding, 3 hiding.
class CreditsPage
{
  public:
    void Read(const rapidxml::xml_node<>* element);
    void Start();
    // True when the next page is to start.
    bool Update(float dt);
    void Draw(bool shadowPass);

    std::vector<std::shared_ptr<CreditsText>> texts;
    float progress = 0.0f;
    bool nextStarted = false;
    int state = 0;
    float holdTime = 0.0f;
};

// The picture scale curve of the credits' pictures.
SplinePath<float>& GetCreditsPictureScale();

// The credits screen ("CreditsWidget"): a tank scene (a background, the fish, decorations and
// plants of the description's "Content", and bubbles that keep rising) under the credits pages
// ("info" "CreditsMatch3" of the description file), shown page after page in an endless cycle. A
// click queues ("Close", "press"). The fish are tank fish: they react to the moving mouse and end
// their speech on "FinishFishDialog". Driven by "PrepareCredits", "OnPopCredits"; other messages
// go to the scene's items. Main thread.
class CreditsWidget : public GUI::Widget
{
  public:
    CreditsWidget(const std::string& name, const TiXmlElement* element);
    ~CreditsWidget() override;

    bool MouseDown(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void MouseWheel(int steps) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    const std::vector<CreditsPage>& GetPages() const { return _pages; }
    // The scene: its fish, decorations, plants and bubbles.
    size_t GetFishCount() const;
    const std::list<boost::shared_ptr<BaseTankItem>>& GetItems() const { return _items; }
    float GetMouseActivity() const { return _mouseActivity; }
    float GetReactionTimer() const { return _reactionTimer; }

  private:
    void InitPages();
    void InitItems(const rapidxml::xml_node<>* info);
    void AddBubble();
    void StartPage(int index);

    float _mouseActivity = 0.0f;
    std::vector<CreditsPage> _pages;
    boost::shared_ptr<GregariousGroup> _fishGroup;
    IPoint _lastMousePoint = IPoint(-1, -1);
    bool _mouseMoved = false;
    float _bubbleTimer = 0.0f;
    float _reactionTimer = 2.0f;
    std::string _backgroundName;
    boost::shared_ptr<TankBackground> _background;
    std::list<boost::shared_ptr<BaseTankItem>> _items;
};
