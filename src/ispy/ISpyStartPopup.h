#pragma once

#include "Core/FPoint.h"
#include "Core/math/SplineTrack.h"
#include "game/widgets/TextPrinter.h"
#include "resources/TText.h"

#include <memory>
#include <string>

namespace rapidxml
{
template <class Ch> class xml_node;
}
namespace Render
{
class Texture;
}

// The popup that explains a special mode before its level starts: grows in, waits for a click,
// shrinks and fades, then asks the screen to remove it ("RemoveStartPopup", sent once). Built
// from the "StartPopup" section of "ISpySettings.xml". Main thread.
class ISpyStartPopup
{
  public:
    ISpyStartPopup(const rapidxml::xml_node<char>* settingsRoot, int mode, int levelNumber);

    void Update(float dt);
    void Draw();
    // false when already closing.
    bool Close();

    // The mode's suffix and its position in "ISpyModes" (-1 for modes outside the table).
    static std::string Suffix(int mode);
    static int ModePosition(int mode);

    int mode = 0;
    float appearDuration = 0.7f;
    float appearTime = 0.0f;
    bool closing = false;
    bool removalSent = false;
    float appearProgress = 0.0f;
    SplineTrack<float> appearanceScale;
    float disappearTime = 0.0f;
    SplineTrack<float> disappearanceScale;
    Render::Texture* background = nullptr;
    Render::Texture* icon = nullptr;
    FPoint backgroundPosition;
    FPoint backgroundHalf;
    FPoint iconHalf;
    bool firstMeeting = false;
    std::string mainTextId;
    std::string addTextId;
    // The title line, the texts (offsets from the plate's centre) and the pulsing click line.
    TextPrinterPtr header;
    std::unique_ptr<TText> addText;
    FPoint addPosition;
    std::unique_ptr<TText> mainText;
    FPoint mainPosition;
    TextPrinterPtr clickLabel;
    float pulseTime = 0.0f;
    float pulseThreshold = 0.7f;
};
