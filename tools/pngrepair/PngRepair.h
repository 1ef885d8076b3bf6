#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// Halomend's image work: decode a PNG into 8-bit RGBA, give the invisible pixels at the edge of the
// visible area the colour of their visible neighbours, and write the image back. Each call works on
// its own image, so files may be repaired on several threads at once.

// An image as the repair sees it: 4 bytes per pixel (red, green, blue, alpha), rows top-down.
struct PngImage
{
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> pixels;

    uint8_t* Pixel(uint32_t x, uint32_t y) { return pixels.data() + (size_t(y) * width + x) * 4; }
    const uint8_t* Pixel(uint32_t x, uint32_t y) const { return pixels.data() + (size_t(y) * width + x) * 4; }
};

// The memory that the repairs of one run share. A repair holds what its image needs from before the
// pixels are allocated until the image is written; the repairs together never hold more than the
// capacity. Any thread.
class MemoryBudget
{
  public:
    explicit MemoryBudget(size_t capacity) : _capacity(capacity) {}
    MemoryBudget(const MemoryBudget&) = delete;
    MemoryBudget& operator=(const MemoryBudget&) = delete;

    size_t Capacity() const { return _capacity; }
    // Takes bytes, waiting while the other holders leave too little. False at once, taking
    // nothing, when bytes is more than the whole capacity: no wait could ever give them.
    bool Acquire(size_t bytes);
    void Release(size_t bytes);
    // The most that was held at once.
    size_t Peak() const;

  private:
    const size_t _capacity;
    mutable std::mutex _lock; // guards _held and _peak
    std::condition_variable _released;
    size_t _held = 0;
    size_t _peak = 0;
};

// The bytes a repair of a width x height image holds at its height: the decoded pixels, the mask of
// visible pixels, the row tables and the codec's row buffers.
size_t RepairMemoryNeed(uint32_t width, uint32_t height);

// What a run of workers threads may hold: half the physical memory, and under an address-space or
// data limit (ulimit -v, ulimit -d) half of what the limit leaves once the program and the workers'
// stacks and allocator arenas are counted.
size_t DefaultMemoryBudget(unsigned workers);

// Called with the size of an image after its header is read and before anything of its size is
// allocated; false, with the reason in its third argument, refuses the image.
typedef std::function<bool(uint32_t width, uint32_t height, std::string& reason)> ImageAdmission;

// Decodes any PNG (palette, grey, 16-bit, with or without alpha) into 8-bit RGBA: 16-bit samples
// keep their high byte, images without alpha get alpha 255, and a gAMA chunk other than 1/2.2 has
// the colours converted to a display gamma of 2.2. Only a regular file is opened (a FIFO or device
// in its place is refused without blocking). Without admit, an image must fit in half the physical
// memory. On failure, error says why and image is empty.
bool ReadPng(const std::string& path, PngImage& image, std::string& error, const ImageAdmission& admit = {});

// Chooses the decoder for the file; PNG is the only format there is.
bool LoadImage(const std::string& path, PngImage& image, std::string& error, const ImageAdmission& admit = {});

// Every pixel of alpha 0 with at least one neighbour of alpha above 0 (of the 8 around it, as far as
// they lie inside the image) takes the alpha-weighted mean colour of those neighbours, truncated;
// its alpha stays 0. Only visible pixels are read for colour, so one pass never feeds on itself.
void FillTransparentPixels(PngImage& image);

// Writes the image as an 8-bit RGBA PNG, default compression and filters, no other chunks. The data
// goes to a temporary file beside the destination, which is flushed and then renamed over it, so the
// old file stays whole when anything fails.
bool WritePng(const std::string& path, const PngImage& image, std::string& error);

// Decodes the source, fills its transparent pixels and writes it to the destination. A source that
// cannot be decoded is left alone and nothing is written. With a budget, the repair holds
// RepairMemoryNeed of it while it works (waiting for it), and an image that needs more than the
// whole budget is refused. Running out of memory anyway is a failure like any other, never an
// exception.
bool RepairImage(const std::string& sourcePath, const std::string& destinationPath, std::string& error,
                 MemoryBudget* budget = nullptr);
