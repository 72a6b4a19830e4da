// The text, note and price-label tools: the box around the text, its size
// by width and its wrapping, the popup that edits it, the note's box on
// hover or selection, the variants fixed to the view, the price label's
// text, and the stored form with its round trip.

#include "MarkToolsFixture.h"

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingNote.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingNoteAR.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingPriceLabel.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingTextAR.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/InputDrawingTextPanel.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/WorldScene.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "support/TempFolder.h"

#include <limits>

using namespace engine;

namespace {

// Runs the text tools inside a world scene, because the popup that edits them is reached through
// the scene's singleton. A typical test places a tool through the manager, types into the popup
// with confirm, and then inspects the tool, its box and label, or its serialized bytes. The stored
// form is checked by turning bytes into a record, building a new tool from it and serializing that
// again. The base fixture has to be set up before the scene is entered, and the popup can be asked
// for after that.
class DrawingTextTest : public MarkToolsTest {
protected:
    void SetUp() override
    {
        MarkToolsTest::SetUp();
        // A fatal assertion inside a helper leaves just that helper. The wrapper makes SetUp stop
        // as well, so that no test body runs without a scene.
        ASSERT_NO_FATAL_FAILURE(enterWorldScene(writable.path(), 1200, 800));
    }

    InputDrawingTextPanel* input() const { return WorldScene::getInstance()->getDrawingTextInput(); }
    bool popupShownFor(const DrawingBase* tool) const
    {
        // Compares by identity, not by text, so two tools with the same words are told apart. The
        // cast brings the tool to the type under which it is compared with the popup's drawing.
        return input() != nullptr && input()->isVisible() &&
               input()->getDrawing() == dynamic_cast<const WidgetTextDrawing*>(tool);
    }
    // Types the text into the open popup and confirms it.
    void confirm(const std::string& text)
    {
        // This returns from the helper alone, which is why callers wrap confirm in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_NE(input(), nullptr);
        input()->getTextField()->replaceText(text);
        // Runs the button's callback directly with the button as its own sender, so no mouse event
        // or button position is involved.
        input()->getOkButton()->clickCallback(input()->getOkButton());
    }
    // Gives null for a null tool or one of another class, so callers assert the result before
    // using it. Notes pass through here too, as they are also a DrawingText.
    static DrawingText* text(DrawingBase* tool) { return dynamic_cast<DrawingText*>(tool); }

    TempFolder writable;
};

// A run of letters without a space, wider than 360 points.
const std::string kLongRun(120, 'W');

}  // namespace

TEST_F(DrawingTextTest, PlacingATextOpensThePopupAndTheTypedTextFillsTheBox)
{
    DrawingText* placed = text(place(DRAW_TEXT, 10, 106));
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(popupShownFor(placed)) << "the release after the placing click opens it";
    ASSERT_NO_FATAL_FAILURE(confirm("support"));
    EXPECT_EQ(placed->getText(), "support");
    EXPECT_FALSE(input()->isVisible());
    EXPECT_TRUE(tools->isChanged());
    const Size label = placed->getLabel()->getContentSize();
    // The margin of 10 by 6 is added to the label as measured, so the check does not depend on the
    // font's metrics.
    EXPECT_EQ(placed->getBox()->getContentSize(), Size(label.width + 10, label.height + 6));
    EXPECT_EQ(placed->getBox()->getPosition(), placed->getPoints()[0].position) << "its lower-left on the point";
    EXPECT_EQ(placed->getBox()->getAnchorPoint(), Vec2::ZERO);
}

