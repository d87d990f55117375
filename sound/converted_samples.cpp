/*
 * Chooses, at each play of a level sample, between frames converted once and shared and a decoder
 * of the channel's own. openSharedSample opens the decoder first, since that tells the filtered
 * length, then looks the bytes up by key; on a miss it makes room, decodes the whole sample and
 * adds the frames. The cache and the decoders playing a sample hold the same shared pointer, so
 * its use count tells which entries may be dropped. Nothing here locks.
 */
#include "sound/converted_samples.h"

#include <algorithm>
#include <cstring>

namespace {

// Every frame the decoder gives; null when it gives more than
// MostConvertedFrames (an Ogg stream longer than its last page said).
std::shared_ptr<std::vector<StereoFrame>> convertAll(SoundDecoder& decoder, int64_t expected) {
    auto frames = std::make_shared<std::vector<StereoFrame>>();
    frames->reserve(static_cast<size_t>(expected));
    StereoFrame block[1024];
    for (int32_t got; (got = decoder.decode(block, 1024)) > 0;) {
        // Tested before the block goes in, so the vector never grows past the limit.
        if (static_cast<int64_t>(frames->size()) + got > MostConvertedFrames) return nullptr;
        frames->insert(frames->end(), block, block + got);
    }
    frames->shrink_to_fit();
    return frames;
}

// Moves the Reader out of the old decoder, whose destructor then has none to close; the new one
// owns it but plays from the frames alone.
std::unique_ptr<SoundDecoder> sharing(std::unique_ptr<SoundDecoder>& decoder, ConvertedFrames frames) {
    int32_t channels = decoder->channels;
    return std::make_unique<ConvertedSampleDecoder>(std::move(decoder->source), std::move(frames), channels);
}

}  // namespace

// Eight bytes a step; each step (xor, multiply by an odd number, xor-shift)
// is invertible, so two sources that differ in one word always differ here.
ConvertedSampleCache::Key ConvertedSampleCache::keyOf(const uint8_t* bytes, int32_t size) {
    constexpr uint64_t Odd = 0x9E3779B97F4A7C15ull;
    uint64_t h = Odd ^ static_cast<uint64_t>(size);
    int32_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        // The bytes need not be aligned for a 64-bit read. 19 bytes make two words here and three
        // single steps below.
        std::memcpy(&word, bytes + i, sizeof word);
        h = (h ^ word) * Odd;
        h ^= h >> 29;
    }
    for (; i < size; ++i) h = (h ^ bytes[i]) * Odd;
    return {size, h};
}

ConvertedFrames ConvertedSampleCache::find(const Key& key) const {
    auto found = samples.find(key);
    return found == samples.end() ? nullptr : found->second;
}

bool ConvertedSampleCache::makeRoom(int64_t frames) {
    // Keys sort by length first, so the shortest idle samples go first. With 8,300,000 frames held
    // and 200,000 wanted, at least 111,392 must go.
    for (auto it = samples.begin(); it != samples.end() && held + frames > budget;) {
        if (it->second.use_count() == 1) {
            held -= static_cast<int64_t>(it->second->size());
            it = samples.erase(it);
        } else {
            ++it;
        }
    }
    return held + frames <= budget;
}

void ConvertedSampleCache::add(const Key& key, ConvertedFrames frames) {
    // The key must be absent: emplace would keep the existing entry while held still grew.
    held += static_cast<int64_t>(frames->size());
    samples.emplace(key, std::move(frames));
}

void ConvertedSampleCache::clear() {
    samples.clear();
    held = 0;
}

ConvertedSampleCache& convertedSamples() {
    static ConvertedSampleCache cache(ConvertedFramesBudget);
    return cache;
}

ConvertedSampleDecoder::ConvertedSampleDecoder(std::unique_ptr<Reader> s, ConvertedFrames f, int32_t c)
    : SoundDecoder(std::move(s)), frames(std::move(f)) {
    channels = c;
}

int32_t ConvertedSampleDecoder::decode(StereoFrame* out, int32_t count) {
    // Once all frames are out n is 0, which ends the channel.
    size_t n = std::min(static_cast<size_t>(std::max(count, 0)), frames->size() - at);
    std::copy_n(frames->data() + at, n, out);
    at += n;
    return static_cast<int32_t>(n);
}

std::unique_ptr<SoundDecoder> openSharedSample(std::unique_ptr<Reader>& source, std::string* problem) {
    // A memory Reader is a view: this copy can open the sample again.
    Reader start = source && !source->file ? *source : Reader{};
    auto decoder = openDecoder(source, problem, SoundKindSample);
    int64_t length = decoder ? decoder->filteredLength() : -1;
    if (length < 0 || length > MostConvertedFrames || !start.data || start.remaining() <= 0) return decoder;

    ConvertedSampleCache& cache = convertedSamples();
    auto key = ConvertedSampleCache::keyOf(start.data + start.position, start.remaining());
    if (ConvertedFrames found = cache.find(key)) return sharing(decoder, std::move(found));
    if (!cache.makeRoom(length)) return decoder;
    auto frames = convertAll(*decoder, length);
    // The decoded count can differ from the length foretold, so room is asked for again. The
    // decoder is used up by now, hence the second opening.
    if (!frames || !cache.makeRoom(static_cast<int64_t>(frames->size()))) {
        // Streamed after all, from its start.
        auto again = std::make_unique<Reader>(start);
        return openDecoder(again, nullptr, SoundKindSample);
    }
    cache.add(key, frames);
    return sharing(decoder, std::move(frames));
}
