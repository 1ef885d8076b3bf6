#version 120
// A shiny collectible (a coin, a shell): the surface reflects the tank's cube map. The mesh sets
// mModelViewProj when it draws; mModelView, the model's place before the eye, turns its normals
// and the eye's ray, which is mirrored about the normal for the lookup.

uniform mat4 mModelViewProj;
uniform mat4 mModelView;

varying vec3 reflection;
varying float facing;

void main()
{
    vec3 eye = (mModelView * vec4(gl_Vertex.xyz, 1.0)).xyz;
    vec3 normal = normalize((mModelView * vec4(gl_Normal, 0.0)).xyz);
    vec3 ray = normalize(eye);
    reflection = reflect(ray, normal);
    facing = abs(dot(ray, normal));
    gl_FrontColor = gl_Color;
    gl_Position = mModelViewProj * vec4(gl_Vertex.xyz, 1.0);
}
