#include "BusinessOpenFixture.h"

#include "Classes/DataBase/CalendarData.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/UIModule/BusinessOpen/BusinessOpenScrollView.h"
#include "Classes/UIModule/BusinessOpen/BusinessOpenUpload.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/Transaction/BusinessOpenOccupation.h"
#include "Classes/UIModule/Transaction/SelectOrderTime2Panel.h"
#include "Classes/UIModule/GeneralModule/DropList.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/scene/Sprite.h"
#include "support/PictureBytes.h"
#include "support/TempFolder.h"

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

// The forms alone in their host, with the texts of a filled form at hand.
class BusinessOpenFormsTest : public BusinessOpenTest {
protected:
    BusinessOpenFirstClass* firstClass()
    {
        BusinessOpenAccountPanel::openPanel(1);
        return topForm<BusinessOpenFirstClass>();
    }
    BusinessOpenSecondClass* secondClass()
    {
        BusinessOpenAccountPanel::openPanel(0);
        return topForm<BusinessOpenSecondClass>();
    }
    static void fillFirstClass(BusinessOpenFirstClass* form)
    {
        for (int row = 1; row <= 11; ++row)
            if (row != 3)
                type(form, row, "text" + std::to_string(row));
        type(form, 6, "200000");
        type(form, 10, "13912345678");
        type(form, 11, "246810");
    }
    // A picture file of exactly `size` bytes: a small PNG padded at its end.
    std::string pictureOf(const std::string& name, size_t size)
    {
        Bytes bytes = whitePngBytes(4, 4);
        bytes.resize(size, 0);
        return folder.write(name, std::string(bytes.begin(), bytes.end()));
    }
    // The view's top row: the one whose top edge is at the view's top.
    static int topRow(BusinessOpenFirstClass* form)
    {
        BusinessOpenScrollView* view = form->getScrollView();
        const float offset = view->getContentOffset().y;
        for (ScrollViewItem* row : view->getItems()) {
            const float top = row->getPositionY() + (1 - row->getAnchorPoint().y) * row->getContentSize().height;
            if (std::abs(top + offset - view->getViewSize().height) < 0.5f)
                return row->getTag();
        }
        return -1;
    }

    TempFolder folder;
};

RiskQuestion question(const std::string& text, int options)
{
    RiskQuestion made;
    made.question = text;
    for (int i = 1; i <= options; ++i)
        made.options.push_back("option " + std::to_string(i));
    return made;
}

} // namespace

// The answers join as "1:3;2:1"; an unanswered question scrolls to its row
// and names its number; pressing the chosen option again changes nothing.
TEST_F(BusinessOpenFormsTest, RiskAnswersJoinAndAnUnansweredOneStops)
{
    BusinessManager::getRiskQuestions() = {question("How long?", 3), question("How much?", 2)};
    BusinessOpenFirstClass* form = firstClass();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->getRiskOptions(1).size(), 3u);
    form->onRiskOption(form->getRiskOptions(1)[2]);
    std::string answers;
    EXPECT_FALSE(form->collectRiskAnswers(answers));
    EXPECT_EQ(textNotices().back(), LanguageDataBase::getText("businessOpen_err_1").replace(
                                        LanguageDataBase::getText("businessOpen_err_1").find("%s"), 2, "2") +
                                        " 5.0");
    EXPECT_EQ(topRow(form), 102);
    form->onRiskOption(form->getRiskOptions(2)[0]);
    form->onRiskOption(form->getRiskOptions(2)[0]);
    ASSERT_TRUE(form->collectRiskAnswers(answers));
    EXPECT_EQ(answers, "1:3;2:1");
    EXPECT_TRUE(form->getRiskOptions(1)[2]->isHoverLocked());
    EXPECT_FALSE(form->getRiskOptions(1)[0]->isHoverLocked());
    form->onRiskOption(form->getRiskOptions(1)[0]);
    ASSERT_TRUE(form->collectRiskAnswers(answers));
    EXPECT_EQ(answers, "1:1;2:1");
    EXPECT_FALSE(form->getRiskOptions(1)[2]->isHoverLocked());
}

