#version 120
// The material's colour lit by the brightness of the reflected cube map, a glint where the
// reflection is brightest and a light rim where the surface turns away from the eye.

uniform samplerCube environmentMap;

varying vec3 reflection;
varying float facing;

void main()
{
    vec3 mirrored = textureCube(environmentMap, reflection).rgb;
    float brightness = dot(mirrored, vec3(0.3, 0.59, 0.11));
    vec3 tint = gl_FrontMaterial.diffuse.rgb;
    vec3 colour = tint * (0.8 + 0.5 * brightness) + vec3(0.35) * pow(brightness, 4.0) +
                  vec3(0.25) * pow(1.0 - facing, 3.0);
    gl_FragColor = vec4(clamp(colour, 0.0, 1.0), gl_FrontMaterial.diffuse.a * gl_Color.a);
}
