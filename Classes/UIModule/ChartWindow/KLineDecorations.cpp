/*
 * Builds the nodes that surround a K-line view's bars and keeps them placed, coloured and clear of
 * each other. The constructor creates the children, colours them and fills the text templates;
 * after that the view drives everything through its callbacks. onPriceExtremes stores the extreme
 * bars and writes the tip texts, and onVerticalLayout then places the tips at those bars' wicks,
 * after the last-price pointer. The bars are held by plain pointer, so onCleared has to drop them
 * before the store is replaced. Images that fail to load leave null members, which later steps
 * test for.
 */
#include "Classes/UIModule/ChartWindow/KLineDecorations.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/DataNewsItem.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/PopupLayer.h"
#include "Classes/UIModule/ChartWindow/ChartLeftPanel.h"
#include "Classes/UIModule/ChartWindow/ChartNeighbours.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/EdgeFade.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "Classes/UIModule/ChartWindow/WindowBox.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/TipFrameLabel.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerGradient.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

#include <algorithm>

using namespace engine;

namespace {

const Color3B& skin(int slot)
{
    return SkinDataBase::getCurColor(slot);
}

// The texture rectangle gives the sprite its size, as it has no image of its own. Colour slot 7 is
// only a start: applySkin gives the price box slot 8 and the time box slot 17.
Sprite* makeBox(float width, float height)
{
    Sprite* box = Sprite::create();
    box->setTextureRect(Rect(0, 0, width, height));
    box->setColor(skin(7));
    box->setOpacity(220);
    box->setVisible(false);
    return box;
}

}  // namespace

// The interface scale is applied here, so callers pass plain sizes such as 11; passing 11 * s
// would scale twice. The tips take a size that is already scaled because they are not made through
// this method.
Label* KLineDecorations::makeLabel(const std::string& text, float size)
{
    return Label::createWithTTF(text, Quorvan::MainFontFile, size * Quorvan::UIScale);
}

// The pane is read from the view once, so the view must already know its chart window when it
// makes this object.
KLineDecorations::KLineDecorations(DrawingKLine& view) : m_view(view), m_pane(view.getChartWindow())
{
    m_timeAxisHeight = 18 * Quorvan::UIScale;
    // A superimposed view marks no orders: they belong to its host's symbol.
    m_orderMarksShown = !view.isSuperimposed();
    // Must come before applySkin, which uses the price box, time box and their labels without a
    // null test.
    buildChildren();
    applySkin();
    loadInfoTemplates();
}

KLineDecorations::~KLineDecorations() = default;

void KLineDecorations::buildChildren()
{
    const float s = Quorvan::UIScale;
    m_timeBox = makeBox(125 * s, 18 * s);
    m_timeBox->setName("timebg");
    // Half of the box's 18 points, the same height as m_timeAxisHeight; the three figures belong
    // together.
    m_timeBox->setPositionY(9 * s);
    m_view.addChild(m_timeBox, 110);
    m_timeLabel = makeLabel("16.12.15 17:03", 11);
    m_timeLabel->setPosition(62.5f * s, 9 * s);
    m_timeBox->addChild(m_timeLabel);

    // The position in this list becomes the button's tag and its slot in m_buttons, so reordering
    // the images changes which picture goes with which tag.
    static const char* const kButtonImages[4] = {"zoomIn_sel.png", "moveLeft_sel.png", "moveRight_sel.png",
                                                 "zoomOut_sel.png"};
    for (int i = 0; i < 4; ++i) {
        PanelButton* button = PanelButton::create(kButtonImages[i], kButtonImages[i]);
        // A button that cannot be made leaves its slot null and the others keep their tags.
        if (button == nullptr)
            continue;
        button->setTag(i);
        button->setImageOpacity(150);
        button->setAnchorPoint(Vec2(0.5f, 0.5f));
        button->setVisible(false);
        // Hidden buttons take no events either, so they cannot catch a press meant for the chart.
        button->setEventsEnabled(false);
        button->clickCallback = [this](PanelButton* pressed) { onViewButton(pressed); };
        m_view.addChild(button, 20);
        m_buttons[i] = button;
    }
    buildPriceBox();
    buildPreview();
    buildPointer();

    m_highTip = TipFrameLabel::create("tipsArrow.png", "whiteFrame.png", 11 * s, Size(100, 20));
    m_lowTip = TipFrameLabel::create("tipsArrow.png", "whiteFrame.png", 11 * s, Size(100, 20));
    if (m_highTip != nullptr && m_lowTip != nullptr) {
        m_highTip->setAnchorPoint(Vec2(0.5f, 0));
        m_lowTip->setAnchorPoint(Vec2(0.5f, 1));
        m_highTip->setVisible(false);
        m_lowTip->setVisible(false);
        m_view.addChild(m_highTip, 60);
        m_view.addChild(m_lowTip, 60);
    }
    m_infoLabel = makeLabel("", 11);
    // Its lines stack up from its place, above the time axis.
    m_infoLabel->setAnchorPoint(Vec2(0, 0));
    m_infoLabel->setVisible(false);
    m_view.addChild(m_infoLabel, 100);
    // Edges in the pane's colour would cover the host's bars.
    if (m_pane != nullptr && !m_view.isSuperimposed())
        buildEdges();
}

