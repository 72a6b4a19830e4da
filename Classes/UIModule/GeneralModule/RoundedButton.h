#pragma once

#include "Classes/UIModule/GeneralModule/PanelButton.h"

namespace engine {
class Label;
}

// A button on a stretched rounded frame with a caption from the language
// table that changes colour on hover: the frame's middle third stretches,
// and only horizontally; the caption shrinks to fit.
class RoundedButton : public PanelButton {
public:
    // Autoreleased; null when the frame is missing.
    static RoundedButton* create(const std::string& frameName, const engine::Size& size, const std::string& key,
                                 int fontSize);

    // The captions' boxes and places follow the size, then the images.
    void setSize(float width, float height);
    void setColors(const engine::Color3B& selectedImage, const engine::Color3B& normalImage,
                   const engine::Color3B& hoverCaption, const engine::Color3B& normalCaption);
    engine::Label* getNormalCaption() const { return m_normalCaption; }
    engine::Label* getHoverCaption() const { return m_hoverCaption; }

    // The button's looks; each caption shows with its image.
    void onMouseEnter() override;
    void onMouseLeave() override;

protected:
    RoundedButton() = default;

private:
    bool initRounded(const std::string& frameName, const engine::Size& size, const std::string& key, int fontSize);
    engine::Label* addCaption(const std::string& key, const engine::Size& size);
    void placeCaptions(const engine::Size& size);
    void showCaptionsWithImages();

    engine::Label* m_normalCaption = nullptr;
    engine::Label* m_hoverCaption = nullptr;
    int m_fontSize = 0;
};
