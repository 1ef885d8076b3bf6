/*
 * Turns "item" elements of the decorations file into drawable layers and writes them back as
 * attributes. BaseBeauty::Create reads the shared x and y, picks the layer class by the "t"
 * attribute and gives null when a needed value is absent or does not read. A static layer draws a
 * texture, an effect layer runs its own copy of a library particle effect, and a mesh layer moves
 * each grid vertex with an oscillator of its own. Messages can change a mesh layer's angle, speed
 * and grid size, and Save writes the values as they stand then.
 */
#include "game/tank/BeautyLayers.h"

#include "Core/Log.h"
#include "Core/Message.h"
#include "effects/EffectLibrary.h"
#include "game/data/GameInfo.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace
{
const char* SOURCE_FILE = ".\\src\\Beauty";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The attribute's text with surrounding blanks dropped; false when it is absent.
bool AttributeText(const Xml::Node* node, const char* name, std::string& text)
{
    if (!Xml::NodeReadStringAttr(node, name, text))
        return false;
    size_t begin = 0, end = text.size();
    // Trims from both ends: "  12 " gives begin 2 and end 4, so "12" is kept. A text of blanks
    // alone ends with begin equal to end and becomes empty, which both number readers refuse.
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    text = text.substr(begin, end - begin);
    return true;
}

void LogBadNumber(const char* name, const std::string& text)
{
    WriteMessage(std::string("Decorations.xml error: attribute '") + name + "' has a bad number '" + text + "'");
}

Render::Texture* FindTexture(const std::string& id, const char* what)
{
    // The registry would make an empty texture for an unknown id: ask first.
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    Render::Texture* texture = registry.HasTexture(id) ? registry.GetTexture(id, false) : nullptr;
    if (!texture)
        WriteMessage(std::string("Decorations.xml error: texture '") + id + "' of " + what + " wasn't found");
    return texture;
}
} // namespace

void DecorationAssert(bool condition, const std::string& message, int line)
{
    GameInfo::LogAssertion(condition, message, SOURCE_FILE, line);
}

