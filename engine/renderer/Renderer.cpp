/*
 * Collects the commands of a window's frame, sorts them and turns them into GL calls. addCommand
 * puts a command into the queue on top of the group stack; render draws the queues at once or,
 * while a frame is held, stores them as a piece. endFrame writes the held pieces into a record,
 * compares it with the last one and draws nothing, some boxes or the whole window. Triangles
 * gather in shared stores and are drawn in batches, which flush ends before other drawing. Pieces
 * must be counted in the same order when described and when drawn.
 */
#define GL_GLEXT_PROTOTYPES
#include "engine/renderer/Renderer.h"

#include "engine/core/DirectorServices.h"
#include "engine/core/Log.h"
#include "engine/core/Rect.h"
#include "engine/renderer/BatchCommand.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/FrameBuffer.h"
#include "engine/renderer/FrameDamage.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/renderer/GroupCommandManager.h"
#include "engine/renderer/ScissorLimit.h"
#include "engine/renderer/StateBlock.h"
#include "engine/renderer/TrianglesCommand.h"
#include "engine/renderer/Vertex.h"
#include "engine/renderer/ViewCamera.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace engine {

namespace {

constexpr size_t kQueuedTrianglesReserved = 64;
constexpr size_t kBatchesReserved = 500;

}  // namespace

// Queue 0 and its entry at the bottom of the group stack exist from the start, so addCommand and
// render can use them without a check. The vertex, index and slot stores get their full size here.
Renderer::Renderer()
    : m_verts(VBO_SIZE),
      m_indices(INDEX_VBO_SIZE),
      m_batches(kBatchesReserved),
      m_vertexSlots(VBO_SIZE),
      m_groupCommandManager(new GroupCommandManager(this))
{
    m_commandGroupStack.push_back(0);
    m_renderGroups.emplace_back();
    m_queuedTriangleCommands.reserve(kQueuedTrianglesReserved);
}

Renderer::~Renderer()
{
    // Group commands may outlive the renderer and still give their ids back.
    m_groupCommandManager->forgetRenderer();
    m_groupCommandManager->release();
    // The kept picture goes with the renderer: the window's default frame
    // buffer is the window's own again.
    if (m_glView)
        experimental::FrameBuffer::setWindowSurface(m_glView, 0);
    if (m_buffersVBO[0])
        glDeleteBuffers(3, m_buffersVBO);
}

void Renderer::initGLView(GLView* view)
{
    m_glView = view;
    // The buffers are made once, even if a view is set again: [0] takes the vertices, [1] the
    // indices and [2] the texture slot of each vertex.
    if (!m_buffersVBO[0])
        glGenBuffers(3, m_buffersVBO);
    m_batchOrder.setTextureLimit(TextureSlots::unitsOffered());
    m_glViewAssigned = true;
}

void Renderer::addCommand(RenderCommand* command)
{
    queueFor(m_commandGroupStack.back()).push_back(command);
}

// Until the matching popGroup, new commands go into this queue instead of the one below it on the
// stack.
void Renderer::pushGroup(int renderQueueID)
{
    m_commandGroupStack.push_back(renderQueueID);
}

void Renderer::popGroup()
{
    // Queue 0 stays at the bottom.
    if (m_commandGroupStack.size() > 1)
        m_commandGroupStack.pop_back();
}

int Renderer::createRenderQueue()
{
    m_renderGroups.emplace_back();
    // The id is the queue's place in the list: with only queue 0 present, the new queue gets id 1.
    return int(m_renderGroups.size()) - 1;
}

RenderQueue& Renderer::queueFor(int renderQueueID)
{
    // An id handed out by another window's renderer is made here too, so
    // its commands are drawn where its group command stands.
    if (renderQueueID < 0)
        renderQueueID = 0;
    while (size_t(renderQueueID) >= m_renderGroups.size())
        m_renderGroups.emplace_back();
    return m_renderGroups[size_t(renderQueueID)];
}

void Renderer::render()
{
    // A held pass is sorted now, and its queues are swapped into the piece rather than copied.
    // Each eye's projection is saved with them, because the pass is drawn later, when the director
    // may have other matrices loaded.
    if (m_holding) {
        HeldPiece pass;
        for (RenderQueue& queue : m_renderGroups)
            queue.sort();
        pass.queues.swap(m_renderGroups);
        // The swap left this list empty. It gets its old length back so that queue ids handed out
        // earlier still find a queue.
        m_renderGroups.resize(pass.queues.size());
        DirectorServices* director = getDirectorServices();
        for (int eye = 0; eye < GLProgram::MULTI_VIEW_COUNT; ++eye)
            pass.projections[eye] = director->getProjectionMatrixForView(m_glView, size_t(eye));
        m_held.push_back(std::move(pass));
        clean();
        return;
    }
    m_isRendering = true;
    if (m_glViewAssigned) {
        for (RenderQueue& queue : m_renderGroups)
            queue.sort();
        // Drawing starts from queue 0 alone; other queues are reached through group commands.
        // Listing 0 as being visited stops a group that points back at it.
        m_visitingQueues.assign(1, 0);
        visitRenderQueue(m_renderGroups[0]);
        m_visitingQueues.clear();
    }
    clean();
    m_isRendering = false;
}

