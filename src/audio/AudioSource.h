#pragma once

#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>
#include <vector>

namespace MM
{
class AudioFileReader;

typedef std::vector<char> AudioData;
typedef boost::shared_ptr<AudioData> AudioDataPtr;

// A decoder: 16-bit little-endian PCM read in pieces. No lock of its own; a playing one is used
// under the audio lock only.
class AudioSource
{
  public:
    virtual ~AudioSource() = default;
    virtual int GetChannels() const = 0;
    // Samples per second.
    virtual int GetRate() const = 0;
    virtual int GetBitsPerSample() const = 0;
    // Total PCM bytes.
    virtual int GetSize() const = 0;
    // Bytes copied; 0 at the end.
    virtual int Read(char* buffer, int n) = 0;
    virtual bool IsEnd() const = 0;
    virtual void Rewind() = 0;

    // Appends up to n bytes, reading at most 512 bytes at a time, until n came or a read gave 0.
    void ReadBytes(std::vector<char>& bytes, int n);
    void ReadAll(std::vector<char>& bytes) { ReadBytes(bytes, GetSize()); }
};
typedef boost::shared_ptr<AudioSource> AudioSourcePtr;

// Decoded PCM held in memory; keeps its own reference to the bytes.
class AudioSourceBuffer final : public AudioSource
{
  public:
    AudioSourceBuffer(const AudioDataPtr& data, int channels, int rate, int bits);

    int GetChannels() const override { return _channels; }
    int GetRate() const override { return _rate; }
    int GetBitsPerSample() const override { return _bits; }
    int GetSize() const override { return _size; }
    int Read(char* buffer, int n) override;
    bool IsEnd() const override { return _position >= _size; }
    void Rewind() override { _position = 0; }

  private:
    AudioDataPtr _data;
    const char* _bytes = nullptr;
    int _size = 0;
    int _position = 0;
    int _channels = 0;
    int _rate = 0;
    int _bits = 0;
};

// An Ogg Vorbis stream decoded while it is read, from a file or from compressed bytes in memory.
// The constructors throw std::runtime_error("failed to open ogg file") when the stream does not open.
class AudioSourceFileOgg final : public AudioSource
{
  public:
    // Where the compressed bytes come from.
    class Impl
    {
      public:
        virtual ~Impl() = default;
        virtual int Read(char* buffer, int n) = 0;
        // whence 0 from the start, 1 from the current position, 2 from the end.
        virtual void Seek(int offset, int whence) = 0;
        virtual int Tell() = 0;
    };

    explicit AudioSourceFileOgg(const std::string& path);
    // name: the file the bytes came from, for the log.
    explicit AudioSourceFileOgg(const AudioDataPtr& data, const std::string& name = std::string());
    ~AudioSourceFileOgg() override;
    AudioSourceFileOgg(const AudioSourceFileOgg&) = delete;
    AudioSourceFileOgg& operator=(const AudioSourceFileOgg&) = delete;

    int GetChannels() const override;
    int GetRate() const override;
    int GetBitsPerSample() const override { return 16; }
    int GetSize() const override;
    int Read(char* buffer, int n) override;
    bool IsEnd() const override { return _isEnd; }
    void Rewind() override;

  private:
    struct Stream;

    void Open();

    // Bytes that do not end with the stream's last page were cut short: logged once per name.
    void CheckEnding() const;

    std::unique_ptr<Impl> _impl;
    std::unique_ptr<Stream> _stream;
    std::string _name;
    int _bitstream = 0;
    bool _isEnd = false;
};

// Compressed bytes from a file, read in pieces as the decoder asks.
class ReadFileImpl final : public AudioSourceFileOgg::Impl
{
  public:
    explicit ReadFileImpl(const std::string& path);
    ~ReadFileImpl() override;

    int Read(char* buffer, int n) override;
    void Seek(int offset, int whence) override;
    int Tell() override;

  private:
    std::unique_ptr<AudioFileReader> _reader;
};

// Compressed bytes held in memory; keeps its own reference to them.
class ReadBufferImpl final : public AudioSourceFileOgg::Impl
{
  public:
    explicit ReadBufferImpl(const AudioDataPtr& data);

    int Read(char* buffer, int n) override;
    // Positions are kept within the bytes.
    void Seek(int offset, int whence) override;
    int Tell() override { return _position; }

  private:
    AudioDataPtr _data;
    const char* _bytes = nullptr;
    int _size = 0;
    int _position = 0;
};

// The decoder for a file: Ogg Vorbis when the path ends in ".ogg" (any case), else
// std::runtime_error("Unknown audio file extension: " + path).
AudioSource* CreateAudioSourceFromFile(const std::string& path);

// The decoder for a sample held in memory: PCM when channels is not 0, else the whole Ogg file
// (name: the file it came from, for the log). The caller owns the result. Absent data reads as
// empty.
AudioSource* CreateAudioSource(const AudioDataPtr& data, int channels, int rate, int bits,
                               const std::string& name = std::string());
} // namespace MM
