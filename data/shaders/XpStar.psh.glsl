#version 120
// The cube map's reflection tinted by the material's colour, with a bright rim where the surface
// turns away from the eye.

uniform samplerCube environmentMap;

varying vec3 reflection;
varying float facing;

void main()
{
    vec3 mirrored = textureCube(environmentMap, reflection).rgb;
    vec3 tint = gl_FrontMaterial.diffuse.rgb;
    vec3 colour = tint * (0.55 + 0.65 * mirrored) + vec3(0.35) * pow(1.0 - facing, 3.0);
    gl_FragColor = vec4(clamp(colour, 0.0, 1.0), gl_FrontMaterial.diffuse.a * gl_Color.a);
}
