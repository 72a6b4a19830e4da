/*
 * Builds a button from one stretched frame used for both looks, with two captions of the same text
 * lying on top of each other. One caption belongs to the normal image and one to the selected
 * image, so a hover changes the text colour by swapping which is visible. PanelButton decides
 * which image shows; the captions copy that after each mouse event. A successful create guarantees
 * both captions, and the other methods rely on that without checks.
 */
#include "Classes/UIModule/GeneralModule/RoundedButton.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"

using namespace engine;

namespace {

constexpr int kCaptionZ = 10;
constexpr int kCaptionSkinSlot = 5;
// The caption's box: this much narrower than the button, this much higher
// than the font (points of interface scale 1).
constexpr float kCaptionMargin = 4;

}  // namespace

RoundedButton* RoundedButton::create(const std::string& frameName, const Size& size, const std::string& key,
                                     int fontSize)
{
    auto* button = new RoundedButton();
    return autoreleasedIf(button, button->initRounded(frameName, size, key, fontSize));
}

bool RoundedButton::initRounded(const std::string& frameName, const Size& size, const std::string& key,
                                int fontSize)
{
    // The casts below rely on initStretched having made both images as nine-part sprites, so it
    // has to succeed first.
    if (!initStretched(frameName, frameName, size))
        return false;
    // Only the middle third stretches, and only horizontally.
    for (Node* image : {getNormalImage(), getSelectedImage()}) {
        auto* frame = static_cast<Scale9Sprite*>(image);
        const Size own = frame->getOriginalSize();
        // For a frame of 90 x 30 the stretching part starts at 30 and is 30 wide over the full
        // height, leaving 30 at each end undistorted.
        frame->setCapInsets(Rect(own.width / 3, 0, own.width / 3, own.height));
        frame->setPreferredSize(size);
    }
    // addCaption and placeCaptions both read the font size, so it is stored before they run.
    m_fontSize = fontSize;
    m_normalCaption = addCaption(key, size);
    m_hoverCaption = addCaption(key, size);
    if (!m_normalCaption || !m_hoverCaption)
        return false;
    m_hoverCaption->setVisible(false);
    placeCaptions(size);
    return true;
}

Label* RoundedButton::addCaption(const std::string& key, const Size& size)
{
    // Language captions: they follow a change of language.
    Label* caption = LangLabelTTF::create(key, Quorvan::MainFontFile, float(m_fontSize));
    if (!caption)
        return nullptr;
    caption->setColor(SkinDataBase::getInstance()->getCurSkinColor()[kCaptionSkinSlot]);
    caption->setAnchorPoint(Vec2(0.5f, 0.5f));
    caption->setPosition(size.width / 2, size.height / 2);
    // Shrinking needs a box to fit into, which placeCaptions supplies afterwards.
    caption->setOverflow(Label::Overflow::SHRINK);
    addChild(caption, kCaptionZ);
    return caption;
}

void RoundedButton::placeCaptions(const Size& size)
{
    const float margin = kCaptionMargin * Quorvan::UIScale;
    for (Label* caption : {m_normalCaption, m_hoverCaption}) {
        // The font size is used as given, while the margin follows the interface scale: a 200-wide
        // button with font 14 at scale 2 gets a box of 192 x 22.
        caption->setDimensions(size.width - margin, float(m_fontSize) + margin);
        caption->setPosition(size.width / 2, size.height / 2);
    }
}

void RoundedButton::setSize(float width, float height)
{
    placeCaptions(Size(width, height));
    setImageSize(Size(width, height));
}

// The four colours have the same type, so a swapped argument compiles: the images come first,
// selected before normal, then the captions, hover before normal.
void RoundedButton::setColors(const Color3B& selectedImage, const Color3B& normalImage, const Color3B& hoverCaption,
                              const Color3B& normalCaption)
{
    setSelectedImageColor(selectedImage);
    setNormalImageColor(normalImage);
    m_hoverCaption->setColor(hoverCaption);
    m_normalCaption->setColor(normalCaption);
}

void RoundedButton::showCaptionsWithImages()
{
    // Reads what the images show at this moment, so the mouse handlers call it after the base
    // class has switched them.
    m_normalCaption->setVisible(getNormalImage()->isVisible());
    m_hoverCaption->setVisible(getSelectedImage()->isVisible());
}

void RoundedButton::onMouseEnter()
{
    PanelButton::onMouseEnter();
    showCaptionsWithImages();
}

void RoundedButton::onMouseLeave()
{
    PanelButton::onMouseLeave();
    showCaptionsWithImages();
}
