/*
 * Draws one symbol tab from stacked sprites and labels and switches its looks. The tab itself is
 * the bottom sprite; the normal frame, line and light lie over it, with the close button and texts
 * above them. Setters store a flag and then show or recolour these parts, so the look on screen is
 * the result of the last calls as well as of the flags. Sizes and texts feed placeName and
 * placePrice, which refit the labels to the part of the tab that shows. init must succeed before
 * the other setters run, as they use the parts unchecked.
 */
#include "Classes/UIModule/GeneralModule/StockButton.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/GeneralModule/ChartPane.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "engine/scene/Label.h"

#include <algorithm>
#include <cstdio>

using namespace engine;

const Color3B StockButton::kLineColour(210, 210, 210);

namespace {

// Skin slots of the tab's looks.
constexpr int kRiseSlot = 1;
constexpr int kFallSlot = 2;
constexpr int kActiveLineSlot = 4;
constexpr int kTextSlot = 5;
constexpr int kNormalSlot = 7;
constexpr int kLineModeSlot = 8;
constexpr int kFrameSlot = 10;
constexpr int kHoverSlot = 16;

// The frame that the tab's parts take, selected or not.
std::string frameName(const char* part, bool selected)
{
    // For example, "Line" gives "stockFrameLine2.png" when selected and "stockFrameLine.png" when
    // not.
    return std::string("stockFrame") + part + (selected ? "2.png" : ".png");
}

}  // namespace

StockButton* StockButton::create()
{
    auto* button = new StockButton();
    return autoreleasedIf(button, button->init());
}

bool StockButton::init()
{
    const float scale = Quorvan::UIScale;
    if (!initWithSpriteFrameName(frameName("Sel", false)))
        return false;
    m_normalFrame = Sprite::createWithSpriteFrameName(frameName("Nor", false));
    m_line = Sprite::createWithSpriteFrameName(frameName("Line", false));
    m_light = Sprite::createWithSpriteFrameName(frameName("Light", false));
    if (!m_normalFrame || !m_line || !m_light)
        return false;
    m_line->setVisible(false);
    m_line->setColor(kLineColour);
    // Anchored at the lower left corner and placed at the origin, the parts line up with the tab's
    // own sprite.
    for (Sprite* part : {m_normalFrame, m_line, m_light}) {
        part->setAnchorPoint(Vec2::ZERO);
        part->setPosition(0, 0);
        addChild(part, 1);
    }

    PanelButton::setDefaultTouchPriority(-140);
    m_closeButton = PanelButton::create("close_small_sel.png", "close_small_sel.png");
    if (!m_closeButton)
        return false;
    const Size& size = getContentSize();
    m_closeButton->setPosition(8 * scale, size.height - 10 * scale);
    // Hidden and deaf to touches together; onMouseEnter and onMouseLeave change both, so that an
    // unseen button does not take a press.
    m_closeButton->setVisible(false);
    m_closeButton->setTouchEnabled(false);
    // The window is read when the click comes, so setChartWindow may be called after init.
    m_closeButton->clickCallback = [this](PanelButton*) {
        if (WidgetWorld* world = WidgetNeighbours::world())
            world->confirmCloseChartWindow(m_chartWindow);
    };
    addChild(m_closeButton, 5);

    m_nameLabel = addLabel("", Vec2(0, 0.5f), Vec2(kNameLeft * scale, 32 * scale), 100);
    m_changeLabel = addLabel("--", Vec2(1, 0), Vec2(size.width - 5 * scale, 3 * scale), 6);
    m_priceLabel = addLabel("--", Vec2::ZERO, Vec2(8 * scale, 3 * scale), 6);
    if (!m_nameLabel || !m_changeLabel || !m_priceLabel)
        return false;
    // A starting colour until the first quote; applySkin leaves the price and change to
    // updateRiseFallColor.
    m_changeLabel->setColor(SkinDataBase::getCurColor(kRiseSlot));
    m_priceLabel->setColor(SkinDataBase::getCurColor(kRiseSlot));
    // Needs the name label and the close button, so it comes after every part is made.
    applySkin();
    return true;
}

Label* StockButton::addLabel(const std::string& text, const Vec2& anchor, const Vec2& position, int zOrder)
{
    Label* label = Label::create(text, Quorvan::MainFontFile, 14 * Quorvan::UIScale);
    if (!label)
        return nullptr;
    label->setAnchorPoint(anchor);
    label->setPosition(position.x, position.y);
    addChild(label, zOrder);
    return label;
}

void StockButton::setShownSize(const Size& size)
{
    m_shownSize = size;
    placeName();
    placePrice();
}

void StockButton::setName(const std::string& name)
{
    m_nameLabel->setString(name);
    placeName();
}