void KLineDecorations::buildPriceBox()
{
    const float s = Quorvan::UIScale;
    m_priceBox = makeBox(80 * s, 20 * s);
    // Anchored at the right middle, so that setting x to the view's width in onViewSized puts the
    // box flush with the right edge.
    m_priceBox->setAnchorPoint(Vec2(1, 0.5f));
    m_view.addChild(m_priceBox, 110);
    m_priceLabel = makeLabel(" ", 14);
    m_priceLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_priceLabel->setPosition(40 * s, 10 * s);
    m_priceBox->addChild(m_priceLabel);
    m_addAlert = PanelButton::createWithBackground("chart_add_warn.png", "chart_add_warn.png", "whiteFrame.png",
                                                   Size(20 * s, 20 * s));
    if (m_addAlert != nullptr) {
        // The negative x places the button outside the box, to its left; as a child it still
        // moves, shows and hides with the box.
        m_addAlert->setPosition(-12 * s, 10 * s);
        m_addAlert->setTipsInfo("addEarlyWarning", true);
        m_addAlert->clickCallback = [this](PanelButton* button) { onAddAlert(button); };
        m_priceBox->addChild(m_addAlert);
    }
}

void KLineDecorations::buildPreview()
{
    const float s = Quorvan::UIScale;
    m_tradeTag = Sprite::createWithSpriteFrameName("pointBg.png");
    // The label exists only together with its tag, so a null tag means a null label too.
    if (m_tradeTag != nullptr) {
        m_tradeTag->setAnchorPoint(Vec2(1, 0.5f));
        m_tradeTag->setVisible(false);
        m_tradeTagLabel = makeLabel(" ", 11);
        m_tradeTagLabel->setName("name");
        m_tradeTagLabel->setColor(Color3B::WHITE);
        m_tradeTagLabel->setPosition(m_tradeTag->getContentSize().width / 2, m_tradeTag->getContentSize().height / 2);
        m_tradeTag->addChild(m_tradeTagLabel);
        m_view.addChild(m_tradeTag, 100);
    }
    m_tradeGradient = LayerGradient::create();
    m_tradeGradient->setVisible(false);
    m_view.addChild(m_tradeGradient, 50);
    m_buyArrow = Sprite::createWithSpriteFrameName("chart_buy_arrow.png");
    m_sellArrow = Sprite::createWithSpriteFrameName("chart_sell_arrow.png");
    for (Sprite* arrow : {m_buyArrow, m_sellArrow}) {
        if (arrow == nullptr)
            continue;
        arrow->setScale(s);
        arrow->setVisible(false);
        m_view.addChild(arrow, 50);
    }
}

