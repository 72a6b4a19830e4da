#pragma once

#include "Classes/UIModule/GeneralModule/PolylineRecord.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/scene/Node.h"

#include <vector>

// Draws poly-lines from records that others own and rebuild; a record with
// fewer than two points is skipped. Main thread; the drawing runs later in
// the frame from the node's render command.
class DrawLineNode : public engine::Node {
public:
    static DrawLineNode* create();

    // Once per record: the same record again is not added twice. The record
    // must outlive the node or be removed first.
    void addLine(PolylineRecord* record);
    void removeAllLines() { m_lines.clear(); }

    void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override;
    virtual void onDraw(const engine::Mat4& transform, uint32_t flags);

protected:
    DrawLineNode();
    // Anchor and position at the parent's origin.
    void placeAtOrigin();

    // The window whose context the drawing runs in.
    engine::GLView* m_drawView = nullptr;

private:
    std::vector<PolylineRecord*> m_lines;
    engine::CustomCommand m_command;
    engine::Mat4 m_drawTransform;
    uint32_t m_drawFlags = 0;
};
