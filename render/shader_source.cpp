#include "render/shader_program.h"

// One text for both stages and every variant: VERTEX or FRAGMENT picks the
// stage; CAUSTICS, SPRITE, ROOM and LINEAR_SPACE the variant; MAX_RANGES and MAX_OFFSETS
// size the animated-texture tables.
//
// ROOM is for room faces. They carry the normal (0, 0, 0, 1) and are drawn
// with no point light and full ambient, so the lighting below comes to 1
// over the whole face and leaves the colour as it was, but for rounding: the
// way to linear space and back, and a backlight factor within a float step
// of 1, move a few pixels of a picture by 1/255. The ROOM variant leaves
// the lighting out, for a third of the frame's fragment work.
//
// LINEAR_SPACE lights as the reference pictures were drawn: each channel to
// linear space, times the light, and back. Without it the lit programs
// scale the colour by the light's way back alone, the same in exact
// arithmetic (the light is grey) for two powers a channel fewer, which moves
// a few pixels of an item by 1/255.
const char* const shaderSource = R"(
varying vec2 vTexCoord;
varying vec4 vColor;
#if !defined(SPRITE) && !defined(ROOM)
varying vec4 vNormal;
varying vec3 vLightVec;
varying vec3 vViewVec;
#endif

#ifdef VERTEX
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat4 uViewInv;
uniform vec4 uColor;
uniform vec4 uParam;
#ifndef SPRITE
uniform vec3 uViewPos;
uniform vec3 uLightPos;
uniform vec2 uAnimTexRanges[MAX_RANGES];
uniform vec2 uAnimTexOffsets[MAX_OFFSETS];
#endif

attribute vec4 aCoord;
attribute vec4 aTexCoord;
attribute vec4 aNormal;
attribute vec4 aColor;

const float TEXCOORD_SCALE = 1.0 / 32767.0;

void main() {
    vec4 coord = uModel * vec4(aCoord.xyz, 1.0);
    vColor = aColor * uColor;
#ifdef CAUSTICS
    float s = coord.x + coord.y + coord.z;
    vColor.xyz *= abs(sin(s / 512.0 + uParam.x)) * 1.5 + 0.5;
#endif
#ifndef SPRITE
    // Animated faces step through their group's frames four times a second,
    // starting from the frame they were built with.
    vec2 range = uAnimTexRanges[int(aTexCoord.z)];
    float f = fract((aTexCoord.w + uParam.x * 4.0 - range.x) / range.y) * range.y;
    vec2 offset = uAnimTexOffsets[int(range.x + f)];
    vTexCoord = (aTexCoord.xy + offset) * TEXCOORD_SCALE;
#ifndef ROOM
    vViewVec = uViewPos - coord.xyz;
    vLightVec = uLightPos - coord.xyz;
    vNormal = uModel * aNormal;
#endif
#else
    // Corner offsets lie in the camera's screen plane whatever the view.
    vTexCoord = aTexCoord.xy * TEXCOORD_SCALE;
    coord.xyz -= uViewInv[0].xyz * aTexCoord.z + uViewInv[1].xyz * aTexCoord.w;
#endif
    gl_Position = uViewProj * coord;
}
#else
uniform sampler2D sDiffuse;
#ifndef SPRITE
uniform vec3 uAmbient;
uniform vec4 uLightColor;
#endif

void main() {
    vec4 color = texture2D(sDiffuse, vTexCoord);
    if (color.w < 0.6) discard;
    color *= vColor;
#if !defined(SPRITE) && !defined(ROOM)
    // Light in linear space; a normal with w = 1 takes the full light colour.
#ifdef LINEAR_SPACE
    color.xyz = pow(abs(color.xyz), vec3(2.2));
#endif
    // Room faces carry no normal (0, 0, 0, 1): normalize would make NaN of
    // it, and max(1.0, NaN) is 1 on some GLs and NaN (a white face) on others.
    vec3 n = dot(vNormal.xyz, vNormal.xyz) > 0.0 ? normalize(vNormal.xyz) : vec3(0.0);
    vec3 l = normalize(vLightVec);
    vec3 v = normalize(vViewVec);
    float lum = dot(n, l);
    float att = max(0.0, 1.0 - dot(vLightVec, vLightVec) / uLightColor.w);
#ifdef LINEAR_SPACE
    vec3 light = uLightColor.xyz * max(vNormal.w, lum * att) + uAmbient;
    light *= max(vNormal.w, dot(n, v) * 0.5 + 0.5);
    color.xyz = pow(abs(color.xyz * light), vec3(1.0 / 2.2));
#else
    // The light and the ambient are grey, so the colour's way to linear
    // space and back comes to one factor: the light's own way back.
    float light = uLightColor.x * max(vNormal.w, lum * att) + uAmbient.x;
    light *= max(vNormal.w, dot(n, v) * 0.5 + 0.5);
    color.xyz *= pow(light, 1.0 / 2.2);
#endif
#endif
    float fog = clamp(1.0 / exp(gl_FragCoord.z / gl_FragCoord.w * 0.000025), 0.0, 1.0);
    gl_FragColor = mix(vec4(0.0, 0.0, 0.0, 1.0), color, fog);
}
#endif
)";
