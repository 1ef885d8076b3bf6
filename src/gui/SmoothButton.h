#pragma once

#include "gui/Widget.h"
#include "resources/TText.h"

#include <memory>

namespace Render
{
class FadingTexture;
class Texture;
} // namespace Render

namespace GUI
{
// A "text" element sets the widget's caption: its "id" names a registry text (a leading '#'
// dropped), else its content is the rich text.
void ReadButtonCaption(const TiXmlElement* element, Widget& widget);
// A "textPressed" element: the same, with the id passed to the registry as written.
void ReadButtonCaption(const TiXmlElement* element, TText& caption);
bool IsEmptyCaption(const TText& caption);
// The turn of an "orient" element's "angle" (90, 180, 270 give 1, 2, 3); other angles keep it.
int ReadOrientation(const TiXmlElement* element, int orientation);

// A textured button whose face cross-fades between its looks; puts "down" on a press and "press"
// on a release over it, at most once a second. Owned by its layer or parent; main thread. The
// game derives its bonus icons from it.
class SmoothButton : public Widget
{
  public:
    SmoothButton(const std::string& name, const TiXmlElement* element);
    ~SmoothButton() override;

    bool HitTest(const IPoint& point) override;
    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    // "GetIsActive" is answered by a message named "IsActive", integer parameter 1 or 0.
    Message QueryState(const Message& query) override;

    bool IsActive() const { return _isActive; }
    const Render::FadingTexture& GetFace() const { return *_face; }

  protected:
    // Fades to the texture with the caption at the text position; nothing when the texture is null.
    void FadeLook(Render::Texture* texture, TText* caption);
    TText* CaptionOrNull(TText& caption);

    float _pressCooldown = 0.0f; // negative while a further "press" is held back
    float _fontScale = 1.0f;
    IPoint _textPosition;
    TText _pressedCaption;
    int _orientation = 0;
    Render::Texture* _normal = nullptr;
    Render::Texture* _pressedTexture = nullptr;
    Render::Texture* _active = nullptr;
    Render::Texture* _deactive = nullptr;
    std::unique_ptr<Render::FadingTexture> _face;
    bool _isActive = true;
    bool _useSound = true;
};
} // namespace GUI
