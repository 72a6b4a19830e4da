/*
 * Shows one price alert as a dashed level with a price panel, and keeps it in step with the alert
 * store and the server. A line starts either with the user's click in addPoint, which also sends
 * an alert, or in createFromAlert, which only shows a stored one; both go through placeFromAlert
 * and buildLabel. The alert id links the line to its store entry, which is looked up again for
 * each drag, settings click or deletion. The triggered and upper flags choose the colour, so
 * recolour has to follow a change to either. refreshGeometry derives the line's ends and the
 * panel's place from the single point.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingWarning.h"

#include "Classes/Common/FillTextValue.h"
#include "Classes/Common/FontFiles.h"
#include "Classes/Common/NumberText.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/DataBase/WarnInfo.h"
#include "Classes/DataBase/WirePrice.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/WarnMessages.h"
#include "Classes/PopupLayer.h"
#include "Classes/PopupNeighbours.h"
#include "Classes/ShellNeighbours.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolManager.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ShowTipsNode.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "Classes/UIModule/PopuPanel/RemindManagerPanel.h"
#include "engine/core/Color4F.h"
#include "engine/renderer/DrawPrimitives.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Label.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sequence.h"

#include <cmath>
#include <ctime>

using namespace engine;

namespace {

constexpr float kLineAlpha = 0.6f;
constexpr int kStippleFactor = 3;
constexpr uint16_t kStipplePattern = 0x6666;
// The point sits this far left of the view's right edge; the line ends
// where the label panel begins.
constexpr float kPointFromRight = 110;
// The panel covers the last 60 units, which leaves 20 between it and the line's end for the icon
// hanging off the panel's left edge.
constexpr float kLineEndFromRight = 80;
// The label panel, in units that are not scaled.
constexpr float kPanelWidth = 60;
constexpr float kPanelHeight = 20;
constexpr uint8_t kPanelOpacity = 200;
constexpr uint8_t kIconOpacity = 130;
constexpr uint8_t kButtonBackgroundAlpha = 130;
constexpr int kPanelZOrder = 10;
constexpr int kHoveredPanelZOrder = 999;
constexpr float kLabelFontSize = 11;
constexpr float kNoticeSeconds = 10;
constexpr float kPanelRemovalDelay = 0.01f;
// Skin colours of the panel's parts.
constexpr int kPanelSkin = 17;
constexpr int kTextSkin = 5;
constexpr int kIconSkin = 10;

// The side the alert watches, in wire form.
int64_t setSide(const WarnInfo& alert)
{
    // Meant for one-sided alerts: when an upper price exists, the lower one is not looked at.
    return alert.hasMore ? alert.more : alert.less;
}

// The side the alert watches, as displayed.
float setSidePrice(const WarnInfo& alert)
{
    return alert.hasMore ? alert.morePrice : alert.lessPrice;
}

// Makes the alert one-sided and active again. The unused side gets an unset value beyond any real
// price in its own direction: positive for the upper side, negative for the lower. updatePrices
// comes last because it has to see both new sides.
void setSides(WarnInfo& alert, int64_t price, bool upper)
{
    alert.state = 0;
    alert.more = upper ? price : WarnInfo::kPriceUnset;
    alert.less = upper ? -WarnInfo::kPriceUnset : price;
    alert.updatePrices();
}

}  // namespace

DrawingWarning::DrawingWarning() : DrawingLine(DRAW_PRICE_ALERT, 1)
{
    setSaveable(false);
    setLineWidthIndex(0);
}

// The panel is a child of the view, not of this tool, so it must be taken off here. Its label,
// icon and buttons are its own children and go with it.
DrawingWarning::~DrawingWarning()
{
    // The panel may be running its own button's callback now.
    if (m_panel != nullptr)
        m_panel->runAction(Sequence::create(DelayTime::create(kPanelRemovalDelay), RemoveSelf::create(), nullptr));
}

int64_t DrawingWarning::wirePrice(float price, int decimals)
{
    // With 2 decimals, 12.346 becomes 12.35 and then 12350000.
    return decimalPriceToWire(price, decimals);
}

DrawingWarning* DrawingWarning::createFromAlert(const WarnInfo& alert, ChartWindow* pane)
{
    if (pane == nullptr || pane->getKLineView() == nullptr)
        return nullptr;
    const float price = setSidePrice(alert);
    auto* line = new DrawingWarning;
    line->setAlertId(alert.warnId);
    line->m_upper = alert.hasMore;
    line->m_referencePrice = alert.lessPrice > 0 ? alert.lessPrice : alert.morePrice;
    // The view has to be attached before placing, because lastPrice, decimals and the layout all
    // reach the pane through it.
    line->attachToView(pane->getKLineView());
    // The current time only fills the point's time field; refreshGeometry pins the point near the
    // right edge whatever its time is.
    line->placeFromAlert(uint32_t(std::time(nullptr)), price, true);
    line->showSelectedLook(false, false);
    // Only state 1 counts as triggered. This call also recolours the line, using the side set
    // above.
    line->setTriggered(alert.state == 1);
    line->buildLabel(price);
    return line;
}

// ---- the pane

ChartWindow* DrawingWarning::pane() const
{
    return getView() != nullptr ? getView()->getChartWindow() : nullptr;
}

// A quote of 0 counts as no quote. With neither a quote nor bars the result is 0, and any positive
// price placed then counts as upper.
float DrawingWarning::lastPrice() const
{
    if (ChartWindow* chart = pane(); chart != nullptr && chart->getLastQuote().last > 0)
        return chart->getLastQuote().last;
    const std::vector<KLineNode*>* bars = getView() != nullptr ? getView()->getNodeStore() : nullptr;
    return bars != nullptr && !bars->empty() ? bars->back()->close : 0;
}

int DrawingWarning::decimals() const
{
    ChartWindow* chart = pane();
    // Two decimals are assumed while the pane has no stock info.
    return chart != nullptr && chart->getStockInfo() != nullptr ? chart->getStockInfo()->getDecimals() : 2;
}

float DrawingWarning::viewWidth() const
{
    return getView() != nullptr ? getView()->getContentSize().width : 0;
}

// ---- colours and looks

int DrawingWarning::getStateColorIndex() const
{
    // Inversion swaps the two colours: an upper alert gets kUpperColor normally and kLowerColor
    // when inverted, a lower one the reverse.
    return m_upper != isColorInverted() ? kUpperColor : kLowerColor;
}

void DrawingWarning::recolour()
{
    // The triggered colour takes precedence over the colour of the side.
    setColorIndex(m_triggered ? kTriggeredColor : getStateColorIndex());
}

void DrawingWarning::setTriggered(bool triggered)
{
    m_triggered = triggered;
    recolour();
}

void DrawingWarning::setInverted(bool inverted)
{
    DrawingLine::setInverted(inverted);
    // The triggered colour does not depend on inversion, so a triggered line keeps it.
    if (!m_triggered)
        recolour();
}

// Runs again whenever parts are added: buildLabel calls it for the panel and showButtons for the
// buttons. Any part may therefore still be null here.
void DrawingWarning::applySkin()
{
    DrawingLine::applySkin();
    for (PanelButton* button : {m_settingButton, m_closeButton}) {
        if (button == nullptr)
            continue;
        if (Scale9Sprite* background = button->getCaptionNode()) {
            background->setColor(SkinDataBase::getCurColor(kPanelSkin));
            background->setOpacity(kButtonBackgroundAlpha);
        }
        button->setImageColor(SkinDataBase::getCurColor(button == m_settingButton ? kTextSkin : kIconSkin));
    }
    if (m_panel != nullptr)
        m_panel->setColor(SkinDataBase::getCurColor(kPanelSkin));
    if (m_icon != nullptr)
        m_icon->setColor(SkinDataBase::getCurColor(kIconSkin));
    if (m_priceLabel != nullptr)
        m_priceLabel->setColor(SkinDataBase::getCurColor(kTextSkin));
}

void DrawingWarning::draw(const Mat4& /*transform*/)
{
    if (getPointCount() < 1)
        return;
    const Color4F& colour = getColor();
    beginDraw();
    drawDirectly();
    // The alpha is fixed, so the line stays translucent whatever alpha its colour has.
    DrawPrimitives::setDrawColor4F(colour.r, colour.g, colour.b, kLineAlpha);
    DrawPrimitives::setLineWidth(getLineWidth() * Quorvan::UIScale);
    DrawPrimitives::drawStippledLine(m_lineStart, m_lineEnd, kStippleFactor, kStipplePattern);
    endDraw();
}

