// Feeds arbitrary bytes to the sound decoders and the mixer, as a level
// sample or a music file would arrive: the WAVE chunk walk and every sample
// layout, the rate converters, ID3 tags, chained Ogg streams and the growing
// Vorbis arena. Every read must stay inside the bytes, the description the
// inspector prints must agree with what plays, and mixing must end (no
// decoder plays for ever from a small input). The sound files the tests make
// (build*/tests/sound/sound-files) are good seeds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "sound/mixer.h"
#include "sound/sound_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1 << 20)) return 0;
    // An exact-size copy, so that a read one byte past the end is caught.
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(bytes.get(), data, size);

    // As the inspector describes it: a sound said to play must open.
    SoundDescription described = describeSound(
        std::make_unique<Reader>(memoryReader(bytes.get(), static_cast<int32_t>(size))));

    // Directly, asking for odd counts as the mixer's remainders do.
    auto source = std::make_unique<Reader>(memoryReader(bytes.get(), static_cast<int32_t>(size)));
    std::vector<StereoFrame> out(framesPerBuffer);
    std::string problem;
    auto decoder = openDecoder(source, &problem);
    if (problem != described.problem || (described.problem.empty() && !decoder)) __builtin_trap();
    if (decoder) {
        int64_t total = 0;
        for (int32_t count = 1; total < 4 * 1024 * 1024; count = (count + 6) % framesPerBuffer + 1) {
            int32_t got = decoder->decode(out.data(), count);
            if (got < 0 || got > count) __builtin_trap();
            if (got == 0) break;
            total += got;
        }
    }

    // Through play and the mixer, positional, until the channel is gone. A
    // byte of 1 Hz data plays for a second, so only small inputs go this way.
    if (size > 1024) return 0;
    freeChannels();
    play(std::make_unique<Reader>(memoryReader(bytes.get(), static_cast<int32_t>(size))), vec3{1000, 0, 0},
         0.5f, SoundPositional);
    // No input can hold more than a second of sound per byte.
    const int64_t limit = static_cast<int64_t>(size) * 44100 / framesPerBuffer + 4;
    for (int64_t b = 0; channelTable.count > 0; ++b) {
        if (b > limit && b > 4096) __builtin_trap();
        fillBuffer(out.data());
    }
    return 0;
}
