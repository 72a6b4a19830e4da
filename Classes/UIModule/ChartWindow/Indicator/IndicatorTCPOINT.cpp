/*
 * Turns a stored analysis into six price levels, an arrow and an info button on the chart. After
 * init has built the controls, updateLineInfo copies the analysis of the product code and calls
 * computePoints, which turns prices into positions and sets m_laidOut; addShapes then draws from
 * those positions. m_hasItem gates this path: updateLineInfo sets it and clearLines takes it back.
 * For another symbol setProductCode has to come before clearLines, which asks the feed with the
 * code it finds.
 */
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTCPOINT.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/NumberText.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/TC_Code.h"
#include "Classes/DataBase/TcPointData.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/LineDrawing.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"
#include "Classes/UIModule/ChartWindow/KLineDecorations.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/WorldScene.h"
#include "engine/core/DirectorServices.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// Has to equal TcArrow::kLevelCount, the size of m_lines, because the loops below index that array
// up to this number. Half of it separates the resistances from the supports.
constexpr int kLines = 6;
// Each tone is given twice, as a translucent line colour in fractions and as a label colour in
// bytes: green 0.74 of 255 is about 188. Change both together.
const Color4F kResistanceColour(0.15f, 0.74f, 0.25f, 0.6f);
const Color3B kResistanceLabel(39, 188, 64);
const Color4F kSupportColour(0.98f, 0.0f, 1.0f, 0.6f);
const Color3B kSupportLabel(250, 0, 255);
const Color4F kHighlightColour(0.25f, 0.48f, 1.0f, 0.6f);
const Color3B kHighlightLabel(63, 122, 255);

}  // namespace

IndicatorTCPOINT::IndicatorTCPOINT() = default;

IndicatorTCPOINT::~IndicatorTCPOINT()
{
    // The request's callback holds this object, so a reply after destruction would call into freed
    // memory unless the callback is taken out first.
    dropPending();
}

bool IndicatorTCPOINT::init(DrawingKLine* klineView, int width, int height,
                            const std::vector<IndicatorLineSetting>& settings)
{
    if (!buildOverlay(klineView, width, height, INDICATOR_TCPOINT))
        return false;
    // Any count of line settings other than six makes init fail. The boxes do not exist yet, but
    // m_hasItem is still false, so a computePoints call at this stage returns before it touches
    // them.
    if (initSetting(settings) != kLines)
        return false;

    const float s = Quorvan::UIScale;
    for (TcLevelLine& line : m_lines) {
        line.box = Sprite::create();
        line.label = Label::createWithTTF("", Quorvan::MainFontFile, 11 * s);
        if (line.box == nullptr || line.label == nullptr)
            return false;
        line.box->setTextureRect(Rect(0, 0, 70 * s, 18 * s));
        line.box->setAnchorPoint(Vec2(1, 0.5f));
        // The right-hand anchor keeps the box's right edge on the pane's edge. The y of -100 lies
        // below the pane until computePoints gives the box its level.
        line.box->setPosition(float(width), -100);
        line.box->setOpacity(255);
        addChild(line.box, 100);
        line.label->setAnchorPoint(Vec2(1, 0.5f));
        line.label->setPosition(line.box->getContentSize().width - 10, line.box->getContentSize().height * 0.5f);
        line.box->addChild(line.label);
    }
    colourLines();

    m_infoButton = PanelButton::create("btn_info.png", "btn_info.png");
    m_badge = Sprite::createWithSpriteFrameName("pointer_red2.png");
    if (m_infoButton == nullptr || m_badge == nullptr)
        return false;
    m_infoButton->setImageOpacity(150);
    m_infoButton->clickCallback = [this](PanelButton*) { onInfoClicked(); };
    m_infoButton->setVisible(false);
    m_infoButton->setEventsEnabled(false);
    addChild(m_infoButton, 120);
    m_badge->setScale(0.5f);
    m_badge->setOpacity(150);
    m_badge->setAnchorPoint(Vec2::ZERO);
    m_badge->setPosition(m_infoButton->getContentSize().width * 0.5f, m_infoButton->getContentSize().height * 0.5f);
    m_badge->setVisible(false);
    m_infoButton->addChild(m_badge, 10);
    applySkin();

    const ChartWindow* pane = klineView != nullptr ? klineView->getChartWindow() : nullptr;
    setProductCode(pane != nullptr ? pane->getCode() : "");
    // Shows an analysis that is already stored without waiting for the network. It needs the
    // boxes, the button and the badge made above, since it may lay them all out.
    updateLineInfo();
    requestXml();
    schedule(scheduleSelector(&IndicatorTCPOINT::onPoll), kPollSeconds);
    return true;
}

int IndicatorTCPOINT::initSetting(const std::vector<IndicatorLineSetting>& settings)
{
    if (!loadLineSettings(settings, "IndicatorTCPOINT::initSetting"))
        return 0;
    computeAll();
    return int(m_lineSettings.size());
}

