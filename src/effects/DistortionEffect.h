/*
 * Declares effects that move, tint or re-texture the points of a sprite's grid mesh as time
 * passes. Each class pairs Update(dt) with hooks that take a point's grid indices i and j, and
 * overrides just the hooks for what it changes: position, colour or texture coordinates.
 * SEDA_Caustics builds on SEDA_Distort, so it keeps that class's point positions and adds colour
 * and texture coordinates. The settings come from an XML element, though SEDA_CausticsOver can
 * also take them as plain arguments.
 */
#pragma once

#include "Core/Color.h"
#include "effects/SpriteEffects.h"

#include <string>
#include <vector>

// Time-driven grid distortions of a sprite: corner mapping, caustics, light patterns, a flag
// and travelling waves. Row 0 lies along the grid rectangle's smallest y.
class SEDA_Distort : public SE_DistortionAnim
{
  public:
    SEDA_Distort(const GridMeshPtr& grid, const FPoint& globalPosition, const TiXmlElement* element);
    void Update(float dt) override;
    void UpdatePointPosition(float dt, int i, int j) override;

  protected:
    void CalculateEdges();

    // Protected like the edge lists below, which leaves both within reach of SEDA_Caustics.
    FPoint _p0, _p1, _p2, _p3;
    std::vector<FPoint> _top, _right, _bottom, _left;
};

class SEDA_Caustics final : public SEDA_Distort
{
  public:
    SEDA_Caustics(const GridMeshPtr& grid, const FPoint& globalPosition, const TiXmlElement* element);
    void Update(float dt) override;
    void UpdatePointColor(float dt, int i, int j) override;
    void UpdatePointTexCoord(float dt, int i, int j) override;

  private:
    float _dx = 0.0f, _dy = 1.0f;
    // Unlike _dx and _dy, the floats from here on have no default, so the constructor must set
    // them before an update reads them.
    float _scrollSpeed;
    float _texScaleX, _texScaleY;
    Color _tint;
    float _tintAlpha;
};

class SEDA_CausticsOver final : public SE_DistortionAnim
{
  public:
    SEDA_CausticsOver(const GridMeshPtr& grid, const FPoint& globalPosition, const TiXmlElement* element);
    SEDA_CausticsOver(const GridMeshPtr& grid, const FPoint& globalPosition, const std::string& mode, float speed,
                      float dx, float dy, float intensity, float multiplier, float shiftX, float shiftY);
    void Update(float dt) override;
    void UpdatePointColor(float dt, int i, int j) override;

    // Static, so mode text can be turned into its int form without an effect object.
    static int ReadMode(const std::string& text);

  private:
    void Init();

    int _mode;
    float _speed, _dx, _dy, _intensity, _multiplier, _shiftX, _shiftY;
    IRect _rect;
};

class SEDA_Flag final : public SE_DistortionAnim
{
  public:
    SEDA_Flag(const GridMeshPtr& grid, const FPoint& globalPosition, const TiXmlElement* element);
    void Update(float dt) override;
    void UpdatePointPosition(float dt, int i, int j) override;

  private:
    int _dock;
    float _leftAmp, _rightAmp;
    float _w, _p;
    int _shadow;
};

class SEDA_Wave final : public SE_DistortionAnim
{
  public:
    SEDA_Wave(const GridMeshPtr& grid, const FPoint& globalPosition, const TiXmlElement* element);
    void Update(float dt) override;
    void UpdatePointPosition(float dt, int i, int j) override;

    static int ReadAxis(const std::string& text);
    static int ReadRootSide(const std::string& text);

  private:
    float RootFactor(int i, int j) const;

    float _amplitude, _frequency, _wavelength, _waveNumber;
    int _axis;
    bool _isFadingOut;
    int _direction;
    int _rootSide;
    // The one field here with a default; the constructor has to set the others before they are
    // read.
    float _startPhase = 0.0f;
    float _period;
};
