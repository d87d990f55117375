/*
 * Builds the scene's shader programs from one source text and keeps track of the one in use. Each
 * program compiles the text once per stage, behind a version prefix and a block of defines, then
 * links and looks up its uniforms. The uniform setters find their locations through
 * currentProgram, so a program has to be bound with bindProgram before its uniforms are set.
 */
#include "render/shader_program.h"

#include <cstdio>
#include <memory>

#include "render/geometry.h"

// Only a record: a glUseProgram made past bindProgram leaves it out of date, and the setters would
// then use another program's locations.
ShaderProgram* currentProgram = nullptr;

namespace {

// A name's index is its attribute location, so the order has to match the Attribute enum.
const char* const AttributeNames[] = {"aCoord", "aTexCoord", "aNormal", "aColor"};

// The order has to match the Uniform enum, as the constructor stores the location of name i at
// index i.
const char* const UniformNames[UniformCount] = {
    "uViewProj", "uViewInv",  "uModel",      "uParam",         "uColor",          "uAmbient",
    "uViewPos",  "uLightPos", "uLightColor", "uAnimTexRanges", "uAnimTexOffsets",
};

constexpr int32_t LogSize = 4096;

// The first source string of each stage, by language. ES needs a default
// float precision in the fragment stage; highp where the GL has it keeps the
// maths of the desktop form.
const char* const StagePrefixes[2][2] = {
    {"#version 120\n#define VERTEX\n", "#version 120\n#define FRAGMENT\n"},
    {"#version 100\nprecision highp float;\n#define VERTEX\n",
     "#version 100\n#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\n"
     "precision mediump float;\n#endif\n#define FRAGMENT\n"},
};

}  // namespace

// Compiles prefix, defines and the shared text as one source; the prefix holds #version and so has
// to lead. A failure adds the stage's name and the GL's log to failure. The shader is attached
// either way, so the link that follows also fails and adds its own message.
bool ShaderProgram::compileStage(GLenum kind, const char* prefix, const char* defines) {
    GLuint shader = glCreateShader(kind);
    const GLchar* sources[3] = {prefix, defines, shaderSource};
    glShaderSource(shader, 3, sources, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        char text[LogSize] = {};
        glGetShaderInfoLog(shader, LogSize, nullptr, text);
        failure += kind == GL_VERTEX_SHADER ? "vertex stage: " : "fragment stage: ";
        failure += text;
    }
    glAttachShader(glProgram, shader);
    glDeleteShader(shader);  // stays alive while attached
    return compiled == GL_TRUE;
}

ShaderProgram::ShaderProgram(const char* defines, ShaderLanguage language) {
    // Set before anything can fail, so a program that does not build holds no stray location.
    for (int32_t& location : uniformLocations) location = -1;
    glProgram = glCreateProgram();
    const char* const* prefixes = StagePrefixes[language];
    built = compileStage(GL_VERTEX_SHADER, prefixes[0], defines);
    // The call stands before && so that the fragment stage is compiled even after the vertex stage
    // failed, and the log covers both.
    built = compileStage(GL_FRAGMENT_SHADER, prefixes[1], defines) && built;
    for (GLuint i = 0; i < 4; ++i) glBindAttribLocation(glProgram, i, AttributeNames[i]);
    glLinkProgram(glProgram);
    GLint linked = GL_FALSE;
    glGetProgramiv(glProgram, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        char text[LogSize] = {};
        glGetProgramInfoLog(glProgram, LogSize, nullptr, text);
        failure += "link: ";
        failure += text;
        built = false;
    }
    if (!built) return;  // an unlinked program cannot be bound
    // glUniform calls act on the program in use, so it is bound before the sampler is set.
    bindProgram(this);
    const GLint unit = 0;
    glUniform1iv(glGetUniformLocation(glProgram, "sDiffuse"), 1, &unit);
    for (int32_t i = 0; i < UniformCount; ++i)
        uniformLocations[i] = glGetUniformLocation(glProgram, UniformNames[i]);
}

ShaderProgram::~ShaderProgram() {
    // Otherwise the uniform setters would read locations from a destroyed object.
    if (currentProgram == this) currentProgram = nullptr;
    glDeleteProgram(glProgram);
}

void bindProgram(ShaderProgram* program) {
    glUseProgram(program ? program->glProgram : 0);
    currentProgram = program;
}

namespace {

// With no program bound the answer is -1, which the setters skip; the same goes for a uniform the
// variant's compiled text does not use.
GLint location(Uniform u) { return currentProgram ? currentProgram->uniformLocations[u] : -1; }

}  // namespace

void setUniformMatrix(Uniform u, const float* matrix) {
    // GL_FALSE means no transposing: the matrix is handed over in column order.
    if (GLint at = location(u); at != -1) glUniformMatrix4fv(at, 1, GL_FALSE, matrix);
}

// count is in pairs, so values holds 2 * count floats; the animated-texture tables are arrays of
// this kind.
void setUniform2(Uniform u, const float* values, int32_t count) {
    if (GLint at = location(u); at != -1) glUniform2fv(at, count, values);
}

void setUniform3(Uniform u, const float* value) {
    if (GLint at = location(u); at != -1) glUniform3fv(at, 1, value);
}

void setUniform4(Uniform u, const float* value) {
    if (GLint at = location(u); at != -1) glUniform4fv(at, 1, value);
}

ShaderSet buildShaders(const GeometryBuilder& geometry, std::string& message, ShaderLanguage language) {
    // One row per program in build order: its name in messages, its defines
    // and the member of the set it goes to.
    static const struct {
        const char* name;
        const char* defines;
        ForeignPtr<ShaderProgram> ShaderSet::*member;
    } variants[] = {
        {"default", "", &ShaderSet::defaultProgram},
        {"caustics", "#define CAUSTICS\n", &ShaderSet::causticsProgram},
        {"room", "#define ROOM\n", &ShaderSet::roomProgram},
        {"room caustics", "#define ROOM\n#define CAUSTICS\n", &ShaderSet::roomCausticsProgram},
        {"linear", "#define LINEAR_SPACE\n", &ShaderSet::linearProgram},
        {"linear caustics", "#define LINEAR_SPACE\n#define CAUSTICS\n", &ShaderSet::linearCausticsProgram},
        {"sprite", "#define SPRITE\n", &ShaderSet::spriteProgram},
    };
    // The array sizes have to be literal numbers in the GLSL text, so the counts are printed into
    // defines that every variant shares.
    char block[256];
    std::snprintf(block, sizeof block, "#define MAX_RANGES %d\n#define MAX_OFFSETS %d\n",
                  geometry.animTexRangeCount, geometry.animTexOffsetCount);
    ShaderSet programs;
    for (const auto& variant : variants) {
        // The longest variant text is 38 characters, more than the 32 added here, but the block
        // takes up at most 63 of its 256, so the two fit together.
        char defines[sizeof block + 32];
        std::snprintf(defines, sizeof defines, "%s%s", block, variant.defines);
        auto program = std::make_unique<ShaderProgram>(defines, language);
        // The first failure ends the build: the full log goes to standard error, and message gets
        // one line naming the variant.
        if (!program->ok()) {
            std::fprintf(stderr, "%s\n", program->log().c_str());
            message = std::string("Kestrune: the ") + variant.name +
                      " shader program does not build on this OpenGL driver";
            return {};
        }
        // The row's member pointer picks the field of the set, so the loop needs no case for each
        // program.
        programs.*variant.member = handOver(std::move(program));
    }
    return programs;
}
