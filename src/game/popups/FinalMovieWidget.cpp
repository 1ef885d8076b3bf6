/*
 * Plays a movie over the whole 1024 by 768 screen with a skip picture in its corner, then fades to
 * black and asks for the window to close. Messages start, pause and stop the player or begin the
 * fade; Update advances the movie and the fade, and Draw paints what they have reached. A click or
 * a key press posts CloseWindow at once, without the fade.
 */
#include "game/popups/FinalMovieWidget.h"

#include "Core/IGameInfo.h"
#include "Core/Message.h"
#include "audio/AudioManager.h"
#include "audio/video/VideoPlayer.h"
#include "game/widgets/WidgetSupport.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"

#include <algorithm>

EndMoviePlayerWidget::EndMoviePlayerWidget(const std::string& widgetName, const TiXmlElement* element)
    : GUI::Widget(widgetName, element), _skip(GameWidgets::GetTexture("EndMultSkip"))
{
}

EndMoviePlayerWidget::~EndMoviePlayerWidget() = default;

void EndMoviePlayerWidget::AcceptMessage(const Message& message)
{
    if (message.is("Play"))
    {
        Core::ResourceRegistry::Instance().UploadResource("EndMultSkip");
        _playing = true;
        // Frees the old player first; otherwise it would still exist while the new one opens its
        // movie.
        _player.reset();
        // The player opens its movie as it is made.
        _player.reset(new VideoPlayer(_path, false, false));
        _player->SetPause(false);
        _elapsed = 0.0f;
        _fading = false;
        _closeSent = false;
        _soundFaded = false;
    }
    else if (message.is("Pause") || message.is("Unpause"))
    {
        if (_player)
            _player->SetPause(message.is("Pause"));
    }
    else if (message.is("Stop"))
    {
        _playing = false;
        _player.reset();
    }
    else if (message.is("SkipScene"))
    {
        // Only the sound goes here; the picture plays on and the fade is not started.
        FadeOutSound();
    }
    else if (message.is("StartFade"))
    {
        // Setting this also keeps the 34 second branch in Update from running.
        _fading = true;
        FadeOutSound();
    }
    else if (message.is("KeyPress"))
    {
        GameWidgets::Post(Message("CloseWindow"));
    }
}

void EndMoviePlayerWidget::FadeOutSound()
{
    if (!_player)
        return;
    _player->FadeOut(0.5f);
    _soundFaded = true;
}

bool EndMoviePlayerWidget::MouseDown(const IPoint&)
{
    GameWidgets::Post(Message("CloseWindow"));
    return false;
}

void EndMoviePlayerWidget::Update(float dt)
{
    if (_player && _playing)
    {
        // The player's gain is 0..1; the music option counts to 100. Once its sound has been
        // faded out it stays silent: the option would bring it back after the fade.
        if (!_soundFaded)
        {
            IGameInfo* info = IGameInfo::Instance();
            // Without game info the option counts as 100, a gain of 1.0; a setting of 50 gives
            // 0.5.
            _player->SetVolume(float(info ? info->getGlobalInt("OptionsMusic", 100) : 100) / 100.0f);
        }
        _player->Update(dt);
    }
    _elapsed += dt;
    // Without the _fading check, _fade would return to zero on every update and never reach 1.
    if (_elapsed > 34.0f && !_fading)
    {
        _fade = 0.0f;
        _fading = true;
        MM::AudioManager::Instance().FadeOutTrack(1.0f);
    }
    if (_fading && _fade < 1.0f)
    {
        _fade += dt;
        if (_fade >= 1.0f)
        {
            _fade = 1.0f;
            if (!_closeSent)
                GameWidgets::Post(Message("CloseWindow"));
            _closeSent = true;
        }
    }
}

void EndMoviePlayerWidget::Draw()
{
    Render::RenderDeviceInterface* device = Render::device;
    if (!device)
        return;
    if (_player && _playing && _player->GetTime() > 0.25f)
    {
        device->PushMatrix();
        _player->Draw(0.0f, 0.0f, 1024.0f, 768.0f);
        device->PopMatrix();
    }
    // A 100 by 40 picture goes to (914, 723).
    if (_skip)
        _skip->DrawIPoint(IPoint(1014 - GameWidgets::TextureWidth(_skip), 763 - GameWidgets::TextureHeight(_skip)));
    // Drawn last so the black covers movie and skip picture alike; a _fade of 0.5 gives alpha 127.
    if (_fading)
    {
        device->UnbindTextures(false);
        Render::BeginColor(Color(0, 0, 0, uint8_t(std::min(1.0f, _fade) * 255.0f)));
        Render::DrawRect(IRect(0, 0, 1024, 768));
        Render::EndColor();
        device->UnbindTextures(true);
    }
}
