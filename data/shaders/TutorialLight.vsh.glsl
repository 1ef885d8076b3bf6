#version 120
// The tutorial's turtle lit by one directional light from mLight (a direction in tank space,
// (0, -1, 0) from above) with a soft wrap, so that its shell glows where the light falls and its
// belly stays in a half light. The mesh sets mModelViewProj when it draws; its points and normals
// come skinned already (on the processor), in the space the mesh draws in.

uniform mat4 mModelViewProj;
uniform vec4 mLight;

varying vec2 uv;
varying float lightAmount;

void main()
{
    vec3 n = length(gl_Normal) > 0.0 ? normalize(gl_Normal) : vec3(0.0, 0.0, 1.0);
    float wrap = dot(n, -normalize(mLight.xyz + vec3(0.0, 0.0, 1.0e-6)));
    lightAmount = 0.45 + 0.55 * clamp(wrap * 0.5 + 0.5, 0.0, 1.0);
    // The fixed pipeline turns v over with the model's texture matrix, which is off under a program.
    uv = vec2(gl_MultiTexCoord0.x, 1.0 - gl_MultiTexCoord0.y);
    gl_Position = mModelViewProj * vec4(gl_Vertex.xyz, 1.0);
}
