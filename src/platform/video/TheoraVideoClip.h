#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TheoraAudioInterface;
class TheoraDataSource;
class TheoraTimer;
class TheoraVideoManager;

// Output modes of the frames. 5: 4 bytes per pixel in the byte order blue, green, red, alpha
// (alpha 255), the memory layout of a 32-bit A8R8G8B8 texture.
constexpr int TH_OUTPUT_BGRA = 5;

// One decoded picture: width x height pixels, rows top first, stride pixels apart.
class TheoraVideoFrame
{
  public:
    unsigned char* GetBuffer() { return _pixels.data(); }
    const unsigned char* GetBuffer() const { return _pixels.data(); }
    // Frame index within one pass of the stream, from 0.
    int GetFrameNumber() const { return _frameNumber; }
    // Clock time at which the frame is due, seconds.
    float GetTimeToDisplay() const { return _time; }

  private:
    friend class TheoraVideoClip;
    std::vector<unsigned char> _pixels;
    int _frameNumber = 0;
    float _time = 0.0f;
};

// One Theora stream (with its Vorbis sound, when it has one) decoded ahead into a queue of
// frames. Made and owned by the video manager. The worker thread decodes under the decode lock
// and fills the queues under the queue lock; every other operation is main-thread.
// Lock order: decode lock, then queue lock.
class TheoraVideoClip
{
  public:
    ~TheoraVideoClip();
    TheoraVideoClip(const TheoraVideoClip&) = delete;
    TheoraVideoClip& operator=(const TheoraVideoClip&) = delete;

    std::string GetName() const { return _name; }
    int GetWidth() const { return _width; }
    int GetHeight() const { return _height; }
    // Pixels from one row of a frame's buffer to the next.
    int GetStride() const { return _stride; }
    float GetFps() const { return _fps; }
    bool HasAudio() const { return _audioChannels > 0; }
    int GetAudioChannels() const { return _audioChannels; }
    int GetAudioFrequency() const { return _audioFrequency; }

    // The due frame, or null when the next one's time has not come yet. Frames overtaken by a
    // later due one are dropped. The frame stays valid until PopFrame.
    TheoraVideoFrame* GetNextFrame();
    void PopFrame();
    int GetNumDroppedFrames() const;

    // The stream has been read to its end and every frame has been taken; never with restart.
    bool IsDone() const;
    // Turned on after the stream was read to its end, the stream goes on from its start.
    void SetAutoRestart(bool restart);

    void Pause();
    void Play();
    bool IsPaused() const;
    // Back to the first frame: the queues are emptied and the clock set to 0.
    void Restart();

    // The clock: the audio interface's timer when it has one, else the clip's own.
    TheoraTimer* GetTimer() const { return _timer; }
    void SetTimer(TheoraTimer* timer);
    float GetTimePosition() const;
    TheoraAudioInterface* GetAudioInterface() const { return _audioInterface.get(); }

    // Advances the clock and hands the sound that is due to the audio interface.
    void Update(float dt);

    // Blocks until the frame queue is full or the stream is read to its end; false when the
    // worker needed more than timeoutSeconds. For tests and benchmarks.
    bool WaitForPrecache(float timeoutSeconds = 10.0f);

  private:
    friend class TheoraVideoManager;
    struct Decoder;
    struct AudioPacket
    {
        float time = 0.0f;
        std::vector<float> samples;
    };

    TheoraVideoClip(std::unique_ptr<TheoraDataSource> source, int precached);
    // Reads the headers; false (with the reason) when the stream is not a Theora movie.
    bool Open(std::string& error);
    void SetAudioInterface(TheoraAudioInterface* audio);

    // Worker side. True when it decoded something, false when there is nothing to do.
    bool DecodeNextFrame();
    bool NeedsDecoding() const;
    // Queue lock held: the frame due at now is decided by what is queued.
    bool KnowsFrameAt(float now) const;
    void DecodeAudioPackets(int generation);
    void ConvertFrame(TheoraVideoFrame& frame);
    std::unique_ptr<TheoraVideoFrame> TakeFreeFrame();
    void NotifyManager();

    TheoraVideoManager* _manager = nullptr;
    std::string _name;
    std::unique_ptr<TheoraDataSource> _source;
    std::unique_ptr<Decoder> _decoder; // decode lock
    int _width = 0;
    int _height = 0;
    int _stride = 0;
    float _fps = 0.0f;
    int _precached = 16;
    int _audioChannels = 0;
    int _audioFrequency = 0;
    bool _autoRestart = false; // queue lock

    std::unique_ptr<TheoraTimer> _ownTimer;
    TheoraTimer* _timer = nullptr;
    std::unique_ptr<TheoraAudioInterface> _audioInterface;

    std::mutex _decodeLock;
    mutable std::mutex _queueLock;
    std::condition_variable _queueChanged;
    // Guarded by the queue lock.
    std::deque<std::unique_ptr<TheoraVideoFrame>> _frames;
    std::vector<std::unique_ptr<TheoraVideoFrame>> _freeFrames;
    std::deque<AudioPacket> _audio;
    bool _isBusy = false;  // manager lock: a worker is decoding this clip
    bool _isAtEnd = false; // the stream is read to its end
    bool _restartPending = false;
    bool _hasFailed = false; // the decoder stopped on a damaged stream
    int _generation = 0;     // bumped by Restart; stale frames are discarded
    int _dropped = 0;
};
