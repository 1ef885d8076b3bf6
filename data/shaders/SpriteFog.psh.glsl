#version 120
// The item's picture in its vertex colour, faded into the water's fog colour; the alpha stays.

uniform sampler2D diffuseTexture;

varying vec2 uv;
varying float fogFactor;
varying float centreLight;

void main()
{
    vec4 base = texture2D(diffuseTexture, uv) * gl_Color;
    vec3 colour = clamp(base.rgb * centreLight, 0.0, 1.0);
    gl_FragColor = vec4(mix(gl_Fog.color.rgb, colour, fogFactor), base.a);
}