void Renderer::beginFrame(bool held)
{
    m_inFrame = true;
    // The visit that follows counts its own checks, whether or not the frame
    // it makes is drawn.
    m_visibilityChecks = 0;
    m_holding = m_glViewAssigned;
    m_cameraPassHeld = false;
    // Held pieces only point at commands, and the coming visit may initialise those again, so the
    // last frame's pieces are dropped before it starts.
    m_held.clear();
    m_lastHeld.clear();
    m_lastSources.clear();
    glGetIntegerv(GL_VIEWPORT, m_frameViewport);
    // With nothing held yet, submitHeld only clears the window and the frame buffers here. The
    // passes that follow are then drawn by render as they come.
    if (m_holding && !held) {
        m_holding = false;
        drawIntoWindow();
        submitHeld();
    }
    if (!m_holding)
        forgetLastFrame();
}

void Renderer::beginCameraPass()
{
    if (!m_holding)
        return;
    // One camera pass can be held. A second visit may initialise the same commands again and so
    // change what the held pieces point at, which is why the first pass is drawn before the second
    // begins.
    if (m_cameraPassHeld) {
        // From here on the frame goes to GL as it comes: it equals no other.
        m_holding = false;
        drawIntoWindow();
        submitHeld();
        m_held.clear();
        forgetLastFrame();
    }
    m_cameraPassHeld = true;
}

void Renderer::runStep(CustomCommand* step)
{
    // A held step keeps its place among the passes and runs in submitHeld. It is stored by
    // pointer, so it has to live as long as the held pieces do.
    if (m_holding) {
        HeldPiece piece;
        piece.step = step;
        m_held.push_back(std::move(piece));
        return;
    }
    // Triangles queued before the step must also be drawn before it.
    flush();
    step->execute();
}

// Returns whether the frame drew anything. A frame that was not held has already gone to GL, so
// for it the answer depends only on whether a view was assigned.
bool Renderer::endFrame()
{
    if (!m_inFrame)
        return false;
    m_inFrame = false;
    if (!m_holding)
        return m_glViewAssigned;
    m_holding = false;
    m_frameRecord.clear();
    describeHeld(m_frameRecord);
    // An equal frame draws nothing, but its commands and record still replace the old ones, since
    // a later redrawRecoloured looks commands up by this frame's addresses.
    if (m_lastDrawnShown && m_frameRecord.sameAs(m_lastDrawn)) {
        keepHeld();
        m_lastDrawn.swap(m_frameRecord);
        return false;
    }
    const bool drawn = submitChanges();
    keepHeld();
    m_lastDrawn.swap(m_frameRecord);
    m_lastDrawnShown = true;
    return drawn;
}

// m_lastSources[i] is the command or step behind piece i of the record, so callers must swap
// m_frameRecord into m_lastDrawn along with this call.
void Renderer::keepHeld()
{
    m_lastHeld.swap(m_held);
    m_held.clear();
    m_lastSources.swap(m_pieceSources);
}

// Redraws only the pixels of the given commands from the last frame's pieces, without a new visit.
// It needs a last frame that was shown and is still in the kept picture. Each REFUSED is returned
// before a box has been drawn.
Renderer::Recoloured Renderer::redrawRecoloured(const std::vector<const void*>& commands)
{
    if (m_inFrame || !m_lastDrawnShown || !m_keptHoldsLast || m_lastHeld.empty())
        return Recoloured::REFUSED;
    const PixelBox window = surfaceBox();
    std::vector<PixelBox> boxes;
    std::vector<size_t> pieces;
    if (!boxesOf(commands, boxes, pieces))
        return Recoloured::REFUSED;
    // A command whose vertices changed in place (a label's new digits) may
    // now reach pixels it did not: those are drawn too.
    std::vector<FrameRecord> now(pieces.size());
    for (size_t at = 0; at < pieces.size(); ++at) {
        if (!describeNow(m_lastSources[pieces[at]], now[at]))
            return Recoloured::REFUSED;
        const PixelBox box = now[at].pieces()[0].area.clippedTo(window);
        if (!box.empty())
            boxes.push_back(box);
    }
    if (boxes.empty())
        return Recoloured::NOTHING_TO_DRAW;
    if (!m_kept.bind(window.x1, window.y1))
        return Recoloured::REFUSED;
    // A fresh picture does not hold the last frame, so a few boxes could not complete it. Clearing
    // m_keptHoldsLast makes the next submitChanges start from the whole window.
    if (m_kept.isFresh()) {
        m_keptHoldsLast = false;
        m_kept.unbind();
        return Recoloured::REFUSED;
    }
    experimental::FrameBuffer::setWindowSurface(m_glView, m_kept.getName());
    boxes = FrameDamage::joined(std::move(boxes));
    // The record takes each piece as it is drawn now, so that the next
    // frame draws it again only if it changes again; one it cannot take
    // (its pixels or size changed) matches nothing any more.
    for (size_t at = 0; at < pieces.size(); ++at) {
        if (!m_lastDrawn.takePiece(pieces[at], now[at]))
            m_lastDrawn.spoilPiece(pieces[at], now[at].pieces()[0].area);
    }
    // The last frame's commands and record stand in for a new frame's.
    m_held.swap(m_lastHeld);
    m_frameRecord.swap(m_lastDrawn);
    drawBoxes(boxes);
    m_held.swap(m_lastHeld);
    m_frameRecord.swap(m_lastDrawn);
    m_drawnBoxes = boxes;
    m_kept.show(m_windowKeepsFrames ? boxes : std::vector<PixelBox>{window});
    return Recoloured::DRAWN;
}

