// F12's screenshot: the picture just drawn, written as kestrune-NNNN.png
// into the player's pictures folder (app/user_folders.h) under the first
// number not yet taken.
#pragma once
#include <cstdint>
#include <string>

// Asks for the next picture drawn to be written.
void requestScreenshot();

// The first of folder/kestrune-0000.png .. kestrune-9999.png that does not
// exist yet (just the name when folder is empty); empty when all do.
std::string nextScreenshotPath(const std::string& folder);

// When a screenshot was asked for: reads the picture drawn (width x height of
// the back buffer) and writes it into folder, made when missing, and returns
// the line that says where it went or why it did not. Empty when none was
// asked for.
std::string saveRequestedScreenshot(const std::string& folder, int32_t width, int32_t height);
