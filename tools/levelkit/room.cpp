/*
 * Turns a sector grid into a room's drawable faces and sector records. buildRoomGeometry walks the
 * grid, copies each sector's heights and room links, and passes the sectors that are neither wall
 * nor link to sectorFaces. That function gets corner heights from floorCornerY and ceilingCornerY,
 * compares them with the four neighbours, and sends polygons to one FaceWriter, which fixes their
 * winding and shares vertices across the whole room. Horizontal positions are relative to the
 * grid's corner, while heights are used as they stand.
 */
#include "tools/levelkit/room.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace {

struct Point {
    int32_t x, y, z;
    bool operator==(const Point&) const = default;
};

// With offset 0 or 1024, a slope step is worth 256 at the full distance and 0 at the edge measured
// from. Slope 1 from the far edge gives (0 - 1024) * 1 >> 2 = -256 at offset 0 and 0 at offset
// 1024.
int32_t slopeTerm(int32_t offset, bool fromFarEdge, int32_t slope) {
    return ((fromFarEdge ? offset - 1024 : offset) * slope) >> 2;
}

// Keep one writer for a whole room: its index is what lets neighbouring faces reuse vertices. It
// holds a reference, so the room must outlive it.
class FaceWriter {
public:
    explicit FaceWriter(Room& r) : room(r) {}

    // Adds the polygon (3 or 4 distinct corners after dropping repeats) wound
    // so that it is seen from the side `viewer` points to: the renderer keeps
    // faces whose corners run clockwise on screen, which for these
    // coordinates means the right-hand normal points away from the viewer.
    void face(std::vector<Point> corners, Point viewer, uint16_t texture, uint16_t light) {
        std::vector<Point> distinct;
        for (const Point& p : corners)
            if (std::find(distinct.begin(), distinct.end(), p) == distinct.end()) distinct.push_back(p);
        // Corners that coincide turn a quad into a triangle, as when a step tapers to nothing at
        // one end; a polygon with no more than two distinct corners has no area and is dropped.
        if (distinct.size() < 3) return;
        int64_t nx = 0, ny = 0, nz = 0;  // Newell normal: robust for any 3 or 4 corners
        for (size_t i = 0; i < distinct.size(); ++i) {
            const Point& a = distinct[i];
            const Point& b = distinct[(i + 1) % distinct.size()];
            // Widened to 64 bits before multiplying, since products of coordinates are summed here
            // and scaled again below.
            nx += int64_t{a.y - b.y} * (a.z + b.z);
            ny += int64_t{a.z - b.z} * (a.x + b.x);
            nz += int64_t{a.x - b.x} * (a.y + b.y);
        }
        // A floor listed (0,0), (1,0), (1,1), (0,1) in x and z has a normal along -y. Its viewer
        // is also -y, so the dot product is positive and the order is reversed.
        if (nx * viewer.x + ny * viewer.y + nz * viewer.z > 0) std::reverse(distinct.begin(), distinct.end());
        if (distinct.size() == 4) {
            RoomQuad q;
            for (int k = 0; k < 4; ++k) q.vertices[k] = vertex(distinct[k], light);
            q.texture = texture;
            room.quads.push_back(q);
        } else {
            RoomTriangle t;
            for (int k = 0; k < 3; ++k) t.vertices[k] = vertex(distinct[k], light);
            t.texture = texture;
            room.triangles.push_back(t);
        }
    }

private:
    uint16_t vertex(Point p, uint16_t light) {
        // Light is part of the key because it is stored in the vertex: two sectors meeting at a
        // corner share it only if their light is equal.
        auto key = std::make_tuple(p.x, p.y, p.z, light);
        auto found = index.find(key);
        if (found != index.end()) return found->second;
        uint16_t i = static_cast<uint16_t>(room.vertices.size());
        room.vertices.push_back(
            {static_cast<int16_t>(p.x), static_cast<int16_t>(p.y), static_cast<int16_t>(p.z), light});
        index.emplace(key, i);
        return i;
    }

    Room& room;
    std::map<std::tuple<int32_t, int32_t, int32_t, uint16_t>, uint16_t> index;
};

// Any negative value means "not set", so index 0 remains a valid choice of the sector's own.
uint16_t pick(int32_t own, uint16_t fallback) { return own >= 0 ? static_cast<uint16_t>(own) : fallback; }