// A command can stand in several pieces, and each adds its index. A piece outside the window adds
// no box but keeps its index, so its record is still updated. After a false result both lists may
// be partly filled.
bool Renderer::boxesOf(const std::vector<const void*>& commands, std::vector<PixelBox>& boxes,
                       std::vector<size_t>& pieces) const
{
    const PixelBox window = surfaceBox();
    for (const void* command : commands) {
        bool found = false;
        for (size_t index = 0; index < m_lastSources.size() && index < m_lastDrawn.pieces().size(); ++index) {
            if (m_lastSources[index] != command)
                continue;
            const FrameRecord::Piece& piece = m_lastDrawn.pieces()[index];
            if (!piece.areaKnown)
                return false;
            const PixelBox box = piece.area.clippedTo(window);
            if (!box.empty())
                boxes.push_back(box);
            pieces.push_back(index);
            found = true;
        }
        if (!found)
            return false;
    }
    return true;
}

// Finds the command by address in the last frame's passes and describes the first place where it
// stands. Steps are in no queue, so for them the result is false and the redraw is refused.
bool Renderer::describeNow(const void* command, FrameRecord& record) const
{
    for (const HeldPiece& pass : m_lastHeld) {
        for (const RenderQueue& queue : pass.queues) {
            for (const auto& list : drawLists()) {
                const std::vector<RenderCommand*>& listed = queue.getSubQueue(list.first);
                const auto found = std::find(listed.begin(), listed.end(), command);
                if (found == listed.end())
                    continue;
                // Written down as the last frame did, but for the clip in
                // force there: the area can only be wider.
                record.clear();
                record.setProjection(pass.projections[0]);
                record.pushViewport(m_frameViewport);
                record.beginPiece();
                const bool described = (*found)->describe(record);
                record.endPiece();
                return described && record.pieces()[0].areaKnown;
            }
        }
    }
    return false;
}

std::vector<PixelBox> Renderer::recolouredBoxes(const std::vector<const void*>& commands) const
{
    std::vector<PixelBox> boxes;
    std::vector<size_t> pieces;
    // Each command is asked for on its own, because boxesOf fails as a whole when one command is
    // missing.
    for (const void* command : commands) {
        // A command of another window's frame, or of none, has no box here.
        std::vector<PixelBox> own;
        if (boxesOf({command}, own, pieces))
            boxes.insert(boxes.end(), own.begin(), own.end());
    }
    return FrameDamage::joined(std::move(boxes));
}

void Renderer::setSurfaceSize(int width, int height)
{
    m_surfaceSize[0] = width;
    m_surfaceSize[1] = height;
}

PixelBox Renderer::surfaceBox() const
{
    // Until a surface size is set, the frame's viewport gives the box, measured from 0: a viewport
    // at 10, 20 of 300 by 200 gives 0, 0, 310, 220.
    if (m_surfaceSize[0] > 0 && m_surfaceSize[1] > 0)
        return {0, 0, m_surfaceSize[0], m_surfaceSize[1]};
    return {0, 0, m_frameViewport[0] + m_frameViewport[2], m_frameViewport[1] + m_frameViewport[3]};
}

// Points drawing at the window's own frame buffer. The kept picture misses what is drawn from here
// on, so it no longer counts as the last frame, and the whole surface counts as drawn.
void Renderer::drawIntoWindow()
{
    experimental::FrameBuffer::setWindowSurface(m_glView, 0);
    m_keptHoldsLast = false;
    m_drawnBoxes.assign(1, surfaceBox());
}

