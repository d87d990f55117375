/*
 * Paints a level's plan into an RGBA picture, with a parallel grid that says for each pixel
 * whether it shows floor, wall or nothing. drawMap measures the chosen rooms, sizes and clears
 * both buffers, and then has a Plan paint one layer after another. Plan turns world positions into
 * pixels through LevelMap's column and row, and paints through a Canvas that works on the same
 * LevelMap. Later layers cover earlier ones, and the walls are filled according to what the floors
 * left unmarked, so the order of the calls matters.
 */
#include "tools/map/map.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "level/floor.h"
#include "level/ids.h"
#include "tools/map/font.h"

namespace {

struct Colour {
    uint8_t r, g, b;
};

// The legend (docs/levelkit.md shows it).
constexpr Colour Background{24, 28, 36};
constexpr Colour WallFill{58, 52, 50};
constexpr Colour WallEdge{236, 226, 204};
constexpr Colour GridLine{0, 0, 0};  // blended in lightly
constexpr Colour PortalLine{255, 214, 0};
constexpr Colour TriggerMark{255, 120, 30};
constexpr Colour CameraSpotMark{220, 90, 255};
constexpr Colour PlayerItem{60, 230, 90};
constexpr Colour ActorItem{255, 70, 70};
constexpr Colour StillItem{245, 245, 245};
constexpr Colour LabelShadow{0, 0, 0};
constexpr Colour PlayerPath{190, 255, 40};
constexpr Colour CameraPath{40, 220, 255};

// Painting primitives that check each pixel against the picture, so marks may hang over its edge.
// Colours and kinds are separate: lines, discs and digits change the picture alone, and a floor
// pixel under a path keeps its kind.
class Canvas {
public:
    explicit Canvas(LevelMap& m) : map(m) {}