TEST_F(DrawingTextTest, ClickingTheTextWithoutMovingItOpensThePopupAndADragDoesNot)
{
    DrawingText* placed = text(place(DRAW_TEXT, 10, 106));
    ASSERT_NE(placed, nullptr);
    ASSERT_NO_FATAL_FAILURE(confirm("level"));
    // The box has its lower-left corner on the point, so 5 right and 5 up is inside the text.
    const Vec2 inside = placed->getPoints()[0].position + Vec2(5, 5);
    tools->onMouseDown(inside);
    tools->onMouseUp(inside);
    EXPECT_TRUE(popupShownFor(placed));
    // The popup from the click must be closed here, or the check after the drag would still find
    // it open.
    WorldScene::getInstance()->closeDrawingTextInput();

    tools->onMouseDown(inside);
    tools->onDrag(at(20, 110));
    tools->onMouseUp(at(20, 110));
    EXPECT_FALSE(popupShownFor(placed)) << "dragged, not clicked";
    // The drag began 5 points to the right of the tool's point, yet the stored time has to be
    // exactly that of bar 20.
    EXPECT_EQ(placed->getPoints()[0].time, timeOfBar(20));
}

TEST_F(DrawingTextTest, ADeletedTextClosesThePopupBoundToItFirst)
{
    struct Case {
        const char* how;
        // Takes the owning pointer by reference, so that a case can destroy the manager itself and
        // not just its tools.
        std::function<void(std::unique_ptr<DrawingToolManager>&)> remove;
    };
    const Case cases[] = {
        {"delete key", [](auto& tools) { tools->onKey(DrawingToolManager::kDeleteKey); }},
        {"clear all", [](auto& tools) { tools->removeAllDrawings(); }},
        {"new symbol", [](auto& tools) { tools->resetState(); }},
        {"the view goes", [](auto& tools) { tools.reset(); }},
    };
    for (const Case& c : cases) {
        // A case may have destroyed the manager, so a round makes a new one on the same view when
        // there is none.
        if (tools == nullptr) {
            tools.reset(DrawingToolManager::create(view, nullptr));
            ASSERT_NE(tools, nullptr);
        }
        DrawingText* placed = text(place(DRAW_NOTE, 10, 106));
        ASSERT_NE(placed, nullptr) << c.how;
        ASSERT_TRUE(popupShownFor(placed)) << c.how;
        // The tool must not be used after this call. The checks below look at the manager's list
        // and the popup, and never through placed.
        c.remove(tools);
        if (tools != nullptr) {
            EXPECT_TRUE(tools->getTools().empty()) << c.how;
        }
        EXPECT_FALSE(input()->isVisible()) << c.how;
        // Being hidden is not enough: confirm writes to the bound drawing, so a pointer left
        // behind would lead to a deleted tool.
        EXPECT_EQ(input()->getDrawing(), nullptr) << c.how << ": no confirm can reach it";
    }
    // A text that goes while the popup edits another leaves it open.
    tools.reset(DrawingToolManager::create(view, nullptr));
    DrawingText* kept = text(place(DRAW_TEXT, 6, 106));
    ASSERT_NE(kept, nullptr);
    // Ends the editing of the first text, so that placing the second one binds the popup to that
    // one.
    WorldScene::getInstance()->closeDrawingTextInput();
    DrawingText* other = text(place(DRAW_TEXT, 16, 106));
    ASSERT_TRUE(popupShownFor(other));
    tools->deleteTool(kept);
    EXPECT_TRUE(popupShownFor(other));
}

TEST_F(DrawingTextTest, TheWidthSetsTheTextSize)
{
    DrawingText* placed = text(place(DRAW_TEXT, 10, 106));
    ASSERT_NE(placed, nullptr);
    const std::pair<int, float> sizes[] = {{0, 14}, {1, 28}, {2, 42}};
    for (const auto& [index, size] : sizes) {
        // Takes an index, not a width, and acts on the selected tool, which the placed text still
        // is. Index 2 stands for width 3, so the size is 14 x 3 = 42.
        tools->setSelectedLineWidth(index);
        EXPECT_FLOAT_EQ(placed->getLabel()->getTTFConfig().fontSize, size) << index;
    }
    // This sets what new drawings start with, so the note has its size from the moment it is
    // placed and needs no call on the selection.
    DrawingBase::setCurrentLineWidthIndex(2);
    DrawingText* wide = text(place(DRAW_NOTE, 20, 106));
    ASSERT_NE(wide, nullptr);
    EXPECT_FLOAT_EQ(wide->getLabel()->getTTFConfig().fontSize, 42) << "a new text at width 3";
}

