#version 120
// The scene seen through moving water. The distortion target (stage 1, no alpha) holds the
// ripples: rings of (176, 176, 128) blended over black, so each channel holds the ring's colour
// times its coverage. The coverage, the height of the water, is blue / (128 / 255); red and green
// around mid grey push the picture sideways. Each pixel of the scene target (stage 0) is taken
// from a point moved down the slope of the rings (up to 14 texels) and by their colour (up to 12
// texels), and the slope facing the light above the tank's left catches a little of it
// (tcOffsets: the size of one texel of the scene target, which the distortion target shares).

uniform sampler2D sceneTexture;
uniform sampler2D distortionTexture;
uniform vec4 tcOffsets;

varying vec2 uv;

const float RING_BLUE = 128.0 / 255.0;

float Height(vec2 at)
{
    return clamp(texture2D(distortionTexture, at).b / RING_BLUE, 0.0, 1.0);
}

void main()
{
    vec3 ripple = texture2D(distortionTexture, uv).rgb;
    float height = clamp(ripple.b / RING_BLUE, 0.0, 1.0);
    vec2 step = tcOffsets.xy * 3.0;
    float left = Height(uv - vec2(step.x, 0.0));
    float right = Height(uv + vec2(step.x, 0.0));
    // The targets hold their pictures upright: v runs down the picture, whose slopes and pushes
    // here point up for positive y.
    float below = Height(uv + vec2(0.0, step.y));
    float above = Height(uv - vec2(0.0, step.y));
    vec2 slope = vec2(right - left, above - below);
    vec2 shift = ((ripple.rg - vec2(0.5)) * 2.0 * height * 12.0 + slope * 14.0) * tcOffsets.xy * vec2(1.0, -1.0);
    vec3 scene = texture2D(sceneTexture, uv + shift).rgb;
    float light = clamp(1.0 + 0.35 * (slope.y - slope.x), 0.7, 1.4);
    gl_FragColor = vec4(clamp(scene * light, 0.0, 1.0), 1.0);
}