void KLineDecorations::buildPointer()
{
    m_pointer = Sprite::createWithSpriteFrameName("pointer_red.png");
    if (m_pointer != nullptr) {
        m_pointer->setScale(0.6f);
        // The pointer starts off the view instead of hidden, because m_pointerVisible is true from
        // the beginning.
        m_pointer->setPositionX(-100);
        m_pointer->setOpacity(kPointerLit);
        // Its blink draws only its own pixels again.
        m_pointer->setRecolouredAlone(true);
        m_pointerCore = Sprite::createWithSpriteFrameName("pointer_red2.png");
        if (m_pointerCore != nullptr) {
            // The core inherits the pointer's scale of 0.6, and dividing by it cancels that: 0.6 *
            // (0.5 / 0.6) leaves the core at 0.5 of its image size.
            m_pointerCore->setScale(0.5f / 0.6f);
            m_pointerCore->setOpacity(150);
            m_pointerCore->setPosition(m_pointer->getContentSize().width / 2, m_pointer->getContentSize().height / 2);
            m_pointer->addChild(m_pointerCore);
        }
        m_view.addChild(m_pointer, 10);
    }
    m_lastTag = Sprite::createWithSpriteFrameName("pointBg.png");
    if (m_lastTag != nullptr) {
        m_lastTag->setAnchorPoint(Vec2(1, 0.5f));
        // Kept below the view, since an unpriced tag would show as an empty box.
        m_lastTag->setPositionY(-100);
        m_lastTagLabel = makeLabel(" ", 14);
        m_lastTagLabel->setColor(Color3B::WHITE);
        m_lastTagLabel->setPosition(m_lastTag->getContentSize().width / 2, m_lastTag->getContentSize().height / 2);
        m_lastTag->addChild(m_lastTagLabel);
        m_view.addChild(m_lastTag, 100);
    }
}

void KLineDecorations::buildEdges()
{
    const Color3B& c = skin(7);
    m_leftEdge = EdgeFade::create(EdgeFade::Side::kLeft, c);
    m_topEdge = EdgeFade::create(EdgeFade::Side::kTop, c);
    m_view.addChild(m_leftEdge, 50);
    m_view.addChild(m_topEdge, 50);
}

// The skin's colours on every part; the bars are laid out again.
void KLineDecorations::applySkin()
{
    if (m_addAlert != nullptr) {
        m_addAlert->setNormalImageColor(skin(10));
        m_addAlert->setSelectedImageColor(skin(5));
        if (Scale9Sprite* caption = m_addAlert->getCaptionNode()) {
            caption->setColor(skin(10));
            // Integer arithmetic: 255 * 50 / 100 gives 127, about half opaque.
            caption->setOpacity(uint8_t(255 * 50 / 100));
        }
    }
    for (PanelButton* button : m_buttons)
        if (button != nullptr)
            button->setImageColor(skin(5));
    m_priceBox->setColor(skin(8));
    m_priceLabel->setColor(skin(5));
    m_timeBox->setColor(skin(17));
    m_timeLabel->setColor(skin(5));
    m_infoLabel->setColor(skin(10));
    for (DataReleaseMark& mark : m_releaseMarks)
        mark.button->setImageColor(skin(5));
    for (OrderMarkEntry& entry : m_marks) {
        // An order that is still open has no close mark, hence the null test.
        for (PanelButton* mark : {entry.openMark, entry.closeMark}) {
            if (mark == nullptr)
                continue;
            mark->setImageColor(skin(3));
            if (Node* label = mark->getChildByName("label"))
                label->setColor(skin(5));
        }
    }
    // Cross-hair, major and minor grid lines share one skin colour and differ only in alpha, so
    // they keep their relative weight under every skin.
    m_crossColour = Color4F::fromColor3B(skin(3), 0.8f);
    m_majorColour = Color4F::fromColor3B(skin(3), 0.5f);
    m_minorColour = Color4F::fromColor3B(skin(3), 0.3f);
    for (EdgeFade* edge : {m_leftEdge, m_topEdge})
        if (edge != nullptr)
            edge->setColor(skin(7));
    m_view.setNeedsRedraw();
}

// The result is used as a printf format for one double, so the pane's format must hold exactly one
// floating-point conversion. The fallback serves a view without a pane.
std::string KLineDecorations::priceFormat(const char* fallback) const
{
    return m_pane != nullptr ? m_pane->getPriceFormat() : fallback;
}

// ---- what the view tells them

