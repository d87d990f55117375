// The template backend's side of the platform contract (platform/platform.h):
// every function, each doing nothing; each says what a real one does.
#include <string>

#include "platform/template/template_backend.h"

// The system's millisecond clock (SDL_GetTicks, timeGetTime,
// emscripten_get_now).
uint32_t platformMilliseconds() { return 0; }

// The GL loader of the context made current in main (SDL_GL_GetProcAddress,
// wglGetProcAddress). Null here: the game then runs its logic only.
void* platformGLLookup(const char*) { return nullptr; }

// Shows the picture just drawn (SDL_GL_SwapWindow, SwapBuffers).
void platformSwapBuffers() {}

namespace {

// Joystick 0 through the system's joystick API; none here.
class NoJoystick final : public JoystickSource {
public:
    bool readPosition(JoystickReading&) override { return false; }
    bool readCaps(JoystickCaps&) override { return false; }
};

}  // namespace

JoystickSource& platformJoystick() {
    static NoJoystick joystick;
    return joystick;
}

// The device's thread calls fillBuffer (sound/fill_buffer.h) under
// audioLock for each buffer of framesPerBuffer frames while deviceOpen.
std::atomic<bool> deviceOpen{false};

void openAudio() {}

void closeAudio() { deviceOpen = false; }

std::string audioProblem() { return "this platform has no audio device yet"; }
