/*
 * Drives the transfer records page of the funds panel from picked dates to the requests sent and
 * the rows shown. The fixture signs in, opens the panel and switches to the page; tests then press
 * its buttons, pick dates through a fake picker and feed replies straight to the manager. Requests
 * are compared byte for byte, and rows are read back from the scene's labels. The colour setting
 * and the chosen calendar date live in singletons, so they outlast a single panel.
 */
#include "FundsPanelFixture.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/CalendarData.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/BusinessDeal/BusinessFunds/BusinessAccount.h"
#include "Classes/UIModule/BusinessDeal/BusinessFunds/OrderFilterData.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/TabBgControl.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/scene/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class BusinessAccountTest : public FundsPanelTest {
protected:
    // The order matters: sign-in comes before the panel opens, and the panel must exist before its
    // tab can be pressed. Button 2 and page 2 belong together; the static_cast is unchecked, so
    // reordering the pages would break each test here.
    void SetUp() override
    {
        FundsPanelTest::SetUp();
        signIn();
        BusinessMoney::openPanel();
        ASSERT_NE(BusinessMoney::getInstance(), nullptr);
        BusinessMoney::getInstance()->onButton(BusinessMoney::getInstance()->getTabControl()->getButtons().at(2));
        records = static_cast<BusinessAccount*>(BusinessMoney::getInstance()->getPages().at(2));
    }
    void TearDown() override
    {
        // AmountColours leaves the inversion switched on in its last pass. Setting it back here
        // keeps that from leaking into later tests, even when an assertion ended the test early.
        SettingData::getInstance()->inverColor.set(false);
        FundsPanelTest::TearDown();
    }

    // Opens the picker from the start (false) or end (true) button and picks
    // the date there.
    FakeDatePicker* pickDate(bool end, int year, int month, int day)
    {
        // The press comes first because it is what creates the picker on first use; later presses
        // reuse it, so the last one made is the one showing. Without a picker the expectation
        // fails and null is returned instead of crashing.
        records->btnTimeZoomCallback(records->getDateButton(end));
        FakeDatePicker* picker = pickers.made.empty() ? nullptr : pickers.made.back();
        EXPECT_NE(picker, nullptr);
        if (picker != nullptr)
            picker->pick(year, month, day);
        return picker;
    }
    // The defaults describe a first page: kind 1, no serial and the far date 9999-12-31. A further
    // page passes kind 3 with the serial and date of the last record received.
    static std::string january(const std::string& start, const std::string& end, uint8_t kind = 1,
                               const std::string& serial = "", const std::string& date = "9999-12-31")
    {
        return WireBytes(4016).i64(kClient).u8(kind).u8(5).u8(9).text(start).text(end).text("").text(serial).text(date);
    }
    // The texts of the list's rows: each row's labels, in order, joined by "|".
    std::vector<std::string> rowTexts() const
    {
        // Children that are neither labels nor tagged kMoreTag add nothing, so a row's text
        // depends only on its labels and their order. The row with the button reads just "more".
        std::vector<std::string> rows;
        for (ScrollViewItem* row : records->getList()->getItems()) {
            std::string text;
            for (engine::Node* child : row->getChildren()) {
                if (auto* label = dynamic_cast<engine::Label*>(child))
                    text += (text.empty() ? "" : "|") + label->getString();
                else if (child->getTag() == BusinessAccount::kMoreTag)
                    text += "more";
            }
            rows.push_back(text);
        }
        return rows;
    }

    // The "loadMore" button of the list's last row, or null.
    PanelButton* moreButton() const
    {
        // back() on an empty list is undefined, hence the check. When the last row is an ordinary
        // record, the tag lookup finds no button and the result is null too.
        const auto& rows = records->getList()->getItems();
        return rows.empty() ? nullptr
                            : dynamic_cast<PanelButton*>(rows.back()->getChildByTag(BusinessAccount::kMoreTag));
    }

    // Borrowed from the funds panel, which holds it among its pages; valid only while that panel
    // lives.
    BusinessAccount* records = nullptr;
};

} // namespace

