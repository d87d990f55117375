// drawFrame on llvmpipe at 1280 x 720 through SDL's offscreen driver, against
// clearing and swapping only, and against drawing every room with no portal
// culling. Every frame ends with glFinish, so the figure holds the GPU's work
// and not only the commands queued. Draw calls and their indices are counted
// by wrapping glDrawElements, the one call every range is drawn with; the
// fragments written by one more frame after the timed ones are counted with
// an occlusion query.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/draw_frame.h"
#include "app/world_builder.h"
#include "bench/level_files.h"
#include "bench/play_worlds.h"
#include "camera/camera.h"
#include "core/frame_matrices.h"
#include "core/frame_state.h"
#include "entity/world.h"
#include "platform/headless/headless.h"
#include "render/draw.h"
#include "render/geometry.h"
#include "render/gl_functions.h"
#include "render/shader_program.h"
#include "render/texture.h"

namespace {

uint64_t drawCalls = 0;
uint64_t drawnIndices = 0;

constexpr int32_t Width = 1280, Height = 720;

// The offscreen context every drawing benchmark shares; null when there is none.
OffscreenGL* offscreen() {
    static OffscreenGL gl;
    static bool ready = [] {
        std::string why;
        return gl.open(Width, Height, why);
    }();
    return ready ? &gl : nullptr;
}

void endFrame() {
    platformSwapBuffers();
    glFinish();
}

// Every room's geometry, sprites and static meshes with the programs and
// uniforms the frame uses, and no portal walk or box test at all.
void drawEveryRoom(World& w) {
    gl2::ActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, w.atlas ? w.atlas->glTexture : 0);
    const GeometryBuilder& g = *w.geometry;
    g.buffers->bindBuffers();
    const vec4 param{w.worldTime, 0.0f, 0.0f, 0.0f};
    for (ShaderProgram* program : w.shaders.all()) {
        bindProgram(program);
        setUniformMatrix(UniformViewProj, viewProjMatrix.m);
        setUniformMatrix(UniformViewInv, viewInvMatrix.m);
        setUniform3(UniformViewPos, &viewPosition.x);
        setUniform4(UniformParam, &param.x);
        setUniform2(UniformAnimTexRanges, &g.animTexRanges[0].x, g.animTexRangeCount);
        setUniform2(UniformAnimTexOffsets, &g.animTexOffsets[0].x, g.animTexOffsetCount);
    }
    glEnable(GL_DEPTH_TEST);
    glCullFace(GL_FRONT);
    glEnable(GL_CULL_FACE);
    const vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t r = 0; r < w.level.rooms.size(); ++r) {
        Room& room = w.level.rooms[r];
        vec3 offset{float(room.info.x), 0.0f, float(room.info.z)};
        bindProgram(selectRoomProgram(w, room, 1.0f));
        setUniform4(UniformColor, &drawColor.x);
        for (const RoomStaticMesh& s : room.statics) {
            for (const StaticMesh& m : w.level.staticMeshes) {
                if (m.id != s.meshId) continue;
                const MeshInfo* mesh = g.findMesh(w.level.meshOffsets[m.mesh]);
                if (!mesh) break;
                mat4 model = identity();
                model.translate(vec3{float(s.x), float(s.y), float(s.z)});
                model.rotateY(float(s.rotation) / 16384.0f * PI * 0.5f);
                setUniformMatrix(UniformModel, model.m);
                drawRange(mesh->range);
                break;
            }
        }
        mat4 model = identity();
        model.translate(offset);
        setUniformMatrix(UniformModel, model.m);
        drawRange(g.roomRanges[r].geometry);
        if (g.roomRanges[r].sprites.indexCount > 0) {
            bindProgram(w.shaders.spriteProgram.get());
            setUniformMatrix(UniformModel, model.m);
            setUniform4(UniformColor, &white.x);
            drawRange(g.roomRanges[r].sprites);
        }
    }
}

int32_t roomsDrawn(const World& w) {
    int32_t n = 0;
    for (const Room& r : w.level.rooms) n += (r.flags & RoomFlagDrawn) != 0;
    return n;
}

enum class Picture { ClearOnly, Culled, EveryRoom };

