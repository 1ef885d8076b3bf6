#version 120
// A fish in the tank's water: skinned on the device as SkinningDefault does (four bones per vertex,
// three vec4 columns per bone), with the fog of the water worked out per vertex. The fog grows
// from fogBorder.x to fogBorder.y of distance from the eye; the light over the middle of the tank
// (lightPos, the screen centre in tank space) makes the fish a little brighter near it.

uniform mat4 mViewProj;
uniform vec4 mBonesArray[249];
// x: 1 while the device lights (the mesh sets it from the lighting state), else 0.
uniform vec4 mLighting;
uniform vec4 fogBorder;
uniform vec4 lightPos;

attribute vec4 blendWeights;
attribute vec4 blendIndices;

varying vec2 uv;
varying vec3 eyeNormal;
varying vec3 eyePosition;
varying float lighting;
varying float fogFactor;
varying float centreLight;

vec3 SkinPoint(vec4 p, int bone)
{
    return vec3(dot(p, mBonesArray[bone * 3]), dot(p, mBonesArray[bone * 3 + 1]), dot(p, mBonesArray[bone * 3 + 2]));
}

vec3 SkinDirection(vec3 n, int bone)
{
    return vec3(dot(n, mBonesArray[bone * 3].xyz), dot(n, mBonesArray[bone * 3 + 1].xyz),
                dot(n, mBonesArray[bone * 3 + 2].xyz));
}

void main()
{
    vec4 position = vec4(gl_Vertex.xyz, 1.0);
    vec3 skinned = vec3(0.0);
    vec3 normal = vec3(0.0);
    for (int i = 0; i < 4; ++i)
    {
        int bone = int(blendIndices[i] + 0.5);
        skinned += blendWeights[i] * SkinPoint(position, bone);
        normal += blendWeights[i] * SkinDirection(gl_Normal, bone);
    }
    eyeNormal = gl_NormalMatrix * normal;
    gl_ClipVertex = gl_ModelViewMatrix * vec4(skinned, 1.0);
    eyePosition = gl_ClipVertex.xyz;
    float range = max(fogBorder.y - fogBorder.x, 1.0);
    fogFactor = clamp((fogBorder.y - length(eyePosition)) / range, 0.0, 1.0);
    centreLight = 1.0 + 0.12 * (1.0 - clamp(distance(skinned.xy, lightPos.xy) / 700.0, 0.0, 1.0));
    uv = gl_MultiTexCoord0.xy;
    lighting = mLighting.x;
    gl_FrontColor = gl_Color;
    gl_Position = mViewProj * vec4(skinned, 1.0);
}
