/*
 * Plays one movie file: a video manager decodes it, an audio interface sounds it and a frame sink
 * holds the picture to draw. The constructor opens the file and leaves the clip paused until
 * SetPause(false). Each Update moves the fade on, runs the manager and copies at most one due
 * frame into the sink; Draw shows whatever the sink holds last. If opening fails, _clip stays null
 * and the player behaves like a finished, empty movie. Close takes everything down and is also run
 * by the destructor.
 */
#include "audio/video/VideoPlayer.h"

#include "Core/ApplicationInterface.h"
#include "Core/Log.h"
#include "audio/AudioManager.h"
#include "audio/video/OpenALAudioInterface.h"
#include "audio/video/TextureFrameSink.h"
#include "audio/video/UniFileDataSource.h"
#include "platform/video/TheoraVideoClip.h"
#include "platform/video/TheoraVideoManager.h"
#include "render/RenderDeviceInterface.h"

#include <cstring>

namespace
{
// A local static is built on first use, so a factory can be set even while other globals are still
// being constructed.
VideoFrameSinkFactory& FrameSinkFactory()
{
    static VideoFrameSinkFactory factory;
    return factory;
}

// Null means that GetSoundManager falls back to the shared AudioManager instance.
MM::AudioManager* s_soundManager = nullptr;

// Sums of 0.1 s steps miss the duration by a rounding error; that much counts as reached.
constexpr float FADE_EPSILON = 1e-5f;

// Only the presentation interval changes: the device stays in the application's window mode.
void ResetDevice()
{
    const Core::ApplicationInterface* application = Core::GetApplication();
    const bool windowed = application == nullptr || application->IsWindowed();
    Render::device->Reset(windowed, Render::device->GetLogicalWidth(), Render::device->GetLogicalHeight());
}
} // namespace

VideoPlayer::VideoPlayer(const std::string& fileName, bool loop, bool vsync) : _fileName(fileName), _loop(loop)
{
    // A flag someone else set stays theirs: we neither set nor clear it.
    _vsync = vsync && Render::device != nullptr && Render::device->GetVideoFlag() == 0;
    Open();
}

VideoPlayer::~VideoPlayer()
{
    // Comes before the factory is freed, because the video manager holds a plain pointer to it.
    Close();
    _audioFactory.reset();
}

void VideoPlayer::SetFrameSinkFactory(const VideoFrameSinkFactory& factory)
{
    FrameSinkFactory() = factory;
}

void VideoPlayer::SetSoundManager(MM::AudioManager* manager)
{
    s_soundManager = manager;
}

MM::AudioManager* VideoPlayer::GetSoundManager()
{
    return s_soundManager != nullptr ? s_soundManager : &MM::AudioManager::Instance();
}

void VideoPlayer::Open()
{
    if (_vsync && Render::device != nullptr)
    {
        // The flag is set before the reset so that it is in place when the device is set up again;
        // Close clears it in the same order.
        Render::device->SetVideoFlag(1);
        ResetDevice();
    }
    _clip = nullptr;
    _frameTexture.reset();
    _videoManager = std::make_unique<TheoraVideoManager>(1, [](const std::string& text) { WriteMessage(text); });
    _audioFactory = std::make_unique<OpenALAudioInterfaceFactory>(this);
    _videoManager->SetAudioInterfaceFactory(_audioFactory.get());

    auto source = std::make_unique<UniFileDataSource>(_fileName);
    if (!source->IsOpen())
    {
        LogWarning("Video \"" + _fileName + "\": file not found");
        // The manager exists but the clip does not. IsFinished then returns true, so a caller
        // waiting for the movie's end moves on.
        return;
    }
    std::string error;
    _clip = _videoManager->CreateVideoClip(source.release(), TH_OUTPUT_BGRA, PRECACHED_FRAMES, false, &error);
    if (_clip == nullptr)
    {
        LogWarning("Video \"" + _fileName + "\": " + error);
        return;
    }
    _clip->SetAutoRestart(_loop);
    _clip->Pause();

    // A factory that was set wins over the device, so frames can be sent elsewhere even when there
    // is one to draw with.
    const VideoFrameSinkFactory& factory = FrameSinkFactory();
    if (factory)
    {
        _frameTexture = factory(_clip->GetWidth(), _clip->GetHeight());
    }
    else if (Render::device != nullptr)
    {
        _frameTexture = std::make_unique<TextureFrameSink>(_clip->GetWidth(), _clip->GetHeight());
    }
    else
    {
        // Headless: no device to hold a texture.
        _frameTexture = std::make_unique<MemoryFrameSink>(_clip->GetWidth(), _clip->GetHeight());
    }
}