void IndicatorTCPOINT::setViewSize(int width, int height)
{
    placeOverlay(width, height);
    // Only x depends on the width here; y belongs to computePoints. The null test covers a call
    // before init has made the boxes.
    for (TcLevelLine& line : m_lines)
        if (line.box != nullptr)
            line.box->setPositionX(float(width));
}

void IndicatorTCPOINT::applySkin()
{
    IndicatorBase::applySkin();
    if (m_infoButton != nullptr)
        m_infoButton->setImageColor(SkinDataBase::getCurColor(5));
    for (TcLevelLine& line : m_lines)
        if (line.box != nullptr)
            line.box->setColor(SkinDataBase::getCurColor(8));
}

void IndicatorTCPOINT::showPane()
{
    setVisible(true);
    if (m_infoButton != nullptr)
        m_infoButton->setEventsEnabled(true);
}

void IndicatorTCPOINT::hidePane()
{
    setVisible(false);
    if (m_infoButton != nullptr)
        m_infoButton->setEventsEnabled(false);
}

void IndicatorTCPOINT::updateValueLabels(KLineNode* node)
{
    if (node != nullptr) {
        m_titleLabel->setVisible(false);
        return;
    }
    m_valueLabels[0]->setTag(0);
    m_valueLabels[0]->setVisible(false);
}

// Only the code changes here; levels and requests of the former symbol stay until clearLines. With
// an empty code requestXml and updateLineInfo return early.
bool IndicatorTCPOINT::setProductCode(const std::string& symbolCode)
{
    m_productCode = TC_Code::getCode(symbolCode);
    return !m_productCode.empty();
}

void IndicatorTCPOINT::clearLines()
{
    for (TcLevelLine& line : m_lines) {
        line.box->setVisible(false);
        line.price = 0;
    }
    m_hasItem = false;
    m_arrowLaidOut = false;
    m_infoButton->setVisible(false);
    m_infoButton->setEventsEnabled(false);
    // The other symbol's request starts afresh.
    dropPending();
    // A retry still waiting for the former symbol is dropped, and with the delay at 0 the next
    // failure waits 5 s again. requestXml comes last because it does nothing while m_pending is
    // set.
    unschedule(scheduleSelector(&IndicatorTCPOINT::onRetry));
    m_retryDelay = 0;
    requestXml();
}

void IndicatorTCPOINT::updateLineInfo()
{
    if (m_productCode.empty()) {
        APPLOG(applog::LOG_LEVEL_INFO, "TcCode is empty");
        return;
    }
    m_hasItem = false;
    const TcPoint* item = TcPointData::getInstance()->getPoint(m_productCode);
    if (item == nullptr)
        return;
    APPLOG(applog::LOG_LEVEL_DEBUG, "id = %s", item->id.c_str());
    APPLOG(applog::LOG_LEVEL_DEBUG, "keywords = %s", item->keywords.c_str());
    // A copy, so that drawing and the info text do not depend on how long the store keeps its
    // entry.
    m_item = *item;
    m_hasItem = true;
    // From the highest level to the lowest. colourLines splits this order in the middle, and
    // TcArrow's results are used as indexes into it, so the order must not change.
    const float prices[kLines] = {m_item.resistance3, m_item.resistance2, m_item.resistance1,
                                  m_item.support1,    m_item.support2,    m_item.support3};
    for (int i = 0; i < kLines; ++i) {
        m_lines[size_t(i)].price = prices[i];
        m_lines[size_t(i)].y = m_klineView != nullptr ? m_klineView->priceToY(prices[i]) : 0;
    }
    if (m_item.updated)
        m_badge->setVisible(true);
    // Progress 0 passes the guard in computePoints, so the levels are laid out at once if the
    // chart has visible bars.
    computePoints(0, 0);
}

// Unswapped, indexes 0 to 2 are resistances; swapped, index 0 counts as 5 and takes the support
// colour. The call also wipes an earlier highlight, which is why computePoints runs it before it
// paints the new one.
void IndicatorTCPOINT::colourLines()
{
    const bool swapped = m_klineView != nullptr && m_klineView->getDecorations().isColourSwapped();
    for (int i = 0; i < kLines; ++i) {
        // With the rising and falling colours swapped the positions count
        // from the other end.
        const bool resistance = (swapped ? kLines - 1 - i : i) < kLines / 2;
        TcLevelLine& line = m_lines[size_t(i)];
        line.colour = resistance ? kResistanceColour : kSupportColour;
        if (line.label != nullptr)
            line.label->setColor(resistance ? kResistanceLabel : kSupportLabel);
    }
}

