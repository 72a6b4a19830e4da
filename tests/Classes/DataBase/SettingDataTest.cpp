/*
 * Takes the settings through reset, load, save and the exchange with the server. SettingData is a
 * single shared object, so the fixture plugs in recording fakes and puts it into a known state
 * before each case. Items note real changes in a shared change set; buildChangeText turns that
 * into the text to send, and updateSettingCallback takes the answer, which clears what was sent or
 * makes it due again. On disk the settings are JSON with a sealed gesture password, scrambled with
 * the machine key.
 */
#include "Classes/DataBase/BinaryReader.h"
#include "Classes/DataBase/CalendarData.h"
#include "Classes/DataBase/ClientInfo.h"
#include "Classes/DataBase/ServerClock.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/TimeZones.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/DataBase/UserSecrets.h"
#include "StoreTestSupport.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// The fakes belong to the fixture while the settings object outlives it, so what SetUp plugs in
// TearDown has to unplug.
class SettingDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UserData::getInstance()->setLoginType(0);
        UserData::getInstance()->setUserId(42);
        // Removes the whole folder, so no setting file of an earlier case is found. Cases that
        // write the file by hand may have to make the folder again.
        fs::remove_all(fs::path(SettingData::getSettingFilePath()).parent_path());
        settings->setRequests(&requests);
        settings->setRiseColors(&riseColors);
        settings->setScene(&scene);
        settings->clearWindowTemplates();
        // A reset enters some settings in the change set, as AResetSendsTheFourForcedSettings
        // shows, so the change set is cleaned after it and not before.
        settings->initItems();
        settings->setCalendarSeenDays({});
        settings->setCalendarFilter(CalendarFilter());
        settings->updateSettingCallback(0, 0); // nothing left in flight
        // The flags go down after the callback above, because an answer of 0 raises the flags of
        // an unanswered change set again.
        settings->setTipsChanged(false);
        settings->setTypesChanged(false);
        settings->setFilterChanged(false);
        settings->setTemplatesChanged(false);
        settings->setWindowsChanged(false);
        cleanSettingChange();
        // Comes last, so that a case sees the scene calls it causes itself and not those of the
        // preparation.
        scene.calls.clear();
    }
    void TearDown() override
    {
        // Unplugged before the reset, which then cannot reach the fakes; they are destroyed with
        // the fixture right after.
        settings->setRequests(nullptr);
        settings->setRiseColors(nullptr);
        settings->setScene(nullptr);
        settings->initItems();
        cleanSettingChange();
    }

    static rapidjson::Document parse(const std::string& text)
    {
        rapidjson::Document document;
        document.Parse(text.c_str());
        // EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and this
        // function has to return a document.
        EXPECT_FALSE(document.HasParseError()) << text;
        return document;
    }

    // Goes in as a parsed document, past the file, its scrambling and the sealed password, which
    // is why the gesture password stands in plain text in kEverySetting.
    bool load(const std::string& text)
    {
        rapidjson::Document document = parse(text);
        return settings->loadSettingFromData(&document);
    }

    // In the order of the change set itself, which is by name and not by time: "fsStock" comes
    // before "news" even when news was set first.
    static std::vector<std::string> changedKeys()
    {
        std::vector<std::string> keys;
        for (const auto& entry : BaseSettingItem::changeSet())
            keys.push_back(entry.first);
        return keys;
    }

    SettingData* settings = SettingData::getInstance();
    FakeRequests requests;
    FakeRiseColors riseColors;
    FakeScene scene;
};

