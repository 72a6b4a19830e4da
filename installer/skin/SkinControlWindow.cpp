/*
 * Connects a control to its child window in both directions. Paint requests and events come in
 * from the window through the listener methods, pass the shared background and enabled checks, and
 * go on to the control's own paint and handleEvent. Notices go out through the window to its
 * owner, and are dropped while there is no window. Pictures are held in role pointers that are
 * loaded and released through the resource manager.
 */
#include "installer/skin/SkinControlWindow.h"

#include "installer/skin/CImageEx.h"
#include "installer/skin/CMemoryDC.h"
#include "installer/skin/CSkinResourceManager.h"

#include <tinyxml2.h>

bool SkinControlWindow::createControlWindow(SkinWindow* parent)
{
    window = SkinWindow::createChild(parent, this);
    return window != nullptr;
}

void SkinControlWindow::onControlPaint(cairo_t* target)
{
    CMemoryDC memory(target, SkinRect{0, 0, clientWidth(), clientHeight()});
    if (memory.context() == nullptr)
        return;
    // The background goes in first because paint draws over it.
    drawParentBackground(window.get(), memory.context());
    paint(memory.context());
}

void SkinControlWindow::onControlEvent(const SkinEvent& event)
{
    // A disabled window takes no pointer or keyboard input.
    const bool input = event.type != SkinEvent::FOCUS_IN && event.type != SkinEvent::FOCUS_OUT &&
                       event.type != SkinEvent::TIMER && event.type != SkinEvent::SIZE;
    // Focus, timer and size events still reach a disabled control, so its focus state and layout
    // can keep up.
    if (input && window && !window->isEnabled())
        return;
    handleEvent(event);
}

void SkinControlWindow::handleEvent(const SkinEvent&) {}

// Before the window exists the size from the layout stands in.
int SkinControlWindow::clientWidth() const { return window ? window->clientWidth() : width; }

int SkinControlWindow::clientHeight() const { return window ? window->clientHeight() : height; }

void SkinControlWindow::loadImage(CImageEx*& role, const std::string& path)
{
    CSkinResourceManager::getInstance().releaseImage(role);
    role = CSkinResourceManager::getInstance().loadImage(path);
}

void SkinControlWindow::releaseImage(CImageEx*& role) { CSkinResourceManager::getInstance().releaseImage(role); }

void SkinControlWindow::readImageElement(const tinyxml2::XMLElement* element, CImageEx*& role)
{
    for (const tinyxml2::XMLAttribute* attribute = element->FirstAttribute(); attribute != nullptr;
         attribute = attribute->Next()) {
        const std::string name = attribute->Name();
        if (name == "value") {
            loadImage(role, attribute->Value());
        } else if (name == "ninepart" && role != nullptr) {
            // A "ninepart" written before "value" is applied to whatever picture the role held
            // earlier, not to the new one.
            int insets[4] = {};
            readSkinNumbers(attribute->Value(), insets, 4);
            role->setNinePart(insets[0], insets[1], insets[2], insets[3]);
        }
    }
}

void SkinControlWindow::repaint()
{
    if (!window)
        return;
    window->invalidate();
    window->update();
}

bool SkinControlWindow::trackHover()
{
    // Further moves answer false until endHover, so a caller can repaint once on entry instead of
    // on every move.
    if (m_tracking)
        return false;
    m_tracking = true;
    m_hovered = true;
    return true;
}

void SkinControlWindow::endHover()
{
    m_tracking = false;
    m_hovered = false;
}

void SkinControlWindow::sendCommand()
{
    if (window)
        window->notifyOwner(SkinNotice{SkinNotice::COMMAND, 0, window->id(), 0});
}

void SkinControlWindow::sendNotify(int code)
{
    if (window)
        window->notifyOwner(SkinNotice{SkinNotice::NOTIFY, 0, window->id(), code});
}

void SkinControlWindow::postMessage(int message, long wParam, long lParam)
{
    // Unlike the command and notify notices this one carries no control id: wParam takes the id's
    // place.
    if (window)
        window->notifyOwner(SkinNotice{SkinNotice::MESSAGE, message, wParam, lParam});
}
