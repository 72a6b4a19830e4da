#pragma once

#include "engine/core/Color4F.h"
#include "engine/core/Mat4.h"
#include "engine/renderer/BatchOrder.h"
#include "engine/renderer/FrameRecord.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/BoxLooks.h"
#include "engine/renderer/KeptFrame.h"
#include "engine/renderer/PixelBox.h"
#include "engine/renderer/RenderQueue.h"
#include "engine/renderer/TextureSlots.h"

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

class CustomCommand;
class GLView;
class GroupCommandManager;
class RenderCommand;
class Size;
class TrianglesCommand;
struct Vertex;

// Draws one window's render commands. While a scene is visited its nodes
// queue commands; render then sorts them by global z order and draws them.
// Triangle and quad commands that follow each other share one draw call per
// material where nothing of another material drawn between them meets them
// (BatchOrder; plain pictures, text and colour of up to eight textures are
// one material, TextureSlots), from one vertex and index store, which is
// drawn and emptied whenever the next command would not fit, whenever
// another kind of command comes and at the end of every list. One renderer per window, bound to that
// window's view; it draws only while that view's context is current.
//
// A window's frame runs from beginFrame to endFrame. Meanwhile nothing goes
// to GL: the clear, the steps and the passes that render ends are held in
// their order, and endFrame writes down what they would draw (FrameRecord).
// A frame that would draw exactly what the last drawn frame drew is not
// submitted again; the window keeps showing that one. A frame is drawn
// into a picture kept off the screen, then copied to the window; the next
// frame draws again only the boxes in which it differs from the last drawn
// one (FrameDamage), each under a scissor, with the commands that can touch
// that box, and keeps the rest of the picture. Only those boxes are copied
// to the window when its back buffer keeps what it was given (the window
// shows its frames without swapping buffers); else the whole picture is.
// Where frame buffer objects cannot be used, frames are drawn whole
// straight into the window. Outside a frame, render draws at once.
class Renderer {
public:
    // Capacity of the shared stores.
    static constexpr int VBO_SIZE = 65536;
    static constexpr int INDEX_VBO_SIZE = VBO_SIZE * 6 / 4;

    Renderer();
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Binds the renderer to its view and makes its GL buffers; until then
    // render draws nothing.
    void initGLView(GLView* view);
    GLView* getGLView() const { return m_glView; }

    // Queues the command for this frame in the current group's queue; it
    // must live until render returns.
    virtual void addCommand(RenderCommand* command);
    // Commands added from now on go to that render queue, until popGroup.
    void pushGroup(int renderQueueID);
    void popGroup();
    // A new empty render queue; its id.
    int createRenderQueue();

    // Sorts and draws everything queued since the last call, then empties
    // the queues. Within a frame it ends a pass instead: the sorted queues
    // are held, with the view's projections of the moment, until endFrame.
    virtual void render();