// A value of every item unlike its default and within its range, the lists
// filled: what goes into setting.conf comes back whole.
constexpr const char* kEverySetting = R"({"version":77,
 "news":false,"favorite":true,"quote":true,"business":true,"cross":false,"fsStock":"XAGUSD.GOODS",
 "fsStockTime":5,"lang":0,"layutType":3,"mCross":true,"codeOrName":false,"BackGroundTag":2,"panelMasterW":321,
 "newsPanelWidth":333,"calendarPanelWidth":444,"miniWindowWidth":800,"miniWindowHeight":700,"miniWindowOpen":true,
 "showCalendar":true,"showOrderRecord":true,"orderPanelHeight":222,"antiAliased":false,"sameDrawTool":true,
 "vrightnessValue":70,"contrastValue":-10,"showBuySellPrice":true,"calenderType":false,"transactionDataTag":0,
 "hideTransactionData":true,"showTickPanel":true,"showSelectBorder":false,"ShowFloatingWindow":true,"tZone":4,
 "skin":1,"quoteInterval":5000,"winBg":true,"flashP":false,"grid":false,"inverColor":true,"showFrontEnd":true,
 "showTradeLight":false,"showTradePoint":false,"showWarningRemind":false,"sound":true,"businessShowData":false,
 "loginOpenGesture":true,"loginOpenGestureCount":3,"loginGesturePwd":"1-5-9-6",
 "windows":[{"code":"XAUUSD.GOODS","chartT":1,"timeT":7,"scaleX":4.5,"using":true,"showTransaction":true,
   "showTransactionPanel":false,"rpanle":2,"infoPosAnchX":40,"infoPosAnchY":60,
   "index":[{"type":4,"hPercent":0.25,"line":[{"linew":1.5,"color":3,"day":12}]}],
   "colors":{"barup":"1.000,0.000,0.000,1.000","bardown":"0.000,1.000,0.000,1.000","forecast2":"0.500,0.500,0.500,0.500"}},
  {"code":"EURUSD.FXCM","timeT":3,"scaleX":3,"using":false}],
 "UserWindows":[{"code":"my layout","timeT":1,"scaleX":3,"using":true}],
 "calenderTypeS":[{"type":100},{"type":102}],
 "selStatus":{"width":1200,"height":800,"isAllStatus":false,"isAllCountry":false,"statusId":2,"countryId":101,
   "country":"US|CN"},
 "calenderTips":[{"tips0":20200105},{"tips1":20200106}]})";

// Makes the round trip in three comparisons against one text: the file's content with the password
// put back in plain, the settings after a reset, which must differ, and the settings after
// loading, which must be equal again.
TEST_F(SettingDataTest, SettingFileHoldsEverySettingAndComesBackWhole)
{
    ASSERT_TRUE(load(kEverySetting));
    const std::string before = settings->toJsonText(true);
    ASSERT_TRUE(settings->saveSetting());
    EXPECT_TRUE(settings->isSaved());

    // The file is the document scrambled with the machine key, for the user
    // alone; the gesture password in it is sealed under the user's own key.
    const std::string path = SettingData::getSettingFilePath();
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::string bytes = readWholeFile(path);
    // XOR with the same key undoes itself, so the call that scrambles also unscrambles. Other
    // cases use it the other way, to write a file by hand.
    BinaryReader::XorWithKey(reinterpret_cast<uint8_t*>(&bytes[0]), uint32_t(bytes.size()), getMachineKey());
    // Looked for after unscrambling: the password must be sealed in the document itself and not
    // just hidden by the scrambling of the file.
    EXPECT_EQ(bytes.find("1-5-9-6"), std::string::npos);
    rapidjson::Document file;
    file.Parse(bytes.data(), bytes.size());
    // Checked before the lookups below, as rapidjson asserts on a member access or GetString on
    // the wrong type.
    ASSERT_TRUE(file.IsObject());
    ASSERT_TRUE(file["loginGesturePwd"].IsString());
    std::string gesture;
    EXPECT_TRUE(UserSecrets::openText(file["loginGesturePwd"].GetString(), gesture));
    EXPECT_EQ(gesture, "1-5-9-6");
    // The sealed password is the one expected difference between the file and the settings text,
    // so it is replaced by the plain one before the two are compared.
    file["loginGesturePwd"].SetString("1-5-9-6");
    rapidjson::StringBuffer plain;
    rapidjson::Writer<rapidjson::StringBuffer> writer(plain);
    file.Accept(writer);
    EXPECT_EQ(std::string(plain.GetString(), plain.GetSize()), before);

    settings->initItems();
    settings->clearWindowTemplates();
    settings->setCalendarSeenDays({});
    settings->setCalendarFilter(CalendarFilter());
    // The reset above entered its forced settings in the change set. They have to go, or the last
    // check of this case could not tell whether loading added any.
    cleanSettingChange();
    ASSERT_NE(settings->toJsonText(true), before);
    ASSERT_TRUE(settings->loadSetting());
    EXPECT_EQ(settings->toJsonText(true), before);

    // Spot checks that the document really carried the values.
    EXPECT_EQ(settings->getVersion(), 77);
    EXPECT_EQ(settings->loginGesturePwd.get(), "1-5-9-6");
    EXPECT_EQ(settings->tZone.get(), 4);
    // The zone's hours in seconds plus a fixed 28800, that is 8 hours. It shows that loading
    // passes the zone on to the clock and does not just store it.
    EXPECT_EQ(getTimeZoneOffset(), int64_t(getTimeZoneHours(4)) * 3600 + 28800);
    ASSERT_EQ(settings->getChartWindows().size(), 2u);
    EXPECT_EQ(settings->getChartWindows()[0].indicators[0].lines[0].day, 12);
    EXPECT_EQ(settings->getWindowTemplates()[0].code, "my layout");
    std::vector<int> types;
    // The false comes together with the two chosen types in the list, so it does not mean that the
    // call failed.
    EXPECT_FALSE(settings->getCalendarTypes(types));
    EXPECT_EQ(types, (std::vector<int>{100, 102}));
    EXPECT_EQ(settings->getCalendarSeenDays(), (std::vector<int>{20200105, 20200106}));
    EXPECT_EQ(settings->getCalendarFilter().country, "US|CN");
    // Loading is not a change to send.
    EXPECT_TRUE(BaseSettingItem::changeSet().empty());
}

