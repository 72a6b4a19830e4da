/*
 * Tests the quote list on a paint manager without a real window. Each row is built from a layout,
 * carries its key as user data and has its item kept in a cache, from which a skin or language
 * change repaints it. The wheel tests drive the manager's clock by hand, so each step of a glide
 * can be checked to the pixel. The rebuild test connects the list to QuotesManager, whose keys
 * decide which rows exist.
 */
#include "FloaterUiFixture.h"

#include "floater/ui/CQuotesUI.h"
#include "floater/util/TextConversion.h"
#include "os/Folders.h"

#include <fstream>

using namespace floater::kit;

namespace {

QuoteItem item(const std::wstring& key, const std::wstring& name, bool rising)
{
    QuoteItem quote;
    quote.rising = rising ? 1 : 0;
    quote.key = key;
    quote.name = name;
    quote.priceText = L"1,234.50";
    quote.percentText = rising ? L"+1.20%" : L"-0.80%";
    return quote;
}

// A list of 320 x 105 pixels (three rows in view) on its own manager.
class QuoteListTest : public FloaterUiTest {
protected:
    void SetUp() override
    {
        FloaterUiTest::SetUp();
        list = new CQuotesUI(&manager);
        // Sized before the list is attached, so the rows are laid out for a view of known height.
        manager.windowInfo().size = {320, 105};
        manager.attachRoot(list);
    }

    // The count may not exceed the six keys. Even rows rise and odd ones fall, and row 1 is
    // UKOIL.GOODS; the tests below count on both.
    void addRows(int count)
    {
        static const wchar_t* const keys[] = {L"DXY.NYF", L"UKOIL.GOODS", L"USOIL.GOODS", L"Ag(T+D).ICBCM",
                                              L"XAUUSD.GOODS", L"EURUSD.FXCM"};
        for (int i = 0; i < count; ++i)
            list->addItem(item(keys[i], L"name" + std::to_wstring(i), i % 2 == 0));
    }

    // The text of a row's control.
    std::wstring text(int row, const char* name) const
    {
        return list->getItemAt(row)->findControl(name)->getText();
    }

    // Factor 1.0 keeps the layout's pixels unscaled, so the row height can be compared directly.
    PaintManager manager{1.0f};
    CQuotesUI* list = nullptr;
};

}  // namespace

TEST_F(QuoteListTest, AddedRowsCarryTheirKeyTextsAndHeight)
{
    addRows(4);
    ASSERT_EQ(list->getCount(), 4);
    Control* row = list->getItemAt(3);
    EXPECT_EQ(row->getUserData(), L"Ag(T+D).ICBCM");
    EXPECT_EQ(row->getPos().height(), 35);
    EXPECT_EQ(text(3, "codeName"), L"name3");
    EXPECT_EQ(text(3, "quotesName"), L"1,234.50");
    EXPECT_EQ(text(3, "percentName"), L"-0.80%");
    EXPECT_NE(row->findControl("quotesName")->getTextStyle() & kTextRight, 0u);
    EXPECT_NE(row->findControl("percentName")->getTextStyle() & kTextCenter, 0u);
    // The item has no icon of its own, so the row falls back to this image.
    EXPECT_EQ(row->findControl("codeIcon")->getBkImage().file, "icon/defualt.png");
    EXPECT_EQ(list->findItem(L"UKOIL.GOODS"), list->getItemAt(1));
    EXPECT_EQ(list->findItem(L""), nullptr);
    EXPECT_EQ(list->findItem(L"NONE.X"), nullptr);
    EXPECT_EQ(list->getItemCache().size(), 4u);
    // Four rows of 35 in 105 pixels scroll by one row.
    EXPECT_EQ(list->getScrollRange().y, 35);

    QuoteItem changed = item(L"UKOIL.GOODS", L"Brent", true);
    changed.icon = L"icon/UKOIL.png";
    // Finds the row by its key and must renew the cache as well; otherwise the next repaint would
    // bring the old name back.
    list->updateItemByKey(changed);
    EXPECT_EQ(text(1, "codeName"), L"Brent");
    EXPECT_EQ(list->getItemAt(1)->findControl("codeIcon")->getBkImage().file, "icon/UKOIL.png");
    EXPECT_EQ(list->getItemCache().at(L"UKOIL.GOODS").name, L"Brent");
}

