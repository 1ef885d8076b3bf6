/*
 * Keeps the data side of particle systems: reading and writing their settings as XML or binary,
 * resolving textures, building emitter masks and cloning. A load fills the plain fields and the
 * parameter keys, then looks up the texture and, for mask emitters, builds the mask, since these
 * steps need fields set earlier. XML finds parameters by name, while binary depends on the exact
 * field order that the reader and the writer share. Emitter angles are degrees in files and
 * radians in memory. Every live system also sits in a registry used for counting systems and their
 * memory.
 */
#include "effects/ParticleSystem.h"

#include "Core/BinaryReader.h"
#include "Core/BinaryWriter.h"
#include "Core/Log.h"
#include "Core/StringUtils.h"
#include "Core/Utf8.h"
#include "Core/Xml.h"
#include "Core/math/MathUtils.h"
#include "effects/ParticleResources.h"

#include <algorithm>

#include <cmath>
#include <deque>
#include <locale>
#include <sstream>

// params[i] is the parameter named at index i, and binary files store the parameters in this same
// order, with the names ignored on reading. Reordering the list would mix up existing files. There
// must be PARAM_COUNT names, as a missing one would be a null pointer in the string comparisons.
const char* const PARTICLE_PARAM_NAMES[PARAM_COUNT] = {"x",   "y",     "size", "angle", "v",   "spin",
                                                       "red", "green", "blue", "alpha", "fps", "ySize"};

