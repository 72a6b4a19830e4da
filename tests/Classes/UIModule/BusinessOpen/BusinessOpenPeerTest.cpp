/*
 * Runs the account opening end to end against a market peer that the fixture starts, and checks
 * both sides: what the forms show and which requests reached the peer. Each test starts from an
 * established trade link, fills the second-class form through the same calls a user's presses
 * make, and then passes frames until a reply has taken effect. Because replies arrive over several
 * frames, results are awaited with a condition instead of being read straight after a submit. The
 * manager, calendar, configuration and network client are shared between tests, so the teardown
 * puts back what a test changed.
 */
#include "BusinessOpenFixture.h"

#include "Classes/Common/BuiltInKeys.h"
#include "Classes/Common/CCmdPacket.h"
#include "Classes/Common/FillTextValue.h"
#include "Classes/DataBase/CalendarData.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/NetModule/CHandleTransactionMsg.h"
#include "Classes/NetModule/HandleIcbcMetalMsg.h"
#include "Classes/NetModule/NetClient.h"
#include "Classes/NetModule/TradeTestKit.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/WaitingView.h"
#include "Classes/UIModule/Transaction/SelectOrderTime2Panel.h"
#include "peers/market/BankDesk.h"
#include "peers/market/MarketPeer.h"
#include "peers/market/SideChannelBody.h"
#include "peers/market/TradeGatewayService.h"
#include "support/PictureBytes.h"
#include "support/TempHome.h"
#include "support/TempFolder.h"

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

constexpr const char* kMobile = "13912345678";

// The account opening against the market peer: the member "applicant" owns
// the bank customer without an account, its trade link is up, the upload's
// address points at the peer.
class BusinessOpenPeerTest : public BusinessOpenTest {
protected:
    // The order matters: the upload address is configured and the network client started before
    // anything is sent, and the peer is given the member, the bank customer and the session before
    // the link connects with that same token. The last wait ends only when the manager offers the
    // opening, so each test begins with a customer who still needs binding.
    void SetUp() override
    {
        BusinessOpenTest::SetUp();
        ASSERT_TRUE(peer.isRunning());
        loadConfig({{"businessOpenSecondClass", peer.webAddress(peers::TradeGatewayService::kAccountOpeningPath)}});
        NetClient::init(3);
        peer.script().addMember("applicant", "secret-1");
        peer.bank().addAccount(peers::applicantBankCustomer("applicant"));
        peer.script().openSession("applicant", tradeToken);
        trade = tradeLink();
        runOneFrame();
        trade->connectTransactionGateway("127.0.0.1", peer.tradePort(), tradeToken);
        ASSERT_TRUE(runFramesUntil([&] { return manager()->isOpeningShown(); }));
        ASSERT_TRUE(manager()->needsBinding());
    }
    // The forms close first, while the link and the client they may use still exist. The gateway
    // is closed through the trade pointer before the instance is destroyed; after that the pointer
    // must not be used. The configuration and the chosen date are emptied because they would
    // otherwise carry over into the next test.
    void TearDown() override
    {
        closeAll();
        trade->closeGateway();
        CHandleTransactionMsg::destroyInstance();
        HandleIcbcMetalMsg::getInstance()->setConnected(false);
        NetClient::release();
        if (WaitingView::exists())
            WaitingView::getInstance()->hideLoading();
        loadConfig({});
        CalendarData::getInstance()->selectedDate = CalendarDate{};
        BusinessOpenTest::TearDown();
    }

