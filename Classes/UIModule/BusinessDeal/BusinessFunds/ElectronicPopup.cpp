/*
 * Gives the derived popups a common frame and a common end: initPopup builds the title, close
 * button and mask, and both the close button and a window resize lead to hidePanel.
 */
#include "Classes/UIModule/BusinessDeal/BusinessFunds/ElectronicPopup.h"

#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/BusinessDeal/BankPanelKit.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"

using namespace engine;

bool ElectronicPopup::initPopup(const Color3B& colour, const Size& size, const std::string& titleKey, int closeTag)
{
    if (!initPanel(colour, size, true))
        return false;
    const float scale = Quorvan::UIScale;
    addTitle(Size(size.width, 30 * scale), titleKey, false, 14 * scale);
    auto close = [this](PanelButton* button) {
        if (BankPanelKit::takePress(button))
            hidePanel();
    };
    if (addCloseButton(close, closeTag) == nullptr)
        return false;
    setMaskShown(true);
    return true;
}

void ElectronicPopup::hidePanel()
{
    PopuPanelBase::hidePanel();
    // Removal waits a frame because the hide can come from the popup's own close button, whose
    // callback is still running; m_removing marks a removal already queued.
    BankPanelKit::removeNextFrameOnce(this, m_removing);
}

void ElectronicPopup::onWindowResized(float /*width*/, float /*height*/)
{
    hidePanel();
}

bool ElectronicPopup::hostOnPopupLayer(Node* popup)
{
    return BankPanelKit::hostPopup(popup);
}
