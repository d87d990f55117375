// Checks of a Vorbis stream's headers made before the stream is handed to
// stb_vorbis. The library trusts the lengths in the comment header: with an
// arena, a damaged length makes it write outside the arena, and an arena too
// small for the comments makes its clean-up read a null pointer. So the
// lengths are checked against the packet, and the arena is made big enough
// for the comments before the library sees them.
#pragma once
#include <cstdint>

// The arena bytes that the library's setup takes for the comment header (the
// stream's second packet); -1 when that header is missing, cut short, or
// names a length beyond its packet.
int64_t vorbisCommentMemory(const uint8_t* data, int32_t size);

// The codec of an Ogg stream by its first packet ("Vorbis", "Opus", "FLAC",
// ...), or null when the packet is none that is known.
const char* oggCodecName(const uint8_t* data, int32_t size);