    static void loadConfig(const std::vector<std::pair<std::string, std::string>>& entries)
    {
        // Builds the packet the loader reads: a 16-bit count, then a key and a value string per
        // entry. One entry gives the count 1 and two strings; an empty list gives just the count
        // 0, which is how the teardown clears the configuration.
        CCmdPacket config;
        config.initEmpty();
        config.writeUInt16(uint16_t(entries.size()));
        for (const auto& [key, value] : entries) {
            config.writeString16(key);
            config.writeString16(value);
        }
        // Writing leaves the position at the end, so the packet is rewound for the loader to start
        // at the count.
        config.seek(0);
        ASSERT_TRUE(ConfigDataBase::loadConfig(config));
    }
    // Frames until the condition holds, each ending with its autoreleased
    // objects.
    bool framesUntil(const std::function<bool()>& done)
    {
        // The condition is tested before the frame's work, so one that already holds costs no
        // tick. Otherwise the scheduler moves on 0.02 seconds and the autoreleased objects go, so
        // a form pointer taken before the wait may be stale after it and should be fetched again.
        return runFramesUntil([&] {
            if (done())
                return true;
            director->getScheduler()->update(0.02f);
            clearFrame();
            return false;
        });
    }
    std::string picture(const std::string& name)
    {
        const Bytes bytes = whitePngBytes(8, 6);
        return folder.write(name, std::string(bytes.begin(), bytes.end()));
    }
    // The second-class form filled in, never expiring, from the choice on.
    BusinessOpenSecondClass* filledSecondClass()
    {
        // Goes the user's way: opening picture, choice of class, confirmation, form. A missing
        // choice or form returns null instead of failing here, so callers must assert the result
        // before using it.
        BusinessOpen::openPanel();
        BusinessOpen::getInstance()->onButton(tagged(BusinessOpen::getInstance()->getPicture(), BusinessOpen::kOpenTag));
        BusinessOpenSelect* choice = BusinessOpenSelect::getInstance();
        if (choice == nullptr)
            return nullptr;
        choice->onButton(choice->getSecondClassButton());
        choice->onButton(tagged(choice, BusinessOpenSelect::kConfirmTag));
        nextFrame();
        BusinessOpenSecondClass* form = topForm<BusinessOpenSecondClass>();
        if (form == nullptr)
            return nullptr;
        type(form, 1, "6222020200998877665");
        type(form, 2, "Li Ming");
        type(form, 4, peers::kApplicantIdNumber);
        type(form, 5, kMobile);
        // Choices are passed as indexes from 0 while the upload counts from 1: occupation 1 is
        // sent as 2, and gender 1 as 2.
        form->onOccupationChosen(1);
        form->onChoice(1, BusinessOpenSecondClass::kGenderRow);
        form->onChoice(1, BusinessOpenSecondClass::kValidityRow);
        // The date has to be in the calendar before the picker reports its choice, because the
        // form takes it from there. The row button comes first, as it provides the picker.
        CalendarData::getInstance()->selectedDate = CalendarDate{2019, 8, 1, ""};
        form->onRowButton(form->getRowButton(BusinessOpenSecondClass::kSignDateRow));
        form->onDateChosen(form->getDatePicker());
        form->getDatePicker()->hidePanel();
        EXPECT_TRUE(form->loadPicture(picture("front.png"), BusinessOpenSecondClass::kFrontTag));
        EXPECT_TRUE(form->loadPicture(picture("back.png"), BusinessOpenSecondClass::kBackTag));
        return form;
    }
    std::string lastUpload()
    {
        // Gives the opened body of the newest upload, or an empty string when none has arrived;
        // that does not parse to an object, so the caller's check on the document fails cleanly.
        const auto uploads = peer.script().requests("bank/openAndUpload");
        return uploads.empty() ? std::string() : peers::SideChannelBody::open(uploads.back().body);
    }

    // Declared before the environment entry, which needs the peer's certificate file. Members are
    // built in this order, and all before SetUp starts the network client.
    peers::MarketPeer peer;
    ScopedEnv trustPeer{NetClient::kCaFileVariable, peer.caFile().c_str()};
    std::string tradeToken;
    CHandleTransactionMsg* trade = nullptr;
    TempFolder folder;
};

} // namespace