namespace
{
const float DEGREE = math::PI / 180.0f;
const char* const PARTICLES_FOLDER = "textures/particles/";
// Must equal the length of PARTICLES_FOLDER, as it is used to cut that prefix off: 9 characters
// for "textures/" and 10 for "particles/".
const size_t PARTICLES_FOLDER_LENGTH = 19;
// The index is the emitterType number, from 0 for point to 4 for mask. Binary files store that
// number and the code compares against it, so the existing entries must keep their places.
const char* const EMITTER_TYPE_NAMES[] = {"point", "line", "rect", "ellipse", "mask"};
const int EMITTER_TYPE_COUNT = 5;
// Reserve no more than this ahead of reading: counts in files are not trusted.
const int32_t MAX_RESERVE = 64;

std::deque<AbstractParticleSystem*>& SystemRegistry()
{
    // Never destroyed: systems of static owners (the effect library) leave it at exit, after
    // function statics made later than their owner are gone.
    static std::deque<AbstractParticleSystem*>* registry = new std::deque<AbstractParticleSystem*>;
    return *registry;
}

// The default text of a float stream: six significant digits.
std::string FloatText(float value)
{
    std::ostringstream out;
    // The classic locale keeps the decimal point a dot whatever the global locale is, so 0.5 is
    // never written as 0,5.
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

void SetFloat(TiXmlElement* element, const char* name, float value)
{
    element->SetAttribute(name, FloatText(value).c_str());
}

void SetBool(TiXmlElement* element, const char* name, bool value)
{
    element->SetAttribute(name, value ? "true" : "false");
}

// An absent attribute leaves the field as it was, so the member's default value stands.
void ReadFloat(const TiXmlElement* element, const char* name, float& field)
{
    field = Xml::ElemFloatAttrOr(element, name, field);
}

void ReadBool(const TiXmlElement* element, const char* name, bool& field)
{
    if (Xml::ElemHasAttr(element, name))
        field = Xml::ElemBoolAttr(element, name);
}

// The binary reader zeroes tiny values; the XML reader keeps them.
float SnapTiny(float value)
{
    // For example, 0.01 and -0.005 become 0, while 0.02 stays.
    return std::fabs(value) <= 0.01f ? 0.0f : value;
}

float NonNegative(float value)
{
    return value < 0 ? 0.0f : value;
}

// Drops the fraction, so 22.5 degrees is stored as 22 and -22.5 as -22.
int WholeDegrees(float radians)
{
    // Cut to the int range first: a damaged file may give any float.
    const float degrees = radians / DEGREE;
    // The negated test lets NaN land here too: it is not below zero and gives 0. Values at or
    // under the bottom of the int range give INT32_MIN.
    if (!(degrees > float(INT32_MIN)))
        return degrees < 0.0f ? INT32_MIN : 0;
    // float(INT32_MAX) rounds up to 2147483648, so the strict comparison keeps out the first value
    // that int cannot hold.
    return degrees < float(INT32_MAX) ? int(degrees) : INT32_MAX;
}
} // namespace

AbstractParticleSystem::AbstractParticleSystem(int kind_) : kind(kind_)
{
    SystemRegistry().push_back(this);
}

// Clones must register too: a generated copy constructor would leave them out of the counts.
AbstractParticleSystem::AbstractParticleSystem(const AbstractParticleSystem& other) : kind(other.kind)
{
    SystemRegistry().push_back(this);
}

AbstractParticleSystem::~AbstractParticleSystem()
{
    std::deque<AbstractParticleSystem*>& registry = SystemRegistry();
    std::deque<AbstractParticleSystem*>::iterator it = std::find(registry.begin(), registry.end(), this);
    if (it != registry.end())
        registry.erase(it);
}

int GetParticleSystemsMemoryInUse()
{
    int total = 0;
    for (const AbstractParticleSystem* system : SystemRegistry())
        total += system->GetMemoryInUse();
    return total;
}

size_t GetParticleSystemCount()
{
    return SystemRegistry().size();
}

// Turns the spellings of one texture into a single name relative to the particles folder:
// "Textures/Particles/Fire.png" gives "Fire". Only the folder is compared without regard to case;
// the rest keeps its letters as written.
std::string NormalizeParticleTexturePath(const std::string& name)
{
    std::string path = NormalizeSlashes(name);
    if (path.size() >= PARTICLES_FOLDER_LENGTH &&
        Utf8::ToLower(path.substr(0, PARTICLES_FOLDER_LENGTH)) == PARTICLES_FOLDER)
        path = path.substr(PARTICLES_FOLDER_LENGTH);
    return RemoveExtension(path);
}

// ParticleParam

void ParticleParam::ReadXml(const TiXmlElement* element)
{
    keys.clear();
    if (!element)
    {
        // A parameter missing from the file still gets two keys, a default one and one at time 1,
        // so its key list is not empty.
        Key start, end;
        end.time = 1;
        keys.push_back(start);
        keys.push_back(end);
        return;
    }
    ReadBool(element, "similar", similar);
    ReadFloat(element, "removal", removal);
    size_t count = 0;
    for (const TiXmlElement* child = element->FirstChildElement("Key"); child; child = child->NextSiblingElement("Key"))
        ++count;
    keys.reserve(count);
    for (const TiXmlElement* child = element->FirstChildElement("Key"); child; child = child->NextSiblingElement("Key"))
    {
        Key key;
        key.time = Xml::ElemFloatAttr(child, "time");
        key.fixedGrad = Xml::ElemBoolAttr(child, "fixedGrad");
        key.valueLower = Xml::ElemFloatAttr(child, "valueLower");
        key.valueUpper = Xml::ElemFloatAttr(child, "valueUpper");
        key.lgradLower = Xml::ElemFloatAttr(child, "lgradLower");
        key.lgradUpper = Xml::ElemFloatAttr(child, "lgradUpper");
        key.rgradLower = Xml::ElemFloatAttr(child, "rgradLower");
        key.rgradUpper = Xml::ElemFloatAttr(child, "rgradUpper");
        keys.push_back(key);
    }
}

bool ParticleParam::ReadBinary(BinaryReader& reader)
{
    keys.clear();
    // The stored name is read only to move past it; the order of the parameters decides which one
    // this is.
    reader.ReadString();
    similar = reader.ReadBool();
    removal = reader.ReadFloat();
    int32_t count = reader.ReadInt();
    if (reader.HasOverrun() || count < 0)
        return false;
    keys.reserve(size_t(std::min(count, MAX_RESERVE)));
    for (int32_t i = 0; i < count; ++i)
    {
        Key key;
        key.time = reader.ReadFloat();
        key.fixedGrad = reader.ReadBool();
        key.valueLower = SnapTiny(reader.ReadFloat());
        key.valueUpper = SnapTiny(reader.ReadFloat());
        key.lgradLower = SnapTiny(reader.ReadFloat());
        key.lgradUpper = SnapTiny(reader.ReadFloat());
        key.rgradLower = SnapTiny(reader.ReadFloat());
        key.rgradUpper = SnapTiny(reader.ReadFloat());
        // Checked for each key, so a huge count in a short file stops at the first key past the
        // end rather than filling memory. Keys read before that remain.
        if (reader.HasOverrun())
            return false;
        keys.push_back(key);
    }
    return true;
}

// Numbers go through FloatText, so XML keeps six significant digits (0.1234567 becomes 0.123457),
// which can lose a little of the float.
void ParticleParam::WriteXml(TiXmlElement* element, const std::string& name) const
{
    element->SetAttribute("name", name.c_str());
    element->SetAttribute("similar", similar ? "1" : "0");
    SetFloat(element, "removal", removal);
    for (const Key& key : keys)
    {
        TiXmlElement child("Key");
        SetFloat(&child, "time", key.time);
        child.SetAttribute("fixedGrad", key.fixedGrad ? "1" : "0");
        SetFloat(&child, "valueLower", key.valueLower);
        SetFloat(&child, "valueUpper", key.valueUpper);
        SetFloat(&child, "lgradLower", key.lgradLower);
        SetFloat(&child, "lgradUpper", key.lgradUpper);
        SetFloat(&child, "rgradLower", key.rgradLower);
        SetFloat(&child, "rgradUpper", key.rgradUpper);
        // TinyXML stores a copy of the child, so the local element may go out of scope.
        element->InsertEndChild(child);
    }
}

// Must write the same fields in the same order as ReadBinary. The name is written though the
// reader drops it; leaving it out would shift everything after it.
void ParticleParam::WriteBinary(BinaryWriter& writer, const std::string& name) const
{
    writer.WriteString(name);
    writer.WriteBool(similar);
    writer.WriteFloat(removal);
    writer.WriteInt(int32_t(keys.size()));
    for (const Key& key : keys)
    {
        writer.WriteFloat(key.time);
        writer.WriteBool(key.fixedGrad);
        writer.WriteFloat(key.valueLower);
        writer.WriteFloat(key.valueUpper);
        writer.WriteFloat(key.lgradLower);
        writer.WriteFloat(key.lgradUpper);
        writer.WriteFloat(key.rgradLower);
        writer.WriteFloat(key.rgradUpper);
    }
}

// EmitterMask

uint8_t EmitterMask::QuantizeAlpha(uint8_t alpha) const
{
    // Zero levels means no rounding. Otherwise alpha goes up to the next of the evenly spaced
    // steps: with 4 levels the steps are 63, 127, 191 and 255, so 100 becomes 127 and 0 becomes
    // 63.
    if (levels == 0)
        return alpha;
    for (int i = 1; i <= levels; ++i)
    {
        int value = i * 255 / levels;
        if (value >= alpha)
            return uint8_t(value);
    }
    return 255;
}

// Keeps rows sorted by rising weight, one row per level. This works only while weight still holds
// the plain level, that is, before Build multiplies it. The returned reference is good until the
// next insertion, which may move the rows.
EmitterMask::Row& EmitterMask::FindOrAddRow(uint8_t level)
{
    for (size_t i = 0; i < rows.size(); ++i)
    {
        if (rows[i].weight == float(level))
            return rows[i];
        if (rows[i].weight > float(level))
            return *rows.insert(rows.begin() + std::ptrdiff_t(i), Row{float(level), {}});
    }
    rows.push_back(Row{float(level), {}});
    return rows.back();
}

// Sorts the pixels whose alpha lies from alphaMin to alphaMax into rows by rounded alpha. pixels
// must hold width x height x 4 bytes, which LoadEmitterMask checks before calling.
void EmitterMask::Build(const uint8_t* pixels, int width, int height)
{
    rows.clear();
    totalWeight = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Alpha is the last of four bytes: at x 2, y 1 in an image 10 wide it is byte (10 + 2)
            // * 4 + 3 = 51.
            uint8_t alpha = pixels[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3];
            if (alpha < alphaMin || alpha > alphaMax)
                continue;
            // Points are offsets from the image centre: a width of 4 gives x from -2 to 1, a width
            // of 5 gives -2 to 2.
            FindOrAddRow(QuantizeAlpha(alpha)).points.push_back(Point{int16_t(x - width / 2), int16_t(y - height / 2)});
        }
    for (Row& row : rows)
    {
        // From here on the weight is level times number of points, so a row at 127 with 10 points
        // weighs 1270. More opaque and larger rows therefore make up more of totalWeight.
        row.weight *= float(row.points.size());
        totalWeight += row.weight;
    }
}

