/*
 * Puts the texts that the floater's windows show into a file whenever an ask file appears. The
 * environment is read once, at construction; after that answer is called over and over and returns
 * early unless the ask is there. describe takes the main window, the news popup and the tray menu
 * in turn, and visit descends each window's control tree, narrowing the clip rectangle at every
 * level.
 */
#include "floater/app/FloaterScreenLabels.h"

#include "floater/ui/Container.h"
#include "floater/ui/KitWindow.h"
#include "floater/ui/MainFrame.h"
#include "floater/ui/NewsDialog.h"
#include "floater/ui/PaintManager.h"
#include "floater/ui/TrayMenu.h"
#include "floater/util/TextConversion.h"
#include "os/LabelLine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using floater::kit::Container;
using floater::kit::Control;
using floater::kit::KitRect;
using floater::kit::KitWindow;
using floater::kit::PaintManager;

// Rectangles that do not meet come back with a negative width or height, which visit takes as
// nothing to show. Spans 0 to 10 and 20 to 30 give left 20 and right 10.
KitRect cut(const KitRect& a, const KitRect& b)
{
    return KitRect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                   std::min(a.bottom, b.bottom)};
}

void writeBox(std::ostream& out, const KitRect& box)
{
    out << box.left << '\t' << box.top << '\t' << box.width() << '\t' << box.height();
}

// The visible controls with a text, cut to what their containers show, in
// the order they are drawn.
void visit(const Control& control, const KitRect& clip, const KitRect& frame, const char* windowClass,
           std::ostream& out)
{
    if (!control.isVisible())
        return;
    const KitRect& pos = control.getPos();
    // Control positions count from the window's corner, so a control at left 10 in a window at 300
    // lies at 310 on the screen.
    const KitRect onScreen{pos.left + frame.left, pos.top + frame.top, pos.right + frame.left,
                           pos.bottom + frame.top};
    const KitRect shown = cut(onScreen, clip);
    // A control that is clipped away entirely ends the descent, so its items are not looked at
    // either.
    if (shown.width() <= 0 || shown.height() <= 0)
        return;
    if (!control.getText().empty()) {
        char colour[8];
        // The mask drops the top byte, so there are never more than six hex digits and the text
        // with its end fits the buffer.
        std::snprintf(colour, sizeof colour, "%06x", control.getTextColor() & 0xFFFFFFu);
        writeBox(out, shown);
        out << '\t' << colour << '\t';
        writeBox(out, frame);
        out << '\t' << windowClass << "\t-1\t" << os::labelLineText(wideToUtf8(control.getText())) << '\n';
    }
    // Items get the cut rectangle as their clip, so none can reach beyond any of its ancestors.
    // They follow their container's own line, in index order.
    if (const auto* container = dynamic_cast<const Container*>(&control))
        for (int i = 0; i < container->getCount(); ++i)
            if (const Control* item = container->getItemAt(i))
                visit(*item, shown, frame, windowClass, out);
}

void describeWindow(const KitWindow* window, PaintManager& manager, const char* windowClass, std::ostream& out)
{
    KitRect frame;
    if (window == nullptr || manager.getRoot() == nullptr || !window->getWindowRect(&frame))
        return;
    visit(*manager.getRoot(), frame, frame, windowClass, out);
}

}  // namespace

FloaterScreenLabels::FloaterScreenLabels()
{
    if (const char* file = std::getenv("QUORVAN_SCREEN_LABELS"))
        m_file = file;
}

void FloaterScreenLabels::answer(MainFrame& frame) const
{
    if (m_file.empty())
        return;
    const std::string ask = m_file + ".floater.ask";
    if (!std::ifstream(ask).good())
        return;
    // The stream is a temporary that closes at the end of this statement. The ask goes only
    // afterwards, so whoever waits for it to vanish finds the whole answer.
    std::ofstream(m_file + ".floater", std::ios::trunc) << describe(frame);
    std::remove(ask.c_str());
}

std::string FloaterScreenLabels::describe(MainFrame& frame)
{
    std::ostringstream out;
    describeWindow(frame.window(), frame.paintManager(), "QuorvanFloater", out);
    if (NewsDialog* news = frame.newsPopup())
        describeWindow(news->window(), news->paintManager(), "NewsDialog", out);
    if (TrayMenu* menu = frame.trayMenu())
        describeWindow(menu->window(), menu->paintManager(), "TrayMenu", out);
    return out.str();
}