TEST_F(QuoteListTest, RowColoursFollowTheDirectionTheInversionAndTheSkin)
{
    // Red appears when exactly one thing holds: the price rises or the colours are inverted. With
    // both or neither the row is green. The skin changes only the name and the line; the percent
    // text stays white.
    const struct {
        bool rising;
        bool inverted;
        int skin;
        uint32_t price;
        const char* badge;
        uint32_t code;
        uint32_t line;
    } cases[] = {
        {true, false, 0, 0xFFDB4831, "redBg", 0xFFE2E4E7, 0xFF323845},
        {true, true, 0, 0xFF2BAC3F, "greenBg", 0xFFE2E4E7, 0xFF323845},
        {false, false, 1, 0xFF2BAC3F, "greenBg", 0xFF3D3E3F, 0xFFE2E4E7},
        {false, true, 1, 0xFFDB4831, "redBg", 0xFF3D3E3F, 0xFFE2E4E7},
    };
    addRows(1);
    Control* row = list->getItemAt(0);
    for (const auto& c : cases) {
        QuorvanData::getInstance()->setInverseColor(c.inverted);
        QuorvanData::getInstance()->setSkin(c.skin);
        list->setRowColors(row, c.rising);
        // The four cases run on one and the same row, so the badge of an earlier case has to be
        // hidden again and not just covered.
        const std::string other = std::string(c.badge) == "redBg" ? "greenBg" : "redBg";
        EXPECT_EQ(row->findControl("quotesName")->getTextColor(), c.price) << c.rising << c.inverted;
        EXPECT_TRUE(row->findControl(c.badge)->isVisible()) << c.rising << c.inverted;
        EXPECT_FALSE(row->findControl(other)->isVisible()) << c.rising << c.inverted;
        EXPECT_EQ(row->findControl("codeName")->getTextColor(), c.code) << c.skin;
        EXPECT_EQ(row->findControl("lineB")->getBkColor(), c.line) << c.skin;
        EXPECT_EQ(row->findControl("percentName")->getTextColor(), 0xFFFFFFFFu);
    }
}

TEST_F(QuoteListTest, OtherLanguagesShowTheCodeBeforeTheLastDot)
{
    // In language 2 the name gives way to the key up to its last dot, so Au(T+D).ICBCM shows as
    // Au(T+D). A key without a dot leaves the text empty.
    QuorvanData::getInstance()->setLanguage(2);
    list->addItem(item(L"Au(T+D).ICBCM", L"黄金延期", true));
    list->addItem(item(L"NODOT", L"无", true));
    EXPECT_EQ(text(0, "codeName"), L"Au(T+D)");
    EXPECT_EQ(text(1, "codeName"), L"");
    QuorvanData::getInstance()->setLanguage(1);
    // Setting the language repaints nothing by itself; the stored name comes back with this call.
    list->applySkin();
    EXPECT_EQ(text(0, "codeName"), L"黄金延期");
}

TEST_F(QuoteListTest, ApplySkinRepaintsEveryRowFromTheCacheAndTheScrollBar)
{
    addRows(2);
    list->enableScrollBar(true, false);
    EXPECT_EQ(list->getScrollBarImages().thumbNormal, "thumbnormalimage_0.png");
    // Row 0 rises and would be red; with inversion on, the broadcast below must turn it green.
    QuorvanData::getInstance()->setInverseColor(true);
    applySkinToAll(1);
    EXPECT_EQ(list->getItemAt(0)->findControl("quotesName")->getTextColor(), CQuotesUI::kGreen);
    EXPECT_EQ(list->getItemAt(1)->findControl("lineB")->getBkColor(), 0xFFE2E4E7u);
    EXPECT_EQ(list->getScrollBarImages().thumbHot, "thumbhotimage_1.png");
    // A hidden bar is still there for the list; it disappears from sight because its thumb and
    // track take the background image of the current skin.
    list->showScrollBar(false, false);
    EXPECT_TRUE(list->hasVerticalScrollBar());
    EXPECT_EQ(list->getScrollBarImages().thumbNormal, "bknormalimage_1.png");
    EXPECT_EQ(list->getScrollBarImages().thumbPushed, "bknormalimage_1.png");
    EXPECT_EQ(list->getScrollBarImages().track, "bknormalimage_1.png");
}