    void set(int32_t x, int32_t y, Colour c) {
        if (!inside(x, y)) return;
        uint8_t* p = pixel(x, y);
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
    }
    void blend(int32_t x, int32_t y, Colour c, float amount) {
        if (!inside(x, y)) return;
        uint8_t* p = pixel(x, y);
        const uint8_t to[3] = {c.r, c.g, c.b};
        // amount runs from 0 (unchanged) to 1 (fully c), which keeps the result within a byte. A
        // 200 blended towards 0 by 0.12 becomes 176. Alpha is left alone.
        for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(std::lround(p[k] + (to[k] - p[k]) * amount));
    }
    void line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Colour c) {
        // A path may reach far off the plan, where walking it pixel by pixel
        // would take minutes: only the part over the picture is drawn.
        if (!(inside(x0, y0) && inside(x1, y1)) && !clipToPicture(x0, y0, x1, y1)) return;
        // Bresenham's line with dy held negative, so that one error term serves all directions.
        // From (0, 0) to (3, 1) it paints (0, 0), (1, 0), (2, 1) and (3, 1). Both ends are on the
        // picture by now, which keeps these differences small.
        int32_t dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
        int32_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, error = dx + dy;
        for (;;) {
            set(x0, y0, c);
            // Tested after painting, so the last pixel is included and a line of no length still
            // gives one dot.
            if (x0 == x1 && y0 == y1) return;
            int32_t e2 = 2 * error;
            if (e2 >= dy) error += dy, x0 += sx;
            if (e2 <= dx) error += dx, y0 += sy;
        }
    }
    void disc(int32_t cx, int32_t cy, int32_t radius, Colour c) {
        // The extra + radius in the limit stands for a circle half a pixel wider, which looks
        // rounder at small sizes. For radius 2 the limit is 6: (2, 1) with 5 is in, the corner (2,
        // 2) with 8 is out.
        for (int32_t y = -radius; y <= radius; ++y)
            for (int32_t x = -radius; x <= radius; ++x)
                if (x * x + y * y <= radius * radius + radius) set(cx + x, cy + y, c);
    }
    void ring(int32_t cx, int32_t cy, int32_t radius, Colour c) {
        for (int32_t y = -radius; y <= radius; ++y)
            for (int32_t x = -radius; x <= radius; ++x) {
                int32_t d = x * x + y * y;
                // The same outer limit as disc, less the inner part: radius 4 keeps squared
                // distances from 9 to 20.
                if (d <= radius * radius + radius && d >= (radius - 1) * (radius - 1)) set(cx + x, cy + y, c);
            }
    }
    // Digits with a one-pixel shadow around them, so they read on any floor.
    void number(int32_t x, int32_t y, int32_t value, Colour c) {
        // value must not be negative: a minus sign would index outside DigitRows. items() skips
        // such types before it calls this.
        std::string text = std::to_string(value);
        // The whole shadow goes down before the first coloured pixel, because the shadow of one
        // pixel overlaps its neighbours in the same digit and would blot them out.
        for (int pass = 0; pass < 2; ++pass)
            for (size_t i = 0; i < text.size(); ++i)
                for (int32_t row = 0; row < DigitHeight; ++row)
                    for (int32_t col = 0; col < DigitWidth; ++col) {
                        // Shifting 4 right by the column picks bit 2, 1 or 0, from left to right.
                        // A row of 6 lights the left and middle columns.
                        if (!(DigitRows[text[i] - '0'][row] & (4 >> col))) continue;
                        int32_t px = x + static_cast<int32_t>(i) * (DigitWidth + 1) + col, py = y + row;
                        if (pass == 0)
                            for (int32_t oy = -1; oy <= 1; ++oy)
                                for (int32_t ox = -1; ox <= 1; ++ox) set(px + ox, py + oy, LabelShadow);
                        else
                            set(px, py, c);
                    }
    }
    void kind(int32_t x, int32_t y, MapKind k) {
        if (inside(x, y)) map.kinds[index(x, y)] = k;
    }

private:
    // Cuts the segment to the picture (Liang and Barsky's parameters along
    // it); false when none of it lies there.
    bool clipToPicture(int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1) const {
        // Doubles, since the difference of two far-apart int32 coordinates may not fit an int32.
        double dx = static_cast<double>(x1) - x0, dy = static_cast<double>(y1) - y0, from = 0.0, to = 1.0;
        // One entry for each of the left, right, top and bottom borders: how fast the segment
        // moves towards it, and how far the start lies inside it (negative when outside).
        const double toward[4] = {-dx, dx, -dy, dy};
        const double room[4] = {static_cast<double>(x0), map.picture.width - 1.0 - x0,
                                static_cast<double>(y0), map.picture.height - 1.0 - y0};
        for (int k = 0; k < 4; ++k) {
            // The segment runs parallel to this border, so it never crosses it: it is wholly
            // beyond it or not cut by it.
            if (toward[k] == 0.0) {
                if (room[k] < 0.0) return false;
                continue;
            }
            // The share of the segment at which it crosses the border. Moving away from a border
            // means entering there, so from rises; moving towards it means leaving, so to falls.
            // With width 100, x from -50 to 150 gives from = 0.25 and to = 0.745, which is x 0 to
            // 99.
            double t = room[k] / toward[k];
            if (toward[k] < 0.0)
                from = std::max(from, t);
            else
                to = std::min(to, t);
        }
        // It would leave by one border before entering by another, so it passes the picture by.
        if (from > to) return false;
        auto at = [](int32_t start, double delta, double t, int32_t size) {
            return std::clamp(static_cast<int32_t>(std::lround(start + delta * t)), 0, size - 1);
        };
        // Both new ends are measured from the old start, which the next two lines overwrite.
        int32_t startX = x0, startY = y0;
        x0 = at(startX, dx, from, map.picture.width);
        y0 = at(startY, dy, from, map.picture.height);
        x1 = at(startX, dx, to, map.picture.width);
        y1 = at(startY, dy, to, map.picture.height);
        return true;
    }
    bool inside(int32_t x, int32_t y) const {
        return x >= 0 && y >= 0 && x < map.picture.width && y < map.picture.height;
    }
    size_t index(int32_t x, int32_t y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(map.picture.width) + static_cast<size_t>(x);
    }
    uint8_t* pixel(int32_t x, int32_t y) { return &map.picture.rgba[index(x, y) * 4]; }

    LevelMap& map;
};

bool drawn(const MapOptions& o, size_t room) { return o.room < 0 || static_cast<size_t>(o.room) == room; }

// Sectors are stored column by column, with z running fastest: with 5 z sectors, (2, 3) is entry
// 13. The caller has to keep both within the room.
const Sector& sectorAt(const Room& r, int32_t sx, int32_t sz) {
    return r.sectors[static_cast<size_t>(sx) * r.zSectors + static_cast<size_t>(sz)];
}