// ParticleSystemVer2: data and files

ParticleSystemVer2::ParticleSystemVer2() : AbstractParticleSystem(2)
{
    // These two parameters get a factor that turns degrees into radians. Neither reader touches
    // factor, so it survives loading.
    params[PARAM_ANGLE].factor = DEGREE;
    params[PARAM_SPIN].factor = DEGREE;
}

// Copies the running state (time, particles, counters) along with the settings, and shares the
// texture pointer instead of looking it up again. scale is not taken over and starts at 1. The
// list is written by hand, so a new member must be added here or clones will lose its value.
ParticleSystemVer2::ParticleSystemVer2(const ParticleSystemVer2& other)
    : AbstractParticleSystem(other), lifeInitial(other.lifeInitial), emitterAngle(other.emitterAngle),
      emitterRange(other.emitterRange), emitterOrientation(other.emitterOrientation), shapeA(other.shapeA),
      shapeB(other.shapeB), shapeC(other.shapeC), particles(other.particles), scale(1),
      numOfParticles(other.numOfParticles), lifeVariation(other.lifeVariation), time(other.time),
      startTime(other.startTime), name(other.name), textureName(other.textureName), texturePath(other.texturePath),
      texture(other.texture), isAnimation(other.isAnimation), frameWidth(other.frameWidth),
      frameHeight(other.frameHeight), isScaledNonproportional(other.isScaledNonproportional),
      isEqualCreateTime(other.isEqualCreateTime), emitting(other.emitting), dying(other.dying),
      deadCount(other.deadCount), additive(other.additive), emitterType(other.emitterType),
      emitterMask(other.emitterMask), mask(other.mask), showEmitter(other.showEmitter), bornTime(other.bornTime),
      needStartDeadCounter(other.needStartDeadCounter), deadCountTime(other.deadCountTime), waiting(other.waiting),
      finished(other.finished), alphaFactor(other.alphaFactor), emitterX(other.emitterX), emitterY(other.emitterY),
      linkedParticles(other.linkedParticles), orientParticles(other.orientParticles), isVelocity(other.isVelocity),
      isEqual(other.isEqual), hotPoint(other.hotPoint), ignoreFog(other.ignoreFog)
{
    for (int i = 0; i < PARAM_COUNT; ++i)
        params[i] = other.params[i];
    std::copy(other.colorFactors, other.colorFactors + 3, colorFactors);
}

