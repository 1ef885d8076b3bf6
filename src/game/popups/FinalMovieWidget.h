#pragma once

#include "gui/Widget.h"

#include <memory>
#include <string>

class VideoPlayer;

namespace Render
{
class Texture;
}

// The closing movie "Movie\movie_end.ogv" full screen (layer "EndMoviePlayer") with a skip
// picture; it follows the music volume and after 34 s fades the picture and the music out and
// queues "CloseWindow" once. A key press or a click queues "CloseWindow" at once. Main thread;
// the player decodes on its own worker.
class EndMoviePlayerWidget : public GUI::Widget
{
  public:
    EndMoviePlayerWidget(const std::string& name, const TiXmlElement* element);
    ~EndMoviePlayerWidget() override;

    bool MouseDown(const IPoint& point) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    bool IsPlaying() const { return _playing; }
    bool IsFading() const { return _fading; }
    float GetFade() const { return _fade; }
    float GetElapsed() const { return _elapsed; }
    VideoPlayer* GetPlayer() const { return _player.get(); }

  private:
    // The movie's sound fades to silence over half a second.
    void FadeOutSound();

    std::unique_ptr<VideoPlayer> _player;
    bool _playing = false;
    std::string _path = "Movie\\movie_end.ogv";
    Render::Texture* _skip = nullptr;
    float _elapsed = 0.0f;
    bool _fading = false;
    float _fade = 0.0f;
    bool _closeSent = false;
    bool _soundFaded = false;
};
