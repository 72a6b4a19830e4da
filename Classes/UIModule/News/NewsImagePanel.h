#pragma once

#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "Classes/WorldNeighbours.h"

#include <string>

namespace engine {
class EventCustom;
class EventListenerCustom;
}  // namespace engine
class NewsNetImage;

// A news picture enlarged: a popup over the whole window with a dark,
// translucent backdrop and the picture half the window wide in its middle.
// While the picture downloads the panel stays invisible and the loading
// overlay runs; its own picture's report decides: shown, or the item's page
// opened in the browser instead (on a dark skin with "&theme=night"). A
// press anywhere closes it, and a hidden panel removes itself: each is used
// once. Main thread only.
class NewsImagePanel : public PopuPanelBase, public NewsImagePopup {
public:
    static constexpr int kPictureTag = 95588;
    static constexpr int kCloseTag = 999;
    static constexpr uint8_t kBackdropOpacity = 60;
    static constexpr float kLoadingSeconds = 5;
    static constexpr float kCloseSeconds = 0.15f;
    static constexpr float kClosedScale = 0.1f;
    static constexpr const char* kNightTheme = "&theme=night";

    // Autoreleased; null when it cannot be made. It covers a window of the
    // size.
    static NewsImagePanel* create(const engine::Size& window);
    // The main scene's news pictures open in this panel.
    static void install();

    using PopuPanelBase::init;
    virtual bool init(const engine::Size& window);
    virtual const std::string& getLinkUrl() const { return m_link; }
    void setLinkUrl(const std::string& link) override { m_link = link; }
    // Makes the picture and shows the panel, or waits for the download.
    void addImage(const std::string& imageUrl) override;
    PopuPanelBase* getPanel() override { return this; }

    NewsNetImage* getPicture() const;
    // Shrinks away, then hides.
    void fadeOutAndHide();
    // The item's page in the browser instead of the picture, then closes;
    // without a link the panel just goes.
    void openLink();

    void showPanel() override;
    // Hidden, the panel leaves its parent on the next frame.
    void hidePanel() override;
    void centerInWindow(int width, int height) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void applySkin() override;

protected:
    NewsImagePanel() = default;
    ~NewsImagePanel() override;

private:
    void onImageEvent(engine::EventCustom* event);
    void listenForImage();
    void setImageEventsEnabled(bool enabled);

    std::string m_link;
    engine::EventListenerCustom* m_imageListener = nullptr;
    bool m_closing = false;
    bool m_removing = false;
};
