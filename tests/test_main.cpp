// The main of every test program: it runs in a folder of its own, made fresh
// and removed at the end, so what a test writes under a plain name never
// lands in the checkout or among another program's files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <random>
#include <string>
#include <system_error>

#include "tests/test_main.h"

namespace {

std::filesystem::path programFolder;

std::filesystem::path makeScratchFolder() {
    std::random_device random;
    std::filesystem::path base = std::filesystem::temp_directory_path();
    for (;;) {
        std::filesystem::path folder = base / ("kestrune-test-" + std::to_string(random()));
        if (std::filesystem::create_directory(folder)) return folder;
    }
}

}  // namespace

const std::filesystem::path& testProgramFolder() { return programFolder; }

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::filesystem::path start = std::filesystem::current_path();
    programFolder = std::filesystem::absolute(argv[0]).parent_path();
    std::filesystem::path scratch = makeScratchFolder();
    std::filesystem::current_path(scratch);
    int result = RUN_ALL_TESTS();
    std::filesystem::current_path(start);
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    return result;
}