bool Renderer::submitChanges()
{
    const PixelBox window = surfaceBox();
    if (!m_kept.bind(window.x1, window.y1)) {
        drawIntoWindow();
        submitHeld();
        return true;
    }
    experimental::FrameBuffer::setWindowSurface(m_glView, m_kept.getName());
    // The whole window is the default. The difference between two records is enough only while the
    // kept picture still holds the last frame's pixels.
    std::vector<PixelBox> boxes{window};
    if (m_keptHoldsLast && m_lastDrawnShown && !m_kept.isFresh())
        boxes = FrameDamage::between(m_lastDrawn, m_frameRecord, window);
    m_drawnBoxes = boxes;
    m_keptHoldsLast = true;
    // What changed lies outside the window: the picture stays as it is.
    if (boxes.empty()) {
        m_kept.unbind();
        return false;
    }
    if (boxes.size() == 1 && boxes[0] == window)
        submitHeld();
    else
        drawBoxes(boxes);
    // A window that does not keep its earlier frames needs the whole picture shown, even if only
    // one small box was drawn.
    m_kept.show(m_windowKeepsFrames ? boxes : std::vector<PixelBox>{window});
    return true;
}

void Renderer::drawBoxes(const std::vector<PixelBox>& boxes)
{
    // Only boxes small enough to keep are worth their look.
    std::vector<PixelBox> keepable(boxes.size());
    for (size_t at = 0; at < boxes.size(); ++at) {
        if (BoxLooks::fits(boxes[at]))
            keepable[at] = boxes[at];
    }
    const std::vector<uint64_t> looks = m_frameRecord.looksOf(keepable);
    // submitHeld leaves the statistics alone when it is given a box, so they are cleared once here
    // and add up over the boxes.
    clearDrawStats();
    for (size_t at = 0; at < boxes.size(); ++at) {
        // A box whose look was kept earlier is pasted and needs no drawing. A look of 0 is neither
        // pasted nor kept, so such a box is drawn each time.
        if (looks[at] != 0 && m_looks.paste(looks[at], boxes[at]))
            continue;
        submitHeld(&boxes[at]);
        if (looks[at] != 0)
            m_looks.keep(looks[at], boxes[at]);
    }
}

// Has to be called exactly once for each piece, skipped ones included, because the running number
// is what finds the piece's record. Pieces of unknown area, and those marked keepsState, are drawn
// for each box even if they may not touch it.
bool Renderer::drawsNextPiece()
{
    const size_t index = m_nextPiece++;
    if (m_passBox == nullptr || index >= m_frameRecord.pieces().size())
        return true;
    const FrameRecord::Piece& piece = m_frameRecord.pieces()[index];
    return !piece.areaKnown || piece.keepsState || piece.area.meets(*m_passBox);
}

void Renderer::dropFrame()
{
    m_inFrame = false;
    m_holding = false;
    m_held.clear();
    m_lastHeld.clear();
    forgetLastFrame();
}

// With this flag off, endFrame cannot skip the next held frame as equal, submitChanges draws the
// whole window and redrawRecoloured refuses.
void Renderer::forgetLastFrame()
{
    m_lastDrawnShown = false;
}

// Values that act on the whole frame come first, then one piece for each step and command.
// Something that changes the drawing but is not written down would let endFrame take two different
// frames for equal and skip the second.
void Renderer::describeHeld(FrameRecord& record)
{
    m_pieceSources.clear();
    record.add(m_clearColor);
    experimental::FrameBuffer::describeClears(m_glView, record);
    record.add(m_frameViewport);
    record.pushViewport(m_frameViewport);
    record.add(m_isDepthTestFor2D);
    std::vector<int> visiting;
    for (const HeldPiece& piece : m_held) {
        if (piece.step != nullptr) {
            m_pieceSources.push_back(piece.step);
            record.beginPiece();
            if (!piece.step->describe(record))
                record.markIncomparable();
            record.endPiece();
            continue;
        }
        // The projections of all eyes take part in the comparison, but the one set for the pieces
        // that follow is that of eye 0.
        record.add(piece.projections);
        record.setProjection(piece.projections[0]);
        describeQueue(piece.queues, 0, visiting, record);
    }
}

