/*
 * Drives the strip along the top of a chart pane and reads back what its labels, buttons and
 * market mark show. SetUp makes a pane in use, and most tests then act through that pane, giving
 * it a symbol or a quote and checking the strip afterwards. The kind passed with a quote decides
 * which pairs of key and value show, and the longer kinds also need a record stored beforehand
 * under the symbol's key. Language, colours, favourites and login type are shared state, so what
 * one test sets can reach the next unless it is put back.
 */
#include "ChartFixture.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/H5FutureData.h"
#include "Classes/DataBase/LangData.h"
#include "Classes/DataBase/IcbcData.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/QuoteRecord.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/DataBase/WarnInfo.h"
#include "Classes/UIModule/ChartWindow/ChartRightPanel.h"
#include "Classes/UIModule/ChartWindow/ChartTopPanel.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/PriceAlertLimit.h"
#include "Classes/UIModule/GeneralModule/LangFrameLabel.h"
#include "Classes/UIModule/GeneralModule/LangLabelButton.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/PopupLayer.h"
#include "Classes/UIModule/PopuPanel/AddStockPanel.h"
#include "Classes/WorldScene.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/ScaleAndLanguage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using engine::Color3B;

namespace {

const std::string kBank = "Au(T+D).ICBCM";
const std::string kFutures = "SHFF1.SHF";

// The top strip of a pane in use, 800 wide.
class ChartTopPanelTest : public ChartTest {
protected:
    // The language is noted before a test can change it, and the favourites and alerts are emptied
    // before the pane is made, so that the strip starts without entries of an earlier test.
    void SetUp() override
    {
        ChartTest::SetUp();
        language = LanguageDataBase::getCurLanguage();
        FavoritesData::getInstance()->clearLists();
        FavoritesData::getInstance()->clearWarnings();
        pane = newPane(800, 500);
        pane->setInUse(true);
        top = pane->getTopPanel();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use top
        // without checking it again.
        ASSERT_NE(top, nullptr);
    }

    // Puts back what outlives the pane: the language noted in SetUp, the unswapped colours and an
    // empty list of alerts. A test may therefore change these and fail halfway without upsetting
    // the next one.
    void TearDown() override
    {
        LanguageDataBase::setCurLanguage(language);
        SettingData::getInstance()->inverColor.set(false);
        FavoritesData::getInstance()->clearWarnings();
        ChartTest::TearDown();
    }

    // Packs the fields as a record of 64-bit numbers, lowest byte first whatever the byte order of
    // the machine. The value 0x0102 becomes the bytes 02 01 followed by six zeros, and 50 fields
    // give 400 bytes.
    static std::string bytesOf(const std::vector<uint64_t>& fields)
    {
        std::string bytes;
        for (uint64_t field : fields)
            for (int shift = 0; shift < 64; shift += 8)
                bytes.push_back(char((field >> shift) & 0xff));
        return bytes;
    }
    // The pointer looks into the string it is given, so that string has to be a named variable
    // that lives until the record has been added.
    static const uint8_t* data(const std::string& bytes) { return reinterpret_cast<const uint8_t*>(bytes.data()); }

    // How many pairs show, and that they are the first ones.
    int shownPairs() const
    {
        // Counts from pair 0 up to the first hidden value. The loop after it expects the remaining
        // values and keys to be hidden too, so a gap in the row fails the test instead of giving a
        // count that is too low.
        int shown = 0;
        while (shown < ChartTopPanel::kPairs && top->getValueLabel(shown)->isVisible())
            ++shown;
        for (int pair = shown; pair < ChartTopPanel::kPairs; ++pair)
            EXPECT_FALSE(top->getValueLabel(pair)->isVisible() || top->getKeyLabel(pair)->isVisible()) << pair;
        return shown;
    }
    std::string value(int pair) const { return top->getValueLabel(pair)->getString(); }
    // A key label without a language entry gives an empty string, which matches none of the
    // expected keys.
    std::string key(int pair) const
    {
        const LangData* entry = top->getKeyLabel(pair)->getLangEntry();
        return entry != nullptr ? entry->getKey() : "";
    }
    Color3B colour(int pair) const { return top->getValueLabel(pair)->getColor(); }
    // Colours are compared by their slot in the current skin, so the expectations name a role and
    // not a fixed colour.
    static const Color3B& skin(int slot) { return SkinDataBase::getCurColor(slot); }


