#pragma once

#include "Classes/UIModule/GeneralModule/EventBaseNode.h"
#include "engine/core/Color3B.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
struct Color4B;
class Scale9Sprite;
class Sprite;
class SpriteFrame;
}  // namespace engine
class LangData;
class ShowTipsNode;

// The generic button of the application. It shows one of two state images
// (the normal one, and the selected one that stands for hover), optionally a
// caption frame and a caption background; hover tints the selected image,
// runs the hover callback and shows the tooltip; a press released on it runs
// the click callback. It can be dragged along either axis, show a second
// pair of images while selected, and run a delayed callback once after a
// burst of clicks. Images are frames of the sprite-frame cache; sizes are in
// points. The button plays no sound: its owners' callbacks do.
class PanelButton : public EventBaseNode {
public:
    using Callback = std::function<void(PanelButton* button)>;

    // How the images are made and laid out (see the create functions).
    enum ImageType {
        kTwoFrames = 1,
        kColourRects = 2,
        kStretchedFrames = 3,
        kFramesWithCaption = 4,
        kSingleImage = 5,
        kTagged = 6,
        kWithBackground = 7,
        kTaggedWithIcons = 8,
        kTintedFrame = 9,
    };

    // The shortest press that is a drag for a button that does not swallow
    // touches, in points of interface scale 1.
    static constexpr float kClickSlop = 20.0f;
    // The window layer's arrow cursor.
    static constexpr int kArrowCursor = 0x36001;

    // Each returns an autoreleased button, or null when a frame is missing.
    // Two frames anchored at the origin; the button takes the normal one's
    // size.
    static PanelButton* create(const std::string& normalName, const std::string& selectedName);
    // Two nine-slice frames stretched to the size; the button keeps the
    // anchor (0, 0).
    static PanelButton* createWithSize(const std::string& normalName, const std::string& selectedName,
                                       const engine::Size& size);
    // Two centred frames and a caption frame of the colour and size.
    static PanelButton* createWithFiles(const std::string& normalName, const std::string& selectedName,
                                        const engine::Color3B& captionColour, const engine::Size& captionSize);
    static PanelButton* createWithTextures(engine::SpriteFrame* normal, engine::SpriteFrame* selected,
                                           const engine::Color3B& captionColour, const engine::Size& captionSize);
    // One frame for both states: from the next setImageOpacity on, the
    // normal image is drawn at 0.6 of it.
    static PanelButton* createSingleImage(const std::string& name, const engine::Color3B& captionColour,
                                          const engine::Size& captionSize);
    // As createWithFiles, with the caption frame shown all the time.
    static PanelButton* createWithTag(const engine::Color3B& captionColour, const std::string& normalName,
                                      const std::string& selectedName, const engine::Size& captionSize);
    // Two centred frames over a caption background stretched to the size
    // (a nine-slice of the background frame, or a plain one without a name).
    static PanelButton* createWithBackground(const std::string& normalName, const std::string& selectedName,
                                             const std::string& backgroundName, const engine::Size& size);
    // As createWithTag, with a second pair of frames shown while selected.
    static PanelButton* createWithTagAndIcons(const engine::Color3B& captionColour, const std::string& normalName,
                                              const std::string& selectedName,
                                              const std::string& selectedStateNormalName,
                                              const std::string& selectedStateSelectedName,
                                              const engine::Size& captionSize);
    // One nine-slice frame stretched to the size and centred, twice, tinted
    // with the two colours.
    static PanelButton* createFrameButton(const std::string& name, const engine::Size& size,
                                          const engine::Color3B& normalColour, const engine::Color3B& selectedColour);
    // Two plain rectangles of the size in the two colours.
    static PanelButton* createColorFrame(const engine::Color3B& normalColour, const engine::Color3B& selectedColour,
                                         const engine::Size& size);

    // A default touch priority that panels set before building their
    // buttons (-130 at first); kept for them, no button reads it.
    static int getDefaultTouchPriority() { return s_defaultTouchPriority; }
    static void setDefaultTouchPriority(int priority) { s_defaultTouchPriority = priority; }
    // Colours one part of every button: 1 the normal image, 2 the selected
    // image, 3 the caption frame, 4 both state images; other values nothing.
    static void colorButtons(const std::vector<PanelButton*>& buttons, const engine::Color3B& colour, int which);

