#version 120
// The turtle's skin under the tutorial light, in the device's current colour (mColor, which also
// carries its fade).

uniform sampler2D diffuseTexture;
uniform vec4 mColor;

varying vec2 uv;
varying float lightAmount;

void main()
{
    vec4 base = texture2D(diffuseTexture, uv);
    gl_FragColor = vec4(clamp(base.rgb * lightAmount * mColor.rgb * 1.15, 0.0, 1.0), base.a * mColor.a);
}
