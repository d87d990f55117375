/*
 * Turns a level built in code into a World and takes pictures of it for the render tests. The
 * level is written out as bytes and read back through buildWorld, so a test also passes through
 * the loader. drawView then fills the global frame matrices, draws, and returns the pixels, which
 * average samples and keep saves. gpuWorld comes first, because it makes sure of the GL context
 * the rest draws with.
 */
#include "tests/render/scene.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/world_builder.h"
#include "core/frame_matrices.h"
#include "core/frustum.h"
#include "render/draw.h"
#include "render/gl_functions.h"
#include "tests/render/fixtures.h"
#include "tests/render/gl_context.h"
#include "tests/test_main.h"

std::unique_ptr<World> gpuWorld(const LevelData& level, ShaderLanguage language) {
    // Failures are recorded without a fatal assertion, which GoogleTest allows only in void
    // functions, so callers must check for null.
    if (!ensureGLContext()) {
        ADD_FAILURE() << "no GL context";
        return nullptr;
    }
    std::vector<uint8_t> bytes = levelBytes(level);
    Reader r = memoryReader(bytes.data(), static_cast<int32_t>(bytes.size()));
    LevelError error;
    auto w = buildWorld(r, WorldOptions{true, language}, error);
    if (!w) ADD_FAILURE() << error.block << ": " << error.detail;
    return w;
}

bool glslEsCompiles() {
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // glGetString gives null on an error, which counts as no support.
    return extensions && std::strstr(extensions, "GL_ARB_ES2_compatibility");
}

Picture drawView(World& world, vec3 eye, vec3 target, vec3 up, int32_t startRoom) {
    // The camera's projection: 75 degrees vertically, near 128, far 102400.
    const float nearPlane = 128.0f, farPlane = 102400.0f;
    float aspect = float(TestWidth) / float(TestHeight);
    // The cotangent of half the angle, about 1.30: at distance 2500 the view reaches about 1918
    // units above and below its centre.
    float f = float(1.0 / tangent(75.0 * 0.5 * PI / 180.0));
    projMatrix = identity();
    projMatrix[0] = f / aspect;
    projMatrix[5] = f;
    projMatrix[10] = (nearPlane + farPlane) / (nearPlane - farPlane);
    projMatrix[11] = -1.0f;
    projMatrix[14] = 2.0f * farPlane * nearPlane / (nearPlane - farPlane);
    projMatrix[15] = 0.0f;
    viewInvMatrix = lookAt(eye, target, up);
    // lookAt gives the camera's placement in the world, so the view matrix is its inverse. The
    // product must be ready before setFromViewProj, which is passed no matrix.
    viewMatrix = inverse(viewInvMatrix);
    viewProjMatrix = multiply(projMatrix, viewMatrix);
    viewPosition = eye;
    Frustum view;
    view.eye = eye;
    view.setFromViewProj();

    beginFrame(TestWidth, TestHeight);
    drawScene(world, view, startRoom);
    // An error still pending from earlier GL calls is reported here too.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return readPicture(TestWidth, TestHeight);
}

Rgb average(const Picture& p, int32_t x, int32_t y, int32_t r) {
    Rgb sum{0, 0, 0};
    int n = 0;
    for (int32_t j = y - r; j <= y + r; ++j) {
        for (int32_t i = x - r; i <= x + r; ++i) {
            // Pixels off the picture are left out of the divisor as well: at a corner with r = 2,
            // 9 of the 25 count. A square wholly outside gives black.
            if (i < 0 || j < 0 || i >= p.width || j >= p.height) continue;
            const uint8_t* t = p.at(i, j);
            sum.r += t[0];
            sum.g += t[1];
            sum.b += t[2];
            ++n;
        }
    }
    return n ? Rgb{sum.r / n, sum.g / n, sum.b / n} : sum;
}

void keep(const Picture& p, const std::string& name) {
    writePng(p, (testProgramFolder() / (name + ".png")).string());
}
