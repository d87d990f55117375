// The inspector's sample listing over samples that sox wrote: each sample's
// format, rate, channels and length, and a line for each that will not play.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/sound/sound_files.h"
#include "tools/levelkit/builder.h"
#include "tools/levelkit/writer.h"

namespace {

// Runs the inspector and returns its standard output. The arguments are not quoted, so the shell
// splits "--json samples.phd" into two words. Exit code 0 is required: without --check, samples
// that will not play do not make the run fail.
std::string run(const std::string& arguments) {
    std::string command = "'" KESTRUNE_LEVELINFO "' " + arguments + " >samples.out 2>samples.err";
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    std::ifstream in("samples.out");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(LevelInfoSamples, ListsEverySampleAndWhyTheUnplayableOnesWillNotPlay) {
    // The order here gives the sample numbers in the expected lines, as the loop below adds one
    // sound with one sample for each file.
    const char* files[] = {"pcm8_11025_mono.wav", "ima_adpcm.wav", "pcm24_48000_5.1.wav", "a_law.wav",
                           "float32_44100_stereo.wav"};
    LevelBuilder kit;
    kit.addTile(materialTile({Material::Stone}));
    kit.addObjectTexture(cellTexture(0, 0));
    int32_t room = kit.addRoom(boxGrid(0, 0, 4, 4, 0, -8));
    kit.addItem(0, room, 1500, 0, 1500);
    for (int32_t i = 0; i < 5; ++i) kit.addSound(i, readSoundFile(files[i]), 30000);
    std::vector<uint8_t> bytes = writeLevel(kit.build());
    std::ofstream("samples.phd", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    std::string text = run("samples.phd");
    // Half a second at 11025 Hz is 5512.5 frames, cut to 5512, which still prints as 0.500 s.
    // Samples 1 and 3 are the two counted in the last line.
    const char* lines[] = {
        "  sample 0: PCM 8-bit, 11025 Hz, mono, 5512 frames (0.500 s)\n",
        "  sample 1: will not play: IMA ADPCM (format 0x0011) is not supported\n",
        "  sample 2: PCM 24-bit, extensible, 48000 Hz, 6 channels, 24000 frames (0.500 s)\n",
        "  sample 3: will not play: A-law (format 0x0006) is not supported\n",
        "  sample 4: float 32-bit, 44100 Hz, stereo, 22050 frames (0.500 s)\n",
        "  2 of 5 samples will not play\n",
    };
    for (const char* line : lines) EXPECT_NE(text.find(line), std::string::npos) << line << "in\n" << text;

    std::string json = run("--json samples.phd");
    // Covers a playable and an unplayable record: the second has a problem text in place of
    // format, rate and frames.
    EXPECT_NE(json.find("\"sampleList\": [{\"plays\": true, \"format\": \"PCM 8-bit\", \"rate\": 11025, "
                        "\"channels\": 1, \"frames\": 5512, \"streams\": 1}, {\"plays\": false, "
                        "\"problem\": \"IMA ADPCM (format 0x0011) is not supported\"}, "),
              std::string::npos)
        << json;
}

}  // namespace
