#pragma once

#include "Core/FPoint.h"
#include "Core/math/SplineTrack.h"
#include "game/screen/ExperienceProgressPanel.h"
#include "game/screen/ScreenTank.h"
#include "game/widgets/Panel.h"
#include "game/widgets/TextPrinter.h"
#include "gui/EffectHolder.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace Render
{
class Texture;
}

// The "+N" experience text of an arriving star: an icon and one letter per character, each
// swelling in, dropping and fading over 1.7 s, the middle of the word first.
class ExperienceText
{
  public:
    struct Letter
    {
        float duration = 1.7f;
        TextPrinterPtr label;
        SplineTrack<FPoint> position;
        SplineTrack<float> scale;
        SplineTrack<float> alpha;
        float time = 0.0f;
        Render::Texture* icon = nullptr;

        void Draw();
        bool IsFinished() const { return time > duration; }
    };
    typedef boost::shared_ptr<Letter> LetterPtr;

    ExperienceText(const FPoint& position, int amount, float drop);

    void Update(float dt);
    void Draw();
    bool IsFinished() const;
    const std::vector<LetterPtr>& GetLetters() const { return _letters; }

  private:
    std::vector<LetterPtr> _letters;
    float _drop;
};
typedef boost::shared_ptr<ExperienceText> ExperienceTextPtr;

// The rank star at the start of the experience bar (panels-file kind "experienceStar"): the
// player's rank on a star that pulses when a flying experience star lands, glows while the mouse
// is over it or the bar, opens the experience popup on click and follows the bar's rank-up
// slide, turn and flash. Main thread only.
class ExperienceStarPanel : public Panel, public ScreenPanelExtras
{
  public:
    ExperienceStarPanel(int drawPriority, ExperienceProgressPanelPtr bar);
    ~ExperienceStarPanel() override;

    void Load(const TiXmlElement* element) override;
    void Draw(IPoint& offset, float factor) override;
    bool MouseDown(IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void Update(float dt) override;
    bool HitTest(const IPoint& point) override;
    void AcceptMessage(const Message& message) override;
    void UpdateContent(float dt) override;
    int GetHoverState(const IPoint& point) override;

    void UpdateOverPanels(float dt) override { UpdateTexts(dt); }
    void DrawOverPanels() override { DrawTexts(); }

    void UpdateTexts(float dt);
    void DrawTexts();
    void DrawStar();

    float GetPulse() const { return _pulse; }
    float GetHoverGlow() const { return _hoverGlow; }
    bool IsHovered() const { return _hovered; }
    size_t GetTextCount() const { return _texts.size(); }

  private:
    bool _hovered = false;
    Render::Texture* _star = nullptr;
    float _hoverGlow = 0.0f;
    FPoint _starPosition;
    TextPrinterPtr _rankText;
    std::vector<ExperienceTextPtr> _texts;
    float _pulse = 0.0f;
    float _pulseSpeed = -1.0f;
    EffectHolder _effects;
    ExperienceProgressPanelPtr _bar;
    float _pivotX = 0.0f;
    float _pivotY = 0.0f;
};
