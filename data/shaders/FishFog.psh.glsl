#version 120
// The fish lit as SkinningDefault lights it (the texture alone while the device's lighting is off,
// as the tank draws), then faded into the water's fog colour (the device's fog colour, set for
// each item from its background).

uniform sampler2D diffuseTexture;

varying vec2 uv;
varying vec3 eyeNormal;
varying vec3 eyePosition;
varying float lighting;
varying float fogFactor;
varying float centreLight;

void main()
{
    vec4 light = gl_LightSource[0].position;
    vec3 toLight = light.w == 0.0 ? normalize(light.xyz) : normalize(light.xyz - eyePosition);
    float lambert = max(dot(normalize(eyeNormal), toLight), 0.0);
    vec4 base = texture2D(diffuseTexture, uv);
    vec3 lit = gl_FrontLightModelProduct.sceneColor.rgb + gl_FrontLightProduct[0].diffuse.rgb * lambert;
    if (lighting < 0.5)
        lit = gl_Color.rgb;
    vec3 colour = clamp(base.rgb * clamp(lit, 0.0, 1.0) * centreLight, 0.0, 1.0);
    float alpha = base.a * (lighting < 0.5 ? gl_Color.a : gl_FrontMaterial.diffuse.a);
    gl_FragColor = vec4(mix(gl_Fog.color.rgb, colour, fogFactor), alpha);
}