ParticleSystemVer2::~ParticleSystemVer2() = default;

AbstractParticleSystem* ParticleSystemVer2::Clone() const
{
    return new ParticleSystemVer2(*this);
}

void ParticleSystemVer2::Upload()
{
    // A system without a texture has an empty path and asks for nothing. The path is tested and
    // not the pointer, so the request is made even when the lookup gave null.
    if (!texturePath.empty())
        GetParticleResources().UploadTexture(texturePath);
}

void ParticleSystemVer2::Release()
{
    if (!texturePath.empty())
        GetParticleResources().ReleaseTexture(texturePath);
}

ParticleParam* ParticleSystemVer2::GetParam(const std::string& paramName)
{
    for (int i = 0; i < PARAM_COUNT; ++i)
        if (paramName == PARTICLE_PARAM_NAMES[i])
            return &params[i];
    return nullptr;
}

const ParticleParam* ParticleSystemVer2::GetParam(const std::string& paramName) const
{
    return const_cast<ParticleSystemVer2*>(this)->GetParam(paramName);
}

// The old texture is forgotten first, so an empty name leaves the system without one. The group
// must already be set, since the lookup passes it on.
void ParticleSystemVer2::SetTexture(const std::string& textureName_)
{
    textureName = NormalizeParticleTexturePath(textureName_);
    texture = nullptr;
    texturePath.clear();
    if (textureName.empty())
        return;
    texturePath = PARTICLES_FOLDER + textureName;
    texture = GetParticleResources().FindOrCreateTexture(texturePath, group);
}

