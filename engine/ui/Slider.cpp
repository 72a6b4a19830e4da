/*
 * Turns a press or drag along a bar into a whole value between 0 and a maximum, and draws the bar,
 * its filled part and the ball to match. The touch handlers convert the finger's point with
 * getPercentWithBallPos, hand the result to setPercent and then raise events; setPercent itself
 * raises none. Loading bar pictures, resizing and switching nine slices mark the bars dirty, and
 * adaptRenderers, run by Widget::visit before drawing, stretches them, refreshes m_barLength and
 * applies the value again. Until that visit m_barLength still holds the old width, which is 0 for
 * a new slider.
 */
#include "engine/ui/Slider.h"

#include "engine/core/Touch.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/ui/Helper.h"

namespace engine::ui {

namespace {

// Loads a picture into the sprite by file or by sprite-frame name.
void loadInto(Sprite* sprite, const std::string& name, Widget::TextureResType type)
{
    // LOCAL means a file name; the other types are looked up as a sprite-frame name.
    if (type == Widget::TextureResType::LOCAL)
        sprite->setTexture(name);
    else
        sprite->setSpriteFrame(name);
}

}  // namespace

Slider::Slider() { setTouchEnabled(true); }

Slider* Slider::create()
{
    auto* slider = new Slider();
    // init runs after construction has finished, so its virtual call to initRenderer reaches the
    // slider's version.
    return autoreleasedIf(slider, slider->init());
}

std::string Slider::getDescription() const { return "Slider"; }

// Builds the parts that the rest of the class uses without null checks. Widget::init calls this
// before it sets the bright state and the size mode, since both reach into these renderers.
void Slider::initRenderer()
{
    m_barRenderer = Scale9Sprite::create();
    m_progressBarRenderer = Scale9Sprite::create();
    // Both bars begin as plain pictures, in step with m_scale9Enabled being false at first.
    m_barRenderer->setNineSliceMode(false);
    m_progressBarRenderer->setNineSliceMode(false);
    // Anchored at the middle of its left edge, so a change of width moves the right end while the
    // left end stays at the start of the bar.
    m_progressBarRenderer->setAnchorPoint(Vec2(0, 0.5f));
    addProtectedChild(m_barRenderer, -2, -1);
    addProtectedChild(m_progressBarRenderer, -2, -1);

    m_slidBallNormalRenderer = Sprite::create();
    m_slidBallPressedRenderer = Sprite::create();
    m_slidBallPressedRenderer->setVisible(false);
    m_slidBallDisabledRenderer = Sprite::create();
    m_slidBallDisabledRenderer->setVisible(false);
    // The three ball pictures share one parent node. setPercent moves that node alone, and the
    // press states choose which picture is visible without touching the position.
    m_slidBallRenderer = Node::create();
    m_slidBallRenderer->addChild(m_slidBallNormalRenderer);
    m_slidBallRenderer->addChild(m_slidBallPressedRenderer);
    m_slidBallRenderer->addChild(m_slidBallDisabledRenderer);
    m_slidBallRenderer->setCascadeColorEnabled(true);
    m_slidBallRenderer->setCascadeOpacityEnabled(true);
    // A higher z order than the two bars, which keeps the ball in front of them.
    addProtectedChild(m_slidBallRenderer, -1, -1);
}

// ---------------------------------------------------------------- pictures

void Slider::loadBarTexture(const std::string& fileName, TextureResType type)
{
    m_textureFile = fileName;
    m_barTexType = type;
    if (!fileName.empty())
        loadInto(m_barRenderer, fileName, type);
    // A slider given no size takes the bar's.
    if (!m_ignoreSize && m_customSize.equals(Size::ZERO))
        m_customSize = m_barRenderer->getContentSize();
    // Runs even for an empty name: the picture stays, but its measures are read again and both
    // bars are marked dirty.
    setupBarTexture();
}

// Takes over the measures of the bar's present picture. loadBarTexture and copySpecialProperties
// both end here, so a picture that arrived by name and one copied from another slider are treated
// alike.
void Slider::setupBarTexture()
{
    updateChildrenDisplayedRGBA();
    m_barRendererAdaptDirty = true;
    m_progressBarRendererDirty = true;
    // The bar's picture decides the slider's size while the size follows the content; otherwise
    // m_customSize stays in force.
    updateContentSizeWithTextureSize(m_barRenderer->getContentSize());
    m_barTextureSize = m_barRenderer->getContentSize();
    // The whole picture's rectangle and size are kept because setCapInsetsBarRenderer has to
    // restore them before it sets the slices.
    m_originalBarRect = m_barRenderer->getTextureRect();
}

void Slider::loadProgressBarTexture(const std::string& fileName, TextureResType type)
{
    m_progressBarTextureFile = fileName;
    m_progressBarTexType = type;
    if (!fileName.empty())
        loadInto(m_progressBarRenderer, fileName, type);
    setupProgressBarTexture();
}

// Records the progress picture's full size and rectangle. setPercent later cuts the renderer's own
// rectangle down, so the full width has to be remembered here for its fraction to be taken from.
void Slider::setupProgressBarTexture()
{
    updateChildrenDisplayedRGBA();
    m_progressBarRenderer->setAnchorPoint(Vec2(0, 0.5f));
    m_progressBarTextureSize = m_progressBarRenderer->getContentSize();
    m_originalProgressBarRect = m_progressBarRenderer->getTextureRect();
    m_progressBarRendererDirty = true;
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                                  TextureResType type)
{
    loadSlidBallTextureNormal(normal, type);
    loadSlidBallTexturePressed(pressed, type);
    loadSlidBallTextureDisabled(disabled, type);
}

void Slider::loadSlidBallTextureNormal(const std::string& normal, TextureResType type)
{
    m_slidBallNormalTextureFile = normal;
    m_ballNTexType = type;
    // An empty name initialises the sprite afresh instead of loading, which drops the former
    // picture.
    if (normal.empty())
        m_slidBallNormalRenderer->init();
    else
        loadInto(m_slidBallNormalRenderer, normal, type);
    updateChildrenDisplayedRGBA();
}

void Slider::loadSlidBallTexturePressed(const std::string& pressed, TextureResType type)
{
    m_slidBallPressedTextureFile = pressed;
    m_ballPTexType = type;
    // The press handler reads this flag to choose between swapping pictures and enlarging the
    // normal one.
    m_isSliderBallPressedTextureLoaded = !pressed.empty();
    if (pressed.empty())
        m_slidBallPressedRenderer->init();
    else
        loadInto(m_slidBallPressedRenderer, pressed, type);
    updateChildrenDisplayedRGBA();
}

void Slider::loadSlidBallTextureDisabled(const std::string& disabled, TextureResType type)
{
    m_slidBallDisabledTextureFile = disabled;
    m_ballDTexType = type;
    // Without a disabled picture the normal one is shown in grey, as this flag tells
    // onPressStateChangedToDisabled.
    m_isSliderBallDisabledTexturedLoaded = !disabled.empty();
    if (disabled.empty())
        m_slidBallDisabledRenderer->init();
    else
        loadInto(m_slidBallDisabledRenderer, disabled, type);
    updateChildrenDisplayedRGBA();
}

// The three sprite-frame overloads change the sprite alone. The remembered names, types and loaded
// flags stay as they were, so copySpecialProperties carries those over separately.
void Slider::loadSlidBallTextureNormal(SpriteFrame* normal)
{
    m_slidBallNormalRenderer->setSpriteFrame(normal);
    updateChildrenDisplayedRGBA();
}

void Slider::loadSlidBallTexturePressed(SpriteFrame* pressed)
{
    m_slidBallPressedRenderer->setSpriteFrame(pressed);
    updateChildrenDisplayedRGBA();
}

void Slider::loadSlidBallTextureDisabled(SpriteFrame* disabled)
{
    m_slidBallDisabledRenderer->setSpriteFrame(disabled);
    updateChildrenDisplayedRGBA();
}

// ---------------------------------------------------------------- nine slices

void Slider::setScale9Enabled(bool enabled)
{
    if (enabled == m_scale9Enabled)
        return;
    // Set before the calls below: ignoreContentAdaptWithSize refuses true while this flag is on,
    // so restoring the earlier mode works only once it is off.
    m_scale9Enabled = enabled;
    m_barRenderer->setNineSliceMode(enabled);
    m_progressBarRenderer->setNineSliceMode(enabled);
    if (m_scale9Enabled) {
        const bool ignoreBefore = m_ignoreSize;
        ignoreContentAdaptWithSize(false);
        // The call above has just stored false here, so the mode from before the switch is written
        // back for the later return.
        m_prevIgnoreSize = ignoreBefore;
    } else {
        ignoreContentAdaptWithSize(m_prevIgnoreSize);
    }
    // The setters stored the insets without applying them while the mode was off, so they are run
    // again now that it may be on.
    setCapInsetsBarRenderer(m_capInsetsBarRenderer);
    setCapInsetProgressBarRenderer(m_capInsetsProgressBarRenderer);
    m_barRendererAdaptDirty = true;
    m_progressBarRendererDirty = true;
}

void Slider::setCapInsetsBarRenderer(const Rect& capInsets)
{
    // Kept even while nine slices are off, so that setScale9Enabled can apply the insets later.
    m_capInsetsBarRenderer = Helper::restrictCapInsetRect(capInsets, m_barRenderer->getContentSize());
    if (!m_scale9Enabled)
        return;
    m_barRenderer->setTextureRect(m_originalBarRect, m_barRenderer->isTextureRectRotated(), m_barTextureSize);
    m_barRenderer->setCapInsets(m_capInsetsBarRenderer);
}

void Slider::setCapInsetProgressBarRenderer(const Rect& capInsets)
{
    m_capInsetsProgressBarRenderer = Helper::restrictCapInsetRect(capInsets, m_progressBarRenderer->getContentSize());
    if (!m_scale9Enabled)
        return;
    // In plain mode setPercent leaves the renderer showing just the filled part of the picture.
    // The whole rectangle is put back first, so that the slices are cut from the full picture.
    m_progressBarRenderer->setTextureRect(m_originalProgressBarRect, m_progressBarRenderer->isTextureRectRotated(),
                                          m_progressBarTextureSize);
    m_progressBarRenderer->setCapInsets(m_capInsetsProgressBarRenderer);
}

void Slider::ignoreContentAdaptWithSize(bool ignore)
{
    // Nine slices stretch to a size of the slider's own, so following the picture's size is
    // refused and nothing changes.
    if (m_scale9Enabled && ignore)
        return;
    Widget::ignoreContentAdaptWithSize(ignore);
    // Remembered for the moment nine slices are switched off again.
    m_prevIgnoreSize = ignore;
}

Node* Slider::getVirtualRenderer() { return m_barRenderer; }

// The bar alone sets the natural size; the ball may stand out beyond it without making the slider
// larger.
Size Slider::getVirtualRendererSize() const { return m_barRenderer->getContentSize(); }

// ---------------------------------------------------------------- value

void Slider::setPercent(int percent)
{
    if (percent > m_maxPercent)
        percent = m_maxPercent;
    // Tested after the maximum, so a negative maximum still ends in 0.
    if (percent < 0)
        percent = 0;
    m_percent = percent;
    // Without a positive maximum the ball stays at the left end.
    const float fraction = m_maxPercent > 0 ? float(double(percent) / m_maxPercent) : 0.0f;
    const float distance = m_barLength * fraction;
    m_slidBallRenderer->setPosition(Vec2(distance, m_contentSize.height * 0.5f));
    if (m_scale9Enabled) {
        // Nine slices keep the whole picture and are laid out at the filled width.
        m_progressBarRenderer->setPreferredSize(Size(distance, m_contentSize.height));
    } else {
        Rect rect = m_progressBarRenderer->getTextureRect();
        // A plain picture is cut, not squeezed. A picture 80 wide on a bar 200 long is scaled by
        // 2.5; at a fraction of 0.25 it shows 20 of its width, drawn 50 long, which ends where the
        // ball stands.
        rect.size.width = m_progressBarTextureSize.width * fraction;
        m_progressBarRenderer->setTextureRect(rect, m_progressBarRenderer->isTextureRectRotated(), rect.size);
    }
}

int Slider::getPercentWithBallPos(const Vec2& point) const
{
    // No length yet, as before the first visit: return early rather than divide by zero.
    if (m_barLength <= 0)
        return 0;
    Vec3 hit(0, 0, 0);
    // Calls the base version by name because the slider's own hitTest does not fill in the point.
    // The answer is ignored, since a drag may leave the slider. Without a camera the point stays
    // at zero and the value is 0.
    Widget::hitTest(point, m_hittedByCamera, &hit);
    const float value = hit.x / m_barLength * float(m_maxPercent);
    // Far beyond either end: the ends, without overflowing the integer.
    if (value <= 0)
        return 0;
    if (value >= float(m_maxPercent))
        return m_maxPercent;
    // The fraction is dropped: with a maximum of 100, a point at 51 on a bar 200 long gives 25.5,
    // so 25.
    return int(value);
}

// Accepts a point on the ball's normal picture or on the bar. The ball is tested for itself
// because it can stand out beyond the bar, and each rectangle is tested in its renderer's own
// space, so a scale or offset counts. The hit point is left unfilled.
bool Slider::hitTest(const Vec2& point, const Camera* camera, Vec3* /*hitPoint*/) const
{
    for (const Node* renderer : {static_cast<const Node*>(m_slidBallNormalRenderer),
                                 static_cast<const Node*>(m_barRenderer)}) {
        const Rect rect(Vec2::ZERO, renderer->getContentSize());
        if (isScreenPointInRect(point, camera, renderer->getWorldToNodeTransform(), rect, nullptr))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------- touches and events

bool Slider::onTouchBegan(Touch* touch, Event* event)
{
    // Comes first because it fills in m_hitted, m_touchBeganPosition and m_hittedByCamera, which
    // the lines below depend on. The widget's own touch listeners therefore hear of the press
    // before the value jumps to the finger.
    const bool claimed = Widget::onTouchBegan(touch, event);
    if (m_hitted) {
        setPercent(getPercentWithBallPos(m_touchBeganPosition));
        percentChangedEvent(EventType::ON_SLIDEBALL_DOWN);
    }
    return claimed;
}

// Does not call Widget::onTouchMoved, so the highlight set at the press stays on wherever the
// finger goes, and parents and plain touch listeners hear nothing of the move.
void Slider::onTouchMoved(Touch* touch, Event* /*event*/)
{
    m_touchMovePosition = touch->getLocation();
    setPercent(getPercentWithBallPos(m_touchMovePosition));
    percentChangedEvent(EventType::ON_PERCENTAGE_CHANGED);
}

void Slider::onTouchEnded(Touch* touch, Event* event)
{
    // As the highlight was not dropped during the drag, lifting the finger beside the slider still
    // counts as a release, not as a cancel. The value stays as the last move set it.
    Widget::onTouchEnded(touch, event);
    percentChangedEvent(EventType::ON_PERCENTAGE_CHANGED);
    percentChangedEvent(EventType::ON_SLIDEBALL_UP);
}

void Slider::onTouchCancelled(Touch* touch, Event* event)
{
    Widget::onTouchCancelled(touch, event);
    percentChangedEvent(EventType::ON_SLIDEBALL_CANCEL);
}

void Slider::addEventListenerSlider(Ref* target, SliderSelector selector)
{
    m_sliderEventListener = target;
    m_sliderEventSelector = selector;
}

// Tells the member-callback listener, then the slider callback, then the general event callback.
// The first hears the same event type for every cause; the second can tell a press, a change, a
// release and a cancel apart.
void Slider::percentChangedEvent(EventType type)
{
    // A handler may drop the last other reference to the slider, so it is held until all three
    // calls are done.
    retain();
    if (m_sliderEventListener && m_sliderEventSelector)
        (m_sliderEventListener->*m_sliderEventSelector)(this, SliderEventType::SLIDER_PERCENTCHANGED);
    if (m_sliderEventCallback)
        m_sliderEventCallback(this, type);
    if (m_eventCallback)
        m_eventCallback(this, 0);
    release();
}

// ---------------------------------------------------------------- sizes

void Slider::onSizeChanged()
{
    // The base class lets child widgets follow the new size. The slider's own renderers wait for
    // adaptRenderers, so several size changes in one frame cost one adaptation.
    Widget::onSizeChanged();
    m_barRendererAdaptDirty = true;
    m_progressBarRendererDirty = true;
}

void Slider::adaptRenderers()
{
    // The bar goes first because it refreshes m_barLength, which the progress bar's pass reads
    // through setPercent.
    if (m_barRendererAdaptDirty) {
        barRendererScaleChangedWithSize();
        m_barRendererAdaptDirty = false;
    }
    if (m_progressBarRendererDirty) {
        progressBarRendererScaleChangedWithSize();
        m_progressBarRendererDirty = false;
    }
}

// Fits the bar picture to the slider's size. In plain mode a picture of 100 by 10 on a slider of
// 300 by 20 is scaled by 3 and by 2.
void Slider::barRendererScaleChangedWithSize()
{
    m_barLength = m_contentSize.width;
    if (m_unifySize) {
        m_barRenderer->setPreferredSize(m_contentSize);
    } else if (m_ignoreSize) {
        // Here the slider has taken the picture's size, so no stretching is needed.
        m_barRenderer->setScale(1.0f);
    } else if (m_scale9Enabled) {
        m_barRenderer->setPreferredSize(m_contentSize);
        // Clears a scale left from plain mode, which would otherwise multiply the preferred size.
        m_barRenderer->setScale(1.0f);
    } else if (m_barTextureSize.width <= 0 || m_barTextureSize.height <= 0) {
        // No picture, or one without area: dividing by its size is avoided.
        m_barRenderer->setScale(1.0f);
    } else {
        m_barRenderer->setScaleX(m_contentSize.width / m_barTextureSize.width);
        m_barRenderer->setScaleY(m_contentSize.height / m_barTextureSize.height);
    }
    m_barRenderer->setPosition(Vec2(m_contentSize.width / 2, m_contentSize.height / 2));
    // The length may have changed, so the same value now belongs at another place.
    setPercent(m_percent);
}

// Stretches the progress picture to the full slider, as if the value were at its maximum;
// setPercent at the end then cuts it to the filled part. The scale comes from the remembered full
// size, not from the renderer's cut rectangle, so it does not depend on the value.
void Slider::progressBarRendererScaleChangedWithSize()
{
    const bool textureHasArea = m_progressBarTextureSize.width > 0 && m_progressBarTextureSize.height > 0;
    if (m_unifySize) {
        m_progressBarRenderer->setPreferredSize(m_contentSize);
    } else if (!m_ignoreSize) {
        if (m_scale9Enabled) {
            m_progressBarRenderer->setPreferredSize(m_contentSize);
            m_progressBarRenderer->setScale(1.0f);
        } else if (!textureHasArea) {
            m_progressBarRenderer->setScale(1.0f);
            return;
        } else {
            m_progressBarRenderer->setScaleX(m_contentSize.width / m_progressBarTextureSize.width);
            m_progressBarRenderer->setScaleY(m_contentSize.height / m_progressBarTextureSize.height);
        }
    } else if (!m_scale9Enabled) {
        // An empty progress picture is not scaled.
        if (textureHasArea) {
            // Even when the slider takes its size from the bar's picture, the progress picture may
            // differ from that size and is scaled to match it.
            m_progressBarRenderer->setScaleX(m_contentSize.width / m_progressBarTextureSize.width);
            m_progressBarRenderer->setScaleY(m_contentSize.height / m_progressBarTextureSize.height);
        }
    }
    m_progressBarRenderer->setPosition(Vec2(0, m_contentSize.height / 2));
    setPercent(m_percent);
}

// ---------------------------------------------------------------- looks

void Slider::onPressStateChangedToNormal()
{
    m_slidBallNormalRenderer->setVisible(true);
    m_slidBallPressedRenderer->setVisible(false);
    m_slidBallDisabledRenderer->setVisible(false);
    // Undoes the grey drawing that the disabled state may have left.
    m_slidBallNormalRenderer->setGLProgramState(getNormalGLProgramState(m_slidBallNormalRenderer->getTexture()));
    // Takes back the enlargement of a press without a pressed picture.
    m_slidBallNormalRenderer->setScale(m_sliderBallNormalTextureScaleX, m_sliderBallNormalTextureScaleY);
}

void Slider::onPressStateChangedToPressed()
{
    m_slidBallNormalRenderer->setGLProgramState(getNormalGLProgramState(m_slidBallNormalRenderer->getTexture()));
    if (!m_isSliderBallPressedTextureLoaded) {
        // The zoom is added, not multiplied: a scale of 1 with the default zoom of 0.1 gives 1.1.
        m_slidBallNormalRenderer->setScale(m_sliderBallNormalTextureScaleX + m_zoomScale,
                                           m_sliderBallNormalTextureScaleY + m_zoomScale);
    } else {
        m_slidBallNormalRenderer->setVisible(false);
        m_slidBallPressedRenderer->setVisible(true);
        m_slidBallDisabledRenderer->setVisible(false);
    }
}

void Slider::onPressStateChangedToDisabled()
{
    if (!m_isSliderBallDisabledTexturedLoaded) {
        m_slidBallNormalRenderer->setGLProgramState(getGrayGLProgramState(m_slidBallNormalRenderer->getTexture()));
        m_slidBallNormalRenderer->setVisible(true);
    } else {
        m_slidBallNormalRenderer->setVisible(false);
        m_slidBallDisabledRenderer->setVisible(true);
    }
    // A slider may be disabled in the middle of a press, so the enlargement is removed here as
    // well.
    m_slidBallNormalRenderer->setScale(m_sliderBallNormalTextureScaleX, m_sliderBallNormalTextureScaleY);
    m_slidBallPressedRenderer->setVisible(false);
}

// ---------------------------------------------------------------- cloning

Widget* Slider::createCloneInstance() { return Slider::create(); }

void Slider::copySpecialProperties(Widget* model)
{
    auto* slider = dynamic_cast<Slider*>(model);
    if (!slider)
        return;
    m_prevIgnoreSize = slider->m_prevIgnoreSize;
    // Goes through the setter, so that both renderers of this slider change mode before the
    // pictures arrive.
    setScale9Enabled(slider->m_scale9Enabled);

    // The pictures are copied from the model's renderers, not loaded again by name, so those set
    // without a name are copied too. The setup call after each copy reads the new measures.
    slider->m_barRenderer->copyTo(m_barRenderer);
    setupBarTexture();
    slider->m_progressBarRenderer->copyTo(m_progressBarRenderer);
    setupProgressBarTexture();
    loadSlidBallTextureNormal(slider->m_slidBallNormalRenderer->getSpriteFrame());
    loadSlidBallTexturePressed(slider->m_slidBallPressedRenderer->getSpriteFrame());
    loadSlidBallTextureDisabled(slider->m_slidBallDisabledRenderer->getSpriteFrame());
    // Clamped against this slider's maximum before that is taken over.
    setPercent(slider->getPercent());
    m_maxPercent = slider->m_maxPercent;

    m_textureFile = slider->m_textureFile;
    m_barTexType = slider->m_barTexType;
    m_progressBarTextureFile = slider->m_progressBarTextureFile;
    m_progressBarTexType = slider->m_progressBarTexType;
    m_slidBallNormalTextureFile = slider->m_slidBallNormalTextureFile;
    m_ballNTexType = slider->m_ballNTexType;
    m_slidBallPressedTextureFile = slider->m_slidBallPressedTextureFile;
    m_ballPTexType = slider->m_ballPTexType;
    m_slidBallDisabledTextureFile = slider->m_slidBallDisabledTextureFile;
    m_ballDTexType = slider->m_ballDTexType;
    m_isSliderBallPressedTextureLoaded = slider->m_isSliderBallPressedTextureLoaded;
    m_isSliderBallDisabledTexturedLoaded = slider->m_isSliderBallDisabledTexturedLoaded;
    // The listener is shared, not cloned: it hears from both sliders and can tell them apart by
    // the sender.
    m_sliderEventListener = slider->m_sliderEventListener;
    m_sliderEventSelector = slider->m_sliderEventSelector;
    m_sliderEventCallback = slider->m_sliderEventCallback;
    m_eventCallback = slider->m_eventCallback;
}

}  // namespace engine::ui
