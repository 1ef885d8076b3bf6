#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "gui/EffectHolder.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace Render
{
class Texture;
}

// The bottom panel's display objects of a hidden-object level: the names to find with their
// strike-out stripes, the silhouettes, the gold-rush counter and the row of diver bubbles. Each
// is held by a shared pointer of the scene; main thread. Times in seconds, r = rand() / 32768.

// The pop-in shared by the labels: a phase from -0.3 - 0.5 r to 1, a drop from -8 px to 0 and a
// bounce up to 1.1 in the middle.
struct ISpyAppearance
{
    ISpyAppearance();
    // Waiting (phase < 0) the phase grows by dt, then by 2 dt; at most 1.
    void Step(float dt);
    // The drop and bounce of the current phase (phase >= 0).
    float Drop() const;
    float Bounce() const;

    float phase;
};

// A text in one font at a point, drawn centred on its left edge like the game's labels.
struct ISpyLabelText
{
    ISpyLabelText() = default;
    ISpyLabelText(const std::string& font, const std::string& text, const FPoint& position);
    int GetWidth() const;
    void Draw() const;

    std::string font;
    std::string text;
    FPoint position;
};

// The stripe behind one name: shows the name, strikes it out when found (one second), and shows
// the focus sparkles.
class ISpyStringStripe
{
  public:
    // The width of a fitted text is perChar per byte + base + extra.
    ISpyStringStripe(float perChar, float base, float extra, int yOffset);
    ~ISpyStringStripe();
    ISpyStringStripe(const ISpyStringStripe&) = delete;
    ISpyStringStripe& operator=(const ISpyStringStripe&) = delete;

    void FitToText(const std::string& text);
    void StartStrike();
    // A struck stripe of a name whose slot goes to a waiting thing: it fades (state 3) and is
    // finished (state 4) when its progress is back at 0.
    void StartLeaving();
    void ShowFocus();
    void ShowTutorialFocus();
    void Update(float dt);
    void Draw();

    std::string GetText() const { return text; }
    void SetText(const std::string& value) { text = value; }
    float GetWidth() const { return width; }

    EffectHolder effects;
    EffectBase* current = nullptr;
    Render::Texture* texture = nullptr;
    std::string text;
    FPoint position;
    float scale = 1.0f;
    bool struckOut = false;
    float width = 0.0f;
    int state = 0; // 0 shown, 1 striking, 2 struck, 3 leaving, 4 finished
    float progress = 0.0f;
    float perChar;
    float base;
    float extra;
    // Set by the scene after the stripe's update in a frame, cleared after all updates.
    bool updated = false;

  private:
    void StartFocus(const std::string& effectName);
    int TextureWidth() const;
    int TextureHeight() const;
};
typedef boost::shared_ptr<ISpyStringStripe> ISpyStringStripePtr;

// One name of the list of things to find: pops in, dims when another is found, fades.
class ISpyItemString
{
  public:
    explicit ISpyItemString(const std::string& itemName);
    void Update(float dt);

    float phase;
    float dimProgress = 0.0f;
    float fadeTime = 0.5f;
    std::string name;
    FPoint scale{1.0f, 1.0f};
    float alpha = 0.0f;
    FPoint offset;
    float alphaFactor = 1.0f;
    bool dimmed = false;
    bool fading = false;
    bool frozen = false;
    std::string soundName;
    // The bottom panel's list: the name's thing is found, its name is leaving its slot (it fades
    // out), the found thing has flown away.
    bool found = false;
    bool leaving = false;
    bool gone = false;
};
typedef boost::shared_ptr<ISpyItemString> ISpyItemStringPtr;

// The black picture of one thing to find (silhouette mode): slides to its place, turns into the
// coloured picture when found, then fades.
class ISpyItemSil
{
  public:
    explicit ISpyItemSil(Render::Texture* picture);
    void Update(float dt);
    void Draw(float targetX);

    int state = 0; // 0 shown, 1 being found, 2 fading out, 3 gone
    float x = 0.0f;
    float y = 0.0f;
    float targetX = 0.0f;
    float speed = 0.0f;
    ISpyAppearance appearance;
    std::string name;
    FPoint bounce{1.0f, 1.0f};
    FPoint pictureScale;
    float alpha = 0.0f;
    FPoint offset;
    int grey = 0;
    float foundProgress = 0.0f;
    Render::Texture* texture;
    IPoint halfSize;
};
typedef boost::shared_ptr<ISpyItemSil> ISpyItemSilPtr;

// The gold-rush caption and the number of gold things left.
class ISpyGoldRush
{
  public:
    ISpyGoldRush(const IPoint& position, int count);
    void CountDown();
    void Update(float dt);
    void Draw();

    ISpyLabelText caption;
    ISpyLabelText counter;
    int count;
    FPoint position;
    ISpyAppearance appearance;
    float alpha = 0.0f;
    float drop = 0.0f;
    float bounce = 1.0f;

  private:
    void MakeCounter();
};
typedef boost::shared_ptr<ISpyGoldRush> ISpyGoldRushPtr;

// One numbered bubble of the diver row.
class ISpyDiverBubble
{
  public:
    enum State
    {
        IDLE = 0,
        TO_SELECT = 1,
        SELECTED = 2,
        TO_FIND = 3,
        FOUND = 4
    };

    ISpyDiverBubble(const IPoint& at, const std::string& number);
    void Select();
    void Found();
    void Update(float dt);
    void Draw();

    EffectHolder effects;
    EffectBase* current = nullptr;
    std::string text;
    int state = IDLE;
    FPoint position;
    ISpyAppearance appearance;
    FPoint scale;
    float alpha = 0.0f;
    FPoint offset;
    float targetScale;
};
typedef boost::shared_ptr<ISpyDiverBubble> ISpyDiverBubblePtr;

// The row of diver bubbles, 40 px apart around a centre.
class ISpyDiverBubbles
{
  public:
    ISpyDiverBubbles(int count, const IPoint& centre);
    // The next diver: selects the next bubble and finishes the one before.
    void Next();
    void Update(float dt);
    void Draw();

    std::vector<ISpyDiverBubblePtr> bubbles;
    int index = -1;
};
typedef boost::shared_ptr<ISpyDiverBubbles> ISpyDiverBubblesPtr;
