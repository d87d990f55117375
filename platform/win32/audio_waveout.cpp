// The audio device on WinMM wave-out: the default device at 44100 Hz stereo
// 16-bit, kept playing by a chain of two buffers. When the device hands a
// buffer back it is mixed anew and queued again.
//
// Wave-out functions must not be called from inside the wave-out callback,
// so the callback only names the returned buffer and wakes a refill thread
// of ours, which does the mixing and queuing under audioLock.
//
// A device that goes away makes waveOutWrite fail; the wave mapper keeps
// the device it chose at open even when the preferred one changes. Either
// makes the refill thread open the wave mapper again (the preferred device),
// with one line on standard error; it looks once a second.
#include <windows.h>
#include <mmsystem.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "platform/platform.h"
#include "sound/audio_lock.h"
#include "sound/fill_buffer.h"

std::atomic<bool> deviceOpen{false};

namespace {

constexpr DWORD BufferBytes = framesPerBuffer * 4;
constexpr DWORD CheckMs = 1000;  // how often the refill thread looks at the device
#ifndef DRVM_MAPPER_PREFERRED_GET
#define DRVM_MAPPER_PREFERRED_GET (0x2000 + 21)
#endif

HWAVEOUT device = nullptr;
// The device whose notifications count: those of one being closed (for a
// reopen) come late and are not for the buffers now queued.
std::atomic<HWAVEOUT> current{nullptr};
const WAVEFORMATEX outputFormat = {WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 18};
WAVEHDR outputHeaders[2];
std::unique_ptr<uint8_t[]> bufferMemory;  // both buffers; null while closed

HANDLE refillEvent = nullptr;
HANDLE refillThread = nullptr;
std::atomic<bool> stopRefill{false};
std::atomic<uint32_t> returnedBuffers{0};  // bit i: outputHeaders[i] came back
std::atomic<bool> deviceLost{false};       // a write failed: the chain has stopped
std::atomic<UINT> preferredAtOpen{0};      // the mapper's preferred device when it was opened

// False when the device refuses the buffer (it has gone away).
bool refillBuffer(WAVEHDR* header) {
    std::lock_guard<std::mutex> hold(audioLock);
    waveOutUnprepareHeader(device, header, sizeof(WAVEHDR));
    fillBuffer(reinterpret_cast<StereoFrame*>(header->lpData));
    waveOutPrepareHeader(device, header, sizeof(WAVEHDR));
    return waveOutWrite(device, header, sizeof(WAVEHDR)) == MMSYSERR_NOERROR;
}

UINT preferredDevice() {
    DWORD id = 0, flags = 0;
    if (waveOutMessage(reinterpret_cast<HWAVEOUT>(static_cast<UINT_PTR>(WAVE_MAPPER)),
                       DRVM_MAPPER_PREFERRED_GET, reinterpret_cast<DWORD_PTR>(&id),
                       reinterpret_cast<DWORD_PTR>(&flags)) != MMSYSERR_NOERROR)
        return preferredAtOpen;
    return id;
}

void writeErrorLine(const char* line) {
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (error == nullptr || error == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(error, line, static_cast<DWORD>(std::strlen(line)), &written, nullptr);
}

void CALLBACK waveOutCallback(HWAVEOUT, UINT message, DWORD_PTR, DWORD_PTR parameter1, DWORD_PTR);

bool openMapper() {
    if (waveOutOpen(&device, WAVE_MAPPER, &outputFormat, reinterpret_cast<DWORD_PTR>(waveOutCallback), 0,
                    CALLBACK_FUNCTION) != MMSYSERR_NOERROR) {
        device = nullptr;
        return false;
    }
    current = device;
    return true;
}

// Fills and queues both buffers; false when the device refuses them.
bool startChain() {
    bool queued = true;
    for (uint32_t i = 0; i < 2; ++i) {
        outputHeaders[i].dwFlags = 0;
        queued = refillBuffer(&outputHeaders[i]) && queued;
    }
    preferredAtOpen = preferredDevice();
    return queued;
}

void stopDevice() {
    current = nullptr;
    std::lock_guard<std::mutex> hold(audioLock);
    waveOutReset(device);
    waveOutUnprepareHeader(device, &outputHeaders[0], sizeof(WAVEHDR));
    waveOutUnprepareHeader(device, &outputHeaders[1], sizeof(WAVEHDR));
    waveOutClose(device);
    device = nullptr;
}

// On the refill thread: the old device closed, the mapper opened anew;
// false (and deviceLost) when no device takes the buffers.
bool reopenDevice() {
    if (device) stopDevice();
    returnedBuffers = 0;
    deviceLost = !openMapper() || !startChain();
    if (deviceLost && device) stopDevice();
    return !deviceLost;
}

void sayReopened(const char* what, bool reopened) {
    std::string line = std::string("Kestrune: ") + what +
                       (reopened ? "; the sound goes on on the preferred device\n"
                                 : "; no sound until a device can be opened\n");
    writeErrorLine(line.c_str());
}

void CALLBACK waveOutCallback(HWAVEOUT from, UINT message, DWORD_PTR, DWORD_PTR parameter1, DWORD_PTR) {
    // Covers the open notification (it comes before deviceOpen is set) and
    // everything during and after closeAudio.
    if (!deviceOpen || from != current) return;
    if (message == WOM_CLOSE) return;
    for (uint32_t i = 0; i < 2; ++i) {
        if (reinterpret_cast<WAVEHDR*>(parameter1) == &outputHeaders[i]) {
            returnedBuffers.fetch_or(1u << i);
            SetEvent(refillEvent);
        }
    }
}

// Once a second without a returned buffer, or at once when a write fails,
// the device is looked at and opened again if it went or was replaced.
// Once a second the device is looked at: a lost one is looked for again,
// and a change of the preferred device is followed.
void checkDevice() {
    if (deviceLost) {
        if (reopenDevice()) sayReopened("a sound device is there again", true);
    } else if (preferredDevice() != preferredAtOpen) {
        sayReopened("the preferred sound device changed", reopenDevice());
    }
}

DWORD WINAPI refillLoop(LPVOID) {
    ULONGLONG lastCheck = GetTickCount64();
    for (;;) {
        DWORD waited = WaitForSingleObject(refillEvent, CheckMs);
        if (stopRefill) return 0;
        if (waited != WAIT_TIMEOUT) {
            uint32_t returned = returnedBuffers.exchange(0);
            for (uint32_t i = 0; i < 2 && !deviceLost; ++i) {
                if (!(returned & (1u << i)) || !deviceOpen || refillBuffer(&outputHeaders[i])) continue;
                sayReopened("the sound device went away", reopenDevice());
            }
        }
        if (GetTickCount64() - lastCheck >= CheckMs) {
            lastCheck = GetTickCount64();
            checkDevice();
        }
    }
}

bool startRefillThread() {
    stopRefill = false;
    returnedBuffers = 0;
    refillEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (!refillEvent) return false;
    refillThread = CreateThread(nullptr, 0, refillLoop, nullptr, 0, nullptr);
    if (refillThread) return true;
    CloseHandle(refillEvent);
    refillEvent = nullptr;
    return false;
}

void stopRefillThread() {
    stopRefill = true;
    SetEvent(refillEvent);
    WaitForSingleObject(refillThread, INFINITE);
    CloseHandle(refillThread);
    CloseHandle(refillEvent);
    refillThread = refillEvent = nullptr;
}

}  // namespace

void openAudio() {
    deviceOpen = false;
    deviceLost = false;
    if (!openMapper()) {
        bufferMemory.reset();
        return;
    }
    if (!startRefillThread()) {
        current = nullptr;
        waveOutClose(device);
        device = nullptr;
        return;
    }
    deviceOpen = true;
    bufferMemory = std::make_unique<uint8_t[]>(2 * BufferBytes);
    ZeroMemory(outputHeaders, sizeof(outputHeaders));
    for (uint32_t i = 0; i < 2; ++i) {
        outputHeaders[i].lpData = reinterpret_cast<LPSTR>(bufferMemory.get() + i * BufferBytes);
        outputHeaders[i].dwBufferLength = BufferBytes;
    }
    startChain();
}

void closeAudio() {
    if (!deviceOpen) return;
    // First, so that the notifications of the steps below return at once.
    deviceOpen = false;
    // The refill thread may be waiting for audioLock: let it finish before
    // the lock is taken here. It is also the only one that reopens.
    stopRefillThread();
    if (device) stopDevice();
    bufferMemory.reset();
}

std::string audioProblem() { return deviceOpen ? "" : "cannot open the wave-out device"; }
