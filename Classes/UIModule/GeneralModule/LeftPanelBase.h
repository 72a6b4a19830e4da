#pragma once

#include "Classes/UIModule/GeneralModule/CPanelBase.h"
#include "Classes/UIModule/GeneralModule/SelectNode.h"

namespace engine {
class GLView;
}  // namespace engine

// The base of the panels docked at the left of the main window, or in the
// mini window: news flash, calendar, favourites and trading area. The dock
// (LeftPanelMaster) decides where a panel stands, whether it shows and how
// wide it is; it links the shown panels in order and sets a pending width
// while the user drags a panel's border. Main thread only.
class LeftPanelBase : public CPanelBase, public SelectNode {
public:
    static constexpr int kBorderZOrder = 20;

    // The colour and size, and whether the panel lives in the main window.
    bool initDockedPanel(const engine::Color3B& colour, float width, float height, bool inMainWindow);

    // Visible, shown and the selected node.
    void onShow() override;
    // The background, the content size, the selection frame and the border
    // line; panels override it, call it, then lay out their content.
    void setPanelSize(float width, float height) override;
    // The touch listener and the selection follow the flag.
    void setTouchEnabled(bool enable) override;
    // A touch on the visible panel (with every ancestor visible) inside it;
    // never one that arrives as a move.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    // Hook after the user dragged a border of the dock; nothing here.
    virtual void onDockResized() {}

    virtual int getDefaultWidth() const;
    virtual bool isResizable() const { return true; }
    // The line along the right edge, made once.
    virtual void addOverlay();
    virtual int getBorderWidth() const;

    // The panel moves to another window: its listener goes with it.
    void setGLView(engine::GLView* view) override;
    bool isInMainWindow() const { return m_inMainWindow; }
    void setInMainWindow(bool inMainWindow) { m_inMainWindow = inMainWindow; }
    LeftPanelBase* getPreviousPanel() const { return m_previous; }
    LeftPanelBase* getNextPanel() const { return m_next; }
    void setPanelLinks(LeftPanelBase* previous, LeftPanelBase* next);
    // 0 unless a border drag is under way.
    int getPendingWidth() const { return m_pendingWidth; }
    void setPendingWidth(int width) { m_pendingWidth = width; }
    engine::Sprite* getBorderLine() const { return m_border; }

    void applySkin() override;

protected:
    LeftPanelBase();

private:
    bool m_inMainWindow = true;
    LeftPanelBase* m_previous = nullptr;
    LeftPanelBase* m_next = nullptr;
    int m_pendingWidth = 0;
    engine::Sprite* m_border = nullptr;
};
