#pragma once

// The owner of the splash phase (the game's application), as the splash widget sees it: the
// number of branding splashes it may show and the call that ends the phase. Set by the owner while
// it lives; the load screens never reach the application itself. Main thread.
class SplashPhase
{
  public:
    virtual ~SplashPhase() = default;
    virtual int GetSplashLimit() const = 0;
    virtual void EndSplashPhase() = 0;
};

// The splash phase's owner now, or null.
SplashPhase* GetSplashPhase();
void SetSplashPhase(SplashPhase* phase);
