#include "game/screen/BubbleButton.h"

#include "Core/math/MathUtils.h"
#include "game/tank/Bubble.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"

BubbleButton::BubbleButton(const std::string& name, const std::string& textureBase, const IPoint& position,
                           const FPoint& textShift, float rate)
    : Button(name, position.x, position.y, false, -1), _textShift(textShift), _rate(rate)
{
    _text = GameWidgets::GetTexture(textureBase + "UpText");
    _glass = GameWidgets::GetTexture(textureBase + "UpGlass");
    _background = GameWidgets::GetTexture(textureBase + "UpBackground");
    _overBackground = GameWidgets::GetTexture(textureBase + "OverBackground");
}

BubbleButton::~BubbleButton() = default;

void BubbleButton::ResetRenderTargets(bool release)
{
    _targets = !release;
}

void BubbleButton::AddBubble()
{
    const FPoint c = Centre();
    const float w = float(GameWidgets::TextureWidth(_glass));
    const float h = float(GameWidgets::TextureHeight(_glass));
    const float r = -0.7f + 1.4f * RandomUnit();
    const int sway = RandomUnit() < 0.5f ? 1 : 0;
    boost::shared_ptr<Bubble2D> bubble(new Bubble2D(3, sway, FPoint(c.x - r * w / 2.0f, c.y - (h / 2.0f + 20.0f)),
                                                    FPoint(0.0f, 0.0f), 2.0f, 1.0f, 1.0f, 0.0f, 0, 0));
    bubble->Update(0.0f);
    _bubbles.push_back(bubble);
}

void BubbleButton::Update(float dt)
{
    Button::Update(dt);
    _animationTime += dt * _rate;
    const bool hovered = _state == STATE_OVER || _state == STATE_DOWN;
    _over = math::Clamp(0.0f, 1.0f, _over + (hovered ? 3.0f : -3.0f) * dt * _rate);
    if (hovered)
        for (int n = _bubbleEvent.Update(dt); n > 0; --n)
            AddBubble();
    // A bubble leaves once it has risen past the top of the glass.
    const float top = Centre().y + float(GameWidgets::TextureHeight(_glass)) / 2.0f + 20.0f;
    for (size_t i = 0; i < _bubbles.size();)
    {
        _bubbles[i]->Update(dt);
        if (_bubbles[i]->GetState() == Bubble::STATE_FINISHED || _bubbles[i]->GetBottom().y > top)
            _bubbles.erase(_bubbles.begin() + long(i));
        else
            ++i;
    }
}

void BubbleButton::Draw()
{
    if (!Render::device)
        return;
    const FPoint c = Centre();
    auto drawCentred = [&](Render::Texture* texture, const FPoint& shift)
    {
        if (texture)
            texture->DrawFPoint(FPoint(c.x + shift.x - float(GameWidgets::TextureWidth(texture)) / 2.0f,
                                       c.y + shift.y - float(GameWidgets::TextureHeight(texture)) / 2.0f));
    };
    drawCentred(_background, FPoint());
    if (_over > 0.0f && _overBackground)
    {
        Render::BeginAlpha(_over);
        drawCentred(_overBackground, FPoint());
        Render::EndAlpha();
    }
    for (const boost::shared_ptr<Bubble2D>& bubble : _bubbles)
        bubble->Draw();
    drawCentred(_glass, FPoint());
    const float press = _state == STATE_DOWN ? -2.0f : 0.0f;
    drawCentred(_text, FPoint(_textShift.x, _textShift.y + press));
}

bool BubbleButton::HitTest(const IPoint& point)
{
    const FPoint c = Centre();
    Render::Texture* face = _glass ? _glass : _background;
    const FPoint local(float(point.x) - c.x + float(GameWidgets::TextureWidth(face)) / 2.0f,
                       float(point.y) - c.y + float(GameWidgets::TextureHeight(face)) / 2.0f);
    return GameWidgets::IsOpaqueAt(face, GameWidgets::RoundPoint(local));
}
