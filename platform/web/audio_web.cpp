// The audio device on Web Audio: 44100 Hz stereo, fed by the mixer in
// buffers of framesPerBuffer frames, each played as one buffer source at its
// place in the context's timeline. Without threads (a page's wasm has none
// without cross-origin isolation) the refill runs on the page's one thread,
// from a 10 ms timer, between animation frames; it keeps four buffers
// (about 209 ms) queued rather than two, so that a long frame does not let
// the sound run dry, and two more each time it did all the same (up to
// twelve, about 627 ms, on a page whose thread is often away). Browsers
// start an audio context suspended until the page's first key or click
// (resumeAudio); until then nothing is mixed, as with no device.
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <array>
#include <mutex>

#include "platform/web/web_backend.h"
#include "sound/audio_lock.h"
#include "sound/fill_buffer.h"

std::atomic<bool> deviceOpen{false};

namespace {

int64_t buffersMixed = 0;

// One context for the page's life: a new one after a level change would
// start suspended again. Returns 0 when the browser has no Web Audio.
EM_JS(int, webAudioOpen, (int frameCount), {
    var audio = Module.kestruneAudio;
    if (!audio) {
        var Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return 0;
        var context;
        try {
            context = new Context({sampleRate: 44100});
        } catch (e) {
            try { context = new Context(); } catch (e2) { return 0; }  // resampled from 44100
        }
        audio = Module.kestruneAudio = {context: context, next: 0, timer: 0, lead: 4, dry: 0};
    }
    var seconds = frameCount / 44100;
    function queueBuffers() {
        var context = audio.context;
        if (context.state !== 'running') return;
        if (audio.next < context.currentTime) {
            // Run dry: the page's thread was away longer than the queue lasts.
            if (audio.next > 0) {
                audio.dry++;
                audio.lead = Math.min(audio.lead + 2, 12);
            }
            audio.next = context.currentTime + 0.02;
        }
        while (audio.next < context.currentTime + audio.lead * seconds) {
            var frames = _webAudioFill() >> 1;  // interleaved 16-bit left and right
            var buffer = context.createBuffer(2, frameCount, 44100);
            var left = buffer.getChannelData(0), right = buffer.getChannelData(1);
            for (var i = 0; i < frameCount; ++i) {
                left[i] = HEAP16[frames + 2 * i] / 32768;
                right[i] = HEAP16[frames + 2 * i + 1] / 32768;
            }
            var source = context.createBufferSource();
            source.buffer = buffer;
            source.connect(context.destination);
            source.start(audio.next);
            audio.next += seconds;
        }
    }
    if (!audio.timer) audio.timer = setInterval(queueBuffers, 10);
    return 1;
});

// The queued buffers play out; no more are mixed.
EM_JS(void, webAudioStop, (), {
    var audio = Module.kestruneAudio;
    if (audio && audio.timer) {
        clearInterval(audio.timer);
        audio.timer = 0;
    }
});

EM_JS(void, webAudioResume, (), {
    var audio = Module.kestruneAudio;
    if (audio && audio.context.state === 'suspended') audio.context.resume();
});

}  // namespace

// The next buffer, mixed; the page's timer copies it into Web Audio.
extern "C" EMSCRIPTEN_KEEPALIVE const StereoFrame* webAudioFill() {
    static std::array<StereoFrame, framesPerBuffer> mixed;
    if (!deviceOpen) {
        mixed.fill(StereoFrame{});
        return mixed.data();
    }
    std::lock_guard<std::mutex> hold(audioLock);
    fillBuffer(mixed.data());
    ++buffersMixed;
    return mixed.data();
}

void openAudio() { deviceOpen = webAudioOpen(framesPerBuffer) != 0; }

void closeAudio() {
    if (!deviceOpen) return;
    deviceOpen = false;
    webAudioStop();
}

// The page's sound starts with its first key or click (browsers start it
// suspended), so there is no failure to tell at the start.
std::string audioProblem() { return ""; }

void resumeAudio() { webAudioResume(); }

int64_t audioBuffersMixed() { return buffersMixed; }