// Empties the mask before anything can fail, so an empty name, an unreadable image or a wrong
// layout leaves a mask without rows and with zero weight. The alpha limits and levels must be set
// beforehand, because Build uses them.
void ParticleSystemVer2::LoadEmitterMask(const std::string& maskName)
{
    mask.rows.clear();
    mask.totalWeight = 0;
    std::string normalized = NormalizeParticleTexturePath(maskName);
    if (normalized.empty())
        return;
    std::string path = PARTICLES_FOLDER + normalized;
    ParticleImage image;
    if (!GetParticleResources().LoadImage(path, image))
        return;
    // The mask reads the alpha byte of 4-byte pixels; other layouts have none to read.
    if (image.bytesPerPixel != 4 || image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < size_t(image.width) * size_t(image.height) * 4)
    {
        LogWarning("Emitter mask \"" + path + "\": not a 32-bit image");
        return;
    }
    mask.Build(image.pixels.data(), image.width, image.height);
}

void ParticleSystemVer2::SetColor(float red, float green, float blue)
{
    colorFactors[0] = red;
    colorFactors[1] = green;
    colorFactors[2] = blue;
}

void ParticleSystemVer2::SetParamKeyValue(const std::string& param, unsigned key, float value)
{
    ParticleParam* p = GetParam(param);
    if (!p || key >= p->keys.size())
        return;
    ParticleParam::Key& k = p->keys[key];
    // Moves both bounds by the same amount so that value becomes their middle and the spread
    // stays: 2 and 6 with value 10 shift by 6 to 8 and 12.
    float c = value - (k.valueLower + k.valueUpper) / 2;
    k.valueLower += c;
    k.valueUpper += c;
}

int ParticleSystemVer2::GetMemoryInUse() const
{
    size_t bytes = sizeof(ParticleSystemVer2);
    for (const ParticleParam& param : params)
        bytes += sizeof(ParticleParam::Key) * param.keys.size();
    // Particles count by capacity, as the memory stays reserved when the pool is not full; keys
    // count by size.
    bytes += sizeof(Particle) * particles.capacity();
    for (const Particle& particle : particles)
        for (const ParticleCurve& curve : particle.curves)
            bytes += sizeof(ParticleCurve::Key) * curve.GetKeys().size();
    return int(bytes);
}

