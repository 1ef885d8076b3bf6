#version 120
// A flat item of the tank (a decoration, an experience star) in the water's fog: mModelViewProj
// places it and mModel gives its place in tank space. The fog is taken at the depth of the item's
// origin (fogBorder.x to fogBorder.y from the eye), so a whole decoration sits in one shade of
// water, and the light over the middle of the tank (lightPos) brightens items near it.

uniform mat4 mModelViewProj;
uniform mat4 mModel;
uniform vec4 fogBorder;
uniform vec4 lightPos;

varying vec2 uv;
varying float fogFactor;
varying float centreLight;

void main()
{
    float depth = (mModelViewProj * vec4(0.0, 0.0, 0.0, 1.0)).w;
    vec4 origin = mModel * vec4(0.0, 0.0, 0.0, 1.0);
    float range = max(fogBorder.y - fogBorder.x, 1.0);
    fogFactor = clamp((fogBorder.y - depth) / range, 0.0, 1.0);
    centreLight = 1.0 + 0.12 * (1.0 - clamp(distance(origin.xy, lightPos.xy) / 700.0, 0.0, 1.0));
    uv = gl_MultiTexCoord0.xy;
    gl_FrontColor = gl_Color;
    gl_Position = mModelViewProj * vec4(gl_Vertex.xyz, 1.0);
}