TEST_F(QuoteListTest, OnlyRowsAreTakenAndRemovingAllEmptiesTheCache)
{
    addRows(2);
    // Not a row element, so both ways of adding refuse it. After a refusal the object still
    // belongs to the caller, hence the delete.
    auto* stranger = new Control();
    EXPECT_FALSE(list->add(stranger));
    EXPECT_FALSE(list->addAt(stranger, 0));
    delete stranger;
    EXPECT_EQ(list->getCount(), 2);
    auto* row = new ListContainerElement();
    EXPECT_TRUE(list->addAt(row, 0));
    EXPECT_TRUE(list->remove(row));
    list->removeAll();
    EXPECT_EQ(list->getCount(), 0);
    EXPECT_TRUE(list->getItemCache().empty());
}

TEST_F(QuoteListTest, WithoutTheRowLayoutNoRowIsAdded)
{
    // Rows get their controls from a layout in the archive. Without it addItem must leave the list
    // as it was instead of adding an empty row.
    SkinArchive::close();
    addRows(1);
    EXPECT_EQ(list->getCount(), 0);
}

TEST_F(QuoteListTest, ANotchUpOnAnIdleListGlidesTenStepsStartingWithSixPixels)
{
    addRows(6);
    // Six rows of 35 make 210 pixels in a view of 105, so 100 is within the range and leaves room
    // for a whole glide upwards.
    list->setScrollPos({0, 100});
    manager.wheel({50, 50}, true);
    EXPECT_EQ(list->getVelocity(), 8);
    EXPECT_EQ(list->getTotalSteps(), 10);
    EXPECT_TRUE(manager.hasTimer(list, CQuotesUI::TIMER_SMOOTH_SCROLL));
    // One step takes 50 ms and moves by the velocity times the square of the share of steps left:
    // 0.9 x 0.9 x 8 = 6.48, cut to 6, so 100 becomes 94.
    manager.advanceClock(50);
    EXPECT_EQ(list->getScrollPos().y, 94);
    // The rest: 0.64, 0.49, 0.36, 0.25, 0.16, 0.09, 0.04, 0.01, 0 times 8.
    manager.advanceClock(400);
    EXPECT_EQ(list->getScrollPos().y, 94 - (5 + 3 + 2 + 2 + 1));
    // The tenth step moves nothing. It only ends the glide: the velocity goes to 0 and the timer
    // is removed.
    manager.advanceClock(50);
    EXPECT_EQ(list->getVelocity(), 0);
    EXPECT_FALSE(manager.hasTimer(list, CQuotesUI::TIMER_SMOOTH_SCROLL));
}

TEST_F(QuoteListTest, ANotchAgainstTheGlideReversesItByTwelve)
{
    addRows(6);
    list->setScrollPos({0, 100});
    manager.wheel({50, 50}, true);
    manager.advanceClock(50);
    // Current step: 0.81 x 8 = 6, so 6 - 12.
    manager.wheel({50, 50}, false);
    EXPECT_EQ(list->getVelocity(), -6);
    EXPECT_EQ(list->getTotalSteps(), 10);
    // Down on a downward glide: current - 8.
    manager.wheel({50, 50}, false);
    // No time has passed since the last notch, so the current step is still the full -6, and -6 -
    // 8 = -14. A notch in the same direction also lengthens the glide by 5 steps.
    EXPECT_EQ(list->getVelocity(), -14);
    EXPECT_EQ(list->getTotalSteps(), 15);
    // Enough notches to reach both limits, 100 for the velocity and 50 for the steps.
    for (int i = 0; i < 30; ++i)
        manager.wheel({50, 50}, true);
    EXPECT_EQ(list->getVelocity(), 100);
    EXPECT_EQ(list->getTotalSteps(), 50);
}

TEST_F(QuoteListTest, TheGlideStopsAtOnceAtTheTop)
{
    addRows(6);
    // The first step would move 6 pixels but only 3 are left, so the position stops at 0.
    list->setScrollPos({0, 3});
    manager.wheel({50, 50}, true);
    manager.advanceClock(50);
    EXPECT_EQ(list->getScrollPos().y, 0);
    // The next step finds the list at its end and drops the remaining steps, so no timer runs on
    // without effect.
    manager.advanceClock(50);
    EXPECT_EQ(list->getVelocity(), 0);
    EXPECT_EQ(list->getRemainingSteps(), 0);
    EXPECT_FALSE(manager.hasTimer(list, CQuotesUI::TIMER_SMOOTH_SCROLL));
}