// A file whose gesture password cannot be opened (the key file is gone,
// or the text was never sealed) keeps every other setting and has none.
TEST_F(SettingDataTest, AGesturePasswordThatCannotBeOpenedIsNone)
{
    ASSERT_TRUE(load(kEverySetting));
    ASSERT_TRUE(settings->saveSetting());
    // The file stays readable, since its scrambling uses the machine key; what can no longer be
    // opened is the password sealed under the user's key.
    fs::remove(UserSecrets::keyFilePath());
    settings->initItems();
    ASSERT_TRUE(settings->loadSetting());
    EXPECT_EQ(settings->loginGesturePwd.get(), "");
    EXPECT_EQ(settings->getVersion(), 77);
    EXPECT_EQ(settings->tZone.get(), 4);

    std::string text = R"({"version":5,"loginGesturePwd":"1-5-9-6","tZone":2})";
    // Scrambled with the right key, so the file reads and the refusal can come from the unsealed
    // password alone.
    BinaryReader::XorWithKey(reinterpret_cast<uint8_t*>(&text[0]), uint32_t(text.size()), getMachineKey());
    writeWholeFile(SettingData::getSettingFilePath(), text);
    ASSERT_TRUE(settings->loadSetting());
    EXPECT_EQ(settings->loginGesturePwd.get(), "");
    EXPECT_EQ(settings->tZone.get(), 2);
}

TEST_F(SettingDataTest, AFailedWriteIsReported)
{
    // The user's folder cannot be made: a file has its name.
    const std::string folder = fs::path(SettingData::getSettingFilePath()).parent_path().string();
    writeWholeFile(folder, "in the way");
    EXPECT_FALSE(settings->saveSetting());
    EXPECT_FALSE(settings->isSaved());
    // Has to go before the next save, which makes the folder itself.
    fs::remove(folder);

    // A good save replaces the file whole.
    ASSERT_TRUE(settings->saveSetting());
    settings->news.set(false);
    ASSERT_TRUE(settings->saveSetting());
    // Set to true in memory, so that the false found after loading can come from nowhere but the
    // second save.
    settings->news.set(true);
    ASSERT_TRUE(settings->loadSetting());
    EXPECT_FALSE(settings->news.get());
}

// The return value and the event say different things: false means that no file was read, while
// the event still goes out so that listeners take up the settings in memory. The rise colors are
// set from those too, here mode 1 for inverColor.
TEST_F(SettingDataTest, MissingFileKeepsTheSettingsAndStillAnnouncesThem)
{
    EventLog log({"onSettingLoadSuccess", "calendar_data_update"});
    settings->inverColor.set(true);
    EXPECT_FALSE(settings->loadSetting());
    EXPECT_EQ(log.events, (std::vector<std::string>{"onSettingLoadSuccess"}));
    EXPECT_EQ(riseColors.modes, (std::vector<int>{1}));
    EXPECT_TRUE(settings->inverColor.get());
}

