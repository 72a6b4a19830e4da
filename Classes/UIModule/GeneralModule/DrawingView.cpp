/*
 * Draws a view and its children between two clip commands. visit queues the command that sets the
 * scissor box, then the children with the view's own drawing among them, then the command that
 * ends the clip. These run later in the frame, so the box is worked out when the command runs and
 * not during the visit. Each command has a describer as well, which writes down what its run
 * depends on.
 */
#include "Classes/UIModule/GeneralModule/DrawingView.h"

#include "engine/core/DirectorServices.h"
#include "engine/renderer/FrameRecord.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/ChildrenVisit.h"

#include <algorithm>

using namespace engine;

DrawingView* DrawingView::create()
{
    auto* view = new DrawingView();
    view->init();
    view->autorelease();
    return view;
}

DrawingView::DrawingView()
    : m_drawCommand([this] { onDraw(m_drawTransform, m_drawFlags); },
                    [this](FrameRecord& record) { record.add(m_drawTransform); })
{
    m_beginClip.func = [this](GLView*) { onBeginClip(); };
    m_endClip.func = [this](GLView*) { onEndClip(); };
    // Written down, an unchanged view lets its frame go undrawn.
    m_beginClip.describer = [this](FrameRecord& record) {
        // The flag is recorded even when clipping is off, so switching it changes the description.
        record.add(m_clippingEnabled);
        if (m_clippingEnabled) {
            const Rect frame = clipFrame();
            record.add(frame);
            describeScissorClip(drawingGLView(), this, frame, record);
        }
    };
    m_endClip.describer = [this](FrameRecord& record) {
        record.add(m_clippingEnabled);
        if (m_clippingEnabled)
            describeScissorClipEnd(drawingGLView(), this, record);
    };
}

DrawingView::~DrawingView() = default;

void DrawingView::setViewSize(int width, int height)
{
    setContentSize(Size(float(width), float(height)));
}

// Empty here, so a plain container shows only its children.
void DrawingView::onDraw(const Mat4& /*transform*/, uint32_t /*flags*/) {}

GLView* DrawingView::drawingGLView() const
{
    if (GLView* view = getGLView())
        return view;
    return m_director != nullptr ? m_director->getOpenGLView() : nullptr;
}

void DrawingView::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    // Leaves before the matrix is pushed and the begin command is queued, so both pairs stay
    // matched.
    if (!isVisible())
        return;
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    m_director->pushMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
    m_director->loadMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW, m_modelViewTransform);
    m_beginClip.init(getGlobalZOrder(), getGLView());
    renderer->addCommand(&m_beginClip);
    visitChildrenAroundDraw(this, renderer, m_modelViewTransform, flags);
    m_endClip.init(getGlobalZOrder(), getGLView());
    renderer->addCommand(&m_endClip);
    m_director->popMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
}

void DrawingView::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    m_drawTransform = transform;
    m_drawFlags = flags;
    m_drawCommand.queue(renderer, getGlobalZOrder(), getGLView());
}

Rect DrawingView::clipFrame() const
{
    const Size& size = getContentSize();
    Rect frame = screenRectOf(this, size);
    if (m_clearLeft <= 0 || size.width <= 0)
        return frame;
    // In screen units: the view may be drawn scaled.
    const float cut = std::min(frame.size.width, frame.size.width * m_clearLeft / size.width);
    frame.origin.x += cut;
    frame.size.width -= cut;
    return frame;
}

void DrawingView::onBeginClip()
{
    // The outer box and the restore flag are filled in here and read back by onEndClip, so the two
    // must run as a pair with the clipping flag unchanged between them.
    if (m_clippingEnabled)
        beginScissorClip(drawingGLView(), clipFrame(), m_outerScissor, m_restoreScissor);
}

void DrawingView::onEndClip()
{
    if (m_clippingEnabled)
        endScissorClip(drawingGLView(), m_outerScissor, m_restoreScissor);
}
