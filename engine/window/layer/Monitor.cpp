/*
 * Keeps the list of monitor records and answers questions about their place, mode and free space.
 * wndPollMonitors fills wnd.monitors, which owns the records, with the primary output first; other
 * code relies on that order when it takes the front entry. A record holds identity (name, physical
 * size, output) but no geometry: monitorArea asks the X server again at each query, so an area
 * follows a mode change without a new poll. Windows point to these records, so a poll carries
 * surviving ones over instead of replacing them.
 */
#include "engine/window/layer/LayerState.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>

namespace {

struct Area {
    int x = 0, y = 0, width = 0, height = 0;
};

// The monitor's area from its RandR output (the whole screen for the
// fallback monitor); empty when the output has no active mode.
Area monitorArea(const WndMonitor* monitor, WndVideoMode* mode)
{
    Area area;
    if (mode)
        *mode = WndVideoMode{};
    if (!monitor->output) {
        area.width = DisplayWidth(wnd.display, wnd.screen);
        area.height = DisplayHeight(wnd.display, wnd.screen);
    }
    // Each query needs the result of the one before, so a failure at any step leaves the later
    // pointers null and the area empty. What was obtained is freed below in reverse order.
    XRRScreenResources* resources = monitor->output ? XRRGetScreenResourcesCurrent(wnd.display, wnd.root) : nullptr;
    XRROutputInfo* output = resources ? XRRGetOutputInfo(wnd.display, resources, monitor->output) : nullptr;
    XRRCrtcInfo* crtc = output && output->crtc ? XRRGetCrtcInfo(wnd.display, resources, output->crtc) : nullptr;
    if (crtc) {
        area = {crtc->x, crtc->y, static_cast<int>(crtc->width), static_cast<int>(crtc->height)};
        if (crtc->rotation == RR_Rotate_90 || crtc->rotation == RR_Rotate_270)
            std::swap(area.width, area.height);
        if (mode) {
            for (int i = 0; i < resources->nmode; ++i) {
                const XRRModeInfo& info = resources->modes[i];
                // The refresh rate is the pixel clock over the pixels of a whole frame, blanking
                // included, rounded by adding 0.5: 148500000 / (2200 * 1125) gives 60. The totals
                // are tested first because a zero would divide by zero.
                if (info.id == crtc->mode && info.hTotal && info.vTotal)
                    mode->refreshRate = static_cast<int>(
                        static_cast<double>(info.dotClock) / (static_cast<double>(info.hTotal) * info.vTotal) + 0.5);
            }
        }
        XRRFreeCrtcInfo(crtc);
    }
    if (output)
        XRRFreeOutputInfo(output);
    if (resources)
        XRRFreeScreenResources(resources);
    if (mode) {
        mode->width = area.width;
        mode->height = area.height;
        // A 24-bit (or 32-bit) desktop splits its colour evenly.
        int depth = DefaultDepth(wnd.display, wnd.screen);
        // Depth 32 counts 8 bits that are not colour. What does not divide by three goes to green
        // first, then red: depth 16 gives 5 each with 1 left over, so red 5, green 6, blue 5.
        depth = depth == 32 ? 24 : depth;
        mode->redBits = mode->greenBits = mode->blueBits = depth / 3;
        if (depth % 3 >= 1)
            ++mode->greenBits;
        if (depth % 3 == 2)
            ++mode->redBits;
    }
    return area;
}

// Builds new records that the caller owns. Outputs that are disconnected or have no CRTC are left
// out, so with RandR the list can come back empty.
std::vector<WndMonitor*> enumerate()
{
    std::vector<WndMonitor*> monitors;
    if (wnd.randr) {
        XRRScreenResources* resources = XRRGetScreenResourcesCurrent(wnd.display, wnd.root);
        const RROutput primary = XRRGetOutputPrimary(wnd.display, wnd.root);
        for (int i = 0; resources && i < resources->noutput; ++i) {
            XRROutputInfo* info = XRRGetOutputInfo(wnd.display, resources, resources->outputs[i]);
            if (info && info->connection == RR_Connected && info->crtc) {
                auto* monitor = new WndMonitor;
                monitor->name = info->name;
                monitor->widthMM = static_cast<int>(info->mm_width);
                monitor->heightMM = static_cast<int>(info->mm_height);
                monitor->output = resources->outputs[i];
                // The primary goes to the front because wndGetPrimaryMonitor and the fallback of
                // wndMonitorAt take the first entry.
                if (monitor->output == primary)
                    monitors.insert(monitors.begin(), monitor);
                else
                    monitors.push_back(monitor);
            }
            if (info)
                XRRFreeOutputInfo(info);
        }
        if (resources)
            XRRFreeScreenResources(resources);
    }
    if (monitors.empty() && !wnd.randr) {
        // Without RandR the screen is the one monitor.
        auto* monitor = new WndMonitor;
        // The fixed name lets wndPollMonitors match this record to the one of the last poll and
        // keep it.
        monitor->name = "screen";
        monitor->widthMM = DisplayWidthMM(wnd.display, wnd.screen);
        monitor->heightMM = DisplayHeightMM(wnd.display, wnd.screen);
        monitors.push_back(monitor);
    }
    return monitors;
}

} // namespace

