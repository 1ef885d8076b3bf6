/*
 * Shows a line of text as letters that fade in one after another, hold, then fade out while moving
 * on. Build cuts the text into letters and gives each its curves and start delay; Update advances
 * them and Draw centres the row. Build has to come first: without letters nothing is drawn and
 * IsFinished is already true.
 */
#include "ispy/ISpyBonusLevelEff.h"

#include "Core/Utf8.h"
#include "Core/math/MathUtils.h"
#include "ispy/ISpyPlayKit.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"

#include <boost/make_shared.hpp>

ISpyBonusLevelEff::Letter::Letter(const std::string& character) : label("BonusLevel", character, FPoint(0.0f, 0.0f)) {}

void ISpyBonusLevelEff::Letter::Setup(int index)
{
    t = 0.0f;
    delay = 0.0f;
    done = false;
    alphaCurve = SplineTrack<float>();
    alphaCurve.AddKey(0.0f, 0.0f);
    alphaCurve.AddKey(1.0f, 0.1f);
    alphaCurve.AddKey(1.0f, 0.9f);
    alphaCurve.AddKey(0.0f, 1.0f);
    alphaCurve.CalculateGradient(false);
    const float x = 40.0f * static_cast<float>(index);
    path = SplineTrack<FPoint>();
    path.AddKey(FPoint(x, 270.0f), 0.0f);
    path.AddKey(FPoint(x, 440.0f), 0.15f);
    path.AddKey(FPoint(x, 440.0f), 0.85f);
    path.AddKey(FPoint(x, 490.0f), 1.0f);
    path.CalculateGradient(false);
    // Each letter starts 0.05 later than the one before, on a clock running at 0.45 of dt: index
    // 10 waits 0.5 / 0.45, about 1.1 seconds.
    delay = -0.05f * static_cast<float>(index);
}

void ISpyBonusLevelEff::Letter::Update(float x)
{
    if (done)
        return;
    if (delay < 0.0f)
    {
        delay += x;
        return;
    }
    // t is exactly 0 only until the first positive step, so a letter adds its bubble once; spaces
    // get none.
    if (t == 0.0f && label.text != " ")
        effects.AddEffect("BonusBubble" + std::to_string(static_cast<int>(ISpyPlay::R() * 4.0f)));
    t += x;
    if (t > 1.0f)
    {
        t = 1.0f;
        done = true;
    }
}

void ISpyBonusLevelEff::Letter::Draw(float xOff, float yOff)
{
    if (delay < 0.0f)
        return;
    const float alpha = math::Clamp(0.0f, 1.0f, alphaCurve.GetValue(t));
    const FPoint p = path.GetValue(t);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(p.x + xOff, p.y + yOff, 0.0f));
    Render::device->ScaleUniform(1.2f);
    Render::BeginAlpha(alpha);
    label.Draw();
    Render::EndAlpha();
    effects.Draw();
    Render::device->PopMatrix();
}

void ISpyBonusLevelEff::Build()
{
    Build(ISpyPlay::TextOr("BonusLevel", ""));
}

void ISpyBonusLevelEff::Build(const std::string& text)
{
    letters.clear();
    uint32_t position = 0;
    int index = 0;
    while (position < text.size())
    {
        const uint32_t start = position;
        // Next moves position past one whole character, so a multi-byte letter is not split.
        Utf8::Next(text, position);
        LetterPtr letter = boost::make_shared<Letter>(text.substr(start, position - start));
        letter->Setup(index++);
        letters.push_back(letter);
    }
}

void ISpyBonusLevelEff::Update(float dt)
{
    elapsed += dt;
    for (const LetterPtr& letter : letters)
        letter->Update(dt * 0.45f);
}

int ISpyBonusLevelEff::RowOffset() const
{
    // Ten letters give (1024 - 400) / 2 + 20 = 332: they stand at 332 to 692, centred on 512.
    return (1024 - 40 * static_cast<int>(letters.size())) / 2 + 20;
}

void ISpyBonusLevelEff::Draw()
{
    const float xOff = static_cast<float>(RowOffset());
    for (const LetterPtr& letter : letters)
        letter->Draw(xOff, 0.0f);
}

bool ISpyBonusLevelEff::IsFinished() const
{
    for (const LetterPtr& letter : letters)
        if (!letter->done)
            return false;
    return true;
}
