#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"

#include <boost/shared_ptr.hpp>

#include <string>

class Message;
class TextPrinter;
class TiXmlElement;

namespace Render
{
class Animation;
}

// A price: the number " 250" beside a spinning coin, moved and rescaled between a start place
// (in a list) and an end place (on a buy popup) by a transition 0..1; in free mode the "free"
// texts stand alone. Owned by shared pointer (store contents, background upgrade panels); main
// thread only.
class Price
{
  public:
    // The description's children: "startPrice", "endPrice", optional "freeStartPrice" and
    // "freeEndPrice", and "coins" ("startCoinAnimationId", "endCoinAnimationId").
    Price(const TiXmlElement* description, int value);
    ~Price();

    void SetValue(int value);
    void SetFree(bool free);
    void SetTransition(float t);
    void SetEndPosition(const IPoint& position);
    void Update(float dt);
    void StartCoinAnimation();
    void StopCoinAnimation();
    void StartCoinAnimationAt(int frame);
    void ContinueCoinAnimation(int frame, int value, const FPoint& start, const FPoint& end);
    // "frame", "startPricePos" and "endPricePos" into the message's variables.
    void SaveAnimationState(Message& message) const;
    void Draw();

    float GetTransition() const { return _transition; }
    float GetStartDelay() const { return _startDelay; }
    bool IsFree() const { return _free; }
    const IPoint& GetStartPosition() const { return _startPosition; }
    const IPoint& GetEndPosition() const { return _endPosition; }
    // The texts in use: the normal pair, or the free pair in free mode.
    TextPrinter* GetCurrentStartText() const { return _currentStartText.get(); }
    TextPrinter* GetCurrentEndText() const { return _currentEndText.get(); }
    Render::Animation* GetStartCoin() const { return _startCoin.get(); }
    Render::Animation* GetEndCoin() const { return _endCoin.get(); }

    // Integer points interpolated by t: the first for t <= 0, the second for t >= 1, else each
    // coordinate a + int(t * (b - a)).
    static IPoint Interpolate(const IPoint& a, const IPoint& b, float t);

  private:
    boost::shared_ptr<TextPrinter> _startText;
    boost::shared_ptr<TextPrinter> _endText;
    boost::shared_ptr<TextPrinter> _freeStartText;
    boost::shared_ptr<TextPrinter> _freeEndText;
    boost::shared_ptr<TextPrinter> _currentStartText;
    boost::shared_ptr<TextPrinter> _currentEndText;
    boost::shared_ptr<Render::Animation> _startCoin;
    boost::shared_ptr<Render::Animation> _endCoin;
    IPoint _startPosition;
    IPoint _endPosition;
    float _transition = 0.0f;
    float _startDelay = 0.0f;
    bool _free = false;
};

typedef boost::shared_ptr<Price> PricePtr;