void KLineDecorations::onViewSized(int width, int height)
{
    const float s = Quorvan::UIScale;
    const float w = float(width);
    const float h = float(height);
    const float g = 35 * s;
    // Four buttons span three gaps, centred on the view. With a width of 800 and scale 1 the gap
    // is 35 and the first x is (800 - 105) / 2 = 347.5, then 382.5, 417.5 and 452.5, evenly around
    // 400.
    for (int i = 0; i < 4; ++i)
        if (m_buttons[i] != nullptr)
            m_buttons[i]->setPosition((w - 3 * g) / 2 + float(i) * g, g);
    m_priceBox->setPositionX(w);
    if (m_tradeTag != nullptr)
        m_tradeTag->setPositionX(w);
    // Both edges are made together in buildEdges, so testing the left one covers the top one.
    if (m_leftEdge != nullptr) {
        m_leftEdge->setContentSize(Size(80 * s, h));
        m_topEdge->setContentSize(Size(w, 80 * s));
        m_topEdge->setPosition(0, h - 80 * s);
    }
    placeIndicatorRows();
}

// Hiding also takes away the buttons and the cross-hair's boxes; showing does not bring them back
// here, it only enables the marks again.
void KLineDecorations::onShown(bool shown)
{
    if (!shown) {
        showButtons(false);
        m_priceBox->setVisible(false);
        m_timeBox->setVisible(false);
    }
    setMarksEnabled(shown);
}

void KLineDecorations::onCleared(bool keepLabels)
{
    removeOrderMarks();
    removeReleaseMarks();
    // Lets initAlertsOnce run again for the bars that come next.
    m_alertsInited = false;
    // These point at bars of the store about to be replaced. They are dropped before the call
    // below, which then hides both tips.
    m_highNode = m_lowNode = nullptr;
    setInfoLabelsVisible(false);
    m_verticalLines.clear();
    m_horizontalLines.clear();
    if (!keepLabels) {
        for (Label* label : m_timeLabels)
            setShown(label, false);
        // A key is the label's time doubled, plus one when the date is shown: time 1000 with its
        // date gives 2001. The keys are cleared with the labels so that none claims a text that is
        // no longer on show.
        std::fill(m_timeLabelKeys.begin(), m_timeLabelKeys.end(), 0u);
        for (Label* label : m_priceLabels)
            setShown(label, false);
    }
    m_timeLabelTime = 0;
    m_infoTime = 0;
}

void KLineDecorations::onBarsAdded()
{
    initAlertsOnce();
}

void KLineDecorations::onBarUpdated()
{
    initAlertsOnce();
}

void KLineDecorations::onOriginMoved()
{
    placeLastPricePointer(true);
}

void KLineDecorations::onLayoutPass()
{
    // A superimposed view has the host's axes: its own would be in its own
    // price scale.
    if (m_view.isSuperimposed())
        return;
    buildTimeGrid();
    placeReleaseMarks();
    // Last, because it compares the places the labels and marks have just been given.
    keepLabelsClear();
}

void KLineDecorations::onVerticalLayout()
{
    // A superimposed view skips the price grid and order marks but still gets its pointer and tips
    // below.
    if (!m_view.isSuperimposed()) {
        buildPriceGrid();
        placeOrderMarks();
    }
    const Rect buttons = leftButtonsBox();
    // The pointer first: a high tip under the pane's name keeps clear of
    // where its tag goes.
    placeLastPricePointer(false);
    if (m_highNode != nullptr && m_highTip != nullptr)
        placeHighTip(buttons);
    if (m_lowNode != nullptr && m_lowTip != nullptr) {
        // Side 4 hangs the tip under its wick and side 2 stands it above. The low tip prefers to
        // hang, and 2 is what keepTipInside falls back to at the view's foot.
        m_lowTip->setArrowSide(4);
        m_lowTip->setPosition(m_lowNode->points[KLineNode::WickBottom]);
        m_lowTip->slideWithin(m_view, buttons);
        keepTipInside(m_lowTip, 2, buttons);
    }
    keepLabelsClear();
}

// Does nothing while the headline box equals the one last used, so repeated quotes of the same
// width do not move the tip.
void KLineDecorations::onHeadlineLaidOut()
{
    if (m_highNode == nullptr || m_highTip == nullptr || headlineBox().equals(m_tipHeadline))
        return;
    placeHighTip(leftButtonsBox());
}

Rect KLineDecorations::leftButtonsBox() const
{
    // The pane's left column of buttons stands over the view's left edge; a
    // tip there would lie under them.
    return m_pane != nullptr && m_pane->getLeftPanel() != nullptr && !m_view.isSuperimposed()
               ? m_pane->getLeftPanel()->buttonsBox()
               : Rect::ZERO;
}