void Renderer::describeQueue(const std::vector<RenderQueue>& queues, int id, std::vector<int>& visiting,
                             FrameRecord& record)
{
    // A queue the pass never filled draws nothing; one that would contain
    // itself is not drawn again.
    if (id < 0 || size_t(id) >= queues.size() || std::find(visiting.begin(), visiting.end(), id) != visiting.end())
        return;
    visiting.push_back(id);
    for (const auto& list : drawLists()) {
        const std::vector<RenderCommand*>& commands = queues[size_t(id)].getSubQueue(list.first);
        if (commands.empty())
            continue;
        // The draw state is part of the record, because the same commands give other pixels under
        // another depth or blend setting.
        record.add(list.second);
        for (const RenderCommand* command : commands) {
            m_pieceSources.push_back(command);
            record.beginPiece();
            if (!command->describe(record))
                record.markIncomparable();
            record.endPiece();
            // The group's own piece comes first and the pieces of its queue follow, just as
            // processRenderCommand counts them. Changing the order in one place alone would pair
            // pieces with the wrong records.
            if (command->getType() == RenderCommand::Type::GROUP_COMMAND)
                describeQueue(queues, static_cast<const GroupCommand*>(command)->getRenderQueueID(), visiting,
                              record);
        }
    }
    visiting.pop_back();
}

void Renderer::submitHeld(const PixelBox* box)
{
    if (box == nullptr) {
        clearDrawStats();
    } else {
        // The scissor test also limits the clear below, so pixels outside the box keep what they
        // had. A box from 10, 20 to 50, 40 becomes glScissor(10, 20, 40, 20).
        ScissorLimit::set(*box);
        glEnable(GL_SCISSOR_TEST);
        glScissor(box->x0, box->y0, box->x1 - box->x0, box->y1 - box->y0);
    }
    m_passBox = box;
    m_nextPiece = 0;
    clear();
    experimental::FrameBuffer::clearAllFBOs(m_glView);
    std::vector<HeldPiece> held;
    // The list is moved out while its pieces run and put back afterwards: drawBoxes submits the
    // same pieces once for each box, and keepHeld stores them for later redraws.
    held.swap(m_held);
    for (HeldPiece& piece : held) {
        if (piece.step == nullptr)
            submitPass(piece);
        else if (drawsNextPiece())
            piece.step->execute();
    }
    held.swap(m_held);
    m_passBox = nullptr;
    if (box != nullptr) {
        glDisable(GL_SCISSOR_TEST);
        ScissorLimit::lift();
    }
}

void Renderer::submitPass(HeldPiece& pass)
{
    DirectorServices* director = getDirectorServices();
    // The pass is drawn with the projections saved in render. Each push is matched by a pop at the
    // end, which leaves the director's matrices as they were.
    for (int eye = 0; eye < GLProgram::MULTI_VIEW_COUNT; ++eye) {
        director->pushProjectionMatrix(m_glView, size_t(eye));
        director->loadProjectionMatrix(m_glView, pass.projections[eye], size_t(eye));
    }
    // The pass's queues stand in for the renderer's own while it is drawn.
    m_renderGroups.swap(pass.queues);
    m_isRendering = true;
    m_visitingQueues.assign(1, 0);
    visitRenderQueue(m_renderGroups[0]);
    m_visitingQueues.clear();
    m_isRendering = false;
    m_renderGroups.swap(pass.queues);
    // The renderer's own list must be at least as long as the pass's, so that ids valid in one are
    // valid in the other.
    if (m_renderGroups.size() < pass.queues.size())
        m_renderGroups.resize(pass.queues.size());
    m_queuedTriangleCommands.clear();
    m_filledVertex = 0;
    m_filledIndex = 0;
    for (int eye = 0; eye < GLProgram::MULTI_VIEW_COUNT; ++eye)
        director->popProjectionMatrix(m_glView, size_t(eye));
}

void Renderer::clean()
{
    for (RenderQueue& queue : m_renderGroups)
        queue.clear();
    m_queuedTriangleCommands.clear();
    m_filledVertex = 0;
    m_filledIndex = 0;
}