// The whole opening: the second-class upload, the code, the bind-mode form
// with the new medium id, its text message, the application, the success
// and the status with the new client code.
TEST_F(BusinessOpenPeerTest, SecondClassThenBindOpensTheAccount)
{
    BusinessOpenSecondClass* form = filledSecondClass();
    ASSERT_NE(form, nullptr);
    form->submit();
    ASSERT_TRUE(framesUntil([&] { return topForm<BusinessOpenSecondClassV>() != nullptr; }));
    rapidjson::Document upload;
    upload.Parse(lastUpload().c_str());
    ASSERT_TRUE(upload.IsObject());
    EXPECT_EQ(std::string(upload["validityPeriod"].GetString()), "9999-12-30");
    EXPECT_EQ(upload["foreverFlag"].GetInt(), 1);
    EXPECT_EQ(upload["gender"].GetInt(), 2);
    EXPECT_EQ(upload["occupation"].GetInt(), 2);
    EXPECT_EQ(std::string(upload["signDate"].GetString()), "2019-08-01");
    EXPECT_EQ(std::string(upload["frontImageType"].GetString()), "02");
    EXPECT_EQ(keyNotices().back(), "smsSuccess 5.0");

    BusinessOpenSecondClassV* check = topForm<BusinessOpenSecondClassV>();
    EXPECT_EQ(check->getField(1)->getText(), kMobile);
    type(check, 2, std::to_string(peers::BankDesk::kVerificationCode));
    check->submit();
    ASSERT_TRUE(framesUntil([&] {
        BusinessOpenFirstClass* top = topForm<BusinessOpenFirstClass>();
        // The wait for the plain first-class form must rule out the other two classes, since a
        // lookup by the first-class type can also find them and would end the wait too early.
        return top != nullptr && dynamic_cast<BusinessOpenSecondClassV*>(top) == nullptr &&
               dynamic_cast<BusinessOpenSecondClass*>(top) == nullptr;
    }));
    nextFrame();
    EXPECT_EQ(topForm<BusinessOpenSecondClass>(), nullptr);
    BusinessOpenFirstClass* bind = topForm<BusinessOpenFirstClass>();
    const std::string medium = bind->getField(5)->getText();
    // The medium id was filled in from the bank's answer, so row 5 is only read here and left
    // untouched by the typing below.
    EXPECT_EQ(medium.substr(0, 6), "621288");

    for (int row : {2, 7, 8, 9})
        type(bind, row, "text" + std::to_string(row));
    type(bind, 4, peers::kApplicantIdNumber);
    type(bind, 6, "100000");
    type(bind, 10, kMobile);
    bind->onButton(bind->getSmsButton());
    // The application needs the number that comes with the text message; submitting before it has
    // arrived would stop at the form's own check.
    ASSERT_TRUE(framesUntil([&] { return !manager()->getPanelText(BusinessManager::kOpeningSmsNo).empty(); }));
    type(bind, 11, std::to_string(peers::BankDesk::kVerificationCode));
    bind->submit();
    ASSERT_TRUE(framesUntil([&] { return BusinessOpenSuccess::getInstance() != nullptr; }));
    nextFrame();
    EXPECT_EQ(BusinessOpenAccountPanel::getInstance(), nullptr);
    EXPECT_FALSE(manager()->isAccountOpening());

    BusinessOpenSuccess::getInstance()->onViewStatus();
    ASSERT_NE(BusinessOpenStatus::getInstance(), nullptr);
    ASSERT_TRUE(framesUntil([&] {
        return BusinessOpenStatus::getInstance()->getStatusValue()->getString() ==
               LanguageDataBase::getText("buisness_status_0");
    }));
    EXPECT_EQ(BusinessOpenStatus::getInstance()->getCodeValue()->getString(), std::to_string(manager()->getClientId()));
    // Without this, a code of 0 on both sides would also satisfy the comparison above.
    EXPECT_NE(manager()->getClientId(), 0);
    // The status asked on showing reaches the bank, and again an hour later
    // while the popup stays.
    ASSERT_TRUE(framesUntil([&] { return peer.script().requests("trade/4038").size() == 1; }));
    const size_t asked = 1;
    // A timer's first tick only starts its clock: one frame, then the hour.
    director->getScheduler()->update(0);
    director->getScheduler()->update(BusinessOpenStatus::kRequestSeconds);
    ASSERT_TRUE(framesUntil([&] { return peer.script().requests("trade/4038").size() == asked + 1; }));
}

