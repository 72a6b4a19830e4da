/*
 * Readies the account-opening popups for a test and gives the tests short ways to drive and
 * inspect them. Each test starts with the bank scene up, the popups' pictures loaded and the
 * opening state wiped, and ends with the same wipe after the popups have gone. In between, a test
 * posts the events that the bank's replies would raise and looks up the resulting form, button or
 * notice.
 */
#pragma once

#include "Classes/UIModule/BusinessDeal/BankPanelFixture.h"

#include "Classes/DataBase/CustomEvents.h"
#include "Classes/ResourcesMgr.h"
#include "Classes/UIModule/GeneralModule/PackEnvironment.h"
#include "Classes/UIModule/BusinessOpen/BusinessOpen.h"
#include "Classes/UIModule/BusinessOpen/BusinessOpenAccountPanel.h"
#include "Classes/UIModule/BusinessOpen/BusinessOpenFirstClass.h"
#include "Classes/UIModule/BusinessOpen/BusinessOpenSecondClass.h"
#include "Classes/UIModule/BusinessOpen/BusinessOpenSecondClassV.h"
#include "Classes/UIModule/BusinessOpen/BusinessOpenSelect.h"
#include "Classes/UIModule/BusinessOpen/BusinessOpenStatus.h"
#include "Classes/UIModule/BusinessOpen/BusinessOpenSuccess.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/UserDefault.h"
#include "support/PeerSideChannelKey.h"

#include <string>
#include <vector>

// The account-opening popups in the bank popups' scene: the bank manager
// starts and ends without opening flags, texts or risk questions, the
// reminder setting unset, and every popup of the flow closed; the side
// channel has the market peer's key.
class BusinessOpenTest : public BankPanelTest {
protected:
    void SetUp() override
    {
        BankPanelTest::SetUp();
        const std::string folder = ResourcesMgr::sheetFolder(Quorvan::UIScale);
        // A failed load leaves SetUp here; GoogleTest then skips the test body but still runs
        // TearDown.
        ASSERT_TRUE(PackEnvironment::resources().initSpriteFrame(folder + "businessOpen.plist",
                                                                 folder + "businessOpen.png"));
        resetOpening();
    }
    void TearDown() override
    {
        // Popups close before the reset, so whatever they write to the manager while hiding is
        // wiped after them, and before the base takes its scene down.
        closeAll();
        resetOpening();
        BankPanelTest::TearDown();
    }

    void resetOpening()
    {
        manager()->setAccountOpening(false);
        manager()->setOpeningShown(false);
        // At -1 the status popup shows "BusinessOpenState_2"; a status of 3 would give
        // "buisness_status_3".
        manager()->setOpenStatus(-1);
        for (int text = 0; text < BusinessManager::kPanelTextCount; ++text)
            manager()->setPanelText(BusinessManager::PanelText(text), "");
        manager()->checkNoResendReply();
        BusinessManager::getRiskQuestions().clear();
        // Removing the key, rather than storing false, lets the next read return its caller's
        // default.
        engine::UserDefault::getInstance()->deleteValueForKey(BusinessOpen::kReminderKey);
    }
    void closeAll()
    {
        if (BusinessOpen::getInstance() != nullptr)
            BusinessOpen::getInstance()->hide();
        if (BusinessOpenSelect::getInstance() != nullptr)
            BusinessOpenSelect::getInstance()->hide();
        if (BusinessOpenAccountPanel::getInstance() != nullptr)
            BusinessOpenAccountPanel::getInstance()->hide();
        if (BusinessOpenSuccess::getInstance() != nullptr)
            BusinessOpenSuccess::getInstance()->hide();
        if (BusinessOpenStatus::getInstance() != nullptr)
            BusinessOpenStatus::getInstance()->hide();
        // A hidden popup goes only in a later frame, so frames must run before getInstance() gives
        // null.
        for (int i = 0; i < 3; ++i)
            nextFrame();
    }
    // A custom event to every window, with its data.
    static void post(const char* name, void* data = nullptr)
    {
        postCustomEventToAllViews(name, data);
    }
    // The form of the host that shows on top (the last child of its kind).
    template <class Form> static Form* topForm()
    {
        BusinessOpenAccountPanel* host = BusinessOpenAccountPanel::getInstance();
        if (host == nullptr)
            return nullptr;
        Form* found = nullptr;
        // No break, so a later visible child replaces an earlier one. The cast also accepts
        // derived forms: asking for BusinessOpenFirstClass can return a BusinessOpenSecondClassV.
        for (engine::Node* child : host->getChildren())
            if (auto* form = dynamic_cast<Form*>(child); form != nullptr && form->isVisible())
                found = form;
        return found;
    }
    static void type(BusinessOpenFirstClass* form, int row, const std::string& text)
    {
        form->getField(row)->setString(text);
    }
    static PanelButton* tagged(engine::Node* parent, int tag)
    {
        // Null means either no direct child with this tag or one that is not a PanelButton.
        return dynamic_cast<PanelButton*>(parent->getChildByTag(tag));
    }
    std::vector<std::string>& keyNotices() { return fakes.notices.keyNotices; }
    std::vector<std::string>& textNotices() { return fakes.notices.textNotices; }

    // As a member it is built before SetUp and destroyed after TearDown, so it spans both.
    PeerSideChannelKey sideChannelKey;
};
