// The three shader programs, built from one embedded GLSL text (1.20, or ES
// 1.00 on WebGL) that the preprocessor splits into stages and variants. Each
// program remembers its uniform locations so the frame drawing never looks
// names up.
#pragma once
#include <cstdint>
#include <string>

#include "entity/world.h"
#include "render/gl_functions.h"
#include "render/shader_language.h"

// Attribute locations, in the vertex layout's order.
enum Attribute : int32_t { AttribCoord = 0, AttribTexCoord = 1, AttribNormal = 2, AttribColor = 3 };

// Indices into ShaderProgram::uniformLocations, in look-up order.
enum Uniform : int32_t {
    UniformViewProj,
    UniformViewInv,
    UniformModel,
    UniformParam,
    UniformColor,
    UniformAmbient,
    UniformViewPos,
    UniformLightPos,
    UniformLightColor,
    UniformAnimTexRanges,
    UniformAnimTexOffsets,
    UniformCount
};

extern const char* const shaderSource;

class ShaderProgram {
public:
    // Compiles and links the shader text with the variant's defines, binds the
    // program and makes it currentProgram. ok() tells whether both stages
    // compiled and the program linked; log() then holds the GL's own words.
    explicit ShaderProgram(const char* defines, ShaderLanguage language = ShaderLanguageGlsl120);
    virtual ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    bool ok() const { return built; }
    const std::string& log() const { return failure; }

    uint32_t glProgram = 0;
    int32_t uniformLocations[UniformCount];

private:
    bool compileStage(GLenum kind, const char* prefix, const char* defines);

    bool built = true;
    std::string failure;
};

// The program last bound with glUseProgram.
extern ShaderProgram* currentProgram;

// glUseProgram and currentProgram together.
void bindProgram(ShaderProgram* program);

// Uniform setters on currentProgram; a location of -1 is skipped.
void setUniformMatrix(Uniform u, const float* matrix);
void setUniform2(Uniform u, const float* values, int32_t count);
void setUniform3(Uniform u, const float* value);
void setUniform4(Uniform u, const float* value);

class GeometryBuilder;

// Builds the default, caustics, room, room caustics, linear, linear caustics
// and sprite programs in that order, sized by the geometry's animated-texture tables; the sprite
// program is left bound.
// All null with a one-line message naming the program that failed (its log
// goes to standard error).
ShaderSet buildShaders(const GeometryBuilder& geometry, std::string& message,
                       ShaderLanguage language = ShaderLanguageGlsl120);
