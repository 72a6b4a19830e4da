// The personal information: the profile message and the save message, the
// popup's form with its checks and keys, the nick-name and password forms,
// and a member's edits against the market peer.
#include "UserCentreFixture.h"

#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/UIModule/GeneralModule/TabBgControl.h"
#include "Classes/UIModule/Login/InformationInfoNode.h"
#include "Classes/UIModule/Login/InformationNickNameNode.h"
#include "Classes/UIModule/Login/InformationPwdNode.h"
#include "Classes/UIModule/Login/SelectGenderPanel.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/scene/Scale9Sprite.h"
#include "netcore/MD5.h"
#include "support/LanguageRecords.h"
#include "support/ScaleAndLanguage.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Info = InformationInfoNode;

// A profile message's fields after the opcode.
MsgPacket profileMessage(uint16_t status, const std::string& phone, uint8_t gender, int32_t birthday)
{
    MsgPacket message;
    message.writeUInt16(status);
    // The fourth text belongs to a field whose value no test expects to see again. It still has to
    // be there, because the gender and the birthday are read by their place after it.
    message.writeString("Li").writeString(phone).writeString("li@qq.com").writeString("dropped");
    message.writeUInt8(gender);
    message.writeInt32(birthday);
    message.writeString("China").writeString("Shanghai").writeString("Road 1");
    return message;
}

// Each character takes three bytes in UTF-8, so chinese(10) is 30 bytes long. The length checks
// can pass it only when they count characters and not bytes.
std::string chinese(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "中";
    return text;
}

class InformationTest : public UserCentreTest {
protected:
    static InformationManager* store() { return InformationManager::getInstance(); }

    // This hands the message straight to the store, with no sign-in and no peer, and then runs a
    // step of zero seconds so that an open form can follow.
    void receive(MsgPacket message)
    {
        store()->updateInfoShow(message);
        advance(0);
    }

    static CCCursorTextField* field(InformationPanel* panel, int tag)
    {
        return panel->getInfoNode()->findField(tag);
    }
    // The tests use this where earlier notices may stand in the list as well, and compare the
    // whole list where exactly one notice is expected.
    static bool has(const std::vector<std::string>& keys, const std::string& key)
    {
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    }
};

// One profile as it arrives (phone, gender, birthday) and what the store and the form make of it.
// The birthday is one number of year, month and day, and the three texts are its parts without
// leading zeros.
struct Profile {
    const char* name;
    std::string phone;
    uint8_t gender;
    int32_t birthday;
    std::string shownPhone;
    std::string year, month, day;
    const char* genderKey;
    int genderSentBack;
};
// GoogleTest finds this by the argument's type, so it has to stand in the same namespace as the
// struct. Without it a failed case would be printed as raw bytes.
void PrintTo(const Profile& c, std::ostream* out) { *out << c.name; }

class ProfileCases : public InformationTest, public testing::WithParamInterface<Profile> {};

TEST_P(ProfileCases, TheStoreAndTheFormShowTheProfileAndASaveSendsTheGenderBack)
{
    const Profile& c = GetParam();
    // The popup is opened before the message arrives, so the checks on the form also show that an
    // open form follows the store.
    InformationPanel* panel = openInformation();
    ASSERT_NE(panel, nullptr);
    receive(profileMessage(1, c.phone, c.gender, c.birthday));
    EXPECT_EQ(store()->getPhone(), c.shownPhone);
    EXPECT_EQ(store()->getBirthYear(), c.year);
    EXPECT_EQ(store()->getBirthMonth(), c.month);
    EXPECT_EQ(store()->getBirthDay(), c.day);
    EXPECT_EQ(field(panel, Info::kPhoneTag)->getString(), c.shownPhone);
    EXPECT_EQ(panel->getInfoNode()->getGenderText(), LanguageDataBase::getText(c.genderKey));
    // The form keeps the gender as a number next to the text it shows; a 7 from the message has
    // already become 0 here.
    EXPECT_EQ(panel->getInfoNode()->getGender(), c.genderSentBack);
}