bool ParticleSystemVer2::LoadXml(const TiXmlElement* element)
{
    for (int i = 0; i < PARAM_COUNT; ++i)
    {
        const TiXmlElement* found = nullptr;
        // The first Param with the wanted name wins, and a missing one passes null, which gives
        // the default keys.
        for (const TiXmlElement* child = element->FirstChildElement("Param"); child && !found;
             child = child->NextSiblingElement("Param"))
        {
            const char* paramName = child->Attribute("name");
            if (paramName && std::string(paramName) == PARTICLE_PARAM_NAMES[i])
                found = child;
        }
        params[i].ReadXml(found);
    }

    name = Xml::ElemStringAttrOr(element, "name", name);
    std::string textureAttr = Xml::ElemStringAttrOr(element, "texture", textureName);
    ReadFloat(element, "lifeInitial", lifeInitial);
    ReadFloat(element, "lifeVariation", lifeVariation);
    ReadFloat(element, "startTime", startTime);
    ReadBool(element, "needStartDeadCounter", needStartDeadCounter);
    ReadFloat(element, "deadCountTime", deadCountTime);
    ReadFloat(element, "bornTime", bornTime);
    ReadBool(element, "linkedParticles", linkedParticles);
    // Absent means true here whatever the member held, unlike the ReadBool fields.
    additive = Xml::ElemHasAttr(element, "additive") ? Xml::ElemBoolAttr(element, "additive") : true;
    ReadBool(element, "orientParticles", orientParticles);
    ReadBool(element, "isVelocity", isVelocity);
    ReadBool(element, "isEqual", isEqual);
    ReadFloat(element, "hotPointX", hotPoint.x);
    ReadFloat(element, "hotPointY", hotPoint.y);

    std::string typeName = Xml::ElemStringAttr(element, "emitterType");
    // A missing or unknown type name falls back to point.
    emitterType = 0;
    for (int i = 0; i < EMITTER_TYPE_COUNT; ++i)
        if (typeName == EMITTER_TYPE_NAMES[i])
            emitterType = i;
    if (emitterType == 4)
    {
        emitterMask = Xml::ElemStringAttrOr(element, "emitterMask", emitterMask);
        ReadBool(element, "showEmitter", showEmitter);
        int32_t value = 0;
        // Only the low byte is kept, so 300 becomes 44.
        if (Xml::ElemReadIntAttr(element, "emitterAlphaMin", value))
            mask.alphaMin = uint8_t(value & 0xFF);
        if (Xml::ElemReadIntAttr(element, "emitterAlphaMax", value))
            mask.alphaMax = uint8_t(value & 0xFF);
        ReadFloat(element, "emitterScaleX", mask.scaleX);
        ReadFloat(element, "emitterScaleY", mask.scaleY);
        mask.scaleX = NonNegative(mask.scaleX);
        mask.scaleY = NonNegative(mask.scaleY);
    }
    ReadFloat(element, "emitterAngle", emitterAngle);
    ReadFloat(element, "emitterRange", emitterRange);
    ReadFloat(element, "emitterOrientation", emitterOrientation);
    emitterAngle *= DEGREE;
    emitterRange *= DEGREE;
    emitterOrientation *= DEGREE;

    // What the three numbers mean depends on the type: radii and thickness for an ellipse, length
    // for a line, width and height for a rectangle. Those a type does not use stay 0.
    shapeA = shapeB = shapeC = 0;
    if (emitterType == 3)
    {
        ReadFloat(element, "ellipseRHor", shapeA);
        ReadFloat(element, "ellipseRVert", shapeB);
        ReadFloat(element, "ellipseThickness", shapeC);
    }
    else if (emitterType == 1)
        ReadFloat(element, "lineLength", shapeA);
    else if (emitterType == 2)
    {
        ReadFloat(element, "rectWidth", shapeA);
        ReadFloat(element, "rectHeight", shapeB);
    }

    ReadBool(element, "isAnimation", isAnimation);
    Xml::ElemReadIntAttr(element, "frameWidth", frameWidth);
    Xml::ElemReadIntAttr(element, "frameHeight", frameHeight);
    ReadBool(element, "isScaledNonproportional", isScaledNonproportional);
    ReadBool(element, "isEqualCreateTime", isEqualCreateTime);
    Xml::ElemReadIntAttr(element, "numOfParticles", numOfParticles);

    SetTexture(textureAttr);
    // Has to come after the alpha limits are read above, as the mask build filters pixels by them.
    if (emitterType == 4)
        LoadEmitterMask(emitterMask);
    GetParticleResources().LoadScreenTick();
    return true;
}

