// A structural check of a Vorbis stream's comment header, made before the
// stream is handed to stb_vorbis. The library trusts the lengths in that
// header and, with a fixed arena, a damaged length makes it write outside
// the arena; a stream whose comment lengths do not fit is refused instead.
#pragma once
#include <cstdint>

// False when the comment header (the stream's second packet) is missing,
// cut short, or names a length beyond the packet or the arena.
bool vorbisCommentsFit(const uint8_t* data, int32_t size, int32_t arenaSize);
