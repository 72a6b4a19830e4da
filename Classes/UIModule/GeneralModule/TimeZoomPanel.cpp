/*
 * Fills a popup with one scrolling list of time zones, built once and then kept. Showing and
 * hiding work on that same list, switching its input and resetting its scroll offset or its hover
 * marks, and refresh renews the times in the rows already there. Each row is given the callback
 * passed to create.
 */
#include "Classes/UIModule/GeneralModule/TimeZoomPanel.h"

#include "Classes/Common/GlobalTables.h"
#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/GeneralModule/RowBuilder.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/scene/Scale9Sprite.h"

using namespace engine;

namespace {

// In points of scale 1.
constexpr float kRowHeight = 45;
constexpr float kSliderWidth = 4;
constexpr float kSliderHeight = 35;
constexpr int kListZ = 1;

// initWithCallback uses the zone as an index into CityImages, so the two counts have to change
// together.
static_assert(TimeZoomPanel::kZones == int(Quorvan::CityImages.size()));

}  // namespace

TimeZoomPanel* TimeZoomPanel::create(const Color3B& colour, const Size& size, const MyScrollView::RowCallback& callback)
{
    auto* picker = new TimeZoomPanel();
    return autoreleasedIf(picker, picker->initWithCallback(colour, size, callback));
}

bool TimeZoomPanel::initWithCallback(const Color3B& colour, const Size& size, const MyScrollView::RowCallback& callback)
{
    if (!initPanel(colour, size, false))
        return false;
    const float s = Quorvan::UIScale;
    // The rows are the picker's face; the background only takes the frame.
    getBackground()->setOpacity(0);
    addShadowFrame();
    m_zoneList = MyScrollView::create(size, unsigned(kRowHeight * s));
    if (m_zoneList == nullptr)
        return false;
    m_zoneList->setDirection(MyScrollView::Direction::VERTICAL);
    m_zoneList->setItemSize(Size(size.width, kRowHeight * s));
    m_zoneList->setAnchorPoint(Vec2::ZERO);
    m_zoneList->setPosition(0, 0);
    m_zoneList->createScrollBar("slider.png", Size(kSliderWidth * s, kSliderHeight * s));
    addChild(m_zoneList, kListZ);
    RowBuilder rows(m_zoneList);
    for (int zone = 0; zone < kZones; ++zone)
        if (rows.addTimeZoneItem(zone, Quorvan::CityImages[size_t(zone)], callback) == nullptr)
            return false;
    // The offset below depends on the laid-out rows, so the layout comes first; the list then
    // stays without input until showPanel.
    m_zoneList->relayout(false);
    m_zoneList->setContentOffset(Vec2(0, m_zoneList->minContainerOffset().y), false);
    setListInput(false);
    return true;
}

void TimeZoomPanel::showPanel()
{
    PopuPanelBase::showPanel();
    setListInput(true);
    m_zoneList->setContentOffset(Vec2(0, m_zoneList->minContainerOffset().y), false);
    // Reads the direction set by setAnimateFromTop, which therefore has to be called before
    // showing.
    m_zoneList->playPopInFirst(m_animateFromTop);
}

void TimeZoomPanel::hidePanel()
{
    PopuPanelBase::hidePanel();
    setListInput(false);
    // The list takes no more input from here on, so hover marks left under the pointer are cleared
    // by hand.
    m_zoneList->clearHoverItem();
    for (ScrollViewItem* row : m_zoneList->getItems())
        row->clearHover();
}

void TimeZoomPanel::refresh()
{
    // A builder made for this one call works on the existing list; nothing in this class calls
    // refresh by itself.
    RowBuilder(m_zoneList).refreshTimeLabels();
}

void TimeZoomPanel::setListInput(bool on)
{
    m_zoneList->setTouchEnabled(on);
    m_zoneList->setMouseEnabled(on);
}
