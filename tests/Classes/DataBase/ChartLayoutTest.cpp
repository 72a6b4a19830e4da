/*
 * Checks the chart window layout and the named templates held by the SettingData singleton, and
 * the JSON form of their shared record type. The store tests feed fake windows, a fake scene and
 * fake notices into the singleton, which outlives each test, so the fixture resets it on both
 * sides. The JSON tests need no store: they pass records through serializeLayoutTemplates() and
 * parseLayoutTemplates() and check what is clamped, defaulted or refused. Colours are compared
 * through candleColourBytes(), as the bytes that are shown, where rounding or wrapping matters.
 */
#include "Classes/DataBase/CandleColour.h"
#include "Classes/DataBase/ChartLayoutTemplate.h"
#include "Classes/DataBase/IndicatorPalette.h"
#include "Classes/DataBase/LayoutTemplateJson.h"
#include "Classes/DataBase/SettingData.h"
#include "StoreTestSupport.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <gtest/gtest.h>

namespace {

// Every test here works on the one SettingData instance, so whatever a test leaves in it would
// reach the next. SetUp() therefore clears the templates, both changed flags and the frozen state
// before the body runs; several tests rely on a flag starting out false.
class ChartLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings->setScene(&scene);
        settings->setNotices(&notices);
        settings->initItems();
        settings->clearWindowTemplates();
        settings->setTemplatesChanged(false);
        settings->setWindowsChanged(false);
        settings->setLayoutFrozen(false);
        cleanSettingChange();
    }
    void TearDown() override
    {
        // The scene and the notices are members of the fixture and die with it, while the
        // singleton lives on. Both pointers must be taken back here, or the store would keep
        // pointers to destroyed objects.
        settings->setScene(nullptr);
        settings->setNotices(nullptr);
        settings->clearWindowTemplates();
        settings->initItems();
        cleanSettingChange();
    }

    static std::vector<std::string> codes(const std::vector<ChartLayoutTemplate>& list)
    {
        std::vector<std::string> out;
        for (const ChartLayoutTemplate& record : list)
            out.push_back(record.code);
        return out;
    }

    SettingData* settings = SettingData::getInstance();
    FakeScene scene;
    FakeStoreNotices notices;
};

TEST_F(ChartLayoutTest, TheDefaultLayoutShowsTheConfiguredSymbols)
{
    // Empty parts between, before and after the commas are dropped, so this string gives three
    // windows, and three windows select layout 8.
    loadConfigRecords({{"defaultCode", ",XAUUSD.GOODS,,EURUSD.FXCM,DXY.NYF,"}});
    settings->resetToDefaultLayout();
    EXPECT_EQ(codes(settings->getChartWindows()), (std::vector<std::string>{"XAUUSD.GOODS", "EURUSD.FXCM", "DXY.NYF"}));
    EXPECT_EQ(settings->layutType.get(), 8);
    EXPECT_FALSE(settings->getChartWindows()[0].inUse);

    // A list with no symbol in it falls back to the single window XAUUSD.GOODS and layout 0. This
    // pass goes through initItems(), which must apply the same default as resetToDefaultLayout().
    for (const char* none : {"", ",,"}) {
        loadConfigRecords({{"defaultCode", none}});
        settings->initItems();
        EXPECT_EQ(codes(settings->getChartWindows()), (std::vector<std::string>{"XAUUSD.GOODS"})) << none;
        EXPECT_EQ(settings->layutType.get(), 0);
    }
    loadConfigRecords({});
    settings->resetToDefaultLayout();
    EXPECT_EQ(settings->getChartWindows().size(), 1u);
    EXPECT_EQ(settings->panelMasterW.get(), 500);
    EXPECT_TRUE(settings->calenderType.get());
}

