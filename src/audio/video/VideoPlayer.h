#pragma once

#include "audio/video/VideoFrameSink.h"

#include <memory>
#include <string>

class OpenALAudioInterfaceFactory;
class TheoraVideoClip;
class TheoraVideoManager;

namespace MM
{
class AudioManager;
}

// Plays one Ogg Theora movie into a frame picture, its sound on OpenAL. Owned by its widget; main
// thread. One kit worker thread per player decodes ahead and reads the file.
class VideoPlayer
{
  public:
    static constexpr int PRECACHED_FRAMES = 16;

    VideoPlayer(const std::string& fileName, bool loop, bool vsync);
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    // Opens the clip paused at its start. A file that is missing or not a Theora movie is
    // logged and leaves the player without a clip: it draws nothing and is finished.
    void Open();
    // dt in seconds: the fade, the kit's decoding and sound, the due frame into the picture.
    void Update(float dt);
    void Draw(float x, float y, float width, float height);
    void SetPause(bool pause);
    void Restart();
    // Seconds on the clip's clock; 0 without a clip.
    float GetTime() const;
    bool IsFinished() const;
    // Volume from 1 down to 0 over duration seconds.
    void FadeOut(float duration);
    void Close();

    // The gain of the movie's sound, 1 until the owner or a fade sets it.
    float GetVolume() const { return _volume; }
    void SetVolume(float volume) { _volume = volume; }
    bool IsFadingOut() const { return _isFadingOut; }
    bool IsLooping() const { return _loop; }
    bool UsesVsync() const { return _vsync; }
    const std::string& GetFileName() const { return _fileName; }
    // Null without a clip.
    VideoFrameSink* GetFrameTexture() const { return _frameTexture.get(); }
    TheoraVideoClip* GetClip() const { return _clip; }
    // Blocks until the worker has filled the frame queue or read the whole file; false after
    // timeoutSeconds. For tests and benchmarks.
    bool WaitForDecoding(float timeoutSeconds = 10.0f) const;

    // What makes the frame picture; unset, a device texture, or pixels in memory without a device.
    static void SetFrameSinkFactory(const VideoFrameSinkFactory& factory);
    // The manager whose lock takes the movie sound's deferred buffer deletions; null restores
    // the global one.
    static void SetSoundManager(MM::AudioManager* manager);
    static MM::AudioManager* GetSoundManager();

  private:
    std::string _fileName;
    bool _loop;
    bool _vsync = false;
    std::unique_ptr<TheoraVideoManager> _videoManager;
    std::unique_ptr<OpenALAudioInterfaceFactory> _audioFactory;
    std::unique_ptr<VideoFrameSink> _frameTexture;
    TheoraVideoClip* _clip = nullptr; // owned by the video manager
    bool _isFadingOut = false;
    float _fadeElapsed = 0.0f;  // seconds
    float _fadeDuration = 0.0f; // seconds
    float _volume = 1.0f;
};
