#include "sound/wave_format.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint16_t FormatPcm = 0x0001;
constexpr uint16_t FormatFloat = 0x0003;
constexpr uint16_t FormatExtensible = 0xFFFE;
constexpr uint32_t FormatChunkSize = 16;
constexpr uint32_t ExtensibleChunkSize = 40;

struct FormatChunk {
    uint16_t formatTag = 0;  // for an extensible chunk, the tag its sub-format names
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint16_t bitsPerSample = 0;
    uint32_t channelMask = 0;
    bool extensible = false;
    bool knownSubFormat = true;  // an extensible sub-format GUID of the usual family
};

struct EncodingRule {
    uint16_t formatTag;
    uint16_t bits;
    SampleEncoding encoding;
    const char* name;
};

const EncodingRule EncodingRules[] = {
    {FormatPcm, 8, EncodingUnsigned8, "PCM 8-bit"},     {FormatPcm, 16, EncodingSigned16, "PCM 16-bit"},
    {FormatPcm, 24, EncodingSigned24, "PCM 24-bit"},    {FormatPcm, 32, EncodingSigned32, "PCM 32-bit"},
    {FormatFloat, 32, EncodingFloat32, "float 32-bit"}, {FormatFloat, 64, EncodingFloat64, "float 64-bit"},
};

// Formats a user is likely to meet, named in the message that says they do
// not play.
const struct {
    uint16_t formatTag;
    const char* name;
} FormatNames[] = {
    {FormatPcm, "PCM"},
    {0x0002, "Microsoft ADPCM"},
    {FormatFloat, "float"},
    {0x0006, "A-law"},
    {0x0007, "mu-law"},
    {0x0011, "IMA ADPCM"},
    {0x0031, "GSM 6.10"},
    {0x0050, "MPEG audio"},
    {0x0055, "MP3"},
    {0x00FF, "AAC"},
    {0x0161, "Windows Media Audio"},
    {0xF1AC, "FLAC"},
};

// The last 14 bytes shared by every sub-format GUID that stands for an
// ordinary format tag (KSDATAFORMAT_SUBTYPE_PCM, ..._IEEE_FLOAT and kin).
const uint8_t SubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                   0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

std::string hex4(uint32_t v) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", v & 0xFFFF);
    return text;
}

std::string formatName(uint16_t tag) {
    for (const auto& f : FormatNames)
        if (f.formatTag == tag) return std::string(f.name) + " (format " + hex4(tag) + ")";
    return "format " + hex4(tag);
}

// A chunk id from the file, shown without its unprintable bytes.
std::string shownId(const char id[4]) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += id[i] >= 0x20 && id[i] < 0x7F ? id[i] : '?';
    return "\"" + s + "\"";
}

// A chunk size straight from the file: skipping it must not leave the
// source, wrap the position or walk backwards.
bool skipChunkBytes(Reader& r, uint32_t n) {
    if (r.remaining() < 0 || n > static_cast<uint32_t>(r.remaining())) return false;
    return r.skip(static_cast<int32_t>(n));
}

// Chunk ids that writers put before the sample data.
const char* const KnownChunkIds[] = {"fmt ", "data", "LIST", "fact", "JUNK", "junk", "bext", "cue ", "smpl",
                                     "inst", "PAD ", "FLLR", "id3 ", "ID3 ", "iXML", "acid", "cart", "PEAK"};

// How likely a chunk starts at `at`: 2 for a known id, 1 for another
// printable id whose size fits in what is left, else 0. The source is left
// where it was.
int32_t chunkLikelihood(Reader& r, int32_t at) {
    if (at < 0 || r.size - at < 8) return 0;
    int32_t back = r.position;
    char id[4];
    uint32_t size = 0;
    bool read = r.seek(at) && r.read(id, 4) && r.readValue(size);
    r.seek(back);
    if (!read) return 0;
    for (const char* known : KnownChunkIds)
        if (std::memcmp(id, known, 4) == 0) return 2;
    for (char c : id)
        if (c < 0x20 || c >= 0x7F) return 0;
    return size <= static_cast<uint32_t>(r.size - at - 8) ? 1 : 0;
}

// After an odd-sized chunk comes one pad byte, whatever its value (0 from
// most tools, a space from some). A file written without pad bytes has the
// next chunk one byte earlier: that is taken only when a chunk is more likely
// to start there than at the aligned place.
void skipPadByte(Reader& r) {
    if (r.remaining() <= 0) return;
    int32_t unaligned = r.position;
    if (chunkLikelihood(r, unaligned) > chunkLikelihood(r, unaligned + 1)) return;
    r.skip(1);
}

