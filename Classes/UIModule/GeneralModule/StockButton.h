#pragma once

#include "Classes/UIModule/GeneralModule/SkinNode.h"
#include "engine/scene/Sprite.h"

#include <string>

namespace engine {
class Label;
}
class PanelButton;
class ChartPane;

// The tab of one chart window in the main scene's row of symbol tabs: the
// symbol's name, its last price and change in the rise or fall colour,
// selected, active and hover looks, and a small close mark shown on hover.
// The tab row drives the hover and the double-click. Main thread only.
class StockButton : public engine::Sprite, public SkinNode {
public:
    // The line drawn under an inactive tab in line mode.
    static const engine::Color3B kLineColour;
    // Points of interface scale 1: where a whole tab's name starts, and the
    // least room beside a name.
    static constexpr float kNameLeft = 40;
    static constexpr float kNameMargin = 4;
    // The smallest share of their size at which a compressed tab still
    // draws its price and change side by side.
    static constexpr float kReadableFit = 0.8f;

    // Autoreleased; null when a frame is missing.
    static StockButton* create();

    // Called by the tab row on a double-click over this tab: removes the
    // chart window's symbol, unless a popup is showing.
    virtual void requestClose(float x, float y);
    // Kept for the owner.
    virtual bool isHovered() const { return m_ownerHovered; }
    virtual void setHovered(bool hovered) { m_ownerHovered = hovered; }
    // The tab's place in its row.
    virtual int getIndex() const { return m_index; }
    virtual void setIndex(int index) { m_index = index; }
    virtual bool isUserFlag() const { return m_userFlag; }
    virtual void setUserFlag(bool flag) { m_userFlag = flag; }
    virtual ChartPane* getChartWindow() const { return m_chartWindow; }
    virtual bool isSelected() const { return m_selected; }
    // The part of the tab that shows from under its right neighbour: the
    // tab answers hit tests in (0, 0) to this size.
    virtual const engine::Size& getShownSize() const { return m_shownSize; }
    // Also fits the name into what shows.
    virtual void setShownSize(const engine::Size& size);
    virtual bool isActive() const { return m_active; }
    virtual void setActive(bool active);
    // The tab of the selected chart window keeps the raised look of a
    // hovered tab.
    virtual bool isCurrent() const { return m_current; }
    virtual void setCurrent(bool current);

    bool init() override;
    bool hitTest(int x, int y) override;
    void onMouseEnter() override;
    void onMouseLeave() override;
    // The change label follows the tab's opacity.
    void setOpacity(uint8_t opacity) override;
    void applySkin() override;

    // Stores the window and registers the tab with it.
    void setChartWindow(ChartPane* window);
    void setShowClose(bool show) { m_showClose = show; }
    void setSelected(bool selected);
    void setLineMode(bool lineMode);
    // The last price, in the window's price format, and the change in
    // percent ("--" when exactly 0, which counts as a rise).
    void setQuote(double price, double change);
    void updateRiseFallColor(bool inverted);

    // The symbol's name, fitted into what shows of the tab.
    void setName(const std::string& name);
    engine::Label* getNameLabel() const { return m_nameLabel; }
    engine::Label* getPriceLabel() const { return m_priceLabel; }
    engine::Label* getChangeLabel() const { return m_changeLabel; }
    PanelButton* getCloseButton() const { return m_closeButton; }
    engine::Sprite* getNormalFrame() const { return m_normalFrame; }
    engine::Sprite* getLine() const { return m_line; }
    engine::Sprite* getLight() const { return m_light; }
    const std::string& getOwnerText() const { return m_ownerText; }
    void setOwnerText(const std::string& text) { m_ownerText = text; }
    bool isLineMode() const { return m_lineMode; }
    bool isRise() const { return m_rise; }
    bool isPointerOver() const { return m_pointerOver; }

protected:
    StockButton() = default;

private:
    engine::Label* addLabel(const std::string& text, const engine::Vec2& anchor, const engine::Vec2& position,
                            int zOrder);
    // The frames of the look, selected or not.
    void showFrames(bool selected);
    // The name at its place of a whole tab when it fits what shows; else in
    // the middle of what shows, smaller where it must be.
    void placeName();
    // The price and change of a compressed tab side by side in what shows,
    // smaller where they must be.
    void placePrice();
    // The raised look (hovered or current) or the resting one.
    void showRaised(bool raised);

    bool m_ownerHovered = false;
    int m_index = 0;
    bool m_userFlag = false;
    ChartPane* m_chartWindow = nullptr;
    bool m_selected = false;
    engine::Size m_shownSize;
    bool m_active = false;
    PanelButton* m_closeButton = nullptr;
    engine::Sprite* m_normalFrame = nullptr;
    engine::Sprite* m_line = nullptr;
    engine::Sprite* m_light = nullptr;
    engine::Label* m_changeLabel = nullptr;
    engine::Label* m_priceLabel = nullptr;
    engine::Label* m_nameLabel = nullptr;
    std::string m_ownerText;
    bool m_lineMode = false;
    bool m_rise = false;
    bool m_showClose = true;
    bool m_pointerOver = false;
    bool m_current = false;
};
