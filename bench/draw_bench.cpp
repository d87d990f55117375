// drawFrame on llvmpipe at 1280 x 720 through SDL's offscreen driver, beside
// the pictures that bound it from below: clearing and swapping only, and one
// full-screen pass of the room program (the fragment cost the frame pays
// per shaded fragment); and against drawing every room with no portal
// culling. Every frame ends with glFinish, so the figure holds the GPU's work
// and not only the commands queued. One more picture after the timed ones
// is counted (gl_counters.h).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "app/draw_frame.h"
#include "app/world_builder.h"
#include "bench/gl_counters.h"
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

constexpr int32_t Width = BenchWidth, Height = BenchHeight;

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

// Set by --fragments-by-program: each drawFrame benchmark prints its
// picture's fragments program by program, once for each level (the
// benchmark library runs a case more than once).
bool fragmentsByProgram = false;
std::set<std::string> fragmentsPrinted;

// The frame's draws, shaded and passed fragments for each program it used.
void printFragmentsByProgram(const World& w, const std::string& level,
                             const std::map<uint32_t, PictureCounts>& counts) {
    const std::pair<const char*, const ShaderProgram*> names[] = {
        {"lit", w.shaders.defaultProgram.get()},   {"lit caustics", w.shaders.causticsProgram.get()},
        {"room", w.shaders.roomProgram.get()},     {"room caustics", w.shaders.roomCausticsProgram.get()},
        {"linear", w.shaders.linearProgram.get()}, {"linear caustics", w.shaders.linearCausticsProgram.get()},
        {"sprite", w.shaders.spriteProgram.get()}};
    const double pixels = double(Width) * Height;
    std::printf(
        "\n| drawFrame, %s, program | draws | indices | shaded per pixel | passed per pixel |\n"
        "|---|---|---|---|---|\n",
        level.c_str());
    for (const auto& [program, c] : counts) {
        const char* name = "other";
        for (const auto& [n, p] : names)
            if (p && p->glProgram == program) name = n;
        std::printf("| %s | %llu | %llu | %.3f | %.3f |\n", name, static_cast<unsigned long long>(c.draws),
                    static_cast<unsigned long long>(c.indices), double(c.shaded) / pixels,
                    double(c.passed) / pixels);
    }
    std::printf("\n");
}

enum class Picture { ClearOnly, FullScreenPass, Culled, EveryRoom };

// One quad over the whole picture in the room program, every fragment the
// atlas's opaque white block: what one shaded fragment per pixel costs. The
// quad has buffers of its own; the frame binds the World's again.
class FullScreenQuad {
public:
    FullScreenQuad() {
        const int16_t white[4] = {WhiteTexCoord, WhiteTexCoord, 0, 0};
        const int16_t corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        Vertex vertices[4];
        for (int k = 0; k < 4; ++k)
            vertices[k] = Vertex{{corners[k][0], corners[k][1], 0, 0},
                                 {white[0], white[1], white[2], white[3]},
                                 {0, 0, 0, 1},
                                 {255, 255, 255, 255}};
        const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        gl2::GenBuffers(2, names);
        gl2::BindBuffer(GL_ARRAY_BUFFER, names[0]);
        gl2::BufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_STATIC_DRAW);
        gl2::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, names[1]);
        gl2::BufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STATIC_DRAW);
    }
    ~FullScreenQuad() { gl2::DeleteBuffers(2, names); }
    FullScreenQuad(const FullScreenQuad&) = delete;
    FullScreenQuad& operator=(const FullScreenQuad&) = delete;

    void draw(World& w) {
        gl2::ActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, w.atlas ? w.atlas->glTexture : 0);
        gl2::BindBuffer(GL_ARRAY_BUFFER, names[0]);
        gl2::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, names[1]);
        for (GLuint a = 0; a < 4; ++a) gl2::EnableVertexAttribArray(a);
        setAttributePointers(0);
        forgetAttributePointers();  // they point into this quad's buffer
        const GeometryBuilder& g = *w.geometry;
        const mat4 one = identity();
        const vec4 white{1.0f, 1.0f, 1.0f, 1.0f}, param{0.0f, 0.0f, 0.0f, 0.0f};
        const vec3 ambient{1.0f, 1.0f, 1.0f};
        const vec4 noLight{0.0f, 0.0f, 0.0f, 1.0f};
        bindProgram(roomProgram(w));
        setUniformMatrix(UniformViewProj, one.m);
        setUniformMatrix(UniformModel, one.m);
        setUniform4(UniformColor, &white.x);
        setUniform4(UniformParam, &param.x);
        setUniform3(UniformAmbient, &ambient.x);
        setUniform4(UniformLightColor, &noLight.x);
        setUniform2(UniformAnimTexRanges, &g.animTexRanges[0].x, g.animTexRangeCount);
        setUniform2(UniformAnimTexOffsets, &g.animTexOffsets[0].x, g.animTexOffsetCount);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    }

