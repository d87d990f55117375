/*
 * Checks the mesh records that the level builder produces, by decoding them with a small reader
 * and comparing counts, winding, normals, lights and colour words. One test encodes a box directly
 * and examines its geometry. The other sends three meshes through a written and reloaded level,
 * where the byte offset of each record also matters.
 */
#include "tests/levelkit/kit_io.h"

namespace {

LevelBuilder oneRoom() {
    LevelBuilder kit;
    kit.addObjectTexture(cellTexture(0, 0));
    kit.addRoom(boxGrid(0, 0, 3, 3, 0, -8));
    return kit;
}

// Reads a mesh record the way the renderer walks it.
struct MeshView {
    int nv = 0, nn = 0;
    std::vector<MeshPoint> vertices, normals;
    std::vector<int16_t> lights;
    std::vector<std::vector<uint16_t>> faces[4];  // textured quads, triangles, coloured quads, triangles
    size_t words = 0;

    // Starts at word index at and steps over five header words. Reads go through w.at, so a record
    // with wrong counts throws instead of running past the data.
    explicit MeshView(const std::vector<uint16_t>& w, size_t at = 0) {
        size_t i = at + 5;
        auto next = [&] { return static_cast<int16_t>(w.at(i++)); };
        nv = next();
        // A braced list is evaluated left to right, so the three reads arrive as x, y, z; ordinary
        // function arguments would not promise that order.
        for (int k = 0; k < nv; ++k) vertices.push_back({next(), next(), next()});
        nn = next();
        for (int k = 0; k < nn; ++k) normals.push_back({next(), next(), next()});
        // A negative count means light values stand in place of normals: with -24 the loop above
        // runs zero times and this one 24 times.
        for (int k = 0; k < -nn; ++k) lights.push_back(next());
        for (int f = 0; f < 4; ++f) {
            int count = static_cast<uint16_t>(next());
            int corners = f % 2 == 0 ? 4 : 3;
            for (int k = 0; k < count; ++k) {
                std::vector<uint16_t> face;
                // The loop runs once more than there are corners, to take the texture or colour
                // word that ends each face; a quad is five words.
                for (int c = 0; c <= corners; ++c) face.push_back(static_cast<uint16_t>(next()));
                faces[f].push_back(face);
            }
        }
        words = i - at;
    }
};

TEST(Mesh, BoxFacesAreSeenFromOutsideWithOutwardNormals) {
    MeshDesc box = boxMesh({-100, -200, -50}, {100, 0, 50}, {false, 0, true, 0});
    std::vector<uint16_t> words = encodeMesh(box);
    EXPECT_EQ(words.size() % 2, 0u);
    MeshView m(words);
    // Six faces with four corners each: corners are not shared between faces, so each can carry
    // its own face's normal.
    EXPECT_EQ(m.nv, 24);
    EXPECT_EQ(m.nn, 24);
    ASSERT_EQ(m.faces[0].size(), 6u);
    EXPECT_TRUE(m.faces[2].empty());
    for (const auto& f : m.faces[0]) {
        const MeshPoint &a = m.vertices[f[0]], &b = m.vertices[f[1]], &c = m.vertices[f[2]];
        int64_t ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
        int64_t vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
        int64_t nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        const MeshPoint& out = m.normals[f[0]];
        EXPECT_LT(nx * out.x + ny * out.y + nz * out.z, 0);  // wound clockwise from outside
        // The outward normal points away from the box's centre (0, -100, 0).
        EXPECT_GT(out.x * int64_t{a.x} + out.y * int64_t{a.y + 100} + out.z * int64_t{a.z}, 0);
    }
    EXPECT_EQ(box.radius, 150);  // sqrt(100^2 + 100^2 + 50^2) rounded up
}

TEST(Mesh, ColouredAndLitMeshesAreAlignedAndValidate) {
    LevelBuilder kit = oneRoom();
    // A lit, coloured box; then a record of odd length; then a pyramid.
    int32_t box = kit.addMesh(boxMesh({0, 0, 0}, {64, 64, 64}, {true, 170, false, 4096}));
    // This record takes 5 + 1 + 9 + 1 + 3 + 4 + 4 = 27 words, or 54 bytes. Without padding, the
    // pyramid added after it would miss the four-byte boundary checked below.
    MeshDesc odd;
    odd.vertices = {{0, 0, 0}, {10, 0, 0}, {0, 0, 10}};
    odd.lights = {0, 0, 0};
    odd.coloured = {{{0, 1, 2}, 171}};
    int32_t oddMesh = kit.addMesh(odd);
    int32_t pyramid = kit.addMesh(pyramidMesh(100, 0, -200));
    LevelData l;
    ASSERT_TRUE(reload(kit.build(), l));
    ASSERT_EQ(l.meshOffsets.size(), 3u);
    for (uint32_t o : l.meshOffsets) EXPECT_EQ(o % 4, 0u);
    // Mesh offsets count bytes while the view counts 16-bit words, hence the division by two.
    MeshView lit(l.meshData, l.meshOffsets[box] / 2);
    EXPECT_EQ(lit.nn, -24);
    EXPECT_EQ(lit.lights[5], 4096);
    EXPECT_EQ(lit.faces[2].size(), 6u);
    EXPECT_EQ(lit.faces[2][0][4], 170);  // the colour word's palette index
    MeshView small(l.meshData, l.meshOffsets[oddMesh] / 2);
    EXPECT_EQ(small.faces[3].size(), 1u);
    MeshView p(l.meshData, l.meshOffsets[pyramid] / 2);
    EXPECT_EQ(p.faces[0].size(), 1u);
    EXPECT_EQ(p.faces[1].size(), 4u);
}

}  // namespace