// Each picture starts from the frame set-up the game uses; drawFrame does
// its own.
void drawPicture(World& w, Picture what) {
    if (what == Picture::Culled) {
        drawFrame(&w, Width, Height);
        return;
    }
    beginFrame(Width, Height);
    if (what == Picture::EveryRoom) {
        worldCamera(w)->setupView();
        drawEveryRoom(w);
    }
}

// Fragments that pass the depth test in one picture, per pixel of the
// picture: what the rasteriser writes, overdraw included.
double fragmentsPerPixel(World& w, Picture what) {
    static auto gen = reinterpret_cast<PFNGLGENQUERIESPROC>(platformGLLookup("glGenQueries"));
    static auto begin = reinterpret_cast<PFNGLBEGINQUERYPROC>(platformGLLookup("glBeginQuery"));
    static auto end = reinterpret_cast<PFNGLENDQUERYPROC>(platformGLLookup("glEndQuery"));
    static auto result =
        reinterpret_cast<PFNGLGETQUERYOBJECTUIVPROC>(platformGLLookup("glGetQueryObjectuiv"));
    static auto remove = reinterpret_cast<PFNGLDELETEQUERIESPROC>(platformGLLookup("glDeleteQueries"));
    if (!gen || !begin || !end || !result || !remove) return 0.0;
    GLuint query = 0;
    gen(1, &query);
    begin(GL_SAMPLES_PASSED, query);
    drawPicture(w, what);
    end(GL_SAMPLES_PASSED);
    endFrame();
    GLuint samples = 0;
    result(query, GL_QUERY_RESULT, &samples);
    remove(1, &query);
    return static_cast<double>(samples) / (static_cast<double>(Width) * Height);
}

void frames(benchmark::State& state, std::string path, Picture what) {
    if (!offscreen()) {
        state.SkipWithError("no offscreen OpenGL context");
        return;
    }
    std::string message;
    auto w = loadWorld(path, message, true);
    if (!w || !w->geometry || !w->camera) {
        state.SkipWithError(message.empty() ? "no GPU World" : message.c_str());
        return;
    }
    windowWidth = Width;
    windowHeight = Height;
    // A second of play first, so the camera has settled behind the player.
    frameStep = 1.0f / 30.0f;
    for (int k = 0; k < 30; ++k) w->updateActors();
    uint64_t calls = 0, indices = 0, count = 0;
    for (auto _ : state) {
        uint64_t callsBefore = drawCalls, indicesBefore = drawnIndices;
        drawPicture(*w, what);
        endFrame();
        calls += drawCalls - callsBefore;
        indices += drawnIndices - indicesBefore;
        ++count;
    }
    int32_t rooms = what == Picture::Culled      ? roomsDrawn(*w)
                    : what == Picture::EveryRoom ? static_cast<int32_t>(w->level.rooms.size())
                                                 : 0;
    state.counters["draws/frame"] = count ? static_cast<double>(calls) / count : 0.0;
    state.counters["indices/frame"] = count ? static_cast<double>(indices) / count : 0.0;
    state.counters["fragments/pixel"] = fragmentsPerPixel(*w, what);
    state.counters["rooms"] = rooms;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsRate);
}

void registerFrames(const std::string& name, const std::string& path) {
    if (path.empty()) return;
    auto add = [&](const char* kind, Picture what) {
        benchmark::RegisterBenchmark((std::string(kind) + "/" + name).c_str(), frames, path, what)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(1.0);
    };
    add("clear", Picture::ClearOnly);
    add("drawFrame", Picture::Culled);
    add("everyRoom", Picture::EveryRoom);
}

}  // namespace

// Counts every draw of the engine (linked statically into this program, so
// its calls resolve here first) and passes it on to the driver.
extern "C" void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    using Real = void (*)(GLenum, GLsizei, GLenum, const void*);
    static Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "glDrawElements"));
    ++drawCalls;
    drawnIndices += static_cast<uint64_t>(count);
    if (real) real(mode, count, type, indices);
}

void registerDrawBenchmarks() {
    if (offscreen()) {
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        benchmark::AddCustomContext("GL renderer", renderer ? renderer : "?");
        benchmark::AddCustomContext("GL version", version ? version : "?");
    }
    registerFrames("demo", demoLevelPath());
    registerFrames("stress", stressLevelPath(StressShape{}));
}
