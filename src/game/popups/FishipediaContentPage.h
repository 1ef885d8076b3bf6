#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "resources/TText.h"

#include <boost/shared_ptr.hpp>

#include <string>

class FishipediaFishModel;
class FishipediaPopupWidget;
class UsualButton;

namespace Render
{
class Texture;
}

// The encyclopedia's fish page: grows out of the clicked grid button, shows the species' name,
// origin, size, fun facts and photo from the text table and resources, and its live model (the
// grid button's, borrowed) inside the fish area, turned by two sliders; slides to the previous or
// next species. A member of the encyclopedia widget, which reads and writes its state directly.
// Positions of the page's elements are relative to the page area (popup origin + page position).
class FishipediaContentPage
{
  public:
    enum Direction
    {
        LEFT = 0,
        RIGHT = 1
    };

    FishipediaContentPage();
    ~FishipediaContentPage();
    FishipediaContentPage(const FishipediaContentPage&) = delete;
    FishipediaContentPage& operator=(const FishipediaContentPage&) = delete;

    // scale: the popup's appearance scale.
    void Update(float dt, float scale);
    void Draw(float scale);
    int GetHoverState(const IPoint& point);
    void Deselect();
    // The species' texts and photo, from the text table and the resources.
    void SetSpecies(unsigned int id);
    void ResetSliders();
    // The model's angles (radians) from the slider values.
    float Yaw() const;
    float Pitch() const;
    // How far the size and fun-fact texts are pushed down so that each keeps its bottom margin
    // below the origin text and the size text drawn (the page's own, or the next species' while
    // the pages slide).
    float SizePushDown(const TText& originText) const;
    float FunFactsPushDown(float sizePush, const TText& sizeText) const;

    struct PlacedText
    {
        TText text;
        FPoint position;
        float bottomMargin = 10.0f;
    };

    boost::shared_ptr<UsualButton> back, clearRotate, right, left;
    PlacedText name, origin, originContent, size, sizeContent, funFacts;
    Render::Texture* photo = nullptr;
    Render::Texture* backPlate = nullptr;
    FPoint backPlatePosition;
    FPoint photoPosition;
    FishipediaPopupWidget* owner = nullptr;
    FishipediaFishModel* currentModel = nullptr;
    FishipediaFishModel* nextModel = nullptr;
    bool shown = false;
    bool rowsEnabled = true;
    unsigned int currentId = 0;
    float progress = 0.0f;
    FPoint popupOrigin;
    FPoint pagePosition;
    FPoint fishPosition;
    FPoint clickCentre;
    Render::Texture* background = nullptr;
    Render::Texture* fishBackground = nullptr;
    FPoint backgroundSize;
    FPoint fishBackgroundSize;
    Render::Texture* hSliderBackground = nullptr;
    Render::Texture* vSliderBackground = nullptr;
    Render::Texture* sliderKnob = nullptr;
    FPoint hSliderPosition, vSliderPosition;
    FPoint hKnobShift, vKnobShift;
    float hStart = 0.0f, vStart = 0.0f;
    float hValue = 0.0f, vValue = 0.0f;
    float width = 0.0f, height = 0.0f;
    float yaw = 0.0f, pitch = 0.0f;
    Render::Texture* star = nullptr;
    FPoint funFactPosition;
    float funFactMargin = 50.0f;
    FPoint starShift;
    bool rotateByDrag = false, hDrag = false, vDrag = false;
    bool switching = false;
    float switchProgress = 0.0f;
    int switchDirection = RIGHT;
    FPoint slideOffset;
    FPoint nextOffset;
    Render::Texture* rotateIcon = nullptr;
    FPoint rotateIconPosition;
    Render::Texture* nextPhoto = nullptr;
    float eyeTimer = 0.0f;

  private:
    void PlaceModel(FishipediaFishModel& model, const FPoint& slide, float e) const;
    void Orient(FishipediaFishModel& model, float e) const;
    void DrawTextGroup(const FPoint& slide, const FPoint& grow, unsigned int id, const PlacedText& speciesName,
                       const PlacedText& originText, const PlacedText& sizeText, Render::Texture* picture, float e);
    void DrawFishArea(const FPoint& slide, FishipediaFishModel* model, float e);
};