TEST_F(DrawingTextTest, ALongTextWrapsAt360PointsAlsoWithoutSpaces)
{
    for (int type : {int(DRAW_TEXT), int(DRAW_NOTE)}) {
        DrawingText* placed = text(place(type, 10, 106));
        ASSERT_NE(placed, nullptr);
        // Set directly and not through the popup, so the label and box have to be laid out again
        // by setText itself.
        placed->setText(kLongRun);
        Label* label = placed->getLabel();
        // Half a point is allowed for rounding in the label's measurement. The box limit below is
        // the same 360 plus the margin of 10, with the same allowance.
        EXPECT_LE(label->getContentSize().width, 360.5f) << type;
        EXPECT_GT(label->getStringNumLines(), 1) << type;
        EXPECT_LE(placed->getBox()->getContentSize().width, 370.5f) << type;

        // The wrap width of the long run must not stay on the label, or the short text would keep
        // a wide box.
        placed->setText("ok");
        EXPECT_EQ(label->getStringNumLines(), 1) << type;
        EXPECT_LT(label->getContentSize().width, 60) << type << ": a short text keeps its own width";
        // Works because the placed tool is still selected, and it leaves the view empty for the
        // next type.
        tools->deleteSelected();
    }
}

TEST_F(DrawingTextTest, ANotesBoxShowsOnlyWhileItsPinIsHoveredOrItIsSelected)
{
    DrawingNote* note = dynamic_cast<DrawingNote*>(place(DRAW_NOTE, 10, 106));
    ASSERT_NE(note, nullptr);
    ASSERT_NO_FATAL_FAILURE(confirm("watch"));
    EXPECT_TRUE(note->getBox()->isVisible()) << "selected";
    // Selecting null clears the selection, so from here on the hover alone decides whether the box
    // shows.
    tools->selectTool(nullptr, false);
    EXPECT_FALSE(note->getBox()->isVisible());
    const Vec2 pin = note->getPoints()[0].position;
    // 30 points to the side misses the pin, while the offset of 10 and 5 below hits it. The pair
    // brackets the area that reacts to the pointer.
    EXPECT_EQ(tools->hoverTool(pin + Vec2(30, 0)), nullptr);
    EXPECT_FALSE(note->getBox()->isVisible());
    EXPECT_EQ(tools->hoverTool(pin + Vec2(10, 5)), note);
    EXPECT_TRUE(note->getBox()->isVisible());
    tools->hoverTool(pin + Vec2(60, 0));
    EXPECT_FALSE(note->getBox()->isVisible());
    // As a child of the marker the box is positioned relative to the pin, so it moves along with
    // it.
    EXPECT_EQ(note->getBox()->getParent(), note->getMarker()) << "the box stands on the pin";
}