// Only the phones of eleven digits are masked: 13912345678 keeps its first three and last four
// digits, while those of twelve and seven digits stay whole. The number 19880705 splits into 1988,
// 7 and 5, and a birthday of zero or below leaves all three texts empty. The names at the end
// become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileCases,
    testing::Values(Profile{"masked", "13912345678", 1, 19880705, "139****5678", "1988", "7", "5", "Female", 1},
                    Profile{"twelveStays", "139123456789", 0, 20200427, "139123456789", "2020", "4", "27", "Male", 0},
                    Profile{"noBirthday", "13912345678", 0, 0, "139****5678", "", "", "", "Male", 0},
                    Profile{"negativeBirthday", "1391234", 0, -5, "1391234", "", "", "", "Male", 0},
                    Profile{"genderSevenIsMale", "13912345678", 7, 19880705, "139****5678", "1988", "7", "5",
                            "Male", 0}),
    [](const testing::TestParamInfo<Profile>& info) { return std::string(info.param.name); });

TEST_F(InformationTest, AProfileWithAnotherStatusOrCutShortChangesNothing)
{
    // A good profile goes in first, so that the checks can tell values left alone from values that
    // were cleared.
    receive(profileMessage(1, "13912345678", 1, 19880705));
    // This message is complete, so its status alone is the reason that it changes nothing.
    receive(profileMessage(2, "13800000000", 0, 0));
    MsgPacket cut;
    // The status is right here but the message ends after two texts. The name must still be Li, so
    // nothing may be stored until the whole message has been read.
    cut.writeUInt16(1);
    cut.writeString("Other").writeString("13800000000");
    receive(cut);
    EXPECT_EQ(store()->getName(), "Li");
    EXPECT_EQ(store()->getPhone(), "139****5678");
    EXPECT_EQ(store()->getGender(), 1);
}

TEST_F(InformationTest, TheSaveMessageHoldsTheFieldsInOrderWithTheBirthdayAsOneNumber)
{
    InformationRecord record;
    record.name = "Li";
    // The record carries the phone, but the expected bytes below have no place for it, so a save
    // can't send the masked text.
    record.phone = "139****5678";
    record.email = "li@qq.com";
    record.gender = 1;
    record.birthYear = "1988";
    record.birthMonth = "7";
    record.birthDay = "5";
    record.country = "China";
    record.city = "Shanghai";
    record.address = "Road 1";
    MsgPacket message;
    InformationManager::writeSave(message, record);
    // After the two bytes of the opcode, each text has a two-byte length in front, low byte first.
    // The gender is the single 0x01 after the mail address, and the next four bytes are
    // 0x012f5b01, which is 19880705. The explicit 24 keeps the zero bytes in the string.
    const std::string expected = std::string("\x42\x9c\x02\x00Li\x09\x00li@qq.com\x01\x01\x5b\x2f\x01\x05\x00", 24) +
                                 "China" + std::string("\x08\x00", 2) + "Shanghai" + std::string("\x06\x00", 2) +
                                 "Road 1";
    // The length is passed along because the message holds zero bytes, at which a plain conversion
    // would stop.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(message.data()), message.length()), expected);
    // A birth text that is no number counts as 0.
    record.birthYear = "x";
    InformationManager::writeSave(message, record);
    // The offset passes the opcode (2), the name (2 + 2), the mail address (2 + 9) and the gender
    // (1). With the year as 0, month 7 and day 5 give 7 * 100 + 5 = 705. The message is used a
    // second time, so writeSave must start it afresh; had it appended, the first birthday would
    // still stand here.
    EXPECT_EQ(message.peekUInt32(2 + 4 + 11 + 1), 705u);
}

