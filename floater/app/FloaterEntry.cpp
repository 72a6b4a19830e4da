#include "floater/app/FloaterEntry.h"

#include "engine/core/Log.h"
#include "engine/window/layer/WindowLayer.h"
#include "floater/app/FloaterConfig.h"
#include "floater/app/FloaterScreenLabels.h"
#include "floater/data/CHandleMsg.h"
#include "floater/data/NewsManager.h"
#include "floater/ui/BorderDialog.h"
#include "floater/ui/DpiFactor.h"
#include "floater/ui/KitLayerWindow.h"
#include "floater/ui/MainFrame.h"
#include "floater/ui/MainProgramLink.h"
#include "floater/ui/NewsDialog.h"
#include "floater/ui/SkinArchive.h"
#include "floater/ui/TrayMenu.h"
#include "floater/util/FileUtilsWin32.h"
#include "os/DescriptorWait.h"
#include "os/InstanceLock.h"
#include "os/MessageBox.h"
#include "os/MessageChannel.h"
#include "os/TrayIcon.h"
#include "os/WakeSignal.h"
#include "os/WindowClasses.h"

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <memory>
#include <vector>

namespace {

// The longest sleep of the loop when no timer runs.
constexpr int64_t kLongestWaitMs = 1000;

std::unique_ptr<floater::kit::KitWindow> makeNewsWindow(floater::kit::PaintManager* manager)
{
    return std::make_unique<floater::kit::KitLayerWindow>(NewsDialog::kWindowClass, "NewsDialog", manager);
}

std::unique_ptr<floater::kit::KitWindow> makeStripWindow(floater::kit::PaintManager* sizing)
{
    return std::make_unique<floater::kit::KitLayerWindow>(BorderDialog::kWindowClass, "", sizing);
}

std::unique_ptr<floater::kit::KitWindow> makeMenuWindow(floater::kit::PaintManager* manager)
{
    return std::make_unique<floater::kit::KitLayerWindow>(TrayMenu::kWindowClass, "", manager);
}

int64_t nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void runWindow(float dpiFactor)
{
    MainProgramLink mainProgram;
    MainFrame frame(dpiFactor, &mainProgram, makeNewsWindow, makeStripWindow);
    auto window = std::make_unique<floater::kit::KitLayerWindow>(MainFrame::kWindowClass, "Quorvan",
                                                                &frame.paintManager());
    if (!window->isValid())
        return;
    mainProgram.setFloaterWindow(wndGetNativeWindow(window->handle()));
    window->setMoveEndHandler([&frame](int x, int y) { frame.dockToEdge(x, y); });
    window->setHitTestHandler([&frame] { frame.onPointerOver(); });
    frame.setWindow(std::move(window));
    frame.placeWindow();
    frame.window()->show();

    os::TrayIcon tray;
    if (!frame.createTrayIcon(&tray, makeMenuWindow))
        engine::log("QuorvanFloater: no system tray runs; the icon waits for one");

    os::MessageChannel channel;
    channel.open(os::FLOATER_WINDOW_CLASS, [&](const os::ChannelMessage& message) -> int64_t {
        if (message.kind != os::ChannelMessage::Kind::Window)
            return 0;
        if (message.id == os::BRING_FORWARD_MESSAGE) {
            if (frame.window())
                frame.window()->show();
            return 0;
        }
        frame.handleCustomMessage(message.id);
        if (frame.isClosed()) {
            // Answered only now, so that a sender that waits knows the
            // floater has gone.
            frame.destroyWindows();
            channel.close();
        }
        return 0;
    });

    // The loop sleeps until input, a message of the main program, the tray
    // or the windows' next timer is due: at rest the floater costs nothing
    // but its timers.
    int64_t last = nowMs();
    const FloaterScreenLabels screenLabels;
    os::WakeSignal& arrivals = os::WakeSignal::ofMainLoop();
    while (!frame.isClosed()) {
        wndPollEvents();
        channel.poll();
        tray.poll();
        if (arrivals.drain())
            frame.pumpArrivals();
        const int64_t now = nowMs();
        if (!frame.isClosed()) {
            frame.advance(now - last);
            last = now;
            screenLabels.answer(frame);
        }
        if (frame.isClosed() || wndEventsWaiting())
            continue;
        const int64_t due = frame.untilNextTimer();
        std::vector<int> descriptors{arrivals.descriptor(), tray.fd()};
        channel.addDescriptors(descriptors);
        wndAddEventDescriptors(descriptors);
        os::waitForDescriptors(descriptors, static_cast<int>(due < 0 ? kLongestWaitMs : std::min(due, kLongestWaitMs)));
    }
    frame.destroyWindows();
    channel.close();
}

}  // namespace

int floaterWinMain()
{
    os::InstanceLock lock("quorvanFloater");
    if (!lock.held()) {
        os::showMessageBox("QuorvanFloater已经在运行.", "QuorvanFloater");
        return 0;
    }
    // Its windows are small: Mesa's software rasteriser would wake a thread
    // per core for each of their draws, which costs more than it saves.
    // Unless the environment gives a count, it draws on the window's
    // thread. Read when the driver starts.
    setenv("LP_NUM_THREADS", "0", 0);
    if (!wndInit())
        return 0;
    const std::string folder = FileUtilsWin32::getInstance()->getAppPath();
    // Without it the list of quote gateways is asked for at the default
    // host; the window works all the same.
    loadFloaterConfiguration(folder);
    floater::kit::SkinArchive::open(folder + "floater_skin.zip");
    runWindow(floater::kit::readDpiFactor());
    floater::CHandleMsg::destroyInstance();
    NewsManager::destroyInstance();
    floater::kit::SkinArchive::close();
    wndTerminate();
    return 0;
}
