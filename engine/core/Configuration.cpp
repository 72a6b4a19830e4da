/*
 * Keeps one shared store of build and GPU facts. The constructor fills in the build keys, and
 * gatherGPUInfo() later adds the "gl.*" keys and sets the plain members behind the typed getters.
 * Most extension answers therefore live twice, in the dictionary and in a flag, and both must be
 * written together. Until the facts are gathered, the limits read 0 and the flags false.
 */
#include "engine/core/Configuration.h"

namespace engine {

namespace {

Configuration* s_sharedConfiguration = nullptr;

}  // namespace

const char* engineVersion()
{
    return "engine-3.14.1";
}

Configuration* Configuration::getInstance()
{
    if (!s_sharedConfiguration)
        s_sharedConfiguration = new Configuration();
    return s_sharedConfiguration;
}

// A later getInstance() builds a new store with the build facts only, so the GPU facts must be
// gathered again.
void Configuration::destroyInstance()
{
    if (s_sharedConfiguration) {
        s_sharedConfiguration->release();
        s_sharedConfiguration = nullptr;
    }
}

Configuration::Configuration()
{
    m_valueDict["engine.version"] = Value(engineVersion());
    m_valueDict["engine.x.compiled_with_profiler"] = Value(false);
    m_valueDict["engine.x.compiled_with_gl_state_cache"] = Value(false);
    m_valueDict["engine.x.build_type"] = Value("RELEASE");
}

void Configuration::gatherGPUInfo(const GPUInfo& info)
{
    m_valueDict["gl.vendor"] = Value(info.vendor);
    m_valueDict["gl.renderer"] = Value(info.renderer);
    m_valueDict["gl.version"] = Value(info.version);

    // Must be set before the storeExtension() calls below, which search this text; otherwise they
    // would answer from the earlier one.
    m_glExtensions = info.extensions;

    m_maxTextureSize = info.maxTextureSize;
    m_valueDict["gl.max_texture_size"] = Value(m_maxTextureSize);
    m_maxTextureUnits = info.maxTextureUnits;
    m_valueDict["gl.max_texture_units"] = Value(m_maxTextureUnits);

    m_supportsETC1 = storeExtension("gl.supports_ETC1", "GL_OES_compressed_ETC1_RGB8_texture");
    m_supportsS3TC = storeExtension("gl.supports_S3TC", "GL_EXT_texture_compression_s3tc");
    m_supportsATITC = storeExtension("gl.supports_ATITC", "GL_AMD_compressed_ATC_texture");
    m_supportsPVRTC = storeExtension("gl.supports_PVRTC", "GL_IMG_texture_compression_pvrtc");
    // Set without asking the driver, unlike the extensions around it.
    m_supportsNPOT = true;
    m_valueDict["gl.supports_NPOT"] = Value(true);
    m_supportsBGRA8888 = storeExtension("gl.supports_BGRA8888", "GL_IMG_texture_format_BGRA8888");
    m_supportsDiscardFramebuffer = storeExtension("gl.supports_discard_framebuffer", "GL_EXT_discard_framebuffer");
    // The name has no vendor prefix, so both GL_OES_vertex_array_object and
    // GL_ARB_vertex_array_object match. The answer goes only into the dictionary.
    storeExtension("gl.supports_vertex_array_object", "vertex_array_object");
    m_supportsOESMapBuffer = storeExtension("gl.supports_OES_map_buffer", "GL_OES_mapbuffer");
    m_supportsOESDepth24 = storeExtension("gl.supports_OES_depth24", "GL_OES_depth24");
    m_supportsOESPackedDepthStencil =
        storeExtension("gl.supports_OES_packed_depth_stencil", "GL_OES_packed_depth_stencil");
}

bool Configuration::storeExtension(const char* key, const char* extension)
{
    const bool supported = checkForGLExtension(extension);
    m_valueDict[key] = Value(supported);
    return supported;
}

Value Configuration::getValue(const std::string& key, const Value& defaultValue) const
{
    // Uses find() because operator[] would add the missing key, and cannot be called on a const
    // map.
    auto found = m_valueDict.find(key);
    return found == m_valueDict.end() ? defaultValue : found->second;
}

std::string Configuration::getInfo() const
{
    return Value(m_valueDict).describe();
}

bool Configuration::checkForGLExtension(const std::string& name) const
{
    // The empty test matters for an empty name, which find() would report at position 0 even in an
    // empty text.
    return !m_glExtensions.empty() && m_glExtensions.find(name) != std::string::npos;
}

}  // namespace engine