void StockButton::placeName()
{
    const float scale = Quorvan::UIScale;
    const float whole = getContentSize().width;
    // A shown width of 0, as before setShownSize, counts as the whole tab; one wider than the tab
    // is cut to it.
    const float shown = m_shownSize.width > 0 ? std::min(m_shownSize.width, whole) : whole;
    const float text = m_nameLabel->getContentSize().width;
    const float y = m_nameLabel->getPositionY();
    // At scale 1 with 100 of a 160 wide tab showing, a name up to 56 wide keeps its usual place
    // (40 + 4 + 56). One of 70 is centred at 50 in full size; one of 115 has room for 92 and is
    // drawn at 0.8.
    if (shown >= whole || (kNameLeft + kNameMargin) * scale + text <= shown) {
        // Anchor and scale are set back too, as an earlier call may have centred and shrunk the
        // name.
        m_nameLabel->setAnchorPoint(Vec2(0, 0.5f));
        m_nameLabel->setPosition(kNameLeft * scale, y);
        m_nameLabel->setScale(1);
        return;
    }
    const float room = std::max(shown - 2 * kNameMargin * scale, 0.0f);
    m_nameLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_nameLabel->setPosition(shown / 2, y);
    m_nameLabel->setScale(text > room && text > 0 ? room / text : 1.0f);
}

void StockButton::placePrice()
{
    const float scale = Quorvan::UIScale;
    const float whole = getContentSize().width;
    const float shown = m_shownSize.width > 0 ? std::min(m_shownSize.width, whole) : whole;
    // An earlier call may have hidden the change, so each placing starts with it shown.
    m_changeLabel->setVisible(true);
    if (shown >= whole) {
        m_priceLabel->setScale(1);
        m_changeLabel->setScale(1);
        m_changeLabel->setPositionX(whole - 5 * scale);
        return;
    }
    // The rest of a compressed tab lies under its right neighbour: the price
    // and its change stand side by side in what shows, smaller where they
    // must be, rather than the change peeking out cut.
    const float right = shown - kNameMargin * scale;
    const float room = std::max(right - m_priceLabel->getPositionX(), 0.0f);
    const float text =
        m_priceLabel->getContentSize().width + kNameMargin * scale + m_changeLabel->getContentSize().width;
    // At scale 1 with a price 50 wide and a change 45 wide, the text takes 99. If 100 of the tab
    // shows, the room is 96 - 8 = 88 and both are drawn at about 0.89. If 80 shows, the room is 68
    // and the fit about 0.69, below kReadableFit, so the change is hidden and the price, which
    // fits alone, returns to full size.
    const float fit = text > room && text > 0 ? room / text : 1.0f;
    m_priceLabel->setScale(fit);
    m_changeLabel->setScale(fit);
    // The change label is anchored at its right edge, so this sets where it ends, and shrinking it
    // widens the gap to the price.
    m_changeLabel->setPositionX(right);
    if (fit >= kReadableFit)
        return;
    // Both would be too small to read (many tabs, a large interface
    // scale): the price alone takes the room.
    m_changeLabel->setVisible(false);
    const float price = m_priceLabel->getContentSize().width;
    m_priceLabel->setScale(price > room && price > 0 ? room / price : 1.0f);
}

bool StockButton::hitTest(int x, int y)
{
    // Only the shown part counts, so a point where the right neighbour covers this tab is not
    // taken as a hit here.
    const Vec2 point = convertToNodeSpace(Vec2(float(x), float(y)));
    return Rect(Vec2::ZERO, m_shownSize).containsPoint(point);
}

void StockButton::setChartWindow(ChartPane* window)
{
    m_chartWindow = window;
    if (window)
        window->registerStockButton(this);
}

void StockButton::setQuote(double price, double change)
{
    m_rise = change >= 0;
    char text[64];
    // Only an exact 0 gives the dashes: 0.001 prints as "0.00%", and -0.001 as "-0.00%" in the
    // colour of a fall.
    if (change == 0)
        snprintf(text, sizeof text, "--");
    else
        snprintf(text, sizeof text, "%0.2f%%", change);
    m_changeLabel->setString(text);
    // The format is given one double, so it must hold a single floating-point conversion. Without
    // a window two decimals are used.
    const std::string format = m_chartWindow ? m_chartWindow->getPriceFormat() : "%.2f";
    snprintf(text, sizeof text, format.c_str(), price);
    m_priceLabel->setString(text);
    // New texts have new widths, so the fit is worked out again.
    placePrice();
    updateRiseFallColor(m_chartWindow && m_chartWindow->isColorInverted());
}

