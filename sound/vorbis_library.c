// The stb_vorbis decoder, compiled once into the engine from the module's
// fixed copy of the header (sound/CMakeLists.txt). Only memory streams are
// decoded, so its stdio entry points are left out.
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>
