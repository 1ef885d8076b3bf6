#version 120
// Skinning on the device: four bones per vertex, each bone three columns of its offset x node
// world matrix (12 floats), so 83 bones take 249 vec4 constants. Skinned positions come out in
// world space; mViewProj takes them to clip space. Matrices are row-vector ones loaded as they
// are, which GLSL reads transposed: M * v here is v x M there.
// Vertex kind 2: position, four weights ("blendWeights"), four bone-index bytes ("blendIndices",
// unnormalised), normal, one uv set. The eye-space point goes to gl_ClipVertex: a page's clip
// rectangle (clip planes) would otherwise be tested against the clip-space position.

uniform mat4 mModelViewProj;
uniform mat4 mViewProj;
uniform vec4 mBonesArray[249];
// x: 1 while the device lights (the mesh sets it from the lighting state), else 0.
uniform vec4 mLighting;

attribute vec4 blendWeights;
attribute vec4 blendIndices;

varying vec2 uv;
varying vec3 eyeNormal;
varying vec3 eyePosition;
varying float lighting;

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
    // The world matrix is the identity while a skinned mesh draws, so the modelview is the view:
    // lights are in eye space, as the device gives them to GL.
    eyeNormal = gl_NormalMatrix * normal;
    gl_ClipVertex = gl_ModelViewMatrix * vec4(skinned, 1.0);
    eyePosition = gl_ClipVertex.xyz;
    // The mesh stores 1 - v, the flip the model's texture matrix gives the fixed-function path
    // (texture transforms are off while a program is bound).
    uv = gl_MultiTexCoord0.xy;
    lighting = mLighting.x;
    gl_FrontColor = gl_Color;
    gl_Position = mViewProj * vec4(skinned, 1.0);
}