// An absent attribute counts as success: present is false and out keeps the default the caller put
// there. A caller that requires the attribute must therefore check present as well as the result.
bool ReadDecorationInt(const Xml::Node* node, const char* name, int& out, bool& present)
{
    std::string text;
    present = AttributeText(node, name, text);
    if (!present)
        return true;
    // strtol reports overflow through errno and does not clear it on success, so a value left by
    // an earlier call would make a good number look out of range.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // A stop before the end refuses trailing text: "12px" stops at 'p' and "3.5" at '.'. The
    // explicit range matters where long is wider than int, and it keeps the cast below exact.
    if (text.empty() || *end != '\0' || errno == ERANGE || value < -2147483647L || value > 2147483647L)
    {
        LogBadNumber(name, text);
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

bool ReadDecorationFloat(const Xml::Node* node, const char* name, float& out, bool& present)
{
    std::string text;
    present = AttributeText(node, name, text);
    if (!present)
        return true;
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // strtof itself accepts "inf" and "nan" and returns infinity on overflow, as for "1e999"; the
    // finite check keeps such values out of positions, angles and times.
    if (text.empty() || *end != '\0' || !std::isfinite(value))
    {
        LogBadNumber(name, text);
        return false;
    }
    out = value;
    return true;
}

// Nothing is constructed until the checks of its kind have passed, so the layer constructors and
// their Draw methods can use the texture pointer without testing it for null.
BaseBeautyPtr BaseBeauty::Create(const Xml::Node* item, const std::string& unknownKindMessage)
{
    const std::string kind = Xml::NodeStringAttrOr(item, "t", "");
    bool present = false;
    IPoint position(0, 0);
    // Both coordinates are optional and stay 0 when absent. A bad x ends the test at once, so a
    // bad y is not reported in the same run.
    if (!ReadDecorationInt(item, "x", position.x, present) || !ReadDecorationInt(item, "y", position.y, present))
        return BaseBeautyPtr();
    if (kind == "static")
    {
        const bool hasTexture = Xml::NodeHasAttr(item, "texId");
        DecorationAssert(hasTexture, "Decorations.xml error: attribute 'textureId' of static texture wasn't found", 61);
        if (!hasTexture)
            return BaseBeautyPtr();
        const std::string id = Xml::NodeStringAttr(item, "texId");
        Render::Texture* texture = FindTexture(id, "static texture");
        if (!texture)
            return BaseBeautyPtr();
        return BaseBeautyPtr(new TextureBeauty(position, texture, id));
    }
    if (kind == "effect")
    {
        const bool hasName = Xml::NodeHasAttr(item, "name");
        DecorationAssert(hasName, "Decorations.xml error: attribute 'name' of effect wasn't found", 96);
        if (!hasName)
            return BaseBeautyPtr();
        // These defaults must match the values EffectBeauty::Save leaves out; if only one side
        // changed, a saved default would come back as another number.
        float minPause = 5.0f, maxPause = 10.0f;
        if (!ReadDecorationFloat(item, "minPause", minPause, present) ||
            !ReadDecorationFloat(item, "maxPause", maxPause, present))
            return BaseBeautyPtr();
        return BaseBeautyPtr(new EffectBeauty(position, Xml::NodeStringAttr(item, "name"), minPause, maxPause));
    }
    if (kind == "mesh")
    {
        WaterPlantBeauty::Settings settings;
        if (!ReadDecorationFloat(item, "timeScale", settings.timeScale, present))
            return BaseBeautyPtr();
        if (!present)
            settings.timeScale = 1.0f;
        const bool hasTexture = Xml::NodeHasAttr(item, "texId");
        DecorationAssert(hasTexture, "Decorations.xml error: attribute 'textureId' of mesh wasn't found", 140);
        bool complete = hasTexture;
        // Each row fills exactly one of the two value pointers, and that choice selects the float
        // or the int reader in the loop. A row with both null would dereference a null int
        // pointer.
        const struct
        {
            const char* attribute;
            const char* message;
            float* floatValue;
            int* intValue;
        } required[] = {
            {"maxShift", "Decorations.xml error: attribute 'maxShift' of mesh wasn't found", &settings.maxShift,
             nullptr},
            {"meshW", "Decorations.xml error: attribute 'meshWidth' of mesh wasn't found", nullptr, &settings.meshW},
            {"meshH", "Decorations.xml error: attribute 'meshHeight' of mesh wasn't found", nullptr, &settings.meshH},
            {"angle", "Decorations.xml error: attribute 'angle' of mesh wasn't found", &settings.angle, nullptr},
        };
        for (const auto& entry : required)
        {
            const bool ok = entry.floatValue ? ReadDecorationFloat(item, entry.attribute, *entry.floatValue, present)
                                             : ReadDecorationInt(item, entry.attribute, *entry.intValue, present);
            if (!ok)
                return BaseBeautyPtr();
            // A missing attribute only clears complete, so one load reports all the missing ones
            // together. A number that does not read gives up at once instead.
            DecorationAssert(present, entry.message, 150);
            complete = complete && present;
        }
        if (!complete)
            return BaseBeautyPtr();
        // A mesh needs at least one cell each way; a larger count than the picture has pixels
        // gains nothing and costs memory.
        if (settings.meshW < 1 || settings.meshH < 1 || settings.meshW > 256 || settings.meshH > 256)
        {
            WriteMessage("Decorations.xml error: mesh size " + std::to_string(settings.meshW) + "x" +
                         std::to_string(settings.meshH) + " is out of range");
            return BaseBeautyPtr();
        }
        const std::string id = Xml::NodeStringAttr(item, "texId");
        Render::Texture* texture = FindTexture(id, "mesh");
        if (!texture)
            return BaseBeautyPtr();
        return BaseBeautyPtr(new WaterPlantBeauty(position, texture, id, settings));
    }
    // Reached when no known kind matched. An item without "t" reads as an empty kind and ends here
    // too.
    DecorationAssert(false, unknownKindMessage + kind, 178);
    return BaseBeautyPtr();
}

void BaseBeauty::Save(TiXmlElement* element) const
{
    Xml::ElemSetStringAttr(element, "t", GetTypeName());
    // Create takes an absent coordinate as 0, so a layer at the origin needs neither attribute. As
    // soon as one is not 0, both are written.
    if (_position.x != 0 || _position.y != 0)
    {
        Xml::ElemSetIntAttr(element, "x", _position.x);
        Xml::ElemSetIntAttr(element, "y", _position.y);
    }
}

// Static texture.

TextureBeauty::TextureBeauty(const IPoint& position, Render::Texture* texture, const std::string& textureId)
    : BaseBeauty(position), _texture(texture), _textureId(textureId)
{
}

void TextureBeauty::Draw()
{
    GameInfo::SetModelShaderConstants();
    _texture->Bind(0, 0);
    _texture->DrawIPoint(_position);
}

bool TextureBeauty::IsMouseOver(const IPoint& point)
{
    // The point is shifted into the texture's own pixels: with the layer at (10, 20), the point
    // (15, 25) tests pixel (5, 5).
    return !_texture->IsTransparentAt(point.x - _position.x, point.y - _position.y);
}

void TextureBeauty::Save(TiXmlElement* element) const
{
    BaseBeauty::Save(element);
    Xml::ElemSetStringAttr(element, "texId", _textureId);
}

// Particle effect.

EffectBeauty::EffectBeauty(const IPoint& position, const std::string& name, float minPause, float maxPause)
    : BaseBeauty(position), _minPause(minPause), _maxPause(maxPause), _name(name)
{
    Restart();
}

// Starts over by copying the library's prototype into _effect, so playing this layer leaves the
// prototype unchanged. An unknown name gives a default-constructed effect in place of a null
// dereference. The constructor relies on this call for its first effect.
void EffectBeauty::Restart()
{
    ParticleEffect* prototype = EffectLibrary::Instance().GetEffect(_name);
    _effect = prototype ? ParticleEffect(*prototype) : ParticleEffect();
    _effect.SetPosition(FPoint(static_cast<float>(_position.x), static_cast<float>(_position.y)));
    _effect.Reset();
    _effect.SetIgnoreFog(true);
    // A tiny first step lets the effect be updated once before the first Draw, with almost no time
    // spent.
    _effect.Update(0.0001f);
}

void EffectBeauty::Draw()
{
    GameInfo::SetModelShaderConstants();
    _effect.Draw(nullptr);
}

void EffectBeauty::Update(float dt)
{
    _effect.Update(dt);
}

void EffectBeauty::UploadResources()
{
    EffectLibrary::Instance().UploadEffect(_name);
}

void EffectBeauty::ReleaseResources()
{
    EffectLibrary::Instance().ReleaseEffect(_name);
}

void EffectBeauty::Save(TiXmlElement* element) const
{
    BaseBeauty::Save(element);
    Xml::ElemSetStringAttr(element, "name", _name);
    // An exact comparison is enough: a pause that was never given in the file still holds the very
    // constant set in Create.
    if (_minPause != 5.0f)
        Xml::ElemSetFloatAttr(element, "minPause", _minPause);
    if (_maxPause != 10.0f)
        Xml::ElemSetFloatAttr(element, "maxPause", _maxPause);
}

// Swaying plant mesh.

WaterPlantBeauty::WaterPlantBeauty(const IPoint& position, Render::Texture* texture, const std::string& textureId,
                                   const Settings& settings)
    : BaseBeauty(position), _timeScale(settings.timeScale), _texture(texture), _textureId(textureId),
      _maxShift(settings.maxShift), _meshW(settings.meshW), _meshH(settings.meshH), _angle(settings.angle)
{
    // Clamping keeps the opposite edge of the picture from bleeding in at the mesh border. It is
    // set on the texture object itself, so whoever shares this pointer sees it too.
    _texture->SetClampMode(true);
    BuildMesh();
}

// Builds the grid and its oscillators as a pair. A grid of _meshW by _meshH cells has one more
// point than cells each way: 2 by 3 cells give 3 columns of 4 points. New oscillators also mean
// that the sway starts again.
void WaterPlantBeauty::BuildMesh()
{
    _mesh.reset(new TextureMesh(_texture, unsigned(_meshW), unsigned(_meshH), 1.0f, 1.0f));
    // The loop appends, so without this a rebuild would leave the old columns in front and Update
    // would index those.
    _oscillators.clear();
    const float height = static_cast<float>(_mesh->GetPixelRect().height);
    for (int c = 0; c <= _meshW; ++c)
    {
        _oscillators.emplace_back();
        for (int r = 0; r <= _meshH; ++r)
        {
            const FPoint rest = _mesh->GetGridPoint(unsigned(c), unsigned(r));
            // The sway grows with the root of the relative height: with _maxShift 10 and height
            // 100, a point at y 25 gets sqrt(0.25) * 10 = 5, the one at y 100 gets 10 and the row
            // at y 0 gets 0. A zero height would divide by zero, hence the test.
            const float amplitude = height > 0.0f ? std::sqrt(rest.y / height) * _maxShift : 0.0f;
            _oscillators.back().emplace_back(SwayOscillator::Range{amplitude, amplitude, 0.0f, 1.5707964f});
            const SwayOscillator& sway = _oscillators.back().back();
            _mesh->Vertex(unsigned(c), unsigned(r)) = FPoint(rest.x + sway.GetOffsetX(), rest.y + sway.GetOffsetY());
        }
    }
}

void WaterPlantBeauty::Update(float dt)
{
    for (int c = 0; c <= _meshW; ++c)
    {
        for (int r = 0; r <= _meshH; ++r)
        {
            SwayOscillator& sway = _oscillators[size_t(c)][size_t(r)];
            sway.Update(_timeScale * dt);
            const FPoint rest = _mesh->GetGridPoint(unsigned(c), unsigned(r));
            // The vertex is set from its rest point each time, so offsets do not add up over
            // frames. The vertical offset is cut to 0.3: an offset of 10 moves the vertex by 3.
            _mesh->Vertex(unsigned(c), unsigned(r)) =
                FPoint(rest.x + sway.GetOffsetX(), rest.y + 0.3f * sway.GetOffsetY());
        }
    }
}

void WaterPlantBeauty::Draw()
{
    // Without shift or angle the mesh can be drawn under the caller's matrix as it is, with no
    // push and pop.
    if (_position.x == 0 && _position.y == 0 && _angle == 0.0f)
    {
        _mesh->Draw();
        return;
    }
    Render::device->PushMatrix();
    // Translation is given before rotation, so the plant turns about its own layer position and
    // not about the decoration's origin.
    Render::device->Translate(math::Vector3(static_cast<float>(_position.x), static_cast<float>(_position.y), 0.0f));
    if (_angle != 0.0f)
        Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), _angle);
    GameInfo::SetModelShaderConstants();
    _mesh->Draw();
    Render::device->PopMatrix();
}

