#version 120
// Every pixel of the fish in its pick colour (the item's serial as red, green and blue bytes).

uniform vec4 mColor;

void main()
{
    gl_FragColor = mColor;
}
