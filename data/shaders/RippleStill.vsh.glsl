#version 120
// The vertices of the still water pass, as "Ripple" places them (see Ripple.vsh.glsl).
uniform mat4 mModelViewProj;

varying vec2 uv;

void main()
{
    uv = gl_MultiTexCoord0.xy;
    vec4 clip = mModelViewProj * vec4(gl_Vertex.xyz, 1.0);
    float middle = mModelViewProj[3].y - 1.0;
    gl_Position = vec4(clip.x, 2.0 * middle * clip.w - clip.y, clip.z, clip.w);
}
