/*
 * Lets the user pick one of two account classes and then opens the account panel for that pick.
 * init builds two picture buttons and a confirm button, which all report to onButton together with
 * the close button. The choice is held twice, as the hover lock on the two buttons and as
 * m_choice, and the two must change together. Confirming hides this popup and passes m_choice on.
 */
#include "Classes/UIModule/BusinessOpen/BusinessOpenSelect.h"
#include "Classes/UIModule/BusinessOpen/SinglePopup.h"

#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/BusinessDeal/BankPanelKit.h"
#include "Classes/UIModule/BusinessOpen/BusinessOpenAccountPanel.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "engine/core/Ref.h"

using namespace engine;
using namespace BankPanelKit;

BusinessOpenSelect* BusinessOpenSelect::s_instance = nullptr;

namespace {

constexpr float kWidth = 410;
constexpr float kHeight = 242;

} // namespace

void BusinessOpenSelect::openPanel()
{
    openSinglePopup(s_instance);
}

BusinessOpenSelect::~BusinessOpenSelect()
{
    // The pointer is cleared only if it still refers to this object, so a late destruction cannot
    // wipe out the record of another instance.
    if (s_instance == this)
        s_instance = nullptr;
}

bool BusinessOpenSelect::init()
{
    const float scale = Quorvan::UIScale;
    const Size size(kWidth * scale, kHeight * scale);
    if (!initPanel(skinColour(7), size, true))
        return false;
    setAutoClose(true);
    setSwallowMode(kSwallowAll);
    addTitle(Size(size.width, 30 * scale), "businessOpenSelect", false, 14 * scale);
    if (addCloseButton([this](PanelButton* button) { onButton(button); }, kCloseTag) == nullptr)
        return false;
    m_firstClass = addChoice("businessOpen_FCN.png", "businessOpen_FCS.png", kFirstClassTag, 105 * scale);
    // Mirrors the first button: at scale 1 the centres lie at 105 and 410 - 105 = 305.
    m_secondClass = addChoice("businessOpen_SCN.png", "businessOpen_SCS.png", kSecondClassTag,
                              size.width - 105 * scale);
    if (m_firstClass == nullptr || m_secondClass == nullptr)
        return false;
    // Matches the initial m_choice of 1; changing one of these defaults means changing the other.
    m_firstClass->setHoverLocked(true);
    PanelButton* confirm = captionedButton(skinColour(4), Size(size.width - 30 * scale, 36 * scale), "ok",
                                           14 * scale, Color3B::WHITE, kConfirmTag);
    if (confirm == nullptr)
        return false;
    confirm->setPosition(size.width / 2, 48 * scale);
    confirm->clickCallback = [this](PanelButton* button) { onButton(button); };
    addChildButton(confirm);
    addChild(confirm);
    applySkin();
    return true;
}

PanelButton* BusinessOpenSelect::addChoice(const char* normal, const char* selected, int tag, float x)
{
    PanelButton* button = PanelButton::create(normal, selected);
    if (button == nullptr)
        return nullptr;
    button->setTag(tag);
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    button->setPosition(x, 142 * Quorvan::UIScale);
    button->clickCallback = [this](PanelButton* pressed) { onButton(pressed); };
    addChildButton(button);
    addChild(button);
    return button;
}

void BusinessOpenSelect::hide()
{
    BusinessPanelBase::hide();
    // hide can run inside the click callback of a child button. Leaving the removal to the next
    // frame keeps that button alive until its callback has returned.
    removeNextFrameOnce(this, m_removing);
}

// Pressing the other choice takes it; pressing the chosen one switches to the
// other, so exactly one is chosen at any time.
void BusinessOpenSelect::onButton(PanelButton* button)
{
    if (button == nullptr)
        return;
    playHover();
    switch (button->getTag()) {
    case kFirstClassTag: {
        // The old lock state decides both buttons. On a fresh popup the first class is locked, so
        // pressing it gives before = true: it unlocks, the second locks and m_choice becomes 0.
        // Pressing it once more brings back 1.
        const bool before = m_firstClass->isHoverLocked();
        m_firstClass->setHoverLocked(!before);
        m_secondClass->setHoverLocked(before);
        m_choice = before ? 0 : 1;
        break;
    }
    case kSecondClassTag: {
        const bool before = m_secondClass->isHoverLocked();
        m_secondClass->setHoverLocked(!before);
        m_firstClass->setHoverLocked(before);
        m_choice = before ? 1 : 0;
        break;
    }
    case kConfirmTag: {
        // Copied before hide, so the value handed on does not depend on the state of a popup that
        // is being taken down.
        const uint8_t choice = m_choice;
        hide();
        BusinessOpenAccountPanel::openPanel(choice);
        break;
    }
    case kCloseTag:
        hide();
        break;
    default:
        break;
    }
}