// One side of a sector: the neighbour's offset and, for each of the edge's
// two ends, the corner on this side and the matching corner on the other.
struct Side {
    int32_t dx, dz;
    int c0x, c0z, c1x, c1z;  // this sector's corners along the edge
};
constexpr Side Sides[] = {
    {1, 0, 1, 0, 1, 1},
    {-1, 0, 0, 0, 0, 1},
    {0, 1, 0, 1, 1, 1},
    {0, -1, 0, 0, 1, 0},
};

// Draws one open sector: its floor and ceiling unless they are portals, then whatever closes each
// of its four sides. Wall faces take this sector's texture and light, not the neighbour's.
void sectorFaces(const RoomGrid& g, int32_t sx, int32_t sz, FaceWriter& out) {
    const GridSector& s = g.at(sx, sz);
    uint16_t light = pick(s.light, g.light);
    int32_t x0 = sx * 1024, z0 = sz * 1024;
    auto at = [&](int cx, int cz, int32_t y) { return Point{x0 + 1024 * cx, y, z0 + 1024 * cz}; };
    if (!s.floorOpen)
        out.face({at(0, 0, floorCornerY(s, 0, 0)), at(1, 0, floorCornerY(s, 1, 0)),
                  at(1, 1, floorCornerY(s, 1, 1)), at(0, 1, floorCornerY(s, 0, 1))},
                 {0, -1, 0}, pick(s.floorTexture, g.floorTexture), light);
    if (!s.ceilingOpen)
        out.face({at(0, 0, ceilingCornerY(s, 0, 0)), at(1, 0, ceilingCornerY(s, 1, 0)),
                  at(1, 1, ceilingCornerY(s, 1, 1)), at(0, 1, ceilingCornerY(s, 0, 1))},
                 {0, 1, 0}, pick(s.ceilingTexture, g.ceilingTexture), light);
    uint16_t wallTexture = pick(s.wallTexture, g.wallTexture);
    for (const Side& side : Sides) {
        // Points from the edge back into this sector, the side its walls are seen from.
        Point viewer{-side.dx, 0, -side.dz};
        int32_t nx = sx + side.dx, nz = sz + side.dz;
        int32_t f0 = floorCornerY(s, side.c0x, side.c0z), f1 = floorCornerY(s, side.c1x, side.c1z);
        int32_t c0 = ceilingCornerY(s, side.c0x, side.c0z), c1 = ceilingCornerY(s, side.c1x, side.c1z);
        Point e0 = at(side.c0x, side.c0z, 0), e1 = at(side.c1x, side.c1z, 0);
        auto quad = [&](int32_t top0, int32_t top1, int32_t bottom0, int32_t bottom1) {
            out.face({{e0.x, top0, e0.z}, {e1.x, top1, e1.z}, {e1.x, bottom1, e1.z}, {e0.x, bottom0, e0.z}},
                     viewer, wallTexture, light);
        };
        // Nothing lies beyond, so the wall spans from ceiling to floor. A linked neighbour is not
        // solid even if marked as wall, so it is treated as an opening below.
        if (!g.inside(nx, nz) || g.at(nx, nz).solid()) {
            quad(c0, c1, f0, f1);
            continue;
        }
        // The neighbour's corners on the shared edge are on its opposite side.
        const GridSector& n = g.at(nx, nz);
        // Only the coordinate across the edge flips. On the +x side, this sector's corner (1, 0)
        // meets the neighbour's (0, 0), and (1, 1) meets (0, 1).
        int n0x = side.dx ? 1 - side.c0x : side.c0x, n0z = side.dz ? 1 - side.c0z : side.c0z;
        int n1x = side.dx ? 1 - side.c1x : side.c1x, n1z = side.dz ? 1 - side.c1z : side.c1z;
        int32_t nf0 = floorCornerY(n, n0x, n0z), nf1 = floorCornerY(n, n1x, n1z);
        int32_t nc0 = ceilingCornerY(n, n0x, n0z), nc1 = ceilingCornerY(n, n1x, n1z);
        // A step is drawn from its lower side only, so each appears once.
        if (nf0 <= f0 && nf1 <= f1 && (nf0 < f0 || nf1 < f1))
            quad(std::max(nf0, c0), std::max(nf1, c1), f0, f1);
        // The same test for a ceiling that hangs lower next door, with the bottom clamped to this
        // sector's floor.
        if (nc0 >= c0 && nc1 >= c1 && (nc0 > c0 || nc1 > c1))
            quad(c0, c1, std::min(nc0, f0), std::min(nc1, f1));
    }
}

}  // namespace

