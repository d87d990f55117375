#include "tools/map/trace_paths.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "core/math.h"

namespace {

// The runner writes positions that play holds within +-MaxWholeUnits; a
// number beyond them (or none, as nan) is no position it wrote.
bool inWorld(float v) { return std::isfinite(v) && std::fabs(v) <= MaxWholeUnits; }

// Reads "KEY":{"pos":[x,y,z] from line into p; false when it is not there.
// The trace writes every line in the same order, so a plain search will do.
bool readPos(const std::string& line, const std::string& key, MapPoint& p, bool& null) {
    size_t at = line.find("\"" + key + "\":");
    if (at == std::string::npos) return false;
    at += key.size() + 3;
    null = line.compare(at, 4, "null") == 0;
    if (null) return true;
    const std::string pos = "{\"pos\":[";
    if (line.compare(at, pos.size(), pos) != 0) return false;
    const char* s = line.c_str() + at + pos.size();
    char* end = nullptr;
    float v[3];
    for (int k = 0; k < 3; ++k) {
        v[k] = std::strtof(s, &end);
        if (end == s || *end != (k < 2 ? ',' : ']') || !inWorld(v[k])) return false;
        s = end + 1;
    }
    p = {v[0], v[2]};
    return true;
}

}  // namespace

bool readTracePaths(const std::string& text, MapPaths& paths, std::string& why) {
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty()) continue;
        MapPoint player, camera;
        bool noPlayer = false, noCamera = false;
        if (!readPos(line, "player", player, noPlayer) || !readPos(line, "camera", camera, noCamera)) {
            why = "line " + std::to_string(number) +
                  " is not a runner trace line (no player or camera position)";
            return false;
        }
        if (!noPlayer) paths.player.push_back(player);
        if (!noCamera) paths.camera.push_back(camera);
    }
    return true;
}