// ---- the label panel

Node* DrawingWarning::getLabelPanel() const
{
    return m_panel;
}

// The panel and its children are made on the first call only; later calls just renew the text and
// the layout.
void DrawingWarning::buildLabel(float price)
{
    if (getView() == nullptr)
        return;
    if (m_panel == nullptr) {
        m_panel = Scale9Sprite::createWithSpriteFrameName("whiteFrame.png");
        if (m_panel == nullptr)
            return;
        m_panel->setContentSize(Size(kPanelWidth, kPanelHeight));
        // Anchored at the middle of its right side, so that placing it at (view width, line y)
        // puts it flush with the edge and centred on the line.
        m_panel->setAnchorPoint(Vec2(1, 0.5f));
        m_panel->setOpacity(kPanelOpacity);
        getView()->addChild(m_panel, kPanelZOrder);
        m_priceLabel = Label::createWithTTF("", Quorvan::MainFontFile, kLabelFontSize * Quorvan::UIScale);
        if (m_priceLabel != nullptr) {
            m_priceLabel->setAnchorPoint(Vec2(1, 0.5f));
            m_priceLabel->setPosition(kPanelWidth - 3 * Quorvan::UIScale, kPanelHeight / 2);
            m_panel->addChild(m_priceLabel);
        }
        m_icon = Sprite::createWithSpriteFrameName("chart_add_warn.png");
        if (m_icon != nullptr) {
            m_icon->setName("iconWarn");
            m_icon->setAnchorPoint(Vec2(1, 0.5f));
            // With a right-hand anchor at x 0 the icon lies outside the panel, just left of it.
            m_icon->setPosition(0, kPanelHeight / 2);
            m_icon->setOpacity(kIconOpacity);
            m_panel->addChild(m_icon);
        }
        applySkin();
    }
    if (m_priceLabel != nullptr)
        m_priceLabel->setString(PriceText(price, decimals()));
    // Needed after the panel is made: it moves the panel to the line and shortens the line to
    // leave room for it.
    refreshGeometry(false);
}

