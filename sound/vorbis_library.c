// The stb_vorbis decoder, compiled once into the engine. Only memory streams
// are decoded, so its stdio entry points are left out.
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>

#include "sound/vorbis_checks.h"

// The library sizes an interleaved (type 2) residue for two channels, so a
// submap that interleaves more (libvorbis writes 5.1 that way) loses its
// place in the packet and decodes to noise.
int vorbisInterleavesManyChannels(stb_vorbis* f) {
    for (int m = 0; m < f->mapping_count; ++m) {
        const Mapping* map = &f->mapping[m];
        for (int s = 0; s < map->submaps; ++s) {
            int channels = 0;
            for (int c = 0; c < f->channels; ++c) channels += map->chan[c].mux == s;
            if (channels > 2 && f->residue_types[map->submap_residue[s]] == 2) return 1;
        }
    }
    return 0;
}