// The texts put into the form and the tip that its Save should give.
struct InformationCheck {
    const char* name;
    std::string userName;
    std::string email;
    // Null: the form saves.
    const char* tip;
};
void PrintTo(const InformationCheck& c, std::ostream* out) { *out << c.name; }

class FormChecks : public InformationTest, public testing::WithParamInterface<InformationCheck> {};

TEST_P(FormChecks, AFailedCheckTipsAndStaysInEditMode)
{
    const InformationCheck& c = GetParam();
    InformationPanel* panel = openInformation();
    ASSERT_NE(panel, nullptr);
    // The fields are filled in edit mode, because Save belongs to that mode and leaving it is one
    // of the results checked.
    press(panel->getInfoNode()->getEditButton());
    ASSERT_TRUE(panel->isEditing());
    field(panel, Info::kNameTag)->setText(c.userName);
    field(panel, Info::kEmailTag)->setText(c.email);
    press(panel->getInfoNode()->getSaveButton());
    if (c.tip != nullptr) {
        // Exactly one tip is expected, even in the case where name and mail address are both
        // empty. The name is therefore checked first, and the first failure ends the checks.
        EXPECT_EQ(notices(), std::vector<std::string>{c.tip});
        EXPECT_TRUE(panel->isEditing());
        EXPECT_TRUE(panel->getInfoNode()->getSaveButton()->isVisible());
    } else {
        // No reply is awaited before these checks: the form leaves edit mode as part of the press
        // itself.
        EXPECT_TRUE(notices().empty());
        EXPECT_FALSE(panel->isEditing());
        EXPECT_TRUE(panel->getInfoNode()->getEditButton()->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormChecks,
    testing::Values(InformationCheck{"emptyName", "", "", "errNameNil"},
                    InformationCheck{"elevenChineseCharacters", chinese(11), "bob@mail.com", "errNameL"},
                    InformationCheck{"tenChineseCharactersPass", chinese(10), "bob@mail.com", nullptr},
                    InformationCheck{"capitalsAfterTheAt", "Bob", "bob@Mail.com", "errEmail"},
                    InformationCheck{"emptyEmail", "Bob", "", "errEmail"},
                    InformationCheck{"threeNamesAfterTheAt", "Bob", "bob@mail.co.com", "errEmail"},
                    InformationCheck{"countryPartPasses", "Bob", "bob@mail.com.cn", nullptr}),
    [](const testing::TestParamInfo<InformationCheck>& info) { return std::string(info.param.name); });

TEST_F(InformationTest, EditModeOpensTheFieldsButPhoneAndCountryAndCancelShowsTheStoreAgain)
{
    // The profile arrives before the popup is opened, so the form has to fill itself from the
    // store as it opens.
    receive(profileMessage(1, "13912345678", 1, 19880705));
    InformationPanel* panel = openInformation();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(field(panel, Info::kNameTag)->isTouchEnabled());
    EXPECT_FALSE(panel->getInfoNode()->getGenderButton()->isVisible());
    press(panel->getInfoNode()->getEditButton());
    // Edit mode puts the cursor into the name at once, without a touch.
    EXPECT_EQ(CCCursorTextField::getFocusedField(), field(panel, Info::kNameTag));
    for (int tag : {Info::kNameTag, Info::kEmailTag, Info::kCityTag, Info::kAddressTag})
        EXPECT_TRUE(field(panel, tag)->isTouchEnabled()) << tag;
    // Phone and country stay closed to touch in edit mode, though they still show their values.
    for (int tag : {Info::kPhoneTag, Info::kCountryTag})
        EXPECT_FALSE(field(panel, tag)->isTouchEnabled()) << tag;
    EXPECT_EQ(field(panel, Info::kCountryTag)->getString(), "China");
    EXPECT_TRUE(panel->getInfoNode()->getGenderButton()->isVisible());
    // This edit is never saved, so the return of Shanghai below shows that Cancel fills the fields
    // from the store again.
    field(panel, Info::kCityTag)->setText("Beijing");
    press(panel->getInfoNode()->getCancelButton());
    EXPECT_FALSE(panel->isEditing());
    EXPECT_EQ(field(panel, Info::kCityTag)->getString(), "Shanghai");
    EXPECT_FALSE(field(panel, Info::kCityTag)->isTouchEnabled());
}

// In Chinese the country reads in Chinese; what the profile keeps is still
// its English name.
TEST_F(InformationTest, TheCountryReadsInTheLanguageInForceAndIsKeptInEnglish)
{
    // This stands before the table and the language are changed, so that its destructor runs on
    // every way out, including the early return of a failed ASSERT.
    ScaleAndLanguageRestore restore;
    ASSERT_TRUE(loadLanguageTable({{"riliSelect301", "", "中国", "China"}}, false));
    LanguageDataBase::setCurLanguage(LanguageDataBase::kChinese);
    receive(profileMessage(1, "13912345678", 1, 19880705));
    InformationPanel* panel = openInformation();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(field(panel, Info::kCountryTag)->getString(), "中国");
    // This copies the form into the store. The field reads 中国 at this moment, so the country has
    // to be turned back into its English name on the way and can't simply be taken from the text.
    panel->getInfoNode()->storeToManager();
    EXPECT_EQ(store()->getCountry(), "China");
}

// The three tabs stand in their strip under the title, inside the popup and
// above the forms (the English captions are long for its width).
TEST_F(InformationTest, TheTabsStandInTheirStripInsideThePopupAboveTheForms)
{
    // The popup takes its size from the window's visible size.
    struct Frame {
        engine::GLView* view;
        engine::Size before;
        // The destructor gives the window its old size back even when an ASSERT ends the test
        // early. The old size is read when the object is made, which has to happen before the
        // resize below.
        ~Frame() { view->setFrameSize(before.width, before.height); }
    } frame{mainView, mainView->getFrameSize()};
    mainView->setFrameSize(800, 600);
    InformationPanel* panel = openInformation();
    ASSERT_NE(panel, nullptr);
    // Past the opening's growth.
    advance(1);
    // This is the popup's lower left corner. The y axis points up, so the top edge is the origin
    // plus the height, and the title and the start of the forms are measured down from there.
    const engine::Vec2 origin = panel->convertToWorldSpace(engine::Vec2::ZERO);
    const float top = origin.y + panel->getContentSize().height;
    const float stripTop = top - InformationPanel::kTitleHeight;
    const float formsTop = top - InformationPanel::kFormsTop;
    // Each tab as drawn: its framed background.
    for (engine::Scale9Sprite* tab : panel->getTabs()->getBackgrounds()) {
        const engine::Size size = tab->getContentSize();
        const engine::Vec2 low = tab->convertToWorldSpace(engine::Vec2::ZERO);
        // The far corner is converted as well, instead of adding the size to the near one, so that
        // any scale on the tab or its parents is counted.
        const engine::Vec2 high = tab->convertToWorldSpace(engine::Vec2(size.width, size.height));
        EXPECT_GE(low.x, origin.x);
        EXPECT_LE(high.x, origin.x + panel->getContentSize().width);
        // The half unit allows for rounding in the conversions.
        EXPECT_LE(high.y, stripTop + 0.5f);
        EXPECT_GE(low.y, formsTop - 0.5f);
    }
}

TEST_F(InformationTest, ReopeningWhileEditingShowsTheFirstTabInEditModeWithTheStoredValues)
{
    receive(profileMessage(1, "13912345678", 1, 19880705));
    InformationPanel* panel = openInformation();
    ASSERT_NE(panel, nullptr);
    press(panel->getInfoNode()->getEditButton());
    // This edit is left unsaved, and the third tab is opened after it, so that reopening has both
    // a changed field and another tab to undo.
    field(panel, Info::kCityTag)->setText("Beijing");
    press(panel->getTabs()->getButtons()[2]);
    panel->hidePanel();
    panel->showPanel();
    // Edit mode outlives the hiding, but the selected tab and the unsaved text do not: the popup
    // returns to the first tab, and the city is read from the store.
    EXPECT_TRUE(panel->isEditing());
    EXPECT_EQ(panel->getTabs()->getSelectedTab(), 0);
    EXPECT_TRUE(panel->getInfoNode()->getList()->isVisible());
    EXPECT_FALSE(panel->getPwdNode()->getList()->isVisible());
    EXPECT_EQ(field(panel, Info::kCityTag)->getString(), "Shanghai");
    EXPECT_EQ(CCCursorTextField::getFocusedField(), field(panel, Info::kNameTag));
}

TEST_F(InformationTest, TabWalksTheEditableFieldsAndEnterPressesTheFormsSave)
{
    InformationPanel* panel = openInformation();
    ASSERT_NE(panel, nullptr);
    press(panel->getInfoNode()->getEditButton());
    // The name stands at both ends, so the last pair checks the step from the address back to the
    // start. The phone is part of the round, although it is closed to touch; the country is left
    // out.
    const int order[] = {Info::kNameTag, Info::kPhoneTag, Info::kEmailTag, Info::kCityTag, Info::kAddressTag,
                         Info::kNameTag};
    for (size_t i = 0; i + 1 < std::size(order); ++i) {
        // The key handler is called directly with the field it should leave, so each step is
        // checked on its own.
        panel->getInfoNode()->onTabKey(field(panel, order[i]));
        EXPECT_EQ(CCCursorTextField::getFocusedField(), field(panel, order[i + 1])) << order[i];
    }
    // Enter in the information form saves it: an empty name is refused.
    type(field(panel, Info::kNameTag), "\n");
    // No profile was received in this test, so the name field is empty when Enter arrives.
    EXPECT_EQ(notices(), std::vector<std::string>{"errNameNil"});
    // Enter in the new password presses the password form's Save.
    press(panel->getTabs()->getButtons()[2]);
    CCCursorTextField* fresh = panel->getPwdNode()->findField(InformationPwdNode::kNewTag);
    type(fresh, "\n");
    // The list may still hold the notice from the first form, so only the presence of the new one
    // is checked.
    EXPECT_TRUE(has(notices(), "errPasswordNil"));
}

TEST_F(InformationTest, TheGenderPickerOpensOnlyInEditModeAndItsRowSetsTheGender)
{
    InformationPanel* panel = openInformation();
    ASSERT_NE(panel, nullptr);
    PanelButton* drop = panel->getInfoNode()->getGenderButton();
    // The button is hidden outside edit mode, so the callback is called directly. It has to check
    // the mode itself and not rely on the button being out of reach.
    panel->menuCallback(drop);
    EXPECT_EQ(panel->getGenderPicker(), nullptr);
    press(panel->getInfoNode()->getEditButton());
    panel->menuCallback(drop);
    SelectGenderPanel* picker = panel->getGenderPicker();
    ASSERT_NE(picker, nullptr);
    const std::vector<ScrollViewItem*>& rows = picker->getList()->getItems();
    ASSERT_EQ(rows.size(), 2u);
    // The row's tag is the gender number that the form takes over, here 1 for Female.
    EXPECT_EQ(rows[1]->getTag(), 1);
    EXPECT_TRUE(rows[1]->performClick());
    // The panel forgets the picker at once, while the picker itself stays among the layer's
    // children until the next frame. The click is still running inside one of its rows, which must
    // not be destroyed under it.
    EXPECT_EQ(panel->getGenderPicker(), nullptr);
    EXPECT_EQ(panel->getInfoNode()->getGender(), 1);
    EXPECT_EQ(panel->getInfoNode()->getGenderText(), LanguageDataBase::getText("Female"));
    advance(0);
    const auto& children = PopupLayer::getInstance()->getChildren();
    // The picker may be gone by now, so its pointer is only compared and never followed.
    EXPECT_EQ(std::find(children.begin(), children.end(), picker), children.end())
        << "the picker leaves in the next frame";
}

TEST_F(InformationTest, SaveResultsTipByStatus)
{
    // Status 1 is the success, and 2 and 3 each have a text of their own. A new message is built
    // in every round, and the last notice is the one that belongs to it.
    for (const auto& [status, key] : {std::pair<uint16_t, const char*>{2, "informationCE2"},
                                      std::pair<uint16_t, const char*>{3, "informationCE"},
                                      std::pair<uint16_t, const char*>{1, "informationCC"}}) {
        MsgPacket result;
        result.writeUInt16(status);
        store()->onSaveInfoResult(result);
        EXPECT_EQ(notices().back(), key);
    }
}

TEST_F(InformationTest, ANickNameOfTenCharactersIsSentAndTheButtonsComeBackAfterFiveSeconds)
{
    InformationPanel* panel = openInformation();
    ASSERT_NE(panel, nullptr);
    press(panel->getTabs()->getButtons()[1]);
    InformationNickNameNode* nick = panel->getNickNameNode();
    press(nick->getChangeButton());
    EXPECT_TRUE(nick->isEditing());
    // Both refusals must leave the form in edit mode, because the next round presses the same Save
    // again.
    for (const auto& [text, tip] : {std::pair<std::string, const char*>{"", "errNickName"},
                                    std::pair<std::string, const char*>{chinese(11), "errNickNameL"}}) {
        nick->setNickName(text);
        press(nick->getSaveButton());
        EXPECT_EQ(notices().back(), tip);
    }
    nick->setNickName(chinese(10));
    press(nick->getSaveButton());
    // All three buttons go with the press, before any reply, so the name can't be sent twice while
    // the request is under way.
    for (PanelButton* button : {nick->getChangeButton(), nick->getCancelButton(), nick->getSaveButton()})
        EXPECT_FALSE(button->isVisible());
    settle();
    // A count of one also shows that the two refused names never reached the service.
    ASSERT_EQ(requests("usercenter/modify_userinfo"), 1u);
    // The whole body is compared, so the order of the fields and the spaces count. The avatar is
    // sent as an empty text.
    EXPECT_EQ(m_peer.script().requests("usercenter/modify_userinfo")[0].body,
              "{\"avatar\": \"\", \"nick\": \"" + chinese(10) + "\"}");
    ASSERT_TRUE(framesUntil([&] { return has(notices(), "nickSuccess"); }));
    EXPECT_EQ(store()->getNickName(), chinese(10));
    EXPECT_EQ(nick->getNickName(), chinese(10));
    // This goes just past the five seconds; the buttons then return in view mode and not in edit
    // mode.
    advance(5.1f);
    EXPECT_TRUE(nick->getChangeButton()->isVisible());
    EXPECT_FALSE(nick->isEditing());
}

TEST_F(InformationTest, PasswordChecksThenTheSubmitEmptiesTheFieldsAndHidesSaveForFiveSeconds)
{
    InformationPanel* panel = openInformation();
    ASSERT_NE(panel, nullptr);
    press(panel->getTabs()->getButtons()[2]);
    InformationPwdNode* form = panel->getPwdNode();
    // This fills the three fields and presses Save, so every call is a complete attempt.
    const auto fill = [&](const char* old, const char* fresh, const char* repeat) {
        form->findField(InformationPwdNode::kOldTag)->setText(old);
        form->findField(InformationPwdNode::kNewTag)->setText(fresh);
        form->findField(InformationPwdNode::kRepeatTag)->setText(repeat);
        press(form->getSaveButton());
    };
    fill("old", "abc", "abd");
    EXPECT_EQ(notices().back(), "errPassword");
    // The repeat differs here too, yet the tip is about the empty field, so that check comes
    // before the comparison.
    fill("", "abc", "abd");
    EXPECT_EQ(notices().back(), "errPasswordNil");
    EXPECT_EQ(requests("usercenter/modify_password"), 0u);
    // The reply is held back, so that the form's own state shows.
    peers::ScriptedAnswer refused;
    refused.result = 403;
    // The answer has to be queued before the press, as the next request takes it.
    m_peer.script().queueAnswer("usercenter/modify_password", refused);
    fill("old", "abc", "abc");
    // Nothing has been settled yet, so the empty fields, the focus and the hidden button come from
    // the submit itself and not from the reply.
    for (CCCursorTextField* field : form->getFields())
        EXPECT_EQ(field->getString(), "");
    EXPECT_EQ(CCCursorTextField::getFocusedField(), form->findField(InformationPwdNode::kOldTag));
    EXPECT_FALSE(form->getSaveButton()->isVisible());
    settle();
    ASSERT_EQ(requests("usercenter/modify_password"), 1u);
    const std::string body = m_peer.script().requests("usercenter/modify_password")[0].body;
    EXPECT_NE(body.find(MD5::BuildMd5("abc")), std::string::npos);
    // The quotes are part of the search: a digest in hex digits could hold the letters abc by
    // chance, but not as a whole quoted value.
    EXPECT_EQ(body.find("\"abc\""), std::string::npos) << "only digests leave";
    advance(5.1f);
    EXPECT_TRUE(form->getSaveButton()->isVisible());
}

TEST_F(InformationTest, TheShowHideButtonsToggleEachFieldOnItsOwn)
{
    InformationPanel* panel = openInformation();
    ASSERT_NE(panel, nullptr);
    InformationPwdNode* form = panel->getPwdNode();
    ASSERT_EQ(form->getEyeButtons().size(), 3u);
    // The second eye belongs to the new password. The handler is called directly, so the password
    // tab need not be open.
    form->onEyeButton(form->getEyeButtons()[1]);
    EXPECT_TRUE(form->findField(InformationPwdNode::kOldTag)->isPasswordMode());
    EXPECT_FALSE(form->findField(InformationPwdNode::kNewTag)->isPasswordMode());
    EXPECT_TRUE(shows(form->getEyeButtons()[1], "icon_see_sel.png"));
    // A second press on the same eye takes the field and its picture back to where they began.
    form->onEyeButton(form->getEyeButtons()[1]);
    EXPECT_TRUE(form->findField(InformationPwdNode::kNewTag)->isPasswordMode());
    EXPECT_TRUE(shows(form->getEyeButtons()[1], "icon_no_see_sel.png"));
}

TEST_F(InformationTest, AMemberSeesTheProfileEditsTheCityAndSaves)
{
    peers::PeerProfile profile;
    profile.name = "Li";
    profile.phone = "13912345678";
    profile.email = "li@qq.com";
    profile.gender = 1;
    profile.birthday = 19880705;
    profile.country = "China";
    profile.city = "Shanghai";
    profile.address = "Road 1";
    // An ASSERT that fails inside signInMember leaves only that helper; this wrapper ends the test
    // as well.
    ASSERT_NO_FATAL_FAILURE(signInMember(profile));
    InformationPanel* panel = openInformation();
    ASSERT_NE(panel, nullptr);
    // The peer holds the full number, so the mask is put on at the client.
    EXPECT_EQ(field(panel, Info::kPhoneTag)->getString(), "139****5678");
    press(panel->getInfoNode()->getEditButton());
    field(panel, Info::kCityTag)->setText("Beijing");
    press(panel->getInfoNode()->getSaveButton());
    // This key is the notice for status 1, so the peer has answered the save before its copy is
    // read below.
    ASSERT_TRUE(framesUntil([&] { return has(notices(), "informationCC"); }));
    const peers::PeerProfile saved = m_peer.profiles().profile(kMember);
    EXPECT_EQ(saved.city, "Beijing");
    EXPECT_EQ(saved.birthday, 19880705) << "a save keeps the birthday";
    // The save sends the whole form and not just the city, so the fields left alone must go back
    // with the values they came with.
    EXPECT_EQ(saved.gender, 1);
    EXPECT_EQ(store()->getCity(), "Beijing");
    EXPECT_EQ(store()->getBirthYear(), "1988");
    EXPECT_EQ(field(panel, Info::kCityTag)->getString(), "Beijing");
}

TEST_F(InformationTest, AChangedPasswordSignsTheMemberOutAndForgetsTheStoredPair)
{
    ASSERT_NO_FATAL_FAILURE(signInMember());
    // This stores a pair on purpose; without it the empty password below would prove nothing.
    UserData::getInstance()->saveAccount(kMember, kPassword, false);
    InformationPanel* panel = openInformation();
    ASSERT_NE(panel, nullptr);
    press(panel->getTabs()->getButtons()[2]);
    InformationPwdNode* form = panel->getPwdNode();
    form->findField(InformationPwdNode::kOldTag)->setText(kPassword);
    form->findField(InformationPwdNode::kNewTag)->setText("new5678");
    form->findField(InformationPwdNode::kRepeatTag)->setText("new5678");
    press(form->getSaveButton());
    // The sign-out is checked after this notice, because it follows from the service's reply and
    // not from the press.
    ASSERT_TRUE(framesUntil([&] { return has(notices(), "resetPasswordComplete"); }));
    EXPECT_FALSE(CHandleMsg::getInstance()->isSignedIn());
    EXPECT_TRUE(world->isLoginPanelOpen());
    std::string account, password;
    UserData::getInstance()->readSavedAccount(account, password);
    // Only the password is checked to be empty; the account name is read but left open.
    EXPECT_EQ(password, "");
    EXPECT_EQ(UserData::getInstance()->getPassword(), "");
    EXPECT_EQ(store()->getPhone(), "") << "the information goes with the sign-out";
    // The peer keeps a digest, so the new password is compared in that form.
    EXPECT_EQ(m_peer.script().findAccount(kMember)->passwordDigest, MD5::BuildMd5("new5678"));
}

TEST_F(InformationTest, AWrongOldPasswordChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(signInMember());
    InformationPanel* panel = openInformation();
    ASSERT_NE(panel, nullptr);
    InformationPwdNode* form = panel->getPwdNode();
    form->findField(InformationPwdNode::kOldTag)->setText("wrong");
    form->findField(InformationPwdNode::kNewTag)->setText("new5678");
    form->findField(InformationPwdNode::kRepeatTag)->setText("new5678");
    press(form->getSaveButton());
    // No notice is expected, so there is none to wait for; the request is settled instead, and its
    // reply has had its chance before the checks.
    settle();
    advance(0);
    EXPECT_TRUE(CHandleMsg::getInstance()->isSignedIn());
    EXPECT_FALSE(has(notices(), "resetPasswordComplete"));
    // The peer still holds the digest of the password the member signed in with.
    EXPECT_EQ(m_peer.script().findAccount(kMember)->passwordDigest, MD5::BuildMd5(kPassword));
}

TEST_F(InformationTest, TheResetNoticeOfTheGatewaySignsOutToo)
{
    ASSERT_NO_FATAL_FAILURE(signInMember());
    // The flag is set first, so that its being false below can only come from the reset.
    engine::UserDefault::getInstance()->setBoolForKey("Visitor_Users", true);
    // The peer sends the notice on its own; no password form is filled in here.
    ASSERT_TRUE(m_peer.profiles().pushPasswordReset(kMember));
    ASSERT_TRUE(framesUntil([&] { return has(notices(), "resetPasswordComplete"); }));
    // The default passed is true, so a missing key would read as true and fail: the flag has to be
    // stored as false and not merely removed.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("Visitor_Users", true));
    EXPECT_FALSE(CHandleMsg::getInstance()->isSignedIn());
}

}  // namespace
