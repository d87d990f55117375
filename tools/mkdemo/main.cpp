// Builds the files to play into the folder given: the level LEVEL2_DEMO.PHD
// and, where the Ogg Vorbis encoder is built, its music 05.ogg. --help and
// --version answer instead.
#include <cstdio>
#include <string>

#include "tools/levelkit/writer.h"
#include "tools/mkdemo/demo.h"
#ifdef KESTRUNE_HAVE_OGGENC
#include "tools/oggenc/oggenc.h"
#endif

namespace {

[[maybe_unused]] bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = argc > 1 ? argv[1] : ".";
    if (folder == "--help") {
        std::puts("usage: kestrune-mkdemo [FOLDER]\n"
                  "Writes the demo level LEVEL2_DEMO.PHD and its music 05.ogg into FOLDER\n"
                  "(the current folder by default).");
        return 0;
    }
    if (folder == "--version") {
        std::printf("kestrune-mkdemo %s\n", KESTRUNE_VERSION);
        return 0;
    }
    std::string level = folder + "/LEVEL2_DEMO.PHD";
    if (!saveLevel(demoLevel(), level)) {
        std::fprintf(stderr, "kestrune-mkdemo: cannot write %s\n", level.c_str());
        return 1;
    }
#ifdef KESTRUNE_HAVE_OGGENC
    std::vector<int16_t> music = demoMusic();
    std::vector<uint8_t> ogg;
    std::string message;
    if (!encodeOggVorbis(music.data(), static_cast<int64_t>(music.size() / 2), 2, MusicRate, 0.2f, ogg, message)) {
        std::fprintf(stderr, "kestrune-mkdemo: cannot encode the music: %s\n", message.c_str());
        return 1;
    }
    std::string song = folder + "/05.ogg";
    if (!writeBytes(song, ogg)) {
        std::fprintf(stderr, "kestrune-mkdemo: cannot write %s\n", song.c_str());
        return 1;
    }
#endif
    return 0;
}