void Renderer::clear()
{
    // glClear changes the depth buffer only while depth writing is on, so it is switched on for
    // the clear and off again after it, and the view's record is told.
    glDepthMask(GL_TRUE);
    glClearColor(m_clearColor.r, m_clearColor.g, m_clearColor.b, m_clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDepthMask(GL_FALSE);
    if (RenderState::StateBlock* record = RenderState::StateBlock::getDefaultForView(m_glView))
        record->setDepthWrite(false);
}

void Renderer::setDepthTest(bool enabled)
{
    RenderState::StateBlock* record = RenderState::StateBlock::getDefaultForView(m_glView);
    if (enabled) {
        glClearDepth(1.0);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        if (record) {
            record->setDepthTest(true);
            record->setDepthFunction(GL_LEQUAL);
        }
    } else {
        glDisable(GL_DEPTH_TEST);
        if (record)
            record->setDepthTest(false);
    }
    // drawLists reads this value for the 2D lists; without it, applyDrawState would undo the
    // setting when the next such list is drawn.
    m_isDepthTestFor2D = enabled;
}

bool Renderer::checkVisibility(const Mat4& transform, const Size& size)
{
    ++m_visibilityChecks;
    // Only the main scene under its own default camera is culled.
    ViewCamera* camera = ViewCamera::getVisiting(m_glView);
    if (!camera || !camera->isRunningSceneDefaultCamera())
        return true;

    const float halfWidth = size.width / 2;
    const float halfHeight = size.height / 2;
    // The test follows the node's centre: it is moved into the world, projected to the screen and
    // looked up in a widened rectangle.
    Vec3 center;
    transform.transformVector(halfWidth, halfHeight, 0, 1, &center);
    const Vec2 onScreen = camera->projectGL(center);

    // The node's half extent along each axis widens the visible rectangle.
    const float* m = transform.m;
    // Both signs are tried because a rotation can make the terms cancel. For a 100 by 50 node
    // turned so that m[0] is 0.6 and m[4] is -0.8, the sums are 30 - 20 = 10 and 30 + 20 = 50, so
    // the extent is 50.
    const float extentX = std::max(std::abs(halfWidth * m[0] + halfHeight * m[4]),
                                   std::abs(halfWidth * m[0] - halfHeight * m[4]));
    const float extentY = std::max(std::abs(halfWidth * m[1] + halfHeight * m[5]),
                                   std::abs(halfWidth * m[1] - halfHeight * m[5]));
    DirectorServices* director = getDirectorServices();
    const Vec2 origin = director->getVisibleOrigin();
    const Size visible = director->getVisibleSize();
    // Each side moves out by the extent, hence twice the extent in width: 800 wide at 0 with an
    // extent of 50 becomes 900 wide from -50.
    const Rect widened(origin.x - extentX, origin.y - extentY, visible.width + extentX * 2,
                       visible.height + extentY * 2);
    return widened.containsPoint(onScreen);
}

void Renderer::countImmediateDraw(size_t vertices)
{
    if (Renderer* renderer = getDirectorServices()->getRendererForView(nullptr)) {
        renderer->addDrawnBatches(1);
        renderer->addDrawnVertices(vertices);
    }
}

// GL ties each pointer to the buffer bound to GL_ARRAY_BUFFER at the time of the call, so the
// vertex buffer must be bound first. Colour bytes are normalised: 255 reads as 1.0 in the program.
void Renderer::pointAttribsAtVertices()
{
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, vertices)));
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, colors)));
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, texCoords)));
}

void Renderer::flush()
{
    drawBatchedTriangles();
}

// Sets the switches in GL and then in the view's record, which must agree with GL. Without a
// record, the GL calls still take effect.
void Renderer::applyDrawState(const DrawState& state)
{
    auto enable = [](GLenum capability, bool on) { on ? glEnable(capability) : glDisable(capability); };
    enable(GL_DEPTH_TEST, state.depthTest);
    glDepthMask(state.depthWrite ? GL_TRUE : GL_FALSE);
    enable(GL_BLEND, state.blend);
    enable(GL_CULL_FACE, state.cullFace);
    if (RenderState::StateBlock* record = RenderState::StateBlock::getDefaultForView(m_glView)) {
        record->setDepthTest(state.depthTest);
        record->setDepthWrite(state.depthWrite);
        record->setBlend(state.blend);
        record->setCullFace(state.cullFace);
    }
}

// Gives the lists in drawing order, each with its state. describeQueue, describeNow and
// visitRenderQueue all walk this table, so a change of order reaches the record and the drawing
// together.
std::array<std::pair<RenderQueue::QueueGroup, Renderer::DrawState>, RenderQueue::QUEUE_COUNT> Renderer::drawLists()
    const
{
    const DrawState twoD{m_isDepthTestFor2D, m_isDepthTestFor2D, true, false};
    const DrawState opaque3D{true, true, false, true};
    const DrawState transparent3D{true, false, true, true};
    return {{
        {RenderQueue::GLOBALZ_NEG, twoD},
        {RenderQueue::OPAQUE_3D, opaque3D},
        {RenderQueue::TRANSPARENT_3D, transparent3D},
        {RenderQueue::GLOBALZ_ZERO, twoD},
        {RenderQueue::GLOBALZ_POS, twoD},
    }};
}

void Renderer::visitRenderQueue(RenderQueue& queue)
{
    queue.saveRenderState();

    for (const auto& list : drawLists()) {
        const std::vector<RenderCommand*>& commands = queue.getSubQueue(list.first);
        if (commands.empty())
            continue;
        applyDrawState(list.second);
        for (RenderCommand* command : commands)
            processRenderCommand(command);
        // Triangles still waiting belong to this list. Left until later, they would be drawn under
        // the state of the next one.
        flush();
    }

    // For a group's queue, this hands the outer queue its depth and culling state back before its
    // remaining commands are drawn.
    queue.restoreRenderState(m_glView);
}