TEST_F(DrawingTextTest, ATextRecordEndsWithTheTwoValuesAndComesBackWhole)
{
    DrawingText* placed = text(place(DRAW_TEXT, 10, 106));
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(serialized(*placed).empty()) << "an empty text is not stored";
    ASSERT_NO_FATAL_FAILURE(confirm("entry"));
    const std::string bytes = serialized(*placed);
    // 8 bytes of header, 8 for the point, 2 for the text's length, 5 for its letters and 8 for the
    // two values, 31 in all.
    ASSERT_EQ(bytes.size(), 8u + 8u + 2u + 5u + 8u);
    // The literal is split because a hex escape takes as many hex digits as follow, and the e of
    // entry is one. The explicit count of 7 keeps the zero byte, which would otherwise end the
    // string.
    EXPECT_EQ(bytes.substr(16, 7), std::string("\x05\x00" "entry", 7));
    EXPECT_EQ(bytes.substr(bytes.size() - 8), std::string(8, '\0'));

    for (int type : {int(DRAW_TEXT), int(DRAW_NOTE)}) {
        // The id is handed in beside the bytes. The same bytes serve for both types, since the
        // type is replaced in the record before a tool is built.
        DrawingToolRecord record = readRecord(bytes, 10000009);
        record.type = type;
        // Two characters of three UTF-8 bytes each and five plain ones: 11 bytes for 7 characters,
        // so a length counted in characters would cut the text.
        record.text = "\xE6\x94\xAF\xE6\x92\x91 line";
        record.textValue1 = 7;
        // Above the signed 32-bit range, so a narrowing or a sign change on the way would show.
        record.textValue2 = 0xfffffffe;
        std::unique_ptr<DrawingBase> rebuilt(DrawingToolTypes::makeFromRecord(*view, record));
        ASSERT_NE(rebuilt, nullptr) << type;
        EXPECT_EQ(rebuilt->getText(), record.text) << type;
        const DrawingToolRecord again = readRecord(serialized(*rebuilt), 10000009);
        EXPECT_EQ(again.text, record.text) << type;
        EXPECT_EQ(again.textValue1, 7u) << type;
        EXPECT_EQ(again.textValue2, 0xfffffffeu) << type;
        EXPECT_EQ(again.points[0].time, record.points[0].time) << type;
    }
}

TEST_F(DrawingTextTest, ATextFixedToTheViewKeepsItsPlaceAndMovesWithTheViewSize)
{
    for (int type : {int(DRAW_TEXT_AREA), int(DRAW_NOTE_AREA)}) {
        // The view is 1000 x 500: its middle.
        DrawingBase* placed = place(type, 0, 0);
        ASSERT_NE(placed, nullptr);
        // Picking the tool and then selecting it prepares the drag below, which comes without a
        // mouse press.
        ASSERT_TRUE(placed->pickAt(placed->getPoints()[0].position));
        tools->selectTool(placed, true);
        tools->onDrag(Vec2(500, 250));
        ASSERT_EQ(placed->getPoints().size(), 1u);
        const Vec2 before = placed->getPoints()[0].position;
        const DrawingToolRecord record = readRecord(serialized(*placed), 1);
        // For a fixed text the time field holds the whole percent of the view's width, cut down to
        // an integer, and the price field holds the fraction of its height. A place at (500, 250)
        // is stored as 50 and 0.5.
        EXPECT_EQ(int32_t(record.points[0].time), int32_t(before.x / 1000 * 100)) << type;
        EXPECT_FLOAT_EQ(record.points[0].price, before.y / 500) << type;

        // Scrolls by 300 and doubles the bar spacing; the next call does the like for the price
        // axis. A tool tied to a bar and a price would move on both.
        tools->updateToolsX(view->getPlotOrigin().x - 300, view->getBarSpacing() * 2);
        tools->updateToolsY(view->getVerticalScale() * 2, view->getPlotOrigin().y, view->getCenterPrice() + 5);
        EXPECT_EQ(placed->getPoints()[0].position, before) << type << ": scrolling and zooming leave it in place";

        // The place scales with each side separately: (500, 250) in 1000 x 500 becomes (400, 300)
        // in 800 x 600.
        placed->setViewSize(Size(800, 600));
        EXPECT_NEAR(placed->getPoints()[0].position.x, before.x / 1000 * 800, 0.01f) << type;
        EXPECT_NEAR(placed->getPoints()[0].position.y, before.y / 500 * 600, 0.01f) << type;
        tools->deleteSelected();
    }
}

