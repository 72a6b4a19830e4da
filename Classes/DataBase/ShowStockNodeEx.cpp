/*
 * Shows one quote on a set of scene nodes: it formats the texts, colours the nodes by the stored
 * percentage and may flash the price label's parent. The nodes are retained on construction and
 * released on destruction, with null ones skipped. update stores the percentage first, since the
 * colours are worked out from it, and keeps what it displayed in m_shown.
 */
#include "Classes/DataBase/ShowStockNodeEx.h"

#include "Classes/DataBase/StockInfo.h"
#include "engine/scene/Node.h"
#include "engine/window/GLView.h"

#include <cstdio>

namespace {

engine::Node* retained(engine::Node* node)
{
    if (node != nullptr)
        node->retain();
    return node;
}

void releaseNode(engine::Node* node)
{
    if (node != nullptr)
        node->release();
}

void colorNode(engine::Node* node, const engine::Color3B& color)
{
    if (node != nullptr)
        node->setColor(color);
}

} // namespace

ShowStockNodeEx::ShowStockNodeEx(engine::Node* priceLabel, engine::Node* percentLabel, engine::Node* changeLabel,
                                 engine::Node* comboLabel, engine::Node* extraNode)
    : m_priceLabel(retained(priceLabel)), m_percentLabel(retained(percentLabel)),
      m_changeLabel(retained(changeLabel)), m_comboLabel(retained(comboLabel)), m_extraNode(retained(extraNode))
{
}

ShowStockNodeEx::~ShowStockNodeEx()
{
    releaseNode(m_priceLabel);
    releaseNode(m_percentLabel);
    releaseNode(m_changeLabel);
    releaseNode(m_comboLabel);
    releaseNode(m_extraNode);
}

QuoteDisplay ShowStockNodeEx::update(float change, float percent, float price, const std::string& format,
                                     bool flashAllowed)
{
    // Compared before lastPercent is overwritten, or no quote would ever count as moved. A new
    // price with the same percentage does not flash.
    const bool moved = percent != lastPercent;
    lastPercent = percent;

    QuoteDisplay display;
    // A zero change takes fixed percentage text, so a percentage of negative zero cannot show up
    // as "-0.00%".
    if (change != 0) {
        display.changeText = StockInfo::formatWith(format, change);
        // The largest float has 39 digits before the point, so sign, decimals, percent sign and
        // terminator still fit.
        char text[64];
        std::snprintf(text, sizeof text, "%0.2f%%", double(percent));
        display.percentText = text;
    } else {
        display.percentText = "0.00%";
        display.changeText = StockInfo::formatWith(format, 0);
    }
    StockInfo::setLabelText(m_percentLabel, display.percentText);
    StockInfo::setLabelText(m_changeLabel, display.changeText);
    // Runs after the percent and change texts are set but before the price text, the combined text
    // and the colours, so those steps override what the callback does to the same labels.
    if (onChange)
        onChange(*this, change);
    display.priceText = StockInfo::formatWith(format, price);
    // A price text of "12.50" and a percentage of "1.30%" give "12.50(1.30%)".
    display.comboText = display.priceText + "(" + display.percentText + ")";
    StockInfo::setLabelText(m_priceLabel, display.priceText);
    StockInfo::setLabelText(m_comboLabel, display.comboText);

    applyColor();
    display.color = color();
    // Not while the window is minimised: nobody would see the fades that
    // wake the program.
    display.flash = flashEnabled && flashAllowed && moved && m_priceLabel != nullptr &&
                    m_priceLabel->getParent() != nullptr && m_priceLabel->isAncestorsVisible() &&
                    engine::GLView::showsFramesOf(m_priceLabel);
    if (display.flash) {
        // Not null here, because display.flash already required a parent.
        engine::Node* parent = m_priceLabel->getParent();
        StockInfo::flashHighlight(parent, StockInfo::kBindingFlashTag, parent->getContentSize(), display.color);
    }
    m_shown = display;
    return display;
}

engine::Color3B ShowStockNodeEx::color() const { return StockInfo::riseFallColor(lastPercent, kUnchangedColor); }

void ShowStockNodeEx::applyColor()
{
    // Works from the stored percentage alone, so the nodes can be recoloured without a new quote.
    // The keep flags shield the percent, price and change labels; the combined label and the extra
    // node follow the colour regardless.
    const engine::Color3B current = color();
    if (!keepPercentColor && colorPercent)
        colorNode(m_percentLabel, current);
    if (!keepPriceColor)
        colorNode(m_priceLabel, current);
    if (!keepChangeColor)
        colorNode(m_changeLabel, current);
    colorNode(m_comboLabel, current);
    colorNode(m_extraNode, current);
}
