/*
 * Reads animation frames from two stored forms and copies them out as bottom-up 32-bit pixels. One
 * form is a single picture with an XML list of rectangles; the other is a color and an alpha JPEG
 * per frame, in a folder or a zip archive. Both constructors read only the index: they check the
 * numbers, turn top-based positions into bottom-based ones and work out a common box for the
 * trimmed frames. Pixel data comes later through Load, which copying and hit-testing call on
 * demand. The JPEG form keeps one decoded frame at a time, so moving between frames decodes again.
 */
#include "resources/StreamingAnimationProviders.h"

#include "Core/FileReader.h"
#include "Core/Log.h"
#include "Core/StringUtils.h"
#include "Core/Xml.h"
#include "Core/ZipArchive.h"
#include "Core/math/MathUtils.h"
#include "platform/FileSystemPosix.h"
#include "resources/ImageLoader.h"
#include "resources/ResourceDescription.h"

#include <algorithm>
#include <rapidxml.hpp>

#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

// libjpeg expects the C standard I/O declarations before it.
#include <jpeglib.h>

#include <jerror.h>

namespace Render
{
namespace
{
typedef rapidxml::xml_node<char> Node;

// A missing attribute reads as 0, the same as an explicit zero.
int IntAttr(const Node* node, const char* name)
{
    const rapidxml::xml_attribute<char>* attribute = node->first_attribute(name);
    return attribute ? ScanInt(attribute->value()) : 0;
}

// Smallest and largest offsets and sizes of the trimmed frames.
struct Extent
{
    // The minimums start at a large value so that the first frame replaces them, while the
    // maximums start at 0.
    int minInnerX;
    int minBottom;
    int maxInnerX = 0;
    int maxBottom = 0;
    int maxWidth = 0;
    int maxHeight = 0;

