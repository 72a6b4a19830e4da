#pragma once

#include "Classes/UIModule/ChartWindow/ChartWindow.h"

#include <string>

namespace engine {
class Label;
}  // namespace engine
class MessagePanel;
class PanelButton;
class SuperimDrawinKLine;

// A symbol drawn over another pane's K-line chart for comparison: a pane of
// its own bars at the host's period (history and live bars come as to any
// pane) with no frame or side panels, drawn through a SuperimDrawinKLine
// that follows the host's zoom and lines its bars up in time with the
// host's every frame. A close button with the symbol's name sits along the
// host's top; it asks before the host removes the overlay. The host makes,
// places and removes it (ChartWindow::addSuperimCharWindow). Main thread
// only.
class SuperimCharWindow : public ChartWindow {
public:
    // Its slot among the host's overlays: candle colours, the name's and
    // the info label's colour, the info label's height (points of interface
    // scale 1) and the z-order.
    struct SlotStyle {
        engine::Color4F candles;
        engine::Color3B label;
        float infoY;
        int zOrder;
    };

    // Autoreleased; null when it cannot be made. The label shows the name.
    static SuperimCharWindow* create(const std::string& code, const std::string& name, const engine::Size& size,
                                     ChartWindow* host);

    ChartWindow* getHostWindow() const { return m_host; }
    engine::Label* getNameLabel() const { return m_nameLabel; }
    PanelButton* getCloseButton() const { return m_closeButton; }

    // The two values are ignored: the view takes the host view's position
    // and size.
    void syncSuperimposed(int width, int height) override;
    void showWindow() override;
    void hideWindow() override;
    // The host's period and the symbol's exchange, bare code and name; the
    // full code stays the one it was made with. Null is ignored; the
    // request flag is not used: the overlay always subscribes.
    void setStock(StockInfo* symbol, bool request) override;
    // Only the 2-second timer: the overlay shows no title.
    void setTitle(const std::string& title) override;
    void layoutViews(int width, int height) override;

    // 0 or 1.
    void setSlotIndex(int index);
    int getSlotIndex() const { return m_slot; }
    // The close button at (x, y); the x where the host places the next one.
    float placeCloseButton(float x, float y);
    // The close button's click: "deleteSuperVariety" with "cancel" and
    // "delete" over the running scene; null when it cannot be shown.
    MessagePanel* confirmDelete();

    // Once a frame while visible: the host's size and zoom, the time
    // alignment and the trim to the host's bar count.
    void syncWithHost(float dt);

private:
    explicit SuperimCharWindow(ChartWindow* host);
    bool initOverlay(const std::string& code, const std::string& name, const engine::Size& size);
    void buildCloseButton(const std::string& name);
    // The host's view zooms by a hair, so that both views lay out again.
    void nudgeHostZoom();
    void alignWithHost();
    void trimToHost();
    void onDeleteAnswer(MessagePanel* dialog, int tag);

    ChartWindow* m_host;
    SuperimDrawinKLine* m_view = nullptr;
    PanelButton* m_closeButton = nullptr;
    engine::Label* m_nameLabel = nullptr;
    int m_slot = 0;
    // The bars were trimmed to the host's count since they last outgrew it.
    bool m_trimmed = false;
};
