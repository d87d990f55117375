// Feeds arbitrary bytes to the runner's input script reader, as a file given
// to kestrune-run --input: a script either parses, and then every event it
// gives applies to the input state the way a device would (a stick held to
// length 1, a mouse at a position a window message carries), or is refused
// with a message naming the line.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/input_state.h"
#include "platform/headless/input_script.h"

namespace {

bool finite(vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1 << 20)) return 0;
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<InputEvent> events;
    std::string message;
    if (!parseInputScript(text, events, message)) {
        if (message.rfind("line ", 0) != 0) __builtin_trap();
        return 0;
    }
    resetInputState();
    for (const InputEvent& e : events) {
        if (e.turn < 0 || e.code < KeyNone || e.code >= KeyCodeCount) __builtin_trap();
        applyInputEvent(e);
        const vec2 stick = InputState.stickLeft;
        if (!finite(stick) || !finite(InputState.mousePos) || stick.x * stick.x + stick.y * stick.y > 1.0001f)
            __builtin_trap();
    }
    return 0;
}
