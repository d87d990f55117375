// The table of floors and goals: each figure beside the floor it is held
// to, measured in the same run, with its goal; then the pictures, the loads
// and the geometry builds behind them, and how load and step grow.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/level_files.h"
#include "bench/results.h"

namespace {

// Length of one update step in seconds, equal to the frameStep the step benchmark sets.
// addFixedRows and printGrowth divide a measured time by it, so 0.1 ms comes out as 0.003 of a
// step.
constexpr double StepLength = 1.0 / 30.0;
constexpr double BufferLength = 2304.0 / 44100.0;

// Returns a pointer into the results, not a copy, so it is good only while they live unchanged.
// Null means the benchmark has no entry, and callers must test for it before reading.
const Measured* find(const Results& r, const std::string& name) {
    auto it = r.find(name);
    return it == r.end() ? nullptr : &it->second;
}

// A counter that was not recorded reads as 0, the same as one recorded as 0. Callers that divide
// by a counter therefore test that it is above 0 first.
double counter(const Measured& m, const char* name) {
    auto it = m.counters.find(name);
    return it == m.counters.end() ? 0.0 : it->second;
}

// Picks the unit by size: 0.25 s gives "0.250 s", 0.0025 s gives "2.500 ms" and 0.00005 s gives
// "50.00 us".
std::string timeText(double seconds) {
    char text[32];
    // Zero has to fail this test so that it falls through to the last branch and prints as "0.00
    // us".
    if (seconds > 0.0 && seconds < 1e-6)
        std::snprintf(text, sizeof text, "%.1f ns", seconds * 1e9);
    else if (seconds >= 0.1)
        std::snprintf(text, sizeof text, "%.3f s", seconds);
    else if (seconds >= 1e-4)
        std::snprintf(text, sizeof text, "%.3f ms", seconds * 1e3);
    else
        std::snprintf(text, sizeof text, "%.2f us", seconds * 1e6);
    return text;
}

// The format must take exactly one double. Text beyond 63 characters is cut off, not written past
// the buffer.
std::string number(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Nanoseconds a byte of the level file; 0 when not measured.
double nsPerByte(const Results& r, const std::string& name) {
    const Measured* m = find(r, name);
    double bytes = m ? counter(*m, "bytes") : 0.0;
    // bytes is above 0 only when m was found, so this one test guards both the null pointer and
    // the division.
    return bytes > 0.0 ? m->seconds * 1e9 / bytes : 0.0;
}

// The level names of the load and geometry series, demo first.
std::vector<std::string> levelNames() {
    // These strings are the tail of the benchmark names: "load/" + "rooms:100" has to match a key
    // in the results exactly, or the row shows as not measured.
    std::vector<std::string> names = {"demo"};
    for (int32_t rooms : RoomSeries) names.push_back("rooms:" + std::to_string(rooms));
    return names;
}

// The frame's floor: clearing and swapping, and one pass of the room program
// over the picture for every fragment the frame shades.
double drawFloor(const Results& r, const std::string& level) {
    const Measured* clear = find(r, "clear/" + level);
    const Measured* pass = find(r, "pass/" + level);
    const Measured* frame = find(r, "drawFrame/" + level);
    // A floor of 0 makes Table::ratio leave the row unmeasured, so a missing part fails the goal
    // instead of passing against a floor that is too low.
    if (!clear || !pass || !frame) return 0.0;
    // The pass time includes one clear, which is subtracted so that clearing counts once however
    // much is shaded. With a clear of 1 ms, a pass of 3 ms and 1.2 fragments a pixel, the floor is
    // 1 + 1.2 * 2 = 3.4 ms.
    return clear->seconds + counter(*frame, "shaded/pixel") * (pass->seconds - clear->seconds);
}

// One row of the table: the figure, its floor (or the fixed figure it is
// measured against) and the ratio or value the goal is on.
struct Row {
    std::string what;
    std::string measured;  // empty: not measured
    std::string against;
    double value = 0.0;
    std::string goalText;
    // Stays false unless a measured figure meets its goal, so an unmeasured row counts against the
    // whole table.
    bool met = false;
};

// Gathers rows in the order they are to be printed. ratio and value settle whether a goal is met
// as the row is added; print only writes the rows out and combines their verdicts.
class Table {
public:
    // A figure against a floor measured in the same run: their ratio is held to goal.
    void ratio(const std::string& what, double seconds, double floorSeconds, const std::string& floorName,
               double goal, std::string (*show)(double) = timeText) {
        // The row starts as unmeasured, with the bare floor name, and is filled in only if both
        // times are above 0. That also keeps the division below from a zero floor.
        Row row{what, {}, floorName, 0.0, "<= " + number("%g", goal), false};
        if (seconds > 0.0 && floorSeconds > 0.0) {
            row.measured = show(seconds);
            row.against = floorName + " (" + show(floorSeconds) + ")";
            // For example, 3.6 ms against a floor of 3.4 ms is 1.06, which meets a goal of 1.1.
            row.value = seconds / floorSeconds;
            row.met = row.value <= goal;
        }
        rows.push_back(row);
    }
    // A value held to a goal of its own; text is how it is shown.
    void value(const std::string& what, double v, const std::string& text, const std::string& against,
               double goal, bool atMost) {
        // A value of 0 or less means not measured: the text is dropped, which is what makes print
        // write MISSING.
        Row row{
            what, v > 0.0 ? text : std::string(), against, v, (atMost ? "<= " : "< ") + number("%g", goal),
            false};
        // The two kinds of goal differ only at the limit itself: a value of exactly 15 meets "<=
        // 15" but not "< 15".
        row.met = v > 0.0 && (atMost ? v <= goal : v < goal);
        rows.push_back(row);
    }
    bool print() const {
        bool all = true;
        std::printf(
            "\n| floor | measured | against | ratio or value | goal | |\n|---|---|---|---|---|---|\n");
        for (const Row& r : rows) {
            // Unmeasured rows have met false, so a benchmark that was left out makes the result
            // false just as a missed goal does.
            all = all && r.met;
            if (r.measured.empty())
                std::printf("| %s | not measured | %s | | %s | MISSING |\n", r.what.c_str(),
                            r.against.c_str(), r.goalText.c_str());
            else
                std::printf("| %s | %s | %s | %.3g | %s | %s |\n", r.what.c_str(), r.measured.c_str(),
                            r.against.c_str(), r.value, r.goalText.c_str(), r.met ? "met" : "MISSED");
        }
        return all;
    }

private:
    std::vector<Row> rows;
};

void addDrawRows(Table& t, const Results& r) {
    // When the frame is missing, 0 seconds is passed on and the row is still listed, as MISSING.
    const Measured* frame = find(r, "drawFrame/demo");
    t.ratio("drawFrame at 1280x720, demo (CPU time)", frame ? frame->seconds : 0.0, drawFloor(r, "demo"),
            "clear + shaded x room pass", 1.1);
    const Measured* route = find(r, "route/demo");
    double shaded = route ? counter(*route, "shaded/pixel") : 0.0;
    t.value("fragments shaded per pixel over the demo route", shaded, number("%.3f", shaded),
            "1280x720, every 6th turn", 1.25, true);
}

void addLoadRows(Table& t, const Results& r) {
    for (const std::string& level : levelNames()) {
        // Both figures are already nanoseconds a byte, so their quotient compares load with read
        // directly. They need the lambda below to be shown, since timeText would take them for
        // seconds.
        double load = nsPerByte(r, "load/" + level), read = nsPerByte(r, "read/" + level);
        t.ratio("level load, warm, " + level, load, read, "reading its bytes", 2.5,
                [](double ns) { return number("%.3f ns a byte", ns); });
    }
    std::string cold = "cold/rooms:" + std::to_string(ColdStartRooms);
    const Measured* m = find(r, cold);
    // Converted to milliseconds because the goal of 15 and the printed text are both in that unit.
    double ms = m ? m->seconds * 1e3 : 0.0;
    t.value("level load in a fresh process, " + std::to_string(ColdStartRooms) + " rooms", ms,
            number("%.2f ms", ms), "milliseconds", 15.0, false);
}

void addGeometryRows(Table& t, const Results& r) {
    for (const std::string& level : levelNames()) {
        const Measured* m = find(r, "geometry/" + level);
        double vertices = m ? counter(*m, "vertices") : 0.0;
        // vertices is above 0 only when m was found, so m is not read when null. A build of 0.3 ms
        // for 150000 vertices gives 2 ns a vertex.
        double ns = vertices > 0.0 ? m->seconds * 1e9 / vertices : 0.0;
        t.value("World geometry build (CPU), output reused, " + level, ns, number("%.2f ns", ns),
                "nanoseconds a vertex", 3.0, true);
    }
}

// The budgets against fixed times that hold as before.
void addFixedRows(Table& t, const Results& r) {
    // Each entry holds the row's title, the exact key in the results, the length in seconds to
    // divide by, that length as text, and the largest share of it allowed. A goal of 0.01 of a
    // 1/30 s step is 0.33 ms; 0.005 of a buffer is 0.26 ms. Start-up has length 1.0, so its ratio
    // is simply its time in seconds.
    const struct {
        const char* what;
        const char* measured;
        double length;
        const char* against;
        double goal;
    } fixed[] = {
        {"one update step, demo + 64 spawned", "step/demo", StepLength, "1/30 s", 0.01},
        {"one update step, stress + 64 spawned", "step/stress", StepLength, "1/30 s", 0.01},
        {"a replay's fingerprint of one turn, demo + 64 spawned", "fingerprint/demo", StepLength, "1/30 s",
         0.01},
        {"a replay's fingerprint of one turn, stress + 64 spawned", "fingerprint/stress", StepLength,
         "1/30 s", 0.01},
        {"a save's state, stress + 64 spawned", "saveState/stress", StepLength, "1/30 s", 0.01},
        {"a load's state read into a World, stress + 64 spawned", "loadState/stress", StepLength, "1/30 s",
         0.01},
        {"fillBuffer, 32 positional WAVE channels", "fillBuffer/32 channels", BufferLength, "52.2 ms", 0.005},
        {"fillBuffer, music alone", "fillBuffer/music", BufferLength, "52.2 ms", 0.01},
        {"fillBuffer, 32 positional channels of a 48 kHz sample (converted once)",
         "fillBuffer/32 channels of a 48 kHz sample", BufferLength, "52.2 ms", 0.01},
        {"fillBuffer, 48 kHz music (filtered as it streams)", "fillBuffer/48 kHz music", BufferLength,
         "52.2 ms", 0.01},
        {"first play of 1 s of a 48 kHz sample (its conversion)", "play/first play of 1 s of a 48 kHz sample",
         BufferLength, "52.2 ms", 0.05},
        {"start-up to first picture, demo", "startup/demo", 1.0, "1 s", 1.0},
    };
    for (const auto& f : fixed) {
        const Measured* m = find(r, f.measured);
        // A missing benchmark gives a ratio of 0, which Table::value turns into a MISSING row; the
        // "0.00 us" text made for it is never shown.
        double ratio = m ? m->seconds / f.length : 0.0;
        t.value(f.what, ratio, timeText(m ? m->seconds : 0.0), f.against, f.goal, false);
    }
}

// Every picture of a level: CPU and wall time, and what the GL was given.
// Portal culling must draw fewer rooms than there are and beat drawing them all.
bool printPictures(const Results& results, const char* level, bool cullingMustWin) {
    std::string name(level);
    const Measured* frame = find(results, "drawFrame/" + name);
    const Measured* every = find(results, "everyRoom/" + name);
    std::printf(
        "\n| %s level, 1280x720 | CPU per picture | wall per picture | draws | indices | shaded per pixel | "
        "passed per pixel | rooms drawn |\n|---|---|---|---|---|---|---|---|\n",
        level);
    for (const char* kind : {"clear", "pass", "drawFrame", "everyRoom"}) {
        const Measured* m = find(results, std::string(kind) + "/" + name);
        // A missing kind only gets a short row here. It affects the result only through frame and
        // every below, when culling is required to win.
        if (!m) {
            std::printf("| %s | not measured |\n", kind);
            continue;
        }
        std::printf("| %s | %s | %.3f ms | %.0f | %.0f | %.3f | %.3f | %.0f |\n", kind,
                    timeText(m->seconds).c_str(), counter(*m, "wall ms"), counter(*m, "draws/frame"),
                    counter(*m, "indices/frame"), counter(*m, "shaded/pixel"), counter(*m, "passed/pixel"),
                    counter(*m, "rooms"));
    }
    // Without the culling requirement the table is for information only and cannot fail the run.
    if (!cullingMustWin) return true;
    // If either benchmark is missing, both tests are false and the line below reads "NOT fewer",
    // "NOT faster" and MISSED.
    bool fewer = frame && every && counter(*frame, "rooms") < counter(*every, "rooms");
    bool faster = frame && every && frame->seconds < every->seconds;
    std::printf("\nPortal culling on the %s level draws %s rooms and is %s than every room: %s\n", level,
                fewer ? "fewer" : "NOT fewer", faster ? "faster" : "NOT faster",
                fewer && faster ? "met" : "MISSED");
    return fewer && faster;
}

// Report only: the goal on the route's shaded fragments is judged in addDrawRows, so a missing
// route is already counted there.
void printRoute(const Results& results) {
    const Measured* m = find(results, "route/demo");
    if (!m) {
        std::printf("\nThe demo route: not measured\n");
        return;
    }
    std::printf(
        "\nThe demo route, %.0f pictures at 1280x720: %.2f ms CPU a picture over every thread (%.2f ms wall), "
        "%.1f draws and %.0f indices a picture, %.3f fragments shaded and %.3f passed per pixel.\n",
        counter(*m, "pictures"), counter(*m, "cpu ms/picture"), counter(*m, "wall ms/picture"),
        counter(*m, "draws/picture"), counter(*m, "indices/picture"), counter(*m, "shaded/pixel"),
        counter(*m, "passed/pixel"));
}

void printLoads(const Results& r) {
    std::printf(
        "\n| level | file bytes | read ns/B | load ns/B | load / read | fresh process ns/B | parse ns/B | "
        "copy ns/B | parse / copy | allocations a load |\n|---|---|---|---|---|---|---|---|---|---|\n");
    for (const std::string& level : levelNames()) {
        const Measured* load = find(r, "load/" + level);
        // Only the load itself decides whether a level gets a full row. A missing read, parse or
        // copy prints as 0, and a missing fresh-process figure as an empty cell.
        if (!load) {
            std::printf("| %s | not measured |\n", level.c_str());
            continue;
        }
        double read = nsPerByte(r, "read/" + level), warm = nsPerByte(r, "load/" + level);
        double cold = nsPerByte(r, "cold/" + level), parse = nsPerByte(r, "parse/" + level);
        double copy = nsPerByte(r, "copy/" + level);
        // The strings made by number live until the end of this whole printf statement, so their
        // c_str() pointers are still valid when they are printed.
        std::printf("| %s | %.0f | %.3f | %.3f | %.2f | %s | %.3f | %.3f | %.1f | %.0f |\n", level.c_str(),
                    counter(*load, "bytes"), read, warm, read > 0 ? warm / read : 0.0,
                    cold > 0 ? number("%.3f", cold).c_str() : "", parse, copy, copy > 0 ? parse / copy : 0.0,
                    counter(*load, "allocs"));
    }
}

void printGeometry(const Results& r) {
    std::printf("\n| level | vertices | indices | build | ns a vertex |\n|---|---|---|---|---|\n");
    for (const std::string& level : levelNames()) {
        const Measured* m = find(r, "geometry/" + level);
        // Skipped without a row, since addGeometryRows has already listed the same level as
        // MISSING.
        if (!m) continue;
        double vertices = counter(*m, "vertices");
        std::printf("| %s | %.0f | %.0f | %s | %.2f |\n", level.c_str(), vertices, counter(*m, "indices"),
                    timeText(m->seconds).c_str(), vertices > 0 ? m->seconds * 1e9 / vertices : 0.0);
    }
}

// series serves both as the column heading and as the key prefix, so "rooms" with size 100 looks
// up "load/rooms:100" and "step/rooms:100".
void printGrowth(const Results& results, const char* series, const std::vector<int>& sizes) {
    std::printf("\n| %s | load | step | step / 1/30 s | actors | step per actor | allocs per step |\n",
                series);
    std::printf("|---|---|---|---|---|---|---|\n");
    for (int n : sizes) {
        std::string key = std::string(series) + ":" + std::to_string(n);
        const Measured* load = find(results, "load/" + key);
        const Measured* step = find(results, "step/" + key);
        if (!load || !step) {
            std::printf("| %d | not measured |\n", n);
            continue;
        }
        // The step benchmark counts actors once, after its last timed step. With 200 of them, a
        // step of 0.1 ms shows as 0.0030 of 1/30 s and 500.0 ns an actor.
        double actors = counter(*step, "actors");
        std::printf("| %d | %s | %s | %.4f | %.0f | %s | %.1f |\n", n, timeText(load->seconds).c_str(),
                    timeText(step->seconds).c_str(), step->seconds / StepLength, actors,
                    timeText(actors > 0 ? step->seconds / actors : 0.0).c_str(),
                    counter(*step, "allocs/step"));
    }
}

}  // namespace

// Returns true only if every row of the goals table is met and culling wins on the stress level.
// The route, load, geometry and growth tables are printed but do not change the result.
bool printSummary(const Results& results) {
    Table table;
    addDrawRows(table, results);
    addLoadRows(table, results);
    addGeometryRows(table, results);
    addFixedRows(table, results);
    bool met = table.print();
    // The call stands before "&& met" so that it always runs; the other way round, an earlier miss
    // would short-circuit it and the picture table would not be printed.
    met = printPictures(results, "demo", false) && met;
    met = printPictures(results, "stress", true) && met;
    printRoute(results);
    printLoads(results);
    printGeometry(results);
    printGrowth(results, "rooms", RoomSeries);
    printGrowth(results, "items", ItemSeries);
    std::printf("\n%s\n", met ? "All goals met." : "Some goals were missed or not measured.");
    return met;
}
