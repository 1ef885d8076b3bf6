#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"

#include <boost/shared_ptr.hpp>

#include <string>

class Message;
class TiXmlElement;
namespace Render
{
class Texture;
}

// A price shown as " " + number with a spinning coin beside it, at a start place (transition 0)
// or an end place (1) and in between; the coin's turn can be handed from the upgrade panel to
// its buy popup and back ("frame"). The description element has "startPrice" and "endPrice"
// (each "x", "y", "font") and "coins" ("startCoinAnimationId", "endCoinAnimationId": the coin
// pictures). Main thread.
class UpgradePrice
{
  public:
    static constexpr int COIN_FRAMES = 16;
    static constexpr float COIN_FRAME_TIME = 0.05f;

    UpgradePrice(const TiXmlElement* element, int value);

    void SetValue(int value);
    void SetTransition(float t);
    void Update(float dt);
    void StartCoinAnimation();
    void StopCoinAnimation();
    void StartCoinAnimationAt(int frame);
    void ContinueCoinAnimation(int frame, int value, const FPoint& start, const FPoint& end);
    // Writes the int "frame", the FPoint "startPricePos" and "endPricePos".
    void SaveAnimationState(Message& message) const;
    void Draw();

    int GetFrame() const { return _frame; }
    bool IsPlaying() const { return _playing; }
    bool IsLooping() const { return _looping; }
    float GetTransition() const { return _transition; }
    const std::string& GetText() const { return _text; }
    const IPoint& GetStartPosition() const { return _startPosition; }
    const IPoint& GetEndPosition() const { return _endPosition; }

  private:
    void DrawCoin(Render::Texture* coin, const FPoint& at, float scale);

    std::string _text;
    std::string _startFont;
    std::string _endFont;
    Render::Texture* _startCoin = nullptr;
    Render::Texture* _endCoin = nullptr;
    IPoint _startPosition;
    IPoint _endPosition;
    float _transition = 0.0f;
    float _startDelay = 0.0f;
    bool _playing = false;
    bool _looping = true;
    int _frame = 0;
    float _frameTime = 0.0f;
};

typedef boost::shared_ptr<UpgradePrice> UpgradePricePtr;
