/*
 * Describes the lights a caller fills in and hands to AddLight, where GetKind decides which of the
 * fields reach the device.
 */
#pragma once

#include "Core/math/Vector3.h"

#include <boost/shared_ptr.hpp>

namespace Render
{

struct LightColor
{
    float red = 0, green = 0, blue = 0, alpha = 0;
};

// A light for AddLight; lights are added again every frame.
class Light
{
public:
    virtual ~Light();
    // 0 point, 1 spot, 2 directional.
    virtual int GetKind() const = 0;

    math::Vector3 position;
    math::Vector3 direction;
    LightColor ambient, diffuse, specular;
    bool enabled = true;
    // AddLight copies range and the attenuations for point and spot lights only, and theta, phi
    // and falloff for spot lights only.
    float range = 0, attenuation0 = 1, attenuation1 = 0, attenuation2 = 0, theta = 0, phi = 0, falloff = 0;
};

class PointLight final : public Light
{
public:
    int GetKind() const override { return 0; }
};

class SpotLight final : public Light
{
public:
    int GetKind() const override { return 1; }
};

class DirectionalLight final : public Light
{
public:
    int GetKind() const override { return 2; }
};

typedef boost::shared_ptr<Light> LightPtr;

} // namespace Render