bool WaterPlantBeauty::IsMouseOver(const IPoint& point)
{
    // The test uses the resting picture: neither the sway nor _angle enters into it.
    return !_texture->IsTransparentAt(point.x - _position.x, point.y - _position.y);
}

// The values are changes, not new settings: an angle shift is added, a time scale is multiplied
// and a mesh size is added to the present count.
void WaterPlantBeauty::AcceptMessage(const Message& message)
{
    const VariableSet& values = message.getVariables();
    if (message.is("AngleShift"))
    {
        _angle += values.getFloat("shift");
    }
    else if (message.is("TimeScaleMultiplier"))
    {
        _timeScale *= values.getFloat("multiplier");
    }
    else if (message.is("MeshResizing"))
    {
        // One message changes one dimension; if both names are present, the width is taken.
        if (values.findName("meshWidth"))
        {
            const int width = _meshW + values.getInt("meshWidth");
            // At least one cell must remain: a width of 3 with a change of -5 gives -2 and is set
            // to 1.
            _meshW = width > 0 ? width : 1;
        }
        else if (values.findName("meshHeight"))
        {
            const int height = _meshH + values.getInt("meshHeight");
            _meshH = height > 0 ? height : 1;
        }
        // Update loops by _meshW and _meshH, so the mesh and oscillators must be rebuilt before it
        // runs again; after growth it would otherwise index past their end.
        BuildMesh();
    }
}

void WaterPlantBeauty::Save(TiXmlElement* element) const
{
    BaseBeauty::Save(element);
    Xml::ElemSetStringAttr(element, "texId", _textureId);
    // maxShift and angle go out as whole numbers with the fraction cut, so an angle of 12.7 is
    // saved as 12.
    Xml::ElemSetIntAttr(element, "maxShift", static_cast<int>(_maxShift));
    Xml::ElemSetIntAttr(element, "meshW", _meshW);
    Xml::ElemSetIntAttr(element, "meshH", _meshH);
    Xml::ElemSetIntAttr(element, "angle", static_cast<int>(_angle));
    // Repeated multiplying may not land on exactly 1, so values within 0.01 of it count as the
    // default, which Create restores when the attribute is absent.
    if (_timeScale < 0.99f || _timeScale > 1.01f)
        Xml::ElemSetFloatAttr(element, "timeScale", _timeScale);
}

std::string WaterPlantBeauty::GetDescription() const
{
    std::ostringstream text;
    // Shows one decimal by cutting, not rounding: 1.27 becomes 12 and then 1.2.
    text << "w=" << _meshW << " h=" << _meshH << " timeScale=" << static_cast<float>(int(_timeScale * 10.0f)) / 10.0f;
    return text.str();
}