// y grows downwards, so a floor at or above its ceiling leaves no space between them.
bool solid(const Sector& s) { return s.floor <= s.ceiling; }

// Rooms lowest first, so a room above covers the one below except where its
// floor opens onto it.
std::vector<size_t> roomsBottomUp(const LevelData& l, const MapOptions& o) {
    std::vector<size_t> order;
    for (size_t r = 0; r < l.rooms.size(); ++r)
        if (drawn(o, r)) order.push_back(r);
    // A larger yBottom is lower down. The sort is stable, so rooms at the same height keep their
    // order in the level and the one with the higher number is painted last.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return l.rooms[a].info.yBottom > l.rooms[b].info.yBottom; });
    return order;
}

// The floor heights of the open sectors drawn, for the shading.
void floorRange(const LevelData& l, const MapOptions& o, int32_t& high, int32_t& low) {
    high = 0, low = 0;
    // Tells the first height from the starting zeros, which would otherwise count as a floor.
    // Without an open sector both stay 0.
    bool any = false;
    for (size_t r = 0; r < l.rooms.size(); ++r) {
        if (!drawn(o, r)) continue;
        for (const Sector& s : l.rooms[r].sectors) {
            // The floor value of a solid sector is not a floor to be seen and would stretch the
            // range of shades.
            if (solid(s)) continue;
            // Sector floors are held in steps of 256 world units.
            int32_t y = s.floor * 256;
            high = any ? std::min(high, y) : y;
            low = any ? std::max(low, y) : y;
            any = true;
        }
    }
}

// Paints the layers, each method adding one. It keeps references to the level, the options and the
// map, so these must outlive it, and the map needs its size, origin and scale before a layer is
// painted.
class Plan {
public:
    Plan(const LevelData& level, const MapOptions& options, LevelMap& map)
        : l(level), o(options), m(map), canvas(map) {
        floorRange(l, o, highest, lowest);
    }

    // Fills only pixels that still show nothing, so floors() must have run. Where the solid border
    // of one room lies over the open floor of another, the floor stays visible.
    void walls() {
        for (size_t r : roomsBottomUp(l, o))
            forEachSector(r, [&](int32_t sx, int32_t sz, int32_t x0, int32_t y0) {
                if (!solid(sectorAt(l.rooms[r], sx, sz))) return;
                for (int32_t y = y0; y < y0 + o.scale; ++y)
                    for (int32_t x = x0; x < x0 + o.scale; ++x)
                        if (m.kindAt(x, y) == MapNothing) {
                            canvas.set(x, y, WallFill);
                            canvas.kind(x, y, MapWall);
                        }
            });
    }

    // Each pixel of an open sector takes the floor height there, slopes
    // included; a floor that opens onto the room below is left to that room.
    void floors() {
        for (size_t r : roomsBottomUp(l, o)) {
            bool water = (l.rooms[r].flags & RoomFlagWater) != 0;
            forEachSector(r, [&](int32_t sx, int32_t sz, int32_t x0, int32_t y0) {
                const Sector& s = sectorAt(l.rooms[r], sx, sz);
                // With a single room chosen, the room below is not drawn and such an opening keeps
                // the background colour.
                if (solid(s) || s.roomBelow != NoRoom) return;
                for (int32_t y = y0; y < y0 + o.scale; ++y)
                    for (int32_t x = x0; x < x0 + o.scale; ++x) {
                        FloorSample sample;
                        int32_t wx = worldX(x), wz = worldZ(y);
                        // Sampled for each pixel rather than once for the sector, so that a slope
                        // shows as a gradient.
                        sampleFloor(l, static_cast<int32_t>(r), wx, wz, sample, false, NoRoom);
                        canvas.set(x, y, floorColour(sample.floor, water));
                        canvas.kind(x, y, MapFloor);
                    }
                for (int32_t k = 0; k < o.scale; ++k) {  // the sector grid, faintly
                    // Darkens the bottom row and the left column only; the sectors below and to
                    // the left leave their adjoining borders alone, so the grid stays one pixel
                    // wide.
                    canvas.blend(x0 + k, y0 + o.scale - 1, GridLine, 0.12f);
                    canvas.blend(x0, y0 + k, GridLine, 0.12f);
                }
            });
        }
    }

