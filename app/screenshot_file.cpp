/*
 * Remembers a request for a screenshot until a picture has been drawn, then reads that picture
 * back, writes it as a PNG under a free number and returns one line for the player.
 */
#include "app/screenshot_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/user_folders.h"
#include "render/screenshot.h"

namespace {

bool requested = false;

}  // namespace

void requestScreenshot() { requested = true; }

std::string nextScreenshotPath(const std::string& folder) {
    for (int32_t number = 0; number <= 9999; ++number) {
        char name[32];
        std::snprintf(name, sizeof name, "kestrune-%04d.png", number);
        std::filesystem::path path = std::filesystem::path(folder) / name;
        std::error_code error;
        // A name that cannot be looked up counts as taken. Numbers freed by deleting files are
        // used again, lowest first.
        if (!std::filesystem::exists(path, error) && !error) return path.string();
    }
    return {};
}

std::string saveRequestedScreenshot(const std::string& folder, int32_t width, int32_t height) {
    if (!requested) return {};
    // Cleared before anything can fail, so one request gives one line and is not tried again at
    // every picture.
    requested = false;
    std::string why;
    if (!ensureFolder(folder, why))
        return "Kestrune: no screenshot: " +
               (folder.empty() ? why : "cannot make the folder " + folder + ": " + why);
    std::string path = nextScreenshotPath(folder);
    if (path.empty()) return "Kestrune: no screenshot: kestrune-0000.png to kestrune-9999.png all exist";
    Picture picture = readPicture(width, height);
    // The window shows the picture opaque, whatever the back buffer holds as alpha.
    for (size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;
    if (!writePng(picture, path)) return "Kestrune: cannot write the screenshot " + path;
    return "Kestrune: screenshot " + path;
}
