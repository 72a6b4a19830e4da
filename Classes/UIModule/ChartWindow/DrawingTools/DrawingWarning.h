#pragma once

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingLine.h"

namespace engine {
class Label;
class Node;
class Scale9Sprite;
class Sprite;
}  // namespace engine
class ChartWindow;
class PanelButton;
class WarnInfo;

// The price-alert line: one alert of the alert store shown as a dashed
// level across the view with its price in a panel at the right edge. The
// user places it (a one-sided alert: upper when above the pane's last
// price, else lower), drags it to a new price and deletes it with the
// panel's close button; every change goes to the server as an alert
// operation. The store is its only record: it is never saved with the
// drawings and has no property bar.
class DrawingWarning : public DrawingLine {
public:
    // Colour indices of the states.
    static constexpr int kTriggeredColor = 10;
    static constexpr int kUpperColor = 0;
    static constexpr int kLowerColor = 3;
    static constexpr int kCloseTag = 1;
    static constexpr int kSettingTag = 2;
    // The hover band: the rightmost units of the view (not scaled) and the
    // distance above and below the line (times the UI scale).
    static constexpr float kHoverWidth = 120;
    static constexpr float kHoverReach = 16;

    DrawingWarning();
    ~DrawingWarning() override;

    // The line of a stored alert on the pane's view; null without a pane or
    // a view.
    static DrawingWarning* createFromAlert(const WarnInfo& alert, ChartWindow* pane);
    // The price as the server takes it: rounded to the symbol's decimals,
    // then times 1,000,000.
    static int64_t wirePrice(float price, int decimals);

    void applySkin() override;
    void draw(const engine::Mat4& transform) override;
    bool hoverTest(const engine::Vec2& point) override;
    // The user's click: the point, the label, the alert sent and the user
    // told. Later events do nothing.
    bool addPoint(uint32_t time, float price, bool click) override;
    void refreshGeometry(bool xChanged) override;
    // A dragged line is an active alert again, measured from the last price.
    void onPointMoved(DrawingCtrlPoint& point) override;
    void setInverted(bool inverted) override;
    void showHoverLook(bool on) override;
    void showSelectedLook(bool on, bool pressed) override;
    // After a drag: the alert at the new price, unless it is there already.
    void finishedChange() override;
    // The alert is deleted on the server.
    void onDelete() override;
    bool usesPropertyBar() const override { return false; }
    // Never written: an empty body.
    void serialize(CCmdPacket& /*stream*/) const override {}

    // The point of a stored alert, sent nowhere.
    void placeFromAlert(uint32_t time, float price, bool click);
    // The alert with the price (wire form) on the side, the other side
    // unset; a new alert when the store has none of this line's id.
    void sendToWarnServer(int64_t price, bool upper);
    void updateFromAlert(const WarnInfo& alert);
    int getStateColorIndex() const;
    float getReferencePrice() const { return m_referencePrice; }
    void setReferencePrice(float price) { m_referencePrice = price; }
    bool isTriggered() const { return m_triggered; }
    void setTriggered(bool triggered);
    bool isUpper() const { return m_upper; }
    bool isHovered() const { return m_hovered; }
    void btnCallback(PanelButton* button);

    engine::Node* getLabelPanel() const;
    engine::Label* getPriceLabel() const { return m_priceLabel; }
    engine::Sprite* getAlertIcon() const { return m_icon; }
    PanelButton* getSettingButton() const { return m_settingButton; }
    PanelButton* getCloseButtonOfPanel() const { return m_closeButton; }
    const engine::Vec2& getLineStart() const { return m_lineStart; }
    const engine::Vec2& getLineEnd() const { return m_lineEnd; }

private:
    ChartWindow* pane() const;
    // The pane's newest price: its last quote, else its newest bar's close.
    float lastPrice() const;
    int decimals() const;
    void buildLabel(float price);
    void showButtons(bool shown);
    void recolour();
    float viewWidth() const;

    float m_referencePrice = 0;
    bool m_triggered = false;
    bool m_upper = false;
    bool m_hovered = false;
    engine::Vec2 m_lineStart;
    engine::Vec2 m_lineEnd;
    engine::Scale9Sprite* m_panel = nullptr;
    engine::Label* m_priceLabel = nullptr;
    engine::Sprite* m_icon = nullptr;
    PanelButton* m_settingButton = nullptr;
    PanelButton* m_closeButton = nullptr;
};
