#pragma once

#include "installer/skin/ISkinControl.h"
#include "installer/skin/SkinWindow.h"

#include <cairo.h>

#include <string>

class CImageEx;

// What the skinned controls share beyond ISkinControl: a child window that
// paints through the control and hands it its input, the pictures it loads
// by role, hover tracking and the notices to the dialog.
class SkinControlWindow : public ISkinControl, public SkinControlListener {
public:
    bool createControlWindow(SkinWindow* parent) override;

    // Paints the client area off-screen: the parent's background under a
    // transparent control, then paint().
    void onControlPaint(cairo_t* target) override;
    void onControlEvent(const SkinEvent& event) override;

    // The control's own picture of its client area, origin at its top-left.
    virtual void paint(cairo_t* target) = 0;

    int clientWidth() const;
    int clientHeight() const;
    bool hovered() const { return m_hovered; }
    // Repaints at once.
    void repaint();

protected:
    // The input the control answers; the base answers nothing.
    virtual void handleEvent(const SkinEvent& event);

    // Releases the picture the role holds and loads the one at the path; a
    // failed load leaves the role empty.
    static void loadImage(CImageEx*& role, const std::string& path);
    static void releaseImage(CImageEx*& role);
    // A child element of "value" (the picture) and "ninepart" (its insets,
    // effective only after the picture), read in document order.
    static void readImageElement(const tinyxml2::XMLElement* element, CImageEx*& role);

    // The first move over the control starts hover tracking; true when the
    // hovered flag was set by it.
    bool trackHover();
    // Leave: hover and tracking end.
    void endHover();

    // The control's id as a command to its dialog.
    void sendCommand();
    void sendNotify(int code);
    void postMessage(int message, long wParam, long lParam);

    bool m_hovered = false;
    bool m_tracking = false;
};