TEST_F(ChartLayoutTest, TheLayoutRemembersEveryWindowAndTheSelectedOne)
{
    // The second value is the period and the third tells whether the window is in use. Only b has
    // the fourth set, and its symbol and period, EURUSD.FXCM and 7, are the ones remembered as
    // selected. The unused windows c and d still take a place in the list with an empty code, so
    // positions are kept.
    FakeChartWindow a("XAUUSD.GOODS", 5, true), b("EURUSD.FXCM", 7, true, true), c("", 1, false), d("", 1, false);
    std::vector<ChartLayoutSource*> windows{&a, &b, &c, &d};
    ASSERT_TRUE(settings->setWindowsLayout(&windows, 4));
    EXPECT_EQ(codes(settings->getChartWindows()), (std::vector<std::string>{"XAUUSD.GOODS", "EURUSD.FXCM", "", ""}));
    EXPECT_EQ(settings->layutType.get(), 4);
    EXPECT_EQ(settings->fsStock.get(), "EURUSD.FXCM");
    EXPECT_EQ(settings->fsStockTime.get(), 7);
    EXPECT_TRUE(settings->isWindowsChanged());

    // One window in use is the single-window layout, whatever the id.
    b.inUse = false;
    ASSERT_TRUE(settings->setWindowsLayout(&windows, 4));
    EXPECT_EQ(settings->layutType.get(), 0);
}

TEST_F(ChartLayoutTest, AFrozenLayoutOrNoWindowsAreRefused)
{
    FakeChartWindow a("XAUUSD.GOODS", 5, true);
    std::vector<ChartLayoutSource*> windows{&a, &a};
    const std::vector<std::string> before = codes(settings->getChartWindows());
    const int layout = settings->layutType.get();
    // While frozen, the call must return before it changes anything, so the codes and the layout
    // id are compared with copies taken beforehand.
    settings->setLayoutFrozen(true);
    EXPECT_FALSE(settings->setWindowsLayout(&windows, 2));
    EXPECT_EQ(codes(settings->getChartWindows()), before);
    EXPECT_EQ(settings->layutType.get(), layout);

    settings->setLayoutFrozen(false);
    // A null list is refused differently from a frozen layout: the call returns false and leaves
    // the changed flag alone, but the stored windows are emptied and the id 2 is taken over.
    EXPECT_FALSE(settings->setWindowsLayout(nullptr, 2));
    EXPECT_TRUE(settings->getChartWindows().empty());
    EXPECT_EQ(settings->layutType.get(), 2);
    EXPECT_FALSE(settings->isWindowsChanged());
}

TEST_F(ChartLayoutTest, SavingTheLayoutAsksTheMainScene)
{
    // An empty list from the scene is a valid layout, unlike a null one: it empties the stored
    // windows and also sets the changed flag.
    settings->saveWindowsLayout(); // a scene without chart windows
    EXPECT_TRUE(settings->getChartWindows().empty());
    EXPECT_TRUE(settings->isWindowsChanged());
    FakeChartWindow a("XAUUSD.GOODS", 5, true, true), b("DXY.NYF", 3, true);
    scene.windows = {&a, &b};
    scene.layoutId = 2;
    settings->saveWindowsLayout();
    EXPECT_EQ(codes(settings->getChartWindows()), (std::vector<std::string>{"XAUUSD.GOODS", "DXY.NYF"}));
    EXPECT_EQ(settings->layutType.get(), 2);

    // With no scene set the stored layout must stay. The fake's windows are cleared as well, so a
    // store that still asked the old scene would end up with none instead of two.
    settings->setScene(nullptr);
    scene.windows.clear();
    settings->saveWindowsLayout();
    EXPECT_EQ(settings->getChartWindows().size(), 2u);
}

