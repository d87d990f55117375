#include <gtest/gtest.h>

#include <vector>

#include "app/world_builder.h"
#include "entity/world.h"
#include "render/geometry.h"
#include "render/shader_program.h"
#include "render/texture.h"
#include "tests/render/fixtures.h"
#include "tests/render/gl_context.h"
#include "tests/render/scene.h"

namespace {

class ShaderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ensureGLContext()); }
};

std::unique_ptr<World> shaderWorld(const LevelData& level, std::string* failure = nullptr,
                                   ShaderLanguage language = ShaderLanguageGlsl120) {
    std::vector<uint8_t> bytes = levelBytes(level);
    Reader r = memoryReader(bytes.data(), static_cast<int32_t>(bytes.size()));
    LevelError error;
    auto w = buildWorld(r, WorldOptions{true, language}, error);
    if (failure) *failure = error.detail;
    return w;
}

std::vector<ShaderLanguage> languagesHere() {
    if (glslEsCompiles()) return {ShaderLanguageGlsl120, ShaderLanguageGlslEs100};
    return {ShaderLanguageGlsl120};
}

// All three variants compile and link on a 2.0 context, in each shader
// language, with the tables of a level without animated textures (one range,
// one offset) and with them.
TEST_F(ShaderTest, ThreeProgramsBuild) {
    LevelData animated = baseLevel();
    animated.objectTextures = {objectTexture(0, 0, 0), objectTexture(0, 64, 0)};
    animated.animTextureData = {1, 1, 0, 1};
    for (ShaderLanguage language : languagesHere()) {
        for (const LevelData& level : {baseLevel(), animated}) {
            SCOPED_TRACE(language == ShaderLanguageGlsl120 ? "GLSL 1.20" : "GLSL ES 1.00");
            std::string failure;
            auto w = shaderWorld(level, &failure, language);
            ASSERT_TRUE(w) << failure;
            for (ShaderProgram* p : w->shaders.all()) {
                ASSERT_TRUE(p);
                EXPECT_TRUE(p->ok()) << p->log();
                EXPECT_NE(p->uniformLocations[UniformViewProj], -1);
                EXPECT_NE(p->uniformLocations[UniformModel], -1);
                EXPECT_NE(p->uniformLocations[UniformColor], -1);
            }
            for (int u : {UniformAmbient, UniformViewPos, UniformLightPos, UniformLightColor,
                          UniformAnimTexRanges, UniformAnimTexOffsets}) {
                EXPECT_NE(w->shaders.defaultProgram->uniformLocations[u], -1) << u;
                EXPECT_NE(w->shaders.causticsProgram->uniformLocations[u], -1) << u;
                EXPECT_EQ(w->shaders.spriteProgram->uniformLocations[u], -1)
                    << u;  // the sprite program lacks them
            }
            EXPECT_NE(w->shaders.spriteProgram->uniformLocations[UniformViewInv], -1);
            // The sprite program, built last, is bound and current.
            EXPECT_EQ(currentProgram, w->shaders.spriteProgram.get());
            GLint bound = 0;
            glGetIntegerv(GL_CURRENT_PROGRAM, &bound);
            EXPECT_EQ(static_cast<uint32_t>(bound), w->shaders.spriteProgram->glProgram);
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        }
    }
}

// A variant that does not compile is noticed, with the driver's own log.
TEST_F(ShaderTest, CompileFailureIsReported) {
    ShaderProgram broken("#define MAX_RANGES 1\n");  // MAX_OFFSETS missing
    EXPECT_FALSE(broken.ok());
    EXPECT_NE(broken.log().find("vertex stage: "), std::string::npos) << broken.log();
    EXPECT_GT(broken.log().size(), std::string("vertex stage: ").size());
    for (int32_t location : broken.uniformLocations) EXPECT_EQ(location, -1);
    EXPECT_NE(currentProgram, &broken);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Setters skip a uniform the bound program lacks, without a GL error.
TEST_F(ShaderTest, SettersSkipMissingUniforms) {
    auto w = shaderWorld(baseLevel());
    ASSERT_TRUE(w);
    while (glGetError() != GL_NO_ERROR) {}
    bindProgram(w->shaders.spriteProgram.get());
    const float v[4] = {1, 2, 3, 4};
    setUniform3(UniformAmbient, v);
    setUniform4(UniformLightColor, v);
    setUniform2(UniformAnimTexRanges, v, 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A level without tiles still draws: its atlas is one white texel.
TEST_F(ShaderTest, LevelWithoutTilesGetsAWhiteTexture) {
    LevelData l = baseLevel();
    l.tileCount = 0;
    l.tiles.clear();
    auto w = shaderWorld(l);
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->atlas);
    EXPECT_EQ(w->atlas->width, 1);
    EXPECT_EQ(w->atlas->height, 1);
}

}  // namespace
