/*
 * Recognises a sound by its leading bytes and hands its Reader to the matching decoder, or says in
 * a phrase why it will not play. openDecoder passes a source to openSound, which steps over ID3
 * tags and branches on the four bytes that follow. The source stays the caller's until a decoder
 * takes it by move; the SoundDecoder base then holds it and closes it when destroyed.
 */
#include "sound/decoder.h"

#include <cstring>

#include "sound/ogg_decoder.h"
#include "sound/wav_decoder.h"

namespace {

constexpr int32_t Id3HeaderSize = 10;
constexpr uint8_t Id3HasFooter = 0x10;

// What a file that is no sound of ours most likely is, by its first bytes.
const struct {
    const char* magic;
    size_t length;
    const char* problem;
} OtherFormats[] = {
    {"fLaC", 4, "FLAC files are not supported"},    {"FORM", 4, "AIFF files are not supported"},
    {"\xFF\xFB", 2, "MP3 files are not supported"}, {"\xFF\xF3", 2, "MP3 files are not supported"},
    {"\xFF\xF2", 2, "MP3 files are not supported"},
};

// ID3v2 tags, which some tools put before any file, are skipped: a 10-byte
// header with a size in four 7-bit bytes, and an optional 10-byte footer.
bool skipId3Tags(Reader& r, char tag[4]) {
    // Tags may follow one another. On success tag holds the first four bytes after the last of
    // them.
    while (std::memcmp(tag, "ID3", 3) == 0) {
        uint8_t header[Id3HeaderSize - 4];
        if (!r.read(header, sizeof header)) return false;
        uint32_t size = 0;
        for (int i = 2; i < 6; ++i) {
            if (header[i] & 0x80) return false;
            // Seven bits a byte, highest first: 0, 0, 2, 1 gives 2 x 128 + 1 = 257.
            size = size << 7 | header[i];
        }
        if (header[1] & Id3HasFooter) size += Id3HeaderSize;
        // A negative remaining() is ruled out first, as the cast would turn it into a huge size.
        if (r.remaining() < 0 || size > static_cast<uint32_t>(r.remaining()) ||
            !r.skip(static_cast<int32_t>(size)))
            return false;
        if (!r.read(tag, 4)) return false;
    }
    return true;
}

std::string notASound(const char tag[4]) {
    for (const auto& f : OtherFormats)
        if (std::memcmp(tag, f.magic, f.length) == 0) return f.problem;
    return "not a RIFF WAVE or Ogg Vorbis file";
}

std::unique_ptr<SoundDecoder> openSound(std::unique_ptr<Reader>& source, std::string& problem,
                                        SoundKind kind) {
    char tag[4] = {};
    if (!source->read(tag, 4)) {
        problem = source->remaining() <= 0 ? "the file is empty" : "the file is too short to be a sound";
        return nullptr;
    }
    if (std::memcmp(tag, "ID3", 3) == 0 && !skipId3Tags(*source, tag)) {
        problem = "a damaged ID3 tag";
        return nullptr;
    }
    // The WAVE decoder gets the source just past "RIFF", unlike the Ogg one below.
    if (std::memcmp(tag, "RIFF", 4) == 0) return openWavDecoder(source, problem, kind);
    if (std::memcmp(tag, "OggS", 4) == 0) {
        // The library wants the stream from its first byte.
        if (!source->seek(source->position - 4)) {
            problem = "the file cannot be read";
            return nullptr;
        }
        int32_t arenaLimit = kind == SoundKindMusic ? VorbisArenaLimit : VorbisSampleArenaLimit;
        auto decoder = std::make_unique<OggDecoder>(std::move(source), arenaLimit);
        // A decoder that plays nothing is still returned, so the caller must look at problem as
        // well as at null.
        problem = decoder->problem;
        return decoder;
    }
    problem = notASound(tag);
    return nullptr;
}

}  // namespace

// The test is on the member, as the parameter is already empty after the move.
SoundDecoder::SoundDecoder(std::unique_ptr<Reader> s) : source(std::move(s)) {
    if (source) dataStart = source->position;
}

SoundDecoder::~SoundDecoder() { releaseSource(source); }

int32_t SoundDecoder::decode(StereoFrame*, int32_t) { return 0; }

// Leaves source null, so calling it again, or after a decoder took the Reader, does nothing.
void releaseSource(std::unique_ptr<Reader>& source) {
    if (source) closeReader(*source);
    source.reset();
}

std::unique_ptr<SoundDecoder> openDecoder(std::unique_ptr<Reader>& source, std::string* problem,
                                          SoundKind kind) {
    std::string why = "there is no sound";
    std::unique_ptr<SoundDecoder> decoder;
    if (source) {
        why.clear();
        decoder = openSound(source, why, kind);
    }
    // Written on success too, which clears whatever text the caller's string held.
    if (problem) *problem = why;
    return decoder;
}