    explicit Extent(int start) : minInnerX(start), minBottom(start) {}
    // Minimums and maximums are gathered independently, so the widest frame and the rightmost one
    // may be different frames.
    void Add(int innerX, int bottom, int width, int height)
    {
        minInnerX = std::min(minInnerX, innerX);
        minBottom = std::min(minBottom, bottom);
        maxInnerX = std::max(maxInnerX, innerX);
        maxBottom = std::max(maxBottom, bottom);
        maxWidth = std::max(maxWidth, width);
        maxHeight = std::max(maxHeight, height);
    }
};

// Frame coordinates beyond this are a damaged index (the sums below stay far inside int), and a
// box side beyond the largest texture side cannot be made.
constexpr int MAX_COORDINATE = 1 << 20;
constexpr int MAX_TEXTURE_SIDE = 16384;
// Twice the 512 pixels a byte that DecodeFrame's check is based on, which leaves headroom before a
// frame is refused.
constexpr size_t MAX_PIXELS_PER_JPEG_BYTE = 1024;
// Deflate cannot expand its input by more than about this factor, so it bounds what an archive of
// known size can yield.
constexpr uint64_t MAX_DEFLATE_RATIO = 1032;

bool IsCoordinate(int value)
{
    return value >= -MAX_COORDINATE && value <= MAX_COORDINATE;
}

// Refuses (logged, raised) an index whose numbers could not describe frames of a texture.
void CheckFrame(const std::string& path, int frameWidth, int frameHeight, std::initializer_list<int> values)
{
    bool isSane = IsCoordinate(frameWidth) && IsCoordinate(frameHeight);
    for (int value : values)
        isSane = isSane && IsCoordinate(value);
    if (isSane)
        return;
    const std::string message = path + " index: frame coordinates out of range";
    WriteError(message);
    throw std::runtime_error(message);
}

// The power-of-two texture side that holds a box side; refused (logged, raised) when too large.
int TextureSide(const std::string& path, int boxSide)
{
    // A negative side counts as 0. A box side of 300 gives a texture side of 512.
    if (boxSide <= MAX_TEXTURE_SIDE)
        return math::NextPowerOfTwo(std::max(boxSide, 0));
    const std::string message = path + " index: frames need a texture side of " + std::to_string(boxSide) +
                                ", more than " + std::to_string(MAX_TEXTURE_SIDE);
    WriteError(message);
    throw std::runtime_error(message);
}

// Clears textureWidth x textureHeight pixels of a destination whose rows are pitch bytes apart.
void ClearDestination(uint8_t* destination, int pitch, int textureWidth, int textureHeight)
{
    // Rows are cleared one by one because the pitch may exceed the row's own bytes; the padding
    // between rows is left untouched.
    for (int row = 0; row < textureHeight; ++row)
        std::memset(destination + size_t(row) * size_t(pitch), 0, size_t(textureWidth) * 4);
}

bool InsideBox(int innerX, int bottom, int width, int height, int boxWidth, int boxHeight)
{
    // Touching the edge is allowed: in a box 64 wide, innerX 10 with width 54 fits and width 55
    // does not. The copies depend on this check to stay inside the destination.
    return width >= 0 && height >= 0 && innerX >= 0 && bottom >= 0 && innerX + width <= boxWidth &&
           bottom + height <= boxHeight;
}

// The folder form is tried first, and the archive only when the folder has no index. IsFolderForm
// tests the same file, so frames are later read from the form that gave the index.
std::string ReadIndexText(const std::string& path)
{
    Core::FileReader reader(path + "_anim/index.xml", false);
    if (reader.IsOpen())
    {
        std::string text(size_t(std::max(reader.GetSize(), 0)), '\0');
        const int32_t read = text.empty() ? 0 : reader.Read(&text[0], int32_t(text.size()));
        // A short read trims the text to the bytes received, and a negative result gives an empty
        // text.
        text.resize(size_t(std::max(read, 0)));
        return text;
    }
    ZipArchive archive(path + ".anim");
    std::vector<unsigned char> bytes;
    archive.ReadFile("index.xml", bytes, 1);
    // The text ends at the first zero byte, so the buffer has to contain one.
    return std::string(reinterpret_cast<const char*>(bytes.data()));
}

// Succeeds only when the whole file was read. An empty file also succeeds with no bytes, and the
// decoder refuses it later as an empty stream.
bool ReadWholeReader(const std::string& name, std::vector<uint8_t>& out)
{
    Core::FileReader reader(name, true);
    if (!reader.IsOpen() || reader.GetSize() < 0)
        return false;
    out.assign(size_t(reader.GetSize()), 0);
    return out.empty() || reader.Read(out.data(), int32_t(out.size())) == reader.GetSize();
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Sheet provider

SheetDataProvider::SheetDataProvider(const std::string& path) : AnimationDataProvider(path)
{
    // The parsed nodes point into these bytes, so the buffer is declared before the document and
    // outlives it.
    std::vector<char> bytes;
    // Without a description the provider stays valid but has no frames and a zero size.
    if (!ReadResourceFile(path + ".xml", bytes))
        return;
    rapidxml::xml_document<char> document;
    try
    {
        Xml::ParseDocument(document, bytes.data());
    }
    catch (const rapidxml::parse_error& error)
    {
        WriteError(path + ".xml: " + error.what());
        throw std::runtime_error(error.what());
    }
    Node* root = document.first_node();
    if (!root || std::string(root->name(), root->name_size()) != "Frames")
        return;
    // The count is only a hint for reserving memory, and an implausible one is ignored. The real
    // number of frames comes from the frame elements.
    const int expected = IntAttr(root, "count");
    if (expected > 0 && expected < 100000)
        _frames.reserve(size_t(expected));
    if (root->first_attribute("frameWidth"))
    {
        _frameWidth = IntAttr(root, "frameWidth");
        _frameHeight = IntAttr(root, "frameHeight");
    }
    if (const rapidxml::xml_attribute<char>* factor = root->first_attribute("fpsFactor"))
        _fpsFactor = ScanFloat(factor->value());

    Extent extent(INT_MAX);
    for (Node* node = root->first_node("frame"); node; node = node->next_sibling("frame"))
    {
        // When the root gives no full size, frames are asked until both sides are non-zero, and
        // that size then serves the frames after it.
        if (_frameWidth == 0 || _frameHeight == 0)
        {
            _frameWidth = IntAttr(node, "frameWidth");
            _frameHeight = IntAttr(node, "frameHeight");
        }
        FrameRecord record;
        const int innerY = IntAttr(node, "innerY");
        record.innerX = IntAttr(node, "innerX");
        record.height = IntAttr(node, "height");
        record.width = IntAttr(node, "width");
        record.y = IntAttr(node, "y");
        record.x = IntAttr(node, "x");
        CheckFrame(path, _frameWidth, _frameHeight,
                   {innerY, record.innerX, record.height, record.width, record.y, record.x});
        // innerY counts from the top of the full frame, while bottom counts from its lower edge.
        // With frame height 100, height 30 and innerY 10, bottom is 100 - 30 - 10 = 60.
        record.bottom = _frameHeight - record.height - innerY;
        extent.Add(record.innerX, record.bottom, record.width, record.height);
        _frames.push_back(record);
    }
    if (_frames.empty())
        return;
    // Moves the frames so that the smallest offsets become 0, which can only be done once all
    // frames are known. Offsets 10 and 30 become 0 and 20, and _offset keeps the 10 removed.
    for (FrameRecord& record : _frames)
    {
        record.innerX -= extent.minInnerX;
        record.bottom -= extent.minBottom;
    }
    // The box holds the widest frame at the rightmost offset, so it can be larger than strictly
    // needed. Frames at 10 with width 50 and at 30 with width 20 give 50 + 30 - 10 = 70, hence a
    // side of 128.
    _textureWidth = TextureSide(path, extent.maxWidth + extent.maxInnerX - extent.minInnerX);
    _textureHeight = TextureSide(path, extent.maxHeight + extent.maxBottom - extent.minBottom);
    _frameCount = int(_frames.size());
    _offset = IPoint(extent.minInnerX, extent.minBottom);
}

void SheetDataProvider::Load()
{
    // A failed load leaves no pixels, so the next call tries again.
    if (_image.HasPixels())
        return;
    ImageLoader(&_image, _path + ".png").Load();
    // The copy and the hit test address pixels as four bytes with alpha last, so other formats are
    // converted first.
    if (_image.HasPixels() && _image.pixelType != PIXEL_8888)
        _image.ConvertTo(PIXEL_8888, false);
    // The pixel buffer must really cover the stated dimensions, because FrameInImage checks
    // rectangles against width and height only.
    if (_image.HasPixels() && (_image.bytesPerPixel != 4 || _image.pixels.size() < _image.ExpectedSize()))
    {
        WriteError("Cannot use the frames picture " + _path + ".png");
        _image.ReleasePixels();
    }
}

void SheetDataProvider::Unload()
{
    _image.ReleasePixels();
}

// The sheet has no per-frame decoding, so this succeeds for any index; a bad index is caught by
// FrameInImage.
bool SheetDataProvider::DecodeFrame(int)
{
    return true;
}

// Returns null for a bad index, a missing picture or a rectangle outside the picture or the box.
// Callers can index pixels with the record without further range checks.
const SheetDataProvider::FrameRecord* SheetDataProvider::FrameInImage(int index)
{
    if (index < 0 || index >= int(_frames.size()))
        return nullptr;
    Load();
    if (!_image.HasPixels())
        return nullptr;
    const FrameRecord& record = _frames[size_t(index)];
    // The description's rectangle must lie in the picture and its place in the box.
    if (record.x < 0 || record.y < 0 || record.width < 0 || record.height < 0 ||
        record.x + record.width > _image.width || record.y + record.height > _image.height ||
        !InsideBox(record.innerX, record.bottom, record.width, record.height, _textureWidth, _textureHeight))
        return nullptr;
    return &record;
}

void SheetDataProvider::CopyFrame(int index, uint8_t* destination, int pitch)
{
    Load();
    // Clearing comes before the frame lookup, so a refused frame leaves a transparent box instead
    // of the previous picture.
    ClearDestination(destination, pitch, _textureWidth, _textureHeight);
    const FrameRecord* record = FrameInImage(index);
    if (!record)
        return;
    const size_t sourcePitch = size_t(_image.width) * 4;
    // The record's y counts from the top but the picture is stored bottom-up, so the copy starts
    // at the frame's lowest row. With picture height 256, y 20 and height 30, that is row 256 - 20
    // - 30 = 206.
    const uint8_t* source =
        _image.pixels.data() + size_t(_image.height - record->y - record->height) * sourcePitch + size_t(record->x) * 4;
    uint8_t* target = destination + size_t(record->bottom) * size_t(pitch) + size_t(record->innerX) * 4;
    for (int row = 0; row < record->height; ++row)
    {
        std::memcpy(target, source, size_t(record->width) * 4);
        source += sourcePitch;
        target += pitch;
    }
}

bool SheetDataProvider::HitTest(int index, int x, int y)
{
    const FrameRecord* record = FrameInImage(index);
    if (!record)
        return false;
    if (x < record->innerX || y < record->bottom || x >= record->innerX + record->width ||
        y >= record->bottom + record->height)
        return false;
    // Undoes the placement made by CopyFrame: the box offset is taken off and the position in the
    // sheet is added.
    const int column = x + record->x - record->innerX;
    // With the picture height 256, y 20, height 30 and bottom 60, the box row 60 maps to picture
    // row 206, the row CopyFrame starts from.
    const int row = _image.height + y - record->y - record->height - record->bottom;
    return _image.pixels[(size_t(row) * _image.width + size_t(column)) * 4 + 3] != 0;
}

int64_t SheetDataProvider::GetMemorySize() const
{
    int64_t size = int64_t(sizeof(*this));
    if (_image.HasPixels())
        size += int64_t(_image.bytesPerPixel) * _image.width * _image.height;
    return size;
}

// ---------------------------------------------------------------------------------------------
// JPEG pair provider

// The decompressor with a memory source over one frame's bytes. A fatal error of the library
// returns to the decode's recovery point (no C++ exception crosses libjpeg's C frames).
struct AnimDataProvider::Decoder
{
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    jpeg_source_mgr source;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];

    // libjpeg requires that this function does not return. It saves the text for the caller's log,
    // then jumps to the setjmp in Decode.
    static void OnError(j_common_ptr common)
    {
        auto* decoder = reinterpret_cast<Decoder*>(common->client_data);
        (*common->err->format_message)(common, decoder->message);
        std::longjmp(decoder->jump, 1);
    }
    // Warnings and trace messages are dropped, so data that libjpeg can recover from still counts
    // as decoded.
    static void OnMessage(j_common_ptr, int) {}
    static void InitSource(j_decompress_ptr) {}
    static void TermSource(j_decompress_ptr) {}
    // The frame's bytes are all there is: a request for more is a broken stream.
    static boolean FillInput(j_decompress_ptr info)
    {
        info->err->msg_code = JERR_INPUT_EOF;
        (*info->err->error_exit)(reinterpret_cast<j_common_ptr>(info));
        // Not reached, since error_exit jumps away; the return only satisfies the signature.
        return FALSE;
    }
    // Skips inside the frame's bytes only.
    static void SkipInput(j_decompress_ptr info, long count)
    {
        if (count <= 0)
            return;
        jpeg_source_mgr* source = info->src;
        // FillInput does not come back, so the subtraction below cannot go under zero.
        if (size_t(count) > source->bytes_in_buffer)
            FillInput(info);
        source->next_input_byte += count;
        source->bytes_in_buffer -= size_t(count);
    }

    Decoder()
    {
        std::memset(&info, 0, sizeof(info));
        info.err = jpeg_std_error(&errors);
        errors.error_exit = OnError;
        errors.emit_message = OnMessage;
        message[0] = 0;
        jpeg_create_decompress(&info);
        // OnError gets back to this object through client_data, as libjpeg hands it only the C
        // structure.
        info.client_data = this;
        source.init_source = InitSource;
        source.fill_input_buffer = FillInput;
        source.skip_input_data = SkipInput;
        source.resync_to_restart = jpeg_resync_to_restart;
        source.term_source = TermSource;
        source.next_input_byte = nullptr;
        source.bytes_in_buffer = 0;
        info.src = &source;
    }
    ~Decoder() { jpeg_destroy_decompress(&info); }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // Writes decoded row r to buffer row (height - r - 1). False on a broken stream or a size
    // other than the frame's. Nothing with a destructor lives between setjmp and the end.
    bool Decode(const std::vector<uint8_t>& bytes, bool isGray, int width, int height, uint8_t* buffer)
    {
        // Checked before setjmp, while there is no decoding under way to abort.
        if (bytes.empty())
        {
            std::snprintf(message, sizeof(message), "empty stream");
            return false;
        }
        // setjmp returns 0 on the direct call and 1 after a jump from OnError. Aborting resets
        // libjpeg's state, so the same object can take the next frame.
        if (setjmp(jump))
        {
            jpeg_abort_decompress(&info);
            return false;
        }
        source.next_input_byte = bytes.data();
        source.bytes_in_buffer = bytes.size();
        jpeg_read_header(&info, TRUE);
        // Set between reading the header, which fills in defaults, and starting the decompression,
        // which fixes the output format. The fourth byte of BGRX is filler that DecodeFrame
        // replaces with the alpha.
        info.out_color_space = isGray ? JCS_GRAYSCALE : JCS_EXT_BGRX;
        jpeg_start_decompress(&info);
        const int components = isGray ? 1 : 4;
        // The buffer was sized from the index, not from the JPEG, so a differing picture has to be
        // refused before any row is written.
        if (int(info.output_width) != width || int(info.output_height) != height ||
            info.output_components != components)
        {
            std::snprintf(message, sizeof(message), "picture size differs from the index");
            jpeg_abort_decompress(&info);
            return false;
        }
        const size_t rowBytes = size_t(width) * size_t(components);
        while (info.output_scanline < info.output_height)
        {
            // JPEG rows arrive from the top, so they are written from the end of the buffer. With
            // height 4, scanline 0 goes to row 3 and scanline 3 to row 0.
            JSAMPROW row = buffer + size_t(height - int(info.output_scanline) - 1) * rowBytes;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        return true;
    }
};

AnimDataProvider::AnimDataProvider(const std::string& path) : AnimationDataProvider(path)
{
    // The document's nodes point into this text, so both live outside the try block and the text
    // is declared first.
    std::string text;
    rapidxml::xml_document<char> document;
    try
    {
        text = ReadIndexText(path);
        Xml::ParseDocument(document, &text[0]);
    }
    catch (const rapidxml::parse_error& error)
    {
        WriteError(path + " index: " + error.what());
        throw std::runtime_error(error.what());
    }
    catch (const std::exception& error)
    {
        WriteError(error.what());
        // Rethrown unchanged after logging, so a caller sees the type that was raised.
        throw;
    }
    Node* root = document.first_node();
    if (!root || std::string(root->name(), root->name_size()) != "Frames")
        return;
    const int expected = IntAttr(root, "count");
    if (expected > 0 && expected < 100000)
        _frames.reserve(size_t(expected));
    _frameWidth = IntAttr(root, "frameWidth");
    _frameHeight = IntAttr(root, "frameHeight");
    if (const rapidxml::xml_attribute<char>* factor = root->first_attribute("fpsFactor"))
        _fpsFactor = ScanFloat(factor->value());

    Extent extent(99999);
    for (Node* node = root->first_node("frame"); node; node = node->next_sibling("frame"))
    {
        FrameRecord record;
        // The name is the stem of the frame's two files: Load adds "c.jpg" for color and "a.jpg"
        // for alpha.
        if (const rapidxml::xml_attribute<char>* name = node->first_attribute("name"))
            record.name = std::string(name->value(), name->value_size());
        const int innerY = IntAttr(node, "innerY");
        record.innerX = IntAttr(node, "innerX");
        record.height = IntAttr(node, "height");
        record.width = IntAttr(node, "width");
        // The check comes before the subtraction for bottom, which relies on bounded values.
        CheckFrame(path, _frameWidth, _frameHeight, {innerY, record.innerX, record.height, record.width});
        record.bottom = _frameHeight - record.height - innerY;
        extent.Add(record.innerX, record.bottom, record.width, record.height);
        _frames.push_back(std::move(record));
    }
    if (_frames.empty())
        return;
    // Same shift to a common origin as in the sheet form, so both providers report size and offset
    // alike.
    for (FrameRecord& record : _frames)
    {
        record.innerX -= extent.minInnerX;
        record.bottom -= extent.minBottom;
    }
    _textureWidth = TextureSide(path, extent.maxWidth + extent.maxInnerX - extent.minInnerX);
    _textureHeight = TextureSide(path, extent.maxHeight + extent.maxBottom - extent.minBottom);
    _frameCount = int(_frames.size());
    _offset = IPoint(extent.minInnerX, extent.minBottom);
}

// Defined here, after Decoder, so that the type is complete where _decoder is destroyed.
AnimDataProvider::~AnimDataProvider() = default;

bool AnimDataProvider::IsFolderForm() const
{
    Core::FileReader reader(_path + "_anim/index.xml", false);
    return reader.IsOpen();
}

// Either all frames and the decoder are ready afterwards or nothing is kept. Only packed bytes are
// read here; decoding waits for DecodeFrame.
void AnimDataProvider::Load()
{
    if (_isLoaded)
        return;
    try
    {
        if (IsFolderForm())
        {
            for (FrameRecord& record : _frames)
            {
                const std::string base = _path + "_anim/" + record.name;
                if (!ReadWholeReader(base + "c.jpg", record.colorJpeg))
                    throw std::runtime_error("cannot read " + base + "c.jpg");
                if (!ReadWholeReader(base + "a.jpg", record.alphaJpeg))
                    throw std::runtime_error("cannot read " + base + "a.jpg");
            }
        }
        else
        {
            ZipArchive archive(_path + ".anim");
            // Frames may name the same entries: together they read no more than deflate could
            // give from the whole archive, whatever their count.
            std::error_code error;
            const uintmax_t archiveSize = std::filesystem::file_size(Platform::ResolvePath(_path + ".anim"), error);
            // An archive of 1000 bytes may yield 1,032,000 bytes in all. If its size cannot be
            // found the budget is 0, and the first frame with any data fails.
            const uint64_t budget = error ? 0 : uint64_t(archiveSize) * MAX_DEFLATE_RATIO;
            uint64_t total = 0;
            for (FrameRecord& record : _frames)
            {
                archive.ReadFile(record.name + "c.jpg", record.colorJpeg, 0);
                archive.ReadFile(record.name + "a.jpg", record.alphaJpeg, 0);
                total += record.colorJpeg.size() + record.alphaJpeg.size();
                // Tested after each frame, so reading stops soon after the limit is passed instead
                // of after the whole list.
                if (total > budget)
                    throw std::runtime_error(_path + ".anim: frames read more than the archive holds");
            }
        }
        _decoder.reset(new Decoder());
    }
    catch (const std::exception& error)
    {
        WriteError(error.what());
        // Frames read before the failure are dropped, and _isLoaded stays false so a later call
        // starts afresh. Swapping with an empty vector frees the memory, which clear() need not
        // do.
        for (FrameRecord& record : _frames)
        {
            std::vector<uint8_t>().swap(record.colorJpeg);
            std::vector<uint8_t>().swap(record.alphaJpeg);
        }
        // Whatever was caught leaves as std::runtime_error, so callers meet one type.
        throw std::runtime_error(error.what());
    }
    _isLoaded = true;
}

void AnimDataProvider::Unload()
{
    if (!_isLoaded)
        return;
    std::vector<uint8_t>().swap(_colorBuffer);
    std::vector<uint8_t>().swap(_alphaBuffer);
    for (FrameRecord& record : _frames)
    {
        std::vector<uint8_t>().swap(record.colorJpeg);
        std::vector<uint8_t>().swap(record.alphaJpeg);
    }
    _decoder.reset();
    // Forgetting the decoded frame makes EnsureDecoded load and decode again after an unload.
    _decodedFrame = -1;
    _isLoaded = false;
}

bool AnimDataProvider::DecodeFrame(int index)
{
    if (index < 0 || index >= int(_frames.size()))
        return false;
    try
    {
        Load();
    }
    catch (const std::exception&)
    {
        return false; // logged by Load
    }
    const FrameRecord& record = _frames[size_t(index)];
    // Recorded before the outcome is known. A frame that fails in the decoder then counts as
    // handled, and its cleared pixels are reused instead of being decoded again on each call.
    _decodedFrame = index;
    const size_t pixels = size_t(std::max(record.width, 0)) * size_t(std::max(record.height, 0));
    // Huffman-coded JPEG data holds at most 512 pixels a byte: a frame larger than its files can
    // hold is refused before its buffers are made.
    if (pixels / MAX_PIXELS_PER_JPEG_BYTE > std::min(record.colorJpeg.size(), record.alphaJpeg.size()))
    {
        WriteError("jpeg decoding failed: " + _path + " frame " + record.name + ": frame larger than its data");
        // The emptied buffer no longer matches the frame's size, which is how EnsureDecoded sees
        // that there is nothing to show.
        std::vector<uint8_t>().swap(_colorBuffer);
        return false;
    }
    _colorBuffer.resize(pixels * 4);
    _alphaBuffer.resize(pixels);
    // Color is decoded before alpha and a failure stops there, so the logged message belongs to
    // the picture that broke.
    if (!_decoder->Decode(record.colorJpeg, false, record.width, record.height, _colorBuffer.data()) ||
        !_decoder->Decode(record.alphaJpeg, true, record.width, record.height, _alphaBuffer.data()))
    {
        WriteError("jpeg decoding failed: " + _path + " frame " + record.name + ": " + _decoder->message);
        // A broken frame shows as nothing rather than as stale pixels.
        std::fill(_colorBuffer.begin(), _colorBuffer.end(), uint8_t(0));
        return false;
    }
    // Alpha takes the filler byte of each pixel: pixel 2 gets its alpha at byte 11.
    for (size_t i = 0; i < pixels; ++i)
        _colorBuffer[4 * i + 3] = _alphaBuffer[i];
    return true;
}

// True means the color buffer has this frame's size and can be indexed by its record, not that
// decoding succeeded. A broken frame passes here with all its pixels zero.
bool AnimDataProvider::EnsureDecoded(int index)
{
    if (index < 0 || index >= int(_frames.size()))
        return false;
    const FrameRecord& record = _frames[size_t(index)];
    const size_t size = size_t(std::max(record.width, 0)) * size_t(std::max(record.height, 0)) * 4;
    if (index == _decodedFrame && _colorBuffer.size() == size)
        return true;
    // The result is ignored on purpose of the test below: the index and buffer size tell a cleared
    // frame, which can be copied, from one without a buffer.
    DecodeFrame(index);
    return _decodedFrame == index && _colorBuffer.size() == size;
}

void AnimDataProvider::CopyFrame(int index, uint8_t* destination, int pitch)
{
    const bool isDecoded = EnsureDecoded(index);
    // Done even when decoding failed, so the destination does not keep an earlier frame.
    ClearDestination(destination, pitch, _textureWidth, _textureHeight);
    if (!isDecoded)
        return;
    const FrameRecord& record = _frames[size_t(index)];
    if (!InsideBox(record.innerX, record.bottom, record.width, record.height, _textureWidth, _textureHeight))
        return;
    // Decoded rows are packed without gaps, so the source moves by the frame's width and the
    // target by the destination's pitch.
    const size_t rowBytes = size_t(record.width) * 4;
    const uint8_t* source = _colorBuffer.data();
    uint8_t* target = destination + size_t(record.bottom) * size_t(pitch) + size_t(record.innerX) * 4;
    for (int row = 0; row < record.height; ++row)
    {
        std::memcpy(target, source, rowBytes);
        source += rowBytes;
        target += pitch;
    }
}

bool AnimDataProvider::HitTest(int index, int x, int y)
{
    // This may decode and replace the frame held in the buffers, so testing one frame while
    // copying another makes each call decode again.
    if (!EnsureDecoded(index))
        return false;
    const FrameRecord& record = _frames[size_t(index)];
    if (x < record.innerX || y < record.bottom || x >= record.innerX + record.width ||
        y >= record.bottom + record.height)
        return false;
    // The buffer holds only the trimmed frame, so its place in the box is subtracted. With innerX
    // 20, bottom 60 and width 30, the point (25, 62) is pixel 2 * 30 + 5 = 65, whose alpha is byte
    // 263.
    const size_t pixel = size_t(y - record.bottom) * size_t(record.width) + size_t(x - record.innerX);
    return _colorBuffer[pixel * 4 + 3] != 0;
}

int64_t AnimDataProvider::GetMemorySize() const
{
    int64_t size = int64_t(sizeof(*this)) + (_decoder ? int64_t(sizeof(Decoder)) : 0);
    // Capacity is counted instead of size, since a buffer shrunk for a smaller frame keeps its
    // memory.
    size += int64_t(_colorBuffer.capacity() + _alphaBuffer.capacity());
    for (const FrameRecord& record : _frames)
        size += int64_t(record.colorJpeg.capacity() + record.alphaJpeg.capacity() + sizeof(FrameRecord));
    return size;
}
} // namespace Render
