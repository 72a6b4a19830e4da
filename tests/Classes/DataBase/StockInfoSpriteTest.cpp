// The parts of the symbol record that make sprites: the flash highlights and
// the icon frames. They need a GL context.
#include "Classes/DataBase/ShowStockNodeEx.h"
#include "Classes/DataBase/StockInfo.h"
#include "SymbolTestSupport.h"
#include "engine/scene/SpriteFixture.h"

#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

// Holds a 300 by 24 row with one price label in it and an XAUUSD record beside them. A test binds
// the record to the label, the row or both, applies quotes, and then looks for the highlights
// among the row's children by tag.
class StockInfoSpriteTest : public SpriteTest {
protected:
    void SetUp() override
    {
        SpriteTest::SetUp();
        loadRealTables();
        // The rise colour mode is static, so it is set here rather than on the record. In mode 0
        // the tests below expect skinColour(1) for a rise and skinColour(2) for a fall.
        StockInfo::setRiseColorMode(0);
        row->setContentSize(engine::Size(300, 24));
        row->addChild(price.get());
    }
    void TearDown() override
    {
        // Highlights are added to the row as children, so emptying it lets them and the label go
        // before the base class tears down.
        row->removeAllChildren();
        SpriteTest::TearDown();
    }

    // The flash highlight over the row, null when none was made.
    engine::Node* highlight(int tag) const { return row->getChildByTag(tag); }
    // A missing highlight and an idle one both give false, so a test that needs the sprite to
    // exist has to assert that separately. The fade is found by its action tag 1, which
    // stopAllActions also clears.
    static bool flashing(engine::Node* node) { return node != nullptr && node->getActionByTag(1) != nullptr; }

    TestNode row;
    TestLabel price;
    // Declared last and so destroyed first, while the label and row it may be bound to still
    // exist.
    StockInfo symbol{"GOODS", "Gold", "XAUUSD", "1", 0};
};

TEST_F(StockInfoSpriteTest, ABindingFlashesWhenThePercentMoved)
{
    ShowStockNodeEx* binding = symbol.addPriceLabels(price.get(), nullptr, nullptr, nullptr, 0, false, false, false);
    EXPECT_EQ(highlight(StockInfo::kBindingFlashTag), nullptr) << "filled with no change: nothing moved";

    // A price of 2 over a previous close of 1 moves the percent from 0 to 100, which is what
    // starts the flash.
    symbol.applyQuote(quoteOf(2.0f, 1.0f), false);
    engine::Node* flash = highlight(StockInfo::kBindingFlashTag);
    ASSERT_NE(flash, nullptr);
    EXPECT_TRUE(binding->shown().flash);
    EXPECT_TRUE(flashing(flash));
    EXPECT_NE(dynamic_cast<engine::Sprite*>(flash), nullptr);
    EXPECT_EQ(flash->getContentSize().width, 300);
    EXPECT_EQ(flash->getContentSize().height, 24);
    EXPECT_EQ(flash->getAnchorPoint().x, 0);
    EXPECT_EQ(flash->getLocalZOrder(), 0);
    EXPECT_EQ(flash->getColor(), skinColour(1));
    // No frame has been run yet, so the fade is still at its transparent start.
    EXPECT_EQ(flash->getOpacity(), 0);

    // A flash in progress is not restarted, and the same percent does not flash.
    flash->setOpacity(77);
    // The percent moves from 100 to 200, so a flash would be due. A new one starts at opacity 0,
    // so the 77 is still there only if the running fade was left alone.
    symbol.applyQuote(quoteOf(3.0f, 1.0f), false);
    EXPECT_EQ(flash->getOpacity(), 77);
    flash->stopAllActions();
    // The fade was stopped first, so a flash seen now could only be a new one. The percent stays
    // at 200 and none may start.
    symbol.applyQuote(quoteOf(3.0f, 1.0f), false);
    EXPECT_FALSE(binding->shown().flash);
    EXPECT_FALSE(flashing(flash));

    // Hidden: no flash.
    row->setVisible(false);
    TestNode outer;
    outer->addChild(row.get());
    outer->setVisible(false);
    // The row's own flag is on again, so only its parent hides it. The check has to look up the
    // whole chain of ancestors.
    row->setVisible(true);
    symbol.applyQuote(quoteOf(4.0f, 1.0f), false);
    EXPECT_FALSE(flashing(flash)) << "an ancestor is hidden";
    // Frees the row from its hidden parent, so that in the next step flashEnabled alone can hold
    // the flash back.
    outer->removeAllChildren();

    // Flashing off, or a binding made with addShowNode.
    binding->flashEnabled = false;
    symbol.applyQuote(quoteOf(5.0f, 1.0f), false);
    EXPECT_FALSE(flashing(flash));
    // The two children are the price label and the highlight.
    EXPECT_EQ(row->getChildrenCount(), 2u) << "one highlight, reused";
}