// The buttons are created the first time they are shown, and only once the panel exists; after
// that they are merely shown or hidden.
void DrawingWarning::showButtons(bool shown)
{
    if (shown && m_settingButton == nullptr && m_panel != nullptr) {
        const Size size(kPanelHeight, kPanelHeight);
        m_settingButton = PanelButton::createWithBackground("setting_small.png", "setting_small.png", "whiteFrame.png",
                                                            size);
        m_closeButton = PanelButton::createWithBackground("close_small.png", "close_small.png", "whiteFrame.png", size);
        // Both buttons lie left of the panel: with a height of 20, the settings button covers -20
        // to 0 and the close button -40 to -20. If the first could not be made, the second takes
        // its place.
        const float xs[] = {0, -kPanelHeight};
        int i = 0;
        for (PanelButton* button : {m_settingButton, m_closeButton}) {
            if (button == nullptr)
                continue;
            button->setTag(button == m_settingButton ? kSettingTag : kCloseTag);
            button->setAnchorPoint(Vec2(1, 0));
            button->setPosition(xs[i++], 0);
            button->clickCallback = [this](PanelButton* pressed) { btnCallback(pressed); };
            m_panel->addChild(button, kPanelZOrder);
        }
        applySkin();
    }
    for (PanelButton* button : {m_settingButton, m_closeButton})
        if (button != nullptr)
            button->setVisible(shown);
    // The icon and the settings button share the same place, so only one of them is visible at a
    // time.
    if (m_icon != nullptr)
        m_icon->setVisible(!shown);
}

void DrawingWarning::showHoverLook(bool on)
{
    DrawingLine::showHoverLook(on);
    showButtons(on);
}

void DrawingWarning::showSelectedLook(bool on, bool pressed)
{
    DrawingLine::showSelectedLook(on, pressed);
    showButtons(on);
}

