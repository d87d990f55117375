/*
 * Draws an overlay's quads with a small shader program, one texture and one vertex buffer. build
 * makes the three GL objects; each draw turns the quads into triangles, uploads them and issues a
 * single call. The scene's record of the bound program, currentProgram, is bypassed while the
 * overlay's own program is in use, so build and draw both end with bindProgram(nullptr) to bring
 * the record and the GL back into step.
 */
#include <vector>

#include "render/gl_functions.h"
#include "render/overlay.h"
#include "render/overlay_atlas.h"
#include "render/shader_program.h"

namespace {

// Window pixels onto clip space, y downward; the colour times the texel.
const char* const VertexStage =
    "attribute vec2 aPosition;\n"
    "attribute vec2 aTexCoord;\n"
    "attribute vec4 aColor;\n"
    "uniform vec2 uScreen;\n"
    "varying vec2 vTexCoord;\n"
    "varying vec4 vColor;\n"
    "void main() {\n"
    "    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);\n"
    "    vTexCoord = aTexCoord;\n"
    "    vColor = aColor;\n"
    "}\n";
// The texels are white and differ only in alpha, so the product is the quad's colour where a glyph
// is lit and has alpha 0 elsewhere, which blending leaves as the scene.
const char* const FragmentStage =
    "uniform sampler2D sFont;\n"
    "varying vec2 vTexCoord;\n"
    "varying vec4 vColor;\n"
    "void main() { gl_FragColor = vColor * texture2D(sFont, vTexCoord); }\n";

// The first lines of each stage, by ShaderLanguage.
const char* const StageHeads[2][2] = {
    {"#version 120\n", "#version 120\n"},
    {"#version 100\n", "#version 100\nprecision mediump float;\n"},
};

// Locations are fixed here rather than asked of the GL, so linkProgram and draw agree on them.
enum OverlayAttribute : GLuint { OverlayPosition = 0, OverlayTexCoord = 1, OverlayColor = 2 };

// The layout draw describes to the GL: position at float 0, texture coordinates at 2, colour at 4.
// A field added or moved here needs the offsets there changed too.
struct Vertex {
    float x, y, u, v, r, g, b, a;
};

// Compiles head and body as one text, so the version line in head comes first, as GLSL requires.
// On failure the shader is deleted, why gets at most 511 characters of the log, and the result is
// 0.
GLuint compileStage(GLenum kind, const char* head, const char* body, std::string& why) {
    GLuint shader = glCreateShader(kind);
    const char* parts[] = {head, body};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char log[512] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    why = std::string("the overlay's shader does not compile: ") + log;
    glDeleteShader(shader);
    return 0;
}

GLuint linkProgram(ShaderLanguage language, std::string& why) {
    int32_t l = language == ShaderLanguageGlslEs100 ? 1 : 0;
    GLuint vertex = compileStage(GL_VERTEX_SHADER, StageHeads[l][0], VertexStage, why);
    // Skipped when the vertex stage failed, so why keeps that stage's message.
    GLuint fragment = vertex ? compileStage(GL_FRAGMENT_SHADER, StageHeads[l][1], FragmentStage, why) : 0;
    if (!fragment) {
        if (vertex) glDeleteShader(vertex);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // A bound location takes effect at the next link, so these calls come before glLinkProgram.
    glBindAttribLocation(program, OverlayPosition, "aPosition");
    glBindAttribLocation(program, OverlayTexCoord, "aTexCoord");
    glBindAttribLocation(program, OverlayColor, "aColor");
    glLinkProgram(program);
    // Attached shaders are only marked for deletion; the GL frees them together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    why = "the overlay's shader program does not link";
    glDeleteProgram(program);
    return 0;
}

GLuint makeFontTexture() {
    std::vector<uint8_t> texels = overlayTexels();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Nearest sampling keeps the font's pixels sharp when enlarged and keeps a neighbouring slot
    // from bleeding in. The texture has no mipmaps, and the GL's default minifying filter would
    // need them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, OverlayTextureSize, OverlayTextureSize, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texels.data());
    return texture;
}

// Two triangles a quad.
std::vector<Vertex> vertices(const Overlay& overlay) {
    std::vector<Vertex> out;
    out.reserve(overlay.quads().size() * 6);
    for (const OverlayQuad& q : overlay.quads()) {
        float x0 = q.place.x, y0 = q.place.y, x1 = x0 + q.place.width, y1 = y0 + q.place.height;
        const vec4& c = q.color;
        Vertex corners[4] = {{x0, y0, q.texFrom.x, q.texFrom.y, c.x, c.y, c.z, c.w},
                             {x1, y0, q.texTo.x, q.texFrom.y, c.x, c.y, c.z, c.w},
                             {x1, y1, q.texTo.x, q.texTo.y, c.x, c.y, c.z, c.w},
                             {x0, y1, q.texFrom.x, q.texTo.y, c.x, c.y, c.z, c.w}};
        // The corners run clockwise from the top left; the triangles 0 1 2 and 0 2 3 share the
        // diagonal, so each quad gives 6 vertices.
        for (int32_t i : {0, 1, 2, 0, 2, 3}) out.push_back(corners[i]);
    }
    return out;
}

// With a buffer bound, glVertexAttribPointer reads its pointer as a byte offset: 4 floats become
// 16 bytes.
const void* offsetOf(size_t floats) { return reinterpret_cast<const void*>(floats * sizeof(float)); }

}  // namespace

std::unique_ptr<OverlayRenderer> OverlayRenderer::build(ShaderLanguage language, std::string& why) {
    GLuint program = linkProgram(language, why);
    if (!program) return nullptr;
    // The constructor is private, which std::make_unique cannot reach. From here on the destructor
    // frees whatever the renderer holds.
    std::unique_ptr<OverlayRenderer> renderer(new OverlayRenderer());
    renderer->program = program;
    renderer->screenLocation = glGetUniformLocation(program, "uScreen");
    glUseProgram(program);
    GLint unit = 0;
    // Sampler values stay with the program, so setting texture unit 0 once is enough; the program
    // has to be in use for it.
    glUniform1iv(glGetUniformLocation(program, "sFont"), 1, &unit);
    bindProgram(nullptr);
    renderer->texture = makeFontTexture();
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    renderer->buffer = buffer;
    return renderer;
}

// The GL context has to be current still, since the objects are deleted through it.
OverlayRenderer::~OverlayRenderer() {
    GLuint names[] = {texture, buffer};
    glDeleteTextures(1, &names[0]);
    glDeleteBuffers(1, &names[1]);
    glDeleteProgram(program);
}

void OverlayRenderer::draw(const Overlay& overlay, int32_t windowWidth, int32_t windowHeight) {
    // The vertex stage divides by the window's size, so a zero side must not get through.
    if (overlay.empty() || windowWidth <= 0 || windowHeight <= 0) return;
    std::vector<Vertex> list = vertices(overlay);
    // The viewport, depth test, culling and blending stay as set here when draw returns.
    glViewport(0, 0, windowWidth, windowHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program);
    float screen[2] = {static_cast<float>(windowWidth), static_cast<float>(windowHeight)};
    glUniform2fv(screenLocation, 1, screen);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Replaces the previous draw's contents; the GL copies the vertices, so list may go when draw
    // returns.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(Vertex)), list.data(),
                 GL_STREAM_DRAW);
    // The scene's fourth attribute is not the overlay's; the scene enables
    // its arrays and sets its pointers anew each picture.
    glDisableVertexAttribArray(3);
    for (GLuint a : {OverlayPosition, OverlayTexCoord, OverlayColor}) glEnableVertexAttribArray(a);
    glVertexAttribPointer(OverlayPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), offsetOf(0));
    glVertexAttribPointer(OverlayTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), offsetOf(2));
    glVertexAttribPointer(OverlayColor, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), offsetOf(4));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(list.size()));
    bindProgram(nullptr);
}
