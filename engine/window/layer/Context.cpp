/*
 * Creates, inspects and uses OpenGL contexts through GLX. wndInitGLX comes first: it fills the
 * extension flags and function pointers in the shared wnd state that the rest reads. For a window,
 * wndChooseVisual then gives the configuration, wndCreateContext makes the context and its
 * drawable, and wndRefreshContextAttribs, with that context current, records what the driver
 * really gave. wndCurrentContext remembers the window made current last, and extension queries
 * depend on it. The swap functions compare the window's size with the size at the last swap to
 * tell whether the back buffer can be shown in part.
 */
#include "engine/window/layer/LayerState.h"

#include <GL/glxext.h>

#include <cstdio>
#include <cstring>

namespace {

// Whether the name is a whole word of the space-separated list.
bool inList(const char* list, const char* name)
{
    // GLX and GL can return null for the list; it then counts as empty.
    if (!list)
        return false;
    // The name must not be empty: the search moves on by its length and would stay in one place.
    const size_t length = std::strlen(name);
    for (const char* start = list; (start = std::strstr(start, name)) != nullptr; start += length) {
        // strstr also finds a name inside a longer one: GLX_ARB_create_context occurs in
        // GLX_ARB_create_context_profile, but the next character is an underscore, so that hit is
        // passed over.
        const bool wordStart = start == list || start[-1] == ' ';
        const bool wordEnd = start[length] == ' ' || start[length] == '\0';
        if (wordStart && wordEnd)
            return true;
    }
    return false;
}

int configAttrib(GLXFBConfig config, int attrib)
{
    // The query's status is not looked at; the 0 set here stands for an attribute that could not
    // be read.
    int value = 0;
    glXGetFBConfigAttrib(wnd.display, config, attrib, &value);
    return value;
}

void setAttrib(std::vector<int>& list, int name, int value)
{
    list.push_back(name);
    list.push_back(value);
}

} // namespace