void VideoPlayer::Update(float dt)
{
    // The fade runs before the manager's update, in which the audio interface reads the volume, so
    // the new value is heard in the same tick.
    if (_isFadingOut)
    {
        _fadeElapsed += dt;
        // A duration of 0 ends the fade here on the next update and never reaches the division
        // below. With 0.5 s and steps of 0.1 s the second update gives 1 - 0.2 / 0.5 = 0.6 and the
        // fifth gives 0.
        if (_fadeElapsed + FADE_EPSILON >= _fadeDuration)
        {
            _isFadingOut = false;
            _volume = 0.0f;
        }
        else
        {
            _volume = 1.0f - _fadeElapsed / _fadeDuration;
        }
    }
    if (!_videoManager)
    {
        return;
    }
    _videoManager->Update(dt);
    if (_clip == nullptr)
    {
        return;
    }
    TheoraVideoFrame* frame = _clip->GetNextFrame();
    if (frame == nullptr)
    {
        // No frame is due yet, so the sink keeps the previous picture.
        return;
    }
    if (_frameTexture)
    {
        int pitch = 0;
        unsigned char* pixels = _frameTexture->Lock(pitch);
        if (pixels != nullptr)
        {
            const int width = _clip->GetWidth();
            const int height = _clip->GetHeight();
            // The stride counts pixels and may exceed the width, while the sink's pitch is in
            // bytes. Each side steps by its own row length and only width * 4 bytes are copied. In
            // a picture of 3 rows, row 0 lands in row 2.
            const size_t rowBytes = static_cast<size_t>(_clip->GetStride()) * 4;
            const unsigned char* from = frame->GetBuffer();
            // Turned upside down on the way: the engine draws texture row 0 at the rectangle's
            // bottom edge (y grows upwards), so the picture shows upright.
            for (int i = 0; i < height; ++i)
            {
                std::memcpy(pixels + static_cast<size_t>(height - 1 - i) * static_cast<size_t>(pitch),
                            from + static_cast<size_t>(i) * rowBytes, static_cast<size_t>(width) * 4);
            }
            _frameTexture->Unlock();
        }
    }
    // Popped even when there is no sink or it could not be locked; otherwise the clip would keep
    // offering this frame and playback would stall.
    _clip->PopFrame();
}

void VideoPlayer::Draw(float x, float y, float width, float height)
{
    if (_frameTexture)
    {
        _frameTexture->Draw(x, y, width, height);
    }
}

void VideoPlayer::SetPause(bool pause)
{
    if (_clip == nullptr)
    {
        return;
    }
    if (pause)
    {
        _clip->Pause();
    }
    else
    {
        _clip->Play();
    }
}

void VideoPlayer::Restart()
{
    if (_clip != nullptr)
    {
        _clip->Restart();
    }
}

float VideoPlayer::GetTime() const
{
    return _clip != nullptr ? _clip->GetTimePosition() : 0.0f;
}

bool VideoPlayer::IsFinished() const
{
    return _clip == nullptr || _clip->IsDone();
}

void VideoPlayer::FadeOut(float duration)
{
    // Starts from full volume whatever the current one is, so a second call begins the fade again.
    // Only the sound fades: the clip keeps running.
    _isFadingOut = true;
    _fadeElapsed = 0.0f;
    _fadeDuration = duration;
}

bool VideoPlayer::WaitForDecoding(float timeoutSeconds) const
{
    // Without a clip there is nothing to wait for, so the answer is true at once.
    return _clip == nullptr || _clip->WaitForPrecache(timeoutSeconds);
}

void VideoPlayer::Close()
{
    // Testing _videoManager makes a second Close, such as the destructor's, leave the device
    // alone. Only a player that set the flag itself clears it.
    if (_vsync && _videoManager && Render::device != nullptr)
    {
        Render::device->SetVideoFlag(0);
        ResetDevice();
    }
    _frameTexture.reset();
    // The clip belongs to the manager, so the pointer is dropped here and not deleted.
    _clip = nullptr;
    // Joins the worker, then deletes the clip with its audio interface.
    _videoManager.reset();
}
