#pragma once

#include "engine/core/Color4F.h"
#include "engine/renderer/RenderQueue.h"

#include <cstddef>
#include <vector>

namespace engine {

class GLView;
class GroupCommandManager;
class Mat4;
class RenderCommand;
class Size;
class TrianglesCommand;
struct Vertex;

// Draws one window's render commands. While a scene is visited its nodes
// queue commands; render then sorts them by global z order and draws them.
// Consecutive triangle and quad commands of one material share one draw
// call from one vertex and index store, which is drawn and emptied whenever
// the next command would not fit, whenever another kind of command comes
// and at the end of every list. One renderer per window, bound to that
// window's view; it draws only while that view's context is current.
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
    // the queues.
    virtual void render();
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
    // reset; drawing outside the renderer adds to them too.
    size_t getDrawnBatches() const { return m_drawnBatches; }
    void addDrawnBatches(size_t number) { m_drawnBatches += number; }
    size_t getDrawnVertices() const { return m_drawnVertices; }
    void addDrawnVertices(size_t number) { m_drawnVertices += number; }
    void clearDrawStats() { m_drawnBatches = m_drawnVertices = m_visibilityChecks = 0; }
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

    void applyDrawState(const DrawState& state);
    void visitRenderQueue(RenderQueue& queue);
    void processRenderCommand(RenderCommand* command);
    void drawBatchedTriangles();
    void fillVerticesAndIndices(const TrianglesCommand* command);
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
    unsigned int m_buffersVBO[2] = {0, 0};
    std::vector<Batch> m_batches;
    int m_filledVertex = 0;
    int m_filledIndex = 0;
    bool m_glViewAssigned = false;
    size_t m_drawnBatches = 0;
    size_t m_drawnVertices = 0;
    size_t m_visibilityChecks = 0;
    bool m_isRendering = false;
    bool m_isDepthTestFor2D = false;
    GroupCommandManager* m_groupCommandManager;
    GLView* m_glView = nullptr;
};

}  // namespace engine
