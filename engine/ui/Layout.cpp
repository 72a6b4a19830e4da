/*
 * Draws a container widget with its background, arranges and clips its children, and moves the
 * focus among them. Setters and child changes mostly store values and raise dirty flags; visit()
 * then arranges the children and draws them, inside a stencil shape or between two scissor
 * commands when clipping is on. The scissor box is cached and cut to the clipping parent's box,
 * and the restoring command relies on what the first one saved. Focus requests climb from a child
 * to its parent layouts through findNextFocusedWidget() and descend into nested layouts with the
 * m_isFocusPassing flag.
 */
#include "engine/ui/Layout.h"

#include "engine/core/CurrentGLView.h"
#include "engine/core/DirectorServices.h"
#include "engine/director/Director.h"
#include "engine/renderer/FrameRecord.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/LayerGradient.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/ui/LinearHorizontalLayoutManager.h"
#include "engine/ui/LinearLayoutParameter.h"
#include "engine/ui/LinearVerticalLayoutManager.h"
#include "engine/ui/RelativeLayoutManager.h"
#include "engine/ui/RelativeLayoutParameter.h"
#include "engine/window/GLView.h"

#include <GL/gl.h>

#include <algorithm>
#include <limits>

namespace engine::ui {

namespace {

Vec2 worldCentre(Widget* widget)
{
    const Size& size = widget->getContentSize();
    return widget->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

}  // namespace

Layout::Layout()
{
    // Both commands are members whose callables capture this, so they are set up once here and
    // only get a new z order and view at each visit.
    m_beforeVisitCmdScissor.func = [this](GLView* view) { onBeforeVisitScissor(view); };
    m_afterVisitCmdScissor.func = [this](GLView* view) { onAfterVisitScissor(view); };
    // The box replaces the one in force (it is cut to the clipping parents
    // already).
    m_beforeVisitCmdScissor.describer = [this](FrameRecord& record) {
        const Rect& clip = getClippingRect();
        record.add(clip);
        if (GLView* glView = Director::getInstance()->getOpenGLView())
            record.beginClip(this, glView->scissorPixels(clip.origin.x, clip.origin.y, clip.size.width,
                                                         clip.size.height),
                             false);
    };
    // It puts back what the first step found.
    m_afterVisitCmdScissor.describer = [this](FrameRecord& record) {
        if (Director::getInstance()->getOpenGLView() != nullptr)
            record.endClip(this);
    };
}

Layout::~Layout()
{
    // Balances the retain in setClippingEnabled(); the pointer is null unless stencil clipping is
    // still on.
    if (m_clippingStencil) {
        m_clippingStencil->stopAllActions();
        m_clippingStencil->release();
    }
}

Layout* Layout::create()
{
    auto* layout = new Layout();
    return autoreleasedIf(layout, layout->init());
}

bool Layout::init()
{
    if (!Widget::init())
        return false;
    ignoreContentAdaptWithSize(false);
    setContentSize(Size::ZERO);
    setAnchorPoint(Vec2::ZERO);
    // From behind (the side the focus moves away from) the nearest child
    // takes the focus, when it wraps around the farthest.
    onPassFocusToChild = [this](FocusDirection direction, Widget* previous) {
        // With no widget to measure from, the search returns the first focusable child.
        if (!previous)
            return findNearestChildWidgetIndex(direction, nullptr);
        const Vec2 from = worldCentre(previous);
        const Vec2 centre = worldCentre(this);
        // Moving RIGHT from x 50 into a layout centred at x 200 comes from behind and takes the
        // nearest child. Coming from x 400, as after a wrap around, the farthest child is the
        // leftmost side of the row, so the movement still reads left to right.
        bool fromBehind = true;
        switch (direction) {
        case FocusDirection::RIGHT:
            fromBehind = from.x <= centre.x;
            break;
        case FocusDirection::LEFT:
            fromBehind = from.x >= centre.x;
            break;
        case FocusDirection::UP:
            fromBehind = from.y <= centre.y;
            break;
        case FocusDirection::DOWN:
            fromBehind = from.y >= centre.y;
            break;
        }
        return fromBehind ? findNearestChildWidgetIndex(direction, previous)
                          : findFarthestChildWidgetIndex(direction, previous);
    };
    return true;
}

std::string Layout::getDescription() const { return "Layout"; }

// ---------------------------------------------------------------- children

void Layout::addChild(Node* child)
{
    // A null child gets neutral values here instead of being dereferenced; the call ends in the
    // overload with a tag.
    addChild(child, child ? child->getLocalZOrder() : 0, child ? child->getTag() : INVALID_TAG);
}

void Layout::addChild(Node* child, int localZOrder)
{
    addChild(child, localZOrder, child ? child->getTag() : INVALID_TAG);
}

void Layout::addChild(Node* child, int localZOrder, int tag)
{
    // The parameter is supplied before the child is attached, so the child already carries the
    // kind its layout manager works with.
    if (auto* widget = dynamic_cast<Widget*>(child))
        supplyTheLayoutParameterLackToChild(widget);
    Widget::addChild(child, localZOrder, tag);
    m_doLayoutDirty = true;
}

void Layout::addChild(Node* child, int localZOrder, const std::string& name)
{
    if (auto* widget = dynamic_cast<Widget*>(child))
        supplyTheLayoutParameterLackToChild(widget);
    Widget::addChild(child, localZOrder, name);
    m_doLayoutDirty = true;
}

void Layout::removeChild(Node* child, bool cleanup)
{
    Widget::removeChild(child, cleanup);
    m_doLayoutDirty = true;
}

void Layout::removeAllChildrenWithCleanup(bool cleanup)
{
    Widget::removeAllChildrenWithCleanup(cleanup);
    m_doLayoutDirty = true;
}

void Layout::supplyTheLayoutParameterLackToChild(Widget* child)
{
    // The casts fail for a missing parameter and also for one of another kind, so a parameter left
    // from an earlier layout type is replaced, together with its margins. An absolute layout
    // leaves whatever the child has.
    switch (m_layoutType) {
    case Type::VERTICAL:
    case Type::HORIZONTAL:
        if (!dynamic_cast<LinearLayoutParameter*>(child->getLayoutParameter()))
            child->setLayoutParameter(LinearLayoutParameter::create());
        break;
    case Type::RELATIVE:
        if (!dynamic_cast<RelativeLayoutParameter*>(child->getLayoutParameter()))
            child->setLayoutParameter(RelativeLayoutParameter::create());
        break;
    case Type::ABSOLUTE:
        break;
    }
}

// ---------------------------------------------------------------- layout pass

void Layout::setLayoutType(Type type)
{
    m_layoutType = type;
    // Children added under the former type may carry the wrong kind of parameter, so each child
    // widget is checked again.
    const Vector<Node*>& children = getChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        if (auto* widget = dynamic_cast<Widget*>(children.at(i)))
            supplyTheLayoutParameterLackToChild(widget);
    }
    m_doLayoutDirty = true;
}

// Picks the manager for the current type. Null means that the children stay where they were put,
// which doLayout() accepts for an absolute layout.
LayoutManager* Layout::createLayoutManager()
{
    switch (m_layoutType) {
    case Type::VERTICAL:
        return LinearVerticalLayoutManager::create();
    case Type::HORIZONTAL:
        return LinearHorizontalLayoutManager::create();
    case Type::RELATIVE:
        return RelativeLayoutManager::create();
    case Type::ABSOLUTE:
        break;
    }
    return nullptr;
}

void Layout::doLayout()
{
    if (!m_doLayoutDirty)
        return;
    // The children are sorted first because the manager walks them through getChildren(), in the
    // order they have at that moment.
    sortAllChildren();
    if (LayoutManager* manager = createLayoutManager())
        manager->doLayout(this);
    // Lowered only after the manager has run, so a request raised while it moves the children does
    // not cause another pass at the next draw.
    m_doLayoutDirty = false;
}

void Layout::forceDoLayout() { doLayout(); }

// Recursive over nested layouts. In a vertical layout, a child of 100 x 40 with margins of 5 on
// each side and one of 80 x 30 without margins count as 110 x 50 and 80 x 30, which gives 110 x
// 80. Children that are not widgets are not counted.
Size Layout::getLayoutAccumulatedSize() const
{
    Size total;
    const Vector<Node*>& children = getChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        auto* widget = dynamic_cast<Widget*>(children.at(i));
        if (!widget)
            continue;
        auto* layout = dynamic_cast<Layout*>(widget);
        Size size = layout ? layout->getLayoutAccumulatedSize() : widget->getContentSize();
        // The margins come on top of a nested layout's accumulated size too, since they belong to
        // the parameter the child has in this layout.
        if (LayoutParameter* parameter = widget->getLayoutParameter()) {
            const Margin& margin = parameter->getMargin();
            size.width += margin.left + margin.right;
            size.height += margin.top + margin.bottom;
        }
        switch (m_layoutType) {
        case Type::VERTICAL:
            total.width = std::max(total.width, size.width);
            total.height += size.height;
            break;
        case Type::HORIZONTAL:
            total.width += size.width;
            total.height = std::max(total.height, size.height);
            break;
        // Absolute and relative layouts have no direction to add up along, so the largest child
        // counts on both axes.
        default:
            total.width = std::max(total.width, size.width);
            total.height = std::max(total.height, size.height);
            break;
        }
    }
    return total;
}

