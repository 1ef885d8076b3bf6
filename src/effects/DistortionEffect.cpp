/*
 * Computes per-point positions, colours and texture coordinates for grids that warp or light a
 * sprite. Each class reads its settings in the constructor, raises flags of SE_DistortionAnim for
 * the kind of data it supplies, and offers the matching UpdatePoint methods. The Update methods
 * keep the clock that those methods read and hand the step to the base. SEDA_Distort fits the grid
 * to a four-cornered shape, and SEDA_Caustics builds on that shape; the others work out waves from
 * the point's indices. Without a grid the point methods do nothing.
 */
#include "effects/DistortionEffect.h"

#include "Core/Xml.h"
#include "Core/math/MathUtils.h"
#include "render/VertexBuffer.h"

#include <algorithm>
#include <cmath>

namespace
{
const float TWO_PI = 6.2831855f;

// Clamping each channel first keeps an overflow from spilling into its neighbour: an alpha of 300
// becomes 255 and a red of -5 becomes 0. Callers rely on this and pass unbounded values.
uint32_t Argb(int a, int r, int g, int b)
{
    auto byte = [](int v) { return uint32_t(std::clamp(v, 0, 255)); };
    return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

Color ReadColor(const TiXmlElement* element, const char* name, const char* fallback)
{
    return Color(Xml::ElemStringAttrOr(element, name, fallback));
}
} // namespace

// The corners run around the shape: p0 to p1 is the side of row 0, and p3 to p2 that of the last
// row. The edges can be computed here because the base constructor has already run and the grid
// size is known.
SEDA_Distort::SEDA_Distort(const GridMeshPtr& grid, const FPoint& globalPosition, const TiXmlElement* element)
    : SE_DistortionAnim(grid, globalPosition, element),
      _p0(Xml::ElemFloatAttrOr(element, "px0", 0), Xml::ElemFloatAttrOr(element, "py0", 0)),
      _p1(Xml::ElemFloatAttrOr(element, "px1", 50), Xml::ElemFloatAttrOr(element, "py1", 0)),
      _p2(Xml::ElemFloatAttrOr(element, "px2", 50), Xml::ElemFloatAttrOr(element, "py2", 50)),
      _p3(Xml::ElemFloatAttrOr(element, "px3", 0), Xml::ElemFloatAttrOr(element, "py3", 50))
{
    _positionsOnce = true;
    CalculateEdges();
}

// Fills the four sides without their corners, so entry i - 1 belongs to column or row i. It
// appends, so it may run only once per object. A grid two points wide leaves the top and bottom
// lists empty.
void SEDA_Distort::CalculateEdges()
{
    // Spacing along a side edge: even for a right (or wider) corner; for a narrower one the
    // points crowd towards the far corner yet stay on the segment.
    auto spacing = [](float d, float k) { return k >= 1.0f ? d : std::pow(d, 1.0f + (1.0f - k)); };
    auto cornerK = [](const FPoint& a, const FPoint& b) {
        float angle = a.AngleTo(b);
        // Mirrors an angle past the half turn: 5.5 becomes about 0.783, which gives a k of about
        // 0.5.
        if (std::sin(angle) < 0.0f)
            angle = TWO_PI - angle;
        angle = std::min(angle, 1.5707964f);
        return angle / 1.5707964f;
    };
    for (int n = _columns - 2; n >= 1; --n)
    {
        // Here d is measured from the far end, so counting n down stores the points in rising
        // order. With 5 columns and a top side from 0 to 50, the entries are 12.5, 25 and 37.5.
        const float d = float(n) / float(_columns - 1);
        _top.push_back(_p1 - (_p1 - _p0) * d);
        _bottom.push_back(_p2 - (_p2 - _p3) * d);
    }
    const float kRight = cornerK(_p2 - _p1, _p0 - _p1);
    const float kLeft = cornerK(_p1 - _p0, _p3 - _p0);
    for (int n = _rows - 2; n >= 1; --n)
    {
        const float d = float(n) / float(_rows - 1);
        _right.push_back(_p2 - (_p2 - _p1) * spacing(d, kRight));
        _left.push_back(_p3 - (_p3 - _p0) * spacing(d, kLeft));
    }
}

// Once the flag is down the shape is final and there is nothing left to step.
void SEDA_Distort::Update(float dt)
{
    if (_positionsOnce)
        SE_DistortionAnim::Update(dt);
}

void SEDA_Distort::UpdatePointPosition(float, int i, int j)
{
    if (!_grid)
        return;
    const int lastI = _columns - 1, lastJ = _rows - 1;
    FPoint p;
    // Corners are tested before sides because the side lists have no entries for them: at a
    // corner, i - 1 or j - 1 would fall outside the list.
    if (i == 0 && j == 0)
        p = _p0;
    else if (i == lastI && j == 0)
        p = _p1;
    else if (i == lastI && j == lastJ)
        p = _p2;
    else if (i == 0 && j == lastJ)
        p = _p3;
    else if (j == 0)
        p = _top[size_t(i - 1)];
    else if (i == lastI)
        p = _right[size_t(j - 1)];
    else if (j == lastJ)
        p = _bottom[size_t(i - 1)];
    else if (i == 0)
        p = _left[size_t(j - 1)];
    else
    {
        const FPoint t = _top[size_t(i - 1)], b = _bottom[size_t(i - 1)];
        const FPoint l = _left[size_t(j - 1)], r = _right[size_t(j - 1)];
        // Four estimates of the inner point, each made from two neighbouring sides less the corner
        // they share. On a plain rectangle with even spacing all four agree.
        const FPoint e0 = t + l - _p0, e1 = t + r - _p1, e2 = b + r - _p2, e3 = b + l - _p3;
        const float u = U(i), v = V(j);
        // The weights add up to 2, hence the halving. x is blended across the columns and y across
        // the rows.
        p.x = ((1 - u) * e0.x + u * e1.x + u * e2.x + (1 - u) * e3.x) / 2;
        p.y = ((1 - v) * e0.y + (1 - v) * e1.y + v * e2.y + v * e3.y) / 2;
    }
    _grid->SetPointPosition(i, j, p.x, p.y, 2);
}

SEDA_Caustics::SEDA_Caustics(const GridMeshPtr& grid, const FPoint& globalPosition, const TiXmlElement* element)
    : SEDA_Distort(grid, globalPosition, element), _scrollSpeed(Xml::ElemFloatAttrOr(element, "scrollSpeed", 0)),
      _texScaleX(Xml::ElemFloatAttrOr(element, "texScaleX", 1)),
      _texScaleY(Xml::ElemFloatAttrOr(element, "texScaleY", 1)), _tint(ReadColor(element, "color", "#FFFFFF")),
      _tintAlpha(Xml::ElemFloatAttrOr(element, "alpha", 1))
{
    const float sx = Xml::ElemFloatAttrOr(element, "scrollX", 0), sy = Xml::ElemFloatAttrOr(element, "scrollY", 1);
    const float lengthSquared = sx * sx + sy * sy;
    // No direction at all scrolls along y.
    if (lengthSquared > 0.0f)
    {
        // Only the direction of the two attributes counts, not their length: 3 and 4 become 0.6
        // and 0.8. The clamp catches rounding just beyond 1.
        const float f = 1.0f / std::sqrt(lengthSquared);
        _dx = math::Clamp(-1, 1, sx * f);
        _dy = math::Clamp(-1, 1, sy * f);
    }
    _colorsOnce = true;
    _texCoordsEveryFrame = true;
}

void SEDA_Caustics::Update(float dt)
{
    _time += _scrollSpeed * dt / 50.0f;
    if (_time > 1.0f)
        _time -= std::floor(_time);
    // Calls the base directly, past SEDA_Distort::Update, which would stop the scrolling as soon
    // as the positions are done.
    SE_DistortionAnim::Update(dt);
}

void SEDA_Caustics::UpdatePointColor(float, int i, int j)
{
    if (!_grid)
        return;
    // The rim is fully transparent, so the light has no hard border at the edge of the shape.
    if (i == 0 || i == _columns - 1 || j == 0 || j == _rows - 1)
    {
        _grid->SetPointColor(i, j, Argb(0, _tint.red, _tint.green, _tint.blue));
        return;
    }
    const float s = float(_rows - j) / float(_rows - 1);
    // Brightest in the low rows and the middle columns, with a steep fall along j. On a 5 by 5
    // grid with alpha 1, column 2 gives 765 in row 1, which Argb cuts to 255, but only about 24 in
    // row 3.
    const float value = std::pow(s, 5.0f) * (float(_columns - i) / float(_columns - 1)) *
                        (float(i) / float(_columns - 1)) * 255.0f * 8.0f * _tintAlpha;
    _grid->SetPointColor(i, j, Argb(math::Round(value), _tint.red, _tint.green, _tint.blue));
}

void SEDA_Caustics::UpdatePointTexCoord(float, int i, int j)
{
    if (_grid)
        _grid->SetPointTexCoord(i, j, _dx * _time + _texScaleX * U(i), _dy * _time + _texScaleY * V(j));
}

// Unknown text counts as "add", mode 1. The numbers are the cases in UpdatePointColor, where 4
// takes the default branch and leaves the points opaque white.
int SEDA_CausticsOver::ReadMode(const std::string& text)
{
    if (text == "alpha")
        return 0;
    if (text == "alpha_shine")
        return 2;
    if (text == "add_shine")
        return 3;
    if (text == "caustics")
        return 4;
    return 1;
}

SEDA_CausticsOver::SEDA_CausticsOver(const GridMeshPtr& grid, const FPoint& globalPosition,
                                     const TiXmlElement* element)
    : SE_DistortionAnim(grid, globalPosition, element),
      _mode(ReadMode(Xml::ElemStringAttrOr(element, "add_mode", "add"))),
      _speed(Xml::ElemFloatAttrOr(element, "speed", 1)), _dx(Xml::ElemFloatAttrOr(element, "dx", 1)),
      _dy(Xml::ElemFloatAttrOr(element, "dy", 1)), _intensity(Xml::ElemFloatAttrOr(element, "intensity", 2)),
      _multiplier(Xml::ElemFloatAttrOr(element, "multiplier", 0.25f)),
      _shiftX(Xml::ElemFloatAttrOr(element, "shift_x", 0.01f)), _shiftY(Xml::ElemFloatAttrOr(element, "shift_y", 0.04f))
{
    Init();
}

SEDA_CausticsOver::SEDA_CausticsOver(const GridMeshPtr& grid, const FPoint& globalPosition, const std::string& mode,
                                     float speed, float dx, float dy, float intensity, float multiplier,
                                     float shiftX, float shiftY)
    : SE_DistortionAnim(grid, globalPosition, nullptr), _mode(ReadMode(mode)), _speed(speed), _dx(dx), _dy(dy),
      _intensity(intensity), _multiplier(multiplier), _shiftX(shiftX), _shiftY(shiftY)
{
    Init();
}

// Shared by both constructors. Without a grid _rect is not filled in, which does no harm because
// UpdatePointColor returns before reading it.
void SEDA_CausticsOver::Init()
{
    _colorsEveryFrame = true;
    if (_grid)
        _rect = _grid->rect;
}

void SEDA_CausticsOver::Update(float dt)
{
    _time += _speed * dt;
    SE_DistortionAnim::Update(dt);
}

void SEDA_CausticsOver::UpdatePointColor(float, int i, int j)
{
    if (!_grid)
        return;
    // The waves run in global coordinates, so the pattern depends on where the sprite stands and
    // not just on the point within it.
    const float x = U(i) * float(_rect.width), y = V(j) * float(_rect.height);
    const float s1 = std::sin(((_globalY + y) * _shiftY + _time) * _dy);
    const float s2 = std::sin((std::sin(_time) + (_globalX + x) * _shiftX) * _dx);
    // Two sines add up to between -2 and 2, so the default intensity of 2 and multiplier of 0.25
    // bring the value to between 0 and 1. Larger settings saturate in Argb.
    const float value = (s2 + s1 + _intensity) * _multiplier;
    uint32_t c;
    switch (_mode)
    {
    case 0:
    {
        // Values from 0 to 1 give greys from 170 to 255, so this mode darkens by a third at most.
        const int g = int(value * 85.0f + 170.0f);
        c = Argb(255, g, g, g);
        break;
    }
    case 1:
    {
        const int g = int(value * 255.0f);
        c = Argb(120, g, g, g);
        break;
    }
    case 2:
    case 3:
        c = Argb(int(value * 255.0f), 255, 255, 255);
        break;
    default:
        c = 0xFFFFFFFFu;
        break;
    }
    _grid->SetPointColor(i, j, c);
}

// The frequency is given in swings per second and the phase in turns across the flag; both become
// radians here. The shadow is the darkest grey, kept within a byte because the shading below does
// arithmetic with it.
SEDA_Flag::SEDA_Flag(const GridMeshPtr& grid, const FPoint& globalPosition, const TiXmlElement* element)
    : SE_DistortionAnim(grid, globalPosition, element), _leftAmp(Xml::ElemFloatAttrOr(element, "leftAmp", 0)),
      _rightAmp(Xml::ElemFloatAttrOr(element, "rightAmp", 1)),
      _w(Xml::ElemFloatAttrOr(element, "freq", 1) * TWO_PI), _p(Xml::ElemFloatAttrOr(element, "phase", 0) * TWO_PI),
      _shadow(std::clamp(Xml::ElemIntAttrOr(element, "shadow", 0), 0, 255))
{
    const std::string dock = Xml::ElemStringAttrOr(element, "dock", "none");
    _dock = dock == "left" ? 1 : dock == "right" ? 2 : 0;
    _positionsEveryFrame = true;
}

// The clock moves after the base's step, so that step still works with the time before dt.
void SEDA_Flag::Update(float dt)
{
    SE_DistortionAnim::Update(dt);
    _time += dt;
}

void SEDA_Flag::UpdatePointPosition(float, int i, int j)
{
    if (!_grid)
        return;
    // The docked column keeps its place and gets only the shadow shade.
    if ((i == 0 && _dock == 1) || (i == _columns - 1 && _dock == 2))
    {
        _grid->SetPointColor(i, j, Argb(255, _shadow, _shadow, _shadow));
        return;
    }
    // Divides by the number of columns, so with 5 of them the last has d 0.8, and amplitudes of 0
    // and 1 give it 0.8.
    const float d = float(i) / float(_columns);
    const float a = d <= 0.0f ? _leftAmp : d >= 1.0f ? _rightAmp : _leftAmp + (_rightAmp - _leftAmp) * d;
    const float offset = a * std::sin(_w * _time + d * _p);
    _grid->SetPointPosition(i, j, 0.0f, offset, 0);
    int g = _shadow;
    // An amplitude of 0 would divide by zero below, so such points keep the shadow shade.
    if (a != 0.0f)
    {
        // offset / a is the bare sine. From 0.5 up the point is fully white, from -0.5 down it has
        // the shadow shade; with a shadow of 100, a sine of 0 gives 177.
        const float h = offset / a + 0.5f;
        g = h <= 0.0f ? _shadow : h >= 1.0f ? 255 : _shadow + int(float(255 - _shadow) * h);
    }
    _grid->SetPointColor(i, j, Argb(255, g, g, g));
}

int SEDA_Wave::ReadAxis(const std::string& text)
{
    if (text == "X")
        return 0;
    if (text == "Y")
        return 1;
    if (text == "YXneg")
        return 3;
    return 2;
}

// The position in the table is the case number in RootFactor, so the two must keep the same order,
// and the loop's 15 must match the table's length. Unknown text means "BOTTOM".
int SEDA_Wave::ReadRootSide(const std::string& text)
{
    static const char* const names[] = {"LEFT",         "BOTTOM",          "RIGHT",           "TOP",
                                        "LEFT_BOTTOM",  "LEFT_RIGHT",      "LEFT_TOP",        "BOTTOM_RIGHT",
                                        "BOTTOM_TOP",   "RIGHT_TOP",       "LEFT_BOTTOM_RIGHT", "LEFT_BOTTOM_TOP",
                                        "LEFT_RIGHT_TOP", "BOTTOM_RIGHT_TOP", "FIXED"};
    for (int k = 0; k < 15; ++k)
        if (text == names[k])
            return k;
    return 1;
}

SEDA_Wave::SEDA_Wave(const GridMeshPtr& grid, const FPoint& globalPosition, const TiXmlElement* element)
    : SE_DistortionAnim(grid, globalPosition, element), _amplitude(Xml::ElemFloatAttrOr(element, "amplitude", 4)),
      _frequency(Xml::ElemFloatAttrOr(element, "ferquency", 0.06f)),
      _wavelength(Xml::ElemFloatAttrOr(element, "wavelength", 0.06f)),
      _axis(ReadAxis(Xml::ElemStringAttrOr(element, "axis", "XY"))),
      _isFadingOut(Xml::ElemBoolAttrOr(element, "fadeout", true)),
      _direction(Xml::ElemStringAttrOr(element, "direction", "NEGATIVE") == "POSITIVE" ? 0 : 1),
      _rootSide(ReadRootSide(Xml::ElemStringAttrOr(element, "rootside", "BOTTOM")))
{
    // The wave number is multiplied by a column or row index, so the wavelength counts grid steps:
    // 4 advances the phase by a quarter turn per step. A wavelength of 0 moves all points in
    // phase.
    _waveNumber = _wavelength != 0.0f ? TWO_PI / _wavelength : 0.0f;
    // A frequency of 0 never wraps the time.
    _period = _frequency != 0.0f ? TWO_PI / std::fabs(_frequency) : math::Infinity;
    if (Xml::ElemBoolAttrOr(element, "randomStart", true))
        _startPhase = SpriteRandomUnit() * 100.0f;
    _positionsEveryFrame = true;
}

// Scales the amplitude so that each side named as a root stays still: fi is 0 in the first column,
// gi in the last, fj in the first row, gj in the last. Several roots multiply, which also weakens
// the middle: with 5 columns, LEFT_RIGHT leaves column 2 only 0.4 * 0.4 = 0.16 of the amplitude.
float SEDA_Wave::RootFactor(int i, int j) const
{
    const float c = float(_columns), r = float(_rows);
    const float fi = float(i) / c, fj = float(j) / r;
    const float gi = float(_columns - 1 - i) / c, gj = float(_rows - 1 - j) / r;
    float f;
    switch (_rootSide)
    {
    case 0: f = fi; break;
    case 2: f = gi; break;
    case 3: f = gj; break;
    case 4: f = fi * fj; break;
    case 5: f = fi * gi; break;
    case 6: f = fi * gj; break;
    case 7: f = fj * gi; break;
    case 8: f = fj * gj; break;
    case 9: f = gi * gj; break;
    case 10: f = fi * fj * gi; break;
    case 11: f = fi * fj * gj; break;
    case 12: f = fi * gi * gj; break;
    case 13: f = fj * gi * gj; break;
    case 14: f = fi * gi * fj * gj; break;
    default: f = fj; break;
    }
    return f * _amplitude;
}

void SEDA_Wave::Update(float dt)
{
    _time += dt;
    // After one period the phase has gone through a full turn, so restarting at 0 loses only the
    // small excess. A frequency of 0.06 radians per second wraps after about 104.7 s.
    if (_time > _period)
        _time = 0.0f;
    SE_DistortionAnim::Update(dt);
}

void SEDA_Wave::UpdatePointPosition(float, int i, int j)
{
    if (!_grid)
        return;
    const float a = _isFadingOut ? RootFactor(i, j) : _amplitude;
    // With positive frequency and wavelength, the minus sign sends the crests towards higher
    // indices and the plus sign towards lower ones.
    const float s = _direction == 1 ? -1.0f : 1.0f;
    float x = 0.0f, y = 0.0f;
    if (_axis == 0 || _axis == 2)
        x = a * std::cos(_frequency * _time + s * _waveNumber * float(i) + _startPhase);
    // With both axes on, x follows the column by cosine and y follows the row by sine.
    if (_axis == 1 || _axis == 2)
        y = a * std::sin(_frequency * _time + s * _waveNumber * float(j) + _startPhase);
    _grid->SetPointPosition(i, j, x, y, 0);
}
