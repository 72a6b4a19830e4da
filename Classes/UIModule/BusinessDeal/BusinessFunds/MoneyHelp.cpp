/*
 * Shows a single wrapped help text in a framed popup. init builds the whole content once, and the
 * close button and a window resize both end in hidePanel, which hides the popup and queues its
 * removal.
 */
#include "Classes/UIModule/BusinessDeal/BusinessFunds/MoneyHelp.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/BusinessDeal/BankPanelKit.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "engine/core/Ref.h"

using namespace engine;

MoneyHelp* MoneyHelp::create(const Color3B& colour, const Size& size)
{
    auto* help = new MoneyHelp();
    // A failed init makes this return null, so the caller never gets a half-built popup.
    return autoreleasedIf(help, help->init(colour, size));
}

bool MoneyHelp::init(const Color3B& colour, const Size& size)
{
    if (!initPanel(colour, size, true))
        return false;
    const float scale = Quorvan::UIScale;
    addTitle(Size(size.width, 30 * scale), "TransferFundsHelp", false, 14 * scale);
    if (addCloseButton([this](PanelButton*) { hidePanel(); }, kCloseTag) == nullptr)
        return false;
    setMaskShown(false);
    setAutoClose(false);
    setSwallowMode(kSwallowAll);
    LangLabelTTF* text = LangLabelTTF::create("BusinessMoneyHelp", Quorvan::MainFontFile, 14 * scale);
    if (text == nullptr)
        return false;
    text->setColor(BankPanelKit::skinColour(5));
    // Wraps the text 20 x scale from either side, 440 wide for a popup of 480 at scale 1; the
    // height of 0 leaves the number of lines open.
    text->setDimensions(size.width - 40 * scale, 0);
    text->setAlignment(TextHAlignment::LEFT, TextVAlignment::TOP);
    text->setAnchorPoint(Vec2(0.5f, 0.5f));
    text->setPosition(size.width / 2, size.height / 2);
    addChild(text);
    return true;
}

void MoneyHelp::hidePanel()
{
    PopuPanelBase::hidePanel();
    // The close button's callback may still be running here, so the popup is not removed on the
    // spot.
    BankPanelKit::removeNextFrameOnce(this, m_removing);
}

void MoneyHelp::onWindowResized(float /*width*/, float /*height*/)
{
    hidePanel();
}
