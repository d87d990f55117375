// What the shared test main offers the tests.
#pragma once
#include <filesystem>
#include <string>

// The folder that holds the test program (in the build tree), for files kept
// to look at after a failure; tests themselves run in a scratch folder.
const std::filesystem::path& testProgramFolder();

// The whole of a file's bytes as text; empty when it cannot be read.
std::string fileText(const std::filesystem::path& path);
