#pragma once

#include "Classes/UIModule/GeneralModule/EventBaseNode.h"

#include <functional>
#include <string>
#include <unordered_set>

namespace engine {
class Image;
class Sprite;
class Texture2D;
}  // namespace engine
class InstantGif;

// A button that shows a picture given by a web address or a local file: a
// web picture comes from the picture cache on disk when it is there, else it
// is queued with the internet image cache and shown when it arrives (every
// button waiting for that address shows it). A GIF is shown animated. Three
// fitting modes, a small zoom while pressed and a click callback. News
// pictures and banners use it. Main thread only.
class NetImgButton : public EventBaseNode {
public:
    using Callback = std::function<void(NetImgButton* button)>;

    // How the picture fits the button's size.
    enum SizeMode {
        // Cropped to a square from its top and scaled to the height.
        kCropFitHeight = 0,
        // As wide as the button at most; the button takes the picture's height.
        kFitWidth = 1,
        kStretch = 2,
    };

    // The scale of a pressed button, relative to its base scale, and the
    // tag of the zoom action.
    static constexpr float kPressZoom = 1.08f;
    static constexpr int kZoomActionTag = 5553533;

    // Autoreleased; null when a local file does not exist.
    static NetImgButton* create(const std::string& address, const engine::Size& size, int sizeMode, bool small);

    virtual bool initWithAddress(const std::string& address, const engine::Size& size, int sizeMode, bool small);
    // Shows the picture file as an animated GIF.
    virtual void showGifImage();
    // Shows the decoded picture (null: the picture file) in the sprite.
    virtual void loadImage(engine::Image* image);
    // Crops a tall picture to a square of the size, or stretches it to the
    // size, centred in the button.
    virtual void updateImageSize(const engine::Size& size);
    virtual void pressZoomIn();
    virtual void pressZoomOut();
    // The picture sprite from the cached small copy of the picture file.
    virtual void loadSmallFromCache();
    // The texture of the cached small copy, null when there is none.
    virtual engine::Texture2D* getSmallTexture();
    // The download of the picture was given up: nothing is shown.
    virtual void onDownloadFailed() {}
    virtual const engine::Vec2& getTouchBeganPoint() const { return m_touchBeganPoint; }
    virtual bool isPressed() const { return m_pressed; }
    virtual void setPressed(bool pressed) { m_pressed = pressed; }
    virtual int getSizeMode() const { return m_sizeMode; }
    virtual void setSizeMode(int mode) { m_sizeMode = mode; }
    virtual bool isZoomed() const { return m_zoomed; }
    virtual void setZoomed(bool zoomed) { m_zoomed = zoomed; }
    virtual bool isPressZoomEnabled() const { return m_pressZoomEnabled; }
    virtual void setPressZoomEnabled(bool enabled) { m_pressZoomEnabled = enabled; }
    virtual engine::Node* getHitArea() const { return m_hitArea; }
    // Touches and hover count only inside the node when one is set; the
    // node is not retained.
    virtual void setHitArea(engine::Node* node) { m_hitArea = node; }

    // Fits the picture by the size mode and takes the fitted size.
    void setContentSize(const engine::Size& size) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onMouseMove(engine::EventMouse* event) override;

    void performClick();
    // Removes the picture sprite and the GIF node.
    void clearImage();
    // Shows the picture file: as a GIF when its name says so.
    void showImageFile();

    void setClickCallback(const Callback& callback) { m_clickCallback = callback; }
    // Runs after a picture or GIF is shown.
    void setShownCallback(const Callback& callback) { m_shownCallback = callback; }
    void setBaseScale(float scale) { m_baseScale = scale; }
    float getBaseScale() const { return m_baseScale; }
    const std::string& getPendingAddress() const { return m_pendingAddress; }
    const std::string& getPictureFile() const { return m_pictureFile; }
    bool isGifShown() const { return m_gifShown; }
    const engine::Size& getPictureSize() const { return m_pictureSize; }
    engine::Sprite* getPictureSprite() const { return m_pictureSprite; }
    InstantGif* getGifNode() const { return m_gifNode; }
    bool isSmall() const { return m_small; }

    // A picture arrived (null for a GIF): every button waiting for the
    // address shows it. The image cache calls it.
    static void onImageLoaded(const std::string& address, engine::Image* image);
    // A download was given up: every button waiting for the address stops
    // waiting and hears of it.
    static void onImageDropped(const std::string& address);

protected:
    NetImgButton();
    ~NetImgButton() override;

private:
    void removeGifNode();
    void removePictureSprite();
    // The cached small copy of the picture file (the same name in the
    // small pictures' folder).
    std::string smallCopyPath() const;

    static std::unordered_set<NetImgButton*> s_liveButtons;

    engine::Vec2 m_touchBeganPoint;
    bool m_pressed = false;
    int m_sizeMode = kFitWidth;
    bool m_zoomed = false;
    bool m_pressZoomEnabled = true;
    engine::Node* m_hitArea = nullptr;
    Callback m_clickCallback;
    Callback m_shownCallback;
    std::string m_pendingAddress;
    std::string m_pictureFile;
    bool m_gifShown = false;
    float m_baseScale = 1.0f;
    engine::Size m_pictureSize;
    engine::Sprite* m_pictureSprite = nullptr;
    InstantGif* m_gifNode = nullptr;
    bool m_small = false;
    std::string m_smallAddress;
};