// Tries places in order of preference: above the wick clear of the buttons, turned round if that
// leaves the view, slid sideways past the headline, and finally below both wick and headline. Each
// early return accepts the place reached so far.
void KLineDecorations::placeHighTip(const Rect& buttons)
{
    const Rect headline = headlineBox();
    // Stored before any return, since onHeadlineLaidOut compares against it whichever place is
    // chosen.
    m_tipHeadline = headline;
    // Measures the frame anew on each call, because the tip moves between the tests.
    const auto meets = [this](const Rect& box) { return boxesOverlap(windowBoxOf({m_highTip->getFrame()}), box); };
    m_highTip->setArrowSide(2);
    m_highTip->setPosition(m_highNode->points[KLineNode::WickTop]);
    m_highTip->slideWithin(m_view, buttons);
    keepTipInside(m_highTip, 4, buttons);
    if (!meets(headline))
        return;
    m_highTip->slideWithin(m_view, headline);
    // Sliding away from the headline may push the tip back over the buttons, so both are tested
    // before the place is accepted.
    if (!meets(headline) && !meets(buttons))
        return;
    // Under the wick, and under the name and price where the wick stands
    // beneath them: pointing up at it as the last price tag does.
    m_highTip->setArrowSide(4);
    // The headline's origin is its lower edge. With that edge at 350 in the view, a wick at 380
    // brings the tip down to 350, while a wick at 300 leaves it at 300.
    const float below = m_view.convertToNodeSpace(headline.origin).y;
    m_highTip->setPositionY(std::min(m_highTip->getPositionY(), below));
    m_highTip->slideWithin(m_view, buttons);
    // The last price tag may go there too, under them at the view's right
    // edge: the tip then goes under the tag.
    if (m_lastTag == nullptr || m_pointer == nullptr || !m_pointerVisible)
        return;
    // A target of (-1, -1) means no move is waiting. Otherwise the tag is judged by where the
    // pointer is heading, so that it does not arrive on top of the tip.
    const bool moving = m_pointerTarget.x != -1 || m_pointerTarget.y != -1;
    const float tagY = lastTagY(moving ? m_pointerTarget.y : m_pointer->getPositionY());
    const Size tag = m_lastTag->getBoundingBox().size;
    // The tag is anchored at its right middle on the view's right edge, so its lower left corner
    // is one width to the left and half a height down.
    const Vec2 tagLow =
        m_view.convertToWorldSpace(Vec2(m_view.getContentSize().width - tag.width, tagY - tag.height / 2));
    const Rect tagBox(tagLow.x, tagLow.y, tag.width, tag.height);
    // Lowers the tip by the overlap: with its top at 340 and the tag's bottom at 325 it drops 15,
    // and the two edges just touch.
    if (meets(tagBox))
        m_highTip->setPositionY(m_highTip->getPositionY() -
                                (windowBoxOf({m_highTip->getFrame()}).getMaxY() - tagBox.origin.y));
}

// Only top and foot are tested. In a view 300 high, a frame from 285 to 310 passes the top and is
// turned to the other side. The new place is not tested again, so a very short view cannot make
// the tip flip back and forth.
void KLineDecorations::keepTipInside(TipFrameLabel* tip, int otherSide, const Rect& buttons)
{
    const Rect box = windowBoxOf({tip->getFrame()});
    const float bottom = m_view.convertToNodeSpace(box.origin).y;
    const float top = m_view.convertToNodeSpace(Vec2(box.getMaxX(), box.getMaxY())).y;
    if (bottom >= 0 && top <= m_view.getContentSize().height)
        return;
    tip->setArrowSide(otherSide);
    tip->slideWithin(m_view, buttons);
}

void KLineDecorations::onPriceExtremes(KLineNode* high, KLineNode* low)
{
    // Stored even when the tips could not be made. The bars must stay alive until the next call or
    // onCleared.
    m_highNode = high;
    m_lowNode = low;
    if (m_highTip == nullptr || m_lowTip == nullptr)
        return;
    // In the symbol's decimals, as every other price of the pane: "2393.2"
    // beside "2377.12" reads as another kind of figure.
    const std::string format = priceFormat("%g");
    char text[64];
    if (high != nullptr) {
        std::snprintf(text, sizeof text, format.c_str(), double(high->high));
        m_highTip->showText(text, 2);
    }
    if (low != nullptr) {
        std::snprintf(text, sizeof text, format.c_str(), double(low->low));
        m_lowTip->showText(text, 4);
    }
    setShown(m_highTip, high != nullptr);
    setShown(m_lowTip, low != nullptr);
    keepLabelsClear();
}