void Renderer::processRenderCommand(RenderCommand* command)
{
    // A group's own queue is visited whatever the box: its pieces follow.
    if (!drawsNextPiece() && command->getType() != RenderCommand::Type::GROUP_COMMAND)
        return;
    switch (command->getType()) {
    case RenderCommand::Type::TRIANGLES_COMMAND: {
        auto* triangles = static_cast<TrianglesCommand*>(command);
        const int vertexCount = triangles->getVertexCount();
        const int indexCount = triangles->getIndexCount();
        // The stores hold no more than this; callers split their geometry.
        if (vertexCount < 0 || indexCount < 0 || vertexCount > VBO_SIZE || indexCount > INDEX_VBO_SIZE) {
            log("renderer: a triangles command of %d vertices and %d indices does not fit the batch; not drawn",
                vertexCount, indexCount);
            return;
        }
        // If the command would overflow either store, the waiting triangles are drawn first, which
        // empties both. The check above has made sure that it then fits alone.
        if (m_filledVertex + vertexCount > VBO_SIZE || m_filledIndex + indexCount > INDEX_VBO_SIZE)
            drawBatchedTriangles();
        m_queuedTriangleCommands.push_back(triangles);
        m_filledVertex += vertexCount;
        m_filledIndex += indexCount;
        break;
    }
    case RenderCommand::Type::CUSTOM_COMMAND:
        // Commands that draw for themselves come after the triangles queued before them, so the
        // batch is ended first.
        flush();
        static_cast<CustomCommand*>(command)->execute();
        break;
    case RenderCommand::Type::BATCH_COMMAND:
        flush();
        static_cast<BatchCommand*>(command)->execute();
        break;
    case RenderCommand::Type::GROUP_COMMAND: {
        flush();
        const int id = static_cast<GroupCommand*>(command)->getRenderQueueID();
        // A queue that is already being visited is not entered again; otherwise two groups that
        // contain each other would recurse without end.
        if (id < 0 || std::find(m_visitingQueues.begin(), m_visitingQueues.end(), id) != m_visitingQueues.end())
            break;
        m_visitingQueues.push_back(id);
        visitRenderQueue(queueFor(id));
        m_visitingQueues.pop_back();
        break;
    }
    default:
        break;
    }
}

// Copies the command's vertices to the end of the store and returns the rectangle they cover,
// which BatchOrder receives with the command. The caller must already have made sure of the room.
BatchOrder::Box Renderer::fillVertices(const TrianglesCommand* command)
{
    const int vertexCount = command->getVertexCount();
    Vertex* vertices = &m_verts[size_t(m_filledVertex)];
    std::memcpy(vertices, command->getVertices(), sizeof(Vertex) * size_t(vertexCount));
    // Positions are stored in world space.
    const Mat4& modelView = command->getModelView();
    const float far = std::numeric_limits<float>::infinity();
    // The box starts inside out, so the first vertex sets all four sides: vertices at 10, 5 and
    // 30, 25 end as the box 10, 5, 30, 25.
    BatchOrder::Box box{far, far, -far, -far};
    bool flat = true;
    for (int i = 0; i < vertexCount; ++i) {
        Vec3& position = vertices[i].vertices;
        modelView.transformVector(position.x, position.y, position.z, 1, &position);
        box = {std::min(box.x0, position.x), std::min(box.y0, position.y), std::max(box.x1, position.x),
               std::max(box.y1, position.y)};
        flat = flat && position.z == 0;
    }
    m_filledVertex += vertexCount;
    // Off the plane the camera's perspective moves what a box covers.
    return flat ? box : BatchOrder::kEverywhere;
}

// A command numbers its vertices from 0, so each index is moved by the place of its first vertex
// in the store: with a base of 4, index 2 becomes 6.
void Renderer::fillIndices(const TrianglesCommand* command, int vertexBase)
{
    const int indexCount = command->getIndexCount();
    const unsigned short* source = command->getIndices();
    unsigned short* indices = &m_indices[size_t(m_filledIndex)];
    const auto base = static_cast<unsigned short>(vertexBase);
    for (int i = 0; i < indexCount; ++i)
        indices[i] = static_cast<unsigned short>(base + source[i]);
    m_filledIndex += indexCount;
}

// Gives each vertex of a shared run its command's slot, with the unit that the run chose for the
// command's texture. Returns false when no run is shared, and the slot buffer is then not
// uploaded.
bool Renderer::fillVertexSlots()
{
    const std::vector<std::vector<size_t>>& runs = m_batchOrder.runs();
    bool any = false;
    for (size_t run = 0; run < runs.size(); ++run) {
        if (!m_batchOrder.isShared(run))
            continue;
        any = true;
        for (size_t index : runs[run]) {
            TextureSlots::VertexSlot slot = m_commandSlots[index];
            slot.unit = static_cast<uint8_t>(m_batchOrder.unitOf(run, m_commandTextures[index]));
            const auto first = m_vertexSlots.begin() + m_vertexBases[index];
            std::fill(first, first + m_queuedTriangleCommands[index]->getVertexCount(), slot);
        }
    }
    return any;
}