    bool isSelected() const { return m_selected; }
    // Shows the selected pair of frames (true) or the normal pair; a name
    // the cache does not know leaves that image as it is.
    virtual void setSelected(bool selected);
    bool isHoverLocked() const { return m_hoverLocked; }
    // Locked, the hover look stays after the pointer leaves. A change shows
    // the hover look (true) or the normal look (false).
    virtual void setHoverLocked(bool locked);
    bool isCaptionShown() const { return m_captionShown; }
    // The caption frame stays visible when not hovered.
    void setCaptionShown(bool shown);
    // A text the owner keeps on the button.
    const std::string& getTipsText() const { return m_text; }
    void setTipsText(const std::string& text) { m_text = text; }
    virtual bool isPressed() const { return m_pressed; }
    virtual void setPressed(bool pressed) { m_pressed = pressed; }
    ShowTipsNode* getTipsNode() const { return m_tipsNode; }
    void setTipsNode(ShowTipsNode* tipsNode) { m_tipsNode = tipsNode; }
    int getUserValue() const { return m_userValue; }
    void setUserValue(int value) { m_userValue = value; }
    virtual engine::Node* getNormalImage() const { return m_normalImage; }
    void setNormalImageNode(engine::Node* image) { m_normalImage = image; }
    virtual engine::Node* getSelectedImage() const { return m_selectedImage; }
    void setSelectedImageNode(engine::Node* image) { m_selectedImage = image; }
    engine::Scale9Sprite* getCaptionNode() const { return m_captionFrame; }
    void setCaptionNode(engine::Scale9Sprite* frame) { m_captionFrame = frame; }
    int getUserInt() const { return m_userInt; }
    void setUserInt(int value) { m_userInt = value; }
    // When set, touches and hover count only inside this node.
    virtual engine::Node* getHitArea() const { return m_hitArea; }
    virtual void setHitArea(engine::Node* area) { m_hitArea = area; }
    // 0: no tooltip; otherwise the side of the tooltip's arrow.
    int getTipsMode() const { return m_tipsMode; }
    void setTipsMode(int mode) { m_tipsMode = mode; }
    const LangData* getTipsEntry() const { return m_tipsEntry; }
    std::string getTipsString() const { return m_tipsString; }
    virtual const engine::Vec2& getTouchBeganPoint() const { return m_touchBeganPoint; }
    bool isUserFlag() const { return m_userFlag; }
    void setUserFlag(bool flag) { m_userFlag = flag; }
    const engine::Size& getUserSize() const { return m_userSize; }
    void setUserSize(const engine::Size& size) { m_userSize = size; }
    // Disabled, hover changes nothing at all.
    bool isHoverDisabled() const { return m_hoverDisabled; }
    void setHoverDisabled(bool disabled) { m_hoverDisabled = disabled; }
    // The tint of the selected image on hover; white: none.
    const engine::Color3B& getHoverColor() const { return m_hoverColour; }
    void setHoverColor(const engine::Color3B& colour) { m_hoverColour = colour; }
    const engine::Color3B& getPressColor() const { return m_pressColour; }
    void setPressColor(const engine::Color3B& colour) { m_pressColour = colour; }
    bool isDragY() const { return m_dragY; }
    void setDragY(bool drag) { m_dragY = drag; }
    bool isDragX() const { return m_dragX; }
    void setDragX(bool drag) { m_dragX = drag; }
    // With capture (the default) a hovered button becomes the program's
    // hovered node and the pointer goes no further.
    bool isHoverCapture() const { return m_hoverCapture; }
    void setHoverCapture(bool capture) { m_hoverCapture = capture; }

    // Hides an own tooltip, then runs the click callback.
    void performClick();
    // The hover tooltip: a language key (a missing one shows the "default"
    // entry's text) or a literal text; an empty text removes it. The main
    // window's tooltip is used unless the button was given another.
    void setTipsInfo(const std::string& text, bool isLanguageKey);
    void setImageColor(const engine::Color3B& colour);
    void setNormalImageColor(const engine::Color3B& colour);
    void setSelectedImageColor(const engine::Color3B& colour);
    // The caption frame's colour.
    void setLabelColor(const engine::Color3B& colour);
    void setCaptionBgColor(const engine::Color4B& colour);
    // The opacity of the caption background and the caption frame.
    void setTextOpacity(float opacity);
    // The state images' opacity, each at its factor: the normal image at 0.6
    // for image type 5, the selected one at 0.8 for type 2 or when dimmed.
    void setImageOpacity(float opacity);
    void setSelectedDimmed(bool dimmed);
    void setNormalImage(const std::string& frameName);
    void setSelectedImage(const std::string& frameName);
    void setNormalTexture(engine::SpriteFrame* frame);
    void setSelectedTexture(engine::SpriteFrame* frame);
    void setImagesPosition(const engine::Vec2& position);
    // Both images at those fractions of the button's size.
    void setImagePositionRatio(float rx, float ry);
    void setImagesScaleXY(float sx, float sy);
    // Resizes the images (stretching nine-slice ones), the button and the
    // caption frame.
    void setImageSize(const engine::Size& size);
    // The button's size, with the caption background and frame stretched to
    // it.
    void setContentSizeWithLabel(const engine::Size& size);
    // Makes the caption frame: a hidden "whiteFrame.png" of the colour and
    // size at the origin; the button takes its size. False when the frame
    // is missing.
    bool addBorder(const engine::Color3B& colour, const engine::Size& size);
    // A node that takes the state image's colour on hover enter and leave
    // (not retained).
    void addSkinImage(engine::Node* node);
    // Run at the next 0.1-second tick after a click, once for any number of
    // clicks in between.
    void setDelayedCallback(const Callback& callback);

