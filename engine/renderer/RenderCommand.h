#pragma once

#include <cstdint>

namespace engine {

class FrameRecord;
class GLView;
class Mat4;

// One unit of drawing that a node hands to its window's renderer while the
// scene is visited. Nodes own their commands and initialise them again every
// frame; the renderer only points at them until the frame is drawn. Every
// command knows the view it draws into.
class RenderCommand {
public:
    enum class Type {
        UNKNOWN_COMMAND = 0,
        QUAD_COMMAND = 1,
        CUSTOM_COMMAND = 2,
        BATCH_COMMAND = 3,
        GROUP_COMMAND = 4,
        TRIANGLES_COMMAND = 7,
    };

    // The node flag of a command drawn in three dimensions (nodes pass
    // their flags to init).
    static constexpr uint32_t FLAGS_RENDER_AS_3D = 8;

    virtual ~RenderCommand() = default;

    // Writes what the command would draw now into a frame's record: its
    // kind and everything its drawing reads (vertices, indices, textures,
    // program values, blending, transform). False when its drawing cannot be
    // written down; the record is then incomparable.
    virtual bool describe(FrameRecord& record) const;

    // With the node's three-dimensional flag the command takes its depth
    // under the camera visiting the view (kept when none visits).
    void init(float globalZOrder, const Mat4& transform, uint32_t flags, GLView* view);

    Type getType() const { return m_type; }
    float getGlobalOrder() const { return m_globalOrder; }
    bool isTransparent() const { return m_isTransparent; }
    void setTransparent(bool transparent) { m_isTransparent = transparent; }
    // A command that skips batching is always drawn on its own.
    bool isSkipBatching() const { return m_skipBatching; }
    void setSkipBatching(bool skip) { m_skipBatching = skip; }
    bool is3D() const { return m_is3D; }
    void set3D(bool is3D) { m_is3D = is3D; }
    float getDepth() const { return m_depth; }
    GLView* getTargetView() const { return m_targetView; }

protected:
    explicit RenderCommand(Type type) : m_type(type) {}

    Type m_type;
    float m_globalOrder = 0;
    bool m_isTransparent = true;
    bool m_skipBatching = false;
    bool m_is3D = false;
    float m_depth = 0;
    GLView* m_targetView = nullptr;
};

}  // namespace engine
