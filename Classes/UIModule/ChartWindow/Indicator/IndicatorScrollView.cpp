/*
 * Builds and maintains the rows of a scrolling list in two forms: rows clicked as a whole, and
 * rows that act through their buttons. Both add methods append the row to m_items and number it
 * from the list's size at that moment. Parts are added under fixed names, and applySkin later
 * finds them by those names to recolour them. Removal closes the gap in m_items, renumbers the
 * user values and has the list laid out again.
 */
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorScrollView.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

#include <algorithm>

using namespace engine;

namespace {

// Lengths are in points at interface scale 1 and go through scaled() where they are used, except
// kChartRowX.
constexpr float kChoiceWidth = 140;
constexpr float kFontSize = 11;
constexpr float kChoiceIconX = 18;
constexpr float kChoiceNameX = 40;
constexpr float kChartNameX = 35;
constexpr float kCycleGap = 6;
// Chart rows: the row is this much narrower than the view and stands this
// many points (not scaled) from its left edge.
constexpr float kChartRowInset = 20;
constexpr float kChartRowX = 5;
constexpr float kSettingX = 220;
constexpr float kDeleteX = 260;
// Two-line rows move their buttons this far left.
constexpr float kTwoLineShift = 120;
const Color3B kLineColour(120, 120, 120);
constexpr uint8_t kLineOpacity = 80;
constexpr int kTextSlot = 5;
constexpr int kHighlightSlot = 8;

float scaled(float points)
{
    return points * Quorvan::UIScale;
}

// A label of the row's texts with its left end at the point.
template <class LabelType>
LabelType* placeText(ScrollViewItem* row, LabelType* label, const char* name, const Vec2& position)
{
    // A label that could not be made is left out and the row stays usable; addChartIndicatorRow
    // checks for this before it measures the name.
    if (label == nullptr)
        return nullptr;
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(position);
    label->setColor(SkinDataBase::getCurColor(kTextSlot));
    row->addChild(label, 1, name);
    return label;
}

void placeIcon(ScrollViewItem* row, const std::string& frame, const Vec2& position)
{
    if (Sprite* icon = Sprite::createWithSpriteFrameName(frame)) {
        icon->setPosition(position);
        row->addChild(icon, 1, "icon");
    }
}

}  // namespace

IndicatorScrollView* IndicatorScrollView::create(const Size& viewSize, unsigned rowHeight)
{
    auto* view = new IndicatorScrollView();
    return autoreleasedIf(view, view->initWithViewSize(viewSize, rowHeight));
}

bool IndicatorScrollView::initWithViewSize(const Size& viewSize, unsigned rowHeight)
{
    return MyScrollView::initWithViewSize(viewSize, rowHeight);
}

void IndicatorScrollView::addSeparator(ScrollViewItem* row)
{
    Sprite* line = Sprite::create();
    if (line == nullptr)
        return;
    // A sprite made without an image has no size of its own, so the rect gives it one. The row
    // must already have its final width here.
    line->setTextureRect(Rect(0, 0, row->getContentSize().width, scaled(1)));
    line->setAnchorPoint(Vec2(0, 0));
    line->setColor(kLineColour);
    line->setOpacity(kLineOpacity);
    row->addChild(line, 0, "line");
    line->setTag(kLineTag);
}

ScrollViewItem* IndicatorScrollView::addIndicatorRow(const std::string& iconFrame, const RowCallback& click,
                                                     const RowCallback& hover, const std::string& nameKey)
{
    const float h = float(getRowHeight());
    ScrollViewItem* row =
        ScrollViewItem::createWithColor(Size(scaled(kChoiceWidth), h), SkinDataBase::getCurColor(kHighlightSlot));
    if (row == nullptr)
        return nullptr;
    row->setAnchorPoint(Vec2(0, 1));
    // The fill has the highlight colour but is fully transparent, so it does not show at rest.
    row->setOpacity(0);
    row->setPosition(0, 0);
    getContainer()->addChild(row);
    row->setClickCallback(click);
    row->setHoverEnterCallback(hover);
    row->setHoverLeaveCallback(hover);
    // Taken before the push below, so the first row gets 1 and the third gets 3.
    row->setTag(int(m_items.size()) + 1);
    row->setHighlightColor(SkinDataBase::getCurColor(kHighlightSlot));
    m_items.push_back(row);

    placeIcon(row, iconFrame, Vec2(scaled(kChoiceIconX), h / 2));
    placeText(row, LangLabelTTF::create(nameKey, Quorvan::MainFontFile, scaled(kFontSize)), "name",
              Vec2(scaled(kChoiceNameX), h / 2));
    addSeparator(row);
    return row;
}