void DrawingWarning::btnCallback(PanelButton* button)
{
    const int tag = button != nullptr ? button->getTag() : 0;
    APPLOG(applog::LOG_LEVEL_DEBUG, "btn callback:%d", tag);
    if (tag == kCloseTag) {
        // Deleting the tool may destroy this object, so the function returns without touching a
        // member afterwards.
        if (auto* tools = getView() != nullptr ? dynamic_cast<DrawingToolManager*>(getView()->getToolManager())
                                               : nullptr)
            tools->deleteTool(this);
        return;
    }
    if (tag != kSettingTag)
        return;
    const WarnInfo* alert = FavoritesData::getInstance()->findWarning(getAlertId());
    PopupLayer* layer = PopupLayer::getInstance();
    if (alert == nullptr || layer == nullptr)
        return;
    // Copied so that the calls below do not depend on the store's entry staying where it is while
    // the panel opens.
    const WarnInfo record = *alert;
    PopuPanelBase* panel = layer->showAddEarlyWarnPanel(record.code);
    if (panel != nullptr && ShellNeighbours::popups() != nullptr)
        ShellNeighbours::popups()->showModify(panel, record);
    if (WidgetWorld* world = WidgetNeighbours::world())
        world->setAdvSubscription(false);
}

// ---- layout and hover

void DrawingWarning::refreshGeometry(bool xChanged)
{
    if (getPointCount() < 1 || getView() == nullptr)
        return;
    const float width = viewWidth();
    // The x is pinned before the base class lays out the point, and the y is read only afterwards.
    // In a view 800 wide the point is at 690, the panel's right edge at 800 and the line runs from
    // 0 to 720.
    m_points[0].position.x = width - kPointFromRight;
    DrawingLine::refreshGeometry(xChanged);
    const float y = m_points[0].position.y;
    m_lineStart = Vec2(0, y);
    m_lineEnd = Vec2(width, y);
    if (m_panel != nullptr) {
        m_panel->setPosition(width, y);
        m_lineEnd.x = width - kLineEndFromRight;
    }
}

void DrawingWarning::onPointMoved(DrawingCtrlPoint& /*point*/)
{
    // Only a triggered line takes a new reference price here; an active one keeps its own until
    // finishedChange.
    if (m_triggered) {
        m_triggered = false;
        m_referencePrice = lastPrice();
    }
    recolour();
}

bool DrawingWarning::hoverTest(const Vec2& point)
{
    // The tip is attached to the icon, so a line without one never reports a hover.
    if (m_icon == nullptr || getView() == nullptr)
        return false;
    const float width = viewWidth();
    // In a view 800 wide the band runs from x 680 up to, but not including, 800. At a UI scale of
    // 1 it reaches 16 units above and below the line.
    const bool hovered = getPointCount() > 0 && point.x >= width - kHoverWidth && point.x < width &&
                         std::fabs(point.y - m_points[0].position.y) <= kHoverReach * Quorvan::UIScale;
    // Only entering or leaving the band does any work, so pointer moves inside it do not show the
    // tip again.
    if (hovered == m_hovered)
        return hovered;
    m_hovered = hovered;
    ShowTipsNode* tips = WidgetNeighbours::mainTips();
    if (hovered) {
        const float price = m_points[0].price;
        // An active alert is described by comparing its price with the reference price, not by
        // m_upper; an equal price reads as lower.
        const char* key = m_triggered ? "warned" : (price > m_referencePrice ? "higherThan" : "lowerThan");
        const std::string text = LanguageDataBase::getText(key) + PriceText(price);
        if (tips != nullptr)
            tips->showTips(m_icon, text, 0);
        DrawingLine::showHoverLook(true);
        m_grabbed = -1;
    } else {
        if (tips != nullptr)
            tips->hideTips();
        DrawingLine::showHoverLook(false);
    }
    showButtons(hovered);
    // Raised while hovered, so that its buttons are not covered by the panels of other alert lines
    // close by.
    if (m_panel != nullptr)
        m_panel->setLocalZOrder(hovered ? kHoveredPanelZOrder : kPanelZOrder);
    return hovered;
}

// ---- placing, moving and deleting

bool DrawingWarning::addPoint(uint32_t time, float price, bool click)
{
    // The line has one point, so only the first click on an attached line gets past this check.
    if (!click || getView() == nullptr || !m_points.empty())
        return isValid();
    placeFromAlert(time, price, click);
    // The side can be decided only after placeFromAlert has set the reference price. With a
    // reference of 100, a price of 105 is upper, while 95 or exactly 100 is lower. The colour
    // chosen during placing used the old side, hence the second recolour.
    m_upper = price > m_referencePrice;
    recolour();
    buildLabel(price);
    sendToWarnServer(wirePrice(price, decimals()), m_upper);
    // An id of 0 means that sendToWarnServer stored no alert, as for visitors, so there is nothing
    // to announce.
    if (getAlertId() == 0)
        return isValid();
    ChartWindow* chart = pane();
    RemindManagerPanel* notices = RemindManagerPanel::getInstance();
    if (chart == nullptr || notices == nullptr)
        return isValid();
    const std::string name = chart->getStockInfo() != nullptr ? chart->getStockInfo()->shownName() : std::string();
    const std::string format = LanguageDataBase::getText(m_upper ? "earlyText11" : "earlyText12");
    notices->showTipText(name + "(" + chart->getCode() + ") " + FillTextValue(format, PriceText(price, decimals())),
                         kNoticeSeconds);
    return isValid();
}