// Reads in the exact order SaveBinary writes. On false, fields may be partly filled, but the
// texture and mask have not been looked up yet.
bool ParticleSystemVer2::LoadBinary(BinaryReader& reader)
{
    name = reader.ReadString();
    numOfParticles = reader.ReadInt();
    lifeInitial = reader.ReadFloat();
    lifeVariation = reader.ReadFloat();
    startTime = reader.ReadFloat();
    deadCountTime = reader.ReadFloat();
    bornTime = reader.ReadFloat();
    additive = reader.ReadBool();
    linkedParticles = reader.ReadBool();
    needStartDeadCounter = reader.ReadBool();
    orientParticles = reader.ReadBool();
    isVelocity = reader.ReadBool();
    isEqual = reader.ReadBool();
    hotPoint.x = reader.ReadFloat();
    hotPoint.y = reader.ReadFloat();
    std::string textureAttr = reader.ReadString();
    int32_t type = reader.ReadInt();
    // An out-of-range type becomes point. The type also decides whether the mask block below is
    // read, so only a stored 4 has one.
    emitterType = (type >= 0 && type < EMITTER_TYPE_COUNT) ? type : 0;
    if (emitterType == 4)
    {
        emitterMask = reader.ReadString();
        showEmitter = reader.ReadBool();
        mask.alphaMin = uint8_t(reader.ReadInt() & 0xFF);
        mask.alphaMax = uint8_t(reader.ReadInt() & 0xFF);
        mask.scaleX = NonNegative(reader.ReadFloat());
        mask.scaleY = NonNegative(reader.ReadFloat());
    }
    emitterAngle = float(reader.ReadInt()) * DEGREE;
    emitterRange = float(reader.ReadInt()) * DEGREE;
    emitterOrientation = float(reader.ReadInt()) * DEGREE;
    shapeA = reader.ReadFloat();
    shapeB = reader.ReadFloat();
    shapeC = reader.ReadFloat();
    isAnimation = reader.ReadBool();
    frameWidth = reader.ReadInt();
    frameHeight = reader.ReadInt();
    isScaledNonproportional = reader.ReadBool();
    isEqualCreateTime = reader.ReadBool();
    if (reader.HasOverrun())
        return false;
    for (ParticleParam& param : params)
        if (!param.ReadBinary(reader))
            return false;
    SetTexture(textureAttr);
    if (emitterType == 4)
        LoadEmitterMask(emitterMask);
    GetParticleResources().LoadScreenTick();
    return true;
}