ScrollViewItem* IndicatorScrollView::addChartIndicatorRow(const std::string& iconFrame, const std::string& nameKey,
                                                          const std::string& paramText, const ButtonCallback& setting,
                                                          const ButtonCallback& remove)
{
    const float h = float(getRowHeight());
    ScrollViewItem* row = ScrollViewItem::createWithColor(Size(getViewSize().width - scaled(kChartRowInset), h),
                                                          SkinDataBase::getCurColor(kHighlightSlot));
    if (row == nullptr)
        return nullptr;
    row->setOpacity(0);
    row->setPosition(kChartRowX, h / 2);
    row->setClickable(false);
    row->setAnchorPoint(Vec2(0, 0.5f));
    // Counted from 0, unlike the tag of a choice row. removeRowAt rewrites it, so read it when
    // needed and do not keep a copy.
    row->setUserValue(int(m_items.size()));
    getContainer()->addChild(row);
    m_items.push_back(row);

    // Two-line rows: texts in the upper half, buttons in the lower half.
    const bool twoLines = m_twoLineRows;
    // The share of the row height that one line gets; it also sizes the square buttons. With h =
    // 60, two lines put the texts at y 45 and 30-point buttons at y 15, while a single line puts
    // both at y 30 with 60-point buttons.
    const float k = twoLines ? 0.5f : 1.0f;
    // At scale 1 the shift takes the settings button from x 220 to 100 and the remove button from
    // 260 to 140.
    const float dx = twoLines ? scaled(kTwoLineShift) : 0.0f;
    const float textY = twoLines ? 0.75f * h : h / 2;
    const float buttonY = twoLines ? 0.25f * h : h / 2;

    placeIcon(row, iconFrame, Vec2(k * h / 2, textY));
    Label* name = placeText(row, LangLabelTTF::create(nameKey, Quorvan::MainFontFile, scaled(kFontSize)), "name",
                            Vec2(scaled(kChartNameX), textY));
    // The parameters follow the name's measured width: at scale 1 a name 50 wide gives 35 + 50 + 6
    // = 91. Without a name label they take its place.
    const float cycleX = name != nullptr ? name->getPositionX() + name->getContentSize().width + scaled(kCycleGap)
                                         : scaled(kChartNameX);
    placeText(row, Label::create(paramText, Quorvan::MainFontFile, scaled(kFontSize)), "cycle", Vec2(cycleX, textY));
    addSeparator(row);

    if (setting)
        addRowButton(row, "btnSetting", "setting_small.png", "setting_small.png", k * h,
                     Vec2(scaled(kSettingX) - dx, buttonY), setting, "setting");
    addRowButton(row, "btnDel", "icon_del.png", "icon_del_sel.png", k * h, Vec2(scaled(kDeleteX) - dx, buttonY),
                 remove, "delete2");
    return row;
}

PanelButton* IndicatorScrollView::addRowButton(ScrollViewItem* row, const char* name, const char* normal,
                                               const char* selected, float side, const Vec2& position,
                                               const ButtonCallback& click, const char* tipKey)
{
    PanelButton* button =
        PanelButton::createWithFiles(normal, selected, SkinDataBase::getCurColor(kHighlightSlot), Size(side, side));
    if (button == nullptr)
        return nullptr;
    button->setImagePositionRatio(0.5f, 0.5f);
    // Lets a click callback get from the button to its row, and from the row's user value to the
    // index that removeRowAt expects.
    button->setUserData(row);
    button->clickCallback = click;
    button->setTipsInfo(tipKey, true);
    button->setHitArea(this);
    button->setPosition(position);
    row->addChild(button, 2, name);
    return button;
}

void IndicatorScrollView::removeRowAt(int index)
{
    if (index < 0 || size_t(index) >= m_items.size())
        return;
    ScrollViewItem* row = m_items[size_t(index)];
    if (m_hoverItem == row)
        m_hoverItem = nullptr;
    // Hidden at once but left to removeNextFrame, because the call may come from the row's own
    // remove button, a child of the row that is still handling its click.
    row->setVisible(false);
    removeNextFrame(row);
    m_items.erase(m_items.begin() + index);
    // After index 1 of four rows is removed, the rows numbered 2 and 3 become 1 and 2.
    for (size_t i = 0; i < m_items.size(); ++i)
        m_items[i]->setUserValue(int(i));
    // Comes before the offset is asked for, so that minContainerOffset works on the shortened
    // list.
    relayout(false);
    if (getDirection() == Direction::HORIZONTAL || getDirection() == Direction::VERTICAL)
        setContentOffset(minContainerOffset(), false);
}

void IndicatorScrollView::applySkin()
{
    applyScrollBarColors();
    const Color3B& text = SkinDataBase::getCurColor(kTextSlot);
    const Color3B& highlight = SkinDataBase::getCurColor(kHighlightSlot);
    for (ScrollViewItem* row : m_items) {
        // Choice rows have no cycle label or buttons, and a chart row may lack the settings
        // button, so a part that is not found is skipped. The separators keep their fixed grey.
        for (const char* name : {"name", "cycle"})
            if (Node* label = row->getChildByName(name))
                label->setColor(text);
        if (Sprite* node = row->getHighlightNode())
            node->setColor(highlight);
        for (const char* name : {"btnSetting", "btnDel"}) {
            if (auto* button = dynamic_cast<PanelButton*>(row->getChildByName(name))) {
                button->setLabelColor(highlight);
                button->setNormalImageColor(text);
                button->setSelectedImageColor(text);
            }
        }
    }
}
