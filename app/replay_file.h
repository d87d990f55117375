// Replays: a game recorded as it was played, to be played again exactly
// (kestrune-run --replay). A replay holds the state the game stood in when
// the recording began (app/world_state.h), then for every loop turn that ran
// update steps the milliseconds it stood for and the input the steps read,
// and a fingerprint of the World after the turn, by which a replay that
// plays on as recorded is told from one that has gone another way.
//
// After the header of app/save_file.h the file is a run of blocks, each a
// u32 length, that many bytes and a CRC-32 of them. A block is a list of
// records, each led by its kind:
//   'S'  a state the turns after it start from (u32 length, bytes): the
//        first record, and again after each load in the recorded game
//   'T'  a turn: u32 milliseconds, u8 1 when the input changed and then the
//        whole input state, u64 the World's fingerprint after the turn
//   'E'  the end: the recording was closed
// The recorder writes a block about every second, so a game that stops
// without closing its replay keeps all of it but its last second.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/save_file.h"
#include "core/input_state.h"

class Fields;

// One recording into one file, written as `path`.part and renamed to path
// when finished.
class ReplayRecorder {
public:
    ~ReplayRecorder();
    bool recording() const { return file != nullptr; }
    const std::string& path() const { return finalPath; }
    // False with why when the file cannot be written; a recorder that has
    // failed to write stops recording (its .part file keeps what it wrote).
    bool start(const std::string& path, const LevelIdentity& level, const std::vector<uint8_t>& state,
               std::string& why);
    bool addState(const std::vector<uint8_t>& state, std::string& why);
    bool addTurn(uint32_t milliseconds, const InputStateData& input, uint64_t check, std::string& why);
    bool finish(std::string& why);

private:
    bool writeBlock(std::string& why);
    void stop();

    std::FILE* file = nullptr;
    std::string finalPath;
    std::vector<uint8_t> block;
    int32_t turnsInBlock = 0;
    InputStateData lastInput;
    bool inputWritten = false;
};

struct ReplayTurn {
    uint32_t milliseconds = 0;
    bool inputChanged = false;
    InputStateData input;
    uint64_t check = 0;
};

struct ReplayRecord {
    enum Kind { State, Turn } kind = Turn;
    std::vector<uint8_t> state;
    ReplayTurn turn;
};

class ReplayReader {
public:
    // Reads the whole file; false with why when it is missing, not a replay,
    // of another version or level, or does not begin with a state.
    bool open(const std::string& path, const LevelIdentity& playing, std::string& why);
    // The next record; false at the end of the replay. Then problem() says
    // why when the end came early: a damaged block, or a file that stops
    // without its end mark; empty after a whole replay.
    bool next(ReplayRecord& record);
    const std::string& problem() const { return trouble; }
    // The end came at a block that does not hold what it was written with,
    // rather than where the file stops.
    bool damaged() const { return broken; }

private:
    bool nextBlock();

    std::vector<uint8_t> bytes;
    size_t blockAt = 0;  // the next block's length field
    std::vector<uint8_t> current;
    size_t recordAt = 0;  // the next record within current
    bool ended = false;
    bool broken = false;
    std::string trouble;
};

// Every field of an input state, for the turn records.
void persistInput(Fields& fields, InputStateData& input);
