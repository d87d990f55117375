/*
 * Builds box and pyramid meshes and flattens a mesh into 16-bit words. The two shape builders hand
 * corner lists to addFace, which gives each face its own vertices and settles its winding, so
 * corners may be listed in either direction round the face. The centre and then the radius are set
 * last, because the radius is measured from the finished vertices. encodeMesh writes the fields in
 * a fixed order, with a count ahead of each list.
 */
#include "tools/levelkit/mesh.h"

#include <algorithm>
#include <cmath>

namespace {

// Keeps the low 16 bits, so a negative value goes out in two's complement: -24 becomes 0xFFE8.
void put(std::vector<uint16_t>& w, int32_t v) { w.push_back(static_cast<uint16_t>(v)); }

void putPoint(std::vector<uint16_t>& w, MeshPoint p) {
    put(w, p.x);
    put(w, p.y);
    put(w, p.z);
}

// Writes the faces that have the given corner count and skips the rest, so quads and triangles can
// share one list in MeshDesc. The matches are counted first because the count precedes them.
void putFaces(std::vector<uint16_t>& w, const std::vector<MeshFace>& faces, size_t corners) {
    int32_t n = 0;
    for (const auto& f : faces) n += f.vertices.size() == corners;
    put(w, n);
    for (const auto& f : faces) {
        if (f.vertices.size() != corners) continue;
        for (uint16_t v : f.vertices) put(w, v);
        put(w, f.texture);
    }
}

int32_t radiusOf(const std::vector<MeshPoint>& vertices, MeshPoint c) {
    double r = 0;
    for (const auto& v : vertices)
        r = std::max(r, std::sqrt(double(v.x - c.x) * (v.x - c.x) + double(v.y - c.y) * (v.y - c.y) +
                                  double(v.z - c.z) * (v.z - c.z)));
    // Rounded up so that the sphere still reaches the farthest vertex.
    return static_cast<int32_t>(std::ceil(r));
}

// Adds a face of corners (positions) with one shared normal, wound so that
// its right-hand normal points into the solid (away from a viewer outside).
void addFace(MeshDesc& m, const std::vector<MeshPoint>& corners, MeshPoint outward, const BoxFaces& f) {
    MeshFace face;
    face.texture = f.texture;
    for (const auto& p : corners) {
        face.vertices.push_back(static_cast<uint16_t>(m.vertices.size()));
        m.vertices.push_back(p);
        if (f.normals)
            m.normals.push_back(outward);
        else
            m.lights.push_back(f.light);
    }
    // The cross product of two edges shows which way the corners wind now. Only the indices are
    // reversed; normals and lights can stay in place because all corners of the face share one
    // value.
    const MeshPoint &a = corners[0], &b = corners[1], &c = corners[2];
    double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    if (nx * outward.x + ny * outward.y + nz * outward.z > 0)
        std::reverse(face.vertices.begin(), face.vertices.end());
    (f.coloured ? m.coloured : m.textured).push_back(face);
}

}  // namespace

std::vector<uint16_t> encodeMesh(const MeshDesc& m) {
    std::vector<uint16_t> w;
    putPoint(w, m.center);
    // Low word first: a radius of 70000 goes out as 0x1170, then 1.
    put(w, m.radius & 0xFFFF);
    put(w, (m.radius >> 16) & 0xFFFF);
    put(w, static_cast<int32_t>(m.vertices.size()));
    for (const auto& v : m.vertices) putPoint(w, v);
    if (!m.normals.empty()) {
        put(w, static_cast<int32_t>(m.normals.size()));
        for (const auto& n : m.normals) putPoint(w, n);
    } else {
        // The minus sign on the count tells a reader that single light values follow instead of
        // three-word normals.
        put(w, -static_cast<int32_t>(m.lights.size()));
        for (int16_t l : m.lights) put(w, l);
    }
    putFaces(w, m.textured, 4);
    putFaces(w, m.textured, 3);
    putFaces(w, m.coloured, 4);
    putFaces(w, m.coloured, 3);
    // A textured box with normals takes 185 words (6 + 72 + 73 + 31 + 3 empty counts), so it gets
    // one padding word.
    if (w.size() % 2) w.push_back(0);
    return w;
}

MeshDesc boxMesh(MeshPoint lo, MeshPoint hi, BoxFaces f) {
    MeshDesc m;
    auto p = [&](int x, int y, int z) {
        return MeshPoint{x ? hi.x : lo.x, y ? hi.y : lo.y, z ? hi.z : lo.z};
    };
    const int16_t one = 16384;  // unit normals as the format stores them
    addFace(m, {p(0, 0, 0), p(1, 0, 0), p(1, 0, 1), p(0, 0, 1)}, {0, static_cast<int16_t>(-one), 0}, f);
    addFace(m, {p(0, 1, 0), p(1, 1, 0), p(1, 1, 1), p(0, 1, 1)}, {0, one, 0}, f);
    addFace(m, {p(0, 0, 0), p(0, 1, 0), p(0, 1, 1), p(0, 0, 1)}, {static_cast<int16_t>(-one), 0, 0}, f);
    addFace(m, {p(1, 0, 0), p(1, 1, 0), p(1, 1, 1), p(1, 0, 1)}, {one, 0, 0}, f);
    addFace(m, {p(0, 0, 0), p(1, 0, 0), p(1, 1, 0), p(0, 1, 0)}, {0, 0, static_cast<int16_t>(-one)}, f);
    addFace(m, {p(0, 0, 1), p(1, 0, 1), p(1, 1, 1), p(0, 1, 1)}, {0, 0, one}, f);
    m.center = {static_cast<int16_t>((lo.x + hi.x) / 2), static_cast<int16_t>((lo.y + hi.y) / 2),
                static_cast<int16_t>((lo.z + hi.z) / 2)};
    m.radius = radiusOf(m.vertices, m.center);
    return m;
}

MeshDesc pyramidMesh(int16_t half, int16_t baseY, int16_t apexY, BoxFaces f) {
    MeshDesc m;
    int16_t h = half, l = static_cast<int16_t>(-half);
    MeshPoint apex{0, apexY, 0};
    MeshPoint base[4] = {{l, baseY, l}, {h, baseY, l}, {h, baseY, h}, {l, baseY, h}};
    // y grows downward, so a base with the larger y lies below the apex and faces +y.
    int16_t down = baseY > apexY ? 16384 : -16384;
    addFace(m, {base[0], base[1], base[2], base[3]}, {0, down, 0}, f);
    const MeshPoint out[4] = {{0, 0, static_cast<int16_t>(-11585)},
                              {11585, 0, 0},
                              {0, 0, 11585},
                              {static_cast<int16_t>(-11585), 0, 0}};
    // Edge k runs from base[k] to the next corner, wrapping from 3 to 0, and out[k] is the
    // horizontal direction that edge faces; the two orders must stay matched.
    for (int k = 0; k < 4; ++k) {
        MeshPoint n = out[k];
        // The sides tilt away from the base's direction. 11585 is about 16384 / sqrt(2), so the
        // normal has unit length at 45 degrees, whatever the pyramid's proportions.
        n.y = static_cast<int16_t>(-down * 11585 / 16384);
        addFace(m, {base[k], base[(k + 1) % 4], apex}, n, f);
    }
    m.center = {0, static_cast<int16_t>((baseY + apexY) / 2), 0};
    m.radius = radiusOf(m.vertices, m.center);
    return m;
}