// A document the bank refuses shows its words and adds nothing; a reply
// that comes after its form has gone changes nothing.
TEST_F(BusinessOpenPeerTest, RefusedAndLateUploadsChangeNothing)
{
    BusinessOpenSecondClass* form = filledSecondClass();
    ASSERT_NE(form, nullptr);
    // The empty row 1 alone stops the submit, and bringing the end date back without a value
    // leaves a second gap. No frame is needed before looking at the peer, as the form refuses
    // within the call.
    type(form, 1, "");
    form->onChoice(0, BusinessOpenSecondClass::kValidityRow);
    form->submit();
    EXPECT_TRUE(peer.script().requests("bank/openAndUpload").empty());

    // The peer refuses a sign date that is no date.
    type(form, 1, "6222020200998877665");
    form->onChoice(1, BusinessOpenSecondClass::kValidityRow);
    // An unset date still fills the row with text, so the form's check for an empty row passes and
    // the refusal comes from the peer.
    CalendarData::getInstance()->selectedDate = CalendarDate{};
    form->onRowButton(form->getRowButton(BusinessOpenSecondClass::kSignDateRow));
    form->onDateChosen(form->getDatePicker());
    form->submit();
    ASSERT_TRUE(framesUntil([&] { return !textNotices().empty() && textNotices().back() == "a date is wrong 4.0"; }));
    EXPECT_EQ(topForm<BusinessOpenSecondClassV>(), nullptr);
    EXPECT_NE(topForm<BusinessOpenSecondClass>(), nullptr);

    CalendarData::getInstance()->selectedDate = CalendarDate{2019, 8, 1, ""};
    // The picker still belongs to the sign-date row pressed earlier, so the new date goes there
    // without another press.
    form->onDateChosen(form->getDatePicker());
    form->submit();
    // Hiding directly after the submit, with no frame between, makes sure the reply finds no form.
    BusinessOpenAccountPanel::getInstance()->hide();
    nextFrame();
    ASSERT_EQ(BusinessOpenAccountPanel::getInstance(), nullptr);
    // The refused upload was the first request and this is the second; the submit with the empty
    // row added none.
    ASSERT_TRUE(framesUntil([&] { return peer.script().requests("bank/openAndUpload").size() == 2; }));
    // A request seen at the peer does not mean its reply has been handled, so further frames pass
    // before the checks that nothing changed.
    for (int i = 0; i < 50; ++i)
        nextFrame();
    EXPECT_TRUE(manager()->getPanelText(BusinessManager::kEventNo).empty());
    EXPECT_TRUE(std::find(keyNotices().begin(), keyNotices().end(), "smsSuccess 5.0") == keyNotices().end());
}

// Without a side-channel key in the configuration nothing goes out: the
// form says at once that the upload failed, and the loading goes once its
// shortest showing is over, not when the upload's time runs out.
TEST_F(BusinessOpenPeerTest, WithoutAKeyTheUploadFailsAtOnce)
{
    BusinessOpenSecondClass* form = filledSecondClass();
    ASSERT_NE(form, nullptr);
    BuiltInKeys::setSideChannelKey("");
    form->submit();
    // Checked with no frame in between, which shows that the failure is reported within the submit
    // itself.
    ASSERT_FALSE(textNotices().empty());
    EXPECT_EQ(textNotices().back(), FillTextValue(LanguageDataBase::getText("businessOpen_ID_CARD_ERR_4"), "") + " 5.0");
    // The division is cut to a whole number, so two frames are added to get past the end of the
    // minimum. A minimum of 1 second, for example, would give 50 + 2 = 52 frames.
    const int shortestShowing = int(WaitingView::kMinimumSeconds / 0.02f) + 2;
    for (int i = 0; i < shortestShowing; ++i)
        nextFrame();
    EXPECT_FALSE(BusinessManager::isLoadingShown());
    // The same form object must still be on top, so the user's entries are kept after the failure.
    EXPECT_EQ(topForm<BusinessOpenSecondClass>(), form);
    EXPECT_TRUE(peer.script().requests("bank/openAndUpload").empty());
}