TEST_F(SettingDataTest, FileThatDoesNotReadChangesNothingAndAnnouncesNothing)
{
    EventLog log({"onSettingLoadSuccess", "calendar_data_update"});
    // Written with another key, as on another computer.
    std::string text = R"({"news":false})";
    BinaryReader::XorWithKey(reinterpret_cast<uint8_t*>(&text[0]), uint32_t(text.size()), "another computer");
    const std::string path = SettingData::getSettingFilePath();
    // SetUp removed the folder, and no save has made it again in this case.
    fs::create_directories(fs::path(path).parent_path());
    writeWholeFile(path, text);
    EXPECT_FALSE(settings->loadSetting());
    EXPECT_TRUE(settings->news.get());
    EXPECT_TRUE(log.events.empty());

    // Valid JSON that is not an object is refused like a null document.
    rapidjson::Document array = parse("[1,2]");
    EXPECT_FALSE(settings->loadSettingFromData(&array));
    EXPECT_FALSE(settings->loadSettingFromData(nullptr));
}

TEST_F(SettingDataTest, LoadedValuesAreClampedAndOddTypesRead)
{
    EventLog log({"onSettingLoadSuccess", "calendar_data_update"});
    // Numbers out of range go to the nearest bound, so zone 9 becomes 6 and a width of 100 becomes
    // 510. A value of the wrong type is read as the empty value of its item: the number 1 is not
    // true, so news is false, 5 gives an empty text and "x" gives 0. A fraction is cut, 12.9 to
    // 12.
    ASSERT_TRUE(load(R"({"tZone":9,"skin":-1,"fsStockTime":0,"lang":5,"layutType":-3,"quoteInterval":20000,
        "BackGroundTag":4,"miniWindowWidth":100,"miniWindowHeight":2000,"transactionDataTag":2,
        "news":1,"fsStock":5,"orderPanelHeight":"x","panelMasterW":12.9,"cross":null})"));
    EXPECT_EQ(settings->tZone.get(), 6);
    EXPECT_EQ(settings->skin.get(), 0);
    EXPECT_EQ(settings->fsStockTime.get(), 1);
    EXPECT_EQ(settings->lang.get(), 1);
    EXPECT_EQ(settings->layutType.get(), 0);
    EXPECT_EQ(settings->quoteInterval.get(), 10000);
    EXPECT_EQ(settings->backGroundTag.get(), 3);
    EXPECT_EQ(settings->miniWindowWidth.get(), 510);
    EXPECT_EQ(settings->miniWindowHeight.get(), 1040);
    EXPECT_EQ(settings->transactionDataTag.get(), 1);
    EXPECT_FALSE(settings->news.get());
    EXPECT_EQ(settings->fsStock.get(), "");
    EXPECT_EQ(settings->orderPanelHeight.get(), 0);
    EXPECT_EQ(settings->panelMasterW.get(), 12);
    EXPECT_TRUE(settings->cross.get()); // null leaves it
    // Worked out from the clamped zone 6 and not from the 9 in the document.
    EXPECT_EQ(getTimeZoneOffset(), int64_t(getTimeZoneHours(6)) * 3600 + 28800);
    // The order is checked as well: the calendar event comes before the one that says loading is
    // done.
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"refreshTimes", "bottomBar"}));
    EXPECT_EQ(log.events, (std::vector<std::string>{"calendar_data_update", "onSettingLoadSuccess"}));
}

TEST_F(SettingDataTest, LoadingSetsLanguageAndSkin)
{
    ASSERT_TRUE(load(R"({"lang":0,"skin":1})"));
    EXPECT_EQ(LanguageDataBase::getCurLanguage(), 0);
    EXPECT_EQ(SkinDataBase::getInstance()->getCurSkin(), 1);
    // The language database ignores 7 when given it directly, so 1 shows that the clamped value is
    // passed on and not the one in the document.
    ASSERT_TRUE(load(R"({"lang":7,"skin":-4})"));
    EXPECT_EQ(LanguageDataBase::getCurLanguage(), 1);
    EXPECT_EQ(SkinDataBase::getInstance()->getCurSkin(), 0);
}