void IndicatorTCPOINT::computePoints(int, float progress)
{
    if (!hasVisibleNodes() || !m_hasItem || m_nodes == nullptr || progress > 1 || m_klineView == nullptr)
        return;
    const float s = Quorvan::UIScale;
    m_arrowLaidOut = false;
    for (TcLevelLine& line : m_lines)
        line.box->setVisible(false);
    // With the newest bar far off to the right, the boxes stay hidden and addShapes draws nothing.
    // In a pane 400 wide this begins beyond x = 600.
    if (m_newestNode != nullptr &&
        m_klineView->pointOfBar(float(m_newestNode->index), m_newestNode->close).x > 1.5f * getContentSize().width) {
        m_laidOut = false;
        return;
    }
    for (TcLevelLine& line : m_lines) {
        line.y = m_klineView->priceToY(line.price);
        line.box->setVisible(true);
        if (line.box->getPositionY() != line.y) {
            line.box->setPositionY(line.y);
            line.label->setString(PriceText(line.price));
        }
    }
    colourLines();

    float prices[kLines];
    for (int i = 0; i < kLines; ++i)
        prices[i] = m_lines[size_t(i)].price;
    const bool up = isUp();
    const Sprite* pointer = m_klineView->getDecorations().getLastPricePointer();
    // The arrow starts 20 units right of the last price pointer and ends 80 further on, both times
    // the UI scale. At scale 2 a pointer at x = 300 gives a start at 340 and a tip at 500.
    const Vec2 start = (pointer != nullptr ? pointer->getPosition() : Vec2::ZERO) + Vec2(20 * s, 0);
    TcLevelLine& highlighted = m_lines[size_t(TcArrow::highlighted(up))];
    highlighted.colour = kHighlightColour;
    highlighted.label->setColor(kHighlightLabel);
    const int target = TcArrow::target(prices, up, m_newestNode != nullptr,
                                       m_newestNode != nullptr ? m_newestNode->close : 0);
    // The button is placed on the arrow's tip: anchored at its lower-left corner it stands above
    // the tip, at its upper-left corner it hangs below.
    m_infoButton->setAnchorPoint(up ? Vec2::ZERO : Vec2(0, 1));
    const Vec2 end(start.x + 80 * s, m_lines[size_t(target)].y);
    m_arrow[0] = start;
    m_arrow[1] = end;
    TcArrow::head(start, end, m_arrow[2], m_arrow[3]);
    m_infoButton->setVisible(true);
    m_infoButton->setEventsEnabled(true);
    m_infoButton->setPosition(end);
    m_arrowLaidOut = true;
    m_laidOut = true;
}

bool IndicatorTCPOINT::drawsLine(int line) const
{
    const float y = m_lines[size_t(line)].y;
    return y > 40 * Quorvan::UIScale && y < getContentSize().height;
}

void IndicatorTCPOINT::addShapes()
{
    if (!hasVisibleNodes() || !m_hasItem || !m_laidOut)
        return;
    const float s = Quorvan::UIScale;
    beginLineDrawing(m_shapes);
    // The line runs 4 scaled units into the price box, leaving no gap. With width 800 and scale 2
    // the box begins at 660 and the line ends at 668.
    const float end = getContentSize().width - 70 * s + 4 * s;
    for (int i = 0; i < kLines; ++i) {
        if (!drawsLine(i))
            continue;
        const TcLevelLine& line = m_lines[size_t(i)];
        m_shapes.setLineWidth(line.width * s);
        m_shapes.addLine(Vec2(0, line.y), Vec2(end, line.y), line.colour);
    }
    const bool swapped = m_klineView != nullptr && m_klineView->getDecorations().isColourSwapped();
    const Color4F arrow = isUp() && !swapped ? Color4F(1, 0, 0, 0.9f) : Color4F(0, 1, 0, 0.9f);
    m_shapes.setLineWidth(1.5f * s);
    // Three strokes that meet at the tip, m_arrow[1]: the shaft from point 0 and the two sides of
    // the head from points 2 and 3.
    for (int from : {0, 2, 3})
        m_shapes.addLine(m_arrow[from], m_arrow[1], arrow);
    endLineDrawing(m_shapes);
}

void IndicatorTCPOINT::onInfoClicked()
{
    m_badge->setVisible(false);
    if (!m_hasItem)
        return;
    const float s = Quorvan::UIScale;
    // The story: title, summary and paragraphs, one to a line.
    std::string text;
    std::vector<std::string> parts = {m_item.title, m_item.summary};
    parts.insert(parts.end(), m_item.paragraphs.begin(), m_item.paragraphs.end());
    // Empty parts are skipped and the break goes before each part but the first, so a missing
    // summary leaves no blank line.
    for (const std::string& part : parts)
        if (!part.empty())
            text += (text.empty() ? "" : "\n") + part;
    const Vec2 at = m_infoButton->convertToWorldSpace(Vec2::ZERO) + Vec2(20 * s, (isUp() ? 10 : -10) * s);
    WorldScene::getInstance()->showTip3(at, text);
}