    // A line where an open sector meets a solid one or the grid's edge.
    void wallEdges() {
        for (size_t r : roomsBottomUp(l, o)) {
            const Room& room = l.rooms[r];
            forEachSector(r, [&](int32_t sx, int32_t sz, int32_t x0, int32_t y0) {
                if (solid(sectorAt(room, sx, sz))) return;
                auto closed = [&](int32_t nx, int32_t nz) {
                    // The bounds come first, so sectorAt is not asked about a neighbour outside
                    // the room.
                    return nx < 0 || nz < 0 || nx >= room.xSectors || nz >= room.zSectors ||
                           solid(sectorAt(room, nx, nz));
                };
                // The last column and row that belong to this sector: the edge is drawn on the
                // open side, not on the wall.
                int32_t x1 = x0 + o.scale - 1, y1 = y0 + o.scale - 1;
                if (closed(sx - 1, sz)) canvas.line(x0, y0, x0, y1, WallEdge);
                if (closed(sx + 1, sz)) canvas.line(x1, y0, x1, y1, WallEdge);
                if (closed(sx, sz + 1)) canvas.line(x0, y0, x1, y0, WallEdge);  // +z is up
                if (closed(sx, sz - 1)) canvas.line(x0, y1, x1, y1, WallEdge);
            });
        }
    }

    // An upright portal is a line along the floor; a floor or ceiling portal
    // the outline of its opening.
    void portals() {
        for (size_t r = 0; r < l.rooms.size(); ++r) {
            if (!drawn(o, r)) continue;
            const Room& room = l.rooms[r];
            for (const Portal& p : room.portals) {
                // Closes the outline by joining the last corner to the first. The vertices are
                // relative to the room in x and z, hence the added origin. In an upright portal
                // the upper and lower corners share x and z, so the outline folds into one line.
                for (int k = 0; k < 4; ++k) {
                    const PortalVertex& a = p.vertices[k];
                    const PortalVertex& b = p.vertices[(k + 1) % 4];
                    canvas.line(m.column(static_cast<float>(room.info.x + a.x)),
                                m.row(static_cast<float>(room.info.z + a.z)),
                                m.column(static_cast<float>(room.info.x + b.x)),
                                m.row(static_cast<float>(room.info.z + b.z)), PortalLine);
                }
            }
        }
    }

    // A cross over every sector whose floor data holds a trigger.
    void triggers() {
        for (size_t r = 0; r < l.rooms.size(); ++r) {
            if (!drawn(o, r)) continue;
            const Room& room = l.rooms[r];
            forEachSector(r, [&](int32_t sx, int32_t sz, int32_t x0, int32_t y0) {
                // Index 0 is taken as having no floor data, which spares the sampling.
                if (sectorAt(room, sx, sz).floorIndex == 0) return;
                FloorSample s;
                sampleFloor(l, static_cast<int32_t>(r), room.info.x + sx * SectorSize + SectorSize / 2,
                            room.info.z + sz * SectorSize + SectorSize / 2, s, false, NoRoom);
                if (s.actionCount == 0) return;
                // Keeps the cross off the grid and wall lines. At scale 24 the inset is 4, so it
                // runs from pixel 4 to pixel 19 of the sector.
                int32_t inset = std::max(2, o.scale / 5), x1 = x0 + o.scale - 1 - inset,
                        y1 = y0 + o.scale - 1 - inset;
                canvas.line(x0 + inset, y0 + inset, x1, y1, TriggerMark);
                canvas.line(x0 + inset, y1, x1, y0 + inset, TriggerMark);
            });
        }
    }

    void cameraSpots() {
        for (const CameraSpot& c : l.cameraSpots) {
            if (!drawn(o, static_cast<size_t>(c.room))) continue;
            int32_t x = m.column(static_cast<float>(c.x)), y = m.row(static_cast<float>(c.z));
            // The outline of a 5 x 5 square, left hollow so that the floor shows through.
            for (int32_t k = -2; k <= 2; ++k) {
                canvas.set(x + k, y - 2, CameraSpotMark), canvas.set(x + k, y + 2, CameraSpotMark);
                canvas.set(x - 2, y + k, CameraSpotMark), canvas.set(x + 2, y + k, CameraSpotMark);
            }
        }
    }

