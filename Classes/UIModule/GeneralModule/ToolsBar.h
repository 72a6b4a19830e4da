#pragma once

#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/SkinNode.h"
#include "engine/scene/ClippingNode.h"

#include <string>
#include <vector>

namespace engine {
class Scale9Sprite;
class Sprite;
}  // namespace engine

// A bar of image buttons in a column (top to bottom) or a row (left to
// right) on a plain colour block, everything drawn only inside the rounded
// shape of the stretched "btnGray.png", so that the bar has rounded ends.
// The bar grows along its direction with every button; its cross size is
// the one it was made with. Main thread only.
class ToolsBar : public engine::ClippingNode, public SkinNode {
public:
    static constexpr int kRow = 0;
    static constexpr int kColumn = 1;

    // Autoreleased; null when the stencil's frame is missing.
    static ToolsBar* create(const engine::Size& size, int orientation);

    using engine::ClippingNode::init;
    virtual bool init(const engine::Size& size, int orientation);
    virtual int getOrientation() const { return m_orientation; }
    // Takes effect at the next layout; other values than row and column
    // leave the buttons where they are.
    virtual void setOrientation(int orientation) { m_orientation = orientation; }
    virtual const engine::Size& getBarSize() const { return m_barSize; }
    virtual void setBarSize(const engine::Size& size) { m_barSize = size; }
    virtual bool isButtonsEnabled() const { return m_buttonsEnabled; }
    virtual bool isSecondFlag() const { return true; }
    virtual int getTipsShown() const { return m_tipsShown; }
    // Non-zero: buttons added from now on show their tooltip.
    virtual void setTipsShown(int shown) { m_tipsShown = shown; }
    virtual engine::Sprite* getBackground() const { return m_background; }
    virtual std::vector<PanelButton*> getTools() const { return m_tools; }
    // The buttons whose images follow the skin.
    virtual std::vector<PanelButton*> getColoredTools() const { return m_coloredTools; }

    // A button of the two frames on a caption frame of the colour and size,
    // its images in the skin's text colour. Nothing when a frame is
    // missing.
    void addTool(const std::string& normalName, const std::string& selectedName, const engine::Color3B& captionColour,
                 const engine::Size& size, const PanelButton::Callback& callback, const std::string& tipsKey);
    // Appends the button (tagged from 1 on, centred in its place) with its
    // click callback and the tooltip of the language key; lays the bar out
    // again. Nothing for a null button.
    void appendTool(PanelButton* button, const PanelButton::Callback& callback, const std::string& tipsKey);
    // Null when out of range.
    PanelButton* getItem(int index) const;
    void setButtonsEnabled(bool enabled);
    void showBar();
    void hideBar();
    // The bar, its stencil and its background take the size; the buttons
    // stand one after the other from the top (column) or the left (row).
    void layout(float width, float height);

    // Only the background takes the opacity.
    void setOpacity(uint8_t opacity) override;
    void applySkin() override;

protected:
    ToolsBar() = default;

private:
    int m_orientation = kColumn;
    engine::Size m_barSize;
    bool m_buttonsEnabled = true;
    int m_tipsShown = 1;
    engine::Sprite* m_background = nullptr;
    std::vector<PanelButton*> m_tools;
    std::vector<PanelButton*> m_coloredTools;
    engine::Scale9Sprite* m_stencilImage = nullptr;
    engine::Node* m_stencil = nullptr;
};
