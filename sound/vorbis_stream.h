// Opening Vorbis streams with stb_vorbis in an arena of our own that grows to
// what each stream asks for, and measuring the chained streams of a file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct stb_vorbis;

// Every stream starts with this much, which holds an ordinary stereo stream;
// tags (cover art) and more channels take more.
constexpr int32_t VorbisArenaStart = 256 * 1024;
// Beyond this a stream is refused: no music is worth more decoder memory.
constexpr int32_t VorbisArenaLimit = 32 * 1024 * 1024;
// The limit for an Ogg sample inside a level, which every channel may play at
// once: 32 of them stay within 128 MiB.
constexpr int32_t VorbisSampleArenaLimit = 4 * 1024 * 1024;

// Opens the stream in data (one link of a chain) in arena, which is resized
// from VorbisArenaStart, doubling while the library runs out of memory, up to
// limit. Null with problem set when the stream cannot be played.
stb_vorbis* openVorbis(const uint8_t* data, int32_t size, std::vector<uint8_t>& arena, int32_t limit,
                       std::string& problem);

// Opens the stream in an arena already measured for it (arena.size() is
// what openVorbis settled on): allocates nothing, so the audio thread may do
// it. Null when the library refuses.
stb_vorbis* reopenVorbis(const uint8_t* data, int32_t size, std::vector<uint8_t>& arena);

struct VorbisLink {
    int32_t offset = 0, size = 0;  // its bytes in the file
    int32_t sampleRate = 0, channels = 0;
    int64_t frames = 0;      // at its own rate, from its last page
    int32_t arenaBytes = 0;  // what it needs of the arena
};

struct VorbisChain {
    std::vector<VorbisLink> links;  // the streams that open, in file order
    std::string problem;            // why the first does not, when it does not
};

// Opens each chained stream of a file once to learn its rate, channels and
// memory. A first stream that does not open leaves links empty; a later one
// is left out, and the music plays on with the next.
VorbisChain measureVorbisChain(const uint8_t* data, int32_t size, int32_t arenaLimit);
