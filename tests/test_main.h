// What the shared test main offers the tests.
#pragma once
#include <filesystem>

// The folder that holds the test program (in the build tree), for files kept
// to look at after a failure; tests themselves run in a scratch folder.
const std::filesystem::path& testProgramFolder();