    // A dot per item, by what drives it, and its type beside it.
    void items() {
        for (size_t i = 0; i < l.itemCount; ++i) {
            const Item& it = l.items[i];
            if (it.type < 0 || !drawn(o, static_cast<size_t>(it.room))) continue;
            // The player is tested first, so it stays green whatever class its type may have.
            Colour c = isPlayerType(it.type)                          ? PlayerItem
                       : actorClassForType(it.type) != ActorClassNone ? ActorItem
                                                                      : StillItem;
            int32_t x = m.column(static_cast<float>(it.x)), y = m.row(static_cast<float>(it.z));
            // A black disc one pixel larger gives the dot its outline. The label starts at x + 5,
            // which keeps its shadow clear of that outline, and y - 2 centres the five rows on the
            // dot.
            canvas.disc(x, y, 3, LabelShadow);
            canvas.disc(x, y, 2, c);
            canvas.number(x + 5, y - 2, it.type, c);
        }
    }

    void path(const std::vector<MapPoint>& points, Colour c) {
        // Starts at the second point, as each line needs the one before it. A single point gives
        // no line, just the ring with the dot inside it.
        for (size_t i = 1; i < points.size(); ++i)
            canvas.line(m.column(points[i - 1].x), m.row(points[i - 1].z), m.column(points[i].x),
                        m.row(points[i].z), c);
        if (points.empty()) return;
        canvas.ring(m.column(points.front().x), m.row(points.front().z), 4, c);  // where it starts
        canvas.disc(m.column(points.back().x), m.row(points.back().z), 2, c);    // where it ends
    }

private:
    // Calls f(sx, sz, left pixel, top pixel) for every sector of room r.
    template <typename F>
    void forEachSector(size_t r, F f) {
        const Room& room = l.rooms[r];
        for (int32_t sx = 0; sx < room.xSectors; ++sx)
            for (int32_t sz = 0; sz < room.zSectors; ++sz) {
                int32_t left = m.column(static_cast<float>(room.info.x + sx * SectorSize));
                // Rows count down while z counts up, so the top pixel row belongs to the sector's
                // far edge, at sz + 1.
                int32_t top = m.row(static_cast<float>(room.info.z + (sz + 1) * SectorSize));
                f(sx, sz, left, top);
            }
    }

    // The world point at the centre of a pixel.
    int32_t worldX(int32_t px) const {
        // The inverse of column(), with half a pixel added. At scale 24 the first pixel of the
        // plan lies 512 / 24 = 21 units from minX and the next one 1536 / 24 = 64.
        return m.minX + ((px - MapMargin) * SectorSize + SectorSize / 2) / o.scale;
    }
    int32_t worldZ(int32_t py) const {
        // Measured down from maxZ, because the first row of the plan shows the largest z.
        return m.maxZ - ((py - MapMargin) * SectorSize + SectorSize / 2) / o.scale;
    }

    // Higher floors (smaller y) are lighter; water rooms are blue.
    Colour floorColour(int32_t y, bool water) const {
        // 0 for the lowest floor and 1 for the highest. When all floors are level the division
        // would be by zero, so they take the lightest shade.
        float t = lowest == highest ? 1.0f
                                    : static_cast<float>(lowest - y) / static_cast<float>(lowest - highest);
        // The range comes from whole sector heights, and a point on a slope may lie outside it.
        t = std::clamp(t, 0.0f, 1.0f);
        // Greys run from 90 to 230, so the darkest floor still stands out from the background.
        // Halfway up gives 160, or (56, 96, 160) in a water room.
        auto grey = static_cast<uint8_t>(std::lround(90.0f + 140.0f * t));
        if (water) return {static_cast<uint8_t>(grey * 0.35f), static_cast<uint8_t>(grey * 0.6f), grey};
        return {grey, grey, grey};
    }

    const LevelData& l;
    const MapOptions& o;
    LevelMap& m;
    Canvas canvas;
    // World y values, so highest is the smaller number of the two.
    int32_t highest = 0, lowest = 0;
};

// The world rectangle around the chosen rooms, without the margin. maxX and maxZ are the far
// edges, just past the last sector. When no room is chosen all four are 0, and the map is nothing
// but margin.
void extent(const LevelData& l, const MapOptions& o, int32_t& minX, int32_t& maxX, int32_t& minZ,
            int32_t& maxZ) {
    bool any = false;
    minX = maxX = minZ = maxZ = 0;
    for (size_t r = 0; r < l.rooms.size(); ++r) {
        if (!drawn(o, r)) continue;
        const Room& room = l.rooms[r];
        int32_t x1 = room.info.x + room.xSectors * SectorSize, z1 = room.info.z + room.zSectors * SectorSize;
        minX = any ? std::min(minX, room.info.x) : room.info.x;
        minZ = any ? std::min(minZ, room.info.z) : room.info.z;
        maxX = any ? std::max(maxX, x1) : x1;
        maxZ = any ? std::max(maxZ, z1) : z1;
        any = true;
    }
}

}  // namespace

