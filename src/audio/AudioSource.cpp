/*
 * Delivers PCM from two kinds of decoder behind one interface: bytes already decoded, and an Ogg
 * Vorbis stream that vorbisfile decodes on demand. For the stream, vorbisfile asks for compressed
 * bytes through the callbacks, which pass the requests on to a file or memory input. The stream is
 * opened in the constructor, so a constructed decoder is ready to read; a file cut short that
 * still opens only earns a log line. Both memory readers keep size and position as int, so data
 * past INT_MAX bytes is not reached.
 */
#include "audio/AudioSource.h"

#include "Core/Log.h"
#include "audio/AudioFile.h"

#include <algorithm>
#include <vorbis/vorbisfile.h>

#include <climits>
#include <cstring>
#include <mutex>
#include <set>
#include <stdexcept>

namespace MM
{
namespace
{
const int READ_PIECE = 512;

size_t ReadCallback(void* buffer, size_t size, size_t count, void* source)
{
    // The inputs count in int, so a larger request is cut down; a short read is allowed here.
    const size_t wanted = std::min<size_t>(size * count, INT_MAX);
    const int got =
        static_cast<AudioSourceFileOgg::Impl*>(source)->Read(static_cast<char*>(buffer), static_cast<int>(wanted));
    return size == 0 ? 0 : static_cast<size_t>(got) / size;
}

int SeekCallback(void* source, ogg_int64_t offset, int whence)
{
    const ogg_int64_t clamped = std::clamp<ogg_int64_t>(offset, INT_MIN, INT_MAX);
    static_cast<AudioSourceFileOgg::Impl*>(source)->Seek(static_cast<int>(clamped), whence);
    // Zero marks the source as seekable; on -1 vorbisfile would treat it as a plain forward stream
    // and could not give the total length.
    return 0;
}

long TellCallback(void* source)
{
    return static_cast<AudioSourceFileOgg::Impl*>(source)->Tell();
}

bool EndsWithOgg(const std::string& path)
{
    static const char SUFFIX[] = ".ogg";
    const size_t length = sizeof(SUFFIX) - 1;
    if (path.size() < length)
    {
        return false;
    }
    for (size_t i = 0; i < length; ++i)
    {
        const char c = path[path.size() - length + i];
        // Only A to Z are folded, by hand, so the result does not depend on the locale.
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != SUFFIX[i])
        {
            return false;
        }
    }
    return true;
}
// Whether the bytes end with a whole Ogg page that carries the end-of-stream flag, as every stream
// written to its end does; a file cut short ends inside a page, or after one without the flag.
// Leaves the input where it was.
bool EndsWithItsLastPage(AudioSourceFileOgg::Impl& input)
{
    const int position = input.Tell();
    // The largest page: a 27-byte header, 255 lacing values and 255 segments of 255 bytes.
    const int LONGEST_PAGE = 27 + 255 + 255 * 255;
    input.Seek(0, 2);
    const int size = std::max(0, input.Tell());
    const int tail = std::min(size, LONGEST_PAGE);
    input.Seek(size - tail, 0);
    std::vector<unsigned char> bytes(static_cast<size_t>(tail));
    // One Read may give less than asked, so reading goes on until the tail is full or the input
    // gives nothing.
    int got = 0;
    while (got < tail)
    {
        const int n = input.Read(reinterpret_cast<char*>(bytes.data()) + got, tail - got);
        if (n <= 0)
        {
            break;
        }
        got += n;
    }
    // vorbisfile keeps its own idea of the input's offset, so the position is put back before any
    // of the returns below.
    input.Seek(position, 0);
    // The search runs backwards from the last place a 27-byte header fits, so the first match is
    // the page nearest the end. Fewer than 27 bytes skip the loop and give false.
    for (int at = got - 27; at >= 0; --at)
    {
        const unsigned char* page = bytes.data() + at;
        if (std::memcmp(page, "OggS", 4) != 0 || page[4] != 0)
        {
            continue;
        }
        const int segments = page[26];
        // The lacing table itself would run past the bytes, so the page is not whole.
        if (at + 27 + segments > got)
        {
            return false;
        }
        int length = 27 + segments;
        for (int i = 0; i < segments; ++i)
        {
            length += page[27 + i];
        }
        // The page must stop exactly at the last byte and have the end-of-stream bit 0x04. With
        // two lacing values, 255 and 10, the length is 27 + 2 + 265 = 294, so the header must
        // start 294 bytes before the end.
        return at + length == got && (page[5] & 0x04) != 0;
    }
    return false;
}
} // namespace

