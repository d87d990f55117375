// The main of every test program: it runs in a folder of its own, made fresh
// and removed at the end, so what a test writes under a plain name never
// lands in the checkout or among another program's files.
#include <gtest/gtest.h>

#include <cstdio>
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

// A filter that selects no case is a part of the program (tests/CMakeLists.txt)
// whose cases were renamed or moved: it would pass having tested nothing.
bool selectsNothing() {
    const ::testing::UnitTest& all = *::testing::UnitTest::GetInstance();
    return all.test_to_run_count() == 0 && ::testing::GTEST_FLAG(filter) != "*" &&
           !::testing::GTEST_FLAG(list_tests);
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
    if (selectsNothing()) {
        std::fprintf(stderr, "no case matches the filter %s\n", ::testing::GTEST_FLAG(filter).c_str());
        return 1;
    }
    return result;
}
