#include "Classes/WorldScene.h"

#include "Classes/BottomPanel.h"
#include "Classes/CaptureKline.h"
#include "Classes/UIModule/GeneralModule/InputDrawingTextPanel.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "Classes/UIModule/PopuPanel/PopuMenu.h"
#include "Classes/WorldNeighbours.h"
#include "engine/core/ChangeMark.h"
#include "engine/director/Director.h"
#include "engine/window/GLViewImpl.h"

namespace {

bool isShift(int key)
{
    return key == WorldScene::kLeftShiftKey || key == WorldScene::kRightShiftKey;
}

bool isCtrl(int key)
{
    return key == WorldScene::kLeftCtrlKey || key == WorldScene::kRightCtrlKey;
}

void tellDrawingTools(bool shiftDown)
{
    if (WorldNeighbours::shiftKeyDown)
        WorldNeighbours::shiftKeyDown(shiftDown);
}

}  // namespace

void WorldScene::onCloseRequest()
{
    if (m_exitDialog == nullptr)
        confirmExit();
    else
        onCloseDialogResult(0);
}

bool WorldScene::closeTopOnEscape()
{
    PopuPanelBase* light = nullptr;
    const std::vector<PopuPanelBase*>& open = PopuPanelBase::getOpenPopups();
    if (PopuMenu::closeOpenMenu()) {
        // The popup under the menu stays for the next press.
    } else if ((light = PopuPanelBase::getOutsideClosingOnTop()) != nullptr) {
        // One that a press outside closes (the about panel, the candle
        // colours) holds the scene's keys too: Esc dismisses it as that
        // press would.
        light->dismissAsOutside();
    } else if (open.empty()) {
        return false;
    } else if (open.front()->isEscEnabled()) {
        // It closes itself when the key is released.
        return true;
    } else {
        open.front()->hidePanel();
    }
    PopuPanelBase::setEscReleaseSpent(true);
    return true;
}

void WorldScene::onKeyPressed(engine::EventKeyboard::KeyCode code, engine::Event* /*event*/)
{
    const int key = int(code);
    if (key == kEscapeKey)
        PopuPanelBase::setEscReleaseSpent(false);
    // A menu or a popup over the scene takes Esc first, also while the
    // popup holds the scene's input; the exit dialog is closed by the scene.
    if (key == kEscapeKey && m_keysEnabled && !m_shiftHeld && m_exitDialog == nullptr && closeTopOnEscape()) {
        m_heldKey = kNoKey;
        return;
    }
    if (!acceptsKeys())
        return;
    ChartWindows* charts = WorldNeighbours::charts();
    // With Shift held the next key picks a drawing tool, or F12 the capture
    // tool.
    if (m_shiftHeld) {
        if (key == kF12Key)
            CaptureKline::launchOnSelectedPane();
        else if (charts != nullptr && (m_drawingTextInput == nullptr || !m_drawingTextInput->isVisible()))
            charts->onDrawingToolKey(key);
        return;
    }
    m_shiftHeld = isShift(key);
    tellDrawingTools(m_shiftHeld);
    m_heldKey = key;
    bool toPane = true;
    if (key == kEscapeKey) {
        auto* window = dynamic_cast<engine::GLViewImpl*>(m_director->getOpenGLView());
        if (window != nullptr && window->isFullMonitor() && m_bottomBar != nullptr)
            m_bottomBar->toggleFullScreen();
        onCloseRequest();
        m_heldKey = kNoKey;
    } else if (m_ctrlHeld && key == kKeyA) {
        if (m_topBar != nullptr)
            m_topBar->showAddSymbolPanel();
        toPane = false;
    } else if (m_ctrlHeld && key == kKeyC) {
        if (charts != nullptr)
            charts->copyChartInfo();
    } else if (m_ctrlHeld && key == kKeyP) {
        if (charts != nullptr)
            charts->captureSelectedWindow();
        toPane = false;
    } else if (m_ctrlHeld && key == kKeyS && charts != nullptr && charts->getCurrentChartWindow() != nullptr) {
        charts->exportSelectedCsv();
        m_heldKey = kNoKey;
    }
    // Any other key ends the Ctrl state: Ctrl+A, then A, adds once.
    m_ctrlHeld = isCtrl(key);
    if (toPane && charts != nullptr)
        charts->onKey(key, 0);
}

void WorldScene::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* /*event*/)
{
    const int key = int(code);
    // The popups heard this key-up before the scene.
    if (key == kEscapeKey)
        PopuPanelBase::setEscReleaseSpent(false);
    if (isShift(key))
        m_shiftHeld = false;
    if (isCtrl(key))
        m_ctrlHeld = false;
    tellDrawingTools(m_shiftHeld);
    if (key == m_heldKey)
        m_heldKey = kNoKey;
}

void WorldScene::update(float /*delta*/)
{
    if (!m_inputEnabled || m_heldKey == kNoKey)
        return;
    engine::ChangeMark::mark();
    onHeldKey(m_heldKey);
}

void WorldScene::onHeldKey(int key)
{
    ChartWindows* charts = WorldNeighbours::charts();
    if (charts == nullptr)
        return;
    switch (key) {
    case kLeftArrowKey:
        charts->onViewAction(1);
        return;
    case kRightArrowKey:
        charts->onViewAction(2);
        return;
    case kUpArrowKey:
        charts->onViewAction(3);
        return;
    case kDownArrowKey:
        charts->onViewAction(0);
        return;
    case kDigit0Key:
        if (charts->countShownWindows() > 1)
            setFullScreenWindow(charts->getCurrentChartWindow());
        m_heldKey = kNoKey;
        return;
    default:
        break;
    }
    if (key > kDigit0Key && key <= kDigit9Key) {
        // Digit 1 is the first tab.
        if (ChartPane* pane = charts->getShownWindow(key - kDigit0Key - 1))
            setFullScreenWindow(pane);
        m_heldKey = kNoKey;
    }
}
