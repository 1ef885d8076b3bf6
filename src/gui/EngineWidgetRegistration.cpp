/*
 * Connects the stock widgets to the engine at start-up. It first installs the text drawer and
 * sample player, then gives the factory one creator function per layer-file name. No widget is
 * built here; the factory creates them later, as Layer::ReadControls meets their elements.
 */
#include "gui/EngineWidgetRegistration.h"

#include "audio/AudioManager.h"
#include "gui/Button.h"
#include "gui/CheckButton.h"
#include "gui/DelegateWidget.h"
#include "gui/EditBox.h"
#include "gui/EngineWidgetKit.h"
#include "gui/Panel.h"
#include "gui/ProgressBar.h"
#include "gui/RoundButton.h"
#include "gui/Slider.h"
#include "gui/SmoothButton.h"
#include "gui/SolidRect.h"
#include "gui/StaticText.h"
#include "gui/StretchBox.h"
#include "gui/TextList.h"
#include "gui/TimeFactorWidget.h"
#include "gui/VideoWidget.h"
#include "gui/WidgetFactory.h"
#include "resources/FadingTexture.h"
#include "resources/TText.h"

void InstallEngineWidgetServices()
{
    // Both hooks are lambdas without captures, so they hold no object whose lifetime would matter.
    // The audio manager is looked up at each play, not when the hook is installed.
    Render::FadingTexture::SetDrawableDrawer([](TText* text, const FPoint& at) { text->Draw(at.x, at.y); });
    GUI::SetWidgetSamplePlayer(
        [](const std::string& sample) { MM::AudioManager::Instance().PlaySample(sample, false, 1.0f, 1.0f, false); });
}

// "LayeredAnimation" and "MoviePlayerWidget" belong to the animation and movie libraries, which
// register their classes themselves; the names keep their places in the engine's order there.
void RegisterEngineWidgets()
{
    InstallEngineWidgetServices();
    // The layer-file name need not match the class: "Button" creates a SmoothButton, while the
    // plain Button class answers to "OldButton". Layer files depend on these strings, so renaming
    // a class must leave them unchanged.
    WidgetFactory::Register("Button", &WidgetFactory::CreatorOf<GUI::SmoothButton>);
    WidgetFactory::Register("OldButton", &WidgetFactory::CreatorOf<GUI::Button>);
    WidgetFactory::Register("EditBox", &WidgetFactory::CreatorOf<GUI::EditBox>);
    WidgetFactory::Register("ListBox", &WidgetFactory::CreatorOf<GUI::TextList>);
    WidgetFactory::Register("CheckBox", &WidgetFactory::CreatorOf<GUI::CheckButton>);
    WidgetFactory::Register("Panel", &WidgetFactory::CreatorOf<GUI::Panel>);
    WidgetFactory::Register("Slider", &WidgetFactory::CreatorOf<GUI::Slider>);
    WidgetFactory::Register("Text", &WidgetFactory::CreatorOf<GUI::StaticText>);
    WidgetFactory::Register("RoundButton", &WidgetFactory::CreatorOf<GUI::RoundButton>);
    WidgetFactory::Register("SolidRect", &WidgetFactory::CreatorOf<GUI::SolidRect>);
    WidgetFactory::Register("VideoWidget", &WidgetFactory::CreatorOf<GUI::VideoWidget>);
    WidgetFactory::Register("TimeFactorWidget", &WidgetFactory::CreatorOf<GUI::TimeFactorWidget>);
    WidgetFactory::Register("ProgressBar", &WidgetFactory::CreatorOf<GUI::ProgressBar>);
    WidgetFactory::Register("DelegateWidget", &WidgetFactory::CreatorOf<GUI::DelegateWidget>);
    WidgetFactory::Register("StretchBoxPanel", &WidgetFactory::CreatorOf<GUI::StretchBoxPanel>);
}
