// Feeds arbitrary bytes to kestrune-map's trace reader, as a file given to
// --trace, and draws the paths it reads over the plan of a small level: a
// trace either reads, with every point a finite position within the world,
// and draws (a point far off the plan must not be walked pixel by pixel),
// or is refused with a message naming the line.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/math.h"
#include "tools/levelkit/builder.h"
#include "tools/map/map.h"
#include "tools/map/trace_paths.h"

namespace {

const LevelData& plan() {
    static const LevelData level = [] {
        LevelBuilder kit;
        kit.addTile(materialTile({Material::Stone}));
        kit.addObjectTexture(cellTexture(0, 0));
        kit.addRoom(boxGrid(0, 0, 4, 4, 0, -8));
        return kit.build();
    }();
    return level;
}

bool inWorld(const MapPoint& p) {
    return std::isfinite(p.x) && std::isfinite(p.z) && std::fabs(p.x) <= MaxWholeUnits &&
           std::fabs(p.z) <= MaxWholeUnits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1 << 20)) return 0;
    std::string text(reinterpret_cast<const char*>(data), size);
    MapPaths paths;
    std::string why;
    if (!readTracePaths(text, paths, why)) {
        if (why.rfind("line ", 0) != 0) __builtin_trap();
        return 0;
    }
    for (const auto* path : {&paths.player, &paths.camera})
        for (const MapPoint& p : *path)
            if (!inWorld(p)) __builtin_trap();
    LevelMap map = drawMap(plan(), MapOptions{}, paths);
    if (map.picture.rgba.empty()) __builtin_trap();
    return 0;
}