TEST_F(DrawingTextTest, AFixedTextComesBackAtItsWholePercent)
{
    DrawingToolRecord record;
    record.type = DRAW_TEXT_AREA;
    record.lineWidth = 2;
    record.colorIndex = 3;
    DrawingCtrlPoint point;
    // 33 percent of the width, not a time; with the fraction 0.25 below, the place in the 1000 x
    // 500 view is (330, 125).
    point.time = 33;
    point.price = 0.25f;
    record.points.push_back(point);
    record.text = "fixed";
    record.id = 10000003;
    for (int type : {int(DRAW_TEXT_AREA), int(DRAW_NOTE_AREA)}) {
        record.type = type;
        std::unique_ptr<DrawingBase> rebuilt(DrawingToolTypes::makeFromRecord(*view, record));
        ASSERT_NE(rebuilt, nullptr) << type;
        EXPECT_TRUE(rebuilt->isValid()) << type;
        EXPECT_EQ(rebuilt->getText(), "fixed") << type;
        EXPECT_EQ(rebuilt->getColorIndex(), 3) << type;
        EXPECT_NEAR(rebuilt->getPoints()[0].position.x, 0.33f * 1000, 0.01f) << type;
        EXPECT_NEAR(rebuilt->getPoints()[0].position.y, 0.25f * 500, 0.01f) << type;
        // A layout pass leaves it where it is.
        rebuilt->relayout();
        EXPECT_NEAR(rebuilt->getPoints()[0].position.x, 330, 0.01f) << type;
        // The point comes after the 8 header bytes: 33 as a little-endian 32-bit integer, then
        // 0.25 as a float. The count of 8 keeps the zero bytes.
        EXPECT_EQ(serialized(*rebuilt).substr(8, 8), std::string("\x21\x00\x00\x00\x00\x00\x80\x3e", 8)) << type;
    }
    // Saved and loaded again and again, a place keeps its percent.
    for (int32_t percent : {0, 27, 29, 53, 58, 59, 99, 100}) {
        record.points[0].time = uint32_t(percent);
        // Fractions such as 0.29 have no exact binary form, so going from percent to position and
        // back could lose one when cut to an integer. Feeding the result back in for three rounds
        // would let such a loss add up.
        for (int round = 0; round < 3; ++round) {
            std::unique_ptr<DrawingBase> rebuilt(DrawingToolTypes::makeFromRecord(*view, record));
            ASSERT_NE(rebuilt, nullptr);
            record = readRecord(serialized(*rebuilt), record.id);
        }
        EXPECT_EQ(int32_t(record.points[0].time), percent);
    }
    // A fixed text has exactly one point, so the factory answers null for two.
    record.points.push_back(point);
    EXPECT_EQ(DrawingToolTypes::makeFromRecord(*view, record), nullptr) << "two points stay a record";
}

// A downloaded or local file can put a fixed text anywhere: it comes back
// at the nearest edge of the view, where it can be seen and taken, and is
// stored there.
TEST_F(DrawingTextTest, AFixedTextFromAFileOutsideTheViewComesBackAtItsEdge)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // x and y are the expected place in the 1000 x 500 view, and storedPercent is what is written
    // back after the place was limited. A fraction that is no number ends at the lower edge.
    const struct {
        const char* name;
        int32_t percent;
        float yFraction;
        float x;
        float y;
        int32_t storedPercent;
    } cases[] = {
        {"seventeen million percent right", 17000000, 0.5f, 1000, 250, 100},
        {"left of the view", -5, 0.25f, 0, 125, 0},
        {"the most negative percent", std::numeric_limits<int32_t>::min(), 0.5f, 0, 250, 0},
        {"far above", 50, 1e30f, 500, 500, 50},
        {"below", 50, -3, 500, 0, 50},
        {"no number", 50, nan, 500, 0, 50},
    };
    for (const auto& c : cases)
        for (int type : {int(DRAW_TEXT_AREA), int(DRAW_NOTE_AREA)}) {
            DrawingToolRecord record;
            record.type = type;
            DrawingCtrlPoint point;
            // The field is unsigned, so -5 travels as 4294967291 and has to be read back as signed
            // to end at the left edge.
            point.time = uint32_t(c.percent);
            point.price = c.yFraction;
            record.points.push_back(point);
            record.text = "far";
            record.id = 10000004;
            std::unique_ptr<DrawingBase> rebuilt(DrawingToolTypes::makeFromRecord(*view, record));
            ASSERT_NE(rebuilt, nullptr) << c.name;
            EXPECT_NEAR(rebuilt->getPoints()[0].position.x, c.x, 0.01f) << c.name << " " << type;
            EXPECT_NEAR(rebuilt->getPoints()[0].position.y, c.y, 0.01f) << c.name << " " << type;
            const DrawingToolRecord stored = readRecord(serialized(*rebuilt), record.id);
            EXPECT_EQ(int32_t(stored.points[0].time), c.storedPercent) << c.name << " " << type;
            // Comparisons with NaN are false, so this pair also fails if a value that is no number
            // is stored again.
            EXPECT_GE(stored.points[0].price, 0) << c.name << " " << type;
            EXPECT_LE(stored.points[0].price, 1) << c.name << " " << type;
        }
}

