/*
 * Checks what the configuration singleton answers before and after it is given facts about the
 * graphics driver. The fixture makes a new instance for every test, so values gathered in one
 * cannot show up in the other. The second test hands a filled-in GPUInfo to gatherGPUInfo and
 * reads the facts back by key and by getter, so it needs no window or GL context.
 */
#include "engine/core/Configuration.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Configuration;
using engine::Value;

class ConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An instance left by an earlier test in the same program would bring its gathered values
        // along, so it goes first.
        Configuration::destroyInstance();
        configuration = Configuration::getInstance();
    }
    void TearDown() override
    {
        Configuration::destroyInstance();
    }

    Configuration* configuration = nullptr;
};

TEST_F(ConfigurationTest, BeforeTheGPUIsAskedOnlyBuildFactsAreKnown)
{
    EXPECT_EQ(configuration->getValue("engine.version").asString(), "engine-3.14.1");
    EXPECT_EQ(configuration->getValue("engine.x.build_type").asString(), "RELEASE");
    EXPECT_EQ(configuration->getValue("engine.x.compiled_with_profiler").getType(), Value::Type::BOOLEAN);
    EXPECT_FALSE(configuration->getValue("engine.x.compiled_with_gl_state_cache").asBool());

    // A key without a value gives back the caller's default, here 7 and 60; with no default the
    // answer is a null Value.
    EXPECT_EQ(configuration->getValue("gl.max_texture_size", Value(7)).asInt(), 7);
    EXPECT_EQ(configuration->getValue("engine.x.fps", Value(60)).asInt(), 60);
    EXPECT_TRUE(configuration->getValue("gl.vendor").isNull());
    EXPECT_EQ(configuration->getMaxTextureSize(), 0);
    EXPECT_FALSE(configuration->supportsNPOT());
    EXPECT_FALSE(configuration->supportsS3TC());
    EXPECT_FALSE(configuration->checkForGLExtension("GL_ARB_vertex_array_object"));
    EXPECT_FALSE(configuration->checkForGLExtension(""));
    EXPECT_EQ(configuration->getMaxDirectionalLights(), 1);
    EXPECT_EQ(configuration->getMaxPointLights(), 1);
    EXPECT_EQ(configuration->getMaxSpotLights(), 1);
}

TEST_F(ConfigurationTest, GPUFactsAreTakenAsGiven)
{
    Configuration::GPUInfo info;
    info.vendor = "Vendor";
    info.renderer = "Renderer 1";
    info.version = "2.1 Build";
    // The names in this list decide the compression and format flags checked below: ETC1, PVRTC
    // and ATITC are not in it and stay false. NPOT support is expected although no name here
    // mentions it.
    info.extensions = "GL_EXT_texture_compression_s3tc GL_OES_depth24 GL_IMG_texture_format_BGRA8888";
    info.maxTextureSize = 4096;
    info.maxTextureUnits = 16;
    configuration->gatherGPUInfo(info);

    EXPECT_EQ(configuration->getValue("gl.vendor").asString(), "Vendor");
    EXPECT_EQ(configuration->getValue("gl.renderer").asString(), "Renderer 1");
    EXPECT_EQ(configuration->getValue("gl.version").asString(), "2.1 Build");
    EXPECT_EQ(configuration->getMaxTextureSize(), 4096);
    EXPECT_EQ(configuration->getValue("gl.max_texture_units").asInt(), 16);
    EXPECT_TRUE(configuration->supportsNPOT());
    EXPECT_TRUE(configuration->supportsS3TC());
    EXPECT_TRUE(configuration->supportsOESDepth24());
    EXPECT_TRUE(configuration->supportsBGRA8888());
    EXPECT_FALSE(configuration->supportsETC1());
    EXPECT_FALSE(configuration->supportsPVRTC());
    EXPECT_FALSE(configuration->getValue("gl.supports_ATITC").asBool());
}

}  // namespace