TEST_F(StockInfoSpriteTest, ABoundRowFlashesOnEveryQuote)
{
    symbol.bindRow(row.get());
    symbol.applyQuote(quoteOf(2.0f, 1.0f), false);
    EXPECT_EQ(highlight(StockInfo::kRowFlashTag), nullptr) << "the row's flash flag is off";

    symbol.setFlag(true);
    symbol.applyQuote(quoteOf(0.5f, 1.0f), false);
    engine::Node* flash = highlight(StockInfo::kRowFlashTag);
    ASSERT_NE(flash, nullptr);
    EXPECT_TRUE(flashing(flash));
    EXPECT_EQ(flash->getColor(), skinColour(2));
    flash->stopAllActions();
    // The quote is the same as the last one. A binding would stay still here, but a bound row
    // flashes all the same.
    symbol.applyQuote(quoteOf(0.5f, 1.0f), false);
    EXPECT_TRUE(flashing(flash)) << "moved or not";

    flash->stopAllActions();
    row->setVisible(false);
    symbol.applyQuote(quoteOf(0.5f, 1.0f), false);
    EXPECT_FALSE(flashing(flash));
    symbol.bindRow(nullptr);
}

// Minimised, neither flash runs: nobody would see the fades that wake the
// program. Shown again, the next quote flashes.
TEST_F(StockInfoSpriteTest, NothingFlashesWhileTheWindowIsMinimised)
{
    ShowStockNodeEx* binding = symbol.addPriceLabels(price.get(), nullptr, nullptr, nullptr, 0, false, false, false);
    symbol.bindRow(row.get());
    symbol.setFlag(true);
    float percent = 1.0f;
    // Minimised comes first on purpose: in the other order the fade left running by the shown pass
    // would still be found, and the minimised pass would fail.
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "minimised");
        mainView->showing = shown;
        // Each pass needs a new percent, 100 and then 200, because a binding without a change
        // would not flash even when the window is shown.
        percent += 1.0f;
        symbol.applyQuote(quoteOf(percent, 1.0f), false);
        EXPECT_EQ(binding->shown().flash, shown);
        for (int tag : {StockInfo::kBindingFlashTag, StockInfo::kRowFlashTag})
            EXPECT_EQ(flashing(highlight(tag)), shown) << tag;
    }
    symbol.bindRow(nullptr);
}

// Both flashes cover the row as it is now: a row made wider (its window
// maximised) after a first flash gets a flash of its new width.
TEST_F(StockInfoSpriteTest, AFlashFollowsTheRowsWidth)
{
    symbol.addPriceLabels(price.get(), nullptr, nullptr, nullptr, 0, false, false, false);
    symbol.bindRow(row.get());
    symbol.setFlag(true);
    float percent = 1.0f;
    const auto flashNow = [&] {
        percent += 1.0f;
        symbol.applyQuote(quoteOf(percent, 1.0f), false);
    };
    flashNow();
    for (int tag : {StockInfo::kBindingFlashTag, StockInfo::kRowFlashTag}) {
        ASSERT_NE(highlight(tag), nullptr) << tag;
        EXPECT_EQ(highlight(tag)->getContentSize().width, 300) << tag;
        // A fade in progress is not restarted, so it is stopped here to let the next quote begin a
        // new flash at the new size.
        highlight(tag)->stopAllActions();
    }
    row->setContentSize(engine::Size(1020, 24));
    flashNow();
    for (int tag : {StockInfo::kBindingFlashTag, StockInfo::kRowFlashTag}) {
        highlight(tag)->stopAllActions();
        EXPECT_EQ(highlight(tag)->getContentSize().width, 1020) << tag;
    }
    // Narrower and taller this time: the size has to follow in both directions, not just grow.
    row->setContentSize(engine::Size(260, 30));
    flashNow();
    for (int tag : {StockInfo::kBindingFlashTag, StockInfo::kRowFlashTag}) {
        EXPECT_EQ(highlight(tag)->getContentSize().width, 260) << tag;
        EXPECT_EQ(highlight(tag)->getContentSize().height, 30) << tag;
    }
    symbol.bindRow(nullptr);
}

TEST_F(StockInfoSpriteTest, IconFrames)
{
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    // Asserted because the checks below compare two lookups: without the frames both sides could
    // be null and still match.
    ASSERT_TRUE(cache->addSpriteFramesWithFileContent(
        sheet(frame2("XAUUSD.png", "{{0,0},{8,8}}") + frame2("600000.SH.png", "{{8,0},{8,8}}") +
                  frame2("600000.png", "{{16,0},{8,8}}")),
        plainTexture(32, 8)));
    const StockInfo gold("GOODS", "", "XAUUSD", "1", 0);
    const StockInfo stock("SH", "", "600000", "1", 0);
    const StockInfo other("FXCM", "", "EURUSD", "1", 0);
    EXPECT_EQ(GetStockIconFrame(gold), cache->getSpriteFrameByName("XAUUSD.png"));
    // The sheet also holds 600000.png, so this shows that the name with the exchange wins over the
    // bare code. Gold has no such frame and is found by its code.
    EXPECT_EQ(GetStockIconFrame(stock), cache->getSpriteFrameByName("600000.SH.png"));
    EXPECT_EQ(GetStockIconFrame(other), nullptr) << "no default frame either";

    ASSERT_TRUE(cache->addSpriteFramesWithFileContent(sheet(frame2("defualt.png", "{{24,0},{8,8}}")),
                                                      plainTexture(32, 8)));
    // The same record gave null a moment ago. The fallback frame is looked up on each call, so
    // loading it later is enough to change the answer.
    EXPECT_EQ(GetStockIconFrame(other), cache->getSpriteFrameByName("defualt.png"));
}

} // namespace