TEST_F(ChartLayoutTest, AtMostTenTemplatesWithUniqueNames)
{
    FakeChartWindow window("XAUUSD.GOODS", 9, true);
    // Even numbers keep the window's period, so t0 stores 9; odd ones are made for any period, so
    // t1 stores -1.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(settings->addWindowTemplate("t" + std::to_string(i), &window, i % 2 == 0, false));
    EXPECT_TRUE(settings->isTemplatesChanged());
    EXPECT_EQ(settings->getWindowTemplates()[0].timeT, 9);
    EXPECT_EQ(settings->getWindowTemplates()[1].timeT, -1); // for any period
    EXPECT_EQ(settings->getWindowTemplates()[1].code, "t1");
    EXPECT_EQ(settings->getWindowTemplates()[1].chartT, 2);

    // The limit of ten is tested before the name, which is why replacing t3 fails too, although it
    // would not lengthen the list. Each of these two refusals shows a notice.
    EXPECT_FALSE(settings->addWindowTemplate("t10", &window, true, false));
    EXPECT_FALSE(settings->addWindowTemplate("t3", &window, true, true)); // a full list refuses a replacement too
    EXPECT_EQ(notices.shown, (std::vector<std::string>{"key MAX_STOCK_NUM_ERR 5", "key MAX_STOCK_NUM_ERR 5"}));
    EXPECT_EQ(settings->getWindowTemplates().size(), 10u);

    // Removing t3 leaves nine, so the refusals that follow come from the name or the window and
    // not from the limit.
    ASSERT_TRUE(settings->removeWindowTemplate("t3"));
    EXPECT_FALSE(settings->removeWindowTemplate("t3"));
    EXPECT_FALSE(settings->removeWindowTemplate(""));
    EXPECT_FALSE(settings->addWindowTemplate("t5", &window, true, false)); // the name is taken
    window.period = 11;
    // Replacing drops the old t5 and appends the new one: the count stays at nine and t5 moves to
    // the end with period 11.
    ASSERT_TRUE(settings->addWindowTemplate("t5", &window, true, true));
    EXPECT_EQ(settings->getWindowTemplates().size(), 9u);
    EXPECT_EQ(settings->getWindowTemplates().back().code, "t5");
    EXPECT_EQ(settings->getWindowTemplates().back().timeT, 11);
    // An empty name, a null window and the taken name above are refused silently; the notice count
    // stays at the two from the full list.
    EXPECT_FALSE(settings->addWindowTemplate("", &window, true, false));
    EXPECT_FALSE(settings->addWindowTemplate("t20", nullptr, true, false));
    EXPECT_EQ(notices.shown.size(), 2u);

    settings->setTemplatesChanged(false);
    EXPECT_TRUE(settings->clearWindowTemplates());
    EXPECT_TRUE(settings->getWindowTemplates().empty());
    EXPECT_TRUE(settings->isTemplatesChanged());
    settings->setTemplatesChanged(false);
    // On an empty list removal reports success without setting the changed flag, whereas an
    // unknown name in a filled list gives false.
    EXPECT_TRUE(settings->removeWindowTemplate("t1")); // nothing to remove from
    EXPECT_FALSE(settings->isTemplatesChanged());
}

// The JSON form of the records, read back.
class LayoutJsonTest : public ::testing::Test {
protected:
    // Writes the list into a JSON document and reads it back from that same document. The text is
    // only produced for tests that check the exact spelling; it is not parsed again here.
    static std::vector<ChartLayoutTemplate> roundTrip(const std::vector<ChartLayoutTemplate>& list,
                                                      std::string* text = nullptr)
    {
        rapidjson::Document root(rapidjson::kObjectType);
        EXPECT_TRUE(serializeLayoutTemplates("UserWindows", root, list));
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        root.Accept(writer);
        if (text)
            *text = buffer.GetString();
        std::vector<ChartLayoutTemplate> back;
        parseLayoutTemplates("UserWindows", &root, back, false);
        return back;
    }

    static std::vector<ChartLayoutTemplate> read(const char* text, const char* key, bool requireUsing,
                                                 bool* result = nullptr)
    {
        rapidjson::Document root;
        root.Parse(text);
        EXPECT_FALSE(root.HasParseError()) << text;
        // The list starts with one record marked "kept", so a caller can tell a list left
        // untouched from one that was emptied or replaced.
        std::vector<ChartLayoutTemplate> list(1);
        list[0].code = "kept";
        bool read = parseLayoutTemplates(key, &root, list, requireUsing);
        if (result)
            *result = read;
        return list;
    }
};