// The checks stop at the first failing row, in the form's order: an empty
// row names its title, a four-digit mobile number comes after rows 2 to 10,
// and without the text message's number nothing goes out.
TEST_F(BusinessOpenFormsTest, FirstClassChecksInOrder)
{
    BusinessOpenFirstClass* form = firstClass();
    ASSERT_NE(form, nullptr);
    fillFirstClass(form);
    type(form, 7, "");
    type(form, 10, "1391");
    form->submit();
    EXPECT_EQ(textNotices().back(),
              form->getTitle(7)->getString() + LanguageDataBase::getText("businessOpen_err_0") + " 5.0");
    EXPECT_EQ(topRow(form), 7);
    type(form, 7, "text7");
    form->submit();
    EXPECT_EQ(keyNotices().back(), "phoneError 5.0");
    EXPECT_EQ(topRow(form), 10);
    type(form, 10, "13912345678");
    form->submit();
    EXPECT_EQ(keyNotices().back(), "loginMsg4 5.0");
    // Row 1 is optional; the document type never changes.
    type(form, 1, "");
    form->submit();
    EXPECT_EQ(keyNotices().back(), "loginMsg4 5.0");
    EXPECT_EQ(form->getField(3)->getText(), LanguageDataBase::getText("PaperWork_0"));
    EXPECT_FALSE(form->getField(3)->isTouchEnabled());
}

// A row takes 40 characters; the mobile row digits without a leading 0.
TEST_F(BusinessOpenFormsTest, TextRowsLimitTheirInput)
{
    BusinessOpenFirstClass* form = firstClass();
    ASSERT_NE(form, nullptr);
    const std::string long41(41, 'a');
    form->getField(2)->insertText(long41.data(), long41.size());
    EXPECT_EQ(form->getField(2)->getText(), std::string(40, 'a'));
    form->getField(10)->insertText("0139x", 5);
    EXPECT_EQ(form->getField(10)->getText(), "139");
}

// In bind mode row 5 holds the bank's medium id, and a new one replaces
// whatever the row held.
TEST_F(BusinessOpenFormsTest, BindModeTakesTheMediumId)
{
    manager()->setPanelText(BusinessManager::kElectronicMediumId, "6212880000000001");
    BusinessOpenAccountPanel::openPanel(1);
    post("onSecondClassVerificationSucess");
    BusinessOpenFirstClass* form = topForm<BusinessOpenFirstClass>();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->getMode(), BusinessOpenFirstClass::kBindMode);
    EXPECT_EQ(form->getField(5)->getText(), "6212880000000001");
    EXPECT_EQ(form->getTitle(5)->getString(), LanguageDataBase::getText("businessOpen_title_17"));
    type(form, 5, "typed");
    manager()->setPanelText(BusinessManager::kElectronicMediumId, "6212880000000002");
    post("getElectronicCard");
    EXPECT_EQ(form->getField(5)->getText(), "6212880000000002");
}

// The text-message countdown shows 59 down to 0 and the button comes back
// on the tick after; a second request then goes again.
TEST_F(BusinessOpenFormsTest, TheSmsCountdown)
{
    BusinessOpenFirstClass* form = firstClass();
    ASSERT_NE(form, nullptr);
    type(form, 5, "6222020200112233445");
    type(form, 10, "139");
    form->onButton(form->getSmsButton());
    EXPECT_EQ(keyNotices().back(), "phoneError 5.0");
    EXPECT_TRUE(form->isSmsButtonEnabled());
    type(form, 10, "13912345678");
    form->onButton(form->getSmsButton());
    EXPECT_FALSE(form->isSmsButtonEnabled());
    auto* caption = static_cast<LangLabelTTF*>(form->getSmsButton()->getChildByTag(BusinessOpenFirstClass::kCaptionTag));
    const std::string get = LanguageDataBase::getText("GetVerification");
    // A timer starts with the frame after it is scheduled.
    director->getScheduler()->update(0);
    for (int second = 59; second >= 0; --second) {
        director->getScheduler()->update(1.0f);
        EXPECT_EQ(caption->getString(), get + "(" + std::to_string(second) + ")");
    }
    EXPECT_FALSE(form->isSmsButtonEnabled());
    director->getScheduler()->update(1.0f);
    EXPECT_TRUE(form->isSmsButtonEnabled());
    EXPECT_EQ(caption->getString(), get);
    EXPECT_EQ(form->getSmsCountdown(), 60);
}