// Needs wnd.display and wnd.screen to be set. False means that GLX cannot be used at all; a
// missing optional extension merely leaves its flag false.
bool wndInitGLX()
{
    int errorBase = 0, eventBase = 0, major = 0, minor = 0;
    if (!glXQueryExtension(wnd.display, &errorBase, &eventBase)) {
        wndReportError(WND_API_UNAVAILABLE, "GLX: GLX extension not found");
        return false;
    }
    // Version 1.3 brought in the framebuffer configurations and GLX windows that the functions
    // below are built on.
    if (!glXQueryVersion(wnd.display, &major, &minor) || (major == 1 && minor < 3)) {
        wndReportError(WND_API_UNAVAILABLE, "GLX: GLX version 1.3 is required");
        return false;
    }
    const char* extensions = glXQueryExtensionsString(wnd.display, wnd.screen);
    wnd.ARB_multisample = inList(extensions, "GLX_ARB_multisample");
    // Both extensions describe the same capability with the same attribute number, so either name
    // will do.
    wnd.ARB_framebuffer_sRGB = inList(extensions, "GLX_ARB_framebuffer_sRGB") ||
                               inList(extensions, "GLX_EXT_framebuffer_sRGB");
    wnd.ARB_create_context = inList(extensions, "GLX_ARB_create_context");
    wnd.ARB_create_context_profile = inList(extensions, "GLX_ARB_create_context_profile");
    wnd.ARB_create_context_robustness = inList(extensions, "GLX_ARB_create_context_robustness");
    wnd.ARB_create_context_no_error = inList(extensions, "GLX_ARB_create_context_no_error");
    wnd.ARB_context_flush_control = inList(extensions, "GLX_ARB_context_flush_control");
    wnd.EXT_create_context_es2_profile = inList(extensions, "GLX_EXT_create_context_es2_profile");
    // glXGetProcAddressARB can return a pointer for a function the driver lacks, so the extension
    // list is asked first. The flag is then cleared when there is no pointer, and later code needs
    // to test the flag alone.
    if (wnd.ARB_create_context) {
        wnd.CreateContextAttribsARB = reinterpret_cast<PFNGLXCREATECONTEXTATTRIBSARBPROC>(
            glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCreateContextAttribsARB")));
        wnd.ARB_create_context = wnd.CreateContextAttribsARB != nullptr;
    }
    // Cleared first, so the pointer itself tells wndCanShowBackBufferPart whether the extension is
    // there.
    wnd.CopySubBufferMESA = nullptr;
    if (inList(extensions, "GLX_MESA_copy_sub_buffer")) {
        wnd.CopySubBufferMESA = reinterpret_cast<PFNGLXCOPYSUBBUFFERMESAPROC>(
            glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA")));
    }
    return true;
}

// Collects the screen's usable configurations as plain numbers, lets wndChooseFramebufferConfig
// pick one, and returns its GLX handle and a copy of its visual. The two outputs are written on
// success alone.
bool wndChooseVisual(const WndFramebufferConfig& desired, GLXFBConfig* chosen, XVisualInfo* visual)
{
    int count = 0;
    GLXFBConfig* configs = glXGetFBConfigs(wnd.display, wnd.screen, &count);
    std::vector<WndFramebufferConfig> usable;
    std::vector<GLXFBConfig> handles;
    for (int i = 0; i < count; ++i) {
        GLXFBConfig c = configs[i];
        // Drops configurations that cannot hold RGBA colour or cannot draw to a window, such as
        // those for pixmaps alone.
        if (!(configAttrib(c, GLX_RENDER_TYPE) & GLX_RGBA_BIT) ||
            !(configAttrib(c, GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT))
            continue;
        // Windows are opaque, as on any desktop: a deeper (ARGB) visual would
        // let a compositor show the desktop through the frame buffer's alpha.
        XVisualInfo* vi = glXGetVisualFromFBConfig(wnd.display, c);
        // A configuration may have no X visual at all; it then counts as not opaque and is
        // skipped.
        const bool opaque = vi && vi->depth == DefaultDepth(wnd.display, wnd.screen);
        if (vi)
            XFree(vi);
        if (!opaque)
            continue;
        WndFramebufferConfig u;
        u.redBits = configAttrib(c, GLX_RED_SIZE);
        u.greenBits = configAttrib(c, GLX_GREEN_SIZE);
        u.blueBits = configAttrib(c, GLX_BLUE_SIZE);
        u.alphaBits = configAttrib(c, GLX_ALPHA_SIZE);
        u.depthBits = configAttrib(c, GLX_DEPTH_SIZE);
        u.stencilBits = configAttrib(c, GLX_STENCIL_SIZE);
        u.accumRedBits = configAttrib(c, GLX_ACCUM_RED_SIZE);
        u.accumGreenBits = configAttrib(c, GLX_ACCUM_GREEN_SIZE);
        u.accumBlueBits = configAttrib(c, GLX_ACCUM_BLUE_SIZE);
        u.accumAlphaBits = configAttrib(c, GLX_ACCUM_ALPHA_SIZE);
        u.auxBuffers = configAttrib(c, GLX_AUX_BUFFERS);
        u.stereo = configAttrib(c, GLX_STEREO) != 0;
        u.doublebuffer = configAttrib(c, GLX_DOUBLEBUFFER) != 0;
        // Asking for an attribute of an absent extension is an error in GLX, so the field keeps
        // its default here and for sRGB.
        if (wnd.ARB_multisample)
            u.samples = configAttrib(c, GLX_SAMPLES);
        if (wnd.ARB_framebuffer_sRGB)
            u.sRGB = configAttrib(c, GLX_FRAMEBUFFER_SRGB_CAPABLE_ARB) != 0;
        // The position this configuration is about to take in handles, which leads from the chosen
        // numbers back to the GLX handle.
        u.handle = handles.size();
        usable.push_back(u);
        handles.push_back(c);
    }
    // Nothing passed the filters, or GLX returned no list; XFree is called just for a list that
    // exists.
    if (usable.empty()) {
        if (configs)
            XFree(configs);
        wndReportError(WND_API_UNAVAILABLE, "GLX: The driver does not appear to support OpenGL");
        return false;
    }
    const WndFramebufferConfig* closest = wndChooseFramebufferConfig(desired, usable);
    // Usable configurations exist, but none meets the stereo and double-buffer conditions.
    if (!closest) {
        XFree(configs);
        wndReportError(WND_FORMAT_UNAVAILABLE, "GLX: Failed to find a suitable GLXFBConfig");
        return false;
    }
    *chosen = handles[closest->handle];
    // Frees the array alone: the configuration handle copied out of it stays valid as long as the
    // display connection.
    XFree(configs);
    // The configuration passed the loop above, which demands a visual. The structure is copied, so
    // Xlib's own can be freed.
    XVisualInfo* vi = glXGetVisualFromFBConfig(wnd.display, *chosen);
    *visual = *vi;
    XFree(vi);
    return true;
}

// Expects a client of OpenGL or OpenGL ES, since any value but OpenGL is checked as ES, and an X
// window that already exists with the configuration's visual. A non-null share lends its objects,
// such as textures and buffers, to the new context. The context is not made current here.
bool wndCreateContext(WndWindow* window, GLXFBConfig config, const WndContextConfig& c, WndWindow* share)
{
    if (c.source == WND_EGL_CONTEXT_API) {
        wndReportError(WND_API_UNAVAILABLE, "EGL: Library not found");
        return false;
    }
    // Wishes that change what code can run on the context fail when the driver cannot express
    // them; robustness, release behaviour and no-error are dropped silently further down.
    if (c.client == WND_OPENGL_API) {
        if (c.forward && !wnd.ARB_create_context) {
            wndReportError(WND_VERSION_UNAVAILABLE, "GLX: Forward compatibility requested but "
                                                    "GLX_ARB_create_context_profile is unavailable");
            return false;
        }
        if (c.profile && !wnd.ARB_create_context_profile) {
            wndReportError(WND_VERSION_UNAVAILABLE,
                           "GLX: An OpenGL profile requested but GLX_ARB_create_context_profile is unavailable");
            return false;
        }
    } else if (!wnd.ARB_create_context || !wnd.ARB_create_context_profile ||
               !wnd.EXT_create_context_es2_profile) {
        wndReportError(WND_API_UNAVAILABLE,
                       "GLX: OpenGL ES requested but GLX_EXT_create_context_es2_profile is unavailable");
        return false;
    }

    GLXContext shareContext = share ? share->context.handle : nullptr;
    // A version or attribute the driver refuses can arrive as an X error, and Xlib's default
    // handler for those ends the process. The creation therefore runs between grab and release,
    // and the message below takes its code from wnd.xerror.
    wndGrabXErrors();
    if (wnd.ARB_create_context) {
        std::vector<int> attribs;
        int flags = 0, mask = 0;
        if (c.client == WND_OPENGL_ES_API)
            mask |= GLX_CONTEXT_ES2_PROFILE_BIT_EXT;
        else if (c.profile == WND_OPENGL_CORE_PROFILE)
            mask |= GLX_CONTEXT_CORE_PROFILE_BIT_ARB;
        else if (c.profile == WND_OPENGL_COMPAT_PROFILE)
            mask |= GLX_CONTEXT_COMPATIBILITY_PROFILE_BIT_ARB;
        if (c.forward)
            flags |= GLX_CONTEXT_FORWARD_COMPATIBLE_BIT_ARB;
        if (c.debug)
            flags |= GLX_CONTEXT_DEBUG_BIT_ARB;
        // The strategy for resets and the robust access bit go together: the first says how a
        // reset is reported, the second asks for bounds-checked access.
        if (c.robustness && wnd.ARB_create_context_robustness) {
            setAttrib(attribs, GLX_CONTEXT_RESET_NOTIFICATION_STRATEGY_ARB,
                      c.robustness == WND_NO_RESET_NOTIFICATION ? GLX_NO_RESET_NOTIFICATION_ARB
                                                                : GLX_LOSE_CONTEXT_ON_RESET_ARB);
            flags |= GLX_CONTEXT_ROBUST_ACCESS_BIT_ARB;
        }
        if (c.release && wnd.ARB_context_flush_control) {
            setAttrib(attribs, GLX_CONTEXT_RELEASE_BEHAVIOR_ARB,
                      c.release == WND_RELEASE_BEHAVIOR_NONE ? GLX_CONTEXT_RELEASE_BEHAVIOR_NONE_ARB
                                                             : GLX_CONTEXT_RELEASE_BEHAVIOR_FLUSH_ARB);
        }
        if (c.noerror && wnd.ARB_create_context_no_error)
            setAttrib(attribs, GLX_CONTEXT_OPENGL_NO_ERROR_ARB, 1);
        // Version 1.0 is the default and is left unnamed, which allows the driver to return a
        // later compatible version. A wish for 3.3 adds the two pairs for 3 and 3.
        if (c.major != 1 || c.minor != 0) {
            setAttrib(attribs, GLX_CONTEXT_MAJOR_VERSION_ARB, c.major);
            setAttrib(attribs, GLX_CONTEXT_MINOR_VERSION_ARB, c.minor);
        }
        // Flags and mask are gathered first and written once, as several bits share one attribute.
        if (flags)
            setAttrib(attribs, GLX_CONTEXT_FLAGS_ARB, flags);
        if (mask)
            setAttrib(attribs, GLX_CONTEXT_PROFILE_MASK_ARB, mask);
        // A zero in the place of the next name ends the attribute list.
        attribs.push_back(0);
        window->context.handle =
            wnd.CreateContextAttribsARB(wnd.display, config, shareContext, True, attribs.data());
    } else {
        // The older call cannot name a version, so the driver chooses; wndRefreshContextAttribs
        // later refuses a context below the version asked for.
        window->context.handle = glXCreateNewContext(wnd.display, config, GLX_RGBA_TYPE, shareContext, True);
    }
    wndReleaseXErrors();
    if (!window->context.handle) {
        if (c.client == WND_OPENGL_ES_API)
            wndReportError(WND_VERSION_UNAVAILABLE, "GLX: Driver does not support OpenGL ES version %i.%i",
                           c.major, c.minor);
        else
            wndReportError(WND_VERSION_UNAVAILABLE, "GLX: Failed to create OpenGL context (X error %i)",
                           wnd.xerror);
        return false;
    }
    // The GLX window wraps the X window, must use the context's configuration, and is what binding
    // and swapping work on.
    window->context.drawable = glXCreateWindow(wnd.display, config, window->handle, nullptr);
    // The context handle is already stored in the window at this point; wndDestroyContext frees it
    // even without a drawable.
    if (!window->context.drawable) {
        wndReportError(WND_PLATFORM_ERROR, "GLX: Failed to create window");
        return false;
    }
    window->context.client = c.client;
    window->context.source = c.source;
    return true;
}

// Must run with the window's context current, both in GLX and in wndCurrentContext, because the GL
// queries and wndExtensionSupported work on the current one. False means that the context cannot
// be used or is older than requested.
bool wndRefreshContextAttribs(WndWindow* window, const WndContextConfig& c)
{
    WndContext& ctx = window->context;
    // GL returns null here when no context is current, among other failures.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) {
        wndReportError(WND_PLATFORM_ERROR, c.client == WND_OPENGL_API ? "OpenGL version string retrieval is broken"
                                                                      : "OpenGL ES version string retrieval is broken");
        return false;
    }
    // ES versions carry a prefix before the number, while desktop GL starts with it: "OpenGL ES
    // 3.2" is read from "3.2" on, and the client is set to what the driver reports.
    for (const char* prefix : {"OpenGL ES-CM ", "OpenGL ES-CL ", "OpenGL ES "}) {
        const size_t length = std::strlen(prefix);
        if (std::strncmp(version, prefix, length) == 0) {
            version += length;
            ctx.client = WND_OPENGL_ES_API;
            break;
        }
    }
    // Major and minor are required, the revision is optional: "4.6 (Core Profile)" gives two
    // numbers and passes. These fields must be set before the extension queries below, which
    // choose their method by the major number.
    if (std::sscanf(version, "%d.%d.%d", &ctx.major, &ctx.minor, &ctx.revision) < 2) {
        wndReportError(WND_PLATFORM_ERROR, ctx.client == WND_OPENGL_API ? "No version found in OpenGL version string"
                                                                        : "No version found in OpenGL ES version string");
        return false;
    }
    // Later versions are accepted: a wish for 3.3 is met by 4.1, since the minor counts only for
    // equal majors, but not by 3.2.
    if (ctx.major < c.major || (ctx.major == c.major && ctx.minor < c.minor)) {
        wndReportError(WND_VERSION_UNAVAILABLE,
                       ctx.client == WND_OPENGL_API ? "Requested OpenGL version %i.%i, got version %i.%i"
                                                    : "Requested OpenGL ES version %i.%i, got version %i.%i",
                       c.major, c.minor, ctx.major, ctx.minor);
        return false;
    }
    // wndExtensionSupported calls this function without testing the pointer for contexts from
    // version 3 on, so its absence has to stop things here.
    if (ctx.major >= 3) {
        if (!glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glGetStringi"))) {
            wndReportError(WND_PLATFORM_ERROR, "Entry point retrieval is broken");
            return false;
        }
    }
    // Context flags can be queried from OpenGL 3.0 on; for older contexts and ES these fields stay
    // as they were.
    if (ctx.client == WND_OPENGL_API && ctx.major >= 3) {
        GLint flags = 0;
        glGetIntegerv(GL_CONTEXT_FLAGS, &flags);
        ctx.forward = flags & GL_CONTEXT_FLAG_FORWARD_COMPATIBLE_BIT;
        // A driver may offer debug output without setting the flag, so a requested debug context
        // also counts when the extension is present.
        ctx.debug = (flags & GL_CONTEXT_FLAG_DEBUG_BIT) ||
                    (c.debug && wndExtensionSupported("GL_ARB_debug_output"));
        ctx.noerror = flags & GL_CONTEXT_FLAG_NO_ERROR_BIT_KHR;
        // Profiles began with 3.2. The major is at least 3 here, so 3.1 is left out while 4.0
        // passes by its major number.
        if (ctx.major > 3 || ctx.minor >= 2) {
            GLint mask = 0;
            glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &mask);
            // The mask decides first; when it names neither profile, the compatibility extension
            // settles it, and without that the profile field is left alone.
            if (mask & GL_CONTEXT_COMPATIBILITY_PROFILE_BIT)
                ctx.profile = WND_OPENGL_COMPAT_PROFILE;
            else if (mask & GL_CONTEXT_CORE_PROFILE_BIT)
                ctx.profile = WND_OPENGL_CORE_PROFILE;
            else if (wndExtensionSupported("GL_ARB_compatibility"))
                ctx.profile = WND_OPENGL_COMPAT_PROFILE;
        }
        if (wndExtensionSupported("GL_ARB_robustness")) {
            GLint strategy = 0;
            glGetIntegerv(GL_RESET_NOTIFICATION_STRATEGY_ARB, &strategy);
            // Any strategy other than losing the context is recorded as no notification.
            ctx.robustness = strategy == GL_LOSE_CONTEXT_ON_RESET_ARB ? WND_LOSE_CONTEXT_ON_RESET
                                                                      : WND_NO_RESET_NOTIFICATION;
        }
    }
    // Outside the desktop branch, as this extension exists for ES contexts too.
    if (wndExtensionSupported("GL_KHR_context_flush_control")) {
        GLint behavior = 0;
        glGetIntegerv(GL_CONTEXT_RELEASE_BEHAVIOR, &behavior);
        ctx.release = behavior == GL_NONE ? WND_RELEASE_BEHAVIOR_NONE : WND_RELEASE_BEHAVIOR_FLUSH;
    }
    // A new back buffer has undefined contents, so a cleared one is shown before the program
    // draws. The size is recorded as for any swap, which lets wndCanShowBackBufferPart compare
    // against it from the start.
    glClear(GL_COLOR_BUFFER_BIT);
    glXSwapBuffers(wnd.display, ctx.drawable);
    window->swappedWidth = window->width;
    window->swappedHeight = window->height;
    return true;
}

// Takes a window whose creation stopped halfway, as drawable and context are tested separately.
// Zeroing both makes a second call do nothing.
void wndDestroyContext(WndWindow* window)
{
    if (window->context.drawable)
        glXDestroyWindow(wnd.display, window->context.drawable);
    if (window->context.handle)
        glXDestroyContext(wnd.display, window->context.handle);
    window->context.drawable = 0;
    window->context.handle = nullptr;
}

// Null releases the current context. A window without a context is reported and changes nothing,
// so the one current before stays so.
void wndMakeContextCurrent(WndWindow* window)
{
    if (!wndStarted())
        return;
    if (window && !window->context.handle) {
        wndReportError(WND_NO_WINDOW_CONTEXT, "Cannot make current with a window that has no OpenGL context");
        return;
    }
    if (window) {
        if (!glXMakeContextCurrent(wnd.display, window->context.drawable, window->context.drawable,
                                   window->context.handle)) {
            wndReportError(WND_PLATFORM_ERROR, "GLX: Failed to make context current");
            // After a failed bind no window is recorded as current, and extension queries then
            // report an error.
            wndCurrentContext = nullptr;
            return;
        }
    } else if (!glXMakeContextCurrent(wnd.display, None, None, nullptr)) {
        wndReportError(WND_PLATFORM_ERROR, "GLX: Failed to clear current context");
        wndCurrentContext = nullptr;
        return;
    }
    // Recorded only once GLX has agreed, since wndExtensionSupported trusts this pointer to match
    // the bound context.
    wndCurrentContext = window;
}

WndWindow* wndGetCurrentContext()
{
    return wndStarted() ? wndCurrentContext : nullptr;
}

// The window must not be null. The swap itself goes through the window's own drawable, so the
// window need not be the one in wndCurrentContext.
void wndSwapBuffers(WndWindow* window)
{
    if (!wndStarted())
        return;
    if (!window->context.handle) {
        wndReportError(WND_NO_WINDOW_CONTEXT, "Cannot swap buffers of a window that has no OpenGL context");
        return;
    }
    glXSwapBuffers(wnd.display, window->context.drawable);
    // With 800 x 600 at the last swap and 1024 x 768 now, this swap marks the window damaged and
    // records the new size; the next one at that size leaves the mark alone.
    if (window->width != window->swappedWidth || window->height != window->swappedHeight) {
        window->damaged = true;
        window->swappedWidth = window->width;
        window->swappedHeight = window->height;
    }
}

// Asks for the copy extension and for a window unchanged in size since its last swap: after a
// resize a full swap has to come first. Null is allowed and gives false.
bool wndCanShowBackBufferPart(WndWindow* window)
{
    return wndStarted() && window && window->context.handle && wnd.CopySubBufferMESA &&
           window->width == window->swappedWidth && window->height == window->swappedHeight;
}

// Copies a rectangle of the back buffer to the screen without swapping, so the back buffer keeps
// its contents. As the extension defines it, x and y count from the window's lower left corner.
void wndShowBackBufferPart(WndWindow* window, int x, int y, int width, int height)
{
    if (!wndCanShowBackBufferPart(window)) {
        wndReportError(WND_API_UNAVAILABLE, "GLX: Cannot show a part of the window's back buffer");
        return;
    }
    // An empty rectangle is no error, but this is tested after the check above, so an unsuitable
    // window is reported even then.
    if (width <= 0 || height <= 0)
        return;
    wnd.CopySubBufferMESA(wnd.display, window->context.drawable, x, y, width, height);
    // The copy may wait in the connection's buffer, which a swap would have
    // sent: the screen shows it now.
    XFlush(wnd.display);
}

// Looks among the current context's GL extensions first and then among those of GLX, so one call
// serves both kinds of name. False also covers errors, which are reported separately.
bool wndExtensionSupported(const char* name)
{
    if (!wndStarted())
        return false;
    WndWindow* window = wndCurrentContext;
    if (!window) {
        wndReportError(WND_NO_CURRENT_CONTEXT, "Cannot query extension without a current OpenGL context");
        return false;
    }
    if (!name || *name == '\0') {
        wndReportError(WND_INVALID_VALUE, "Extension name is empty string");
        return false;
    }
    // From version 3 on, names are read one by one, because a core profile no longer gives the
    // single string. Whole names are compared, so no word search is needed.
    if (window->context.major >= 3) {
        auto getStringi = reinterpret_cast<PFNGLGETSTRINGIPROC>(
            glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glGetStringi")));
        GLint count = 0;
        glGetIntegerv(GL_NUM_EXTENSIONS, &count);
        for (GLint i = 0; i < count; ++i) {
            const char* extension = reinterpret_cast<const char*>(getStringi(GL_EXTENSIONS, i));
            if (!extension) {
                wndReportError(WND_PLATFORM_ERROR, "Extension string retrieval is broken");
                return false;
            }
            if (std::strcmp(extension, name) == 0)
                return true;
        }
    } else {
        // Older contexts give all names in one string, where inList keeps a longer name from
        // matching a shorter one.
        const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        if (!extensions) {
            wndReportError(WND_PLATFORM_ERROR, "Extension string retrieval is broken");
            return false;
        }
        if (inList(extensions, name))
            return true;
    }
    // Reached when GL does not list the name; this list belongs to the display and screen, not to
    // the context.
    return inList(glXQueryExtensionsString(wnd.display, wnd.screen), name);
}