void StockButton::updateRiseFallColor(bool inverted)
{
    // Inverting swaps the two slots: a rise takes slot 1 normally and slot 2 when inverted, a fall
    // the other way round.
    const Color3B& colour = SkinDataBase::getCurColor(m_rise != inverted ? kRiseSlot : kFallSlot);
    m_light->setColor(colour);
    m_changeLabel->setColor(colour);
    m_priceLabel->setColor(colour);
}

void StockButton::showFrames(bool selected)
{
    setSpriteFrame(frameName("Sel", selected));
    m_normalFrame->setSpriteFrame(frameName("Nor", selected));
    m_light->setSpriteFrame(frameName("Light", selected));
    m_line->setSpriteFrame(frameName("Line", selected));
}

void StockButton::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    showFrames(selected);
}

void StockButton::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    // The line gets the active colour but its visibility is left alone, so it shows only where
    // line mode had already turned it on.
    if (active) {
        m_line->setColor(SkinDataBase::getCurColor(kActiveLineSlot));
        m_normalFrame->setVisible(false);
        setColor(SkinDataBase::getCurColor(kLineModeSlot));
    } else if (m_lineMode) {
        setColor(SkinDataBase::getCurColor(kLineModeSlot));
        m_line->setColor(kLineColour);
        m_line->setVisible(true);
        m_normalFrame->setVisible(false);
    } else {
        setColor(SkinDataBase::getCurColor(kNormalSlot));
        m_line->setVisible(false);
        m_normalFrame->setVisible(true);
    }
}

void StockButton::setLineMode(bool lineMode)
{
    // There is no early return here, so calling it again with the same mode applies the resting
    // look afresh.
    m_lineMode = lineMode;
    m_line->setVisible(lineMode);
    m_normalFrame->setVisible(!lineMode);
    if (lineMode) {
        setColor(SkinDataBase::getCurColor(kLineModeSlot));
    } else {
        setColor(SkinDataBase::getCurColor(kNormalSlot));
        m_line->setColor(kLineColour);
    }
}

void StockButton::showRaised(bool raised)
{
    // Raised wins over line mode. On the way back the normal frame returns only outside line mode,
    // where the line takes its place.
    if (raised) {
        m_normalFrame->setVisible(false);
        setColor(SkinDataBase::getCurColor(kHoverSlot));
    } else if (m_lineMode) {
        setColor(SkinDataBase::getCurColor(kLineModeSlot));
    } else {
        m_normalFrame->setVisible(true);
        setColor(SkinDataBase::getCurColor(kNormalSlot));
    }
}

void StockButton::setCurrent(bool current)
{
    if (current == m_current)
        return;
    m_current = current;
    // While the pointer is over the tab it is raised already; onMouseLeave then picks the look
    // from the flag stored here.
    if (!m_pointerOver)
        showRaised(current);
}

void StockButton::onMouseEnter()
{
    if (m_pointerOver)
        return;
    m_pointerOver = true;
    showRaised(true);
    // Read only on entering, so setShowClose during a hover takes effect at the next one. Leaving
    // hides the button whatever the flag says.
    if (m_showClose) {
        m_closeButton->setVisible(true);
        m_closeButton->setTouchEnabled(true);
    }
}

void StockButton::onMouseLeave()
{
    if (!m_pointerOver)
        return;
    m_pointerOver = false;
    // The current tab stays raised after the pointer has gone.
    showRaised(m_current);
    m_closeButton->setVisible(false);
    m_closeButton->setTouchEnabled(false);
}

void StockButton::requestClose(float, float)
{
    // The world is looked up at each call and may be null. Unlike the close button, this path
    // calls removeChartSymbol directly and not confirmCloseChartWindow.
    WidgetWorld* world = WidgetNeighbours::world();
    if (!m_chartWindow || !world || PopuPanelBase::isMainWindowDimmed())
        return;
    world->removeChartSymbol(m_chartWindow, true);
}

void StockButton::setOpacity(uint8_t opacity)
{
    Sprite::setOpacity(opacity);
    // The label is null until init has made it, and the opacity can be set before that.
    if (m_changeLabel)
        m_changeLabel->setOpacity(opacity);
}

void StockButton::applySkin()
{
    // The same order of looks as in showRaised, so a skin change during a hover keeps the hover
    // colour.
    const bool raised = m_pointerOver || m_current;
    setColor(SkinDataBase::getCurColor(raised ? kHoverSlot : m_lineMode ? kLineModeSlot : kNormalSlot));
    m_normalFrame->setColor(SkinDataBase::getCurColor(kFrameSlot));
    m_nameLabel->setColor(SkinDataBase::getCurColor(kTextSlot));
    m_closeButton->setNormalImageColor(SkinDataBase::getCurColor(kFrameSlot));
    m_closeButton->setSelectedImageColor(SkinDataBase::getCurColor(kTextSlot));
}