// The ring uses up one sector on each side, so 5 by 4 leaves 3 by 2 open, and a grid less than 3
// wide either way is all wall. Wall sectors receive the heights too, which openGrid relies on when
// it clears their wall flag.
RoomGrid boxGrid(int32_t x, int32_t z, uint16_t xs, uint16_t zs, int8_t floor, int8_t ceiling) {
    RoomGrid g;
    g.x = x;
    g.z = z;
    g.xSectors = xs;
    g.zSectors = zs;
    g.sectors.resize(static_cast<size_t>(xs) * zs);
    for (int32_t sx = 0; sx < xs; ++sx)
        for (int32_t sz = 0; sz < zs; ++sz) {
            GridSector& s = g.at(sx, sz);
            s.wall = sx == 0 || sz == 0 || sx == xs - 1 || sz == zs - 1;
            s.floor = floor;
            s.ceiling = ceiling;
        }
    return g;
}

RoomGrid openGrid(int32_t x, int32_t z, uint16_t xs, uint16_t zs, int8_t floor, int8_t ceiling) {
    RoomGrid g = boxGrid(x, z, xs, zs, floor, ceiling);
    for (GridSector& s : g.sectors) s.wall = false;
    return g;
}

// Both terms are zero or negative, so subtracting them can only lower a corner from the stored
// height. With floor 0 and slope x = 1, the low-x corners are at y = 256 and the high-x corners at
// 0; slopes along x and z add up.
int32_t floorCornerY(const GridSector& s, int cx, int cz) {
    int32_t lo = s.floorSlope.x, hi = s.floorSlope.z;
    return s.floor * 256 - (slopeTerm(1024 * cx, lo > 0, lo) + slopeTerm(1024 * cz, hi > 0, hi));
}

// The x term is tested with the opposite sign and subtracted, so both parts can only raise a
// corner above the stored height. Slope x = 1 lifts the high-x edge by 256, while z = 1 lifts the
// low-z edge by 256.
int32_t ceilingCornerY(const GridSector& s, int cx, int cz) {
    int32_t lo = s.ceilingSlope.x, hi = s.ceilingSlope.z;
    return s.ceiling * 256 + (slopeTerm(1024 * cz, hi > 0, hi) - slopeTerm(1024 * cx, lo < 0, lo));
}

void buildRoomGeometry(const RoomGrid& g, Room& room) {
    room.info.x = g.x;
    room.info.z = g.z;
    room.xSectors = g.xSectors;
    room.zSectors = g.zSectors;
    room.ambient = g.ambient;
    room.flags = g.flags;
    // Sector records are replaced, whereas the writer appends its vertices and faces to those the
    // room already holds.
    room.sectors.assign(g.sectors.size(), Sector{});
    FaceWriter out(room);
    int32_t bottom = INT32_MIN, top = INT32_MAX;
    for (int32_t sx = 0; sx < g.xSectors; ++sx)
        for (int32_t sz = 0; sz < g.zSectors; ++sz) {
            const GridSector& s = g.at(sx, sz);
            // Same x-major order as RoomGrid::at, so records and grid sectors correspond index for
            // index.
            Sector& out_ = room.sectors[static_cast<size_t>(sx) * g.zSectors + sz];
            out_.floor = s.solid() ? WallHeight : s.floor;
            out_.ceiling = s.solid() ? WallHeight : s.ceiling;
            out_.roomBelow = s.roomBelow;
            out_.roomAbove = s.roomAbove;
            // Walls and links draw nothing and do not count towards the room's height range,
            // though their records are filled in above.
            if (s.wall || s.link) continue;
            for (int c = 0; c < 4; ++c) {
                // Bit 0 of c picks the x edge and bit 1 the z edge, covering all four corners. The
                // bottom is the largest y because y grows downward.
                bottom = std::max(bottom, floorCornerY(s, c & 1, c >> 1));
                top = std::min(top, ceilingCornerY(s, c & 1, c >> 1));
            }
            sectorFaces(g, sx, sz, out);
        }
    // The starting extremes survive only if no sector was open; the heights then become 0.
    room.info.yBottom = bottom == INT32_MIN ? 0 : bottom;
    room.info.yTop = top == INT32_MAX ? 0 : top;
}