void AudioSource::ReadBytes(std::vector<char>& bytes, int n)
{
    char piece[READ_PIECE];
    int remaining = n;
    while (remaining > 0)
    {
        // The last request is cut to what remains, so bytes never grows by more than n: for n =
        // 1200 with full reads the requests are 512, 512 and 176.
        const int got = Read(piece, std::min(remaining, READ_PIECE));
        if (got <= 0)
        {
            break;
        }
        bytes.insert(bytes.end(), piece, piece + got);
        remaining -= got;
    }
}

AudioSourceBuffer::AudioSourceBuffer(const AudioDataPtr& data, int channels, int rate, int bits)
    : _data(data), _channels(channels), _rate(rate), _bits(bits)
{
    // With null or empty data the size stays 0, so Read gives 0 and IsEnd is true from the start.
    if (_data && !_data->empty())
    {
        _bytes = _data->data();
        _size = static_cast<int>(std::min<size_t>(_data->size(), INT_MAX));
    }
}

int AudioSourceBuffer::Read(char* buffer, int n)
{
    // The outer max turns a negative n into 0. With size 100 and position 90, a request for 64
    // bytes gives 10.
    const int count = std::max(0, std::min(n, _size - _position));
    if (count > 0)
    {
        std::memcpy(buffer, _bytes + _position, static_cast<size_t>(count));
        _position += count;
    }
    return count;
}

struct AudioSourceFileOgg::Stream
{
    OggVorbis_File file;
    bool isOpen = false;
};

AudioSourceFileOgg::AudioSourceFileOgg(const std::string& path)
    : _impl(std::make_unique<ReadFileImpl>(path)), _stream(std::make_unique<Stream>()), _name(path)
{
    Open();
}

AudioSourceFileOgg::AudioSourceFileOgg(const AudioDataPtr& data, const std::string& name)
    : _impl(std::make_unique<ReadBufferImpl>(data)), _stream(std::make_unique<Stream>()), _name(name)
{
    Open();
}

void AudioSourceFileOgg::CheckEnding() const
{
    if (EndsWithItsLastPage(*_impl))
    {
        return;
    }
    // Shared by all decoders, hence the mutex; it is released before the log call, so the log's
    // lock is not taken while this one is held.
    static std::mutex lock;
    static std::set<std::string> told;
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!told.insert(_name).second)
        {
            return;
        }
    }
    LogWarning("Ogg file \"" + (_name.empty() ? std::string("(in memory)") : _name) +
               "\" ends before its last page (cut short?): its sound stops there");
}

AudioSourceFileOgg::~AudioSourceFileOgg()
{
    if (_stream->isOpen)
    {
        ov_clear(&_stream->file);
    }
}

void AudioSourceFileOgg::Open()
{
    // No close callback: the byte input is destroyed with the decoder.
    ov_callbacks callbacks;
    callbacks.read_func = ReadCallback;
    callbacks.seek_func = SeekCallback;
    callbacks.close_func = nullptr;
    callbacks.tell_func = TellCallback;
    std::memset(&_stream->file, 0, sizeof(_stream->file));
    if (ov_open_callbacks(_impl.get(), &_stream->file, nullptr, 0, callbacks) != 0)
    {
        // ov_open_callbacks clears what it set up when it fails.
        throw std::runtime_error("failed to open ogg file");
    }
    _stream->isOpen = true;
    // ov_info can give null, which the getters report as 0. A throw here leaves the constructor,
    // so the destructor will not run and the stream has to be cleared on the spot.
    if (GetChannels() <= 0 || GetRate() <= 0)
    {
        ov_clear(&_stream->file);
        _stream->isOpen = false;
        throw std::runtime_error("failed to open ogg file");
    }
    CheckEnding();
}

int AudioSourceFileOgg::GetChannels() const
{
    const vorbis_info* info = ov_info(&_stream->file, -1);
    return info == nullptr ? 0 : info->channels;
}

