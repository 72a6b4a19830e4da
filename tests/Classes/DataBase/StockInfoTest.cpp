/*
 * Drives symbol records through quotes, market states and language changes, and checks the texts,
 * colours and visibility that reach the labels bound to them. Most tests build a record, bind
 * labels or a whole row, which fills them at once, then apply a quote and read the labels back.
 * Others follow lifetimes: a binding ends when its price label leaves a running scene, when it is
 * removed by hand, or when the record is destroyed. The rise colour mode and the language are
 * static and shared by all records, so the fixture resets the first, and tests that switch the
 * second hold a restore guard.
 */
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/ShowStockNodeEx.h"
#include "Classes/DataBase/ShownName.h"
#include "Classes/DataBase/StockInfo.h"
#include "SymbolTestSupport.h"
#include "support/ScaleAndLanguage.h"

#include <gtest/gtest.h>

namespace {

class StockInfoTest : public testing::Test {
protected:
    void SetUp() override
    {
        loadRealTables();
        StockInfo::setRiseColorMode(0);
    }
    // One test below leaves the mode at 1. As it is static, it would otherwise carry over into
    // whatever runs next in the same process and swap the expected colours.
    void TearDown() override { StockInfo::setRiseColorMode(0); }
};

TEST_F(StockInfoTest, PriceFormatsByDecimals)
{
    // The index is the number of decimals. Only 1 to 8 give a fixed format; 0 and 9 both fall back
    // to %g, and getDecimals then reports 0.
    const char* formats[] = {"%g", "%.1f", "%.2f", "%.3f", "%.4f", "%.5f", "%.6f", "%.7f", "%.8f", "%g"};
    for (int decimals = 0; decimals <= 9; ++decimals) {
        StockInfo symbol("GOODS", "Gold", "XAUUSD", "1", 0);
        symbol.decimals = uint8_t(decimals);
        EXPECT_EQ(symbol.getPriceFormat(), formats[decimals]) << decimals;
        EXPECT_EQ(symbol.getDecimals(), decimals >= 1 && decimals <= 8 ? decimals : 0);
    }
    StockInfo symbol("GOODS", "Gold", "XAUUSD", "1", 0);
    symbol.decimals = 0;
    // %g drops trailing zeros, so the price shows just the digits it has, while three decimals pad
    // it to 2350.500.
    EXPECT_EQ(symbol.formatPrice(2350.5f), "2350.5");
    symbol.decimals = 3;
    EXPECT_EQ(symbol.formatPrice(2350.5f), "2350.500");
}

TEST_F(StockInfoTest, IdentityOfTheRecord)
{
    const StockInfo stock("SZ", "平安银行", "000001", "1", 17);
    // The keys are joined from the constructor's arguments: code and exchange here, code and the
    // word TICK next, then exchange and type with a dash.
    EXPECT_EQ(stock.fullKey, "000001.SZ");
    EXPECT_EQ(stock.tickKey, "000001.TICK");
    EXPECT_EQ(stock.typeKey, "SZ-1");
    EXPECT_TRUE(stock.isChinaStock);
    EXPECT_EQ(stock.listIndex, 17);
    // The list position comes from the constructor, but the favourite and history places start
    // unranked, since nothing has put the symbol into those lists yet.
    EXPECT_EQ(stock.favoriteRank, StockInfo::kUnranked);
    EXPECT_EQ(stock.favoriteIndex, StockInfo::kUnranked);
    EXPECT_EQ(stock.historyIndex, StockInfo::kUnranked);
    EXPECT_EQ(stock.quote.tail1, 1u);
    EXPECT_FALSE(StockInfo("GOODS", "", "XAUUSD", "1", 0).isChinaStock);
}

// A name of the symbol list shows in the language in force where the
// language table holds it in both; the list's own text elsewhere.
TEST_F(StockInfoTest, ListNamesByLanguage)
{
    // setCurLanguage changes static state, so the guard has to exist before the first switch.
    ScaleAndLanguageRestore restore;
    struct Case {
        int language;
        std::string listName;
        std::string shown;
    } const cases[] = {
        {LanguageDataBase::kEnglish, "伦敦银", "Spot Silver"},
        {LanguageDataBase::kChinese, "伦敦银", "伦敦银"},
        {LanguageDataBase::kEnglish, "道琼斯", "Dow Jones"},
        {LanguageDataBase::kEnglish, "SHF期货1", "SHF期货1"},          // not in the table
        {LanguageDataBase::kChinese, "Currency pairs", "货币对"},      // a group the list names in English
        {LanguageDataBase::kEnglish, "Currency pairs", "Currency pairs"},
        {LanguageDataBase::kEnglish, "", ""},
        // The store's own names of its history and favourites, taken from
        // the table in the language of the moment the list was read.
        {LanguageDataBase::kChinese, "Recently viewed", "最近浏览"},
        {LanguageDataBase::kEnglish, "自选与浏览", "Favorites and history"},
    };
    for (const Case& c : cases) {
        LanguageDataBase::setCurLanguage(c.language);
        // The lookup works from either language: an English list name finds its Chinese text and
        // the other way round. A name that is not in the table, or is empty, comes back unchanged.
        EXPECT_EQ(ShownName::of(c.listName), c.shown) << c.language << " " << c.listName;
    }
    StockInfo silver("GOODS", "伦敦银", "XAGUSD", "1", 0);
    LanguageDataBase::setCurLanguage(LanguageDataBase::kEnglish);
    EXPECT_EQ(silver.shownName(), "Spot Silver");
    // Nine characters are kept and three dots added: "Spot Silver" has eleven, so it ends after
    // "Silv".
    EXPECT_EQ(silver.rowNameText(), "Spot Silv...") << "a row's name is the shown one, cut";
    EXPECT_EQ(silver.name, "伦敦银") << "the record keeps the list's name";
}

// A row's volume in the language in force: the ten-thousand and
// hundred-million units in Chinese, K, M and B in English.
TEST_F(StockInfoTest, VolumeTextsByLanguage)
{
    ScaleAndLanguageRestore restore;
    // With the china flag the volume is divided by 100 first: 1500000 becomes 15000, shown as
    // 1.50万 or 15.00K, 999 becomes 9.99 and rounds to 10, and 49 rounds to 0. A unit is used only
    // above its limit: 10000 stays as it is while 10001 turns into 10.00K, and exactly 100000000
    // is still counted in 万.
    struct Case {
        int language;
        int64_t volume;
        bool china;
        std::string text;
    } const cases[] = {
        {LanguageDataBase::kChinese, 123456789, false, "1.23亿"},
        {LanguageDataBase::kChinese, 1500000, true, "1.50万"},
        {LanguageDataBase::kChinese, 182200, false, "18.22万"},
        {LanguageDataBase::kChinese, 10000, false, "10000"},
        {LanguageDataBase::kChinese, 100000000, false, "10000.00万"},
        {LanguageDataBase::kChinese, 999, true, "10"},
        {LanguageDataBase::kEnglish, 182200, false, "182.20K"},
        {LanguageDataBase::kEnglish, 123456789, false, "123.46M"},
        {LanguageDataBase::kEnglish, 1500000, true, "15.00K"},
        {LanguageDataBase::kEnglish, 10000, false, "10000"},
        {LanguageDataBase::kEnglish, 10001, false, "10.00K"},
        {LanguageDataBase::kEnglish, 0, false, "0"},
        {LanguageDataBase::kEnglish, 49, true, "0"},
    };
    for (const Case& c : cases) {
        LanguageDataBase::setCurLanguage(c.language);
        EXPECT_EQ(FormatVolume(c.volume, c.china), c.text) << c.language << " " << c.volume;
    }
}

TEST_F(StockInfoTest, BindingTextsAndColoursFollowTheQuote)
{
    StockInfo symbol("GOODS", "Gold", "XAUUSD", "1", 0);
    symbol.decimals = 2;
    TestLabel price, percent, change, combo;
    TestNode extra;
    // The order here is price, percent, change, combo. addPriceLabels takes change before percent,
    // and as all of them are plain nodes the compiler will not notice a swap.
    ShowStockNodeEx* binding =
        symbol.addShowNode(price.get(), percent.get(), change.get(), combo.get(), false, 5, extra.get());
    EXPECT_EQ(binding->userValue, 5);
    // Filled at once from the (empty) quote: no change.
    EXPECT_EQ(percent.text(), "0.00%");
    EXPECT_EQ(change.text(), "0.00");
    EXPECT_EQ(combo.text(), "0.00(0.00%)");
    EXPECT_EQ(price->getColor(), ShowStockNodeEx::kUnchangedColor);

    float seenChange = 0;
    // The callback is set after the first fill, so what it sees comes from the next quote. It is
    // given the price change, 10, and not the percent.
    binding->onChange = [&seenChange](ShowStockNodeEx&, float value) { seenChange = value; };
    symbol.applyQuote(quoteOf(2360.0f, 2350.0f), false);
    EXPECT_EQ(price.text(), "2360.00");
    EXPECT_EQ(change.text(), "10.00");
    // 10 over the previous close of 2350 is 0.4255 percent, rounded to two places.
    EXPECT_EQ(percent.text(), "0.43%");
    EXPECT_EQ(combo.text(), "2360.00(0.43%)");
    EXPECT_EQ(binding->shown().comboText, combo.text());
    EXPECT_EQ(seenChange, 10.0f);
    // The extra node has no text of its own but takes the colour along with the four labels.
    for (engine::Node* node : std::vector<engine::Node*>{price.get(), percent.get(), change.get(), combo.get(), extra.get()})
        EXPECT_EQ(node->getColor(), skinColour(1));

    symbol.applyQuote(quoteOf(2340.0f, 2350.0f), false);
    EXPECT_EQ(change.text(), "-10.00");
    EXPECT_EQ(price->getColor(), skinColour(2));

    // Inverted colours swap rise and fall, for every binding at once.
    StockInfo::setRiseColorMode(1);
    // No new quote is sent. The refresh works from the last one, whose fall of 10 now takes the
    // colour a rise had before.
    symbol.refreshShowNodes();
    EXPECT_EQ(price->getColor(), skinColour(1));
}

TEST_F(StockInfoTest, KeptColoursAreLeftAlone)
{
    StockInfo symbol("GOODS", "Gold", "XAUUSD", "1", 0);
    TestNode price, change, percent;
    // A marker colour, set before the binding is made, so that both the first fill and a later
    // quote would show if they painted the label.
    price->setColor(engine::Color3B(1, 2, 3));
    ShowStockNodeEx* binding =
        symbol.addPriceLabels(price.get(), change.get(), percent.get(), nullptr, 0, false, true, false);
    symbol.applyQuote(quoteOf(2.0f, 1.0f), false);
    EXPECT_EQ(price->getColor(), engine::Color3B(1, 2, 3));
    EXPECT_EQ(change->getColor(), skinColour(1));
    EXPECT_EQ(percent->getColor(), skinColour(1));

    binding->colorPercent = false;
    symbol.applyQuote(quoteOf(0.5f, 1.0f), false);
    // The quote is now a fall, yet the percent label still has the colour of the earlier rise:
    // turning colorPercent off stops the painting and does not reset the label.
    EXPECT_EQ(percent->getColor(), skinColour(1));
    EXPECT_EQ(change->getColor(), skinColour(2));
}

TEST_F(StockInfoTest, ShortQuoteFillsNewBindings)
{
    StockInfo symbol("GOODS", "Gold", "XAUUSD", "1", 0);
    symbol.decimals = 1;
    symbol.applyQuote(quoteOf(5.0f, 4.0f), false);
    // Prices in a short quote are whole numbers in millionths: 7000000 is 7.0, and over 5000000 it
    // is up 40 percent. The full quote before it, 5 over 4, would have given 25, so the text tells
    // which of the two filled the binding.
    symbol.applyShortQuote(ShortQuote::make("XAUUSD.GOODS", 1, 7000000, 5000000));
    TestLabel price, combo;
    symbol.addShowNode(price.get(), nullptr, nullptr, combo.get(), false, 0, nullptr);
    EXPECT_EQ(combo.text(), "7.0(40.00%)");

    StockInfo other("GOODS", "Gold", "XAUUSD", "1", 0);
    other.decimals = 1;
    other.applyQuote(quoteOf(5.0f, 4.0f), false);
    // The same labels now go to a record that has no short quote, and its fill replaces the text
    // left by the first record.
    other.addShowNode(price.get(), nullptr, nullptr, combo.get(), false, 0, nullptr);
    EXPECT_EQ(combo.text(), "5.0(25.00%)");
}

TEST_F(StockInfoTest, ABindingGoesWithItsPriceLabel)
{
    StockInfo symbol("GOODS", "Gold", "XAUUSD", "1", 0);
    TestNode scene, price, other;
    // Removing a child makes it exit only if its parent is running, and that exit is what ends the
    // binding. Without this call the bindings would stay.
    scene->onEnter();
    scene->addChild(price.get());
    scene->addChild(other.get());
    symbol.addPriceLabels(price.get(), nullptr, nullptr, nullptr, 0, false, false, false);
    symbol.addShowNode(price.get(), nullptr, nullptr, nullptr, false, 0, nullptr);
    symbol.addShowNode(other.get(), nullptr, nullptr, nullptr, false, 0, nullptr);
    ASSERT_EQ(symbol.getShowNodes().size(), 3u);

    // Two of the three bindings share this price label, one from each way of binding. Both must
    // go, and the one on the other label must stay.
    scene->removeChild(price.get(), true);
    ASSERT_EQ(symbol.getShowNodes().size(), 1u);
    EXPECT_EQ(symbol.getShowNodes()[0]->priceLabel(), other.get());

    // The label is still in the scene here: a binding can also be ended by hand, by naming its
    // price label. The label's later exit then finds nothing left to remove.
    symbol.removeShowNode(other.get());
    EXPECT_TRUE(symbol.getShowNodes().empty());
    scene->removeChild(other.get(), true);
    scene->onExit();
}

TEST_F(StockInfoTest, ALabelOutlivesNothingItIsBoundTo)
{
    // The record goes first: it lets the label go, and the label's exit
    // afterwards finds no record but still runs the label's own callback.
    TestNode scene;
    scene->onEnter();
    engine::Node* price = engine::Node::create();
    int ownExits = 0;
    price->setOnExitCallback([&ownExits] { ++ownExits; });
    scene->addChild(price);
    // Taken after the scene has its reference, so anything above this count belongs to the record.
    const unsigned int references = price->getReferenceCount();
    {
        StockInfo symbol("GOODS", "Gold", "XAUUSD", "1", 0);
        symbol.addPriceLabels(price, nullptr, nullptr, nullptr, 0, false, false, false);
        // The record holds a reference to the label for as long as the binding lasts.
        EXPECT_GT(price->getReferenceCount(), references);
    }
    // The destructor has given back just what the binding took, no more and no less. The scene
    // still owns the label.
    EXPECT_EQ(price->getReferenceCount(), references);
    scene->removeAllChildren();
    // The counter is read and not the label, since the scene may have held the last reference to
    // it.
    EXPECT_EQ(ownExits, 1);
    scene->onExit();
}

// Two records bind one label that has an exit callback of its own: when the
// label leaves, both bindings go, the label's own callback runs once, and
// no later quote reaches the label.
TEST_F(StockInfoTest, BindingsNeitherDisplaceEachOtherNorTheLabelsOwnCallback)
{
    StockInfo gold("GOODS", "Gold", "XAUUSD", "1", 0);
    StockInfo silver("GOODS", "Silver", "XAGUSD", "1", 0);
    gold.decimals = silver.decimals = 1;
    TestNode scene;
    scene->onEnter();
    TestLabel price;
    int ownExits = 0;
    // Set before either record binds the label, so a binding that simply put its own callback in
    // this place would lose it and the count would stay at 0.
    price->setOnExitCallback([&ownExits] { ++ownExits; });
    scene->addChild(price.get());
    gold.addShowNode(price.get(), nullptr, nullptr, nullptr, false, 0, nullptr);
    silver.addShowNode(price.get(), nullptr, nullptr, nullptr, false, 0, nullptr);
    // Bound again and again, the label keeps one callback per record.
    for (int i = 0; i < 3; ++i) {
        // Unbinding and binding again must not pile up callbacks: after three rounds the exit
        // still runs the label's own one once.
        gold.removeShowNode(price.get());
        gold.addShowNode(price.get(), nullptr, nullptr, nullptr, false, 0, nullptr);
    }
    silver.applyQuote(quoteOf(30.0f, 29.0f), false);
    // Both records write to the label, and the one with the latest quote wins, although gold was
    // bound last.
    EXPECT_EQ(price.text(), "30.0");

    scene->removeChild(price.get(), true);
    EXPECT_EQ(ownExits, 1);
    EXPECT_TRUE(gold.getShowNodes().empty());
    EXPECT_TRUE(silver.getShowNodes().empty());
    // Were a binding still there, the label would now read 2400.0 or 31.0. It keeps the 30.0 from
    // before it left.
    gold.applyQuote(quoteOf(2400.0f, 2390.0f), false);
    silver.applyQuote(quoteOf(31.0f, 29.0f), false);
    EXPECT_EQ(price.text(), "30.0");

    // Back in a scene and bound once more, it goes once more.
    scene->addChild(price.get());
    // Only gold binds the label this time. The exit must work again after a full round of leaving
    // and returning, and the label's own callback is now at two.
    gold.addShowNode(price.get(), nullptr, nullptr, nullptr, false, 0, nullptr);
    scene->removeChild(price.get(), true);
    EXPECT_EQ(ownExits, 2);
    EXPECT_TRUE(gold.getShowNodes().empty());
    scene->onExit();
}

TEST_F(StockInfoTest, MarketStates)
{
    // What a state letter means depends on the exchange: N is marketOff for SH but nothing for SZ,
    // and H is suspended for SZ but nothing for SH. For SZ the digit counts as well, as E0 is
    // closed and E1 suspended. GOODS shows no state at all.
    struct Case {
        const char* exchange;
        const char* state;
        const char* key;
        engine::Color3B color;
    } const cases[] = {
        {"SH", "N", "marketOff", {39, 115, 45}},  {"SH", "B0", "marketOff", {39, 115, 45}},
        {"SH", "E", "closed", {90, 90, 90}},      {"SH", "P", "suspended", {112, 35, 43}},
        {"SH", "H", "", {}},                      {"SZ", "B", "marketOff", {39, 115, 45}},
        {"SZ", "E0", "closed", {90, 90, 90}},     {"SZ", "E1", "suspended", {112, 35, 43}},
        {"SZ", "H", "suspended", {112, 35, 43}},  {"SZ", "N", "", {}},
        {"GOODS", "E", "", {}},
    };
    for (const Case& c : cases) {
        StockInfo symbol(c.exchange, "", "X", "1", 0);
        TestLabel label;
        symbol.addStateLabel(label.get());
        symbol.setMarketState(c.state);
        engine::Color3B color;
        // The result is a key of the language table, not the text to show, and the colour comes
        // back through the argument. It is compared only where there is a key.
        EXPECT_EQ(symbol.getMarketStateText(color), c.key) << c.exchange << " " << c.state;
        EXPECT_EQ(label->isVisible(), *c.key != '\0') << c.exchange << " " << c.state;
        if (*c.key != '\0') {
            EXPECT_EQ(label->getColor(), c.color);
            EXPECT_EQ(label.text(), LanguageDataBase::getText(c.key));
        }
        // An empty state hides the label again, whatever the state was before.
        symbol.setMarketState("");
        EXPECT_FALSE(label->isVisible());
        // The label is declared after the record and so destroyed first. It is taken off the
        // record while both still exist.
        symbol.removeStateLabel(label.get());
    }
}

TEST_F(StockInfoTest, RowCellsAndTheRowsStateLabel)
{
    StockInfo first("SZ", "深圳发展银行股份有限公司", "000001", "1", 0);
    first.decimals = 2;
    // The previous close is 0, so neither a change nor a percent can be worked out. Those cells
    // show dashes, and the row takes skinColour(3), neither the rise nor the fall colour.
    QuoteRecord quote = quoteOf(12.5f, 0);
    quote.volume = -5;
    first.applyQuote(quote, false);
    const std::vector<RowCell> cells = first.rowCells();
    ASSERT_EQ(cells.size(), 10u);
    // A cell's tag is the tag of the child node that shows it in a row, so bindRow can match texts
    // to labels without knowing the layout.
    EXPECT_EQ(cells[0].tag, 3);
    EXPECT_EQ(cells[0].text, "12.50");
    EXPECT_EQ(cells[1].text, "---") << "no previous close: no change";
    EXPECT_EQ(cells[2].text, "---");
    EXPECT_EQ(cells[5].text, "---");
    EXPECT_EQ(cells[6].tag, 9);
    EXPECT_EQ(cells[6].text, "0") << "a negative volume is 0";
    EXPECT_EQ(first.rowColor(), skinColour(3));
    EXPECT_EQ(first.rowNameText(), "深圳发展银行股份有...");
    // Exactly nine characters, so nothing is cut. The limit counts characters and not bytes, as
    // each of these takes three bytes in UTF-8.
    EXPECT_EQ(StockInfo("SZ", "深圳发展银行股份有", "1", "1", 0).rowNameText(), "深圳发展银行股份有");

    TestNode row;
    TestLabel nameCell, codeCell, priceCell, changeCell, volumeCell, stateLabel;
    row->addChild(nameCell.get(), 0, StockInfo::kRowNameTag);
    row->addChild(codeCell.get(), 0, StockInfo::kRowCodeTag);
    // The row has labels for just three of the ten cells. bindRow fills those it finds by tag and
    // passes over the rest.
    row->addChild(priceCell.get(), 0, 3);
    row->addChild(changeCell.get(), 0, 4);
    row->addChild(volumeCell.get(), 0, 9);
    row->addChild(stateLabel.get(), 0, StockInfo::kRowStateTag);
    // Set before the row is bound, so the state label has to be filled by bindRow itself and not
    // by a later change of state.
    first.setMarketState("E1");
    first.bindRow(row.get());
    EXPECT_EQ(first.getBoundRow(), row.get());
    EXPECT_EQ(nameCell.text(), "深圳发展银行股份有...");
    EXPECT_EQ(codeCell.text(), "000001");
    EXPECT_EQ(priceCell.text(), "12.50");
    EXPECT_EQ(changeCell.text(), "---");
    EXPECT_EQ(volumeCell.text(), "0");
    EXPECT_EQ(stateLabel.text(), LanguageDataBase::getText("suspended"));
    // Binding the row also registers its child with the state tag as a state label of the record.
    ASSERT_EQ(first.getStateLabels().size(), 1u);
    EXPECT_TRUE(stateLabel->isVisible());

    // 12.5 over a previous close of 12 is a rise of 0.50, so the dashes give way to a number and
    // the cells take the rise colour through the bound row.
    first.applyQuote(quoteOf(12.5f, 12.0f), false);
    EXPECT_EQ(priceCell->getColor(), skinColour(1));
    EXPECT_EQ(changeCell.text(), "0.50");

    // The row shows another symbol: the first one loses its state label.
    StockInfo second("SZ", "Other", "000002", "1", 0);
    // The old record lets the row go before the new one takes it, so that two records do not write
    // to the same cells.
    first.bindRow(nullptr);
    second.bindRow(row.get());
    EXPECT_EQ(codeCell.text(), "000002");
    EXPECT_TRUE(first.getStateLabels().empty());
    EXPECT_EQ(second.getStateLabels().size(), 1u);
    EXPECT_FALSE(stateLabel->isVisible()) << "the second symbol has no state";
    second.bindRow(nullptr);
    row->removeAllChildren();
}

} // namespace

// A popup's caption of the symbol: its shown name with the code in
// brackets; in English the code alone where the table has no English name.
TEST_F(StockInfoTest, CaptionTextFollowsTheLanguage)
{
    // In English a name missing from the table gives the bare code, where shownName would fall
    // back to the list's text. The caption is therefore more than the shown name with brackets
    // added.
    ScaleAndLanguageRestore restore;
    struct Case {
        int language;
        std::string listName;
        std::string caption;
    } const cases[] = {
        {LanguageDataBase::kChinese, "美原油", "美原油(USOIL)"},
        {LanguageDataBase::kEnglish, "美原油", "US Crude(USOIL)"},
        {LanguageDataBase::kChinese, "SHF期货1", "SHF期货1(USOIL)"},  // not in the table
        {LanguageDataBase::kEnglish, "SHF期货1", "USOIL"},
    };
    for (const Case& c : cases) {
        // Built before the language is switched, so the caption has to be worked out when it is
        // asked for. Text fixed in the constructor would follow the language of the case before.
        const StockInfo symbol("NYMEX", c.listName, "USOIL", "1", 0);
        LanguageDataBase::setCurLanguage(c.language);
        EXPECT_EQ(symbol.captionText(), c.caption) << c.language << " " << c.listName;
    }
}
