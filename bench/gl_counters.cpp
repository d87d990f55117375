/*
 * Stands in for glDrawElements to keep running totals of draws and indices, and measures fragments
 * with GL queries. countPicture puts one pair of queries around a whole picture and takes the
 * growth of the totals as its draws. countPictureByProgram points countsByProgram at a map
 * instead, which sends each draw through countDraw and a query pair of its own. The two can't be
 * nested, because GL allows one active query per target. Both need a current context, which
 * benchGL opens.
 */
#include "bench/gl_counters.h"

#include <dlfcn.h>

#include <ctime>
#include <string>
#include <string_view>

#include "platform/headless/headless.h"

#include "platform/platform.h"
#include "render/gl_functions.h"

#ifndef GL_FRAGMENT_SHADER_INVOCATIONS_ARB
#define GL_FRAGMENT_SHADER_INVOCATIONS_ARB 0x82F4
#endif

namespace {

uint64_t drawCalls = 0;
uint64_t drawnIndices = 0;
// Where countPictureByProgram collects each draw's counts; null otherwise.
std::map<uint32_t, PictureCounts>* countsByProgram = nullptr;

struct QueryFunctions {
    PFNGLGENQUERIESPROC gen = nullptr;
    PFNGLBEGINQUERYPROC begin = nullptr;
    PFNGLENDQUERYPROC end = nullptr;
    PFNGLGETQUERYOBJECTUIVPROC result = nullptr;
    PFNGLDELETEQUERIESPROC remove = nullptr;
    bool ok() const { return gen && begin && end && result && remove; }
};

// Looked up at the first call and kept, nulls included, so a failed lookup isn't tried again.
const QueryFunctions& queries() {
    static const QueryFunctions q = [] {
        QueryFunctions f;
        f.gen = reinterpret_cast<PFNGLGENQUERIESPROC>(platformGLLookup("glGenQueries"));
        f.begin = reinterpret_cast<PFNGLBEGINQUERYPROC>(platformGLLookup("glBeginQuery"));
        f.end = reinterpret_cast<PFNGLENDQUERYPROC>(platformGLLookup("glEndQuery"));
        f.result = reinterpret_cast<PFNGLGETQUERYOBJECTUIVPROC>(platformGLLookup("glGetQueryObjectuiv"));
        f.remove = reinterpret_cast<PFNGLDELETEQUERIESPROC>(platformGLLookup("glDeleteQueries"));
        return f;
    }();
    return q;
}

using DrawElements = void (*)(GLenum, GLsizei, GLenum, const void*);

// One draw inside both fragment queries, its counts added to its program's.
void countDraw(DrawElements real, GLenum mode, GLsizei count, GLenum type, const void* indices) {
    const QueryFunctions& q = queries();
    GLuint names[2] = {};
    q.gen(2, names);
    q.begin(GL_SAMPLES_PASSED, names[0]);
    q.begin(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, names[1]);
    real(mode, count, type, indices);
    q.end(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
    q.end(GL_SAMPLES_PASSED);
    GLuint passed = 0, shaded = 0;
    // Asking for GL_QUERY_RESULT waits until the GPU has finished the draw, so pictures counted
    // this way are no use for timing.
    q.result(names[0], GL_QUERY_RESULT, &passed);
    q.result(names[1], GL_QUERY_RESULT, &shaded);
    q.remove(2, names);
    // Still the program the draw used, since nothing has bound another. Its GL name is the map's
    // key, and a program's first draw creates a zeroed entry.
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    PictureCounts& c = (*countsByProgram)[static_cast<uint32_t>(program)];
    ++c.draws;
    c.indices += static_cast<uint64_t>(count);
    c.shaded += shaded;
    c.passed += passed;
}

}  // namespace

// Counts every draw of the engine (linked statically into this program, so
// its calls resolve here first) and passes it on to the driver.
extern "C" void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    // RTLD_NEXT searches the libraries after this program; a plain lookup could find this very
    // function and recurse without end.
    static DrawElements real = reinterpret_cast<DrawElements>(dlsym(RTLD_NEXT, "glDrawElements"));
    ++drawCalls;
    drawnIndices += static_cast<uint64_t>(count);
    if (!real) return;
    if (countsByProgram)
        countDraw(real, mode, count, type, indices);
    else
        real(mode, count, type, indices);
}

OffscreenGL* benchGL() {
    static OffscreenGL gl;
    // Opening is tried once, and a failure makes later calls return null too.
    static bool ready = [] {
        std::string why;
        return gl.open(BenchWidth, BenchHeight, why);
    }();
    return ready ? &gl : nullptr;
}

uint64_t drawCallsSoFar() { return drawCalls; }
uint64_t indicesSoFar() { return drawnIndices; }

bool canCountShadedFragments() {
    static const bool can = [] {
        const char* e = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        auto getStringi = reinterpret_cast<PFNGLGETSTRINGIPROC>(platformGLLookup("glGetStringi"));
        // A core profile context returns null for the whole extension string, so the names are
        // then read one by one below.
        if (e) return std::string_view(e).find("GL_ARB_pipeline_statistics_query") != std::string_view::npos;
        if (!getStringi) return false;
        GLint n = 0;
        glGetIntegerv(GL_NUM_EXTENSIONS, &n);
        for (GLint i = 0; i < n; ++i) {
            const char* name = reinterpret_cast<const char*>(
                getStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
            if (name && std::string_view(name) == "GL_ARB_pipeline_statistics_query") return true;
        }
        return false;
    }();
    return can;
}

PictureCounts countPicture(const std::function<void()>& draw) {
    PictureCounts c;
    const QueryFunctions& q = queries();
    // The totals run on from picture to picture: 120 draws before and 150 after make 30 for this
    // one.
    uint64_t draws = drawCalls, indices = drawnIndices;
    GLuint names[2] = {};
    bool counting = q.ok();
    bool shading = counting && canCountShadedFragments();
    if (counting) {
        q.gen(2, names);
        q.begin(GL_SAMPLES_PASSED, names[0]);
        if (shading) q.begin(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, names[1]);
    }
    draw();
    c.draws = drawCalls - draws;
    c.indices = drawnIndices - indices;
    // Without the query functions the draws and indices are still reported, with both fragment
    // counts left at 0.
    if (!counting) return c;
    q.end(GL_SAMPLES_PASSED);
    if (shading) q.end(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
    GLuint value = 0;
    q.result(names[0], GL_QUERY_RESULT, &value);
    c.passed = value;
    if (shading) {
        q.result(names[1], GL_QUERY_RESULT, &value);
        c.shaded = value;
    }
    q.remove(2, names);
    return c;
}

// Sums the CPU time of all threads: two threads busy for 10 ms add 20 ms.
double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

std::map<uint32_t, PictureCounts> countPictureByProgram(const std::function<void()>& draw) {
    std::map<uint32_t, PictureCounts> counts;
    // An empty map means the counts can't be had; draw is then not called.
    if (!queries().ok() || !canCountShadedFragments()) return counts;
    countsByProgram = &counts;
    draw();
    // Cleared before returning, as it points at a local map that later draws must not write to.
    countsByProgram = nullptr;
    return counts;
}