    // Starts a frame: its first step is the clear (colour, depth and the
    // frame buffers' own clears). A frame that is not held goes to GL as it
    // comes and is always drawn: statistics shown over a frame count what it
    // drew before them.
    void beginFrame(bool held);
    // A camera's pass begins. A frame that holds another camera's pass
    // already is submitted now, and the rest of it goes to GL as it comes: a
    // node that both cameras see initialises its commands again.
    void beginCameraPass();
    // Runs the step's drawing now, or in its turn within the held frame. The
    // step must live until the frame ends.
    void runStep(CustomCommand* step);
    // Ends the frame: submits what it holds unless that would draw what the
    // last drawn frame drew (and the window still shows that). True when
    // the frame was submitted. The draw statistics count the last submitted
    // frame until the next one is submitted.
    bool endFrame();
    // Ends the frame without drawing anything (the window is not on the
    // screen); the next frame is drawn.
    void dropFrame();
    // The window no longer shows the last drawn frame (exposed, resized,
    // shown again, or read back): the next frame is drawn whatever it holds.
    void forgetLastFrame();
    // Draws again, over the last drawn frame, the pixels of these commands of
    // it (ChangeMark's recoloured commands: their colours, or the vertices
    // they point at, alone changed since), where they drew and where they
    // now reach, with whatever else of that frame meets them: the scene is
    // neither visited nor written down. The pieces of those commands then never
    // match the next frame's, which draws them again. REFUSED when the kept
    // picture does not hold the last drawn frame or a command is not in it
    // or of unknown pixels: the window needs a whole frame.
    enum class Recoloured { DRAWN, NOTHING_TO_DRAW, REFUSED };
    Recoloured redrawRecoloured(const std::vector<const void*>& commands);
    // Where the last drawn frame drew these recoloured commands, near boxes
    // joined: what they change when they are recoloured again. Commands
    // that frame did not draw, or drew over unknown pixels, add nothing.
    std::vector<PixelBox> recolouredBoxes(const std::vector<const void*>& commands) const;
    // The size in pixels of the window the renderer draws into; until it
    // is told, the extent of the viewport a frame begins with.
    void setSurfaceSize(int width, int height);
    // The boxes the last submitted frame drew: the whole window when it was
    // drawn whole. The window's picture changed only there.
    const std::vector<PixelBox>& getDrawnBoxes() const { return m_drawnBoxes; }
    // While a held frame is drawn again inside one box: that box; else null.
    const PixelBox* getPassBox() const { return m_passBox; }
    // Whether the last submitted frame was drawn whole.
    bool isDrawnWhole() const { return m_drawnBoxes.size() == 1 && m_drawnBoxes[0] == surfaceBox(); }
    // Whether the window's back buffer keeps the frame copied into it until
    // the next one (it was shown by copying parts, not swapped): then a frame
    // copies only the boxes it drew into it. The window's view says so
    // whenever it shows a frame; false until then.
    void setWindowKeepsFrames(bool keeps) { m_windowKeepsFrames = keeps; }
    // Empties every queue and the pending batch.
    void clean();
    // Clears colour and depth with the clear colour.
    void clear();
    void setClearColor(const Color4F& color) { m_clearColor = color; }
    const Color4F& getClearColor() const { return m_clearColor; }
    // Depth testing of two-dimensional content.
    void setDepthTest(bool enabled);
    // Draws the pending batch.
    void flush();

    // Whether a node with this transform and content size can be seen.
    bool checkVisibility(const Mat4& transform, const Size& size);
    // The visibility checks asked since the last reset of the statistics.
    size_t getVisibilityChecks() const { return m_visibilityChecks; }

    // Draw calls and vertices (indices for indexed draws) since the last
    // reset, which every submitted frame makes first; drawing outside the
    // renderer adds to them too.
    size_t getDrawnBatches() const { return m_drawnBatches; }
    void addDrawnBatches(size_t number) { m_drawnBatches += number; }
    size_t getDrawnVertices() const { return m_drawnVertices; }
    void addDrawnVertices(size_t number) { m_drawnVertices += number; }
    void clearDrawStats() { m_drawnBatches = m_drawnVertices = 0; }
    // One draw call made outside a renderer, counted in the renderer of the
    // current view.
    static void countImmediateDraw(size_t vertices);
    // Points the position, colour and texture-coordinate attributes at the
    // vertices of the bound array buffer.
    static void pointAttribsAtVertices();

    bool isRendering() const { return m_isRendering; }
    GroupCommandManager* getGroupCommandManager() const { return m_groupCommandManager; }

private:
    // One draw call of the pending batch.
    struct Batch {
        const TrianglesCommand* command = nullptr;
        int indicesToDraw = 0;
        int offset = 0;
    };

    // What a list of a render queue is drawn with.
    struct DrawState {
        bool depthTest;
        bool depthWrite;
        bool blend;
        bool cullFace;
    };

    // One held piece of a frame: a step, or else a pass of sorted queues
    // (indexed by queue id) with the view's projections when it ended.
    struct HeldPiece {
        CustomCommand* step = nullptr;
        std::vector<RenderQueue> queues;
        Mat4 projections[GLProgram::MULTI_VIEW_COUNT];
    };

