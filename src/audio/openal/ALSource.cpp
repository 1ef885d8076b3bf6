/*
 * Plays one decoder through one OpenAL source, either as a single buffer holding the whole sound
 * or as a short queue that is refilled while it plays. The Request methods only store a wish in
 * _request; Update carries it out, moves it to _lastRequest and then tops up a stream. Playback
 * therefore depends on Update being called regularly, while gain, pitch, pan and looping reach
 * OpenAL at once. _source is 0 when no source could be made or after Release, and the methods that
 * talk to the source then do nothing or return defaults. _buffers keeps the generated buffer ids
 * until Release, queued or not.
 */
#include "audio/openal/ALSource.h"

#include "audio/AudioManager.h"
#include "audio/openal/ALDevice.h"

#include <AL/al.h>

#include <cmath>

namespace MM
{
namespace
{
// One channel is mono and any other count is treated as stereo, with 16-bit samples in both cases.
// FrameBytes makes the same choice and must stay in step with it.
ALenum FormatOf(const AudioSource& decoder)
{
    return decoder.GetChannels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
}

int FrameBytes(const AudioSource& decoder)
{
    return (decoder.GetChannels() == 1 ? 1 : 2) * 2;
}
} // namespace

ALSource::ALSource(AudioManager* manager, const AudioSourcePtr& decoder, bool streaming)
    : _manager(manager), _decoder(decoder), _streaming(streaming)
{
    // Without a device (or a context) no source is made and every operation is skipped.
    if ((_manager != nullptr && !_manager->HasContext()) || !ALDevice::HasCurrentContext() || !_decoder)
    {
        return;
    }
    // Clears an older error, so the check below reports on alGenSources alone. If that fails,
    // _source stays 0 and the object remains usable but silent.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() == AL_NO_ERROR)
    {
        _source = source;
    }
}

ALSource::~ALSource()
{
    if (_source != 0)
    {
        Release();
    }
    _decoder.reset();
}

bool ALSource::IsPlaying() const
{
    if (_source == 0)
    {
        return false;
    }
    // A waiting request outranks OpenAL's state: right after RequestPlay the answer is already
    // true, and after RequestPause or RequestStop already false, although Update has not run yet.
    if (_request != REQUEST_NONE)
    {
        return _request == REQUEST_PLAY;
    }
    ALint state = AL_INITIAL;
    alGetSourcei(_source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

bool ALSource::IsFinished() const
{
    if (_source == 0)
    {
        return true;
    }
    ALint state = AL_INITIAL;
    alGetSourcei(_source, AL_SOURCE_STATE, &state);
    if (state != AL_STOPPED && state != AL_INITIAL)
    {
        return false;
    }
    // A finished single-buffer sound still has its one buffer attached, hence <= 1 and not 0. A
    // stream that stopped with more buffers queued has only run dry and will be restarted, so it
    // is not finished unless a stop was asked for. A source that has not started and has nothing
    // queued counts as finished too.
    return GetQueuedBuffers() <= 1 || _request == REQUEST_STOP || _lastRequest == REQUEST_STOP;
}

void ALSource::SetGain(float gain)
{
    if (_source != 0)
    {
        alSourcef(_source, AL_GAIN, gain);
    }
}

void ALSource::SetPitch(float pitch)
{
    if (_source != 0)
    {
        alSourcef(_source, AL_PITCH, pitch);
    }
}

void ALSource::SetPan(float pan)
{
    if (_source != 0)
    {
        // Maps -1..1 to -90..90 degrees: pan 0 gives (0, 0, 1), pan 0.5 about (0.71, 0, 0.71) and
        // pan 1 about (1, 0, 0). The distance stays 1, so panning does not change the loudness
        // through distance. OpenAL places mono buffers only; stereo ones ignore the position.
        const float angle = pan * (3.1415927f * 0.5f);
        alSource3f(_source, AL_POSITION, std::sin(angle), 0.0f, std::cos(angle));
    }
}

void ALSource::SetLooping(bool loop)
{
    _loop = loop;
    // A stream loops by rewinding its decoder instead.
    if (_source != 0 && !_streaming)
    {
        alSourcei(_source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
}

void ALSource::Release()
{
    if (_source == 0)
    {
        return;
    }
    // Stopping and detaching come first because OpenAL refuses to delete a buffer that a source
    // still uses.
    alSourceStop(_source);
    alSourcei(_source, AL_BUFFER, 0);
    alGetError();
    for (ALuint buffer : _buffers)
    {
        alDeleteBuffers(1, &buffer);
        // alGetError also resets the error, so each buffer is judged by its own delete. A refused
        // id passes to the manager, which then has the task of deleting it.
        if (alGetError() != AL_NO_ERROR && _manager != nullptr)
        {
            _manager->DeferBufferDelete(buffer);
        }
    }
    _buffers.clear();
    ALuint source = _source;
    alDeleteSources(1, &source);
    // With the id at 0 a second Release, such as the one from the destructor, returns at once.
    _source = 0;
}

void ALSource::Update()
{
    if (_source == 0)
    {
        return;
    }
    // Requests go first, so a play request is already in _lastRequest when UpdateStream decides
    // whether to start the source in this same update.
    if (_request != REQUEST_NONE)
    {
        ApplyRequest();
    }
    if (_streaming)
    {
        UpdateStream();
    }
}

void ALSource::ApplyRequest()
{
    switch (_request)
    {
    case REQUEST_PLAY:
    {
        ALint state = AL_INITIAL;
        alGetSourcei(_source, AL_SOURCE_STATE, &state);
        // For a stream the request is only recorded below; UpdateStream starts the source once
        // something is queued.
        if (state == AL_PLAYING || _streaming)
        {
            break;
        }
        // Resuming keeps the position and the attached buffer, so nothing is decoded again.
        if (state == AL_PAUSED)
        {
            alSourcePlay(_source);
            break;
        }
        std::vector<char> bytes;
        _decoder->ReadAll(bytes);
        if (!bytes.empty())
        {
            ALuint buffer = 0;
            alGetError();
            alGenBuffers(1, &buffer);
            if (alGetError() != AL_NO_ERROR)
            {
                break;
            }
            _buffers.push_back(buffer);
            FillBuffer(buffer, bytes);
            // Only an initial or stopped source gets this far, and those are the states in which
            // OpenAL allows AL_BUFFER to change.
            alSourcei(_source, AL_BUFFER, static_cast<ALint>(buffer));
            alSourcePlay(_source);
        }
        break;
    }
    case REQUEST_PAUSE:
        alSourcePause(_source);
        break;
    case REQUEST_STOP:
        alSourceStop(_source);
        // Buffer 0 detaches the whole queue at once, which OpenAL permits only after the stop
        // above. The buffers themselves live on in _buffers.
        alSourcei(_source, AL_BUFFER, 0);
        break;
    default:
        break;
    }
    // Reached from each case, even when no buffer could be made or the decoder gave no bytes: a
    // request is tried once and not repeated by later updates.
    _lastRequest = _request;
    _request = REQUEST_NONE;
}

void ALSource::UpdateStream()
{
    ALint processed = 0;
    alGetSourcei(_source, AL_BUFFERS_PROCESSED, &processed);
    // Four buffers of a quarter second hold about one second of sound, so updates further apart
    // than that let the stream run dry. The chunk is 0 for a rate of 0 or fewer than 8 bits, and
    // nothing can be queued then.
    const int chunk = ChunkSize(_decoder->GetChannels(), _decoder->GetRate(), _decoder->GetBitsPerSample());
    if (chunk <= 0)
    {
        return;
    }

    // At most one new buffer per update: a stream reaches its four buffers after four updates.
    if (processed == 0 && _buffers.size() < STREAM_BUFFERS)
    {
        std::vector<char> bytes;
        ReadChunk(*_decoder, chunk, _loop, bytes);
        if (!bytes.empty())
        {
            ALuint buffer = 0;
            alGetError();
            alGenBuffers(1, &buffer);
            if (alGetError() == AL_NO_ERROR)
            {
                _buffers.push_back(buffer);
                FillBuffer(buffer, bytes);
                alSourceQueueBuffers(_source, 1, &buffer);
            }
        }
    }

    // Buffers leave the queue oldest first and rejoin at its end with the next chunk, so the sound
    // stays in order.
    for (ALint i = 0; i < processed; ++i)
    {
        ALuint buffer = 0;
        alGetError();
        alSourceUnqueueBuffers(_source, 1, &buffer);
        if (alGetError() != AL_NO_ERROR)
        {
            continue;
        }
        // A buffer that gets no bytes stays out of the queue; it is still deleted by Release.
        std::vector<char> bytes;
        ReadChunk(*_decoder, chunk, _loop, bytes);
        if (!bytes.empty())
        {
            FillBuffer(buffer, bytes);
            alSourceQueueBuffers(_source, 1, &buffer);
        }
    }

    // Starts a new stream and restarts one that ran dry.
    if (_lastRequest == REQUEST_PLAY)
    {
        // OpenAL stops a source whose queue has drained and does not resume it when new buffers
        // arrive. Testing _lastRequest keeps a paused or stopped stream from being started here,
        // and the queue test avoids starting one with nothing to play.
        ALint state = AL_INITIAL;
        alGetSourcei(_source, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING && GetQueuedBuffers() > 0)
        {
            alSourcePlay(_source);
        }
    }
}

void ALSource::FillBuffer(unsigned int buffer, const std::vector<char>& bytes)
{
    // OpenAL takes whole frames only.
    const int frame = FrameBytes(*_decoder);
    // Cuts off an incomplete last frame: 10 bytes of stereo, at 4 bytes a frame, become 8.
    const int size = static_cast<int>(bytes.size()) - static_cast<int>(bytes.size()) % frame;
    alBufferData(buffer, FormatOf(*_decoder), bytes.data(), size, _decoder->GetRate());
}

float ALSource::GetGain() const
{
    ALfloat gain = 0.0f;
    if (_source != 0)
    {
        alGetSourcef(_source, AL_GAIN, &gain);
    }
    return gain;
}

float ALSource::GetPitch() const
{
    ALfloat pitch = 0.0f;
    if (_source != 0)
    {
        alGetSourcef(_source, AL_PITCH, &pitch);
    }
    return pitch;
}

void ALSource::GetPosition(float& x, float& y, float& z) const
{
    x = y = z = 0.0f;
    if (_source != 0)
    {
        alGetSource3f(_source, AL_POSITION, &x, &y, &z);
    }
}

int ALSource::GetQueuedBuffers() const
{
    ALint queued = 0;
    if (_source != 0)
    {
        alGetSourcei(_source, AL_BUFFERS_QUEUED, &queued);
    }
    return queued;
}

std::vector<int> ALSource::GetBufferSizes() const
{
    std::vector<int> sizes;
    for (ALuint buffer : _buffers)
    {
        ALint size = 0;
        alGetBufferi(buffer, AL_SIZE, &size);
        sizes.push_back(size);
    }
    return sizes;
}

int ALSource::ChunkSize(int channels, int rate, int bits)
{
    // Mono 16-bit at 22050 Hz gives 2 * 22050 * 1 / 4 = 11025 bytes, which the step below lowers
    // to 11024 so that no sample is split between two buffers.
    int chunk = (bits / 8) * rate * channels / 4;
    const int frame = channels * bits / 8;
    if (frame > 0)
    {
        chunk -= chunk % frame;
    }
    return chunk;
}

void ALSource::ReadChunk(AudioSource& decoder, int chunk, bool loop, std::vector<char>& bytes)
{
    // Bytes already in the vector do not count towards the chunk.
    const size_t start = bytes.size();
    decoder.ReadBytes(bytes, chunk);
    // Rewinding as often as needed keeps a loop shorter than half a chunk filling whole buffers.
    while (loop && decoder.IsEnd())
    {
        // Rewinds before testing for a full chunk, so a sound that ends exactly on a chunk border
        // starts over with the next call. With a chunk of 100 and a sound of 30 bytes the total
        // grows 30, 60, 90, 100.
        decoder.Rewind();
        const int have = static_cast<int>(bytes.size() - start);
        if (have >= chunk)
        {
            break;
        }
        const size_t before = bytes.size();
        decoder.ReadBytes(bytes, chunk - have);
        // A decoder that yields nothing even after a rewind would otherwise keep this loop running
        // forever.
        if (bytes.size() == before)
        {
            break;
        }
    }
}
} // namespace MM