void ParticleSystemVer2::SaveXml(TiXmlElement* element) const
{
    element->SetAttribute("name", name.c_str());
    element->SetAttribute("numOfParticles", numOfParticles);
    SetFloat(element, "lifeInitial", lifeInitial);
    SetFloat(element, "lifeVariation", lifeVariation);
    SetFloat(element, "startTime", startTime);
    SetFloat(element, "deadCountTime", deadCountTime);
    SetFloat(element, "bornTime", bornTime);
    SetBool(element, "additive", additive);
    SetBool(element, "linkedParticles", linkedParticles);
    SetBool(element, "needStartDeadCounter", needStartDeadCounter);
    SetBool(element, "orientParticles", orientParticles);
    SetBool(element, "isVelocity", isVelocity);
    SetBool(element, "isEqual", isEqual);
    SetFloat(element, "hotPointX", hotPoint.x);
    SetFloat(element, "hotPointY", hotPoint.y);
    element->SetAttribute("texture", textureName.c_str());
    int type = (emitterType >= 0 && emitterType < EMITTER_TYPE_COUNT) ? emitterType : 0;
    element->SetAttribute("emitterType", EMITTER_TYPE_NAMES[type]);
    element->SetAttribute("emitterMask", emitterMask.c_str());
    element->SetAttribute("showEmitter", showEmitter ? 1 : 0);
    element->SetAttribute("emitterAlphaMin", mask.alphaMin);
    element->SetAttribute("emitterAlphaMax", mask.alphaMax);
    SetFloat(element, "emitterScaleX", mask.scaleX);
    SetFloat(element, "emitterScaleY", mask.scaleY);
    SetFloat(element, "emitterAngle", emitterAngle / DEGREE);
    SetFloat(element, "emitterRange", emitterRange / DEGREE);
    SetFloat(element, "emitterOrientation", emitterOrientation / DEGREE);
    // Every shape attribute is written, with 0 for those the type does not use; the real values
    // then replace the zeros.
    for (const char* shape :
         {"lineLength", "rectWidth", "rectHeight", "ellipseRHor", "ellipseRVert", "ellipseThickness"})
        element->SetAttribute(shape, 0);
    if (type == 3)
    {
        SetFloat(element, "ellipseRHor", shapeA);
        SetFloat(element, "ellipseRVert", shapeB);
        SetFloat(element, "ellipseThickness", shapeC);
    }
    else if (type == 1)
        SetFloat(element, "lineLength", shapeA);
    else if (type == 2)
    {
        SetFloat(element, "rectWidth", shapeA);
        SetFloat(element, "rectHeight", shapeB);
    }
    SetBool(element, "isAnimation", isAnimation);
    element->SetAttribute("frameWidth", frameWidth);
    element->SetAttribute("frameHeight", frameHeight);
    SetBool(element, "isScaledNonproportional", isScaledNonproportional);
    SetBool(element, "isEqualCreateTime", isEqualCreateTime);
    for (int i = 0; i < PARAM_COUNT; ++i)
    {
        TiXmlElement child("Param");
        params[i].WriteXml(&child, PARTICLE_PARAM_NAMES[i]);
        element->InsertEndChild(child);
    }
}

void ParticleSystemVer2::SaveBinary(BinaryWriter& writer) const
{
    writer.WriteString(name);
    writer.WriteInt(numOfParticles);
    writer.WriteFloat(lifeInitial);
    writer.WriteFloat(lifeVariation);
    writer.WriteFloat(startTime);
    writer.WriteFloat(deadCountTime);
    writer.WriteFloat(bornTime);
    writer.WriteBool(additive);
    writer.WriteBool(linkedParticles);
    writer.WriteBool(needStartDeadCounter);
    writer.WriteBool(orientParticles);
    writer.WriteBool(isVelocity);
    writer.WriteBool(isEqual);
    writer.WriteFloat(hotPoint.x);
    writer.WriteFloat(hotPoint.y);
    writer.WriteString(textureName);
    writer.WriteInt(emitterType);
    // The mask block exists only for type 4, and LoadBinary skips it by the same test.
    if (emitterType == 4)
    {
        writer.WriteString(emitterMask);
        writer.WriteBool(showEmitter);
        writer.WriteInt(mask.alphaMin);
        writer.WriteInt(mask.alphaMax);
        writer.WriteFloat(mask.scaleX);
        writer.WriteFloat(mask.scaleY);
    }
    // Stored as whole degrees, so a fraction that XML keeps is lost here.
    writer.WriteInt(WholeDegrees(emitterAngle));
    writer.WriteInt(WholeDegrees(emitterRange));
    writer.WriteInt(WholeDegrees(emitterOrientation));
    writer.WriteFloat(shapeA);
    writer.WriteFloat(shapeB);
    writer.WriteFloat(shapeC);
    writer.WriteBool(isAnimation);
    writer.WriteInt(frameWidth);
    writer.WriteInt(frameHeight);
    writer.WriteBool(isScaledNonproportional);
    writer.WriteBool(isEqualCreateTime);
    for (int i = 0; i < PARAM_COUNT; ++i)
        params[i].WriteBinary(writer, PARTICLE_PARAM_NAMES[i]);
}
