/*
 * Checks the content that the kit makes or places: painted tiles and texture records, wave files,
 * sound tables, items, cameras, lights and static meshes. Generators are tested on their bytes,
 * and the sounds are also played through the engine's decoder. Whatever belongs in a level is
 * added to a kit, built, written and loaded again by reload, and the checks then read the loaded
 * copy, so the kit, the writer and the loader have to agree.
 */
#include "tests/levelkit/kit_io.h"

#include <cstring>
#include <memory>

#include "sound/decoder.h"

namespace {

// Reads a little-endian field; at + 3 must lie inside the vector. The top byte is widened to
// unsigned first, because a byte of 128 or more shifted by 24 does not fit a signed int.
uint32_t u32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t u16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

TEST(Textures, TilesArePaintedFromThePaletteRampsAndOnlyClearIsSeeThrough) {
    std::vector<uint8_t> tile = materialTile({Material::Stone, Material::Brick, Material::Wood,
                                              Material::Water, Material::Metal, Material::Clear});
    ASSERT_EQ(tile.size(), static_cast<size_t>(TileSize));
    // Painting the same materials again must give the same bytes, so any noise in the pattern has
    // to be repeatable.
    EXPECT_EQ(tile, materialTile({Material::Stone, Material::Brick, Material::Wood, Material::Water,
                                  Material::Metal, Material::Clear}));
    // Copies one cell out of the tile, which is 256 texels wide and holds four cells of 64 in a
    // row. Cell 5 is column 1 of row 1, so its first texel is at 64 * 256 + 64 = 16448.
    auto cellTexels = [&](int cell) {
        std::vector<uint8_t> out;
        for (int y = 0; y < CellSize; ++y)
            for (int x = 0; x < CellSize; ++x)
                out.push_back(
                    tile[static_cast<size_t>(((cell / 4) * CellSize + y) * 256 + (cell % 4) * CellSize + x)]);
        return out;
    };
    const Material ramps[] = {Material::Stone, Material::Brick, Material::Wood, Material::Water,
                              Material::Metal};
    for (int cell = 0; cell < 5; ++cell) {
        std::vector<uint8_t> t = cellTexels(cell);
        uint8_t first = rampStart(ramps[cell]);
        // Each material owns 32 neighbouring palette entries, and a texel outside them would take
        // the colour of another material.
        for (uint8_t p : t) ASSERT_TRUE(p >= first && p < first + 32) << "cell " << cell;
        // A cell must use more than one shade; a flat fill would pass the range check above.
        EXPECT_GT(*std::max_element(t.begin(), t.end()), *std::min_element(t.begin(), t.end()));
    }
    // Palette index 0 is the see-through one. The middle texel must have it, while the corner
    // belongs to the frame and must not.
    std::vector<uint8_t> clear = cellTexels(5);
    EXPECT_EQ(clear[32 * CellSize + 32], 0);  // see-through inside its frame
    EXPECT_NE(clear[0], 0);

    auto palette = kitPalette();
    EXPECT_EQ(palette[0].red + palette[0].green + palette[0].blue, 0);
    for (const auto& e : palette) EXPECT_EQ((e.red | e.green | e.blue) & 3, 0);  // 6-bit values
    // 252 is 63 * 4, the brightest value that 6 bits per channel can give, so pure red has an
    // exact match.
    uint8_t red = nearestColour(palette, 252, 0, 0);
    EXPECT_EQ(palette[red].red, 252);
    EXPECT_EQ(palette[red].green, 0);
    // Entry 0 is black too, but it means see-through. Black must therefore map to another entry,
    // or dark texels would become holes.
    EXPECT_NE(nearestColour(palette, 0, 0, 0), 0);
}

TEST(Textures, TextureRecordsAddressTheirTexels) {
    ObjectTexture t = cellTexture(3, 6);  // column 2, row 1 of tile 3
    EXPECT_EQ(t.tile, 3);
    // Corners are stored in 256ths of a texel, and the shift drops the fraction. Cell 6 covers u
    // 128 to 191 and v 64 to 127, and the corners run top left, top right, bottom right, bottom
    // left.
    EXPECT_EQ(t.corners[0].u >> 8, 128);
    EXPECT_EQ(t.corners[0].v >> 8, 64);
    EXPECT_EQ(t.corners[2].u >> 8, 191);
    EXPECT_EQ(t.corners[2].v >> 8, 127);
    EXPECT_EQ(t.corners[1].v >> 8, 64);
    EXPECT_EQ(t.corners[3].u >> 8, 128);
    // A 32 x 16 texel sprite: the renderer spans (width >> 3) = 1023 atlas units.
    SpriteTexture s = spriteTexture(5, 16, 32, 32, 16, -64, -128, 64, 0);
    // The size is stored as 256ths of a texel less one: 32 * 256 - 1 = 0x1FFF, and 16 * 256 - 1 =
    // 0x0FFF.
    EXPECT_EQ(s.width, 0x1FFF);
    EXPECT_EQ(s.height, 0x0FFF);

    LevelBuilder kit;
    kit.addTile(materialTile({}));
    int32_t a = kit.addObjectTexture(cellTexture(0, 0));
    int32_t b = kit.addObjectTexture(cellTexture(0, 1));
    int32_t c = kit.addObjectTexture(cellTexture(0, 2));
    kit.addAnimatedTextures({static_cast<uint16_t>(a), static_cast<uint16_t>(b), static_cast<uint16_t>(c)});
    kit.addAnimatedTextures({static_cast<uint16_t>(c), static_cast<uint16_t>(a)});
    s.tile = 0;  // the kit's one tile
    int32_t seq = kit.addSpriteSequence(161, {s, s, s});
    kit.addRoom(boxGrid(0, 0, 3, 3, 0, -8));
    kit.addRoomSprite(0, 1500, -300, 1500, 0);
    LevelData l;
    ASSERT_TRUE(reload(kit.build(), l));
    EXPECT_EQ(l.tileCount, 1u);
    // The first word counts the sequences. Each sequence follows as its length less one and then
    // its textures: 2 for the textures 0, 1, 2, and 1 for the textures 2, 0.
    EXPECT_EQ(l.animTextureData, (std::vector<uint16_t>{2, 2, 0, 1, 2, 1, 2, 0}));
    EXPECT_EQ(l.spriteSequences[static_cast<size_t>(seq)].length, 3);
    EXPECT_EQ(l.spriteTextures.size(), 3u);
    ASSERT_EQ(l.rooms[0].sprites.size(), 1u);
    // A room sprite holds no position of its own, only the index of a vertex in its room, so
    // addRoomSprite has to add that vertex as well.
    const RoomVertex& v = l.rooms[0].vertices[l.rooms[0].sprites[0].vertex];
    EXPECT_EQ(v.x, 1500);
    EXPECT_EQ(v.y, -300);
    EXPECT_EQ(l.palette[rampStart(Material::Brick) + 31].red,
              kitPalette()[rampStart(Material::Brick) + 31].red);
}

TEST(Sounds, WaveFilesCarryTheirFormat) {
    for (uint32_t rate : {11025u, 22050u, 44100u})
        for (uint16_t bits : {8, 16})
            for (uint16_t channels : {1, 2}) {
                WaveFormat f{rate, bits, channels};
                std::vector<uint8_t> w = toneWave(f, 440.0, 0.1);
                SCOPED_TRACE(testing::Message() << rate << " Hz " << bits << " bit " << channels);
                // Integer division drops a half frame: at 11025 Hz a tenth of a second is 1102
                // frames.
                size_t frames = rate / 10;
                uint32_t data = static_cast<uint32_t>(frames * channels * bits / 8);
                ASSERT_EQ(std::memcmp(w.data(), "RIFF", 4), 0);
                EXPECT_EQ(u32(w, 4), w.size() - 8);
                EXPECT_EQ(std::memcmp(w.data() + 8, "WAVEfmt ", 8), 0);
                EXPECT_EQ(u32(w, 16), 16u);
                EXPECT_EQ(u16(w, 20), 1);  // PCM
                EXPECT_EQ(u16(w, 22), channels);
                EXPECT_EQ(u32(w, 24), rate);
                EXPECT_EQ(u32(w, 28), rate * channels * bits / 8);
                EXPECT_EQ(u16(w, 32), channels * bits / 8);
                EXPECT_EQ(u16(w, 34), bits);
                EXPECT_EQ(std::memcmp(w.data() + 36, "data", 4), 0);
                EXPECT_EQ(u32(w, 40), data);
                // A chunk of odd length is followed by one padding byte. 22050 Hz, 8 bit, mono has
                // 2205 data bytes, so the file has 44 + 2205 + 1 = 2250. The data size above
                // leaves the padding out, while the RIFF size counts it.
                EXPECT_EQ(w.size(), 44 + data + (data & 1));
                // The fade-in starts at silence: 0, or 128 unsigned for 8 bits.
                EXPECT_EQ(w[44], bits == 8 ? 128 : 0);
            }
    // 8-bit samples keep the high byte: full scale maps to the ends.
    std::vector<uint8_t> w = makeWave({22050, 8, 1}, {-32768, 0, 32767});
    EXPECT_EQ(w[44], 0);
    EXPECT_EQ(w[45], 128);
    EXPECT_EQ(w[46], 255);
}

TEST(Sounds, TheEnginesDecoderPlaysEveryFormat) {
    // Both ends of the range, silence, and values that lose their low byte in 8 bits; 256 is the
    // smallest positive sample that survives there.
    const std::vector<int16_t> frames = {-32768, -1000, 0, 1000, 32767, 256};
    for (uint32_t rate : {11025u, 22050u, 44100u})
        for (uint16_t bits : {8, 16})
            for (uint16_t channels : {1, 2}) {
                SCOPED_TRACE(testing::Message() << rate << " Hz " << bits << " bit " << channels);
                std::vector<int16_t> samples;  // the right side mirrors the left
                for (int16_t f : frames) {
                    samples.push_back(f);
                    // -(f + 1) stays in range for every sample: -32768 becomes 32767 and back. A
                    // plain negation of -32768 would not fit 16 bits.
                    if (channels == 2) samples.push_back(static_cast<int16_t>(-(f + 1)));
                }
                std::vector<uint8_t> wave = makeWave({rate, bits, channels}, samples);
                auto source = std::make_unique<Reader>(
                    memoryReader(wave.data(), static_cast<int32_t>(wave.size())));
                std::unique_ptr<SoundDecoder> decoder = openDecoder(source);
                ASSERT_TRUE(decoder);
                std::vector<StereoFrame> out;
                StereoFrame buffer[8];
                // The buffer holds fewer frames than some of the sounds give, up to 6 * 4 = 24 at
                // 11025 Hz, so this also tests that decoding carries on correctly between calls. A
                // result of 0 ends the sound.
                for (int32_t n; (n = decoder->decode(buffer, 8)) > 0;)
                    out.insert(out.end(), buffer, buffer + n);
                // The decoder's output runs at 44100 Hz, and slower sounds repeat each frame
                // without blending: 4 times at 11025 Hz, 2 times at 22050 Hz.
                size_t repeat = 44100 / rate;
                ASSERT_EQ(out.size(), frames.size() * repeat);
                for (size_t i = 0; i < frames.size(); ++i) {
                    auto expect = [&](int16_t v) {
                        // 8-bit keeps the high byte, with 128 as silence.
                        return bits == 8 ? static_cast<int16_t>((v >> 8) * 256) : v;
                    };
                    int16_t left = expect(frames[i]);
                    int16_t right = channels == 2 ? expect(static_cast<int16_t>(-(frames[i] + 1))) : left;
                    for (size_t k = 0; k < repeat; ++k) {
                        EXPECT_EQ(out[i * repeat + k].left, left) << "frame " << i;
                        EXPECT_EQ(out[i * repeat + k].right, right) << "frame " << i;
                    }
                }
            }
}

TEST(Sounds, SoundsAreMappedToTheirSamples) {
    LevelBuilder kit;
    kit.addObjectTexture(cellTexture(0, 0));
    kit.addRoom(boxGrid(0, 0, 3, 3, 0, -8));
    std::vector<uint8_t> a = toneWave({11025, 8, 1}, 220, 0.05);
    std::vector<uint8_t> b = toneWave({44100, 16, 2}, 880, 0.05);
    kit.addSound(12, a, 40000);
    // One sound with two samples, the second of which the first sound already uses.
    kit.addSound(173, {b, a}, 65535, 1000);
    LevelData l;
    ASSERT_TRUE(reload(kit.build(), l));
    ASSERT_EQ(l.soundInfos.size(), 2u);
    // The map leads from a sound's number to its place in soundInfos, in the order of the addSound
    // calls; -1 marks a number without a sound.
    EXPECT_EQ(l.soundMap[12], 0);
    EXPECT_EQ(l.soundMap[173], 1);
    EXPECT_EQ(l.soundMap[0], -1);
    EXPECT_EQ(l.soundInfos[0].volume, 40000);
    // Bits 2 to 7 of the flags hold the number of samples. They lie one after another from
    // firstSample, which is 1 here because sound 12 took sample 0.
    EXPECT_EQ((l.soundInfos[1].flags >> 2) & 0x3F, 2);
    EXPECT_EQ(l.soundInfos[1].chance, 1000);
    EXPECT_EQ(l.soundInfos[1].firstSample, 1);
    // Three offsets for two different waves: the shared one is stored again, since the samples of
    // a sound must be neighbours.
    EXPECT_EQ(l.sampleOffsets, (std::vector<uint32_t>{0, static_cast<uint32_t>(a.size()),
                                                      static_cast<uint32_t>(a.size() + b.size())}));
    EXPECT_TRUE(std::equal(b.begin(), b.end(), l.sampleData.begin() + static_cast<long>(a.size())));
}

TEST(Placements, ItemsCamerasLightsAndStaticsComeBack) {
    LevelBuilder kit;
    kit.addObjectTexture(cellTexture(0, 0));
    int32_t room = kit.addRoom(boxGrid(0, 0, 4, 4, 0, -8));
    int32_t mesh = kit.addMesh(boxMesh({-64, -128, -64}, {64, 0, 64}));
    // Bounds in pairs by axis, lowest first, so index 2 is the lowest y, the -128 checked further
    // down.
    const int16_t box[6] = {-64, 64, -128, 0, -64, 64};
    kit.addStaticMesh(40, mesh, box);
    kit.placeStatic(room, 1500, 0, 2500, 16384, 40);
    kit.addLight(room, 2048, -1024, 2048, 6000, 4096);
    int32_t seq = kit.addSpriteSequence(161, {spriteTexture(0, 0, 0, 16, 16, -32, -64, 32, 0)});
    int32_t item = kit.addItem(161, room, 1500, 0, 1500, 32768, ItemFlagHidden, 4000);
    kit.addItem(99, room, 2500, 0, 2500);
    int32_t cam = kit.addCamera(2000, -700, 2000, room);
    LevelData l;
    ASSERT_TRUE(reload(kit.build(), l));
    EXPECT_EQ(l.itemCount, 2u);
    // The loaded table is longer than the number of items placed. The free slots come after them
    // and are marked by type -1.
    EXPECT_EQ(l.itemCapacity, 2u + SpareItemSlots);
    const Item& it = l.items[static_cast<size_t>(item)];
    EXPECT_EQ(it.type, 161);
    EXPECT_EQ(it.angle, 32768);
    EXPECT_EQ(it.flags, ItemFlagHidden);
    EXPECT_EQ(it.intensity, 4000);
    // An item drawn as a sprite keeps the complement of its sequence index, so sequence 0 becomes
    // -1 and the sign tells it from a model. Type 99 has neither and is left at 0.
    EXPECT_EQ(it.modelIndex, ~seq);
    EXPECT_EQ(l.items[1].modelIndex, 0);
    EXPECT_EQ(l.items[2].type, -1);
    EXPECT_EQ(l.cameraSpots[static_cast<size_t>(cam)].y, -700);
    EXPECT_EQ(l.rooms[0].lights.at(0).range, 4096u);
    EXPECT_EQ(l.rooms[0].statics.at(0).meshId, 40);
    EXPECT_EQ(l.rooms[0].statics.at(0).rotation, 16384);
    EXPECT_EQ(l.staticMeshes.at(0).mesh, mesh);
    EXPECT_EQ(l.staticMeshes.at(0).visibilityBox[2], -128);
    // The built level equals what the file gives back.
    EXPECT_EQ(writeLevel(l), writeLevel(kit.build()));
}

}  // namespace