// One date sends nothing; the second sends the range at once; once both are
// chosen every pick sends it again.
TEST_F(BusinessAccountTest, BothDatesSendTheQuery)
{
    pickDate(false, 2024, 1, 1);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(records->getDateLabel(false)->getString(), "2024-01-01");
    EXPECT_FALSE(records->getPlaceholder(false)->isVisible());
    EXPECT_TRUE(records->getPlaceholder(true)->isVisible());
    pickDate(true, 2024, 1, 31);
    // Each check of sent() sees only what was sent since the previous one, so a single entry here
    // means the second pick sent exactly one request.
    EXPECT_EQ(sent(), std::vector<std::string>{january("2024-01-01", "2024-01-31")});
    EXPECT_EQ(BusinessAccount::getStartText(), "2024-01-01");
    EXPECT_EQ(BusinessAccount::getEndText(), "2024-01-31");
    manager()->onTransferRecordsReply(parseJson(R"J({"return_code":0,"actual_row":1,"discrepancy_detail":[]})J"));
    pickDate(false, 2024, 1, 2);
    EXPECT_EQ(sent(), std::vector<std::string>{january("2024-01-02", "2024-01-31")});
    // One picker serves both buttons; it reopens on the chosen date.
    EXPECT_EQ(pickers.made.size(), 1u);
    // One entry per opening: start and end opened without a date, then start again with the date
    // picked earlier.
    EXPECT_EQ(pickers.made[0]->shownDates, (std::vector<bool>{false, false, true}));
    // The day is 2 because the last pick was 2024-01-02, and the picked date ends up in the shared
    // calendar data.
    EXPECT_EQ(CalendarData::getInstance()->selectedDate.day, 2);
}

// Reset empties the dates and the list, unless the overlay shows; a further
// page asks after the marker.
TEST_F(BusinessAccountTest, ResetAndFurtherPages)
{
    pickDate(false, 2024, 1, 1);
    pickDate(true, 2024, 1, 31);
    sent();
    // The total of 6 exceeds the five records delivered, which is what brings up the more row. The
    // list still has only five rows, that one included, so one record gets none; S3 is the only
    // record with an empty time.
    manager()->onTransferRecordsReply(parseJson(R"J({"return_code":0,"actual_row":6,"discrepancy_detail":[
        {"client_id":123,"icbc_serial_no":"S5","trade_date":"2024-01-05","trade_time":"10.20.30","amount":1250,
         "business_type":1,"deposit_flag":1},
        {"client_id":123,"icbc_serial_no":"S4","trade_date":"2024-01-04","trade_time":"09.00.00","amount":0,
         "business_type":1,"deposit_flag":0},
        {"client_id":123,"icbc_serial_no":"S3","trade_date":"2024-01-03","trade_time":"","amount":7,
         "business_type":1,"deposit_flag":0},
        {"client_id":123,"icbc_serial_no":"S2","trade_date":"2024-01-02","trade_time":"09.00.00","amount":100,
         "business_type":1,"deposit_flag":0},
        {"client_id":123,"icbc_serial_no":"S1","trade_date":"2024-01-01","trade_time":"09.00.00","amount":100,
         "business_type":1,"deposit_flag":0}]})J"));
    const std::vector<std::string> rows = rowTexts();
    ASSERT_EQ(rows.size(), 5u);
    // The reply's dots become colons in the time, and 1250 hundredths read 12.5, without a
    // trailing zero.
    EXPECT_EQ(rows[0], "10:20:30|2024-01-05|12.5|" + LanguageDataBase::getText("business_type_1") + "|" +
                           LanguageDataBase::getText("deposit_flag_1"));
    // The first 22 characters cover time, date and amount, showing that a zero amount still gets a
    // row and reads 0.
    EXPECT_EQ(rows[1].substr(0, 22), "09:00:00|2024-01-04|0|");
    EXPECT_EQ(rows.back(), "more");

    records->onButton(moreButton());
    // The anchor is S1 of 2024-01-01, the last record of the reply, and the chosen range is sent
    // along unchanged.
    EXPECT_EQ(sent(), std::vector<std::string>{january("2024-01-01", "2024-01-31", 3, "S1", "2024-01-01")});
    PanelButton* reset = records->getResetButton();
    // While the overlay shows, the press must change nothing: 3 still stands for both dates
    // chosen. Only after it is hidden does the same button clear them.
    WaitingView::getInstance()->showLoading(4, true);
    records->onButton(reset);
    EXPECT_EQ(records->getChosenDates(), 3);
    WaitingView::getInstance()->hideLoading();
    records->onButton(reset);
    EXPECT_EQ(records->getChosenDates(), 0);
    EXPECT_EQ(records->getDateLabel(true)->getString(), "");
    EXPECT_TRUE(records->getPlaceholder(true)->isVisible());
    EXPECT_TRUE(BusinessAccount::getStartText().empty());
    EXPECT_TRUE(records->getList()->getItems().empty());
    // The records held by the manager go as well, not just the rows on screen.
    EXPECT_TRUE(manager()->getTransfers().empty());
    // After a reset one date is again not enough.
    pickDate(true, 2024, 2, 1);
    EXPECT_TRUE(sent().empty());
}

