#version 120
// Diffuse texture lit by the first light with the fixed-function material: emissive plus
// ambient (the scene colour) plus diffuse times the lambert term, as the fixed pipeline does
// per vertex. With the device's lighting off (as the game draws its models) the texture alone,
// as the fixed pipeline gives it unlit.

uniform sampler2D diffuseTexture;

varying vec2 uv;
varying vec3 eyeNormal;
varying vec3 eyePosition;
varying float lighting;

void main()
{
    vec4 light = gl_LightSource[0].position;
    vec3 toLight = light.w == 0.0 ? normalize(light.xyz) : normalize(light.xyz - eyePosition);
    float lambert = max(dot(normalize(eyeNormal), toLight), 0.0);
    vec4 base = texture2D(diffuseTexture, uv);
    if (lighting < 0.5)
    {
        gl_FragColor = base * gl_Color;
        return;
    }
    vec3 lit = gl_FrontLightModelProduct.sceneColor.rgb + gl_FrontLightProduct[0].diffuse.rgb * lambert;
    gl_FragColor = vec4(base.rgb * clamp(lit, 0.0, 1.0), base.a * gl_FrontMaterial.diffuse.a);
}