// Picture files: the size limit at 384000 bytes, the type by the extension
// whatever its case, a foreign type or an unreadable file refused with its
// name; a refused picture leaves the slot as it was.
TEST_F(BusinessOpenFormsTest, PicturesAreCheckedBeforeTheyAreTaken)
{
    BusinessOpenSecondClass* form = secondClass();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->loadPicture(pictureOf("front.JPG", 384000), BusinessOpenSecondClass::kFrontTag));
    EXPECT_EQ(form->getUpload().frontImageType, "01");
    EXPECT_EQ(form->getUpload().frontImage.size(), 512000u);
    EXPECT_TRUE(form->getPictureSprite(BusinessOpenSecondClass::kFrontTag)->isVisible());

    EXPECT_FALSE(form->loadPicture(pictureOf("big.png", 384001), BusinessOpenSecondClass::kBackTag));
    EXPECT_EQ(keyNotices().back(), "businessOpen_ID_CARD_ERR_3 5.0");
    EXPECT_FALSE(form->loadPicture(pictureOf("card.gif", 100), BusinessOpenSecondClass::kBackTag));
    EXPECT_NE(textNotices().back().find(".gif"), std::string::npos);
    EXPECT_FALSE(form->loadPicture(folder.path("gone.png"), BusinessOpenSecondClass::kBackTag));
    EXPECT_NE(textNotices().back().find(folder.path("gone.png")), std::string::npos);
    EXPECT_FALSE(form->loadPicture(folder.write("broken.bmp", "BMnot a bitmap"), BusinessOpenSecondClass::kBackTag));
    EXPECT_EQ(keyNotices().back(), "businessOpen_ID_CARD_ERR_2 5.0");
    EXPECT_TRUE(form->getUpload().backImage.empty());
    EXPECT_FALSE(form->getPictureSprite(BusinessOpenSecondClass::kBackTag)->isVisible());

    EXPECT_TRUE(form->loadPicture(pictureOf("back.Png", 1000), BusinessOpenSecondClass::kBackTag));
    EXPECT_EQ(form->getUpload().backImageType, "02");
    EXPECT_EQ(form->getUpload().frontImageType, "01");
}

// The validity choice: "yesTrade" takes the end-date row out of use, "noTrade"
// brings it back, each time without an end date.
TEST_F(BusinessOpenFormsTest, ValidityForeverDisablesTheEndDate)
{
    BusinessOpenSecondClass* form = secondClass();
    ASSERT_NE(form, nullptr);
    PanelButton* endDate = form->getRowButton(BusinessOpenSecondClass::kEndDateRow);
    ASSERT_NE(endDate, nullptr);
    form->onChoice(1, BusinessOpenSecondClass::kValidityRow);
    EXPECT_EQ(form->getForeverFlag(), 1);
    EXPECT_FALSE(endDate->isTouchListening());
    EXPECT_EQ(form->getField(BusinessOpenSecondClass::kEndDateRow)->getText(), LanguageDataBase::getText("noNeedToChoose"));
    form->onChoice(0, BusinessOpenSecondClass::kValidityRow);
    EXPECT_EQ(form->getForeverFlag(), 0);
    EXPECT_TRUE(endDate->isTouchListening());
    EXPECT_EQ(form->getField(BusinessOpenSecondClass::kEndDateRow)->getText(), LanguageDataBase::getText("clickSelectTime"));
    form->onChoice(1, BusinessOpenSecondClass::kGenderRow);
    EXPECT_EQ(form->getGenderIndex(), 1);
    EXPECT_EQ(form->getField(BusinessOpenSecondClass::kGenderRow)->getText(), LanguageDataBase::getText("Female"));
}

// The second-class checks in order: the text rows, the mobile number, the
// occupation, the dates and the two pictures.
TEST_F(BusinessOpenFormsTest, SecondClassChecksInOrder)
{
    BusinessOpenSecondClass* form = secondClass();
    ASSERT_NE(form, nullptr);
    for (int row : {1, 2, 4})
        type(form, row, "text" + std::to_string(row));
    type(form, 5, "1391");
    form->submit();
    EXPECT_EQ(keyNotices().back(), "phoneError 5.0");
    type(form, 5, "13912345678");
    form->submit();
    EXPECT_EQ(textNotices().back(), form->getTitle(BusinessOpenSecondClass::kOccupationRow)->getString() +
                                        LanguageDataBase::getText("businessOpen_err_0") + " 5.0");
    form->onRowButton(form->getRowButton(BusinessOpenSecondClass::kOccupationRow));
    ASSERT_NE(form->getOccupationList(), nullptr);
    EXPECT_TRUE(form->getOccupationList()->isVisible());
    EXPECT_EQ(form->getOccupationList()->getList()->getItems().size(), 13u);
    form->onOccupationChosen(12);
    EXPECT_FALSE(form->getOccupationList()->isVisible());
    EXPECT_EQ(form->getOccupationIndex(), 12);
    EXPECT_EQ(form->getField(BusinessOpenSecondClass::kOccupationRow)->getText(),
              LanguageDataBase::getText("Occupation_title_12"));
    form->onOccupationChosen(13);
    EXPECT_EQ(form->getOccupationIndex(), 12);
    form->submit();
    EXPECT_EQ(textNotices().back(), form->getTitle(BusinessOpenSecondClass::kSignDateRow)->getString() +
                                        LanguageDataBase::getText("businessOpen_err_0") + " 5.0");
    CalendarData::getInstance()->selectedDate = CalendarDate{2020, 5, 7, ""};
    form->onRowButton(form->getRowButton(BusinessOpenSecondClass::kSignDateRow));
    ASSERT_NE(form->getDatePicker(), nullptr);
    form->onDateChosen(form->getDatePicker());
    EXPECT_EQ(form->getField(BusinessOpenSecondClass::kSignDateRow)->getText(), "2020-05-07");
    form->submit();
    EXPECT_EQ(textNotices().back(), form->getTitle(BusinessOpenSecondClass::kEndDateRow)->getString() +
                                        LanguageDataBase::getText("businessOpen_err_0") + " 5.0");
    form->onChoice(1, BusinessOpenSecondClass::kValidityRow);
    form->submit();
    EXPECT_EQ(keyNotices().back(), "businessOpen_ID_CARD_ERR_0 5.0");
    ASSERT_TRUE(form->loadPicture(pictureOf("front.png", 100), BusinessOpenSecondClass::kFrontTag));
    form->submit();
    EXPECT_EQ(keyNotices().back(), "businessOpen_ID_CARD_ERR_1 5.0");
    CalendarData::getInstance()->selectedDate = CalendarDate{};
}

