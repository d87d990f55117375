// The audio device on SDL2: 44100 Hz stereo signed 16-bit, asked for in
// buffers of framesPerBuffer frames. SDL's callback thread mixes under
// audioLock. No device (or SDL's refusal) leaves the game silent.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/platform.h"
#include "sound/audio_lock.h"
#include "sound/fill_buffer.h"

std::atomic<bool> deviceOpen{false};

namespace {

SDL_AudioDeviceID device = 0;
std::string openFailure;  // SDL's reason, when the last open failed

// SDL may hand out callbacks of another length than the one asked for; the
// mixer always makes whole buffers, so its output is passed on from here.
std::array<StereoFrame, framesPerBuffer> mixed;
int32_t mixedUsed = framesPerBuffer;

void refill(void*, Uint8* stream, int len) {
    if (!deviceOpen) {
        std::memset(stream, 0, static_cast<size_t>(len));
        return;
    }
    std::lock_guard<std::mutex> hold(audioLock);
    while (len > 0) {
        if (mixedUsed == framesPerBuffer) {
            fillBuffer(mixed.data());
            mixedUsed = 0;
        }
        int bytes = std::min<int>(len, (framesPerBuffer - mixedUsed) * 4);
        std::memcpy(stream, reinterpret_cast<const Uint8*>(mixed.data() + mixedUsed),
                    static_cast<size_t>(bytes));
        // A trailing part-frame (never asked for by SDL) counts as used.
        mixedUsed += (bytes + 3) / 4;
        stream += bytes;
        len -= bytes;
    }
}

// Sound libraries below SDL (ALSA above all) print their own complaints when
// there is no sound card. A missing device means silence, not messages, so
// their error output goes nowhere while the device is looked for.
class QuietErrors {
public:
    QuietErrors() {
        std::fflush(stderr);
        saved = dup(STDERR_FILENO);
        int nowhere = ::open("/dev/null", O_WRONLY);
        if (saved >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
        if (nowhere >= 0) close(nowhere);
    }
    ~QuietErrors() {
        std::fflush(stderr);
        if (saved >= 0) {
            dup2(saved, STDERR_FILENO);
            close(saved);
        }
    }
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

private:
    int saved = -1;
};

bool openDevice() {
    QuietErrors quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        openFailure = SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = OutputRate;
    want.format = AUDIO_S16LSB;
    want.channels = 2;
    want.samples = framesPerBuffer;
    want.callback = refill;
    SDL_AudioSpec have{};
    mixedUsed = framesPerBuffer;
    // Set before the callback can first run, so the first buffer is mixed.
    deviceOpen = true;
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device != 0) return true;
    deviceOpen = false;
    openFailure = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

}  // namespace

void openAudio() {
    deviceOpen = false;
    openFailure.clear();
    if (!openDevice()) return;
    SDL_PauseAudioDevice(device, 0);
}

void closeAudio() {
    if (!deviceOpen) return;
    deviceOpen = false;
    // Not under audioLock: closing waits for a callback that may be waiting
    // for the lock. Once it returns no callback runs any more.
    SDL_CloseAudioDevice(device);
    device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string audioProblem() {
    if (deviceOpen) return "";
    return "cannot open the audio device (" + openFailure + ")";
}