TEST_F(LayoutJsonTest, RecordsComeBackWithTheirDocumentForm)
{
    ChartLayoutTemplate record;
    record.code = "gold 1m";
    record.chartT = 3;
    record.timeT = -1;
    record.scaleX = 7.25f;
    record.inUse = true;
    record.showTransaction = true;
    record.showTransactionPanel = false;
    record.rpanle = 0;
    // The positions are written as whole numbers, cut toward zero: 42.7 becomes 42 and -3.9
    // becomes -3, where rounding down would give -4.
    record.infoPosAnchX = 42.7f;
    record.infoPosAnchY = -3.9f;
    record.bardown = engine::Color4F(0.1f, 0.2f, 0.3f, 0.4f);
    TemplateIndicator indicator;
    indicator.type = 17;
    indicator.hPercent = 0.3f;
    indicator.lines = {IndicatorLineSetting(4, -30), IndicatorLineSetting(11, 200)};
    indicator.lines[0].lineWidth = 2.5f;
    // The second indicator keeps its defaults, to show that its height share is raised to the
    // lower limit of 0.05 on the way back.
    record.indicators = {indicator, TemplateIndicator()};

    std::string text;
    std::vector<ChartLayoutTemplate> back = roundTrip({record}, &text);
    ASSERT_EQ(back.size(), 1u);
    const ChartLayoutTemplate& r = back[0];
    EXPECT_EQ(r.code, "gold 1m");
    EXPECT_EQ(r.chartT, 3);
    EXPECT_EQ(r.timeT, 1); // a template for any period reads back as period 1
    EXPECT_FLOAT_EQ(r.scaleX, 7.25f);
    EXPECT_TRUE(r.inUse);
    EXPECT_TRUE(r.showTransaction);
    EXPECT_FALSE(r.showTransactionPanel);
    EXPECT_EQ(r.rpanle, 0);
    EXPECT_FLOAT_EQ(r.infoPosAnchX, 42.0f);
    EXPECT_FLOAT_EQ(r.infoPosAnchY, -3.0f);
    EXPECT_FLOAT_EQ(r.bardown.b, 0.3f);
    EXPECT_FLOAT_EQ(r.barup.r, 0.913f);
    EXPECT_FLOAT_EQ(r.forecast2.a, 0.62f);
    ASSERT_EQ(r.indicators.size(), 2u);
    EXPECT_EQ(r.indicators[0].type, 17);
    EXPECT_FLOAT_EQ(r.indicators[0].hPercent, 0.3f);
    ASSERT_EQ(r.indicators[0].lines.size(), 2u);
    EXPECT_FLOAT_EQ(r.indicators[0].lines[0].lineWidth, 2.5f);
    EXPECT_EQ(r.indicators[0].lines[0].colorIndex, 4);
    EXPECT_EQ(r.indicators[0].lines[0].day, -30);
    EXPECT_EQ(r.indicators[0].lines[1].day, 200);
    // The colour is the palette's again, not stored.
    EXPECT_EQ(r.indicators[0].lines[1].color.b, indicatorPaletteColor(11).b);
    EXPECT_EQ(r.indicators[0].lines[1].color.g, indicatorPaletteColor(11).g);
    EXPECT_FLOAT_EQ(r.indicators[1].hPercent, 0.05f); // clamped
    EXPECT_NE(text.find(R"("infoPosAnchX":42,"infoPosAnchY":-3,)"), std::string::npos) << text;
    // Colours are stored as one string of four numbers with three decimals, so finer differences
    // between components are lost.
    EXPECT_NE(text.find(R"("bardown":"0.100,0.200,0.300,0.400")"), std::string::npos) << text;
}

