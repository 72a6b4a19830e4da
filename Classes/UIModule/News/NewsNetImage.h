#pragma once

#include "Classes/UIModule/GeneralModule/NetImgButton.h"

#include <string>

// The enlarged picture of a news item: a picture button that takes the
// full-size picture from the disk cache or the network, fits it to its width
// (a taller picture stands top-aligned and is dragged or wheel-scrolled),
// and tells whether it could be shown through the custom event
// "phoneNetImageCall", whose user data is the picture itself. Only web
// addresses are loaded. Main thread only.
class NewsNetImage : public NetImgButton {
public:
    static constexpr const char* kImageEvent = "phoneNetImageCall";
    enum State { kShown = 0, kFailed = 1 };
    // A press that moves more than this (x the interface scale) vertically
    // is a drag, not a click.
    static constexpr float kClickSlop = 5;
    // Points a wheel notch scrolls (x the interface scale).
    static constexpr float kWheelStep = 30;
    static constexpr float kSnapSeconds = 0.15f;
    static constexpr int kSnapActionTag = 95589;

    // Autoreleased; null when it cannot be made.
    static NewsNetImage* create(const std::string& url, const engine::Size& size, int sizeMode);

    using NetImgButton::init;
    virtual bool init(const std::string& url, const engine::Size& size, int sizeMode);
    virtual bool isLoading() const { return m_loading; }
    virtual void setLoading(bool loading) { m_loading = loading; }
    virtual int getState() const { return m_state; }
    virtual void setState(int state) { m_state = state; }
    bool isTall() const { return m_tall; }
    // The shown picture: the still one, else the animated one; null for none.
    engine::Node* getPicture() const;

    // Re-fits the picture to the button's size (the argument is taken only
    // while no picture is shown).
    void setContentSize(const engine::Size& size) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onMouseScroll(engine::EventMouse* event) override;
    bool onScrollAt(int scrollX, int scrollY, int x, int y) override;
    void showGifImage() override;
    void loadImage(engine::Image* image) override;
    // No small copy stands in: a picture that cannot be drawn at full size
    // has failed.
    void loadSmallFromCache() override;
    engine::Texture2D* getSmallTexture() override;
    void onDownloadFailed() override;

protected:
    NewsNetImage() = default;

private:
    void report();

    bool m_loading = true;
    int m_state = kShown;
    bool m_moved = false;
    bool m_tall = false;
    engine::Vec2 m_pressPoint;
    float m_pressImageY = 0;
};