// ---------------------------------------------------------------- life and drawing

void Layout::onEnter()
{
    Widget::onEnter();
    // The stencil is not a child of the layout, so enter, exit, camera mask and view changes do
    // not reach it by themselves and are passed on by hand.
    if (m_clippingStencil)
        m_clippingStencil->onEnter();
    // Sizes and parents may have changed while the layout was outside the running scene, so both
    // the arrangement and the clipping box are worked out again.
    m_doLayoutDirty = true;
    m_clippingRectDirty = true;
}

void Layout::onExit()
{
    Widget::onExit();
    if (m_clippingStencil)
        m_clippingStencil->onExit();
}

void Layout::setCameraMask(unsigned short mask, bool applyChildren)
{
    Widget::setCameraMask(mask, applyChildren);
    if (m_clippingStencil)
        m_clippingStencil->setCameraMask(mask, applyChildren);
}

void Layout::setGLView(GLView* view)
{
    Widget::setGLView(view);
    if (m_clippingStencil)
        m_clippingStencil->setGLView(view);
}

void Layout::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    // A hidden layout returns before doLayout(), so its dirty flag stays up and the children are
    // arranged at the first visible draw.
    if (!m_visible)
        return;
    // Renderers and children must have their final sizes and places before drawing commands are
    // recorded, whichever kind of clipping follows.
    adaptRenderers();
    doLayout();
    if (!m_clippingEnabled) {
        ProtectedNode::visit(renderer, parentTransform, parentFlags);
        return;
    }
    switch (m_clippingType) {
    case ClippingType::STENCIL:
        stencilClippingVisit(renderer, parentTransform, parentFlags);
        break;
    case ClippingType::SCISSOR:
        scissorClippingVisit(renderer, parentTransform, parentFlags);
        break;
    }
}

