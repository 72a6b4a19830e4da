/*
 * Shows one picture from the net over a black backdrop that fills the window. After create,
 * addImage starts the picture: one that is ready shows the panel, one still loading keeps it
 * hidden until its image event, and a failed one opens m_link in its place, so the link has to be
 * set before addImage. A press plays the shrinking close, while the close button hides at once;
 * both end in hidePanel, which also removes the panel from its parent.
 */
#include "Classes/UIModule/News/NewsImagePanel.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/WaitingView.h"
#include "Classes/UIModule/News/NewsNetImage.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/ApplicationProtocol.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/ScaleTo.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sequence.h"

using namespace engine;

namespace {

float s() { return Quorvan::UIScale; }

void switchLoading(bool on, float seconds)
{
    // Switching off leaves the waiting view alone when there is none, rather than ask for an
    // instance just to stop it.
    if (on || WaitingView::exists())
        WaitingView::getInstance()->switchLoading(on, seconds, false);
}

}  // namespace

NewsImagePanel* NewsImagePanel::create(const Size& window)
{
    auto* panel = new NewsImagePanel();
    return autoreleasedIf(panel, panel->init(window));
}

void NewsImagePanel::install()
{
    // Other code can make the panel through this hook and knows it only as a NewsImagePopup.
    WorldNeighbours::newsImage = [](const Size& window) -> NewsImagePopup* { return create(window); };
}

NewsImagePanel::~NewsImagePanel()
{
    // The listener's callback holds this panel, so it must not outlive it. The director services
    // may already be gone, hence the second test.
    if (m_imageListener != nullptr)
        if (DirectorServices* director = getDirectorServices())
            director->getEventDispatcher()->removeEventListener(m_imageListener);
}

bool NewsImagePanel::init(const Size& window)
{
    if (!initPanel(SkinDataBase::getCurColor(7), window, true))
        return false;
    setSwallowMode(kSwallowAll);
    getBackground()->setOpacity(kBackdropOpacity);
    setAutoClose(false);
    setDraggable(false);
    PanelButton* close = addCloseButton(
        [this](PanelButton* sender) {
            if (sender != nullptr)
                hidePanel();
        },
        kCloseTag);
    if (close == nullptr)
        return false;
    close->setLocalZOrder(20);
    close->setAnchorPoint(Vec2(1, 1));
    // Cut to whole units: a window of 1001 by 701 at scale 1.25 puts the button's top-right corner
    // at 976, 669.
    close->setPosition(float(int(window.width - 20 * s())), float(int(window.height - 25 * s())));
    applySkin();
    return true;
}

void NewsImagePanel::applySkin()
{
    PopuPanelBase::applySkin();
    // Black at low opacity, whatever the skin.
    if (getBackground() != nullptr)
        getBackground()->setColor(Color3B::BLACK);
}

// Null until addImage has added a picture.
NewsNetImage* NewsImagePanel::getPicture() const { return dynamic_cast<NewsNetImage*>(getChildByTag(kPictureTag)); }

void NewsImagePanel::addImage(const std::string& imageUrl)
{
    const Size size = getContentSize();
    // Half the window's width and its full height: in a window of 1200 by 800 the picture gets 600
    // by 800, centred at 600, 400.
    NewsNetImage* picture =
        NewsNetImage::create(imageUrl, Size(size.width * 0.5f, size.height), NetImgButton::kStretch);
    if (picture == nullptr) {
        APPLOG(applog::LOG_LEVEL_INFO, "NetImg error: %s ", imageUrl.c_str());
        showPanel();
        return;
    }
    picture->setHitArea(this);
    picture->setAnchorPoint(Vec2(0.5f, 0.5f));
    addChild(picture, 10, kPictureTag);
    picture->setEventsEnabled(true);
    picture->setPressZoomEnabled(false);
    picture->setClickCallback([this](NetImgButton*) { fadeOutAndHide(); });
    picture->setPosition(size.width * 0.5f, size.height * 0.5f);
    // The picture may have its result before anyone listens, so its state is asked here; only one
    // still loading depends on the event. Until then the panel is hidden and its children take no
    // input, which onImageEvent gives back.
    if (picture->isLoading()) {
        switchLoading(true, kLoadingSeconds);
        setVisible(false);
        setImageEventsEnabled(false);
        listenForImage();
        return;
    }
    if (picture->getState() == NewsNetImage::kFailed) {
        openLink();
        return;
    }
    listenForImage();
    showPanel();
}

