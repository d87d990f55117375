// The audio device on SDL2: 44100 Hz stereo signed 16-bit, asked for in
// buffers of framesPerBuffer frames. SDL's callback thread mixes under
// audioLock. No device (or SDL's refusal) leaves the game silent. When the
// device in use goes away (headphones pulled out) or a new output device
// appears, the default device is opened again, with one line on stderr.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"
#include "sound/audio_lock.h"
#include "sound/fill_buffer.h"

std::atomic<bool> deviceOpen{false};

namespace {

SDL_AudioDeviceID device = 0;
std::string openFailure;  // SDL's reason, when the last open failed
bool audioUp = false;     // the subsystem runs: from a good open to closeAudio
// The output devices known when the device was last opened; SDL reports
// every present device as added once at start, and those are not new.
std::vector<std::string> knownDevices;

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

void noteKnownDevices() {
    knownDevices.clear();
    int count = SDL_GetNumAudioDevices(0);
    for (int i = 0; i < count; ++i)
        if (const char* name = SDL_GetAudioDeviceName(i, 0)) knownDevices.push_back(name);
}

// Opens the default output device and starts it; the subsystem runs.
bool openDefaultDevice() {
    QuietErrors quiet;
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
    noteKnownDevices();
    if (device != 0) {
        SDL_PauseAudioDevice(device, 0);
        return true;
    }
    deviceOpen = false;
    openFailure = SDL_GetError();
    return false;
}

// Not under audioLock: closing waits for a callback that may be waiting for
// the lock. Once it returns no callback runs any more.
void closeDevice() {
    deviceOpen = false;
    if (device != 0) SDL_CloseAudioDevice(device);
    device = 0;
}

bool isKnownDevice(const char* name) {
    for (const std::string& known : knownDevices)
        if (name && known == name) return true;
    return false;
}

void reportAudio(const std::string& line) {
    std::fprintf(stderr, "Kestrune: %s\n", line.c_str());
    std::fflush(stderr);
}

}  // namespace

void openAudio() {
    deviceOpen = false;
    openFailure.clear();
    {
        QuietErrors quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            openFailure = SDL_GetError();
            return;
        }
    }
    audioUp = openDefaultDevice();
    if (!audioUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void closeAudio() {
    if (!audioUp) return;
    audioUp = false;
    closeDevice();
    knownDevices.clear();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void audioDeviceEvent(const SDL_AudioDeviceEvent& event) {
    if (!audioUp || event.iscapture) return;
    if (event.type == SDL_AUDIODEVICEREMOVED) {
        if (device == 0 || event.which != device) return;
        closeDevice();
        reportAudio(openDefaultDevice()
                        ? "the sound device went away; the sound goes on on the default device"
                        : "the sound device went away; no sound until another one appears");
    } else if (event.type == SDL_AUDIODEVICEADDED) {
        if (isKnownDevice(SDL_GetAudioDeviceName(static_cast<int>(event.which), 0))) return;
        // It may be the new default (headphones plugged in): follow it.
        closeDevice();
        reportAudio(openDefaultDevice()
                        ? "a new sound device appeared; the sound goes on on the default device"
                        : "a new sound device appeared, but it cannot be opened (" + openFailure + ")");
    }
}

std::string audioProblem() {
    if (deviceOpen) return "";
    return "cannot open the audio device (" + openFailure + ")";
}