void Layout::stencilClippingVisit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    // The flags worked out here go to both the stencil and the children, so that both follow the
    // same transform changes.
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    m_director->pushMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
    m_director->loadMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW, m_modelViewTransform);

    GLView* view = m_glView ? m_glView : getCurrentGLView();
    // begin() and end() enclose the visit of the children and get the same view and global z
    // order; the matrix push and pop enclose all of it.
    m_stencilClipping.begin(renderer, view, m_globalZOrder, m_clippingStencil, m_modelViewTransform, flags);
    visitChildrenAndSelf(renderer, flags);
    m_stencilClipping.end(renderer, view, m_globalZOrder);
    m_director->popMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
}

// Queues the children's commands between two scissor commands. Nothing is sent to OpenGL here: the
// box is applied and put back when the renderer runs the two callables.
void Layout::scissorClippingVisit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    // The box moves with the layout and with everything above it.
    if ((parentFlags & (FLAGS_TRANSFORM_DIRTY | FLAGS_CONTENT_SIZE_DIRTY)) || m_transformUpdated)
        m_clippingRectDirty = true;
    // The layout's own view wins; without one the current view is used.
    GLView* view = m_glView ? m_glView : getCurrentGLView();
    m_beforeVisitCmdScissor.init(m_globalZOrder, view);
    renderer->addCommand(&m_beforeVisitCmdScissor);
    ProtectedNode::visit(renderer, parentTransform, parentFlags);
    m_afterVisitCmdScissor.init(m_globalZOrder, view);
    renderer->addCommand(&m_afterVisitCmdScissor);
}

