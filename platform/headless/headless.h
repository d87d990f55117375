// The headless backend: the game without a window and without real time, for
// the runner kestrune-run, the benchmarks and the drawing tests. Its caller
// owns the loop and sets the clock; pictures go to an offscreen OpenGL
// context (SDL's offscreen driver over Mesa on Linux, a window that is never
// shown with its own WGL context on Windows); the audio device runs the mixer
// in step with that clock, into a WAV file when one is given; input comes
// from a script (input_script.h). The rest of the contract is
// platform/platform.h.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/platform.h"

// An OpenGL 2.0 context on a hidden offscreen drawable, current once open,
// with the renderer's GL entry points loaded.
class OffscreenGL {
public:
    OffscreenGL();
    ~OffscreenGL();
    OffscreenGL(const OffscreenGL&) = delete;
    OffscreenGL& operator=(const OffscreenGL&) = delete;

    // False with the reason when there is no such context here.
    bool open(int32_t width, int32_t height, std::string& why);
    bool isOpen() const { return ready; }

private:
    struct Native;  // the drawable and its context, as the system names them
    bool ready = false;
    std::unique_ptr<Native> native;
};

// The clock that platformMilliseconds reads: set by the caller's loop.
void setHeadlessClock(uint32_t now);

// The audio device (openAudio, closeAudio) keeps no real time: the caller
// paces it with the clock. Before openAudio, a WAV file may be named to
// receive the sound; false with message when it cannot be written.
bool recordAudioTo(const std::string& path, std::string& message);
// Mixes whole buffers until the sound has reached `seconds`, as a sound card
// would have played them by then, so sounds end and their channels come
// free. False once writing the recording has failed.
bool paceAudio(double seconds);
// Takes up the pace of a run that has already sounded `seconds` (a game
// loaded from a save): the buffers it would have mixed by then count as
// mixed, and a recording begins with the buffer after them.
void resumeAudioPace(double seconds);
// After closeAudio: closes the recording; false when any of it failed.
bool finishAudioRecording();