// A filter that says "not all" but names no choice would hide everything, so loading turns it back
// to all and clears the country text. It does so even when the document has no filter, as the
// empty one here.
TEST_F(SettingDataTest, FilterWithoutAChoiceMeansEverything)
{
    CalendarFilter nothingChosen;
    nothingChosen.isAllStatus = false;
    nothingChosen.isAllCountry = false;
    // 100 counts as no country chosen, while 101 in the second half counts as a choice and is
    // kept.
    nothingChosen.countryId = 100;
    nothingChosen.country = "US";
    settings->setCalendarFilter(nothingChosen);
    ASSERT_TRUE(load("{}"));
    EXPECT_TRUE(settings->getCalendarFilter().isAllStatus);
    EXPECT_EQ(settings->getCalendarFilter().statusId, 0);
    EXPECT_TRUE(settings->getCalendarFilter().isAllCountry);
    EXPECT_EQ(settings->getCalendarFilter().country, "");

    ASSERT_TRUE(load(R"({"selStatus":{"isAllStatus":false,"statusId":3,"isAllCountry":false,"countryId":101,
        "country":"EU"}})"));
    EXPECT_FALSE(settings->getCalendarFilter().isAllStatus);
    EXPECT_EQ(settings->getCalendarFilter().statusId, 3);
    EXPECT_FALSE(settings->getCalendarFilter().isAllCountry);
    EXPECT_EQ(settings->getCalendarFilter().country, "EU");
}

TEST_F(SettingDataTest, OnlyRealChangesEnterTheChangeSet)
{
    // Both are the values the items already have after the reset, and setting an equal value is
    // not a change.
    settings->news.set(true);
    settings->fsStock.set("");
    EXPECT_TRUE(changedKeys().empty());

    // Going away and back leaves news in the change set although its value is the first one again:
    // the entry is made at the first change and not taken back.
    settings->news.set(false);
    settings->news.set(true);
    settings->fsStock.set("XAUUSD.GOODS");
    EXPECT_EQ(changedKeys(), (std::vector<std::string>{"fsStock", "news"}));
    cleanSettingChange();
    EXPECT_TRUE(changedKeys().empty());
}

TEST_F(SettingDataTest, AResetSendsTheFourForcedSettings)
{
    // Moves two of the four off their reset values. The change set is then cleaned, so whatever it
    // holds later comes from the reset.
    settings->hideTransactionData.set(true);
    settings->showTickPanel.set(true);
    cleanSettingChange();
    settings->initItems();
    EXPECT_FALSE(settings->hideTransactionData.get());
    EXPECT_FALSE(settings->showTickPanel.get());
    EXPECT_TRUE(settings->codeOrName.get());
    EXPECT_TRUE(settings->businessShowData.get());
    std::vector<std::string> keys = changedKeys();
    // codeOrName and businessShowData were true before the reset and are entered all the same.
    // That is what forced means here, unlike set, which skips equal values. Other keys may be
    // present too.
    for (const char* key : {"hideTransactionData", "showTickPanel", "codeOrName", "businessShowData"})
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
}

TEST_F(SettingDataTest, AChangeSetIsSentOnceUntilItsAnswer)
{
    settings->sound.set(true);
    const std::string text = settings->buildChangeText();
    EXPECT_EQ(text, R"({"sound":true})");
    // The first text has no answer yet, and an equal one is held back so that it is not sent
    // twice.
    EXPECT_EQ(settings->buildChangeText(), "");
    cleanSettingChange();
    EXPECT_EQ(settings->buildChangeText(), "");
}

TEST_F(SettingDataTest, AChangeSetWhoseAnswerWasLostIsSentAgain)
{
    settings->sound.set(true);
    // The lists have a flag each instead of an entry in the change set. A raised flag sends the
    // whole list, here an empty one.
    settings->setTemplatesChanged(true);
    const std::string text = settings->buildChangeText();
    EXPECT_EQ(text, R"({"sound":true,"UserWindows":[]})");
    EXPECT_FALSE(settings->isTemplatesChanged());
    // Until the answer the items stay pending; the same text is not repeated.
    EXPECT_EQ(settings->buildChangeText(), R"({"sound":true})");
    EXPECT_EQ(settings->buildChangeText(), "");

    settings->updateSettingCallback(0, 0); // no answer, or a refusal
    // A result of 0 raises the flags of what was sent and lets an equal text go out again, so the
    // next change set is complete.
    EXPECT_TRUE(settings->isTemplatesChanged());
    EXPECT_EQ(settings->buildChangeText(), text);
}