void Layout::onBeforeVisitScissor(GLView* /*view*/)
{
    // The widget family clips through the main window's view.
    GLView* glView = Director::getInstance()->getOpenGLView();
    if (!glView)
        return;
    // The state is saved per layout, so nested scissor layouts each put back what they found, the
    // inner one first.
    m_scissorOldState = glView->isScissorEnabled();
    if (!m_scissorOldState)
        glEnable(GL_SCISSOR_TEST);
    // The previous box must be read before the new one is set, as onAfterVisitScissor() has no
    // other source for it.
    m_clippingOldRect = glView->getScissorRect();
    const Rect& clippingRect = getClippingRect();
    if (!m_clippingOldRect.equals(clippingRect))
        glView->setScissorInPoints(clippingRect.origin.x, clippingRect.origin.y, clippingRect.size.width,
                                   clippingRect.size.height);
}

void Layout::onAfterVisitScissor(GLView* /*view*/)
{
    GLView* glView = Director::getInstance()->getOpenGLView();
    if (!glView)
        return;
    // If the test was on before, an outer box was in force and is restored, unless it equals this
    // layout's box and was never replaced. If the test was off, switching it off is enough and the
    // box is left as it is.
    if (m_scissorOldState) {
        if (!m_clippingOldRect.equals(m_clippingRect))
            glView->setScissorInPoints(m_clippingOldRect.origin.x, m_clippingOldRect.origin.y,
                                       m_clippingOldRect.size.width, m_clippingOldRect.size.height);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

// ---------------------------------------------------------------- clipping

void Layout::setClippingEnabled(bool enabled)
{
    // Without this early return, enabling twice would create a second stencil and lose the first
    // one while it is still retained.
    if (enabled == m_clippingEnabled)
        return;
    m_clippingEnabled = enabled;
    // Scissor clipping needs no node of its own, so the flag alone switches it.
    if (m_clippingType != ClippingType::STENCIL)
        return;
    if (enabled) {
        m_clippingStencil = DrawNode::create();
        // The layout holds this reference itself, until clipping is switched off or the layout is
        // destroyed.
        m_clippingStencil->retain();
        m_clippingStencil->setGLView(m_glView);
        // A stencil made while the layout is running missed its onEnter() and gets it now;
        // otherwise the layout's own onEnter() passes it on later.
        if (m_running)
            m_clippingStencil->onEnter();
        // Has to come last: setStencilClippingSize() does nothing until the enabled flag and the
        // stencil are both set.
        setStencilClippingSize(m_contentSize);
    } else {
        if (m_running)
            m_clippingStencil->onExit();
        m_clippingStencil->release();
        m_clippingStencil = nullptr;
    }
}

void Layout::setClippingType(ClippingType type)
{
    if (type == m_clippingType)
        return;
    const bool enabled = m_clippingEnabled;
    // Clipping is switched off while the old type is still set, because setClippingEnabled() looks
    // at the type to decide whether there is a stencil to release. Switching on again then builds
    // what the new type needs.
    setClippingEnabled(false);
    m_clippingType = type;
    setClippingEnabled(enabled);
}

void Layout::setStencilClippingSize(const Size& size)
{
    if (!m_clippingEnabled || m_clippingType != ClippingType::STENCIL || !m_clippingStencil)
        return;
    // Shapes add up in a draw node, so the old rectangle is cleared first; otherwise a shrunken
    // layout would still clip to its former, larger box.
    m_clippingStencil->clear();
    m_clippingStencil->drawSolidRect(Vec2::ZERO, Vec2(size.width, size.height), Color4F(0, 1, 0, 1));
}

const Rect& Layout::getClippingRect()
{
    if (!m_clippingRectDirty)
        return m_clippingRect;

    const Vec2 anchor = getAnchorPoint();
    const Vec2 worldPosition = convertToWorldSpaceAR(Vec2::ZERO);
    const AffineTransform toWorld = getNodeToWorldAffineTransform();
    // A content size of 200 x 100 at a scale of 0.5 gives 100 x 50. With the anchor (0.5, 0.5) at
    // the world position (300, 200), the box starts at (250, 175).
    const float width = m_contentSize.width * toWorld.a;
    const float height = m_contentSize.height * toWorld.d;
    const float x = worldPosition.x - width * anchor.x;
    const float y = worldPosition.y - height * anchor.y;

    m_clippingParent = nullptr;
    // Looks only through an unbroken chain of Layout parents: layouts that do not clip are passed
    // over, and the first parent that is not a layout ends the search.
    for (Node* parent = getParent(); parent; parent = parent->getParent()) {
        auto* layout = dynamic_cast<Layout*>(parent);
        if (!layout)
            break;
        if (layout->isClippingEnabled()) {
            m_clippingParent = layout;
            break;
        }
    }

    if (!m_clippingParent) {
        m_clippingRect = Rect(x, y, width, height);
    } else {
        // The call refreshes the parent's box if it is dirty, and that box is already cut to the
        // parents further up, so one intersection is enough here.
        const Rect bounds = m_clippingParent->getClippingRect();
        float finalX = x;
        float finalY = y;
        float finalWidth = width;
        float finalHeight = height;
        if (x < bounds.origin.x) {
            finalX = bounds.origin.x;
            finalWidth -= bounds.origin.x - x;
        }
        // Measured from the left edge after its cut. A box from 10 to 110 within bounds from 30 to
        // 90 first becomes x 30 and width 80, then runs over by 20 and ends with width 60.
        const float rightOver = finalX + finalWidth - bounds.getMaxX();
        if (rightOver > 0)
            finalWidth -= rightOver;
        // Measured from the uncut y and height, so the cuts at the top and at the bottom are
        // independent and can simply be subtracted one after the other.
        const float topOver = y + height - bounds.getMaxY();
        if (topOver > 0)
            finalHeight -= topOver;
        if (y < bounds.origin.y) {
            finalY = bounds.origin.y;
            finalHeight -= bounds.origin.y - y;
        }
        // A box wholly outside its parent's would get a negative size; zero makes it clip
        // everything away.
        m_clippingRect = Rect(finalX, finalY, std::max(0.0f, finalWidth), std::max(0.0f, finalHeight));
    }
    m_clippingRectDirty = false;
    return m_clippingRect;
}

// ---------------------------------------------------------------- sizes and backgrounds

void Layout::onSizeChanged()
{
    // Whatever depends on the content size is brought up to date here: the stencil shape, the
    // arrangement, the clipping box and the background nodes.
    Widget::onSizeChanged();
    setStencilClippingSize(m_contentSize);
    m_doLayoutDirty = true;
    m_clippingRectDirty = true;
    updateBackGroundImageSize();
    if (m_colorRender)
        m_colorRender->setContentSize(m_contentSize);
    if (m_gradientRender)
        m_gradientRender->setContentSize(m_contentSize);
}

void Layout::addBackGroundImage()
{
    m_backGroundImage = Scale9Sprite::create();
    m_backGroundImage->setNineSliceMode(false);
    // At z order -1 the image lies above the colour or gradient, which is added at -2. As a
    // protected child it is kept apart from getChildren(), so it is neither arranged nor given the
    // focus.
    addProtectedChild(m_backGroundImage, -1, -1);
    m_backGroundImage->setPosition(Vec2(m_contentSize.width / 2, m_contentSize.height / 2));
}

void Layout::setBackGroundImage(const std::string& fileName, TextureResType type)
{
    if (fileName.empty())
        return;
    if (!m_backGroundImage) {
        addBackGroundImage();
        // The mode may have been chosen before there was an image, so the stored setting is
        // applied to the new sprite.
        m_backGroundImage->setNineSliceMode(m_backGroundScale9Enabled);
    }
    m_backGroundImageFileName = fileName;
    m_bgImageTexType = type;
    if (type == TextureResType::LOCAL)
        m_backGroundImage->setTexture(fileName);
    else
        m_backGroundImage->setSpriteFrame(fileName);
    // Read before updateBackGroundImageSize() can stretch the sprite to the layout; this is the
    // size to which an image without scale9 returns.
    m_backGroundImageTextureSize = m_backGroundImage->getContentSize();
    // Insets set while there was no image, or while scale9 was off, were only stored and take
    // effect here.
    if (m_backGroundScale9Enabled)
        m_backGroundImage->setCapInsets(m_backGroundImageCapInsets);
    updateBackGroundImageSize();
    updateBackGroundImageRGBA();
}

void Layout::updateBackGroundImageSize()
{
    if (!m_backGroundImage)
        return;
    // The image is centred in both modes. In a layout of 400 x 300 a plain image of 64 x 64 keeps
    // its size at (200, 150), while a scale9 image is stretched to 400 x 300.
    m_backGroundImage->setPosition(Vec2(m_contentSize.width / 2, m_contentSize.height / 2));
    m_backGroundImage->setContentSize(m_backGroundScale9Enabled ? m_contentSize : m_backGroundImageTextureSize);
}

void Layout::setBackGroundImageCapInsets(const Rect& capInsets)
{
    m_backGroundImageCapInsets = capInsets;
    if (m_backGroundImage && m_backGroundScale9Enabled)
        m_backGroundImage->setCapInsets(capInsets);
}

void Layout::setBackGroundImageScale9Enabled(bool enabled)
{
    if (enabled == m_backGroundScale9Enabled)
        return;
    m_backGroundScale9Enabled = enabled;
    // With no image only the setting is kept, for setBackGroundImage() to apply.
    if (!m_backGroundImage)
        return;
    m_backGroundImage->setNineSliceMode(enabled);
    if (enabled)
        m_backGroundImage->setCapInsets(m_backGroundImageCapInsets);
    updateBackGroundImageSize();
}

void Layout::setBackGroundImageColor(const Color3B& color)
{
    m_backGroundImageColor = color;
    updateBackGroundImageRGBA();
}

void Layout::setBackGroundImageOpacity(uint8_t opacity)
{
    m_backGroundImageOpacity = opacity;
    updateBackGroundImageRGBA();
}

void Layout::updateBackGroundImageRGBA()
{
    // Colour and opacity are kept in the members, so they can be set before the image exists and
    // survive its removal.
    if (!m_backGroundImage)
        return;
    m_backGroundImage->setColor(m_backGroundImageColor);
    m_backGroundImage->setOpacity(m_backGroundImageOpacity);
}

void Layout::removeBackGroundImage()
{
    if (!m_backGroundImage)
        return;
    removeProtectedChild(m_backGroundImage);
    m_backGroundImage = nullptr;
    // With an empty name a clone of this layout gets no image either, since setBackGroundImage()
    // ignores empty names.
    m_backGroundImageFileName.clear();
    m_backGroundImageTextureSize = Size::ZERO;
}

void Layout::setBackGroundColorType(BackGroundColorType type)
{
    if (type == m_colorType)
        return;
    // Colour and gradient exclude each other: the old node is removed and its pointer cleared
    // before the new one is made, so at most one of the two exists.
    if (m_colorRender) {
        removeProtectedChild(m_colorRender);
        m_colorRender = nullptr;
    }
    if (m_gradientRender) {
        removeProtectedChild(m_gradientRender);
        m_gradientRender = nullptr;
    }
    m_colorType = type;
    switch (m_colorType) {
    case BackGroundColorType::SOLID:
        m_colorRender = LayerColor::create();
        // The new node starts from the stored values, so the colour setters may be called before
        // or after the type is chosen.
        m_colorRender->setContentSize(m_contentSize);
        m_colorRender->setOpacity(m_colorOpacity);
        m_colorRender->setColor(m_color);
        addProtectedChild(m_colorRender, -2, -1);
        break;
    case BackGroundColorType::GRADIENT:
        m_gradientRender = LayerGradient::create();
        m_gradientRender->setContentSize(m_contentSize);
        m_gradientRender->setOpacity(m_colorOpacity);
        m_gradientRender->setStartColor(m_startColor);
        m_gradientRender->setEndColor(m_endColor);
        m_gradientRender->setVector(m_alongVector);
        addProtectedChild(m_gradientRender, -2, -1);
        break;
    case BackGroundColorType::NONE:
        break;
    }
}

void Layout::setBackGroundColor(const Color3B& color)
{
    m_color = color;
    if (m_colorRender)
        m_colorRender->setColor(color);
}

void Layout::setBackGroundColor(const Color3B& startColor, const Color3B& endColor)
{
    m_startColor = startColor;
    m_endColor = endColor;
    if (m_gradientRender) {
        m_gradientRender->setStartColor(startColor);
        m_gradientRender->setEndColor(endColor);
    }
}

void Layout::setBackGroundColorOpacity(uint8_t opacity)
{
    m_colorOpacity = opacity;
    if (m_colorRender)
        m_colorRender->setOpacity(opacity);
    if (m_gradientRender)
        m_gradientRender->setOpacity(opacity);
}

void Layout::setBackGroundColorVector(const Vec2& vector)
{
    m_alongVector = vector;
    if (m_gradientRender)
        m_gradientRender->setVector(vector);
}

// ---------------------------------------------------------------- cloning

Widget* Layout::createCloneInstance() { return Layout::create(); }

void Layout::copySpecialProperties(Widget* model)
{
    auto* layout = dynamic_cast<Layout*>(model);
    if (!layout)
        return;
    // The scale9 mode goes first, so that the image is created in the right mode and its size
    // follows from it.
    setBackGroundImageScale9Enabled(layout->m_backGroundScale9Enabled);
    setBackGroundImage(layout->m_backGroundImageFileName, layout->m_bgImageTexType);
    setBackGroundImageCapInsets(layout->m_backGroundImageCapInsets);
    setBackGroundImageColor(layout->m_backGroundImageColor);
    setBackGroundImageOpacity(layout->m_backGroundImageOpacity);
    setBackGroundColorType(layout->m_colorType);
    setBackGroundColor(layout->m_color);
    setBackGroundColor(layout->m_startColor, layout->m_endColor);
    setBackGroundColorOpacity(layout->m_colorOpacity);
    setBackGroundColorVector(layout->m_alongVector);
    setLayoutType(layout->getLayoutType());
    // The type is copied before clipping is enabled, so a clone that clips by scissor does not
    // build a stencil only to drop it.
    setClippingType(layout->m_clippingType);
    setClippingEnabled(layout->m_clippingEnabled);
    m_loopFocus = layout->m_loopFocus;
    m_passFocusToChild = layout->m_passFocusToChild;
    m_isInterceptTouch = layout->m_isInterceptTouch;
}

// ---------------------------------------------------------------- focus

bool Layout::isFocusableChild(Node* child) const
{
    auto* widget = dynamic_cast<Widget*>(child);
    // The cast also rejects plain nodes and null, and callers rely on this test before they use
    // static_cast to Widget.
    return widget && widget->isVisible() && widget->isEnabled() && widget->isFocusEnabled();
}

// Climbs from the widget until it meets a node directly under this layout, so a widget deep inside
// a nested layout yields the index of the child that contains it. The result is -1 when the widget
// is null or lies elsewhere.
int Layout::childIndexHolding(Widget* widget) const
{
    const Vector<Node*>& children = getChildren();
    for (Node* node = widget; node; node = node->getParent()) {
        if (node->getParent() == this) {
            for (size_t i = 0; i < children.size(); ++i) {
                if (children.at(i) == node)
                    return int(i);
            }
        }
    }
    return -1;
}

namespace {

// The distance of the point to the widget's centre; a layout with focusable
// children counts by its nearest (or farthest) one.
float focusDistance(const Vec2& point, Widget* widget, bool nearest)
{
    if (auto* layout = dynamic_cast<Layout*>(widget)) {
        const Vector<Node*>& children = layout->getChildren();
        // Tracks whether any child qualified, because a distance of 0 is a valid result; a layout
        // without focusable children is measured by its own centre.
        bool found = false;
        float best = 0;
        for (size_t i = 0; i < children.size(); ++i) {
            auto* child = dynamic_cast<Widget*>(children.at(i));
            if (!child || !child->isVisible() || !child->isEnabled() || !child->isFocusEnabled())
                continue;
            const float distance = focusDistance(point, child, nearest);
            if (!found || (nearest ? distance < best : distance > best))
                best = distance;
            found = true;
        }
        if (found)
            return best;
    }
    return point.distance(worldCentre(widget));
}

}  // namespace

int Layout::findChildIndexByDistance(Widget* baseWidget, bool nearest)
{
    const Vector<Node*>& children = getChildren();
    int bestIndex = -1;
    float best = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        if (!isFocusableChild(children.at(i)))
            continue;
        if (!baseWidget)
            return int(i);
        const float distance = focusDistance(worldCentre(baseWidget), static_cast<Widget*>(children.at(i)), nearest);
        // The comparison is strict, so of several children at the same distance the one with the
        // lowest index is chosen.
        if (bestIndex < 0 || (nearest ? distance < best : distance > best)) {
            best = distance;
            bestIndex = int(i);
        }
    }
    return bestIndex;
}

int Layout::findNearestChildWidgetIndex(FocusDirection /*direction*/, Widget* baseWidget)
{
    return findChildIndexByDistance(baseWidget, true);
}

int Layout::findFarthestChildWidgetIndex(FocusDirection /*direction*/, Widget* baseWidget)
{
    return findChildIndexByDistance(baseWidget, false);
}

// The index must be in range and belong to a focusable child, as both callers check. A plain
// widget gets the focus event here; a nested layout is marked as being handed the focus and
// decides for itself, so no event is sent for it at this point.
Widget* Layout::focusChildAt(int index, FocusDirection direction, Widget* current)
{
    auto* child = static_cast<Widget*>(getChildren().at(size_t(index)));
    if (auto* layout = dynamic_cast<Layout*>(child)) {
        layout->m_isFocusPassing = true;
        return layout->findNextFocusedWidget(direction, current);
    }
    dispatchFocusEvent(current, child);
    return child;
}

Widget* Layout::passFocusToChild(FocusDirection direction, Widget* current)
{
    const int index = onPassFocusToChild ? onPassFocusToChild(direction, current) : -1;
    // onPassFocusToChild is public and can be replaced or emptied, so its answer is checked for
    // range and focusability before use.
    if (index < 0 || size_t(index) >= getChildren().size() || !isFocusableChild(getChildren().at(size_t(index)))) {
        // Nothing inside takes it: the layout keeps the focus itself.
        dispatchFocusEvent(current, this);
        return this;
    }
    return focusChildAt(index, direction, current);
}

// Without a layout above, the focus stays on the current widget and no event is sent.
Widget* Layout::askParentForFocus(FocusDirection direction, Widget* current)
{
    if (auto* parent = dynamic_cast<Layout*>(getParent()))
        return parent->findNextFocusedWidget(direction, current);
    return current;
}

// Steps through the siblings, skipping those that cannot take the focus. With four children, loop
// focus and a start at index 3, a step of 1 tries 0, 1 and 2; without loop focus it leaves the
// range at once and asks the parent.
Widget* Layout::moveFocusAmongChildren(FocusDirection direction, Widget* current, int step)
{
    const int start = childIndexHolding(current);
    const int count = int(getChildren().size());
    if (start < 0)
        return askParentForFocus(direction, current);
    int index = start;
    // One try fewer than there are children, so the search ends before it comes back to the start,
    // even when it wraps.
    for (int tried = 1; tried < count; ++tried) {
        index += step;
        if (index < 0 || index >= count) {
            if (!m_loopFocus)
                return askParentForFocus(direction, current);
            index = index < 0 ? count - 1 : 0;
        }
        if (isFocusableChild(getChildren().at(size_t(index))))
            return focusChildAt(index, direction, current);
    }
    // No sibling could take the focus: a looping layout keeps it where it is, any other hands the
    // request upwards.
    return m_loopFocus ? current : askParentForFocus(direction, current);
}

Widget* Layout::findNextFocusedWidget(FocusDirection direction, Widget* current)
{
    // A callback for this direction takes precedence over the layout's own rules.
    if (Widget* chosen = nextFocusedByCallback(direction))
        return chosen;

    if (m_isFocusPassing || isFocused()) {
        // The flag holds for a single request, so it is remembered and lowered before anything
        // else runs; left up, a later request from a child would be taken for a handover from the
        // parent.
        const bool passedIn = m_isFocusPassing;
        m_isFocusPassing = false;
        if (m_passFocusToChild)
            return passFocusToChild(direction, current);
        if (passedIn) {
            dispatchFocusEvent(current, this);
            return this;
        }
        // The layout itself held the focus and does not pass it inwards, so its parent continues
        // the search with this layout as the current widget.
        return askParentForFocus(direction, this);
    }

    // Here the request came up from a child. Only directions along the layout's axis move among
    // the siblings, LEFT and UP towards lower indices; the others go to the parent, as do all
    // directions in absolute and relative layouts.
    switch (m_layoutType) {
    case Type::HORIZONTAL:
        if (direction == FocusDirection::LEFT)
            return moveFocusAmongChildren(direction, current, -1);
        if (direction == FocusDirection::RIGHT)
            return moveFocusAmongChildren(direction, current, 1);
        break;
    case Type::VERTICAL:
        if (direction == FocusDirection::UP)
            return moveFocusAmongChildren(direction, current, -1);
        if (direction == FocusDirection::DOWN)
            return moveFocusAmongChildren(direction, current, 1);
        break;
    default:
        break;
    }
    return askParentForFocus(direction, current);
}

}  // namespace engine::ui