    // The hover looks.
    void onMouseEnter() override;
    void onMouseLeave() override;
    // Positions are kept in whole points.
    void setPosition(float x, float y) override;
    using engine::Node::setPosition;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onMouseMove(engine::EventMouse* event) override;

    // Run by a click; assigned by the owner.
    Callback clickCallback;
    // Run on every hover enter and leave; assigned by the owner.
    Callback hoverCallback;

protected:
    PanelButton();
    ~PanelButton() override;

    // The initialisations of the create functions; false when a frame is
    // missing.
    bool initWithFrames(engine::SpriteFrame* normal, engine::SpriteFrame* selected);
    bool initWithColours(const engine::Color3B& normalColour, const engine::Color3B& selectedColour,
                         const engine::Size& size);
    bool initStretched(const std::string& normalName, const std::string& selectedName, const engine::Size& size);
    bool initWithCaption(engine::SpriteFrame* normal, engine::SpriteFrame* selected,
                         const engine::Color3B& captionColour, const engine::Size& captionSize);
    // initWithCaption with the frames of the names, which the button keeps.
    bool initWithCaptionNames(const std::string& normalName, const std::string& selectedName,
                              const engine::Color3B& captionColour, const engine::Size& captionSize);
    // initWithCaptionNames, then the type and the caption frame shown all
    // the time.
    bool initTagged(const std::string& normalName, const std::string& selectedName,
                    const engine::Color3B& captionColour, const engine::Size& captionSize, ImageType type);
    bool initWithBackground(const std::string& normalName, const std::string& selectedName,
                            const std::string& backgroundName, const engine::Size& size);
    bool initFrameButton(const std::string& name, const engine::Size& size, const engine::Color3B& normalColour,
                         const engine::Color3B& selectedColour);

    // Adds the two state images at the z-order, the selected one hidden, as
    // the images of the type.
    void addStateImages(engine::Node* normalImage, engine::Node* selectedImage, ImageType type, int z);
    // Sprites of the two frames at the button's origin as the state images
    // of the type; false when a frame is missing.
    bool addFrameImages(engine::SpriteFrame* normal, engine::SpriteFrame* selected, ImageType type);
    // The skin images take the image's colour.
    void colourSkinImages(engine::Node* image);
    // The hover test at the pointer inside the hit area (outside it a
    // hovered button leaves); a hovered button that captures becomes the
    // program's hovered node and the move goes no further.
    void hoverAtPointer(engine::EventMouse* event, bool capture);
    // Shown with its frame's size when it exists.
    void showCaptionFrame();
    void onDelayedTick(float elapsed);

    static int s_defaultTouchPriority;

    bool m_selected = false;
    bool m_hoverLocked = false;
    bool m_captionShown = false;
    std::string m_text;
    bool m_pressed = false;
    ShowTipsNode* m_tipsNode = nullptr;
    int m_userValue = 0;
    engine::Node* m_normalImage = nullptr;
    engine::Node* m_selectedImage = nullptr;
    engine::Scale9Sprite* m_captionFrame = nullptr;
    int m_userInt = 0;
    engine::Node* m_hitArea = nullptr;
    int m_tipsMode = 2;
    const LangData* m_tipsEntry = nullptr;
    std::string m_tipsString;
    engine::Vec2 m_touchBeganPoint;
    bool m_userFlag = false;
    engine::Size m_userSize;
    bool m_hoverDisabled = false;
    engine::Color3B m_hoverColour = engine::Color3B::WHITE;
    engine::Color3B m_pressColour;
    bool m_dragY = false;
    bool m_dragX = false;
    bool m_hoverCapture = true;
    engine::Scale9Sprite* m_captionBackground = nullptr;
    Callback m_delayedCallback;
    int m_tickCount = 0;
    int m_clickCount = 0;
    bool m_clickPending = false;
    std::string m_normalName;
    std::string m_selectedName;
    std::string m_selectedStateNormalName;
    std::string m_selectedStateSelectedName;
    int m_imageType = 0;
    bool m_selectedDimmed = false;
    uint8_t m_imageOpacity = 255;
    std::vector<engine::Node*> m_skinImages;
};