TEST_F(DrawingTextTest, APriceLabelShowsItsPriceAndStoresOnlyItsPoint)
{
    auto* label = dynamic_cast<DrawingPriceLabel*>(place(DRAW_PRICE_LABEL, 10, 106));
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(popupShownFor(label)) << "a price label opens no popup";
    // Six significant digits whatever the size of the price, so 12345678 turns to the exponent
    // form 1.23457e+07.
    const std::pair<float, const char*> prices[] = {
        {1912.35f, "1912.35"}, {0.000123456f, "0.000123456"}, {12345678.0f, "1.23457e+07"}};
    for (const auto& [price, shown] : prices) {
        label->setPoint(0, label->getPoints()[0].time, price);
        // The text is derived from the point's price, so it is read after the geometry has been
        // refreshed.
        label->refreshGeometry(false);
        EXPECT_EQ(label->getText(), shown) << price;
    }
    const std::string bytes = serialized(*label);
    EXPECT_EQ(bytes.size(), 16u) << "the header and the point, no trailing byte";
    // The bytes hold the last price of the loop, 12345678, and no text. The rebuilt label has to
    // make its text from the price again.
    std::unique_ptr<DrawingBase> rebuilt(DrawingToolTypes::makeFromRecord(*view, readRecord(bytes, 5)));
    ASSERT_NE(rebuilt, nullptr);
    rebuilt->relayout();
    EXPECT_EQ(rebuilt->getText(), "1.23457e+07");
    EXPECT_EQ(serialized(*rebuilt), bytes);
}

// The popup's confirm on a chart's own text: the drawings are changed and
// the edited text waits for the service with the modifications.
TEST_F(DrawingTextTest, AnEditedTextIsMarkedForTheService)
{
    DrawingKLine* kline = nullptr;
    // The manager of a chart pane, not the fixture's own tools, so the calls below go to it
    // directly.
    DrawingToolManager* manager = paneTools(&kline);
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->startDrawing(DRAW_TEXT));
    // Taken before the press: the tool exists as soon as drawing starts, and the placing click
    // completes this same object.
    DrawingBase* placed = manager->getCurrentTool();
    const Vec2 point(300, 250);
    manager->onMouseDown(point);
    manager->onMouseUp(point);
    ASSERT_NE(placed, nullptr);
    // A click on the placed text opens the popup.
    const Vec2 inside = placed->getPoints()[0].position + Vec2(2, 2);
    manager->onMouseDown(inside);
    manager->onMouseUp(inside);
    ASSERT_TRUE(popupShownFor(placed));
    // Placing has already put the text among the modifications. The reply empties that list and
    // the next line clears the flag, so what is found after confirm comes from the edit alone.
    manager->onModifyDone(1);
    manager->setChanged(false);
    ASSERT_TRUE(manager->getPendingModifications().empty());
    ASSERT_NO_FATAL_FAILURE(confirm("edited"));
    EXPECT_TRUE(manager->isChanged());
    EXPECT_EQ(manager->getPendingModifications().count(placed->getId()), 1u);
}
