/*
 * Writes a game as a run of length-framed, checksummed blocks of records, and reads such a file
 * back record by record. The recorder gathers turns in one pending block and writes it out every
 * TurnsPerBlock turns, before each state and at the end; start has to succeed before the other
 * calls do anything. The reader takes the whole file into memory in open, which tries the first
 * record and rewinds, and next then loads each block as the one before runs out. Both sides go
 * through Fields, which writes or reads by the same calls, so their order here is the file's
 * layout.
 */
#include "app/replay_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/checksum.h"
#include "core/save_fields.h"

namespace {

constexpr uint8_t RecordState = 'S';
constexpr uint8_t RecordTurn = 'T';
constexpr uint8_t RecordEnd = 'E';
constexpr int32_t TurnsPerBlock = 30;
// A replay of many hours stays far below this; a length above it is damage.
constexpr size_t LargestReplay = size_t{1} << 30;
// Given to Fields::bytes as the limit for a block and for the state inside it, when writing as
// when reading, so the two sides must keep sharing it: 64 MiB.
constexpr uint32_t LargestBlock = 64u << 20;

// Field by field, as the records hold them (the padding of the struct is no field).
bool sameInput(InputStateData a, InputStateData b) {
    std::vector<uint8_t> x, y;
    Fields fx(x), fy(y);
    persistInput(fx, a);
    persistInput(fy, b);
    return x == y;
}

void appendState(std::vector<uint8_t>& block, const std::vector<uint8_t>& state) {
    Fields f(block);
    uint8_t kind = RecordState;
    f(kind);
    std::vector<uint8_t> copy = state;
    f.bytes(copy, LargestBlock);
}

}  // namespace

void persistInput(Fields& f, InputStateData& in) {
    f(in.down);
    f(in.joyPresent);
    f(in.mousePos);
    f(in.mousePressPos);
    f(in.mousePressCount);
    f(in.stickLeft);
    f(in.stickRight);
    f(in.zPlus);
    f(in.zMinus);
    f(in.pov);
}

// Destroying a recorder that was not finished only closes the file: it keeps its .part name and
// has no end mark.
ReplayRecorder::~ReplayRecorder() { stop(); }

void ReplayRecorder::stop() {
    if (file) std::fclose(file);
    file = nullptr;
}

bool ReplayRecorder::start(const std::string& path, const LevelIdentity& level,
                           const std::vector<uint8_t>& state, std::string& why) {
    stop();
    finalPath = path;
    file = std::fopen((path + ".part").c_str(), "wb");
    if (!file) {
        why = std::strerror(errno);
        return false;
    }
    std::vector<uint8_t> header = fileHeader(ReplayFileKind, level);
    if (std::fwrite(header.data(), 1, header.size(), file) != header.size()) {
        why = std::strerror(errno);
        stop();
        return false;
    }
    block.clear();
    turnsInBlock = 0;
    inputWritten = false;
    return addState(state, why);
}

bool ReplayRecorder::writeBlock(std::string& why) {
    if (!file) return false;
    if (block.empty()) return true;
    std::vector<uint8_t> framed;
    Fields f(framed);
    f.bytes(block, LargestBlock);
    // The check covers the block's bytes and not the length before them; nextBlock computes it
    // over the same range.
    uint32_t check = crc32(block.data(), block.size());
    f(check);
    block.clear();
    turnsInBlock = 0;
    bool ok = std::fwrite(framed.data(), 1, framed.size(), file) == framed.size() && std::fflush(file) == 0;
    if (!ok) {
        why = std::strerror(errno);
        stop();
    }
    return ok;
}

bool ReplayRecorder::addState(const std::vector<uint8_t>& state, std::string& why) {
    if (!file) return false;
    // A state stands at the start of a block of its own, so that a reader
    // can begin there.
    if (!writeBlock(why)) return false;
    appendState(block, state);
    // The next turn then carries its whole input even when nothing changed, since a reader
    // starting at this state knows no earlier one.
    inputWritten = false;
    return writeBlock(why);
}