bool readExtension(Reader& r, FormatChunk& f) {
    uint16_t extensionSize = 0, validBits = 0;
    uint8_t guid[16];
    if (!r.readValue(extensionSize) || !r.readValue(validBits) || !r.readValue(f.channelMask) ||
        !r.read(guid, 16))
        return false;
    // The samples are left-justified in their containers, so the valid bits
    // need no handling: the container is read whole.
    f.formatTag = static_cast<uint16_t>(guid[0] | guid[1] << 8);
    f.knownSubFormat = std::memcmp(guid + 2, SubFormatTail, sizeof SubFormatTail) == 0;
    f.extensible = true;
    return true;
}

bool readFormat(Reader& r, uint32_t size, FormatChunk& f, std::string& problem) {
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    f = FormatChunk{};
    if (size < FormatChunkSize || !r.readValue(f.formatTag) || !r.readValue(f.channels) ||
        !r.readValue(f.samplesPerSec) || !r.readValue(avgBytesPerSec) || !r.readValue(blockAlign) ||
        !r.readValue(f.bitsPerSample)) {
        problem = "the fmt chunk is shorter than its 16 bytes of fields";
        return false;
    }
    uint32_t rest = size - FormatChunkSize;
    if (f.formatTag == FormatExtensible) {
        if (size < ExtensibleChunkSize || !readExtension(r, f)) {
            problem = "the WAVE_FORMAT_EXTENSIBLE fmt chunk is too short to name its sub-format";
            return false;
        }
        rest = size - ExtensibleChunkSize;
    }
    if (!skipChunkBytes(r, rest)) {
        problem = "the fmt chunk runs past the end of the sound";
        return false;
    }
    return true;
}

const EncodingRule* findEncoding(const FormatChunk& f) {
    for (const auto& rule : EncodingRules)
        if (rule.formatTag == f.formatTag && rule.bits == f.bitsPerSample) return &rule;
    return nullptr;
}

// Whether the format of f plays; problem says why not.
bool checkFormat(const FormatChunk& f, std::string& problem) {
    if (f.extensible && !f.knownSubFormat) {
        problem = "a WAVE_FORMAT_EXTENSIBLE sub-format that is neither PCM nor float is not supported";
    } else if (f.formatTag != FormatPcm && f.formatTag != FormatFloat) {
        problem = formatName(f.formatTag) + (f.extensible ? " in WAVE_FORMAT_EXTENSIBLE" : "") +
                  " is not supported";
    } else if (!findEncoding(f)) {
        problem = std::string(f.formatTag == FormatPcm ? "PCM " : "float ") +
                  std::to_string(f.bitsPerSample) + "-bit samples are not supported";
    } else if (f.channels == 0 || f.channels > MaxWaveChannels) {
        problem = std::to_string(f.channels) + " channels are not supported (1 to " +
                  std::to_string(MaxWaveChannels) + ")";
    } else if (f.samplesPerSec == 0 || f.samplesPerSec > static_cast<uint32_t>(MaxSourceRate)) {
        problem = "a rate of " + std::to_string(f.samplesPerSec) + " Hz is not supported (1 to " +
                  std::to_string(MaxSourceRate) + ")";
    } else {
        return true;
    }
    return false;
}

}  // namespace

bool readWaveLayout(Reader& r, WaveLayout& layout, std::string& problem) {
    // RIFF size and form type: nothing is checked against them.
    if (!r.skip(8)) {
        problem = "the RIFF header is cut short";
        return false;
    }
    FormatChunk format;
    bool haveFormat = false;
    while (r.position < r.size) {
        int32_t at = r.position;
        char id[4];
        uint32_t size = 0;
        if (!r.read(id, 4) || !r.readValue(size)) {
            problem = "the chunk header at byte " + std::to_string(at) + " is cut off";
            return false;
        }
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (!readFormat(r, size, format, problem)) return false;
            haveFormat = true;
        } else if (std::memcmp(id, "data", 4) == 0) {
            if (!haveFormat) {
                problem = "the data chunk comes before any fmt chunk";
                return false;
            }
            if (!checkFormat(format, problem)) return false;
            const EncodingRule& rule = *findEncoding(format);
            layout.encoding = rule.encoding;
            layout.bytesPerSample = rule.bits / 8;
            layout.channels = format.channels;
            layout.sampleRate = static_cast<int32_t>(format.samplesPerSec);
            layout.channelMask = format.channelMask;
            layout.extensible = format.extensible;
            layout.dataStart = r.position;
            // A data chunk that claims more than the source holds plays what is there.
            uint32_t available = static_cast<uint32_t>(std::max(r.remaining(), 0));
            layout.dataSize = static_cast<int32_t>(std::min(size, available));
            return true;
        } else if (!skipChunkBytes(r, size)) {
            problem = "chunk " + shownId(id) + " at byte " + std::to_string(at) +
                      " runs past the end of the sound";
            return false;
        }
        if (size & 1) skipPadByte(r);
    }
    problem = "there is no data chunk";
    return false;
}

std::string encodingName(const WaveLayout& layout) {
    for (const auto& rule : EncodingRules)
        if (rule.encoding == layout.encoding)
            return std::string(rule.name) + (layout.extensible ? ", extensible" : "");
    return "?";
}
