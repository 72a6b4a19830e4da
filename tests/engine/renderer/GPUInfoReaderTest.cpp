/*
 * Compares what the engine gathers about the GPU with what GL answers to the same questions asked
 * directly, so few expectations depend on the driver at hand. The facts flow from readGPUInfo,
 * which needs a current context, into the Configuration singleton, and are read back both by key
 * and through its getters.
 */
#include "support/GLWindows.h"

#include "engine/core/Configuration.h"
#include "engine/renderer/GPUInfoReader.h"

#include <GL/gl.h>

#include <string>

namespace {

using engine::Configuration;
using engine::Value;

// Needs a current context: without one glGetString returns null, from which no string can be
// built. GL_EXTENSIONS as one string also needs a context that is not core profile.
std::string glText(GLenum name)
{
    return reinterpret_cast<const char*>(glGetString(name));
}

class GPUInfoReaderTest : public GLWindowsTest {
protected:
    void SetUp() override
    {
        GLWindowsTest::SetUp();
        // The singleton outlives a test, so a new one is made lest facts gathered earlier pass for
        // those of this context.
        Configuration::destroyInstance();
        configuration = Configuration::getInstance();
    }
    void TearDown() override
    {
        Configuration::destroyInstance();
        GLWindowsTest::TearDown();
    }

    Configuration* configuration = nullptr;
};

TEST_F(GPUInfoReaderTest, GPUFactsComeFromTheCurrentContext)
{
    ASSERT_NE(makeCurrentWindow(), nullptr);
    configuration->gatherGPUInfo(engine::readGPUInfo());

    EXPECT_EQ(configuration->getValue("gl.vendor").asString(), glText(GL_VENDOR));
    EXPECT_EQ(configuration->getValue("gl.renderer").asString(), glText(GL_RENDERER));
    EXPECT_EQ(configuration->getValue("gl.version").asString(), glText(GL_VERSION));
    EXPECT_FALSE(configuration->getValue("gl.renderer").asString().empty());
    EXPECT_EQ(configuration->getValue("gl.max_texture_size").asInt(), glInteger(GL_MAX_TEXTURE_SIZE));
    EXPECT_EQ(configuration->getMaxTextureSize(), glInteger(GL_MAX_TEXTURE_SIZE));
    EXPECT_GE(configuration->getMaxTextureSize(), 1024);
    EXPECT_EQ(configuration->getValue("gl.max_texture_units").asInt(),
              glInteger(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS));
    EXPECT_TRUE(configuration->getValue("gl.supports_NPOT").asBool());
    EXPECT_TRUE(configuration->supportsNPOT());

    const std::string extensions = glText(GL_EXTENSIONS);
    // Each key is paired with the text whose presence in the extension string decides it. The
    // vertex array object entry has no vendor prefix, so ARB, OES and other variants all count.
    const std::pair<const char*, const char*> tests[] = {
        {"gl.supports_ETC1", "GL_OES_compressed_ETC1_RGB8_texture"},
        {"gl.supports_S3TC", "GL_EXT_texture_compression_s3tc"},
        {"gl.supports_ATITC", "GL_AMD_compressed_ATC_texture"},
        {"gl.supports_PVRTC", "GL_IMG_texture_compression_pvrtc"},
        {"gl.supports_BGRA8888", "GL_IMG_texture_format_BGRA8888"},
        {"gl.supports_discard_framebuffer", "GL_EXT_discard_framebuffer"},
        {"gl.supports_vertex_array_object", "vertex_array_object"},
        {"gl.supports_OES_map_buffer", "GL_OES_mapbuffer"},
        {"gl.supports_OES_depth24", "GL_OES_depth24"},
        {"gl.supports_OES_packed_depth_stencil", "GL_OES_packed_depth_stencil"},
    };
    for (const auto& [key, extension] : tests) {
        const Value value = configuration->getValue(key);
        // The type is checked as well, so that a key that was never gathered cannot pass for an
        // unsupported extension.
        EXPECT_EQ(value.getType(), Value::Type::BOOLEAN) << key;
        EXPECT_EQ(value.asBool(), extensions.find(extension) != std::string::npos) << key;
    }
    EXPECT_EQ(configuration->supportsS3TC(), configuration->getValue("gl.supports_S3TC").asBool());

    // Mesa offers vertex array objects; the engine still never uses them.
    EXPECT_TRUE(configuration->getValue("gl.supports_vertex_array_object").asBool());
    EXPECT_FALSE(configuration->supportsVertexArrayObject());
    // A plain substring search.
    EXPECT_TRUE(configuration->checkForGLExtension("GL_ARB_vertex_array"));

    const std::string info = configuration->getInfo();
    EXPECT_NE(info.find("gl.vendor"), std::string::npos) << info;
    EXPECT_NE(info.find(glText(GL_RENDERER)), std::string::npos) << info;
}

}  // namespace
