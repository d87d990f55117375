// What the shipped demo holds: the level as the loader reads it back, the
// objects' models and sprite sequences, the sounds through the real WAVE
// decoder, and the music through the real Ogg Vorbis decoder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <tuple>

#include "core/reader.h"
#include "entity/sample.h"
#include "level/ids.h"
#include "level/loader.h"
#include "sound/decoder.h"
#include "sound/ogg_decoder.h"
#include "sound/vorbis_api.h"
#include "tools/levelkit/writer.h"
#include "tools/mkdemo/demo.h"

namespace {

// Builds and loads the demo level once for the whole suite. The tests share it through static
// members and must leave it unchanged, since a later test sees the same object. Each test first
// asserts that loading succeeded, because the tables it indexes cannot be relied on otherwise.
class DemoContent : public ::testing::Test {
protected:
    // The level makes the full round trip in memory: it is built, written to bytes and parsed
    // again by the loader, so the tests see what was read back and not the builder's own data. An
    // error is kept as text for the tests to print.
    static void SetUpTestSuite() {
        bytes = new std::vector<uint8_t>(writeLevel(demoLevel()));
        level = new LevelData;
        Reader r = memoryReader(bytes->data(), static_cast<int32_t>(bytes->size()));
        LevelError error;
        loaded = loadLevel(*level, r, error);
        if (!loaded) message = formatLevelError("LEVEL2_DEMO.PHD", error);
    }
    static void TearDownTestSuite() {
        delete level;
        delete bytes;
    }
    // The index that comes back counts from 1, and zero or less means no model, so a result of 3
    // picks models[2].
    static const Model* model(int32_t type) {
        int32_t m = modelIndexForType(*level, type);
        return m > 0 ? &level->models[static_cast<size_t>(m - 1)] : nullptr;
    }
    static bool hasSequence(int32_t type) {
        for (const auto& s : level->spriteSequences)
            if (s.id == type) return true;
        return false;
    }

