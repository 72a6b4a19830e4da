/*
 * Checks a requested context configuration for values that do not go together, and picks the
 * framebuffer configuration nearest to a wanted one. The two functions share no state. The check
 * reports the first problem it meets and returns false; the choice reports nothing and returns
 * null, which wndChooseVisual turns into an error.
 */
#include "engine/window/layer/LayerState.h"

#include <climits>

// Judges the numbers alone, without asking the driver: a version that passes here may still be
// refused when the context is created.
bool wndCheckContextConfig(const WndContextConfig& c)
{
    if (c.source != WND_NATIVE_CONTEXT_API && c.source != WND_EGL_CONTEXT_API) {
        wndReportError(WND_INVALID_ENUM, "Invalid context creation API %i", c.source);
        return false;
    }
    // Without a client API the version and the options below have no meaning and are not looked
    // at; the source has been checked all the same.
    if (c.client == WND_NO_API)
        return true;
    if (c.client == WND_OPENGL_API) {
        // Lets through 1.0 to 1.5, 2.0, 2.1 and 3.0 to 3.3. From major 4 on, any minor number that
        // is not negative passes, so later versions need no change here.
        if (c.major < 1 || c.minor < 0 || (c.major == 1 && c.minor > 5) ||
            (c.major == 2 && c.minor > 1) || (c.major == 3 && c.minor > 3)) {
            wndReportError(WND_INVALID_VALUE, "Invalid OpenGL version %i.%i", c.major, c.minor);
            return false;
        }
        // Zero asks for no particular profile and goes with any version; a core profile fails with
        // 3.1 and passes with 3.2.
        if (c.profile) {
            if (c.profile != WND_OPENGL_CORE_PROFILE && c.profile != WND_OPENGL_COMPAT_PROFILE) {
                wndReportError(WND_INVALID_ENUM, "Invalid OpenGL profile %i", c.profile);
                return false;
            }
            if (c.major <= 2 || (c.major == 3 && c.minor < 2)) {
                wndReportError(WND_INVALID_VALUE,
                               "Context profiles are only defined for OpenGL version 3.2 and above");
                return false;
            }
        }
        if (c.forward && c.major <= 2) {
            wndReportError(WND_INVALID_VALUE,
                           "Forward-compatibility is only defined for OpenGL version 3.0 and above");
            return false;
        }
    } else if (c.client == WND_OPENGL_ES_API) {
        // Lets through 1.0, 1.1 and 2.0, and from major 3 on any minor number that is not
        // negative.
        if (c.major < 1 || c.minor < 0 || (c.major == 1 && c.minor > 1) ||
            (c.major == 2 && c.minor > 0)) {
            wndReportError(WND_INVALID_VALUE, "Invalid OpenGL ES version %i.%i", c.major, c.minor);
            return false;
        }
    } else {
        wndReportError(WND_INVALID_ENUM, "Invalid client API %i", c.client);
        return false;
    }
    // Zero means no wish here, as it does for the release behaviour below.
    if (c.robustness && c.robustness != WND_NO_RESET_NOTIFICATION &&
        c.robustness != WND_LOSE_CONTEXT_ON_RESET) {
        wndReportError(WND_INVALID_ENUM, "Invalid context robustness mode %i", c.robustness);
        return false;
    }
    if (c.release && c.release != WND_RELEASE_BEHAVIOR_FLUSH && c.release != WND_RELEASE_BEHAVIOR_NONE) {
        wndReportError(WND_INVALID_ENUM, "Invalid context release behavior %i", c.release);
        return false;
    }
    return true;
}

namespace {

// Squared difference of a wanted size and an available one; -1 wants nothing.
int distance(int wanted, int available)
{
    if (wanted == -1)
        return 0;
    return (wanted - available) * (wanted - available);
}

} // namespace

// Ranks the candidates by missing features, then by colour difference, then by the other
// differences; a later criterion counts only when the earlier ones are equal. The result points
// into candidates, so it lasts no longer than that vector's elements; it is null when no candidate
// passes the two hard conditions.
const WndFramebufferConfig* wndChooseFramebufferConfig(const WndFramebufferConfig& desired,
                                                       const std::vector<WndFramebufferConfig>& candidates)
{
    int leastMissing = INT_MAX, leastColorDiff = INT_MAX, leastExtraDiff = INT_MAX;
    const WndFramebufferConfig* closest = nullptr;
    for (const WndFramebufferConfig& current : candidates) {
        // Stereo is required when wanted and tolerated when not, while double buffering has to
        // match in both directions.
        if (desired.stereo && !current.stereo)
            continue;
        if (desired.doublebuffer != current.doublebuffer)
            continue;

        // Counts what was asked for and is absent altogether: no depth buffer adds 1, and 1
        // auxiliary buffer where 4 are wanted adds 3. A feature that is present but too small
        // counts in the differences instead.
        int missing = 0;
        if (desired.alphaBits > 0 && current.alphaBits == 0)
            ++missing;
        if (desired.depthBits > 0 && current.depthBits == 0)
            ++missing;
        if (desired.stencilBits > 0 && current.stencilBits == 0)
            ++missing;
        if (desired.auxBuffers > 0 && current.auxBuffers < desired.auxBuffers)
            missing += desired.auxBuffers - current.auxBuffers;
        if (desired.samples > 0 && current.samples == 0)
            ++missing;

        // Squares make one large gap worse than several small ones: 5-6-5 bits against a wanted
        // 8-8-8 give 9 + 4 + 9 = 22.
        const int colorDiff = distance(desired.redBits, current.redBits) +
                              distance(desired.greenBits, current.greenBits) +
                              distance(desired.blueBits, current.blueBits);
        int extraDiff = distance(desired.alphaBits, current.alphaBits) +
                        distance(desired.depthBits, current.depthBits) +
                        distance(desired.stencilBits, current.stencilBits) +
                        distance(desired.accumRedBits, current.accumRedBits) +
                        distance(desired.accumGreenBits, current.accumGreenBits) +
                        distance(desired.accumBlueBits, current.accumBlueBits) +
                        distance(desired.accumAlphaBits, current.accumAlphaBits) +
                        distance(desired.samples, current.samples);
        // Weighs as much as a difference of one bit, so it mainly decides between otherwise equal
        // candidates.
        if (desired.sRGB && !current.sRGB)
            ++extraDiff;

        // Strictly less in each comparison, so of equal candidates the first in the list stays.
        const bool better = missing < leastMissing ||
                            (missing == leastMissing &&
                             (colorDiff < leastColorDiff ||
                              (colorDiff == leastColorDiff && extraDiff < leastExtraDiff)));
        if (better) {
            closest = &current;
            leastMissing = missing;
            leastColorDiff = colorDiff;
            leastExtraDiff = extraDiff;
        }
    }
    return closest;
}
