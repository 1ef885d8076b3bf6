#pragma once

#include <functional>
#include <memory>
#include <vector>

// Where a movie's frames go: a dynamic 32-bit picture (4 bytes per pixel, blue, green, red,
// alpha) of the clip's size, row 0 first in memory. Owned by its player; main thread.
class VideoFrameSink
{
  public:
    virtual ~VideoFrameSink() = default;
    // The pixels and their row pitch in bytes; null when they cannot be written now.
    virtual unsigned char* Lock(int& pitch) = 0;
    virtual void Unlock() = 0;
    // Draws the picture on (x, y)..(x + width, y + height) with texture coordinates 0..1.
    virtual void Draw(float x, float y, float width, float height) = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
};

typedef std::function<std::unique_ptr<VideoFrameSink>(int width, int height)> VideoFrameSinkFactory;

// Pixels kept in memory and never drawn: headless runs and tests.
class MemoryFrameSink final : public VideoFrameSink
{
  public:
    // A pitch below width x 4 bytes becomes width x 4.
    MemoryFrameSink(int width, int height, int pitch = 0);

    unsigned char* Lock(int& pitch) override;
    void Unlock() override { ++_uploads; }
    void Draw(float x, float y, float width, float height) override;
    int GetWidth() const override { return _width; }
    int GetHeight() const override { return _height; }

    int GetPitch() const { return _pitch; }
    const unsigned char* GetPixels() const { return _pixels.data(); }
    int GetUploads() const { return _uploads; }
    int GetDraws() const { return _draws; }

  private:
    int _width;
    int _height;
    int _pitch;
    std::vector<unsigned char> _pixels;
    int _uploads = 0;
    int _draws = 0;
};