    // The last price is fixed at 2360 and the four arguments fill the first four pairs. Fields not
    // set here keep the defaults of QuoteRecord.
    static QuoteRecord quoteOf(float high, float low, float open, float preClose)
    {
        QuoteRecord quote;
        quote.last = 2360;
        quote.high = high;
        quote.low = low;
        quote.open = open;
        quote.preClose = preClose;
        return quote;
    }

    ChartWindow* pane = nullptr;
    ChartTopPanel* top = nullptr;
    int language = 0;
};

TEST_F(ChartTopPanelTest, QuoteFieldsNeedAWidePaneAndTheRoomOfASingleOrMaximisedPane)
{
    WorldScene* world = WorldScene::getInstance();
    scene->addChild(world);
    pane->setStock(symbol(kBank), false);
    // The rows pin two separate limits. At 679 wide nothing shows, at 680 the pairs appear. In
    // layout 3 a pane that is not maximised stays at four pairs whatever the kind, while a
    // maximised one gets the full 11 of kind 2 or 14 of kind 3, as in layout 0.
    const struct {
        float width;
        int layout;
        bool maximized;
        int kind;
        int shown;
    } cases[] = {
        {679, 0, false, 2, 0},   {680, 0, false, 2, 11}, {680, 0, false, 3, 14}, {680, 0, false, 1, 4},
        {800, 3, false, 2, 4},   {800, 3, false, 3, 4},  {800, 3, true, 2, 11},  {800, 3, true, 3, 14},
        {679, 3, true, 3, 0},
    };
    for (const auto& c : cases) {
        // Layout, maximised state and size are all set before the quote is applied, so the count
        // read afterwards belongs to this row and not to the one before.
        world->setLayoutId(c.layout);
        pane->setMaximized(c.maximized);
        pane->setContentSize(engine::Size(c.width, 500));
        pane->applyQuote(quoteOf(2400, 2300, 2310, 2350), c.kind);
        EXPECT_EQ(shownPairs(), c.shown) << c.width << " layout " << c.layout << (c.maximized ? " max" : "")
                                         << " kind " << c.kind;
    }
    // A resize alone hides them again.
    pane->layoutChildren(600, 500);
    EXPECT_EQ(shownPairs(), 0);
    pane->setMaximized(false);
}

// The name (over its code in Chinese), its arrow and the price over its
// change, at the widths a pane has: a wide one, four panes at interface
// scale 2 beside the dock, nine panes in the smallest window. They end
// inside the pane, stand side by side without overlapping and the price is
// never squeezed out; a wide pane draws them whole.
TEST_F(ChartTopPanelTest, TheHeadlineFitsTheWidthOfThePaneWithoutOverlapping)
{
    ScaleAndLanguageRestore restore;
    const struct {
        float scale;
        float width;
        int language;
        bool whole;
    } cases[] = {
        {1, 1600, LanguageDataBase::kChinese, true}, {1, 1600, LanguageDataBase::kEnglish, true},
        {1, 180, LanguageDataBase::kChinese, false}, {1, 180, LanguageDataBase::kEnglish, false},
        {2, 1600, LanguageDataBase::kChinese, true}, {2, 1600, LanguageDataBase::kEnglish, true},
        {2, 330, LanguageDataBase::kChinese, false}, {2, 330, LanguageDataBase::kEnglish, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "scale " << c.scale << ", width " << c.width << ", language " << c.language);
        // Scale and language are set before the pane is made, so that it is built under them as
        // well as laid out under them.
        Quorvan::UIScale = c.scale;
        LanguageDataBase::setCurLanguage(c.language);
        ChartWindow* narrow = newPane(c.width, 400);
        narrow->setStock(symbol("XAUUSD.GOODS"), false);
        narrow->setInUse(true);
        narrow->layoutChildren(int(c.width), 400);
        ChartTopPanel* strip = narrow->getTopPanel();
        // The texts are written straight into the labels, so their widths are known without a
        // quote. Setting a string does not count as fitting it; layoutQuoteFields has to run
        // afterwards.
        strip->getPriceLabel()->setString("2389.17");
        strip->getChangeLabel()->setString("-39.17");
        strip->getPercentLabel()->setString("-1.67%");
        strip->layoutQuoteFields();
        const auto left = [](engine::Node* node) { return node->getBoundingBox().origin.x; };
        const auto right = [](engine::Node* node) { return node->getBoundingBox().getMaxX(); };
        // The name and the code stand one above the other in Chinese, so the column ends where the
        // wider of the two ends. In English only the name counts.
        float nameColumn = right(strip->getNameButton());
        if (c.language == LanguageDataBase::kChinese) {
            ASSERT_TRUE(strip->getCodeLabel()->isVisible());
            nameColumn = std::max(nameColumn, right(strip->getCodeLabel()));
        }
        EXPECT_LE(nameColumn, left(strip->getArrow()));
        // Price and change are stacked, so both have to start to the right of the arrow. The
        // percentage follows the change on the same row and is compared with that alone.
        for (engine::Label* label : {strip->getPriceLabel(), strip->getChangeLabel()})
            EXPECT_LE(right(strip->getArrow()), left(label)) << label->getString();
        EXPECT_LE(right(strip->getChangeLabel()), left(strip->getPercentLabel()));
        // The labels' edges are in the strip's coordinates and the width is in the pane's, so both
        // are taken to world space before they are compared. The 0.01 allows for rounding in the
        // conversion.
        const float paneRight = narrow->convertToWorldSpace(engine::Vec2(c.width, 0)).x;
        for (engine::Label* label : {strip->getPriceLabel(), strip->getPercentLabel()})
            EXPECT_LE(strip->convertToWorldSpace(engine::Vec2(right(label), 0)).x, paneRight + 0.01f)
                << label->getString();
        // Works in both directions: a wide pane has to keep a scale of exactly 1, and a narrow one
        // must really have been shrunk, or its row would prove nothing about fitting.
        EXPECT_EQ(strip->getPriceLabel()->getScale() == 1.0f, c.whole);
        // Name and price shrink by the same factor, and the price never goes below half its size,
        // which is what keeps it readable at 180 wide.
        EXPECT_EQ(strip->getNameButton()->getScale(), strip->getPriceLabel()->getScale());
        EXPECT_GE(strip->getPriceLabel()->getScale(), 0.5f);
        narrow->removeFromParent();
    }
}

// In a narrow pane the headline is fitted to the widest price and change
// the symbol has shown: a tick with narrower digits leaves the name where
// and as large as it was; a wider one, or another symbol, fits it again.
TEST_F(ChartTopPanelTest, ANarrowerTickLeavesTheHeadlineAsItWas)
{
    ChartWindow* narrow = newPane(180, 400);
    narrow->setStock(symbol("XAUUSD.GOODS"), false);
    narrow->setInUse(true);
    narrow->layoutChildren(180, 400);
    ChartTopPanel* strip = narrow->getTopPanel();
    // Stands in for one quote: writes the three texts, fits the headline again and returns the
    // scale of the name, which the checks below compare.
    const auto tick = [&](const char* price, const char* change, const char* percent) {
        strip->getPriceLabel()->setString(price);
        strip->getChangeLabel()->setString(change);
        strip->getPercentLabel()->setString(percent);
        strip->layoutQuoteFields();
        return strip->getNameButton()->getScale();
    };
    const float wide = tick("2389.17", "-39.17", "-1.67%");
    // The first texts must already force a shrink. At full scale the comparisons below could not
    // tell a remembered width from a headline that simply fits.
    ASSERT_LT(wide, 1.0f);
    const float arrowX = strip->getArrow()->getPositionX();
    // Compared exactly: with the widest texts unchanged the fit must come out the same, so neither
    // the scale nor the arrow may move by even a fraction.
    EXPECT_EQ(tick("2.1", "-1", "-1%"), wide);
    EXPECT_EQ(strip->getArrow()->getPositionX(), arrowX);
    EXPECT_LT(tick("123389.17", "-1239.17", "-11.67%"), wide);
    // Going to another symbol and back drops the remembered widths. If they survived, the short
    // texts would still be fitted to "123389.17" and the scale would be below the first one, not
    // above it.
    narrow->setStock(symbol("EURUSD.FXCM"), false);
    narrow->setStock(symbol("XAUUSD.GOODS"), false);
    EXPECT_GT(tick("2.1", "-1", "-1%"), wide);
    narrow->removeFromParent();
}

TEST_F(ChartTopPanelTest, PricesAreColouredAgainstThePreviousCloseAndZeroShowsDashes)
{
    pane->setStock(symbol(kGold), false);
    // The second round swaps the colours for rising and falling. Slots 1 and 2 change places,
    // while slot 5, used for the previous close and for a missing price, stays the same.
    for (bool swapped : {false, true}) {
        SettingData::getInstance()->inverColor.set(swapped);
        // The open is 0 on purpose, to stand for a price that has not come yet. The high of 2400
        // and the low of 2300 lie on either side of the previous close of 2350.
        pane->applyQuote(quoteOf(2400, 2300, 0, 2350), 1);
        EXPECT_EQ(value(0), "2400.00");
        EXPECT_EQ(colour(0), skin(swapped ? 2 : 1)) << "high above the reference";
        EXPECT_EQ(value(1), "2300.00");
        EXPECT_EQ(colour(1), skin(swapped ? 1 : 2)) << "low below it";
        EXPECT_EQ(value(2), "--") << "not 0.00";
        EXPECT_EQ(colour(2), skin(5));
        EXPECT_EQ(value(3), "2350.00");
        EXPECT_EQ(colour(3), skin(5));
    }
    EXPECT_EQ(key(3), "stockTickClose");
    EXPECT_EQ(top->getQuoteKind(), ChartTopPanel::kPlainKind);
}

TEST_F(ChartTopPanelTest, TheBankRecordFillsElevenFields)
{
    LanguageDataBase::setCurLanguage(LanguageDataBase::kChinese);
    pane->setStock(symbol(kBank), false);
    // Prices are held in millionths, so 545500000 reads as 545.50 and 546250000 as 546.25. The
    // places in the record do not follow the order on the strip: field 0, the settlement, is shown
    // as pair 6.
    std::vector<uint64_t> fields(50, 0);
    fields[0] = 545500000;        // settlement
    fields[42] = 12345000000000;  // traded volume, x 10^-9
    fields[43] = 600000000;
    fields[44] = 490000000;
    fields[45] = 9999;            // holdings
    fields[48] = 25000000000;     // turnover, x 0.01
    fields[49] = 546250000;
    const std::string bytes = bytesOf(fields);
    // The record has to be stored before the quote is applied, because the quote brings only the
    // first four pairs and the other seven are read from the record at that moment.
    IcbcData::getInstance()->addRecord(kBank, data(bytes));
    pane->applyQuote(quoteOf(550, 540, 545, 545.5f), 2);
    EXPECT_EQ(top->getQuoteKind(), ChartTopPanel::kBankKind);
    // The volume is 12345000000000 x 10^-9 = 12345, shown in ten thousands as 1.23万. The turnover
    // is 25000000000 x 0.01 = 250000000, shown in hundred millions as 2.50亿. The holdings of 9999
    // stay below ten thousand and are written out.
    const std::vector<std::string> values = {"550.00", "540.00", "545.00", "545.50", "600.00", "490.00",
                                             "545.50", "546.25", "9999",   "1.23万",  "2.50亿"};
    const std::vector<std::string> keys = {"stockTickHigh", "stockTickLow", "stockTickOpen", "stockTickClose",
                                           "limitHigh",     "limitLow",     "settlePrice",   "averagePrice",
                                           "holdingNum",    "tradeNum",     "amount"};
    for (int pair = 0; pair < 11; ++pair) {
        EXPECT_EQ(value(pair), values[size_t(pair)]) << pair;
        EXPECT_EQ(key(pair), keys[size_t(pair)]) << pair;
    }
    EXPECT_EQ(shownPairs(), 11);

    // In English the same counts in thousands and millions.
    LanguageDataBase::setCurLanguage(LanguageDataBase::kEnglish);
    // The quote is applied again to have the counts written in the new language: 12345 becomes
    // 12.35K and 250000000 becomes 250.00M.
    pane->applyQuote(quoteOf(550, 540, 545, 545.5f), 2);
    EXPECT_EQ(value(9), "12.35K");
    EXPECT_EQ(value(10), "250.00M");
}

TEST_F(ChartTopPanelTest, TheFuturesRecordFillsFourteenFieldsAndAMissingOneLeavesThemAsTheyWere)
{
    LanguageDataBase::setCurLanguage(LanguageDataBase::kChinese);
    pane->setStock(symbol(kFutures), false);
    // Nine fields: four prices in millionths, a count of 150000, a rate in hundredths of a percent
    // (1234 is 12.34%) and three more counts.
    const std::string bytes = bytesOf({3000000000, 3300000000, 2700000000, 3010500000, 150000, 1234, 60000, 40000,
                                       20000});
    H5FutureData::getInstance()->addRecord(kFutures, data(bytes));
    pane->applyQuote(quoteOf(3050, 2990, 3000, 3000), 3);
    // The first four values come from the quote and the rest from the record. The last one has no
    // field of its own: 10.00万 is 100000, which equals 60000 + 40000. The loop below indexes this
    // list by pair, so it needs an entry for each of the kPairs.
    const std::vector<std::string> values = {"3050.00", "2990.00", "3000.00", "3000.00", "3300.00",
                                             "2700.00", "3000.00", "3010.50", "15.00万",  "12.34%",
                                             "6.00万",   "4.00万",   "2.00万",   "10.00万"};
    for (int pair = 0; pair < ChartTopPanel::kPairs; ++pair)
        EXPECT_EQ(value(pair), values[size_t(pair)]) << pair;
    EXPECT_EQ(key(7), "avgPrice");
    EXPECT_EQ(key(13), "totalHoldNum");

    // A bank quote for a symbol without a bank record: the bank keys, the
    // futures values left in place.
    pane->applyQuote(quoteOf(3050, 2990, 3000, 3000), 2);
    EXPECT_EQ(key(9), "tradeNum");
    EXPECT_EQ(value(9), "12.34%");
    EXPECT_EQ(shownPairs(), 11);
}

TEST_F(ChartTopPanelTest, TheNameFollowsTheLanguageAndALongChineseNameIsCut)
{
    StockInfo* gold = symbol(kGold);
    // Thirteen characters, of which the strip keeps nine and adds three dots. The cut counts
    // characters and not bytes: in UTF-8 each of these takes three bytes.
    gold->name = "一二三四五六七八九十一二三";
    // The table's texts: Chinese first, English second.
    const struct {
        int language;
        const char* name;
        bool codeShown;
    } cases[] = {
        {0, "一二三四五六七八九...", true},
        {1, "XAUUSD", false},
    };
    for (const auto& c : cases) {
        LanguageDataBase::setCurLanguage(c.language);
        pane->refreshTexts();
        // Once the symbol is set, later rounds get no setStock, so the English name has to come
        // from refreshTexts alone.
        if (top->getStock() == nullptr)
            pane->setStock(gold, false);
        EXPECT_EQ(top->getNameButton()->getCaption()->getString(), c.name) << c.language;
        EXPECT_EQ(top->getCodeLabel()->isVisible(), c.codeShown) << c.language;
        // The arrow follows the end of the name with a gap of 5, so it has to move when the
        // language changes the width of the name.
        EXPECT_EQ(top->getArrow()->getPositionX(),
                  top->getNameButton()->getPositionX() + top->getNameButton()->getContentSize().width + 5);
    }
    EXPECT_EQ(top->getNameButton()->getTipsText(), gold->typeName);
    // A short Chinese name stays whole.
    LanguageDataBase::setCurLanguage(LanguageDataBase::kChinese);
    pane->setStock(symbol("000001.SH"), false);
    EXPECT_EQ(top->getNameButton()->getCaption()->getString(), "上证指数");
    EXPECT_EQ(top->getCodeLabel()->getString(), "000001");
    // No "000001.SH.png" frame is loaded: the default icon.
    EXPECT_EQ(top->getIcon()->getSpriteFrame(), engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("defualt.png"));
}

TEST_F(ChartTopPanelTest, ThePriceLabelsFollowTheShownSymbolOnly)
{
    StockInfo* gold = symbol(kGold);
    StockInfo* euro = symbol("EURUSD.FXCM");
    pane->setStock(gold, false);
    QuoteRecord quote = quoteOf(0, 0, 0, 2300);
    quote.last = 2345.5f;
    // The quote goes to the symbol and not to the pane, so the label can only change through the
    // link that setStock made between them.
    gold->applyQuote(quote, false);
    EXPECT_EQ(top->getPriceLabel()->getString(), "2345.50");
    // The new symbol fills the label at once, in its own decimals; the old
    // one no longer reaches it.
    pane->setStock(euro, false);
    EXPECT_EQ(top->getPriceLabel()->getString(), "0.00000");
    gold->applyQuote(quote, false);
    EXPECT_EQ(top->getPriceLabel()->getString(), "0.00000");
}

TEST_F(ChartTopPanelTest, TheMarketStateMarkIsTheSymbolsWhileThePaneIsInUse)
{
    StockInfo* gold = symbol(kGold);
    StockInfo* euro = symbol("EURUSD.FXCM");
    LangFrameLabel* mark = top->getStateLabel();
    EXPECT_EQ(mark->getTag(), ChartTopPanel::kStateLabelTag);
    pane->setStock(gold, false);
    // Looks for the strip's mark among the labels that the symbol keeps. Being on that list is
    // what ties the mark to a symbol, so it must be on the list of the shown symbol and leave the
    // old one.
    auto holds = [mark](const StockInfo* symbol) {
        const std::vector<engine::Node*>& labels = symbol->getStateLabels();
        return std::find(labels.begin(), labels.end(), mark) != labels.end();
    };
    EXPECT_TRUE(holds(gold));
    pane->setStock(euro, false);
    EXPECT_FALSE(holds(gold));
    EXPECT_TRUE(holds(euro));
    EXPECT_TRUE(top->hasFavoritesListener());
    // A pane out of use has to let go of both links, the place on the symbol's list and the
    // favourites listener. Back in use, the listener returns without the symbol being set again.
    pane->setInUse(false);
    EXPECT_FALSE(holds(euro));
    EXPECT_FALSE(top->hasFavoritesListener());
    pane->setInUse(true);
    EXPECT_TRUE(top->hasFavoritesListener());
}

TEST_F(ChartTopPanelTest, TheFavouriteButtonAddsOrRemovesTheSymbolEverywhere)
{
    StockInfo* gold = symbol(kGold);
    pane->setStock(gold, false);
    PanelButton* favourite = top->getFavoriteButton();
    favourite->clickCallback(favourite);
    EXPECT_TRUE(FavoritesData::getInstance()->isFavorite(gold));
    // Slot 4 is the lit colour and slot 10 the unlit one, here and for the alert and trade buttons
    // below.
    EXPECT_EQ(favourite->getNormalImage()->getColor(), skin(4));

    // A symbol only in a group counts as a favourite too: one click takes
    // it out of every list.
    favourite->clickCallback(favourite);
    EXPECT_FALSE(FavoritesData::getInstance()->isInAnyList(gold));
    ASSERT_TRUE(FavoritesData::getInstance()->newGroup("metals"));
    ASSERT_TRUE(FavoritesData::getInstance()->addToGroup("metals", gold, false, false));
    // The group was changed directly and not through the button, so the button is told to read the
    // lists again before its colour is checked.
    top->refreshFavoriteButton();
    EXPECT_EQ(favourite->getNormalImage()->getColor(), skin(4));
    favourite->clickCallback(favourite);
    EXPECT_FALSE(FavoritesData::getInstance()->isInAnyList(gold));
    EXPECT_EQ(favourite->getNormalImage()->getColor(), skin(10));
}

TEST_F(ChartTopPanelTest, TheAlertButtonRefusesTheHundredthAlertAndVisitors)
{
    StockInfo* gold = symbol(kGold);
    pane->setStock(gold, false);
    PanelButton* alert = top->getAlertButton();
    // Login type 1 is the visitor, who is refused with a notice. Type 0 may set alerts.
    UserData::getInstance()->setLoginType(1);
    alert->clickCallback(alert);
    EXPECT_EQ(notices(), std::vector<std::string>{"noInformation"});

    UserData::getInstance()->setLoginType(0);
    // The alerts belong to another symbol than the one shown, so the limit is seen to count all
    // alerts together and not those of the pane's symbol.
    auto addAlert = [](uint32_t id) {
        WarnInfo record;
        record.warnId = id;
        record.code = "EURUSD.FXCM";
        FavoritesData::getInstance()->addWarning(record);
    };
    // Stops one short of kMaxAlerts. The click that follows adds no notice, and only with one more
    // alert stored does the next click report "overwarning".
    for (uint32_t id = 1; id < PriceAlertLimit::kMaxAlerts; ++id)
        addAlert(id);
    // The hundredth may still be added.
    alert->clickCallback(alert);
    EXPECT_EQ(notices().size(), 1u);
    addAlert(uint32_t(PriceAlertLimit::kMaxAlerts));
    alert->clickCallback(alert);
    EXPECT_EQ(notices(), (std::vector<std::string>{"noInformation", "overwarning"}));
}

TEST_F(ChartTopPanelTest, TheAlertButtonIsLitOnlyForASymbolWithAnAlertOnceThePaneShows)
{
    StockInfo* gold = symbol(kGold);
    // Hidden before the symbol and the alert are set, so that a refresh in a hidden pane can be
    // seen to leave the button unlit. Showing the pane then lights it without another refresh
    // call.
    pane->hideWindow();
    pane->setStock(gold, false);
    PanelButton* alert = top->getAlertButton();
    WarnInfo record;
    record.warnId = 7;
    record.code = kGold;
    FavoritesData::getInstance()->addWarning(record);
    top->refreshAlertButton();
    EXPECT_NE(alert->getNormalImage()->getColor(), skin(4)) << "not shown yet";
    pane->showWindow();
    EXPECT_TRUE(top->hasAlert());
    EXPECT_EQ(alert->getNormalImage()->getColor(), skin(4));
    FavoritesData::getInstance()->clearWarnings();
    top->refreshAlertButton();
    EXPECT_EQ(alert->getNormalImage()->getColor(), skin(10));
    EXPECT_EQ(alert->getSelectedImage()->getColor(), skin(5));
}

TEST_F(ChartTopPanelTest, TheTradeButtonShowsWhetherTheQuickOrderPanelIsOpen)
{
    pane->setStock(symbol(kGold), false);
    PanelButton* trade = top->getTradeButton();
    UserData::getInstance()->setLoginType(1);
    trade->clickCallback(trade);
    // The refusal must leave no trace: the notice appears, but the panel stays closed and the
    // button unlit.
    EXPECT_EQ(notices(), std::vector<std::string>{"noAllowTrade"});
    EXPECT_FALSE(pane->getRightPanel()->isTradePanelOpen());
    EXPECT_EQ(trade->getNormalImage()->getColor(), skin(10));

    UserData::getInstance()->setLoginType(0);
    // Changing the login type does not by itself reach the pane here; the trade state is refreshed
    // before the next click.
    pane->refreshTradeState();
    trade->clickCallback(trade);
    EXPECT_TRUE(pane->getRightPanel()->isTradePanelOpen());
    EXPECT_EQ(trade->getNormalImage()->getColor(), skin(4));
    EXPECT_EQ(trade->getChildByName("name")->getColor(), skin(4));
    trade->clickCallback(trade);
    EXPECT_EQ(trade->getNormalImage()->getColor(), skin(10));

    top->setButtonsVisible(false);
    for (PanelButton* button : {top->getFavoriteButton(), top->getAlertButton(), trade})
        EXPECT_FALSE(button->isVisible());
}

// The favourite, alert and trade buttons show only while the pointer is over
// the pane's chart: none in a pane never hovered, and the same after every
// enter and leave.
TEST_F(ChartTopPanelTest, TheButtonsShowOnlyWhileThePointerIsOverTheChart)
{
    pane->setStock(symbol(kGold), false);
    pane->layoutChildren(800, 500);
    DrawingKLine* view = pane->getKLineView();
    ASSERT_NE(view, nullptr);
    view->showView();
    const std::vector<PanelButton*> buttons{top->getFavoriteButton(), top->getAlertButton(), top->getTradeButton()};
    // Returns the three states in the order of the buttons, so that comparing with none or all
    // also catches a single button that lags behind the others.
    const auto shown = [&] {
        std::vector<bool> visible;
        for (PanelButton* button : buttons)
            visible.push_back(button->isVisible());
        return visible;
    };
    const std::vector<bool> none(3, false);
    const std::vector<bool> all(3, true);
    EXPECT_EQ(shown(), none);
    // The pointer is given in world coordinates, so points of the chart are converted first. An x
    // of -50 lies left of the chart's edge.
    const engine::Vec2 inside = view->convertToWorldSpace(engine::Vec2(100, 100));
    const engine::Vec2 outside = view->convertToWorldSpace(engine::Vec2(-50, 100));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        view->onMouseMoveAt(inside.x, inside.y);
        EXPECT_EQ(shown(), all);
        view->onMouseMoveAt(outside.x, outside.y);
        EXPECT_EQ(shown(), none);
    }
}

TEST_F(ChartTopPanelTest, TheNameOpensTheAddSymbolPopupUnderItForThisPane)
{
    pane->setStock(symbol(kGold), false);
    LangLabelButton* name = top->getNameButton();
    name->clickCallback(name);
    AddStockPanel* popup = PopupLayer::getInstance()->getAddStockPanel();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    // The popup belongs to the shared PopupLayer and not to the pane, so it is closed here instead
    // of being left open when the pane goes.
    popup->hidePanel();
}

}  // namespace