// Draws the waiting triangles in as few calls as their runs allow: vertices are stored, commands
// grouped into runs, indices written run by run, all of it uploaded, and each run drawn with one
// call.
void Renderer::drawBatchedTriangles()
{
    if (m_queuedTriangleCommands.empty())
        return;

    // So far the counters only reserved room for queued commands. From here they start over as the
    // positions to write at.
    m_filledVertex = 0;
    m_filledIndex = 0;
    m_batchOrder.clear();
    m_vertexBases.clear();
    m_commandSlots.clear();
    m_commandTextures.clear();
    m_textureSlots.begin();
    for (const TrianglesCommand* command : m_queuedTriangleCommands) {
        // The base, slot and texture lists grow by one for each command, so one index serves them
        // and the command queue alike. The runs hold such indices.
        m_vertexBases.push_back(m_filledVertex);
        TextureSlots::VertexSlot slot;
        unsigned int texture = 0;
        const bool shared = m_textureSlots.takes(*command, &slot, &texture);
        m_commandSlots.push_back(slot);
        m_commandTextures.push_back(texture);
        const BatchOrder::Box box = fillVertices(command);
        if (shared)
            m_batchOrder.addShared(texture, box);
        else
            m_batchOrder.add(command->getMaterialID(), !command->isSkipBatching(), box);
    }
    // Vertices stay in queue order, while the indices of a run must lie side by side. Three quads
    // grouped as runs {0, 2} and {1} have vertex bases 0, 4 and 8; the first run takes indices 0
    // to 11 and the second starts at offset 12.
    const std::vector<std::vector<size_t>>& runs = m_batchOrder.runs();
    if (m_batches.size() < runs.size())
        m_batches.resize(runs.size());
    for (size_t run = 0; run < runs.size(); ++run) {
        Batch& entry = m_batches[run];
        entry = Batch();
        entry.offset = m_filledIndex;
        for (size_t index : runs[run]) {
            const TrianglesCommand* command = m_queuedTriangleCommands[index];
            fillIndices(command, m_vertexBases[index]);
            entry.command = command;
            entry.indicesToDraw += command->getIndexCount();
        }
    }

    const bool slotted = fillVertexSlots();
    if (slotted) {
        glBindBuffer(GL_ARRAY_BUFFER, m_buffersVBO[2]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof(TextureSlots::VertexSlot) * size_t(m_filledVertex)),
                     m_vertexSlots.data(), GL_DYNAMIC_DRAW);
        // This pointer is set while the slot buffer is bound, since GL remembers the buffer with
        // it. Binding the vertex buffer next does not change it.
        glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEXTURE_SLOT, 4, GL_UNSIGNED_BYTE, GL_FALSE,
                              sizeof(TextureSlots::VertexSlot), nullptr);
    }
    glBindBuffer(GL_ARRAY_BUFFER, m_buffersVBO[0]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof(Vertex) * size_t(m_filledVertex)), m_verts.data(),
                 GL_DYNAMIC_DRAW);
    // The slots' array stays on for the whole batch (it covers every
    // vertex); programs that do not read it ignore it.
    const unsigned int slotFlag = slotted ? 1u << GLProgram::VERTEX_ATTRIB_TEXTURE_SLOT : 0u;
    GL::enableVertexAttribs(m_glView, GL::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX | slotFlag);
    pointAttribsAtVertices();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffersVBO[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(sizeof(unsigned short) * size_t(m_filledIndex)),
                 m_indices.data(), GL_STATIC_DRAW);

    for (size_t i = 0; i < runs.size(); ++i) {
        const Batch& entry = m_batches[i];
        if (m_batchOrder.isShared(i))
            m_textureSlots.use(entry.command->getTargetView(), m_batchOrder, i);
        else
            entry.command->useMaterial();
        // With an index buffer bound, the last argument is an offset in bytes: a run starting at
        // index 12 begins at byte 24.
        glDrawElements(GL_TRIANGLES, entry.indicesToDraw, GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(sizeof(unsigned short) * size_t(entry.offset)));
        ++m_drawnBatches;
        m_drawnVertices += size_t(entry.indicesToDraw);
    }

    // Drawing outside the batch does not read the slots' array.
    if (slotted)
        GL::enableVertexAttribs(m_glView, GL::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
    // With no buffer bound, later code can pass plain memory pointers to GL, which would otherwise
    // be read as offsets into these buffers.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    m_queuedTriangleCommands.clear();
    m_filledVertex = 0;
    m_filledIndex = 0;
}

}  // namespace engine