int32_t LevelMap::column(float x) const {
    // Rounds down rather than towards zero, so a point just left of the plan falls in the margin
    // and not on its first column. At scale 24, 1536 units from minX is 36 pixels in.
    return MapMargin +
           static_cast<int32_t>(std::floor((x - static_cast<float>(minX)) * static_cast<float>(scale) /
                                           static_cast<float>(SectorSize)));
}

int32_t LevelMap::row(float z) const {
    // z is turned over: maxZ falls on the first row of the plan and smaller values further down.
    return MapMargin +
           static_cast<int32_t>(std::floor((static_cast<float>(maxZ) - z) * static_cast<float>(scale) /
                                           static_cast<float>(SectorSize)));
}

void mapSectors(const LevelData& level, const MapOptions& options, int32_t& xSectors, int32_t& zSectors) {
    int32_t minX, maxX, minZ, maxZ;
    extent(level, options, minX, maxX, minZ, maxZ);
    // Gaps between rooms count too: rooms four sectors wide at x 0 and x 5120 span 9216 units, or
    // 9 sectors.
    xSectors = (maxX - minX) / SectorSize;
    zSectors = (maxZ - minZ) / SectorSize;
}

void mapSize(const LevelData& level, const MapOptions& options, int32_t& width, int32_t& height) {
    // width and height hold sector counts here, until the next two lines turn them into pixels.
    mapSectors(level, options, width, height);
    width = width * options.scale + 2 * MapMargin;
    height = height * options.scale + 2 * MapMargin;
}

int32_t fittingMapScale(const LevelData& level, const MapOptions& options) {
    int32_t xs, zs;
    mapSectors(level, options, xs, zs);
    // Counts down from the scale asked for, so the first that fits is the largest allowed. Margins
    // aside, 400 by 400 sectors asked at 24 end at 10, since 4000 x 4000 is within 16777216 and
    // 4400 x 4400 is not.
    for (int32_t scale = options.scale; scale >= 1; --scale) {
        // In 64 bits, since rooms far apart can make the product too large for 32.
        int64_t width = int64_t{xs} * scale + 2 * MapMargin, height = int64_t{zs} * scale + 2 * MapMargin;
        if (width * height <= MaxMapPixels) return scale;
    }
    return 0;
}

LevelMap drawMap(const LevelData& level, const MapOptions& options, const MapPaths& paths) {
    LevelMap m;
    int32_t width, height;
    mapSize(level, options, width, height);
    // Gives back the map as constructed, before any pixels are allocated.
    if (int64_t{width} * height > MaxMapPixels) return m;
    m.picture.width = width;
    m.picture.height = height;
    int32_t maxX, minZ;
    // minX and maxZ become the origin that column() and row() measure from, so they and the scale
    // are set before Plan paints.
    extent(level, options, m.minX, maxX, minZ, m.maxZ);
    m.scale = options.scale;
    size_t pixels = static_cast<size_t>(m.picture.width) * static_cast<size_t>(m.picture.height);
    // walls() depends on this starting value to find the pixels no floor has claimed.
    m.kinds.assign(pixels, MapNothing);
    m.picture.rgba.resize(pixels * 4);
    for (size_t i = 0; i < pixels; ++i) {
        uint8_t* p = &m.picture.rgba[i * 4];
        p[0] = Background.r, p[1] = Background.g, p[2] = Background.b, p[3] = 255;
    }
    Plan plan(level, options, m);
    // Floors claim their pixels, walls fill in around them, and the lines follow, since a floor
    // painted later would cover them. Portals come after the wall edges so that an opening shows
    // yellow where the two meet.
    plan.floors();
    plan.walls();
    plan.wallEdges();
    plan.portals();
    plan.triggers();
    if (options.items) {
        plan.cameraSpots();
        plan.items();
    }
    // The camera's path goes first, so the player's stays on top where they cross.
    plan.path(paths.camera, CameraPath);
    plan.path(paths.player, PlayerPath);
    return m;
}