bool ReplayRecorder::addTurn(uint32_t milliseconds, const InputStateData& input, uint64_t check,
                             std::string& why) {
    if (!file) return false;
    Fields f(block);
    uint8_t kind = RecordTurn;
    f(kind);
    f(milliseconds);
    bool changed = !inputWritten || !sameInput(input, lastInput);
    f(changed);
    if (changed) {
        lastInput = input;
        inputWritten = true;
        persistInput(f, lastInput);
    }
    f(check);
    // Turns 1 to 29 of a block stay in memory; the 30th brings the count to TurnsPerBlock and
    // writes it.
    return ++turnsInBlock < TurnsPerBlock || writeBlock(why);
}

bool ReplayRecorder::finish(std::string& why) {
    if (!file) return false;
    // The end mark joins the pending turns in their block, which is therefore never empty here.
    block.push_back(RecordEnd);
    if (!writeBlock(why)) return false;
    bool closed = std::fclose(file) == 0;
    file = nullptr;
    if (!closed) {
        why = std::strerror(errno);
        return false;
    }
    std::error_code error;
    std::filesystem::rename(finalPath + ".part", finalPath, error);
    if (error) why = error.message();
    return !error;
}

bool ReplayReader::open(const std::string& path, const LevelIdentity& playing, std::string& why) {
    if (!readWholeFile(path, LargestReplay, bytes, why)) return false;
    LevelIdentity made;
    if (!readFileHeader(bytes, ReplayFileKind, made, blockAt, why) ||
        !sameLevel(made, playing, "replay", why))
        return false;
    ReplayRecord first;
    size_t start = blockAt;
    if (!next(first) || first.kind != ReplayRecord::State) {
        why = trouble.empty() ? "the replay does not begin with the game's state" : trouble;
        return false;
    }
    // Read again from the start by the caller.
    blockAt = start;
    current.clear();
    recordAt = 0;
    ended = false;
    return true;
}

bool ReplayReader::nextBlock() {
    if (blockAt == bytes.size()) {
        trouble = "the replay stops without its end mark (the game ended before it closed it)";
        return false;
    }
    Fields f(bytes.data() + blockAt, bytes.size() - blockAt);
    current.clear();
    f.bytes(current, LargestBlock);
    uint32_t check = 0;
    f(check);
    // Cut short is not counted as damage: broken is left alone, so damaged() tells a file that
    // stops early from one whose bytes changed.
    if (f.failed()) {
        trouble = "the replay is cut short inside a block at byte " + std::to_string(blockAt);
        return false;
    }
    if (crc32(current.data(), current.size()) != check) {
        trouble = "the replay is damaged at byte " + std::to_string(blockAt) + " (its check does not match)";
        broken = true;
        return false;
    }
    // Steps over length, bytes and check: a block of 100 bytes moves blockAt by 4 + 100 + 4 = 108.
    blockAt += f.position();
    recordAt = 0;
    return true;
}

bool ReplayReader::next(ReplayRecord& record) {
    if (ended) return false;
    if (recordAt == current.size() && !nextBlock()) return false;
    Fields f(current.data() + recordAt, current.size() - recordAt);
    uint8_t kind = 0;
    f(kind);
    if (kind == RecordEnd) {
        ended = true;
        return false;
    }
    if (kind == RecordState) {
        record.kind = ReplayRecord::State;
        f.bytes(record.state, LargestBlock);
    } else if (kind == RecordTurn) {
        record.kind = ReplayRecord::Turn;
        ReplayTurn& t = record.turn;
        f(t.milliseconds);
        f(t.inputChanged);
        // An unchanged input leaves t.input as the caller passed it, so handing the same record to
        // each call keeps the last input read in it.
        if (t.inputChanged) persistInput(f, t.input);
        f(t.check);
    } else {
        f.fail();
    }
    if (f.failed()) {
        trouble = "the replay holds a record it cannot read at byte " + std::to_string(blockAt);
        ended = broken = true;
        return false;
    }
    recordAt += f.position();
    return true;
}
