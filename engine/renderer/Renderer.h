#pragma once

namespace engine {

class RenderCommand;

// What the scene graph needs of a window's renderer: a visit queues render
// commands, and the scene has them drawn once per camera.
class Renderer {
public:
    virtual ~Renderer() = default;

    // Queues the command for this frame; it must live until render returns.
    virtual void addCommand(RenderCommand* command) = 0;
    // Draws everything queued since the last call, then empties the queues.
    virtual void render() = 0;
};

}  // namespace engine