// Acts on the high and low tips, not on m_infoLabel. Asking for them to be visible has no effect
// on a tip without an extreme bar.
void KLineDecorations::setInfoLabelsVisible(bool visible)
{
    if (m_highTip != nullptr)
        setShown(m_highTip, visible && m_highNode != nullptr);
    if (m_lowTip != nullptr)
        setShown(m_lowTip, visible && m_lowNode != nullptr);
    keepLabelsClear();
}

void KLineDecorations::openContextMenu(const Vec2& point)
{
    // The point is tested in view coordinates, but the menu is opened at the matching window
    // position.
    if (m_pane != nullptr && m_view.hitsView(point))
        PopupLayer::getInstance()->showChartPopuMenu(m_pane, m_view.convertToWorldSpace(point));
}

// ---- settings of the pane

void KLineDecorations::setSelected(bool selected)
{
    m_selected = selected;
    // Deselecting forgets the bar last shown in the time box and takes the bar's readout off the
    // info line.
    if (!selected) {
        m_timeLabelTime = 0;
        showBarInfo(nullptr, 0);
    }
}

// Only stores the flags; no redraw is requested here.
void KLineDecorations::applyViewSettings(bool flashPrice, bool cross, bool grid)
{
    m_lastPriceLineShown = flashPrice;
    m_crosshairEnabled = cross;
    m_gridShown = grid;
}

void KLineDecorations::setShowAskBid(bool shown)
{
    m_askBidShown = shown;
    refreshAskBid();
}

void KLineDecorations::setColourSwapped(bool swapped)
{
    // Without this return, applying an unchanged setting would empty the tag until the next price.
    if (swapped == m_colourSwapped)
        return;
    m_colourSwapped = swapped;
    // The tag comes back with the next price, in the colours that now hold.
    hideLastPriceTag();
}

// The pane's price format is written into the templates, so a change of decimals or language needs
// another call.
void KLineDecorations::loadInfoTemplates()
{
    const std::string format = priceFormat("%.2f") + "\n";
    auto fill = [&format](std::string text) {
        // Each %s becomes the price format and a line break: with "%.2f", "H %sL %s" turns into "H
        // %.2f\nL %.2f\n". The search resumes behind the inserted text, so that text is never
        // itself searched.
        for (size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s", at + format.size()))
            text.replace(at, 2, format);
        return text;
    };
    m_barTemplate = fill(LanguageDataBase::getText("holc"));
    // Drops the last line break of the bar text, which would otherwise add an empty line at its
    // foot; the ask and bid text keeps its own.
    const size_t last = m_barTemplate.rfind('\n');
    if (last != std::string::npos)
        m_barTemplate.erase(last, 1);
    m_askBidTemplate = fill(LanguageDataBase::getText("askbid"));
}

// ---- the capture tool

void KLineDecorations::clearForCapture()
{
    if (KLineDrawingTools* tools = m_view.getToolManager())
        tools->resetState();
    setInfoLabelVisible(false);
    m_priceBox->setVisible(false);
}

void KLineDecorations::hideViewButtons()
{
    m_buttonsHidden = true;
    showButtons(false);
}

void KLineDecorations::markBar(uint32_t time)
{
    // Without a pane, or a bar for this time, nothing changes, not even the cross-hair.
    KLineNode* node = m_pane != nullptr ? m_pane->findNode(time) : nullptr;
    if (node == nullptr || m_pointer == nullptr)
        return;
    const float x = node->points[KLineNode::WickTop].x;
    setCrosshairX(x);
    // A running move would carry the pointer off the bar, and the blink would overwrite the fixed
    // opacity set below, so both stop first.
    m_pointer->stopAllActions();
    stopBlink();
    m_pointer->setOpacity(200);
    m_pointer->setPosition(x - m_pointer->getContentSize().width / 2, 80);
}
