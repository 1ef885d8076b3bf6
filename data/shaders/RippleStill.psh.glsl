#version 120
// The tank's water with no ripple in it: what "Ripple" makes of an empty distortion target (no
// shift, no slope, the light at 1), without reading that target: each pixel of the scene target
// (stage 0) where it stands, opaque.

uniform sampler2D sceneTexture;

varying vec2 uv;

void main()
{
    gl_FragColor = vec4(texture2D(sceneTexture, uv).rgb, 1.0);
}
