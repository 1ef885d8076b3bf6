#pragma once

#include "render/Image.h"
#include "resources/StreamingAnimation.h"

#include <memory>
#include <string>
#include <vector>

namespace Render
{
// Every frame cut out of one picture path + ".png", by the description path + ".xml".
class SheetDataProvider final : public Detail::AnimationDataProvider
{
  public:
    struct FrameRecord
    {
        int x = 0;
        int y = 0; // top of the rectangle, counted from the picture's top row
        int width = 0;
        int height = 0;
        int innerX = 0;
        int bottom = 0;
    };

    // Reads the description; a parse error is logged and raised.
    explicit SheetDataProvider(const std::string& path);

    void Load() override;
    void Unload() override;
    bool DecodeFrame(int index) override;
    void CopyFrame(int index, uint8_t* destination, int pitch) override;
    bool HitTest(int index, int x, int y) override;
    int64_t GetMemorySize() const override;

    const std::vector<FrameRecord>& GetFrames() const { return _frames; }
    const Image& GetSheetImage() const { return _image; }

  private:
    // The record when it lies inside the loaded picture; null otherwise.
    const FrameRecord* FrameInImage(int index);

    std::vector<FrameRecord> _frames;
    Image _image;
};

// Per frame a colour JPEG "<name>c.jpg" and an alpha JPEG "<name>a.jpg", loose in the folder
// path + "_anim" beside an "index.xml", or packed in the zip archive path + ".anim". Only the
// packed bytes stay in memory while loaded; one frame at a time is decoded into a reused buffer.
class AnimDataProvider final : public Detail::AnimationDataProvider
{
  public:
    struct FrameRecord
    {
        int width = 0;
        int height = 0;
        int innerX = 0;
        int bottom = 0;
        std::string name;
        std::vector<uint8_t> colorJpeg;
        std::vector<uint8_t> alphaJpeg;
    };

    // Reads the index; a failure is logged and raised.
    explicit AnimDataProvider(const std::string& path);
    ~AnimDataProvider() override;

    void Load() override;
    void Unload() override;
    bool DecodeFrame(int index) override;
    void CopyFrame(int index, uint8_t* destination, int pitch) override;
    bool HitTest(int index, int x, int y) override;
    int64_t GetMemorySize() const override;

    const std::vector<FrameRecord>& GetFrames() const { return _frames; }
    bool IsLoaded() const { return _isLoaded; }
    int GetDecodedFrame() const { return _decodedFrame; }

  private:
    struct Decoder;

    // Decodes unless the frame is already in the colour buffer; false when it cannot be.
    bool EnsureDecoded(int index);
    bool IsFolderForm() const;

    std::vector<FrameRecord> _frames;
    int _decodedFrame = -1;
    bool _isLoaded = false;
    std::vector<uint8_t> _colorBuffer; // blue, green, red, alpha; rows bottom-up
    std::vector<uint8_t> _alphaBuffer;
    std::unique_ptr<Decoder> _decoder;
};
} // namespace Render