void wndPollMonitors()
{
    std::vector<WndMonitor*> found = enumerate();
    // Monitors that are still there keep their records (and their windows).
    for (WndMonitor*& monitor : found) {
        // The name decides whether a monitor is the same. The old record takes the new one's slot,
        // so pointers to it stay valid while the order follows the new enumeration. Its old slot
        // is set to null, which leaves just the vanished monitors for the next loop.
        for (WndMonitor*& old : wnd.monitors) {
            if (old && old->name == monitor->name) {
                delete monitor;
                monitor = old;
                old = nullptr;
                break;
            }
        }
    }
    for (WndMonitor* gone : wnd.monitors) {
        if (!gone)
            continue;
        // Windows leave the vanished monitor before its record is deleted, since
        // wndSetWindowMonitor still reads the record through window->monitor. They become windowed
        // at 0,0 in their present size.
        for (WndWindow* window = wnd.windowList; window; window = window->next) {
            if (window->monitor == gone) {
                int width, height;
                wndGetWindowSize(window, &width, &height);
                wndSetWindowMonitor(window, nullptr, 0, 0, width, height, -1);
            }
        }
        delete gone;
    }
    wnd.monitors = found;
}

// Windows are not told: a full-screen one must be destroyed before this, because releaseMonitor
// reads its window->monitor.
void wndFreeMonitors()
{
    for (WndMonitor* monitor : wnd.monitors)
        delete monitor;
    wnd.monitors.clear();
}

WndMonitor* wndGetPrimaryMonitor()
{
    if (!wndStarted() || wnd.monitors.empty())
        return nullptr;
    return wnd.monitors.front();
}

WndVideoMode wndGetVideoMode(WndMonitor* monitor)
{
    WndVideoMode mode{};
    if (wndStarted() && monitor)
        monitorArea(monitor, &mode);
    return mode;
}

// A null monitor stands for the whole screen. There is no wndStarted check, so the display must be
// open.
void wndGetMonitorArea(WndMonitor* monitor, int* x, int* y, int* width, int* height)
{
    Area area;
    if (monitor) {
        area = monitorArea(monitor, nullptr);
    } else {
        area.width = DisplayWidth(wnd.display, wnd.screen);
        area.height = DisplayHeight(wnd.display, wnd.screen);
    }
    *x = area.x;
    *y = area.y;
    *width = area.width;
    *height = area.height;
}

WndMonitor* wndMonitorAt(int x, int y)
{
    for (WndMonitor* monitor : wnd.monitors) {
        const Area a = monitorArea(monitor, nullptr);
        // Right and bottom edges are exclusive, so neighbours share no point: with two 1920-wide
        // monitors side by side, x = 1920 belongs to the second. A point outside them all gets the
        // first monitor.
        if (x >= a.x && y >= a.y && x < a.x + a.width && y < a.y + a.height)
            return monitor;
    }
    return wnd.monitors.empty() ? nullptr : wnd.monitors.front();
}

void wndGetWorkArea(WndMonitor* monitor, int* x, int* y, int* width, int* height)
{
    wndGetMonitorArea(monitor, x, y, width, height);
    // The desktop's work area (what its panels leave free) of the current
    // desktop, cut to this monitor: a panel on another monitor changes nothing.
    unsigned char* data = nullptr;
    long desktop = 0;
    if (wndGetWindowProperty(wnd.root, wnd.atoms.NET_CURRENT_DESKTOP, XA_CARDINAL, &data) >= 1)
        desktop = *reinterpret_cast<const long*>(data);
    if (data)
        XFree(data);
    const unsigned long count = wndGetWindowProperty(wnd.root, wnd.atoms.NET_WORKAREA, XA_CARDINAL, &data);
    // The property holds four values per desktop, so desktop 2 starts at index 8 and needs 12
    // values. If there are fewer, the monitor's full area stands.
    if (data && count >= static_cast<unsigned long>(desktop + 1) * 4) {
        const long* area = reinterpret_cast<const long*>(data) + desktop * 4;
        const int left = std::max<int>(*x, static_cast<int>(area[0]));
        const int top = std::max<int>(*y, static_cast<int>(area[1]));
        const int right = std::min<int>(*x + *width, static_cast<int>(area[0] + area[2]));
        const int bottom = std::min<int>(*y + *height, static_cast<int>(area[1] + area[3]));
        // An empty overlap also leaves the full area, so a caller does not get a negative size
        // from the cut.
        if (right > left && bottom > top) {
            *x = left;
            *y = top;
            *width = right - left;
            *height = bottom - top;
        }
    }
    if (data)
        XFree(data);
}
