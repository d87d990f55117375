// The stb_vorbis declarations, configured exactly as the library is compiled.
#pragma once
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_MAX_CHANNELS 32  // as many as the speaker fold takes
#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>
