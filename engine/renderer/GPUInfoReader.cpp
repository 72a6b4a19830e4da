/*
 * Fills a GPUInfo by querying GL directly, so a context must be current on the calling thread.
 */
#include "engine/renderer/GPUInfoReader.h"

#include <GL/gl.h>

namespace engine {

namespace {

// A GL text, empty where the driver gives none.
std::string glText(GLenum name)
{
    const char* text = reinterpret_cast<const char*>(glGetString(name));
    // A std::string must not be built from null, which glGetString returns on an error.
    return text ? text : "";
}

int glInteger(GLenum name)
{
    // Stays 0 if GL rejects the name and writes nothing.
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

}  // namespace

Configuration::GPUInfo readGPUInfo()
{
    Configuration::GPUInfo info;
    info.vendor = glText(GL_VENDOR);
    info.renderer = glText(GL_RENDERER);
    info.version = glText(GL_VERSION);
    info.extensions = glText(GL_EXTENSIONS);
    info.maxTextureSize = glInteger(GL_MAX_TEXTURE_SIZE);
    info.maxTextureUnits = glInteger(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS);
    return info;
}

}  // namespace engine
