// The audio device on Web Audio: 44100 Hz stereo, fed by the mixer in pieces
// of pieceFrames (about 11.6 ms), each played as one buffer source at its
// place in the context's timeline. Without threads (a page's wasm has none
// without cross-origin isolation) the refill runs on the page's one thread,
// from a 4 ms timer, between animation frames. It keeps about 35 ms queued,
// so that a sound is heard soon after the key that caused it, and one piece
// more each time the queue ran dry all the same (up to about 100 ms, on a
// page whose thread is often away), easing back to 35 ms after ten seconds
// without running dry. Browsers start an audio context suspended until the
// page's first key or click (resumeAudio); until then nothing is mixed, as
// with no device.
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <array>
#include <mutex>

#include "platform/web/web_backend.h"
#include "sound/audio_lock.h"
#include "sound/fill_buffer.h"

std::atomic<bool> deviceOpen{false};

namespace {

constexpr int32_t pieceFrames = 512;
int64_t framesMixed = 0;

// One context for the page's life: a new one after a level change would
// start suspended again. Returns 0 when the browser has no Web Audio.
// audio.queued() is how much is mixed and not yet heard, in seconds.
// JavaScript, not C++: clang-format would break it.
// clang-format off
EM_JS(int, webAudioOpen, (int frameCount), {
    var audio = Module.kestruneAudio;
    if (!audio) {
        var Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return 0;
        var context;
        try {
            context = new Context({sampleRate: 44100, latencyHint: 'interactive'});
        } catch (e) {
            try { context = new Context(); } catch (e2) { return 0; }  // resampled from 44100
        }
        audio = Module.kestruneAudio = {context: context, next: 0, timer: 0, dry: 0, lastDry: 0,
                                        lead: 0.035, leastLead: 0.035, mostLead: 0.1, lastCall: 0, longestGap: 0};
        audio.queued = function() { return Math.max(0, audio.next - audio.context.currentTime); };
    }
    var seconds = frameCount / 44100;
    function queuePieces() {
        var context = audio.context;
        if (context.state !== 'running') return;
        var called = performance.now();  // how long the page's thread was away, for the tests
        if (audio.lastCall) audio.longestGap = Math.max(audio.longestGap, called - audio.lastCall);
        audio.lastCall = called;
        var now = context.currentTime;
        if (audio.next < now) {
            // Run dry: the page's thread was away longer than the queue lasts.
            if (audio.next > 0) {
                audio.dry++;
                audio.lastDry = now;
                audio.lead = Math.min(audio.lead + seconds, audio.mostLead);
            }
            audio.next = now + 0.005;
        } else if (audio.lead > audio.leastLead && now - audio.lastDry > 10) {
            audio.lead = Math.max(audio.lead - seconds, audio.leastLead);
            audio.lastDry = now;
        }
        while (audio.next < now + audio.lead) {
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
    if (!audio.timer) audio.timer = setInterval(queuePieces, 4);
    return 1;
});
// clang-format on

// The queued pieces play out; no more are mixed.
// JavaScript, not C++: clang-format would break it.
// clang-format off
EM_JS(void, webAudioStop, (), {
    var audio = Module.kestruneAudio;
    if (audio && audio.timer) {
        clearInterval(audio.timer);
        audio.timer = 0;
    }
});
// clang-format on

// JavaScript, not C++: clang-format would break it.
// clang-format off
EM_JS(void, webAudioResume, (), {
    var audio = Module.kestruneAudio;
    if (audio && audio.context.state === 'suspended') audio.context.resume();
});
// clang-format on

}  // namespace

// The next piece, mixed; the page's timer copies it into Web Audio.
extern "C" EMSCRIPTEN_KEEPALIVE const StereoFrame* webAudioFill() {
    static std::array<StereoFrame, pieceFrames> mixed;
    if (!deviceOpen) {
        mixed.fill(StereoFrame{});
        return mixed.data();
    }
    std::lock_guard<std::mutex> hold(audioLock);
    mixFrames(mixed.data(), pieceFrames);
    framesMixed += pieceFrames;
    return mixed.data();
}

void openAudio() { deviceOpen = webAudioOpen(pieceFrames) != 0; }

void closeAudio() {
    if (!deviceOpen) return;
    deviceOpen = false;
    webAudioStop();
}

// The page's sound starts with its first key or click (browsers start it
// suspended), so there is no failure to tell at the start.
std::string audioProblem() { return ""; }

void resumeAudio() { webAudioResume(); }

int64_t audioBuffersMixed() { return framesMixed / framesPerBuffer; }