TEST_F(LayoutJsonTest, ValuesOutOfRangeAreClamped)
{
    // The first record lies mostly above the limits and the second below them. Most values move to
    // the nearest limit, such as period 30 to 22 and scale 100 to 30, but a chartT of 5 goes back
    // to 0. The bare 7 is no object and is skipped, leaving two records.
    std::vector<ChartLayoutTemplate> list = read(R"({"UserWindows":[
        {"code":"a","chartT":5,"timeT":30,"scaleX":100,"rpanle":3,
         "index":[{"type":45,"hPercent":0.95,"line":[{"linew":1,"color":15,"day":5},{"color":-2}]}]},
        {"chartT":-1,"timeT":0,"scaleX":0.2,"index":[{"type":-4,"hPercent":0.01}]},
        7]})",
                                                 "UserWindows", false);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].chartT, 0);
    EXPECT_EQ(list[0].timeT, 22);
    EXPECT_FLOAT_EQ(list[0].scaleX, 30.0f);
    EXPECT_EQ(list[0].rpanle, 3);
    EXPECT_EQ(list[0].indicators[0].type, 30);
    EXPECT_FLOAT_EQ(list[0].indicators[0].hPercent, 0.8f);
    EXPECT_EQ(list[0].indicators[0].lines[0].colorIndex, 11);
    EXPECT_EQ(list[0].indicators[0].lines[1].colorIndex, 0);
    EXPECT_FLOAT_EQ(list[0].indicators[0].lines[1].lineWidth, 1.0f) << "a line without its width draws at 1";
    EXPECT_EQ(list[1].code, "");
    EXPECT_EQ(list[1].chartT, 0);
    EXPECT_EQ(list[1].timeT, 1);
    EXPECT_FLOAT_EQ(list[1].scaleX, 1.0f);
    EXPECT_EQ(list[1].indicators[0].type, 0);
    EXPECT_FLOAT_EQ(list[1].indicators[0].hPercent, 0.05f);
    // Missing members take the reader's defaults.
    EXPECT_TRUE(list[1].showTransactionPanel);
    EXPECT_FALSE(list[1].inUse);
    EXPECT_EQ(list[1].rpanle, 1);
    EXPECT_FLOAT_EQ(list[1].infoPosAnchX, 0.0f);
}

TEST_F(LayoutJsonTest, ColoursWithoutFourPartsTakeTheRedFallback)
{
    // The fallback is the colour that shows as (190, 30, 30), not raw
    // components that would show as (66, 226, 226).
    const engine::Color3B red(190, 30, 30);
    struct Case {
        const char* text;
        engine::Color3B shown;
        float alpha;
    };
    // The byte form multiplies by 255, cuts the fraction and keeps the low byte: 0.1 gives 25.5
    // and so 25, while 190 gives 48450, which wraps to 66. An empty part still counts toward the
    // four and reads as 0, unlike in the configured symbol list, where empty parts vanish.
    const Case cases[] = {
        {"0.5,0.5,0.5", red, 1.0f},
        {"", red, 1.0f},
        {"0.1,0.2,0.3,0.4,0.5", red, 1.0f},
        {"0.1,0.2,0.3,0.4", engine::Color3B(25, 51, 76), 0.4f},
        {"0.1,,0.3,1", engine::Color3B(25, 0, 76), 1.0f}, // four parts, one empty
        {"190,30,30,255", engine::Color3B(66, 226, 226), 255.0f}, // four numbers are taken as they stand
    };
    for (const Case& test : cases) {
        const engine::Color4F colour = parseColorString(test.text);
        EXPECT_EQ(candleColourBytes(colour), test.shown) << test.text;
        EXPECT_FLOAT_EQ(colour.a, test.alpha) << test.text;
    }

    // A colors object that is present but lacks a string gives red for that colour, while a null
    // colors member leaves the record's default colours in place.
    std::vector<ChartLayoutTemplate> list = read(R"({"UserWindows":[
        {"colors":{"barup":"0.5,0.5,0.5","bardown":"0.1,0.2,0.3,0.4"}},
        {"colors":null}]})",
                                                 "UserWindows", false);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(candleColourBytes(list[0].barup), red);
    EXPECT_FLOAT_EQ(list[0].barup.a, 1.0f);
    EXPECT_FLOAT_EQ(list[0].bardown.a, 0.4f);
    EXPECT_EQ(candleColourBytes(list[0].forecast2), red); // missing string
    EXPECT_FLOAT_EQ(list[1].barup.r, 0.913f);              // no colours: the defaults
}

