// The GLSL form the shader text is compiled as, chosen by the backend: 1.20
// for desktop OpenGL 2.0, ES 1.00 for WebGL 1. Only the first line of each
// stage differs; the text and its maths are the same.
#pragma once
#include <cstdint>

enum ShaderLanguage : int32_t { ShaderLanguageGlsl120, ShaderLanguageGlslEs100 };
