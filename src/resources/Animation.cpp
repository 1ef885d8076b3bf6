/*
 * Plays a frame animation described by an XML element. The frames come from one of three sources:
 * a grid inside one texture, a list of separate image files, or a texture sheet. The constructor
 * picks the source, settles the playable span from _firstFrame to _lastFrame and reads the
 * playback flags. Update then turns elapsed time into frame steps through SetCurrentFrame, which
 * caches what a grid or sheet needs for drawing, and Draw shows the current frame, blended with
 * the next one if a blend mode is set. Textures and sheets come from the resource registry and are
 * held as plain pointers.
 */
#include "resources/Animation.h"

#include "Core/DiskAccess.h"
#include "Core/StringUtils.h"
#include "Core/Xml.h"
#include "render/DrawFunctions.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"
#include "resources/TextureSheet.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <rapidxml.hpp>

#include <cctype>
#include <cmath>
#include <utility>

namespace Render
{
namespace
{
typedef rapidxml::xml_node<char> Node;

// Null means that the attribute is absent, which lets callers tell that from an empty value. The
// node itself must not be null.
const char* AttrValue(const Node* node, const char* name)
{
    const rapidxml::xml_attribute<char>* attribute = node->first_attribute(name);
    return attribute ? attribute->value() : nullptr;
}

// "%d": false when the attribute is missing; 0 when it does not parse.
bool ReadScanInt(const Node* node, const char* name, int& out)
{
    // A missing attribute leaves out untouched, so the value the caller set beforehand serves as
    // the default.
    const char* value = AttrValue(node, name);
    if (!value)
        return false;
    out = ScanInt(value);
    return true;
}

bool ReadBool(const Node* node, const char* name)
{
    return StringToBool(AttrValue(node, name));
}

// The leading decimal digits of a frame file's number; 0 when there are none.
int LeadingNumber(const std::string& text)
{
    int number = 0;
    for (char c : text)
    {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            break;
        // Growth stops at nine digits: the largest result is 99999999 * 10 + 9 = 999999999, which
        // fits an int however long the digit run is.
        if (number < 100000000)
            number = number * 10 + (c - '0');
    }
    return number;
}

std::string FileNameOf(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
} // namespace

Animation::Animation(rapidxml::xml_node<char>* element)
{
    if (!element)
        return;
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();

    _id = Xml::NodeStringAttr(element, "id");
    _group = Xml::NodeStringAttr(element, "group");
    ReadScanInt(element, "alphaBlend", _blendMode);

    bool convert = true;
    uint8_t pixelType = 0;
    if (const char* type = AttrValue(element, "pixelType"))
        pixelType = static_cast<uint8_t>(ReadPixelType(type, convert));

    // The sources are tried in the order texture, path, sheetId, and the presence of the attribute
    // decides. If the named texture is not found, the other two are not tried.
    if (const char* textureName = AttrValue(element, "texture"))
    {
        _texture = registry.GetTexture(textureName, true);
        if (_texture)
        {
            _texture->SetPixelType(pixelType);
            _texture->SetConvertFlag(convert);
        }
    }
    else if (const char* pathValue = AttrValue(element, "path"))
    {
        const std::string path = pathValue;
        // With "run.xml" present, the path "run" means a sheet described there with its image in
        // "run.png"; otherwise it is a folder of PNG frames.
        if (FileExists(path + ".xml"))
            ReadSheet(registry.GetSheetByPath(path + ".xml", path + ".png", _group, pixelType, convert));
        else
            ReadFrameList(path, Xml::NodeStringAttr(element, "basename"), pixelType, convert);
    }
    else if (const char* sheetId = AttrValue(element, "sheetId"))
    {
        // The sheet must be read first, because the range limits below are checked against its
        // frame count.
        ReadSheet(registry.GetSheet(sheetId, _group));
        int value = 0;
        if (ReadScanInt(element, "first_frame", value))
            _rangeFirst = value >= 0 && value <= _sheetFrameCount - 1 ? value : 0;
        if (ReadScanInt(element, "last_frame", value))
            _rangeLast = value >= 0 && value <= _sheetFrameCount - 1 ? value : _sheetFrameCount - 1;
        if (HasRange())
        {
            // Frame numbers stay those of the sheet while the count covers just the range. In a
            // sheet of 10 frames, first_frame 3 and last_frame 6 give a count of 4 and a span of 3
            // to 6.
            _frameCount = _rangeLast - _rangeFirst + 1;
            _firstFrame = FirstFrameRule(0);
            _lastFrame = LastFrameRule(_rangeLast - _rangeFirst);
        }
    }

    for (Node* child = element->first_node(); child; child = child->next_sibling())
    {
        const std::string name(child->name(), child->name_size());
        if (name == "frames")
        {
            // Frame size and count are taken from the file for a grid alone; the other sources get
            // them from their images. A 64 pixel frame in a 256 pixel wide image gives a U size of
            // 0.25.
            if (_texture)
            {
                ReadScanInt(child, "width", _frameWidth);
                ReadScanInt(child, "height", _frameHeight);
                ReadScanInt(child, "count", _frameCount);
                const IRect image = _texture->GetImageRect();
                _frameUSize = image.width > 0 ? float(_frameWidth) / float(image.width) : 0.0f;
                _frameVSize = image.height > 0 ? float(_frameHeight) / float(image.height) : 0.0f;
            }
            int value = 0;
            // These come after the count because the rules check against it. With a range the
            // numbers are relative to its start: in the range 3 to 6, last="2" gives 5 and
            // first="1" gives 4.
            if (ReadScanInt(child, "last", value))
                _lastFrame = LastFrameRule(value);
            if (ReadScanInt(child, "first", value))
                _firstFrame = FirstFrameRule(value);
        }
        else if (name == "playback")
        {
            Xml::NodeTryBoolAttr(child, "play", playing);
            if (ReadBool(child, "loop"))
                _playbackFlags |= FLAG_LOOP;
            // Playback runs forward unless the attribute is present and false.
            if (AttrValue(child, "forward") && !ReadBool(child, "forward"))
                _playbackFlags |= FLAG_REVERSED;
            if (const char* fps = AttrValue(child, "fps"))
                _frameTime = 1.0f / ScanFloat(fps);
            if (ReadBool(child, "pingpong"))
                _playbackFlags |= FLAG_PINGPONG;
        }
    }

    // Start one frame off the shown one so that the frame's rectangle is always computed.
    if (_playbackFlags & FLAG_REVERSED)
    {
        _direction = -1;
        _currentFrame = _lastFrame + 1;
        SetCurrentFrame(_lastFrame);
    }
    else
    {
        _direction = 1;
        _currentFrame = _firstFrame - 1;
        SetCurrentFrame(_firstFrame);
    }
}

Animation::Animation(const Animation& other) = default;

Animation::~Animation() = default;

// The copy starts at the same frame, time and direction and refers to the same textures and sheet;
// no image is loaded again.
boost::shared_ptr<Animation> Animation::Clone() const
{
    return boost::make_shared<Animation>(*this);
}

void Animation::ReadSheet(TextureSheet* sheet)
{
    _sheet = sheet;
    if (!_sheet)
        return;
    _frameCount = _sheetFrameCount = _sheet->GetFrameCount();
    if (_frameCount > 0)
    {
        _firstFrame = HasRange() ? _rangeFirst : 0;
        _lastFrame = LastFrameRule(_frameCount - 1);
        // This frame is fetched for its size, which then applies to all frames of the sheet when
        // they are drawn.
        _sheetFrame = _sheet->GetFrame(_currentFrame);
        if (_sheetFrame)
        {
            const IRect rect = _sheetFrame->GetBitmapRect();
            _frameWidth = rect.width;
            _frameHeight = rect.height;
        }
    }
}

void Animation::ReadFrameList(const std::string& path, const std::string& basename, uint8_t pixelType, bool convert)
{
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    const std::vector<std::string> files =
        ListFiles(path + "/" + basename + "*.png", FileAttributeFilter().ExcludeDirectories());
    if (files.empty())
        return;

    auto fetch = [&](const std::string& file)
    {
        // In a group, the file is registered under its own path first, so that the lookup below
        // finds it as a member of that group.
        if (!_group.empty())
            registry.AddTexture(file, file, _group, false, false);
        return registry.GetTexture(file, true);
    };

    if (!basename.empty())
    {
        // Sorting by number puts "run_2.png" before "run_10.png", which plain text order would
        // swap. For basename "run_", the file "run_10.png" is cut to "10" and gets the key 10.
        std::vector<std::pair<int, Texture*>> numbered;
        for (const std::string& file : files)
        {
            std::string name = RemoveExtension(FileNameOf(file));
            StripPrefix(name, basename.c_str());
            numbered.emplace_back(LeadingNumber(name), fetch(file));
        }
        // The sort is stable and compares numbers alone, so files with equal numbers keep the
        // order in which they were listed.
        std::stable_sort(numbered.begin(), numbered.end(),
                         [](const std::pair<int, Texture*>& a, const std::pair<int, Texture*>& b)
                         { return a.first < b.first; });
        for (const auto& frame : numbered)
            _frameTextures.push_back(frame.second);
    }
    else
    {
        for (const std::string& file : files)
            _frameTextures.push_back(fetch(file));
    }

    for (Texture* texture : _frameTextures)
    {
        // A texture that could not be fetched keeps its empty slot, so a frame number remains an
        // index into the list; drawing skips such slots.
        if (!texture)
            continue;
        texture->SetPixelType(pixelType);
        texture->SetConvertFlag(convert);
        // Textures that belong to a group are not uploaded here. Of the others, those found by
        // basename are uploaded at once, the rest just when they are empty.
        if (texture->GetGroup().empty() && (!basename.empty() || texture->IsEmpty()))
            texture->Upload(true);
    }

    _frameCount = static_cast<int>(files.size());
    if (Texture* first = _frameTextures.front())
    {
        IRect rect = first->GetBitmapRect();
        // The first image sets the size for all frames, so it is loaded now if its size is not
        // known yet.
        if (rect.width == 0 || rect.height == 0)
        {
            first->LoadImage(first->GetPath());
            rect = first->GetBitmapRect();
        }
        _frameWidth = rect.width;
        _frameHeight = rect.height;
    }
    _firstFrame = HasRange() ? _rangeFirst : 0;
    _lastFrame = LastFrameRule(_frameCount - 1);
}

// Turns a requested first frame into a valid one. With a range, n counts from the range's start; a
// number outside falls back to the first frame.
int Animation::FirstFrameRule(int n) const
{
    if (HasRange())
    {
        const int first = _rangeFirst + n;
        return first >= _rangeFirst && first <= _rangeLast ? first : _rangeFirst;
    }
    return n >= 0 && n <= _frameCount - 1 ? n : 0;
}

// The counterpart for the last frame falls back to the end instead. With no frames at all it gives
// -1, which makes the span empty, and SetCurrentFrame then does nothing.
int Animation::LastFrameRule(int n) const
{
    if (HasRange())
    {
        const int last = _rangeFirst + n;
        return last >= _rangeFirst && last <= _rangeLast ? last : _rangeLast;
    }
    return n >= 0 && n <= _frameCount - 1 ? n : _frameCount - 1;
}

FRect Animation::GridRect(int k) const
{
    if (!_texture || _frameWidth <= 0)
        return FRect();
    const int perRow = _texture->GetBitmapRect().width / _frameWidth;
    const IRect image = _texture->GetImageRect();
    if (perRow <= 0 || image.width <= 0 || image.height <= 0)
        return FRect();
    int x = k * _frameWidth;
    int rowOffset = 0;
    // The frame does not fit in the first row, so it moves to a later one. For 64x64 frames in a
    // 256x256 image, k = 6 gives x = 64 * (2 % 4) = 128 and a row offset of (2 / 4 + 1) * 64 = 64.
    if (image.width - _frameWidth < x)
    {
        x = _frameWidth * ((k - perRow) % perRow);
        rowOffset = ((k - perRow) / perRow + 1) * _frameHeight;
    }
    FRect rect;
    rect.xStart = float(x) / float(image.width);
    rect.xEnd = rect.xStart + _frameUSize;
    // V is 1 at the top edge and falls downwards, so a row offset of 64 in a height of 256 puts
    // the frame's top at 0.75.
    rect.yEnd = 1.0f - float(rowOffset) / float(image.height);
    rect.yStart = rect.yEnd - _frameVSize;
    return rect;
}

int Animation::GetNextFrame() const
{
    int next = _currentFrame + _direction;
    if (next > _lastFrame)
        next = _firstFrame;
    if (next < _firstFrame)
        next = _lastFrame;
    return next;
}

void Animation::SetCurrentFrame(int n)
{
    // A number below the range is taken as relative to it: in the range 3 to 6, 1 means frame 4.
    if (HasRange() && n < _rangeFirst)
        n += _rangeFirst;
    // An empty playing range has no frame to show.
    const int size = _lastFrame - _firstFrame + 1;
    if (size <= 0)
        return;
    // Folds the number into the span in one step by rounding the number of whole spans up. For a
    // span of 3 to 6 the size is 4, so 8 becomes 8 - ((2 + 3) / 4) * 4 = 4.
    if (n < _firstFrame)
        n += ((_firstFrame - n + size - 1) / size) * size;
    if (n > _lastFrame)
        n -= ((n - _lastFrame + size - 1) / size) * size;
    if (n == _currentFrame)
        return;
    // Must be set before GetNextFrame, which counts from it.
    _currentFrame = n;
    const int next = GetNextFrame();
    if (_sheet)
    {
        _sheetFrame = _sheet->GetFrame(n);
        // The next frame is looked up just for blending, since blend mode 0 gives it no weight in
        // Draw. A frame list needs no caching here because DrawFrame indexes it directly.
        if (_blendMode != 0)
            _nextSheetFrame = _sheet->GetFrame(next);
    }
    if (_texture)
    {
        _frameRect = GridRect(n);
        if (_blendMode != 0)
            _nextFrameRect = GridRect(next);
    }
}

void Animation::Play(bool play)
{
    playing = play;
    // -1 marks a clock that has not started: the next Update sets it to 0 and ignores its dt.
    // Starting and stopping both rewind, and the direction is restored because playback may have
    // reversed it.
    _time = -1.0f;
    if (_playbackFlags & FLAG_REVERSED)
    {
        _direction = -1;
        SetCurrentFrame(_lastFrame);
    }
    else
    {
        _direction = 1;
        SetCurrentFrame(_firstFrame);
    }
}

void Animation::SetLoop(bool on)
{
    if (on)
        _playbackFlags |= FLAG_LOOP;
    else
        _playbackFlags &= ~FLAG_LOOP;
}

void Animation::Update(float dt)
{
    if (!playing)
        return;
    _isWrapped = false;
    _time = _time == -1.0f ? 0.0f : _time + dt;
    // Without a frame rate (or with one too high to count) the shown frame stays.
    if (!(_frameTime > 0.0f))
        return;
    // A long dt can cover several frames: with a frame time of 0.1, a clock at 0.25 steps twice
    // and keeps 0.05.
    while (_frameTime <= _time)
    {
        const float left = _time - _frameTime;
        // When the clock is so large that subtracting a frame time no longer changes the float,
        // the loop would never end, so the clock is reset.
        if (!(left < _time))
        {
            _time = 0.0f;
            break;
        }
        _time = left;
        const int c = _direction;
        const int d = _currentFrame;
        if (d + c > _lastFrame)
        {
            // Values 6 and 7 turn round at both ends and so keep going. Value 2 turns here and
            // stops once it is back at the first frame: a span of 0 to 2 shows 0, 1, 2, 1, 0.
            // Value 3 does the reverse, 4 wraps past the last frame, 5 past the first, and other
            // values stop at the end they reach.
            if (_playbackFlags == 2 || _playbackFlags == 6 || _playbackFlags == 7)
            {
                _direction = -c;
                _isWrapped = true;
            }
            else if (_playbackFlags == 4)
                _isWrapped = true;
            else
                playing = false;
        }
        else if (d + c < _firstFrame)
        {
            if (_playbackFlags == 3 || _playbackFlags == 6 || _playbackFlags == 7)
            {
                _direction = -c;
                _isWrapped = true;
            }
            else if (_playbackFlags == 5)
                _isWrapped = true;
            else
                playing = false;
        }
        // Uses the direction after a possible turn, so the end frame is not shown twice. A stopped
        // animation stays on the frame it reached.
        if (playing)
            SetCurrentFrame(d + _direction);
    }
}

// The share p of the frame time that has passed sets the weights. Mode 1 fades evenly; modes 2 and
// 4 hold the current frame until 0.5 and 0.8 and then fade, so 0.75 and 0.9 give half each; mode 3
// uses cosine and sine, about 0.71 each at the middle. Other modes show the current frame alone.
void Animation::BlendWeights(int blendMode, float p, float& current, float& next)
{
    current = 1.0f;
    next = 0.0f;
    switch (blendMode)
    {
    case 1:
        current = 1.0f - p;
        next = p;
        break;
    case 2:
        if (p > 0.5f)
        {
            current = (1.0f - p) * 2.0f;
            next = 1.0f - current;
        }
        break;
    case 3:
    {
        const float a = p * 1.5707964f;
        current = std::cos(a);
        next = std::sin(a);
        break;
    }
    case 4:
        if (p > 0.8f)
        {
            current = (1.0f - p) * 5.0f;
            next = 1.0f - current;
        }
        break;
    default:
        break;
    }
}

// The position is kept, so later calls of Draw without an argument use it too.
void Animation::Draw(const IPoint& position)
{
    _position = position;
    Draw();
}

void Animation::Draw()
{
    if (_sheet == nullptr && _texture == nullptr && _frameTextures.empty())
        return;
    const float p = _frameTime > 0.0f ? _time / _frameTime : 0.0f;
    float weights[2];
    BlendWeights(_blendMode, p, weights[0], weights[1]);
    IPoint origin = _position;
    int width = _frameWidth;
    if (_isMirrored)
    {
        // Mirroring starts at the right edge and draws with a negative width: x = 100 and width 32
        // become 132 and -32, covering the same area.
        origin.x += _frameWidth;
        width = -_frameWidth;
    }
    for (int i = 0; i < 2; ++i)
    {
        if (!(weights[i] > 0.0f))
            continue;
        // A frame of full weight is drawn without an alpha change; for a faded one, BeginAlpha and
        // EndAlpha must stay paired.
        const bool isFaded = weights[i] < 1.0f;
        if (isFaded)
            BeginAlpha(weights[i]);
        DrawFrame(i == 1, origin, width);
        if (isFaded)
            EndAlpha();
    }
}

void Animation::DrawFrame(bool isNext, const IPoint& origin, int width)
{
    const IRect target(origin.x, origin.y, width, _frameHeight);
    if (_texture)
    {
        _texture->DrawRectFloat(float(target.x), float(target.y), float(target.width), float(target.height),
                                isNext ? _nextFrameRect : _frameRect);
    }
    else if (!_frameTextures.empty())
    {
        const int index = isNext ? GetNextFrame() : _currentFrame;
        // The index is checked because the span can be empty or a slot without a texture.
        if (index >= 0 && index < static_cast<int>(_frameTextures.size()) && _frameTextures[index])
            _frameTextures[index]->DrawRect(target, 0.0f, 1.0f, 0.0f, 1.0f);
    }
    else if (_sheet && _sheetFrame)
    {
        Texture* frame = isNext ? _nextSheetFrame : _sheetFrame;
        if (frame)
            frame->DrawRect(target, 0.0f, 1.0f, 0.0f, 1.0f);
    }
}

// Sources are checked in the same order as in DrawFrame. For a grid the result is the whole
// texture, not the cell of the current frame.
Texture* Animation::GetCurrentTexture() const
{
    if (_texture)
        return _texture;
    if (!_frameTextures.empty())
    {
        if (_currentFrame >= 0 && _currentFrame < static_cast<int>(_frameTextures.size()))
            return _frameTextures[_currentFrame];
        return nullptr;
    }
    return _sheetFrame;
}

// Returns 1 if a texture was bound and 0 if there is none to bind.
int Animation::Bind(int stage, int combine)
{
    Texture* texture = GetCurrentTexture();
    if (!texture)
        return 0;
    texture->Bind(stage, combine);
    return 1;
}

// For a frame list the mode goes to all textures, for a sheet to that of the current frame.
void Animation::SetClampMode(bool clamp)
{
    if (_texture)
        _texture->SetClampMode(clamp);
    else if (!_frameTextures.empty())
    {
        for (Texture* texture : _frameTextures)
            if (texture)
                texture->SetClampMode(clamp);
    }
    else if (_sheetFrame)
        _sheetFrame->SetClampMode(clamp);
}

bool Animation::IsTransparentAt(int x, int y) const
{
    Texture* texture = GetCurrentTexture();
    return texture ? texture->IsTransparentAt(x, y) : false;
}

bool Animation::HasScale() const
{
    Texture* texture = GetCurrentTexture();
    return texture ? texture->HasScale() : false;
}

// Without a current texture both rectangles stay as they were passed in.
void Animation::ScaleRects(FRect& rect, FRect& uvRect) const
{
    if (Texture* texture = GetCurrentTexture())
        texture->ScaleRects(rect, uvRect);
}

void Animation::ScalePoint(FPoint& point) const
{
    if (Texture* texture = GetCurrentTexture())
        texture->ScalePoint(point);
}
} // namespace Render
