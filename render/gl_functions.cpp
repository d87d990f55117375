/*
 * Keeps one global pointer for each OpenGL 2.0 function in use and fills them by name. A table
 * pairs each GL name with the address of its pointer, and loadGLFunctions walks it once, storing
 * what the look-up returns. The header's macros turn a call such as glUseProgram(0) into a call
 * through gl2::UseProgram, so the load has to come before the first use of these names. A new
 * function needs four matching entries: the extern declaration, the macro, the definition and the
 * table row.
 */
#include "render/gl_functions.h"

namespace gl2 {
PFNGLACTIVETEXTUREPROC ActiveTexture = nullptr;
PFNGLCREATEPROGRAMPROC CreateProgram = nullptr;
PFNGLDELETEPROGRAMPROC DeleteProgram = nullptr;
PFNGLLINKPROGRAMPROC LinkProgram = nullptr;
PFNGLUSEPROGRAMPROC UseProgram = nullptr;
PFNGLGETPROGRAMINFOLOGPROC GetProgramInfoLog = nullptr;
PFNGLCREATESHADERPROC CreateShader = nullptr;
PFNGLDELETESHADERPROC DeleteShader = nullptr;
PFNGLSHADERSOURCEPROC ShaderSource = nullptr;
PFNGLATTACHSHADERPROC AttachShader = nullptr;
PFNGLCOMPILESHADERPROC CompileShader = nullptr;
PFNGLGETSHADERINFOLOGPROC GetShaderInfoLog = nullptr;
PFNGLGETUNIFORMLOCATIONPROC GetUniformLocation = nullptr;
PFNGLUNIFORM1IVPROC Uniform1iv = nullptr;
PFNGLUNIFORM2FVPROC Uniform2fv = nullptr;
PFNGLUNIFORM3FVPROC Uniform3fv = nullptr;
PFNGLUNIFORM4FVPROC Uniform4fv = nullptr;
PFNGLUNIFORMMATRIX4FVPROC UniformMatrix4fv = nullptr;
PFNGLBINDATTRIBLOCATIONPROC BindAttribLocation = nullptr;
PFNGLENABLEVERTEXATTRIBARRAYPROC EnableVertexAttribArray = nullptr;
PFNGLDISABLEVERTEXATTRIBARRAYPROC DisableVertexAttribArray = nullptr;
PFNGLVERTEXATTRIBPOINTERPROC VertexAttribPointer = nullptr;
PFNGLGENBUFFERSPROC GenBuffers = nullptr;
PFNGLDELETEBUFFERSPROC DeleteBuffers = nullptr;
PFNGLBINDBUFFERPROC BindBuffer = nullptr;
PFNGLBUFFERDATAPROC BufferData = nullptr;
PFNGLGETSHADERIVPROC GetShaderiv = nullptr;
PFNGLGETPROGRAMIVPROC GetProgramiv = nullptr;
}  // namespace gl2

namespace {

// The name is a string literal, which the header's macros do not touch, so the look-up gets the
// GL's own spelling.
struct EntryPoint {
    const char* name;
    void** slot;
};

// Each entry point has its own function pointer type; the cast brings them to one type so that a
// single table and loop can fill them.
template <typename F>
void** slotOf(F& pointer) {
    return reinterpret_cast<void**>(&pointer);
}

// The fetch order; the last two are the status queries.
const EntryPoint EntryPoints[] = {
    {"glActiveTexture", slotOf(gl2::ActiveTexture)},
    {"glCreateProgram", slotOf(gl2::CreateProgram)},
    {"glDeleteProgram", slotOf(gl2::DeleteProgram)},
    {"glLinkProgram", slotOf(gl2::LinkProgram)},
    {"glUseProgram", slotOf(gl2::UseProgram)},
    {"glGetProgramInfoLog", slotOf(gl2::GetProgramInfoLog)},
    {"glCreateShader", slotOf(gl2::CreateShader)},
    {"glDeleteShader", slotOf(gl2::DeleteShader)},
    {"glShaderSource", slotOf(gl2::ShaderSource)},
    {"glAttachShader", slotOf(gl2::AttachShader)},
    {"glCompileShader", slotOf(gl2::CompileShader)},
    {"glGetShaderInfoLog", slotOf(gl2::GetShaderInfoLog)},
    {"glGetUniformLocation", slotOf(gl2::GetUniformLocation)},
    {"glUniform1iv", slotOf(gl2::Uniform1iv)},
    {"glUniform2fv", slotOf(gl2::Uniform2fv)},
    {"glUniform3fv", slotOf(gl2::Uniform3fv)},
    {"glUniform4fv", slotOf(gl2::Uniform4fv)},
    {"glUniformMatrix4fv", slotOf(gl2::UniformMatrix4fv)},
    {"glBindAttribLocation", slotOf(gl2::BindAttribLocation)},
    {"glEnableVertexAttribArray", slotOf(gl2::EnableVertexAttribArray)},
    {"glDisableVertexAttribArray", slotOf(gl2::DisableVertexAttribArray)},
    {"glVertexAttribPointer", slotOf(gl2::VertexAttribPointer)},
    {"glGenBuffers", slotOf(gl2::GenBuffers)},
    {"glDeleteBuffers", slotOf(gl2::DeleteBuffers)},
    {"glBindBuffer", slotOf(gl2::BindBuffer)},
    {"glBufferData", slotOf(gl2::BufferData)},
    {"glGetShaderiv", slotOf(gl2::GetShaderiv)},
    {"glGetProgramiv", slotOf(gl2::GetProgramiv)},
};

}  // namespace

// Writes every slot on each call, so after a failed load the functions that were found are set and
// the others are null. A null lookup clears them all and reports glActiveTexture, the first row.
bool loadGLFunctions(GLLookup lookup, const char** missing) {
    const char* absent = nullptr;
    for (const EntryPoint& e : EntryPoints) {
        *e.slot = lookup ? lookup(e.name) : nullptr;
        // Only the first absent name is kept, but the loop goes on to fill the later slots.
        if (!*e.slot && !absent) absent = e.name;
    }
    // On success the caller's pointer is set to null, whatever it held before.
    if (missing) *missing = absent;
    return absent == nullptr;
}