TEST_F(LayoutJsonTest, MembersAreWrittenInKeyOrder)
{
    ChartLayoutTemplate record;
    TemplateIndicator indicator;
    // One line is needed here, because the checks below index into the line array to list its
    // keys.
    indicator.lines = {IndicatorLineSetting(1, 5)};
    record.indicators = {indicator};
    rapidjson::Document root(rapidjson::kObjectType);
    ASSERT_TRUE(serializeLayoutTemplates("UserWindows", root, {record}));
    // rapidjson keeps members in the order they were added, so these lists follow the order in
    // which the writer adds them. Adding a member at the wrong place in the writer fails here,
    // even though reading by name would still work.
    auto keys = [](const rapidjson::Value& object) {
        std::vector<std::string> names;
        for (auto member = object.MemberBegin(); member != object.MemberEnd(); ++member)
            names.push_back(member->name.GetString());
        return names;
    };
    const rapidjson::Value& item = root["UserWindows"][0];
    EXPECT_EQ(keys(item), (std::vector<std::string>{"chartT", "code", "colors", "index", "infoPosAnchX",
                                                    "infoPosAnchY", "rpanle", "scaleX", "showTransaction",
                                                    "showTransactionPanel", "timeT", "using"}));
    EXPECT_EQ(keys(item["colors"]), (std::vector<std::string>{"bardown", "barup", "forecast2"}));
    EXPECT_EQ(keys(item["index"][0]), (std::vector<std::string>{"hPercent", "line", "type"}));
    EXPECT_EQ(keys(item["index"][0]["line"][0]), (std::vector<std::string>{"color", "day", "linew"}));
}

TEST_F(LayoutJsonTest, AStoredRisingBlueOf182GivesTheDefaultRisingColour)
{
    // A blue of 182 is far outside 0 to 1, yet 182 x 255 = 46410 keeps 74 as its low byte, the
    // same blue the default record shows. The parser must pass the value through unclamped:
    // limited to 1, it would show as 255.
    std::vector<ChartLayoutTemplate> list =
        read(R"({"UserWindows":[{"colors":{"barup":"0.913,0.329,182.000,1.000"}}]})", "UserWindows", false);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(candleColourBytes(list[0].barup), engine::Color3B(232, 83, 74));
    EXPECT_EQ(candleColourBytes(ChartLayoutTemplate().barup), engine::Color3B(232, 83, 74));
    EXPECT_EQ(candleColourBytes(ChartLayoutTemplate().bardown), engine::Color3B(42, 171, 62));
    EXPECT_EQ(candleColourBytes(ChartLayoutTemplate().forecast2), engine::Color3B(102, 102, 102));
}

TEST_F(LayoutJsonTest, SavedWindowsNeedOneInUse)
{
    bool result = true;
    // Record b has no "using" member and so counts as not in use. With no record in use the whole
    // list is refused, and the caller's list stays as it was.
    std::vector<ChartLayoutTemplate> list =
        read(R"({"windows":[{"code":"a","using":false},{"code":"b"}]})", "windows", true, &result);
    EXPECT_FALSE(result);
    EXPECT_EQ(list[0].code, "kept");
    list = read(R"({"other":1})", "windows", true, &result);
    EXPECT_FALSE(result);
    EXPECT_EQ(list[0].code, "kept");
    // One record in use is enough to accept the list, including those not in use; the result
    // replaces the earlier content, giving two records and not three.
    list = read(R"({"windows":[{"code":"a","using":false},{"code":"b","using":true}]})", "windows", true, &result);
    EXPECT_TRUE(result);
    EXPECT_EQ(list.size(), 2u);

    // Templates need nothing in use; a missing or broken list reads as none.
    for (const char* text : {R"({"UserWindows":null})", R"({})", R"({"UserWindows":{"code":"x"}})"}) {
        // Here failure empties the caller's list, the opposite of the saved windows above, so the
        // "kept" record must be gone.
        list = read(text, "UserWindows", false, &result);
        EXPECT_FALSE(result) << text;
        EXPECT_TRUE(list.empty()) << text;
    }
}

TEST_F(LayoutJsonTest, AnEmptyListIsNotWritten)
{
    rapidjson::Document root(rapidjson::kObjectType);
    // An empty list counts as written although no member is added. Reading such a document gives
    // no templates, so the missing key stands for the empty list.
    EXPECT_TRUE(serializeLayoutTemplates("UserWindows", root, {}));
    EXPECT_FALSE(root.HasMember("UserWindows"));
    EXPECT_FALSE(serializeLayoutTemplates("", root, {ChartLayoutTemplate()}));
    // Members can only be added to a JSON object, so an array as root must be refused before
    // anything is written, as is the empty key above.
    rapidjson::Document notObject(rapidjson::kArrayType);
    EXPECT_FALSE(serializeLayoutTemplates("UserWindows", notObject, {ChartLayoutTemplate()}));
}

} // namespace
