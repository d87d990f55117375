// kestrune-mkdemo [FOLDER]: builds the files to play into the folder: the
// level LEVEL2_DEMO.PHD and, where the Ogg Vorbis encoder is built, its music
// 05.ogg. Exit 0 when they are written, 1 when one cannot be, 2 for bad
// arguments.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/levelkit/writer.h"
#include "tools/mkdemo/demo.h"
#ifdef KESTRUNE_HAVE_OGGENC
#include "tools/oggenc/oggenc.h"
#endif

namespace {

const char* const Usage =
    "usage: kestrune-mkdemo [FOLDER]\n"
    "Writes the demo level LEVEL2_DEMO.PHD and its music 05.ogg into FOLDER\n"
    "(the current folder by default), where the game reads them.\n"
    "Exit code 0 when they are written, 1 when one cannot be, 2 for bad arguments.";

[[maybe_unused]] bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

#ifdef KESTRUNE_HAVE_OGGENC
bool writeMusic(const std::string& song) {
    std::vector<int16_t> music = demoMusic();
    std::vector<uint8_t> ogg;
    std::string message;
    if (!encodeOggVorbis(music.data(), static_cast<int64_t>(music.size() / 2), 2, MusicRate, 0.2f, ogg,
                         message)) {
        std::fprintf(stderr, "kestrune-mkdemo: cannot encode the music: %s\n", message.c_str());
        return false;
    }
    if (!writeBytes(song, ogg)) {
        std::fprintf(stderr, "kestrune-mkdemo: cannot write %s\n", song.c_str());
        return false;
    }
    return true;
}
#else
// The encoder needs libvorbisenc, which only the Linux build has; the game
// plays on in silence without the music.
bool writeMusic(const std::string& song) {
    std::fprintf(stderr,
                 "kestrune-mkdemo: this build has no Ogg Vorbis encoder, so %s is not written: the Linux "
                 "build makes it (make build leaves it in build/05.ogg); copy it beside the level\n",
                 song.c_str());
    return true;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--help") {
        std::printf("%s\n", Usage);
        return 0;
    }
    if (args.size() == 1 && args[0] == "--version") {
        std::printf("kestrune-mkdemo %s\n", KESTRUNE_VERSION);
        return 0;
    }
    if (args.size() > 1 || (args.size() == 1 && args[0].size() > 1 && args[0][0] == '-')) {
        std::fprintf(stderr,
                     "kestrune-mkdemo: unexpected argument '%s'; kestrune-mkdemo --help says what it takes\n",
                     args.back().c_str());
        return 2;
    }
    std::string folder = args.empty() ? "." : args[0];
    std::string level = folder + "/LEVEL2_DEMO.PHD";
    if (!saveLevel(demoLevel(), level)) {
        std::fprintf(stderr, "kestrune-mkdemo: cannot write %s\n", level.c_str());
        return 1;
    }
    return writeMusic(folder + "/05.ogg") ? 0 : 1;
}
