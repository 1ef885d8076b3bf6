#version 120
// The vertices of the still water pass, as "Ripple" places them (see Ripple.vsh.glsl).
uniform mat4 mModelViewProj;

varying vec2 uv;

void main()
{
    uv = gl_MultiTexCoord0.xy;
    gl_Position = mModelViewProj * vec4(gl_Vertex.xyz, 1.0);
}