// The document: the members in byte order, the ids and choices whole
// numbers, a never-expiring document's validity fixed.
TEST(BusinessOpenUploadTest, TheDocumentIsSortedWithWholeNumbers)
{
    BusinessOpenUpload upload;
    upload.backImage = "QkI=";
    upload.backImageType = "04";
    upload.bindMedium = "6222";
    upload.certNo = "1101";
    upload.clientId = 9007199254740993;
    upload.custName = "Li";
    upload.foreverFlag = 1;
    upload.frontImage = "QUE=";
    upload.frontImageType = "01";
    upload.gender = 2;
    upload.mobileNo = "13912345678";
    upload.occupation = 13;
    upload.signDate = "2020-05-07";
    upload.userId = 18446744073709551615u;
    upload.validityPeriod = BusinessOpenUpload::kForever;
    EXPECT_EQ(upload.documentText(),
              R"({"backImage": "QkI=", "backImageType": "04", "bindMedium": "6222", "certNo": "1101", )"
              R"("clientId": 9007199254740993, "custName": "Li", "foreverFlag": 1, "frontImage": "QUE=", )"
              R"("frontImageType": "01", "gender": 2, "mobileNo": "13912345678", "occupation": 13, )"
              R"("signDate": "2020-05-07", "userId": 18446744073709551615, "validityPeriod": "9999-12-30"})");
    const struct {
        const char* extension;
        const char* code;
    } codes[] = {{".png", "02"}, {".jpg", "01"}, {".jpeg", "03"}, {".bmp", "04"}, {".gif", ""}, {"", ""}, {"png", ""}};
    for (const auto& c : codes)
        EXPECT_EQ(BusinessOpenUpload::pictureTypeCode(c.extension), c.code) << c.extension;
}

// The check form: the first resend goes out; once its answer has come, the
// next press closes the form, brings the second-class form back and says
// that no more codes can be sent.
TEST_F(BusinessOpenFormsTest, TheSecondResendAfterAnAnswerGoesBack)
{
    BusinessOpenAccountPanel::openPanel(0);
    manager()->setPanelText(BusinessManager::kMobileNo, "13912345678");
    post("onSecondClassDataSucess");
    BusinessOpenSecondClassV* check = topForm<BusinessOpenSecondClassV>();
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->getField(1)->getText(), "13912345678");
    EXPECT_FALSE(check->isSmsButtonEnabled());
    EXPECT_EQ(check->getSmsCountdown(), 180);
    check->onButton(check->getSmsButton());
    EXPECT_TRUE(keyNotices().empty());
    manager()->onSecondClassResendReply(parseJson(R"J({"return_code":0,"sms_send_no":"SS9"})J"));
    EXPECT_EQ(manager()->getPanelText(BusinessManager::kSmsSendNo), "SS9");
    check->onButton(check->getSmsButton());
    nextFrame();
    EXPECT_EQ(keyNotices().back(), "businessOpenResendLimit 6.0");
    EXPECT_EQ(topForm<BusinessOpenSecondClassV>(), nullptr);
    EXPECT_NE(topForm<BusinessOpenSecondClass>(), nullptr);
}
