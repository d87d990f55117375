/*
 * Compresses interleaved 16-bit samples into an Ogg Vorbis stream in memory, using libvorbis and
 * libogg. encodeOggVorbis emits the header packets first, then feeds the samples in chunks, and
 * after each chunk drainPackets moves what is finished into pages appended to the caller's vector.
 * Both work on one Encoder, whose destructor frees the library state on every return.
 * synthesiseTone stands apart and makes a stereo signal in the same sample layout.
 */
#include "tools/oggenc/oggenc.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>
#include <algorithm>

namespace {

void appendPage(const ogg_page& page, std::vector<uint8_t>& out) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Owns the libvorbis state for one encoding; cleared in reverse order.
struct Encoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    // Stays false when the encoder setup is refused, so the destructor skips the three states that
    // were not yet initialised.
    bool dspReady = false;

    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        if (dspReady) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
};

// Moves every finished packet of the analysis into pages.
void drainPackets(Encoder& e, std::vector<uint8_t>& out) {
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
        vorbis_analysis(&e.block, nullptr);
        vorbis_bitrate_addblock(&e.block);
        // One block need not yield exactly one packet, and a packet may wait in the stream until a
        // page fills, so both inner loops run until empty.
        while (vorbis_bitrate_flushpacket(&e.dsp, &packet)) {
            ogg_stream_packetin(&e.stream, &packet);
            while (ogg_stream_pageout(&e.stream, &page)) appendPage(page, out);
        }
    }
}

}  // namespace

bool encodeOggVorbis(const int16_t* interleaved, int64_t frames, int32_t channels, int32_t sampleRate,
                     float quality, std::vector<uint8_t>& out, std::string& message) {
    out.clear();
    if (channels < 1 || channels > 2 || frames < 0) {
        message = "oggenc: only mono and stereo are encoded";
        return false;
    }
    Encoder e;
    if (vorbis_encode_init_vbr(&e.info, channels, sampleRate, quality) != 0) {
        message = "oggenc: the encoder refuses this rate and quality";
        return false;
    }
    vorbis_comment_add_tag(&e.comment, "ENCODER", "Kestrune");
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    ogg_stream_init(&e.stream, 1);  // fixed serial: the same input gives the same bytes
    e.dspReady = true;

    ogg_packet id, comments, codebooks;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &id, &comments, &codebooks);
    ogg_stream_packetin(&e.stream, &id);
    ogg_stream_packetin(&e.stream, &comments);
    ogg_stream_packetin(&e.stream, &codebooks);
    // Flushing, unlike pageout, ends the page even when part full, so audio starts on a fresh page
    // as Vorbis in Ogg requires.
    ogg_page page;
    while (ogg_stream_flush(&e.stream, &page)) appendPage(page, out);

    constexpr int64_t chunk = 4096;
    for (int64_t done = 0; done < frames; done += chunk) {
        // The last chunk is the remainder: 10000 frames go in as 4096, 4096 and 1808.
        int n = static_cast<int>(std::min(chunk, frames - done));
        float** buffer = vorbis_analysis_buffer(&e.dsp, n);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                buffer[c][i] = interleaved[(done + i) * channels + c] / 32768.0f;
        vorbis_analysis_wrote(&e.dsp, n);
        drainPackets(e, out);
    }
    // Without this the last samples would stay in the analysis and no packet would carry the end
    // mark.
    vorbis_analysis_wrote(&e.dsp, 0);  // end of stream
    drainPackets(e, out);
    while (ogg_stream_flush(&e.stream, &page)) appendPage(page, out);
    return true;
}

std::vector<int16_t> synthesiseTone(int64_t frames, int32_t sampleRate, float frequency, float amplitude) {
    std::vector<int16_t> samples(static_cast<size_t>(frames * 2));
    // Phase advance per frame in radians: 440 Hz at 44100 gives about 0.0627. The right channel
    // doubles it, sounding an octave higher.
    const double step = 2.0 * 3.14159265358979323846 * frequency / sampleRate;
    for (int64_t i = 0; i < frames; ++i) {
        samples[i * 2] = static_cast<int16_t>(std::lround(32767.0 * amplitude * std::sin(step * i)));
        samples[i * 2 + 1] = static_cast<int16_t>(
            std::lround(32767.0 * amplitude * std::sin(2.0 * step * i)));
    }
    return samples;
}