void DrawingWarning::placeFromAlert(uint32_t time, float price, bool click)
{
    addPointSprite(time, price, 0);
    m_referencePrice = lastPrice();
    recolour();
    // Calls the base class by name, because this class's own addPoint would create and send an
    // alert.
    DrawingBase::addPoint(time, price, click);
}

void DrawingWarning::sendToWarnServer(int64_t price, bool upper)
{
    if (getView() == nullptr) {
        APPLOG(applog::LOG_LEVEL_WARN, "drawing Kline is null.");
        return;
    }
    // Visitors have no alerts: nothing is kept for them.
    if (UserData::getInstance()->getLoginType() != 0) {
        // The request carries an empty record; the store and this line's id stay as they were.
        WarnMessages::getInstance()->warnOpeartion(WarnInfo(), WarnMessages::kSetAlert);
        return;
    }
    FavoritesData* store = FavoritesData::getInstance();
    if (WarnInfo* alert = store->findWarning(getAlertId())) {
        // Changes the store's own entry in place, so the store and the message carry the same
        // prices.
        setSides(*alert, price, upper);
        WarnMessages::getInstance()->warnOpeartion(*alert, WarnMessages::kSetAlert);
        return;
    }
    ChartWindow* chart = pane();
    WarnInfo alert;
    alert.userId = uint32_t(UserData::getInstance()->getUserId());
    alert.code = chart != nullptr ? chart->getCode() : std::string();
    alert.warnId = store->nextWarnId();
    // The line takes the id so that later drags and the deletion find this entry instead of adding
    // another.
    setAlertId(alert.warnId);
    setSides(alert, price, upper);
    store->addWarning(alert);
    WarnMessages::getInstance()->warnOpeartion(alert, WarnMessages::kSetAlert);
}

void DrawingWarning::finishedChange()
{
    if (getPointCount() < 1)
        return;
    m_referencePrice = lastPrice();
    const float price = m_points[0].price;
    const int64_t wire = wirePrice(price, decimals());
    const WarnInfo* alert = FavoritesData::getInstance()->findWarning(getAlertId());
    // Compared in wire form, after rounding, so a drag too small to change the price sends
    // nothing: with 2 decimals, moving from 12.35 to 12.352 still gives 12350000. A line without a
    // stored alert sends nothing either.
    if (alert != nullptr && setSide(*alert) != wire) {
        if (m_priceLabel != nullptr)
            m_priceLabel->setString(PriceText(price, decimals()));
        m_upper = price > m_referencePrice;
        recolour();
        sendToWarnServer(wire, m_upper);
    }
    APPLOG(applog::LOG_LEVEL_DEBUG, "finishedChange");
}

void DrawingWarning::onDelete()
{
    const WarnInfo* alert = FavoritesData::getInstance()->findWarning(getAlertId());
    if (alert == nullptr)
        return;
    APPLOG(applog::LOG_LEVEL_INFO, "delete warn:%s,%u", alert->code.c_str(), alert->warnId);
    // The alert pointer is not used after this call, since the deletion may remove the entry it
    // points to.
    WarnMessages::getInstance()->deleteWarns(alert->userId, {alert->warnId});
    setAlertId(0);
}

void DrawingWarning::updateFromAlert(const WarnInfo& alert)
{
    if (getPointCount() < 1)
        return;
    m_upper = alert.hasMore;
    const float price = setSidePrice(alert);
    // The point keeps its time and moves only in price. The triggered flag is set after the move,
    // because onPointMoved clears it.
    setPoint(0, m_points[0].time, price);
    m_triggered = alert.state == 1;
    recolour();
    if (m_priceLabel != nullptr)
        m_priceLabel->setString(PriceText(price, decimals()));
    refreshGeometry(false);
    if (getView() != nullptr)
        getView()->setNeedsRedraw();
}
