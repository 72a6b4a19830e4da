#pragma once

#include "installer/setup/SetupFiles.h"
#include "installer/skin/CSkinDialog.h"

#include <functional>
#include <memory>

class CCtrlDlg;
class CImageEx;
class DialogTimers;

// The installer's background: a per-pixel-alpha window showing the start,
// installing or finished picture and the strip under the custom options.
// It owns the animation clock and runs the control dialog over itself.
class CQuorvanSetupDlg : public CSkinDialog {
public:
    enum Timer { TIMER_OPEN_CONTROLS = 0, TIMER_ANIMATION = 1 };
    static constexpr float STRIP_WIDTH = 615.f;
    static constexpr float STRIP_HEIGHT = 109.f;
    static constexpr float STRIP_SECONDS = 0.12f;

    explicit CQuorvanSetupDlg(SetupFiles files);
    ~CQuorvanSetupDlg() override;

    bool OnInitDialog() override;
    // 0: once, opens the control dialog and runs it; 1: every 20 ms, moves
    // the animations on by 0.02 s.
    void onTimer(int id);
    // Closing the background closes the control dialog over it too.
    void onClose() override;
    void showInstallingPicture();
    void showFinishedPicture();
    // Discards every running animation, then slides the strip open or shut
    // over 0.12 s; `done` runs when the slide ends.
    void animateOptionsStrip(bool expand, std::function<void()> done);

    CCtrlDlg* controlDialog() const { return m_ctrl.get(); }
    CImageEx* optionsStrip() const { return m_strip; }
    DialogTimers* timers() const { return m_timers.get(); }

private:
    void showOnly(int imageId);

    SetupFiles m_files;
    std::unique_ptr<CCtrlDlg> m_ctrl;
    CImageEx* m_strip = nullptr;
    std::unique_ptr<DialogTimers> m_timers;
};
