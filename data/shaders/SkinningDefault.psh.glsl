#version 120
// Diffuse texture times a simple lambert term of the first light, with the material's ambient.

uniform sampler2D diffuseTexture;

varying vec2 uv;
varying vec3 worldNormal;

void main()
{
    vec3 toLight = normalize(gl_LightSource[0].position.xyz);
    float lambert = max(dot(normalize(worldNormal), toLight), 0.0);
    vec4 base = texture2D(diffuseTexture, uv);
    vec3 lit = base.rgb * (gl_FrontMaterial.ambient.rgb + gl_FrontMaterial.diffuse.rgb * lambert);
    gl_FragColor = vec4(lit, base.a * gl_FrontMaterial.diffuse.a);
}
