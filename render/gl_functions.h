// The OpenGL 2.0 entry points the renderer calls, fetched by name through the
// platform's look-up once a context is current. OpenGL 1.1 functions are
// linked directly and are not in this table.
#pragma once
#include "render/gl.h"
#include <GL/glext.h>

using GLLookup = void* (*)(const char* name);

// Fetches every entry point in table order. False when the driver lacks one;
// missing then names the first absent entry point.
bool loadGLFunctions(GLLookup lookup, const char** missing);

// The pointers behind the names below; the macros let render code call the
// GL names as written.
namespace gl2 {
extern PFNGLACTIVETEXTUREPROC ActiveTexture;
extern PFNGLCREATEPROGRAMPROC CreateProgram;
extern PFNGLDELETEPROGRAMPROC DeleteProgram;
extern PFNGLLINKPROGRAMPROC LinkProgram;
extern PFNGLUSEPROGRAMPROC UseProgram;
extern PFNGLGETPROGRAMINFOLOGPROC GetProgramInfoLog;
extern PFNGLCREATESHADERPROC CreateShader;
extern PFNGLDELETESHADERPROC DeleteShader;
extern PFNGLSHADERSOURCEPROC ShaderSource;
extern PFNGLATTACHSHADERPROC AttachShader;
extern PFNGLCOMPILESHADERPROC CompileShader;
extern PFNGLGETSHADERINFOLOGPROC GetShaderInfoLog;
extern PFNGLGETUNIFORMLOCATIONPROC GetUniformLocation;
extern PFNGLUNIFORM1IVPROC Uniform1iv;
extern PFNGLUNIFORM2FVPROC Uniform2fv;
extern PFNGLUNIFORM3FVPROC Uniform3fv;
extern PFNGLUNIFORM4FVPROC Uniform4fv;
extern PFNGLUNIFORMMATRIX4FVPROC UniformMatrix4fv;
extern PFNGLBINDATTRIBLOCATIONPROC BindAttribLocation;
extern PFNGLENABLEVERTEXATTRIBARRAYPROC EnableVertexAttribArray;
extern PFNGLDISABLEVERTEXATTRIBARRAYPROC DisableVertexAttribArray;
extern PFNGLVERTEXATTRIBPOINTERPROC VertexAttribPointer;
extern PFNGLGENBUFFERSPROC GenBuffers;
extern PFNGLDELETEBUFFERSPROC DeleteBuffers;
extern PFNGLBINDBUFFERPROC BindBuffer;
extern PFNGLBUFFERDATAPROC BufferData;
// Status queries, so that a shader that does not compile or link is noticed.
extern PFNGLGETSHADERIVPROC GetShaderiv;
extern PFNGLGETPROGRAMIVPROC GetProgramiv;
}  // namespace gl2

#define glActiveTexture gl2::ActiveTexture
#define glCreateProgram gl2::CreateProgram
#define glDeleteProgram gl2::DeleteProgram
#define glLinkProgram gl2::LinkProgram
#define glUseProgram gl2::UseProgram
#define glGetProgramInfoLog gl2::GetProgramInfoLog
#define glCreateShader gl2::CreateShader
#define glDeleteShader gl2::DeleteShader
#define glShaderSource gl2::ShaderSource
#define glAttachShader gl2::AttachShader
#define glCompileShader gl2::CompileShader
#define glGetShaderInfoLog gl2::GetShaderInfoLog
#define glGetUniformLocation gl2::GetUniformLocation
#define glUniform1iv gl2::Uniform1iv
#define glUniform2fv gl2::Uniform2fv
#define glUniform3fv gl2::Uniform3fv
#define glUniform4fv gl2::Uniform4fv
#define glUniformMatrix4fv gl2::UniformMatrix4fv
#define glBindAttribLocation gl2::BindAttribLocation
#define glEnableVertexAttribArray gl2::EnableVertexAttribArray
#define glDisableVertexAttribArray gl2::DisableVertexAttribArray
#define glVertexAttribPointer gl2::VertexAttribPointer
#define glGenBuffers gl2::GenBuffers
#define glDeleteBuffers gl2::DeleteBuffers
#define glBindBuffer gl2::BindBuffer
#define glBufferData gl2::BufferData
#define glGetShaderiv gl2::GetShaderiv
#define glGetProgramiv gl2::GetProgramiv
