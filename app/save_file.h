// The files a player keeps of a game, saves and replays, share one header:
// what the file is, the version of its format and the level it belongs to.
//
//   kind              8 bytes: "KESTSAVE" or "KESTRPLY"
//   version           u32, FileFormatVersion when written
//   level name        u32 length, then the bytes (the level file's name)
//   level fingerprint u64, FNV-1a of the level file's bytes
//
// A save then holds the game's state (app/world_state.h) as a u32 length and
// its bytes, and a CRC-32 of every byte before it. A replay holds blocks
// (app/replay.h). Every number is little-endian.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The format's version: a file of another one is refused by number. 2: the
// player's state gained what it carries, its air, its death and the goal.
constexpr uint32_t FileFormatVersion = 2;
constexpr char SaveFileKind[] = "KESTSAVE";
constexpr char ReplayFileKind[] = "KESTRPLY";

// Which level a file belongs to: its name for the messages, its fingerprint
// to tell it from another file of the same name.
struct LevelIdentity {
    std::string name;
    uint64_t fingerprint = 0;
};

// The identity of the level file at path, from its bytes (kept in bytes).
LevelIdentity levelIdentity(const std::string& path, const std::vector<uint8_t>& bytes);

std::vector<uint8_t> fileHeader(const char* kind, const LevelIdentity& level);

// Reads the header at the start of file into level, and at the offset after
// it. False with why, one phrase: not a file of this kind, made by another
// version, or cut short.
bool readFileHeader(const std::vector<uint8_t>& file, const char* kind, LevelIdentity& level, size_t& at,
                    std::string& why);
// False with why when a file of level `made` is not for the level `playing`:
// another level by name, or another file of the same name.
bool sameLevel(const LevelIdentity& made, const LevelIdentity& playing, const char* what, std::string& why);

std::vector<uint8_t> saveFileBytes(const LevelIdentity& level, const std::vector<uint8_t>& state);
// The state held in a save file's bytes; false with why when the file is
// damaged, cut short, of another version or of another level.
bool stateInSaveFile(const std::vector<uint8_t>& file, const LevelIdentity& playing,
                     std::vector<uint8_t>& state, std::string& why);

// A whole file's bytes, at most limit of them, read through openReader as
// every file the programs take is; false with why (openReader's words, or
// "larger than ...").
bool readWholeFile(const std::string& path, size_t limit, std::vector<uint8_t>& bytes, std::string& why);

// Writes bytes to path whole or not at all: into a file beside it, renamed
// over path once written and closed, so a failed write (a full disk, a
// folder that cannot be written) leaves what path held. False with why.
bool writeWholeFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& why);
