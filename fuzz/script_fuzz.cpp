// Feeds arbitrary bytes to the runner's input script reader, as a file given
// to kestrune-run --input: a script either parses, and then every event it
// gives applies to the input state the way a device would (a stick within
// -1..1 on each axis, a mouse at a position a window message carries), or is
// refused with a message naming the line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/input_state.h"
#include "platform/headless/input_script.h"

namespace {

bool within(vec2 v, float low, float high) { return v.x >= low && v.x <= high && v.y >= low && v.y <= high; }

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
        if (!within(InputState.stickLeft, -1.0f, 1.0f) || !within(InputState.mousePos, -32768.0f, 32767.0f))
            __builtin_trap();
    }
    return 0;
}
