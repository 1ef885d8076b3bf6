#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "Core/math/SplinePath.h"
#include "effects/MoviePlayer.h"
#include "gui/Widget.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class TText;
class TiXmlElement;

namespace Render
{
class Texture;
}

// The sound side of the movie player: the audio manager in the program, a recording one in tests.
class MovieSoundsInterface
{
  public:
    virtual ~MovieSoundsInterface() = default;
    virtual void PlayTrack(const std::string& name) = 0;
    virtual void FadeOutTrack(float time) = 0;
    // Channel id, or -1.
    virtual int PlaySample(const std::string& name) = 0;
    virtual void FadeSample(int channel, float time, float target) = 0;
};
// Null puts the audio manager back. The caller keeps ownership.
void SetMovieSounds(MovieSoundsInterface* sounds);

namespace GUI
{
// Plays cut-scene clips ("MoviePlayerWidget" in layer files): the scenes of a clip file one after
// another, with subtitles, sounds, fades between scenes and a closing photo; reports progress on
// the global message queue with the clip name as data. Owned by its layer; main thread.
class MoviePlayerWidget final : public Widget
{
  public:
    struct SceneEntry
    {
        std::string path;
        float speed = 1;
    };
    struct SubtitleEntry
    {
        std::string soundName;
        bool soundPlayed = false;
        float soundStart = 0;
        boost::shared_ptr<TText> text;
        float start = 0, end = 0;
        IPoint position;
        int soundChannel = -1;
    };
    struct BackgroundSound
    {
        std::string soundName;
        float timeLeft = 0;
        float startTime = 0;
        bool started = false;
    };
    enum State
    {
        STOPPED = 0,
        PLAYING = 1,
        PAUSED = 2
    };

    MoviePlayerWidget(const std::string& name, const TiXmlElement* element);
    ~MoviePlayerWidget() override;

    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& query) override;

    void PlayClip(const std::string& clipName, bool looped);
    void LoadClip(const std::string& path, bool looped);
    void StartScene(int index, bool looped);
    void Finish(bool finished);
    void Resume(bool looped);

    int GetState() const { return state; }
    int GetSceneIndex() const { return sceneIndex; }
    float GetClipTime() const { return clipTime; }
    float GetTimeScale() const { return timeScale; }
    bool IsPhotoMode() const { return photoMode; }
    float GetPhotoTime() const { return photoTime; }
    MoviePlayer* GetCurrentPlayer() const { return currentPlayer; }
    const std::vector<MoviePlayer*>& GetScenePlayers() const { return scenePlayers; }
    const std::vector<BackgroundSound>& GetBackgroundSounds() const { return backgroundSounds; }
    const std::vector<SubtitleEntry>& GetSubtitles() const { return subtitles; }
    // The closing photo at photo time t (clamped to 1 as drawn).
    FPoint PhotoPosition(float t) const;
    float PhotoZoom(float t) const;
    float PhotoAngle(float t) const;
    // The fade to or from black at the current scene time; false when there is none.
    bool FadeAlpha(float& alpha) const;

  private:
    void Post(const std::string& messageName, int value);
    void ReleaseResource();
    void DrawFrameTexture();

    float scale = 1;
    Render::Texture* frameTexture = nullptr;
    Render::Texture* photoTexture = nullptr;
    bool photoMode = false;
    float photoTime = 0;
    SplinePath<FPoint> photoPath;
    SplinePath<float> photoZoom;
    SplinePath<float> photoAngle;
    int sceneIndex = -1;
    std::vector<SceneEntry> sceneEntries;
    std::string clipName;
    float clipTime = 0;
    bool fading = true;
    bool pauseOnFinish = false;
    std::vector<SubtitleEntry> subtitles;
    std::vector<BackgroundSound> backgroundSounds;
    MoviePlayer::ResourcesPtr resources;
    std::vector<MoviePlayer*> scenePlayers;
    MoviePlayer* currentPlayer = nullptr;
    int state = STOPPED;
    float sceneDuration = 0;
    float timeScale = 1;
};
} // namespace GUI

// Registers "LayeredAnimation" and "MoviePlayerWidget" with the widget factory.
void RegisterMovieWidgets();