int AudioSourceFileOgg::GetRate() const
{
    const vorbis_info* info = ov_info(&_stream->file, -1);
    return info == nullptr ? 0 : static_cast<int>(info->rate);
}

int AudioSourceFileOgg::GetSize() const
{
    const ogg_int64_t samples = ov_pcm_total(&_stream->file, -1);
    if (samples <= 0)
    {
        return 0;
    }
    // Computed in 64 bits and then capped to int: 44100 stereo samples are 44100 * 16 * 2 / 8 =
    // 176400 bytes.
    const ogg_int64_t bytes = samples * 16 * GetChannels() / 8;
    return static_cast<int>(std::min<ogg_int64_t>(bytes, INT_MAX));
}

int AudioSourceFileOgg::Read(char* buffer, int n)
{
    if (n <= 0)
    {
        return 0;
    }
    // The constants ask for little-endian, 2-byte, signed samples. A call may give fewer bytes
    // than n, which is why ReadBytes loops.
    const long got = ov_read(&_stream->file, buffer, n, 0, 2, 1, &_bitstream);
    if (got == 0)
    {
        _isEnd = true;
        return 0;
    }
    if (got < 0)
    {
        // A decoding error also gives 0 but does not set _isEnd, so a zero result alone does not
        // mean the end.
        LogWarning("filed to read ogg vorbis");
        return 0;
    }
    return static_cast<int>(got);
}

void AudioSourceFileOgg::Rewind()
{
    // Seeks by compressed byte, back to the start of the input; the end flag must be cleared too,
    // or IsEnd would stay true.
    ov_raw_seek(&_stream->file, 0);
    _bitstream = 0;
    _isEnd = false;
}

ReadFileImpl::ReadFileImpl(const std::string& path) : _reader(std::make_unique<AudioFileReader>(path)) {}

// Defined here because the header only forward-declares AudioFileReader, and unique_ptr needs the
// complete type to delete it.
ReadFileImpl::~ReadFileImpl() = default;

int ReadFileImpl::Read(char* buffer, int n)
{
    return _reader->Read(buffer, n);
}

void ReadFileImpl::Seek(int offset, int whence)
{
    switch (whence)
    {
    case 0:
        _reader->SetPosition(offset);
        break;
    case 1:
        _reader->SetPosition(static_cast<long>(_reader->Tell()) + offset);
        break;
    case 2:
        _reader->SetPosition(static_cast<long>(_reader->GetSize()) + offset);
        break;
    default:
        break;
    }
}

int ReadFileImpl::Tell()
{
    return _reader->Tell();
}

ReadBufferImpl::ReadBufferImpl(const AudioDataPtr& data) : _data(data)
{
    if (_data && !_data->empty())
    {
        _bytes = _data->data();
        _size = static_cast<int>(std::min<size_t>(_data->size(), INT_MAX));
    }
}

int ReadBufferImpl::Read(char* buffer, int n)
{
    const int count = std::max(0, std::min(n, _size - _position));
    if (count > 0)
    {
        std::memcpy(buffer, _bytes + _position, static_cast<size_t>(count));
        _position += count;
    }
    return count;
}

void ReadBufferImpl::Seek(int offset, int whence)
{
    long target = _position;
    switch (whence)
    {
    case 0:
        target = offset;
        break;
    case 1:
        target = static_cast<long>(_position) + offset;
        break;
    case 2:
        target = static_cast<long>(_size) + offset;
        break;
    default:
        return;
    }
    // Keeps the position within 0 to _size, so Read's _size - _position cannot go negative.
    // Seeking to -10 from the start lands on 0.
    _position = static_cast<int>(std::clamp(target, 0L, static_cast<long>(_size)));
}

AudioSource* CreateAudioSourceFromFile(const std::string& path)
{
    if (EndsWithOgg(path))
    {
        return new AudioSourceFileOgg(path);
    }
    throw std::runtime_error("Unknown audio file extension: " + path);
}

AudioSource* CreateAudioSource(const AudioDataPtr& data, int channels, int rate, int bits, const std::string& name)
{
    // Compressed bytes carry their format in the Ogg headers, so a channel count of 0 is what
    // marks them.
    if (channels != 0)
    {
        return new AudioSourceBuffer(data, channels, rate, bits);
    }
    return new AudioSourceFileOgg(data, name);
}
} // namespace MM
