#version 120
// The scene seen through moving water: the distortion target (stage 1) holds the ripples' normals
// as colours around mid grey; each pixel of the scene target (stage 0) is taken from a point moved
// by that normal, up to 12 texels (tcOffsets: the size of one texel of the scene target).

uniform sampler2D sceneTexture;
uniform sampler2D distortionTexture;
uniform vec4 tcOffsets;

varying vec2 uv;

void main()
{
    vec4 ripple = texture2D(distortionTexture, uv);
    vec2 shift = (ripple.rg - vec2(0.5)) * 2.0 * ripple.a * 12.0 * tcOffsets.xy;
    vec3 scene = texture2D(sceneTexture, uv + shift).rgb;
    gl_FragColor = vec4(scene, 1.0);
}
