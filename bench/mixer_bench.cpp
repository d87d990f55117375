// fillBuffer, the audio thread's whole job for one 52 ms buffer: 32
// positional channels of 16-bit WAVE around the listener, and the music
// alone. Channels that end are started again between timed buffers.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/buffer_timing.h"
#include "bench/stress_level.h"
#include "sound/listener.h"
#include "sound/mixer.h"
#include "tools/oggenc/oggenc.h"

namespace {

std::unique_ptr<Reader> readerOver(const std::vector<uint8_t>& bytes) {
    return std::make_unique<Reader>(memoryReader(bytes.data(), static_cast<int32_t>(bytes.size())));
}

// Ten seconds of 22050 Hz mono: two source frames per output frame pair.
const std::vector<uint8_t>& wave() {
    static const std::vector<uint8_t> bytes = waveFile(22050 * 10, 22050, 1);
    return bytes;
}

// A minute of synthesised stereo music, encoded once.
const std::vector<uint8_t>& music() {
    static std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> out;
        std::string message;
        std::vector<int16_t> tone = synthesiseTone(44100 * 60, 44100, 220.0f, 0.4f);
        if (!encodeOggVorbis(tone.data(), 44100 * 60, 2, 44100, 0.4f, out, message)) out.clear();
        return out;
    }();
    return bytes;
}

void topUpChannels(int32_t wanted) {
    for (int32_t k = channelTable.count; k < wanted; ++k) {
        // Spread around the listener at up to 4000 units, left and right.
        float a = static_cast<float>(k) * 0.7f, r = 500.0f + 110.0f * static_cast<float>(k);
        vec3 at{r * sinFloat(a), -256.0f, r * cosFloat(a)};
        play(readerOver(wave()), at, 0.8f, SoundPositional);
    }
}

void mix(benchmark::State& state, bool withMusic, int32_t channels) {
    freeChannels();
    listenerMatrix = identity();
    if (withMusic && music().empty()) {
        state.SkipWithError("cannot encode the music");
        return;
    }
    timeBuffers(state, [&] {
        if (withMusic && channelTable.count == 0) play(readerOver(music()), vec3{}, 1.0f, 0);
        topUpChannels(channels);
    });
    freeChannels();
}

}  // namespace

void registerMixerBenchmarks() {
    benchmark::RegisterBenchmark("fillBuffer/32 channels", mix, false, maxChannels)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("fillBuffer/music", mix, true, 0)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
}
