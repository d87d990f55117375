/*
 * Opens a stream by trial: codec and comment header are checked first, then the library is run in
 * an arena that doubles until its setup fits. Measuring a file does this for each link in turn,
 * sharing one arena vector, and closes each decoder once its rate and channels are known. The
 * arena size recorded for a link is what lets a later reopen succeed with a single attempt and no
 * growth.
 */
#include "sound/vorbis_stream.h"

#include <algorithm>
#include <cstdio>

#include "sound/decoder.h"
#include "sound/ogg_pages.h"
#include "sound/vorbis_api.h"
#include "sound/vorbis_headers.h"

namespace {

const struct {
    int error;
    const char* text;
} VorbisErrors[] = {
    {VORBIS_feature_not_supported, "the Vorbis stream uses floor type 0, which is not supported"},
    {VORBIS_too_many_channels, "the Vorbis stream has more than 32 channels"},
    {VORBIS_unexpected_eof, "the Vorbis stream is cut short in its headers"},
    {VORBIS_invalid_setup, "the Vorbis headers are damaged"},
    {VORBIS_invalid_first_page, "the first page is not a Vorbis header"},
    {VORBIS_missing_capture_pattern, "the Ogg pages are damaged"},
    {VORBIS_invalid_stream_structure_version, "the Ogg pages are damaged"},
    {VORBIS_ogg_skeleton_not_supported, "Ogg skeleton streams are not supported"},
};

std::string refusal(int error) {
    for (const auto& e : VorbisErrors)
        if (e.error == error) return e.text;
    return "the Vorbis library refuses the stream (error " + std::to_string(error) + ")";
}

// KiB are rounded up, so 262145 bytes show as 257 KiB; from 1 MiB on there is one decimal, so
// 1572864 bytes show as 1.5 MiB.
std::string sizeText(int64_t bytes) {
    char text[32];
    if (bytes >= (1 << 20))
        std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / (1 << 20));
    else
        std::snprintf(text, sizeof text, "%lld KiB", static_cast<long long>((bytes + 1023) / 1024));
    return text;
}

// The library's clean-up after a failed open reads pointers it stored in the
// arena; a zeroed arena makes those null instead of left-overs.
stb_vorbis* openIn(const uint8_t* data, int32_t size, std::vector<uint8_t>& arena, int& error) {
    std::fill(arena.begin(), arena.end(), uint8_t{0});
    // The library places the decoder itself in this buffer, so the returned pointer is good only
    // while the arena is neither resized nor freed.
    stb_vorbis_alloc alloc;
    alloc.alloc_buffer = reinterpret_cast<char*>(arena.data());
    alloc.alloc_buffer_length_in_bytes = static_cast<int>(arena.size());
    error = 0;
    return stb_vorbis_open_memory(data, size, &error, &alloc);
}

bool measureLink(const uint8_t* data, const OggLink& link, std::vector<uint8_t>& arena, int32_t limit,
                 VorbisLink& measured, std::string& problem) {
    stb_vorbis* v = openVorbis(data + link.offset, link.size, arena, limit, problem);
    if (!v) return false;
    stb_vorbis_info info = stb_vorbis_get_info(v);
    stb_vorbis_close(v);
    // Compared as unsigned, so that a rate above the int32_t range is refused here instead of
    // turning negative in the cast below.
    if (info.sample_rate > static_cast<unsigned>(MaxSourceRate)) {
        problem = "a rate of " + std::to_string(info.sample_rate) + " Hz is not supported (1 to " +
                  std::to_string(MaxSourceRate) + ")";
        return false;
    }
    measured.offset = link.offset;
    measured.size = link.size;
    measured.sampleRate = static_cast<int32_t>(info.sample_rate);
    measured.channels = info.channels;
    measured.frames = std::max<int64_t>(link.lastGranule, 0);
    // openVorbis sizes the arena afresh for each link, so this is the link's own need even when an
    // earlier link took more.
    measured.arenaBytes = static_cast<int32_t>(arena.size());
    return true;
}

}  // namespace

stb_vorbis* openVorbis(const uint8_t* data, int32_t size, std::vector<uint8_t>& arena, int32_t limit,
                       std::string& problem) {
    // An unknown first packet gives null and goes on, leaving the refusal to the checks below.
    if (const char* codec = oggCodecName(data, size); codec && std::string(codec) != "Vorbis") {
        problem = std::string("the Ogg file holds ") + codec + ", not Vorbis";
        return nullptr;
    }
    // This sets the first arena size: the comments plus half of VorbisArenaStart must fit.
    // Comments of 131072 bytes still start at 262144; 200000 bytes need 331072, so the start
    // doubles to 524288.
    int64_t comments = vorbisCommentMemory(data, size);
    if (comments < 0) {
        problem = "the Vorbis comment header is damaged or cut short";
        return nullptr;
    }
    // The comments are the first thing the library keeps; they must fit
    // whole, or its clean-up fails (so the arena never starts below them).
    int64_t bytes = VorbisArenaStart;
    while (bytes < comments + VorbisArenaStart / 2) bytes *= 2;
    // Each round opens the stream from the beginning in a freshly zeroed arena. With a 4 MiB limit
    // and small comments the sizes run 256 KiB, 512 KiB, 1, 2 and 4 MiB, five tries at most.
    for (;; bytes *= 2) {
        if (bytes > limit) {
            problem = "the Vorbis stream needs more than " + sizeText(limit) + " of decoder memory" +
                      (comments > limit / 2 ? " (its tags take " + sizeText(comments) + ")" : "");
            return nullptr;
        }
        arena.resize(static_cast<size_t>(bytes));
        int error = 0;
        if (stb_vorbis* v = openIn(data, size, arena, error)) return v;
        // Only a shortage of memory is worth another round; any other error would come back at
        // every size.
        if (error != VORBIS_outofmem) {
            problem = refusal(error);
            return nullptr;
        }
    }
}

// The header checks of openVorbis are not repeated, so data must be the same bytes that were
// measured. Zeroing the arena wipes any decoder still in it; that one must be finished with first.
stb_vorbis* reopenVorbis(const uint8_t* data, int32_t size, std::vector<uint8_t>& arena) {
    int error = 0;
    return openIn(data, size, arena, error);
}

VorbisChain measureVorbisChain(const uint8_t* data, int32_t size, int32_t arenaLimit) {
    VorbisChain chain;
    std::vector<uint8_t> arena;
    for (const OggLink& link : findChainedStreams(data, size)) {
        // Kept per link, so the reason a later link fails is dropped and never reaches
        // chain.problem.
        std::string problem;
        VorbisLink measured;
        if (measureLink(data, link, arena, arenaLimit, measured, problem)) {
            chain.links.push_back(measured);
        } else if (chain.links.empty()) {
            chain.problem = problem;
            return chain;
        }
    }
    // A first link that failed has already returned with its own reason, so links can be empty
    // here only when no stream was found.
    if (chain.links.empty()) chain.problem = "the file holds no Ogg pages";
    return chain;
}
