#pragma once

#include "Core/IPoint.h"
#include "Core/math/SplinePath.h"
#include "gui/StretchBox.h"
#include "resources/TText.h"

#include <boost/shared_ptr.hpp>

#include <deque>
#include <string>

namespace Render
{
class Texture;
}

// The queue of "New Achievement!" boards: each slides in at the top right, stays for a time that
// grows with its text and leaves; the next one starts while the previous one is leaving. One
// global queue (GetAchievementPopups); the screens update, draw and offer it their presses.
// Main thread only.
class AchievementPopups
{
  public:
    class AchievementPopup
    {
      public:
        // Reads the settings file at the path (the queue passes "Achievments_Settings.xml").
        AchievementPopup(const TText& text, const std::string& iconName, const std::string& settingsPath);

        void Update(float dt);
        void Draw();
        bool OnMouseDown(const IPoint& point);
        void OnMouseUp(const IPoint& point);

        IPoint position;
        float yShift = 0.0f;
        float time = 0.0f;
        float alpha = 0.0f;
        float scale = 0.0f;
        float totalTime = 0.0f;
        float appearanceTime = 0.4f;
        IPoint size;
        bool pressed = false;

        // Whether the point lies on the board's shape, and whether the board stands still between
        // its entrance and its exit (only then does a press send it away).
        bool IsHit(const IPoint& point) const;
        bool IsSteady() const;

      private:
        SplinePath<float> _scaleCurve;
        Render::Texture* _icon = nullptr;
        TText _text;
        StretchBox _board;
        bool _firstFrame = true;
        float _yInitialShift = 50.0f;
        IPoint _caption;
        IPoint _textOffset;
        IPoint _iconOffset;
    };
    typedef boost::shared_ptr<AchievementPopup> AchievementPopupPtr;

    void ShowAchievement(const TText& text, const std::string& iconName);
    void Update(float dt);
    bool OnMouseDown(const IPoint& point);
    void OnMouseUp(const IPoint& point);
    // The front board, then the leaving one over it.
    void Draw();

    const std::deque<AchievementPopupPtr>& GetQueue() const { return _queue; }
    const AchievementPopupPtr& GetLeaving() const { return _leaving; }
    void Clear();
    void SetSettingsPath(const std::string& path) { _settingsPath = path; }

  private:
    std::deque<AchievementPopupPtr> _queue;
    AchievementPopupPtr _leaving;
    std::string _settingsPath = "Achievments_Settings.xml";
};

AchievementPopups& GetAchievementPopups();