// Type 35 takes the second colour of the pair; inversion swaps the pair.
TEST_F(BusinessAccountTest, AmountColours)
{
    const std::string page = R"J({"return_code":0,"actual_row":2,"discrepancy_detail":[
        {"client_id":123,"icbc_serial_no":"S2","trade_date":"2024-01-02","trade_time":"09.00.00","amount":100,
         "business_type":35,"deposit_flag":0},
        {"client_id":123,"icbc_serial_no":"S1","trade_date":"2024-01-01","trade_time":"09.00.00","amount":100,
         "business_type":1,"deposit_flag":0}]})J";
    // Both colours are read before the loop touches the setting, so they serve as fixed references
    // for both passes.
    const engine::Color3B first = SkinDataBase::getCurColor(1);
    const engine::Color3B second = SkinDataBase::getCurColor(2);
    for (bool inverse : {false, true}) {
        SettingData::getInstance()->inverColor.set(inverse);
        // The same page is fed in each pass; clearing first makes its rows be built afresh under
        // the new setting.
        manager()->clearTransferRecords();
        manager()->onTransferRecordsReply(parseJson(page));
        std::vector<engine::Color3B> colours;
        for (ScrollViewItem* row : records->getList()->getItems()) {
            for (engine::Node* child : row->getChildren()) {
                auto* label = dynamic_cast<engine::Label*>(child);
                // An amount of 100 hundredths reads 1, which no other label of these rows is
                // expected to be, so this picks out the amount. The total matches the two records,
                // so no further row appears.
                if (label != nullptr && label->getString() == "1")
                    colours.push_back(label->getColor());
            }
        }
        ASSERT_EQ(colours.size(), 2u);
        // The type 35 record comes first. It has the second colour normally and the first when
        // inverted; the other record does the opposite.
        EXPECT_EQ(colours[0], inverse ? first : second);
        EXPECT_EQ(colours[1], inverse ? second : first);
    }
}

// A picker that would reach past the panel's right edge moves left to end
// there; while it shows the funds page does not close on outside presses.
TEST_F(BusinessAccountTest, PickerStaysInsideThePanel)
{
    // Set before the first press, since the picker is made then. The end button is used because a
    // picker this wide does not fit beside it.
    pickers.pickerWidth = 300;
    records->btnTimeZoomCallback(records->getDateButton(true));
    FakeDatePicker* picker = pickers.made.at(0);
    // The picker's right edge must meet the panel's exactly: its x plus 300 equals the panel
    // width.
    EXPECT_FLOAT_EQ(picker->getPositionX() + 300, records->getContentSize().width);
    // The tag records which date the shared picker is serving.
    EXPECT_EQ(picker->getTag(), BusinessAccount::kEndTag);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_FALSE(BusinessMoney::getInstance()->isAutoClose());
    // Closing the picker must turn the automatic closing back on, or the funds page would go on
    // ignoring outside presses.
    picker->onClose();
    EXPECT_TRUE(BusinessMoney::getInstance()->isAutoClose());
    // The start button's picker fits.
    records->btnTimeZoomCallback(records->getDateButton(false));
    // Unshifted, the picker begins where the start button ends. The pointer taken earlier still
    // applies because the same picker is reused.
    const PanelButton* start = records->getDateButton(false);
    EXPECT_FLOAT_EQ(picker->getPositionX(), start->getPositionX() + start->getContentSize().width);
}
