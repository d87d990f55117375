// The stb_vorbis decoder, compiled once into the engine from the module's
// fixed copy of the header (sound/CMakeLists.txt). Only memory streams are
// decoded, so its stdio entry points are left out.
#include "sound/vorbis_guards.h"

#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_MAX_CHANNELS 32  // as many as the speaker fold takes
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>