    // googletest makes a new fixture object for each test, so whatever must outlast one test has
    // to be static.
    static std::vector<uint8_t>* bytes;
    static LevelData* level;
    static bool loaded;
    static std::string message;
};

std::vector<uint8_t>* DemoContent::bytes = nullptr;
LevelData* DemoContent::level = nullptr;
bool DemoContent::loaded = false;
std::string DemoContent::message;

TEST_F(DemoContent, TheLevelLoadsWithTenLitRoomsSideBySideAndStacked) {
    ASSERT_TRUE(loaded) << message;
    ASSERT_GE(level->rooms.size(), 10u);
    int32_t sideways = 0, vertical = 0, water = 0;
    for (const Room& room : level->rooms) {
        EXPECT_FALSE(room.lights.empty());
        EXPECT_FALSE(room.portals.empty()) << "every room is reachable by sight";
        // A portal whose normal has any y part counts as vertical. A doorway gives one portal in
        // each of its two rooms, which is why seven doorways make 14.
        for (const Portal& p : room.portals) (p.normal.y != 0 ? vertical : sideways)++;
        if (room.flags & RoomFlagWater) ++water;
    }
    EXPECT_GE(sideways, 14);  // seven doorways, a portal each way
    EXPECT_GE(vertical, 4);   // the pool over the water and the shaft over the hall, both ways
    EXPECT_EQ(water, 1);
    EXPECT_FALSE(level->animTextureData.empty()) << "the water's animated texture";
    EXPECT_FALSE(level->cameraSpots.empty());
}

TEST_F(DemoContent, EveryObjectHasAModelAndEveryEffectASequence) {
    ASSERT_TRUE(loaded) << message;
    const int32_t modelled[] = {TypePlayer,   TypeFrozen, TypeCreature, TypeProjectile,
                                TypeLauncher, TypeLever,  TypeDoor,     TypeKeyHole};
    for (int32_t type : modelled) EXPECT_NE(model(type), nullptr) << "type " << type;
    for (int32_t type : {TypeSplash, TypeLaunchFlash, TypeImpact})
        EXPECT_TRUE(hasSequence(type)) << "effect " << type;
    // The dart flies by its animation's speed.
    const Animation& dart = level->animations[model(TypeProjectile)->animation];
    // The speed is fixed point with 16 fraction bits. The shift keeps the whole part, so 0x18000
    // gives 1 and passes, while 0x8000, half a unit, gives 0 and fails.
    EXPECT_GT(dart.speed >> 16, 0);
    // A set counts distinct types, so two pick-ups of one type add only one towards the seven.
    std::set<int32_t> pickups;
    for (const Item& it : level->items) {
        if (!isPickupType(it.type)) continue;
        pickups.insert(it.type);
        EXPECT_TRUE(hasSequence(it.type)) << "pick-up " << it.type << " is drawn";
    }
    EXPECT_GE(pickups.size(), 7u);
}

// A switchable object's first animation must lead to state 1 and back, or a
// trigger would switch its bits and leave it asking forever.
TEST_F(DemoContent, SwitchableObjectsReachTheirOnStateAndComeBack) {
    ASSERT_TRUE(loaded) << message;
    // Follows the tables as far as the first range: the animation owns a run of state changes, the
    // one for the wanted state names its first range, and that range names the next animation. A
    // change without ranges leads nowhere and is passed over; -1 means no way to the state.
    auto leadsTo = [](int32_t anim, uint16_t state) -> int32_t {
        const Animation& a = level->animations[static_cast<size_t>(anim)];
        for (uint16_t i = 0; i < a.stateChangeCount; ++i) {
            const StateChange& c = level->stateChanges[a.firstStateChange + i];
            if (c.state == state && c.rangeCount > 0) return level->animRanges[c.firstRange].nextAnimation;
        }
        return -1;
    };
    const int32_t switchable[] = {TypeLauncher, TypeLever, TypeDoor, TypeKeyHole};
    for (int32_t type : switchable) {
        const Model* m = model(type);
        ASSERT_NE(m, nullptr);
        // The walk goes round in a circle: rest in state 0, the change to state 1, the animation
        // that follows it, the change back to 0, and the animation after that, which must be in
        // state 0 again.
        EXPECT_EQ(level->animations[m->animation].state, 0);
        int32_t switching = leadsTo(m->animation, 1);
        ASSERT_GE(switching, 0) << "type " << type;
        EXPECT_EQ(level->animations[static_cast<size_t>(switching)].state, 1);
        int32_t onHold = level->animations[static_cast<size_t>(switching)].nextAnimation;
        // The way back is looked up from the animation that follows the switching one, since that
        // is where the object stays while it is on.
        int32_t back = leadsTo(onHold, 0);
        ASSERT_GE(back, 0) << "type " << type;
        EXPECT_EQ(level->animations[level->animations[static_cast<size_t>(back)].nextAnimation].state, 0);
    }
}

TEST_F(DemoContent, EverySoundDecodesAndTheFormatsVary) {
    ASSERT_TRUE(loaded) << message;
    std::set<std::tuple<uint32_t, uint16_t, uint16_t>> formats;
    for (int32_t id : {0, 4, 10, 11, 12, 37, 151, 173}) {
        // The map turns a sound id into an index of soundInfos, and -1 marks an id without a
        // sound, so it must be ruled out before indexing.
        int16_t info = level->soundMap[static_cast<size_t>(id)];
        ASSERT_NE(info, -1) << "sound " << id;
        const SoundInfo& s = level->soundInfos[static_cast<size_t>(info)];
        // Bits 2 to 7 of the flags hold the number of variants: flags of 0x0C give 3. The variants
        // are consecutive samples from firstSample on.
        int32_t variants = (s.flags >> 2) & 0x3F;
        // A count of 0 still has one sample to check, hence the lower bound of 1.
        for (int32_t v = 0; v < std::max(variants, 1); ++v) {
            uint32_t sample = level->sampleOffsets[s.firstSample + v];
            const uint8_t* wave = level->sampleData.data() + sample;
            // These are fixed places in a WAVE header whose format chunk comes first: channels at
            // 22, rate at 24 and bits per sample at 34, low byte first. The top byte is widened to
            // unsigned before its shift, as a value of 128 or more would otherwise reach the sign
            // bit of an int.
            uint32_t rate = wave[24] | wave[25] << 8 | wave[26] << 16 | static_cast<uint32_t>(wave[27]) << 24;
            formats.insert({rate, static_cast<uint16_t>(wave[34] | wave[35] << 8),
                            static_cast<uint16_t>(wave[22] | wave[23] << 8)});
            auto source = std::make_unique<Reader>(
                sampleReader(*level, s.firstSample + static_cast<uint32_t>(v)));
            std::unique_ptr<SoundDecoder> decoder = openDecoder(source);
            ASSERT_NE(decoder, nullptr) << "sound " << id;
            StereoFrame frames[4096];
            int64_t total = 0, loud = 0;
            // The decoder hands out at most 4096 frames a call, and zero or less ends the sound.
            for (int32_t got; (got = decoder->decode(frames, 4096)) > 0;) {
                total += got;
                // Counts frames whose left sample exceeds 1000 of 32768, about 3 percent of full
                // scale, so a sound that decodes to silence fails.
                for (int32_t i = 0; i < got; ++i) loud += std::abs(frames[i].left) > 1000;
            }
            // 44100 / 20 is 2205 frames, a twentieth of a second at 44100 frames a second.
            EXPECT_GT(total, 44100 / 20) << "sound " << id << " lasts";
            EXPECT_GT(loud, 0) << "sound " << id << " is heard";
        }
    }
    std::set<uint32_t> rates;
    std::set<uint16_t> bits, channels;
    for (auto [rate, b, c] : formats) {
        rates.insert(rate);
        bits.insert(b);
        channels.insert(c);
    }
    // The sets are compared whole, so a missing value and an extra one both fail. Rate, bits and
    // channels are gathered apart, so not every combination of them has to occur.
    EXPECT_EQ(rates, (std::set<uint32_t>{11025, 22050, 44100}));
    EXPECT_EQ(bits, (std::set<uint16_t>{8, 16}));
    EXPECT_EQ(channels, (std::set<uint16_t>{1, 2}));
}

// The music kestrune-mkdemo encoded for this build (its demo-content).
TEST(DemoMusic, AMinuteOfStereoAt44100ThatEncodesAndDecodes) {
    Reader file;
    ASSERT_TRUE(openReader(file, DEMO_CONTENT "/05.ogg"));
    auto source = std::make_unique<Reader>(file);
    std::unique_ptr<SoundDecoder> decoder = openDecoder(source);
    ASSERT_NE(decoder, nullptr);
    // The opener picks a decoder from the data; the cast shows that it took the Ogg one and gives
    // access to the stream's own rate and channel count.
    auto* ogg = dynamic_cast<OggDecoder*>(decoder.get());
    ASSERT_NE(ogg, nullptr);
    ASSERT_NE(ogg->vorbis, nullptr);
    stb_vorbis_info info = stb_vorbis_get_info(ogg->vorbis);
    EXPECT_EQ(info.sample_rate, 44100u);
    EXPECT_EQ(info.channels, 2);

    std::vector<StereoFrame> frames(4096);
    int64_t total = 0;
    double sumSquares = 0, sideSquares = 0;
    for (int32_t got; (got = decoder->decode(frames.data(), 4096)) > 0;) {
        total += got;
        for (int32_t i = 0; i < got; ++i) {
            // Dividing by 32768 brings 16-bit samples into the range -1 to just under 1, the scale
            // of the limits below.
            double l = frames[i].left / 32768.0, r = frames[i].right / 32768.0;
            sumSquares += l * l + r * r;
            // The difference of the channels is 0 throughout for a mono signal, so a sum above 0
            // needs left and right to differ somewhere.
            sideSquares += (l - r) * (l - r);
        }
    }
    // Two values, left and right, make one frame, so halving the size gives frames, the unit that
    // total counts.
    int64_t expected = static_cast<int64_t>(demoMusic().size() / 2);
    EXPECT_GE(total, 60 * 44100);
    // The decoded length may differ from the composed one by up to 2205 frames, a twentieth of a
    // second.
    EXPECT_NEAR(static_cast<double>(total), static_cast<double>(expected), 44100 * 0.05);
    // Each frame added two squares, one a channel, so the mean is taken over twice the frames. A
    // full-scale sine has a root mean square of about 0.71, which the upper limit of 0.5 would
    // reject.
    double rms = std::sqrt(sumSquares / (2.0 * static_cast<double>(total)));
    EXPECT_GT(rms, 0.03) << "heard";
    EXPECT_LT(rms, 0.5) << "not clipped into noise";
    EXPECT_GT(sideSquares, 0.0) << "the lead and the drums sit apart in the stereo field";
}

}  // namespace
