// The clock, the WebGL context, the GL look-up and the swap of the platform
// contract, in a browser.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "platform/web/web_backend.h"

const char* const CanvasSelector = "#canvas";

// performance.now(), in milliseconds since the page started.
uint32_t platformMilliseconds() { return static_cast<uint32_t>(emscripten_get_now()); }

bool createWebGLContext() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    // An opaque canvas: the picture's alpha is not for the page to blend.
    attributes.alpha = EM_FALSE;
    attributes.antialias = EM_FALSE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(CanvasSelector, &attributes);
    return context > 0 && emscripten_webgl_make_context_current(context) == EMSCRIPTEN_RESULT_SUCCESS;
}

void* platformGLLookup(const char* name) { return emscripten_webgl_get_proc_address(name); }

// The browser shows the picture when the animation frame's callback returns.
void platformSwapBuffers() {}