void NewsImagePanel::listenForImage()
{
    // One listener serves the panel for its whole life, so a further addImage does not add
    // another.
    if (m_imageListener != nullptr)
        return;
    if (DirectorServices* director = getDirectorServices())
        m_imageListener = director->getEventDispatcher()->addCustomEventListener(
            director->getOpenGLView(), NewsNetImage::kImageEvent, [this](EventCustom* event) { onImageEvent(event); });
}

void NewsImagePanel::onImageEvent(EventCustom* event)
{
    // Every picture reports to every panel: this one heeds its own only.
    NewsNetImage* picture = getPicture();
    if (picture == nullptr || event->getUserData() != static_cast<void*>(picture))
        return;
    // The waiting view goes for either result, before the panel shows or the link opens.
    switchLoading(false, 0);
    if (picture->getState() == NewsNetImage::kShown) {
        setVisible(true);
        setImageEventsEnabled(true);
        showPanel();
    } else if (picture->getState() == NewsNetImage::kFailed) {
        openLink();
    }
}

void NewsImagePanel::setImageEventsEnabled(bool enabled)
{
    // The cast passes over a tag that has no child yet or a child that takes no events.
    for (int tag : {kPictureTag, kCloseTag}) {
        if (auto* child = dynamic_cast<EventBaseNode*>(getChildByTag(tag)))
            child->setEventsEnabled(enabled);
    }
}

void NewsImagePanel::openLink()
{
    if (m_link.empty()) {
        // Nothing to show instead: the panel goes rather than stay unseen.
        hidePanel();
        return;
    }
    // A copy, so that the theme suffix is never added to m_link itself.
    std::string address = m_link;
    if (SkinDataBase::getInstance()->getCurSkin() != 1)
        address += kNightTheme;
    if (ApplicationProtocol* application = ApplicationProtocol::getRunning())
        application->openURL(address);
    fadeOutAndHide();
}

void NewsImagePanel::fadeOutAndHide()
{
    // A press on the picture, a press on the panel and a failed load can all lead here; only the
    // first starts the animation.
    if (m_closing)
        return;
    m_closing = true;
    // The backdrop vanishes at once, so only the picture and the button are seen shrinking.
    getBackground()->setOpacity(0);
    runAction(Sequence::createWithTwoActions(ScaleTo::create(kCloseSeconds, kClosedScale),
                                             CallFunc::create([this] { hidePanel(); })));
}

void NewsImagePanel::onTouchEnded(Touch* /*touch*/, Event* event)
{
    fadeOutAndHide();
    event->stopPropagation();
}

void NewsImagePanel::showPanel()
{
    PopuPanelBase::showPanel();
    // The window may have changed size since the panel was made, for instance during loading, so
    // it is centred by the present size; without a view its own size serves.
    const Size window =
        getGLView() != nullptr ? getDirectorServices()->getWinSizeForView(getGLView()) : getContentSize();
    centerInWindow(int(window.width), int(window.height));
}

// Whole-number halves: a width of 801 gives 400, not 400.5.
void NewsImagePanel::centerInWindow(int width, int height) { setPosition(float(width / 2), float(height / 2)); }

void NewsImagePanel::hidePanel()
{
    PopuPanelBase::hidePanel();
    if (m_removing)
        return;
    m_removing = true;
    // Hiding may be called again while the removal is pending, but it is scheduled once. The zero
    // delay leaves it to the action's run, so the panel is not removed inside the button callback
    // that called this.
    runAction(Sequence::createWithTwoActions(DelayTime::create(0), RemoveSelf::create()));
}
