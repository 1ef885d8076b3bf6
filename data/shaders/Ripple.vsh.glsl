#version 120
// The tank's water pass: the scene target drawn over the design screen (mModelViewProj), its
// texture coordinates passed on for the distortion. The tank turns the target's rectangle upside
// down, as the targets of the original device needed; this device keeps its targets upright, so
// the rectangle, which covers the whole screen, is turned back about the screen's middle here.
// The 2D space puts that middle half a row above clip space's 0; the rectangle's edge at y = 0
// (the top of the screen) lies one above it, so the translation of mModelViewProj tells where.

uniform mat4 mModelViewProj;

varying vec2 uv;

void main()
{
    uv = gl_MultiTexCoord0.xy;
    vec4 clip = mModelViewProj * vec4(gl_Vertex.xyz, 1.0);
    float middle = mModelViewProj[3].y - 1.0;
    gl_Position = vec4(clip.x, 2.0 * middle * clip.w - clip.y, clip.z, clip.w);
}
