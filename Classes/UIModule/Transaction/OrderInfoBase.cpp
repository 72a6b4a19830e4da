/*
 * Draws a detail panel next to a list row, with an arrow pointing at the row and a grid of titles
 * and values. init() makes the arrows and then calls buildLayout(); buildGrid() fills two parallel
 * label lists, which the setters address by cell index. While the panel is shown it listens for
 * price updates and calls refresh() when the update's code equals m_symbolKey. Hiding drops the
 * listener and both keys, and since showAt() begins by hiding, the keys have to be set after it
 * and showPanel() called separately.
 */
#include "Classes/UIModule/Transaction/OrderInfoBase.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/NumberText.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/AdvanceUpdate.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/Transaction/CustomTriangle.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/scene/Label.h"

#include <algorithm>

using namespace engine;

namespace {

constexpr float kTitleFont = 11;
constexpr float kValueFont = 14;
constexpr float kDateTimeFont = 11;
constexpr float kColumnX[2] = {24, 175};
constexpr float kTitleRows[6] = {366, 304, 243, 181, 120, 58};
constexpr float kValueRows[6] = {343, 282, 220, 158, 97, 35};
constexpr float kStorageTitles[3] = {181, 120, 60};
constexpr float kStorageValues[3] = {158, 97, 37};
constexpr float kPositionTitles[4] = {366, 297, 229, 160};
constexpr float kPositionValues[4] = {343, 274, 206, 137};
const Size kArrowSize(16, 23);

const Color3B& skinColour(int slot)
{
    return SkinDataBase::getInstance()->getCurSkinColor()[slot];
}

}  // namespace

// Takes the middle of the row's left edge in world coordinates, then steps right by the row's
// width and the gap.
Vec2 OrderInfoBase::pointBeside(const Node* row)
{
    // The view stands this far right of the row's end.
    constexpr float kRowGap = 26;
    const Size& size = row->getContentSize();
    return row->convertToWorldSpace(Vec2(0, size.height / 2)) + Vec2(size.width + kRowGap * Quorvan::UIScale, 0);
}

// Cells fill two columns row by row: k = 3 is row 1, right column, so in the default grid its
// title is at (175, 304) and its value at (175, 282). From cell 6 on, the storage grid uses the
// left column alone, one cell per row. Indices past the last row are clamped to it, which keeps
// the table reads in range. Results are unscaled.
Vec2 OrderInfoBase::gridPoint(GridShape shape, int k, bool title)
{
    const int row = k / 2;
    float x = kColumnX[k % 2];
    float y = 0;
    if (shape == kStorageGrid && k >= 6) {
        x = kColumnX[0];
        y = title ? kStorageTitles[std::min(k - 6, 2)] : kStorageValues[std::min(k - 6, 2)];
    } else if (shape == kPositionGrid) {
        y = title ? kPositionTitles[std::min(row, 3)] : kPositionValues[std::min(row, 3)];
    } else {
        y = title ? kTitleRows[std::min(row, 5)] : kValueRows[std::min(row, 5)];
    }
    return Vec2(x, y);
}

OrderInfoBase::~OrderInfoBase()
{
    removeQuoteListener();
}

bool OrderInfoBase::init()
{
    const float s = Quorvan::UIScale;
    if (!initPanel(skinColour(7), Size(kWidth * s, kHeight * s), true))
        return false;
    setSwallowMode(kSwallowAll);
    setMaskShown(false);
    const Size arrowSize(kArrowSize.width * s, kArrowSize.height * s);
    const float middle = kHeight * s / 2;
    // The outer arrow shows as a 2-wide rim along the inner one.
    CustomTriangle* outer = CustomTriangle::create(skinColour(6), arrowSize);
    CustomTriangle* inner = CustomTriangle::create(skinColour(7), arrowSize);
    if (outer == nullptr || inner == nullptr)
        return false;
    outer->setAnchorPoint(Vec2(1, 0.5f));
    outer->setPosition(0, middle);
    addChild(outer, 1, kOuterArrowTag);
    inner->setAnchorPoint(Vec2(1, 0.5f));
    inner->setPosition(2 * s, middle);
    addChild(inner, 2, kInnerArrowTag);
    // The arrows are added first and the skin is applied last, because applySkin() colours the
    // labels that the layout has put into the two lists.
    buildLayout();
    applySkin();
    return true;
}

// The kind of a cell fixes its label class: a language key gets a LangLabelTTF, which setValue()
// later recognises by its type. Title and value are stored only as a pair, so the same index in
// both lists belongs to the same cell. A further call appends after the cells already there.
void OrderInfoBase::buildGrid(const std::vector<GridCell>& cells, GridShape shape)
{
    const float s = Quorvan::UIScale;
    for (size_t k = 0; k < cells.size(); ++k) {
        const Vec2 titleAt = gridPoint(shape, int(k), true) * s;
        const Vec2 valueAt = gridPoint(shape, int(k), false) * s;
        LangLabelTTF* title = LangLabelTTF::create(cells[k].title, Quorvan::MainFontFile, kTitleFont * s);
        Label* value = nullptr;
        switch (cells[k].kind) {
        case kLangKey: value = LangLabelTTF::create("", Quorvan::MainFontFile, kValueFont * s); break;
        case kDateTime: value = Label::create("", Quorvan::MainFontFile, kDateTimeFont * s); break;
        default: value = Label::create("--", Quorvan::MainFontFile, kValueFont * s); break;
        }
        if (title == nullptr || value == nullptr)
            continue;
        title->setAnchorPoint(Vec2(0, 0.5f));
        title->setPosition(titleAt);
        addChild(title, 3);
        value->setAnchorPoint(Vec2(0, 0.5f));
        value->setPosition(valueAt);
        addChild(value, 3);
        m_titles.push_back(title);
        m_values.push_back(value);
    }
}

