// Checks made inside the stb_vorbis build (sound/vorbis_library.c), where
// the decoder's parsed setup can be seen.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

struct stb_vorbis;

// Whether an open stream uses a layout that the library decodes wrongly: a
// type 2 residue shared by more than two channels.
int vorbisInterleavesManyChannels(struct stb_vorbis* f);

#ifdef __cplusplus
}
#endif
