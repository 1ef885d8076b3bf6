#version 120
// The tank's water pass: the scene target drawn over the design screen (mModelViewProj), its
// texture coordinates passed on for the distortion. The tank turns the target's rectangle upside
// down, as the targets of the original device needed; the tank's targets hold their pictures
// upright (row 0 the top), which that turned rectangle shows the right way up.

uniform mat4 mModelViewProj;

varying vec2 uv;

void main()
{
    uv = gl_MultiTexCoord0.xy;
    gl_Position = mModelViewProj * vec4(gl_Vertex.xyz, 1.0);
}
