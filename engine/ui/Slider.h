#pragma once

#include "engine/ui/Widget.h"

#include <functional>
#include <string>

namespace engine {
class Scale9Sprite;
class Sprite;
class SpriteFrame;
}  // namespace engine

namespace engine::ui {

// A horizontal slider: a bar, a progress bar that fills it from the left and
// a ball the user presses and drags. Its value is a whole percent from 0 to
// a maximum. Bar and progress bar stretch as plain pictures or by nine
// slices; the ball has a normal, a pressed and a disabled picture and grows
// a little while pressed when it has no pressed picture.
class Slider : public Widget {
public:
    enum class EventType {
        ON_PERCENTAGE_CHANGED = 0,
        ON_SLIDEBALL_DOWN = 1,
        ON_SLIDEBALL_UP = 2,
        ON_SLIDEBALL_CANCEL = 3,
    };
    // What the member-callback listener hears.
    enum class SliderEventType {
        SLIDER_PERCENTCHANGED = 0,
    };
    using SliderCallback = std::function<void(Ref* sender, EventType type)>;
    using SliderSelector = void (Ref::*)(Ref* sender, SliderEventType type);

    static Slider* create();

    // An empty name keeps the bar or progress picture.
    void loadBarTexture(const std::string& fileName, TextureResType type = TextureResType::LOCAL);
    void loadProgressBarTexture(const std::string& fileName, TextureResType type = TextureResType::LOCAL);
    // An empty name empties that ball picture; an empty pressed or disabled
    // picture counts as none.
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);
    void loadSlidBallTextureNormal(const std::string& normal, TextureResType type = TextureResType::LOCAL);
    void loadSlidBallTexturePressed(const std::string& pressed, TextureResType type = TextureResType::LOCAL);
    void loadSlidBallTextureDisabled(const std::string& disabled, TextureResType type = TextureResType::LOCAL);
    void loadSlidBallTextureNormal(SpriteFrame* normal);
    void loadSlidBallTexturePressed(SpriteFrame* pressed);
    void loadSlidBallTextureDisabled(SpriteFrame* disabled);

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return m_scale9Enabled; }
    // Kept as cut down to the renderer's size.
    void setCapInsetsBarRenderer(const Rect& capInsets);
    const Rect& getCapInsetsBarRenderer() const { return m_capInsetsBarRenderer; }
    void setCapInsetProgressBarRenderer(const Rect& capInsets);
    const Rect& getCapInsetsProgressBarRenderer() const { return m_capInsetsProgressBarRenderer; }

    // Clamped to 0 and the maximum.
    void setPercent(int percent);
    int getPercent() const { return m_percent; }
    // The value is clamped against the new maximum only at its next change.
    void setMaxPercent(int percent) { m_maxPercent = percent; }
    int getMaxPercent() const { return m_maxPercent; }
    // Added to the ball's scale while pressed without a pressed picture.
    void setZoomScale(float scale) { m_zoomScale = scale; }
    float getZoomScale() const { return m_zoomScale; }

    void addEventListener(const SliderCallback& callback) { m_sliderEventCallback = callback; }
    void addEventListenerSlider(Ref* target, SliderSelector selector);

    Scale9Sprite* getBarRenderer() const { return m_barRenderer; }
    Scale9Sprite* getProgressBarRenderer() const { return m_progressBarRenderer; }
    Node* getSlidBallRenderer() const { return m_slidBallRenderer; }
    Sprite* getSlidBallNormalRenderer() const { return m_slidBallNormalRenderer; }
    Sprite* getSlidBallPressedRenderer() const { return m_slidBallPressedRenderer; }
    Sprite* getSlidBallDisabledRenderer() const { return m_slidBallDisabledRenderer; }

    // A press on the ball or anywhere on the bar.
    bool hitTest(const Vec2& point, const Camera* camera, Vec3* hitPoint) const override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    // Refused (true) while nine-slice is on.
    void ignoreContentAdaptWithSize(bool ignore) override;
    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override;
    void onSizeChanged() override;
    std::string getDescription() const override;

protected:
    Slider();
    ~Slider() override = default;

    void initRenderer() override;
    void adaptRenderers() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

private:
    void setupBarTexture();
    void setupProgressBarTexture();
    void barRendererScaleChangedWithSize();
    void progressBarRendererScaleChangedWithSize();
    // The percent at the point along the bar.
    int getPercentWithBallPos(const Vec2& point) const;
    void percentChangedEvent(EventType type);

    Scale9Sprite* m_barRenderer = nullptr;
    Scale9Sprite* m_progressBarRenderer = nullptr;
    Size m_barTextureSize;
    Rect m_originalBarRect;
    Size m_progressBarTextureSize;
    Rect m_originalProgressBarRect;
    Sprite* m_slidBallNormalRenderer = nullptr;
    Sprite* m_slidBallPressedRenderer = nullptr;
    Sprite* m_slidBallDisabledRenderer = nullptr;
    Node* m_slidBallRenderer = nullptr;
    float m_barLength = 0;
    int m_percent = 0;
    int m_maxPercent = 100;
    bool m_scale9Enabled = false;
    bool m_prevIgnoreSize = true;
    float m_zoomScale = 0.1f;
    float m_sliderBallNormalTextureScaleX = 1;
    float m_sliderBallNormalTextureScaleY = 1;
    bool m_isSliderBallPressedTextureLoaded = false;
    bool m_isSliderBallDisabledTexturedLoaded = false;
    Rect m_capInsetsBarRenderer;
    Rect m_capInsetsProgressBarRenderer;
    // Not owned.
    Ref* m_sliderEventListener = nullptr;
    SliderSelector m_sliderEventSelector = nullptr;
    SliderCallback m_sliderEventCallback;
    TextureResType m_barTexType = TextureResType::LOCAL;
    TextureResType m_progressBarTexType = TextureResType::LOCAL;
    TextureResType m_ballNTexType = TextureResType::LOCAL;
    TextureResType m_ballPTexType = TextureResType::LOCAL;
    TextureResType m_ballDTexType = TextureResType::LOCAL;
    bool m_barRendererAdaptDirty = true;
    bool m_progressBarRendererDirty = true;
    std::string m_textureFile;
    std::string m_progressBarTextureFile;
    std::string m_slidBallNormalTextureFile;
    std::string m_slidBallPressedTextureFile;
    std::string m_slidBallDisabledTextureFile;
};

}  // namespace engine::ui