void OrderInfoBase::limitFirstValue()
{
    if (Label* first = valueAt(0)) {
        const float s = Quorvan::UIScale;
        // Starting at x = 24, a width of 148 ends at 172, just before the right column at 175.
        // Longer text is shrunk to fit instead of running into the neighbour.
        first->setDimensions(148 * s, 17 * s);
        first->setOverflow(Label::Overflow::SHRINK);
        first->setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
    }
}

// Null for an index outside the grid, which lets setValue() and setValueColour() ignore cells that
// a layout does not have.
Label* OrderInfoBase::valueAt(int k) const
{
    return k >= 0 && size_t(k) < m_values.size() ? m_values[size_t(k)] : nullptr;
}

CustomTriangle* OrderInfoBase::getArrow(int tag) const
{
    return dynamic_cast<CustomTriangle*>(getChildByTag(tag));
}

void OrderInfoBase::setValue(int k, const std::string& text)
{
    Label* value = valueAt(k);
    if (value == nullptr)
        return;
    if (auto* key = dynamic_cast<LangLabelTTF*>(value))
        key->setLangKey(text, true);
    else
        value->setString(text);
}

void OrderInfoBase::setValueColour(int k, const Color3B& colour)
{
    if (Label* value = valueAt(k))
        value->setColor(colour);
}

Color3B OrderInfoBase::riseOrFall(bool rise)
{
    const bool inverted = SettingData::getInstance()->inverColor.get();
    // Slot 1 serves a rise and slot 2 a fall; with the inverted setting they swap, so a fall then
    // gets slot 1.
    return skinColour(rise != inverted ? 1 : 2);
}

std::string OrderInfoBase::weightText(int64_t millionths)
{
    // For example, 2500000 millionths are passed on as 2.5.
    return FormatDoubleDigits(double(millionths) * 1e-6, "%.6f", 6);
}

bool OrderInfoBase::onMouseMoveAt(float x, float y)
{
    // The panel closes once the pointer has left the list it belongs to. Without an owner list it
    // is never closed from here.
    if (isVisible() && m_ownerList != nullptr && !m_ownerList->hitTest(int(x), int(y))) {
        // Off and on again: every row loses its hover look.
        m_ownerList->setItemsHoverEnabled(false);
        m_ownerList->setItemsHoverEnabled(true);
        hidePanel();
    }
    return false;
}

void OrderInfoBase::showPanel()
{
    PopuPanelBase::showPanel();
    // A second show while already listening must not register another listener, or each update
    // would refresh the panel twice.
    if (m_quoteListener != nullptr)
        return;
    GLView* view = getDirectorServices()->getOpenGLView();
    m_quoteListener = EventListenerCustom::create(view, "updateAdvance", [this](EventCustom* event) { onQuote(event); });
    // The panel keeps its own reference, so the pointer stays valid until removeQuoteListener()
    // releases it. The callback captures this, which is why the destructor removes the listener
    // too.
    m_quoteListener->retain();
    m_eventDispatcher->addEventListenerWithFixedPriority(view, m_quoteListener, 1);
}

void OrderInfoBase::hidePanel()
{
    PopuPanelBase::hidePanel();
    removeQuoteListener();
    m_symbolKey.clear();
    m_recordKey.clear();
}

void OrderInfoBase::removeQuoteListener()
{
    if (m_quoteListener == nullptr)
        return;
    m_eventDispatcher->removeEventListener(m_quoteListener);
    m_quoteListener->release();
    m_quoteListener = nullptr;
}

void OrderInfoBase::centerInWindow(int /*width*/, int /*height*/)
{
    // The position is tied to a row and not to the window, so the panel is hidden instead of
    // centred.
    hidePanel();
}

void OrderInfoBase::onQuote(EventCustom* event)
{
    const auto* update = static_cast<const AdvanceUpdate*>(event->getUserData());
    if (update != nullptr && !m_symbolKey.empty() && update->code == m_symbolKey)
        refresh();
}

void OrderInfoBase::showAt(const Vec2& point)
{
    // Hiding first clears the previous row's keys and listener, so updates for the old symbol no
    // longer reach the panel.
    hidePanel();
    m_targetPoint = point;
    const float s = Quorvan::UIScale;
    // The part of the panel below its anchor, which is also the arrow's height when the panel sits
    // exactly at the point. A panel 400 high anchored at its middle has 200 below, so at y = 150
    // its bottom would fall to -50 and the panel has to be raised.
    const float below = getAnchorPoint().y * getContentSize().height;
    float arrowY = below;
    if (kBottomMargin * s > point.y - below) {
        // Raised to keep its bottom off the scene's edge; the arrow moves
        // down inside it, but not below its lowest place.
        setPosition(point.x, kBottomMargin * s + below);
        // The point in the panel's own height, whatever scale the panel
        // is drawn at now.
        arrowY = std::max(kLowestArrow * s, point.y - kBottomMargin * s);
    } else {
        setPosition(point);
    }
    for (int tag : {kOuterArrowTag, kInnerArrowTag})
        if (Node* arrow = getChildByTag(tag))
            arrow->setPositionY(arrowY);
}

void OrderInfoBase::applySkin()
{
    PopuPanelBase::applySkin();
    if (Node* outer = getChildByTag(kOuterArrowTag))
        outer->setColor(skinColour(6));
    if (Node* inner = getChildByTag(kInnerArrowTag))
        inner->setColor(skinColour(7));
    for (Label* title : m_titles)
        title->setColor(skinColour(10));
    // This also overwrites colours given through setValueColour(), so rise and fall colours have
    // to be set again after a skin change.
    for (Label* value : m_values)
        value->setColor(skinColour(5));
}