TEST_F(SettingDataTest, AnAnswerClearsOnlyWhatWasSent)
{
    settings->setVersion(3);
    settings->sound.set(true);
    settings->grid.set(false);
    settings->setFilterChanged(true);
    ASSERT_NE(settings->buildChangeText(), "");
    // Changes made while the change set travels.
    settings->grid.set(true);
    // The answer is compared with the value sent, not with the number of changes, so grid counts
    // as delivered although it moved in between.
    settings->grid.set(false); // back to what was sent
    settings->flashP.set(false);
    settings->sound.set(false); // unlike what was sent
    settings->setTypesChanged(true);

    // A result of 1 takes the new version and clears what still has the value sent. sound has
    // moved on and flashP was not in the text, so both stay. The same holds for the flags: the
    // filter was sent, the types came later.
    settings->updateSettingCallback(1, 4);
    EXPECT_EQ(changedKeys(), (std::vector<std::string>{"flashP", "sound"}));
    EXPECT_FALSE(settings->isFilterChanged());
    EXPECT_TRUE(settings->isTypesChanged());
    EXPECT_EQ(settings->getVersion(), 4);
    EXPECT_TRUE(settings->isSaved());
    EXPECT_EQ(settings->buildChangeText(), R"({"flashP":false,"sound":false,"calenderTypeS":[{"type":1}]})");
}

TEST_F(SettingDataTest, DownloadedSettingsApplyOnlyWhenNewer)
{
    settings->setVersion(5);
    settings->news.set(true);
    rapidjson::Document older = parse(R"({"version":3,"news":false})");
    EXPECT_FALSE(settings->applyDownloadedSettings(older));
    // An older download is not applied; the settings here are sent up instead. An equal version
    // does neither.
    EXPECT_EQ(requests.uploads, 1);
    EXPECT_TRUE(settings->news.get());
    EXPECT_EQ(settings->getVersion(), 5);

    rapidjson::Document same = parse(R"({"version":5,"news":false})");
    EXPECT_FALSE(settings->applyDownloadedSettings(same));
    EXPECT_EQ(requests.uploads, 1);
    EXPECT_TRUE(settings->news.get());

    // With login type 1 even a newer download is refused. The same document is applied below once
    // the type is 0 again.
    UserData::getInstance()->setLoginType(1);
    rapidjson::Document newer = parse(R"({"version":9,"news":false})");
    EXPECT_FALSE(settings->applyDownloadedSettings(newer));
    EXPECT_TRUE(settings->news.get());

    UserData::getInstance()->setLoginType(0);
    EXPECT_TRUE(settings->applyDownloadedSettings(newer));
    EXPECT_FALSE(settings->news.get());
    EXPECT_EQ(settings->getVersion(), 9);
    // Changed in memory so that the load shows whether applying the download also wrote it to the
    // file.
    settings->news.set(true);
    ASSERT_TRUE(settings->loadSetting());
    EXPECT_FALSE(settings->news.get());
    EXPECT_EQ(requests.uploads, 1);
}

TEST_F(SettingDataTest, UploadAnswerStoresTheVersion)
{
    settings->setVersion(1);
    // A result other than 1 leaves the version alone, so the 8 must not be taken.
    settings->uploadSettingCallback(2, 8);
    EXPECT_EQ(settings->getVersion(), 1);
    settings->uploadSettingCallback(1, 8);
    EXPECT_EQ(settings->getVersion(), 8);
    EXPECT_TRUE(settings->isSaved());
    // The upload carries no version of its own.
    EXPECT_EQ(settings->toJsonText(false).find("\"version\""), std::string::npos);
    // rfind from position 0 tests the start of the text: the version is its first member.
    EXPECT_EQ(settings->toJsonText(true).rfind("{\"version\":8,", 0), 0u);
}

} // namespace