TEST_F(QuoteListTest, AWheelTurnShowsAnEnabledHiddenScrollBar)
{
    addRows(6);
    // Enabled and shown are two separate states. The wheel may bring back a bar that is merely
    // hidden, together with its proper images, but not one that has been switched off, as the
    // second half shows.
    list->enableScrollBar(true, false);
    list->showScrollBar(false, false);
    manager.wheel({50, 50}, false);
    EXPECT_TRUE(list->isScrollBarShown());
    EXPECT_EQ(list->getScrollBarImages().thumbNormal, "thumbnormalimage_0.png");

    list->enableScrollBar(false, false);
    list->showScrollBar(false, false);
    manager.wheel({50, 50}, false);
    EXPECT_FALSE(list->isScrollBarShown());
}

TEST_F(QuoteListTest, RebuildFollowsTheModelsKeys)
{
    bool ready = false;
    auto symbol = [](const std::string& code, const std::string& exchange) {
        return R"({"cn": ")" + code + R"(名", "code": ")" + code + R"(", "exchange": ")" + exchange +
               R"(", "decimal": 2})";
    };
    // Writes to the folder the model loads from. The folder's name is joined directly with the
    // file name, so it has to end in a slash.
    auto writeFavourites = [&](const std::vector<std::pair<std::string, std::string>>& symbols) {
        std::string list = R"({"favorite": [)";
        for (size_t i = 0; i < symbols.size(); ++i)
            list += (i ? ", " : "") + symbol(symbols[i].first, symbols[i].second);
        std::ofstream(os::writableFolder(&ready) + "favorite.json", std::ios::binary) << list + "]}";
    };

    writeFavourites({{"DXY", "NYF"}, {"XAUUSD", "GOODS"}, {"UKOIL", "GOODS"}});
    QuotesManager* quotes = QuotesManager::getInstance();
    ASSERT_TRUE(quotes->loadFavorites());
    // Loading gives only the keys. The rows have to be added to the model before the list is
    // rebuilt from it.
    for (const std::string& key : quotes->getCurrentKeys())
        quotes->addQuote("", key, "%.2f");
    list->rebuild();
    ASSERT_EQ(list->getCount(), 3);
    EXPECT_EQ(list->getItemAt(2)->getUserData(), L"UKOIL.GOODS");

    // The model still holds the rows of all three symbols, since none were cleared. The list
    // shrinks to one because it goes by the current keys.
    writeFavourites({{"DXY", "NYF"}});
    ASSERT_TRUE(quotes->loadFavorites());
    list->rebuild();
    ASSERT_EQ(list->getCount(), 1);
    EXPECT_EQ(list->getItemAt(0)->getUserData(), L"DXY.NYF");

    QuotesManager::destroyInstance();
    // With the file gone as well, the new manager has nothing to load, so the rebuild must empty
    // both the list and the cache.
    std::remove((os::writableFolder(&ready) + "favorite.json").c_str());
    list->rebuild();
    EXPECT_EQ(list->getCount(), 0);
    EXPECT_TRUE(list->getItemCache().empty());
}

TEST_F(QuoteListTest, APressSelectsARowAndADoubleClickActivatesIt)
{
    addRows(3);
    struct Recorder : NotifyReceiver {
        void notify(const KitNotify& msg) override
        {
            // A line holds the type, wParam and the sender's key. The list has no key of its own,
            // so its lines end in a blank.
            lines.push_back(msg.type + " " + std::to_string(msg.wParam) + " " +
                            (msg.sender ? wideToUtf8(msg.sender->getUserData()) : std::string()));
        }
        std::vector<std::string> lines;
    } recorder;
    manager.addNotifier(&recorder);
    // Rows are 35 pixels high, so y = 50 falls in row 1 and y = 10 in row 0.
    manager.buttonDown({100, 50});
    manager.buttonUp({100, 50});
    // Pressing the row that is already selected adds no second selectchanged; the double click
    // after it reports the row itself as sender.
    manager.buttonDown({100, 50});
    manager.doubleClick({100, 50});
    manager.buttonDown({100, 10});
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"selectchanged 1 ", "itemactivate 0 UKOIL.GOODS",
                                                        "killfocus 0 ", "selectchanged 0 "}));
    EXPECT_EQ(list->getCurSel(), 0);
    // The recorder is a local variable and the manager belongs to the fixture, so it has to be
    // taken out before the test ends.
    manager.removeNotifier(&recorder);
}