    // The lists of a queue in their order, with their draw states.
    std::array<std::pair<RenderQueue::QueueGroup, DrawState>, RenderQueue::QUEUE_COUNT> drawLists() const;
    void applyDrawState(const DrawState& state);
    void visitRenderQueue(RenderQueue& queue);
    // Writes the held frame into the record as submitHeld would draw it.
    void describeHeld(FrameRecord& record);
    void describeQueue(const std::vector<RenderQueue>& queues, int id, std::vector<int>& visiting,
                       FrameRecord& record);
    // Draws the held frame: the clear, then every piece in its order; inside
    // the box only the pieces of the frame's record that can touch it.
    void submitHeld(const PixelBox* box = nullptr);
    // The boxes of the last drawn frame's pieces of these commands, and the
    // pieces; false when a command drew no piece or one of unknown pixels.
    bool boxesOf(const std::vector<const void*>& commands, std::vector<PixelBox>& boxes,
                 std::vector<size_t>& pieces) const;
    // The last frame's command written down as it now stands (its colours
    // or vertices may have changed in place since), as the one piece of
    // `record`, for the projection and viewport of its pass; false when it
    // is in no pass of that frame or tells nothing of its pixels.
    bool describeNow(const void* command, FrameRecord& record) const;
    // Draws the held frame into the kept picture inside each box; a box
    // whose look was kept is copied from there instead.
    void drawBoxes(const std::vector<PixelBox>& boxes);
    // What the frame held and wrote down stays as the last drawn frame's.
    void keepHeld();
    // Draws the held frame into the kept picture (only the boxes that
    // changed since the last drawn frame, when that is still there) and
    // shows it; else whole into the window.
    bool submitChanges();
    PixelBox surfaceBox() const;
    // The frame goes straight into the window: the kept picture no longer
    // follows it.
    void drawIntoWindow();
    // Whether the next command or step is drawn in the current pass.
    bool drawsNextPiece();
    void submitPass(HeldPiece& pass);
    void processRenderCommand(RenderCommand* command);
    void drawBatchedTriangles();
    // The command's vertices into the store, in world space; the box they
    // cover there.
    BatchOrder::Box fillVertices(const TrianglesCommand* command);
    // The command's indices into the store, for its vertices from the base.
    void fillIndices(const TrianglesCommand* command, int vertexBase);
    // Every vertex of the shared material's runs gets its unit; false when
    // no run is of that material.
    bool fillVertexSlots();
    // The queue the id names, made when the id is new to this renderer.
    RenderQueue& queueFor(int renderQueueID);

    Color4F m_clearColor{0, 0, 0, 1};
    std::vector<int> m_commandGroupStack;
    std::vector<RenderQueue> m_renderGroups;
    // Ids of the queues being drawn, to refuse a group that would contain
    // itself.
    std::vector<int> m_visitingQueues;
    std::vector<TrianglesCommand*> m_queuedTriangleCommands;
    std::vector<Vertex> m_verts;
    std::vector<unsigned short> m_indices;
    // Vertices, indices and the vertices' texture slots.
    unsigned int m_buffersVBO[3] = {0, 0, 0};
    std::vector<Batch> m_batches;
    // Which queued commands share a call, and where each one's vertices
    // start in the store.
    BatchOrder m_batchOrder;
    std::vector<int> m_vertexBases;
    // The shared textured material: which commands take it, and how each
    // queued command's vertices sample and which texture (unset for the
    // others).
    TextureSlots m_textureSlots;
    std::vector<TextureSlots::VertexSlot> m_commandSlots;
    std::vector<unsigned int> m_commandTextures;
    std::vector<TextureSlots::VertexSlot> m_vertexSlots;
    int m_filledVertex = 0;
    int m_filledIndex = 0;
    bool m_glViewAssigned = false;
    size_t m_drawnBatches = 0;
    size_t m_drawnVertices = 0;
    size_t m_visibilityChecks = 0;
    bool m_isRendering = false;
    bool m_isDepthTestFor2D = false;

    // Between beginFrame and endFrame or dropFrame.
    bool m_inFrame = false;
    // The frame is still held (no camera pass forced it out).
    bool m_holding = false;
    bool m_cameraPassHeld = false;
    std::vector<HeldPiece> m_held;
    // The viewport when the frame began: passes without a camera draw in it.
    int m_frameViewport[4] = {0, 0, 0, 0};
    FrameRecord m_frameRecord;
    FrameRecord m_lastDrawn;
    // The command or step of each piece of the record being written, and of
    // the last drawn one, with what that frame held: commands whose colours
    // alone changed are drawn again from them.
    std::vector<const void*> m_pieceSources;
    std::vector<const void*> m_lastSources;
    std::vector<HeldPiece> m_lastHeld;
    bool m_lastDrawnShown = false;
    KeptFrame m_kept;
    // The kept picture holds the last drawn frame.
    bool m_keptHoldsLast = false;
    BoxLooks m_looks;
    bool m_windowKeepsFrames = false;
    int m_surfaceSize[2] = {0, 0};
    std::vector<PixelBox> m_drawnBoxes;
    // While a pass draws only inside a box: that box, and the index of the
    // record's next piece.
    const PixelBox* m_passBox = nullptr;
    size_t m_nextPiece = 0;
    GroupCommandManager* m_groupCommandManager;
    GLView* m_glView = nullptr;
};

}  // namespace engine
