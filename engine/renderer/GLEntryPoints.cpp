/*
 * Reads the version and the extension text of the current context to learn what the driver offers.
 * One function only answers whether frame buffer objects can be used; the other also logs its
 * findings, and turns to the first when the version alone does not settle the answer. Nothing is
 * kept between calls.
 */
#include "engine/renderer/GLEntryPoints.h"

#include "engine/core/Log.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstring>

namespace engine {

namespace {

// The major and minor version the context reports; 0.0 when unreadable.
void glVersion(int* major, int* minor)
{
    *major = *minor = 0;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // What follows the two numbers is ignored: "2.1 text" gives 2 and 1. Text that does not begin
    // with a number leaves both at 0.
    if (version)
        std::sscanf(version, "%d.%d", major, minor);
}

// Whether the extension text names the extension as a whole word.
bool hasExtension(const char* extensions, const char* name)
{
    if (!extensions)
        return false;
    const size_t length = std::strlen(name);
    // A hit inside a longer name does not count: for GL_A in "GL_AB GL_A" the first hit is
    // followed by B, so the search goes on one character later.
    for (const char* at = std::strstr(extensions, name); at; at = std::strstr(at + 1, name)) {
        const bool starts = at == extensions || at[-1] == ' ';
        const bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends)
            return true;
    }
    return false;
}

}  // namespace

bool hasFrameBufferObjects()
{
    int major = 0;
    int minor = 0;
    glVersion(&major, &minor);
    return major >= 3 ||
           hasExtension(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), "GL_ARB_framebuffer_object");
}

bool checkGLEntryPoints()
{
    int major = 0;
    int minor = 0;
    glVersion(&major, &minor);
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const bool version2 = major >= 2;
    // This decides only what the log says, not the result.
    if (version2 || (hasExtension(extensions, "GL_ARB_vertex_shader") &&
                     hasExtension(extensions, "GL_ARB_fragment_shader")))
        log("Ready for GLSL");
    else
        log("Not totally ready :(");
    log(version2 ? "Ready for OpenGL 2.0" : "OpenGL 2.0 not supported");

    if (major >= 3)
        return true;
    log("OpenGL: glGenFramebuffers is nullptr, try to detect an extension");
    if (hasFrameBufferObjects()) {
        log("OpenGL: ARB_framebuffer_object is supported");
        return true;
    }
    // The EXT entry points have names of their own, which the engine does not
    // call.
    log("OpenGL: No framebuffers extension is supported");
    log("OpenGL: Any call to Fbo will crash!");
    return false;
}

}  // namespace engine
