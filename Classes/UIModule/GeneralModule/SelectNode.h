#pragma once

namespace engine {
class DrawNode;
class EventListenerTouchOneByOne;
class Node;
}  // namespace engine

// The mix-in of nodes that can be the selected one of the program (chart
// panes, left-docked panels): a selection frame drawn around the marked node
// and, on request, selection by a press on it. One node is selected at a
// time; frames can be switched off for all and drawn in two styles (the
// focused and the unfocused window). Main thread only.
class SelectNode {
public:
    // The fixed priority of the press listener: before the widgets, which
    // still get the press.
    static constexpr int kTouchPriority = -990;
    static constexpr int kFrameZ = 9999;

    // The marked node (usually the object itself) outlives this part.
    explicit SelectNode(engine::Node* marked);
    virtual ~SelectNode();
    SelectNode(const SelectNode&) = delete;
    SelectNode& operator=(const SelectNode&) = delete;

    // Selecting makes this the selected node and, while frames are shown,
    // deselects every other one and shows this one's frame; deselecting (or
    // selecting while frames are off) hides the frame.
    virtual void setNodeSelected(bool selected);
    virtual bool isTouchSelect() const { return m_touchSelect; }
    // A press on the visible marked node selects it; the press is never
    // claimed, so it still reaches what lies there.
    void setTouchSelect(bool touchSelect);
    // A rectangle 2 points inside the marked node: skin colour 4 at 0.6 in
    // the focused style, skin colour 3 at 0.5 in the other.
    void drawSelectionFrame();
    // Null before the node was first selected with frames shown.
    engine::DrawNode* getFrame() const { return m_frame; }
    engine::Node* getMarkedNode() const { return m_marked; }

    // Null when none (or the selected one is gone).
    static SelectNode* getSelectedNode() { return s_selected; }
    // Deselects every node (all frames hidden); the selected node stays.
    static void setFramesShown(bool shown);
    static bool areFramesShown() { return s_framesShown; }
    // Redraws the selected node's frame in the style.
    static void setFrameStyle(bool focused);
    static bool getFrameStyle() { return s_frameStyle; }

private:
    static SelectNode* s_selected;
    static bool s_framesShown;
    static bool s_frameStyle;

    bool m_touchSelect = false;
    engine::Node* m_marked;
    engine::DrawNode* m_frame = nullptr;
    engine::EventListenerTouchOneByOne* m_touchListener = nullptr;
};
