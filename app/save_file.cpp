/*
 * Builds and checks the bytes of save files and the header they share with replays, and moves
 * whole files between memory and disk. saveFileBytes lays the header, the state and a check over
 * both end to end; stateInSaveFile undoes that, testing kind and version first, then length and
 * check, and the level last. Failures come back as false with a phrase in why, and output
 * arguments are to be used only after true.
 */
#include "app/save_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/checksum.h"
#include "core/reader.h"
#include "core/save_fields.h"

namespace {

// The kind is stored as its eight letters without the closing zero, so a new kind must have
// exactly eight.
constexpr size_t KindSize = 8;
constexpr uint32_t LongestLevelName = 4096;

// "save" or "replay", for the messages.
const char* nameOfKind(const char* kind) { return std::strcmp(kind, SaveFileKind) == 0 ? "save" : "replay"; }

// Only fileHeader goes through this; readFileHeader reads the same fields one by one to stop at a
// foreign version, so a change of order has to be made in both.
void persistHeader(Fields& f, char (&kind)[KindSize], uint32_t& version, LevelIdentity& level) {
    f(kind);
    f(version);
    f.text(level.name, LongestLevelName);
    f(level.fingerprint);
}

std::string fileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

LevelIdentity levelIdentity(const std::string& path, const std::vector<uint8_t>& bytes) {
    return LevelIdentity{fileName(path), fnv1a64(bytes.data(), bytes.size())};
}

std::vector<uint8_t> fileHeader(const char* kind, const LevelIdentity& level) {
    std::vector<uint8_t> bytes;
    Fields f(bytes);
    char k[KindSize];
    std::memcpy(k, kind, KindSize);
    uint32_t version = FileFormatVersion;
    LevelIdentity copy = level;
    persistHeader(f, k, version, copy);
    return bytes;
}

bool readFileHeader(const std::vector<uint8_t>& file, const char* kind, LevelIdentity& level, size_t& at,
                    std::string& why) {
    const char* what = nameOfKind(kind);
    // Comparing only the bytes there are lets a file holding just KESTS pass this test and be
    // reported as cut short further on; an empty file is simply not of this kind.
    size_t shown = std::min(file.size(), KindSize);
    if (file.empty() || std::memcmp(file.data(), kind, shown) != 0) {
        why = std::string("not a Kestrune ") + what;
        return false;
    }
    Fields f(file.data(), file.size());
    char k[KindSize];
    f(k);
    uint32_t version = 0;
    f(version);
    // The version is judged before the name and fingerprint are read, as another format may lay
    // them out differently.
    if (!f.failed() && version != FileFormatVersion) {
        why = std::string("a ") + what + " of format " + std::to_string(version) + ", made by " +
              (version < FileFormatVersion ? "an older" : "a newer") + " Kestrune; this one reads format " +
              std::to_string(FileFormatVersion);
        return false;
    }
    f.text(level.name, LongestLevelName);
    f(level.fingerprint);
    if (f.failed()) {
        why = std::string("the ") + what + " is cut short";
        return false;
    }
    at = f.position();
    return true;
}

bool sameLevel(const LevelIdentity& made, const LevelIdentity& playing, const char* what, std::string& why) {
    // The fingerprint alone decides, so a renamed copy of a level still matches; the names only
    // choose the message.
    if (made.fingerprint == playing.fingerprint) return true;
    if (made.name != playing.name)
        why = std::string("a ") + what + " of the level " + made.name + ", not of " + playing.name;
    else
        why = std::string("a ") + what + " of another " + made.name + " (that level file has changed since)";
    return false;
}

std::vector<uint8_t> saveFileBytes(const LevelIdentity& level, const std::vector<uint8_t>& state) {
    std::vector<uint8_t> bytes = fileHeader(SaveFileKind, level);
    Fields f(bytes);
    std::vector<uint8_t> copy = state;
    f.bytes(copy, static_cast<uint32_t>(copy.size()));
    // Taken before it is appended, and over the header as well as the state.
    uint32_t check = crc32(bytes.data(), bytes.size());
    f(check);
    return bytes;
}

bool stateInSaveFile(const std::vector<uint8_t>& file, const LevelIdentity& playing,
                     std::vector<uint8_t>& state, std::string& why) {
    LevelIdentity made;
    size_t at = 0;
    if (!readFileHeader(file, SaveFileKind, made, at, why)) return false;
    Fields f(file.data() + at, file.size() - at);
    f.bytes(state, static_cast<uint32_t>(file.size()));
    uint32_t check = 0;
    f(check);
    if (f.failed()) {
        why = "the save is cut short";
        return false;
    }
    // Reading the check succeeded, so the file has at least 4 bytes and the subtraction cannot
    // wrap; finished() then refuses anything after the check.
    size_t checked = file.size() - 4;
    if (!f.finished() || crc32(file.data(), checked) != check) {
        why = "the save is damaged (its check does not match)";
        return false;
    }
    return sameLevel(made, playing, "save", why);
}

bool readWholeFile(const std::string& path, size_t limit, std::vector<uint8_t>& bytes, std::string& why) {
    Reader reader;
    const char* reason = nullptr;
    if (!openReader(reader, path.c_str(), &reason)) {
        why = reason;
        return false;
    }
    // Tested before the resize, so a file past the limit costs no memory; the reader is closed
    // whichever way it goes.
    bool fits = static_cast<size_t>(reader.size) <= limit;
    bool read = false;
    if (fits) {
        bytes.resize(static_cast<size_t>(reader.size));
        read = reader.read(bytes.data(), reader.size);
    }
    closeReader(reader);
    if (!fits) why = "it is larger than any the game writes";
    if (fits && !read) why = "it cannot be read";
    return fits && read;
}

bool writeWholeFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& why) {
    std::string part = path + ".part";
    std::FILE* f = std::fopen(part.c_str(), "wb");
    if (!f) {
        why = std::strerror(errno);
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0;
    // Kept now because fclose may change errno before the message is made.
    int writeError = errno;
    bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        why = std::strerror(written ? errno : writeError);
        std::remove(part.c_str());
        return false;
    }
    std::error_code error;
    std::filesystem::rename(part, path, error);
    if (error) {
        why = error.message();
        std::remove(part.c_str());
        return false;
    }
    return true;
}
