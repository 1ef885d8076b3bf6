#pragma once

#include "audio/AudioSource.h"

#include <boost/shared_ptr.hpp>

#include <deque>
#include <vector>

namespace MM
{
class AudioManager;

// One OpenAL source playing one decoder, whole or as a stream of queued quarter-second buffers.
// Owned by a channel of the audio manager (used under the audio lock) or by the movie sound
// (main thread). Requests are stored and applied to OpenAL by Update only.
class ALSource
{
  public:
    enum Request
    {
        REQUEST_NONE = 0,
        REQUEST_STOP = 1,
        REQUEST_PLAY = 2,
        REQUEST_PAUSE = 3,
    };

    static const int STREAM_BUFFERS = 4;

    // manager takes the buffers OpenAL refuses to delete; it may be null.
    ALSource(AudioManager* manager, const AudioSourcePtr& decoder, bool streaming);
    ~ALSource();
    ALSource(const ALSource&) = delete;
    ALSource& operator=(const ALSource&) = delete;

    void RequestPlay() { _request = REQUEST_PLAY; }
    void RequestPause() { _request = REQUEST_PAUSE; }
    void RequestStop() { _request = REQUEST_STOP; }
    bool IsPlaying() const;
    bool IsFinished() const;
    void SetGain(float gain);
    void SetPitch(float pitch);
    // -1 left .. 1 right, on a circle of radius 1 around the listener.
    void SetPan(float pan);
    void SetLooping(bool loop);
    void Release();
    void Update();

    bool HasSource() const { return _source != 0; }
    bool IsStreaming() const { return _streaming; }
    bool IsLooping() const { return _loop; }
    int GetRequest() const { return _request; }
    int GetLastRequest() const { return _lastRequest; }
    const AudioSourcePtr& GetDecoder() const { return _decoder; }
    // What OpenAL holds for the source; zeros without a source.
    float GetGain() const;
    float GetPitch() const;
    void GetPosition(float& x, float& y, float& z) const;
    int GetQueuedBuffers() const;
    // Byte sizes of the buffers this source generated, in the order they were made.
    std::vector<int> GetBufferSizes() const;

    // Bytes of one stream buffer: a quarter of a second, whole frames.
    static int ChunkSize(int channels, int rate, int bits);
    // Appends one chunk; a looping decoder is rewound at its end until the chunk is full.
    static void ReadChunk(AudioSource& decoder, int chunk, bool loop, std::vector<char>& bytes);

  private:
    void ApplyRequest();
    void UpdateStream();
    void FillBuffer(unsigned int buffer, const std::vector<char>& bytes);

    AudioManager* _manager;
    AudioSourcePtr _decoder;
    unsigned int _source = 0;
    std::deque<unsigned int> _buffers;
    bool _streaming;
    bool _loop = false;
    int _request = REQUEST_NONE;
    int _lastRequest = REQUEST_NONE;
};
typedef boost::shared_ptr<ALSource> ALSourcePtr;
} // namespace MM
