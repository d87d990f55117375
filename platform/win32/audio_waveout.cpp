// The audio device on WinMM wave-out: the default device at 44100 Hz stereo
// 16-bit, kept playing by a chain of two buffers. When the device hands a
// buffer back it is mixed anew and queued again.
//
// Wave-out functions must not be called from inside the wave-out callback,
// so the callback only names the returned buffer and wakes a refill thread
// of ours, which does the mixing and queuing under audioLock.
#include <windows.h>
#include <mmsystem.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/platform.h"
#include "sound/audio_lock.h"
#include "sound/fill_buffer.h"

std::atomic<bool> deviceOpen{false};

namespace {

constexpr DWORD BufferBytes = framesPerBuffer * 4;

HWAVEOUT device = nullptr;
const WAVEFORMATEX outputFormat = {WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 18};
WAVEHDR outputHeaders[2];
std::unique_ptr<uint8_t[]> bufferMemory;  // both buffers; null while closed

HANDLE refillEvent = nullptr;
HANDLE refillThread = nullptr;
std::atomic<bool> stopRefill{false};
std::atomic<uint32_t> returnedBuffers{0};  // bit i: outputHeaders[i] came back

void refillBuffer(WAVEHDR* header) {
    std::lock_guard<std::mutex> hold(audioLock);
    waveOutUnprepareHeader(device, header, sizeof(WAVEHDR));
    fillBuffer(reinterpret_cast<StereoFrame*>(header->lpData));
    waveOutPrepareHeader(device, header, sizeof(WAVEHDR));
    waveOutWrite(device, header, sizeof(WAVEHDR));
}

void CALLBACK waveOutCallback(HWAVEOUT, UINT message, DWORD_PTR, DWORD_PTR parameter1, DWORD_PTR) {
    // Covers the open notification (it comes before deviceOpen is set) and
    // everything during and after closeAudio.
    if (!deviceOpen) return;
    if (message == WOM_CLOSE) return;
    for (uint32_t i = 0; i < 2; ++i) {
        if (reinterpret_cast<WAVEHDR*>(parameter1) == &outputHeaders[i]) {
            returnedBuffers.fetch_or(1u << i);
            SetEvent(refillEvent);
        }
    }
}

DWORD WINAPI refillLoop(LPVOID) {
    for (;;) {
        WaitForSingleObject(refillEvent, INFINITE);
        if (stopRefill) return 0;
        uint32_t returned = returnedBuffers.exchange(0);
        for (uint32_t i = 0; i < 2; ++i) {
            if ((returned & (1u << i)) && deviceOpen) refillBuffer(&outputHeaders[i]);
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
    if (waveOutOpen(&device, WAVE_MAPPER, &outputFormat, reinterpret_cast<DWORD_PTR>(waveOutCallback), 0,
                    CALLBACK_FUNCTION) != MMSYSERR_NOERROR) {
        device = nullptr;
        bufferMemory.reset();
        return;
    }
    if (!startRefillThread()) {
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
        refillBuffer(&outputHeaders[i]);
    }
}

void closeAudio() {
    if (!deviceOpen) return;
    // First, so that the notifications of the steps below return at once.
    deviceOpen = false;
    // The refill thread may be waiting for audioLock: let it finish before
    // the lock is taken here.
    stopRefillThread();
    std::lock_guard<std::mutex> hold(audioLock);
    waveOutReset(device);
    waveOutUnprepareHeader(device, &outputHeaders[0], sizeof(WAVEHDR));
    waveOutUnprepareHeader(device, &outputHeaders[1], sizeof(WAVEHDR));
    waveOutClose(device);
    device = nullptr;
    bufferMemory.reset();
}

std::string audioProblem() { return deviceOpen ? "" : "cannot open the wave-out device"; }