private:
    // The program room faces are drawn with.
    static ShaderProgram* roomProgram(World& w) { return w.shaders.roomProgram.get(); }

    GLuint names[2] = {};
};

// Each picture starts from the frame set-up the game uses; drawFrame does
// its own.
void drawPicture(World& w, Picture what, FullScreenQuad& quad) {
    if (what == Picture::Culled) {
        drawFrame(&w, Width, Height);
        return;
    }
    beginFrame(Width, Height);
    if (what == Picture::FullScreenPass) quad.draw(w);
    if (what == Picture::EveryRoom) {
        worldCamera(w)->setupView();
        drawEveryRoom(w);
    }
}

// Timed in CPU time over every thread of the process: on a software GL the
// picture is work on the rasteriser's threads, and the wall time says as
// much about how many cores it got as about the work (it is kept as a
// counter).
void frames(benchmark::State& state, std::string path, Picture what, std::string level) {
    if (!benchGL()) {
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
    FullScreenQuad quad;
    double wall = 0.0;
    uint64_t count = 0;
    for (auto _ : state) {
        double cpu = processCpuSeconds();
        auto start = std::chrono::steady_clock::now();
        drawPicture(*w, what, quad);
        endFrame();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(processCpuSeconds() - cpu);
        ++count;
    }
    PictureCounts c = countPicture([&] {
        drawPicture(*w, what, quad);
        endFrame();
    });
    if (fragmentsByProgram && what == Picture::Culled && fragmentsPrinted.insert(level).second)
        printFragmentsByProgram(*w, level, countPictureByProgram([&] {
            drawPicture(*w, what, quad);
            endFrame();
        }));
    int32_t rooms = what == Picture::Culled      ? roomsDrawn(*w)
                    : what == Picture::EveryRoom ? static_cast<int32_t>(w->level.rooms.size())
                                                 : 0;
    const double pixels = double(Width) * Height;
    state.counters["draws/frame"] = static_cast<double>(c.draws);
    state.counters["indices/frame"] = static_cast<double>(c.indices);
    state.counters["shaded/pixel"] = static_cast<double>(c.shaded) / pixels;
    state.counters["passed/pixel"] = static_cast<double>(c.passed) / pixels;
    state.counters["rooms"] = rooms;
    state.counters["wall ms"] = count ? 1e3 * wall / static_cast<double>(count) : 0.0;
}

void registerFrames(const std::string& name, const std::string& path) {
    if (path.empty()) return;
    auto add = [&](const char* kind, Picture what) {
        benchmark::RegisterBenchmark((std::string(kind) + "/" + name).c_str(), frames, path, what, name)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->MinTime(1.0);
    };
    add("clear", Picture::ClearOnly);
    add("pass", Picture::FullScreenPass);
    add("drawFrame", Picture::Culled);
    add("everyRoom", Picture::EveryRoom);
}

}  // namespace

void countFragmentsByProgram() { fragmentsByProgram = true; }

void registerDrawBenchmarks() {
    if (benchGL()) {
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        benchmark::AddCustomContext("GL renderer", renderer ? renderer : "?");
        benchmark::AddCustomContext("GL version", version ? version : "?");
    }
    registerFrames("demo", demoLevelPath());
    registerFrames("stress", stressLevelPath(StressShape{}));
}
