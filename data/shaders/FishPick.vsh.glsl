#version 120
// The colour-pick pass of a fish: skinned on the device as SkinningDefault does, nothing else.

uniform mat4 mViewProj;
uniform vec4 mBonesArray[249];

attribute vec4 blendWeights;
attribute vec4 blendIndices;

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
    for (int i = 0; i < 4; ++i)
        skinned += blendWeights[i] * SkinPoint(position, int(blendIndices[i] + 0.5));
    gl_ClipVertex = gl_ModelViewMatrix * vec4(skinned, 1.0);
    gl_Position = mViewProj * vec4(skinned, 1.0);
}
