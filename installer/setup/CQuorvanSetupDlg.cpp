/*
 * Shows the installer's pictures and drives their animations from a timer, which keeps running
 * while the control dialog is open above. That dialog is created and run from inside a timer call,
 * and it calls back here to switch pictures and slide the options strip.
 */
#include "installer/setup/CQuorvanSetupDlg.h"

#include "installer/InstallWorker.h"
#include "installer/setup/CCtrlDlg.h"
#include "installer/setup/DialogTimers.h"
#include "installer/skin/ActionList.h"
#include "installer/skin/CImageEx.h"

CQuorvanSetupDlg::CQuorvanSetupDlg(SetupFiles files)
    : CSkinDialog(files.scratchFolder, "Quorvan.xml"), m_files(std::move(files))
{
}

CQuorvanSetupDlg::~CQuorvanSetupDlg()
{
    // The slides point at this dialog's pictures.
    discardAllActions(actionList());
    m_ctrl.reset();
    m_timers.reset();
}

bool CQuorvanSetupDlg::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    if (SkinWindow* own = skinWindow()) {
        own->setText(std::string(installer::kProductName) + " " + installer::kProductVersion + "安装");
        m_timers = std::make_unique<DialogTimers>(own, [this](int id) { onTimer(id); });
        // Opening the controls from a timer lets this dialog finish its own setup first.
        m_timers->setTimer(TIMER_OPEN_CONTROLS, 1);
        m_timers->setTimer(TIMER_ANIMATION, 20);
    }
    if (SkinImageRecord* strip = findImage(2)) {
        m_strip = strip->image;
        // The strip starts at height 0, which is its closed state.
        if (m_strip)
            m_strip->setSize(m_strip->getWidth(), 0.f);
    }
    return true;
}

void CQuorvanSetupDlg::onTimer(int id)
{
    if (id == TIMER_OPEN_CONTROLS) {
        // Stopped before runModal, whose nested event loop could deliver this timer again and
        // replace the running control dialog.
        m_timers->killTimer(TIMER_OPEN_CONTROLS);
        m_ctrl = std::make_unique<CCtrlDlg>(this, m_files);
        if (m_ctrl->create())
            m_ctrl->runModal();
    } else if (id == TIMER_ANIMATION) {
        stepAllActions(actionList(), 0.02f, skinWindow());
    }
}

void CQuorvanSetupDlg::onClose()
{
    // closeBoth ends this dialog too, through the control dialog's pointer back to it.
    if (m_ctrl)
        m_ctrl->closeBoth();
    else
        CSkinDialog::onClose();
}

// The strip is picture 2, so switching to picture 3 or 4 hides it as well.
void CQuorvanSetupDlg::showOnly(int imageId)
{
    for (int id = 1; id <= 4; ++id)
        if (SkinImageRecord* record = findImage(id))
            record->visible = id == imageId;
    if (skinWindow())
        skinWindow()->invalidate();
}

void CQuorvanSetupDlg::showInstallingPicture() { showOnly(4); }

void CQuorvanSetupDlg::showFinishedPicture()
{
    showOnly(3);
    if (skinWindow())
        skinWindow()->update();
}

void CQuorvanSetupDlg::animateOptionsStrip(bool expand, std::function<void()> done)
{
    discardAllActions(actionList());
    if (m_strip == nullptr) {
        // Without the strip's picture the slide is over at once.
        if (done)
            done();
        return;
    }
    scaleTo(m_strip, std::move(done), STRIP_SECONDS, STRIP_WIDTH, expand ? STRIP_HEIGHT : 0.f);
}
