#pragma once

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingCtrlPoint.h"
#include "Classes/UIModule/GeneralModule/SkinNode.h"
#include "engine/core/Color4F.h"
#include "engine/core/Size.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Mat4;
class Sprite;
}  // namespace engine
class CCmdPacket;
class ShapeGathering;
class DrawingKLine;
struct DrawingToolRecord;

// The base of the drawing tools on a K-line view: control points anchored
// by bar time and price (their screen positions recomputed on every layout
// pass), colour and width by palette and width index, lock, visibility, the
// hover and selected looks, the centre handle, picking, point and shape
// drags, Shift snapping and the common header of the stored form. The
// drawing-tool manager owns and deletes its tools; only the sprites of the
// points and the handle are children of the view. Positions are in the
// view's coordinates, sizes in points times the UI scale. Main thread only.
class DrawingBase : public SkinNode {
public:
    // Palette and width indices.
    static constexpr int kLastColorIndex = 11;
    static constexpr int kLastWidthIndex = 2;
    static constexpr int kDefaultColorIndex = 7;
    // Presses and pointers this near a point or the handle pick it.
    static constexpr float kPickReach = 20;
    static constexpr int kSpriteZOrder = 10;
    // The alert line's points take another skin colour.
    static constexpr int kAlertType = 28;

    DrawingBase(int type, int maxPoints);
    ~DrawingBase() override;

    // The control points' sprites in skin colour 12 (5 for the alert
    // line), the handle in 5; text tools re-colour their labels.
    void applySkin() override;
    virtual bool init() { return true; }
    // GL drawing inside the view's draw pass; each tool draws itself.
    virtual void draw(const engine::Mat4& /*transform*/) {}

    // While one lives, the tools' lines and fills gather into the view's
    // shapes, which the view draws with its own (a view's draw pass of its
    // tools); without one each is drawn at once.
    class GatheredPass {
    public:
        explicit GatheredPass(ShapeGathering& shapes);
        ~GatheredPass();
        GatheredPass(const GatheredPass&) = delete;
        GatheredPass& operator=(const GatheredPass&) = delete;

    private:
        ShapeGathering* m_outer;
    };

    // ---- points and placing

    // A point event: the base step marks the tool touched and counts a
    // click, finishing the tool at its maximum. Tools add or move their
    // point before it. Returns whether the tool is complete.
    virtual bool addPoint(uint32_t time, float price, bool click);
    virtual bool isValid() const { return m_placed >= m_maxPoints; }
    // Still open (polygon and polygonal line).
    virtual bool isOpen() const { return false; }
    // Whether the drawing tip's confirm may end the tool.
    virtual bool canFinish() { return true; }
    // Appends a control point with its sprite at z-order 10 of the view.
    void addPointSprite(uint32_t time, float price, int flag);
    // Moves the point to the time and price (bar position from the view).
    void setPoint(size_t index, uint32_t time, float price);
    // The handle, when the tool has one and none is made yet.
    virtual void finishDrawing();

    // ---- layout

    // x = bar position x bar width + origin x.
    virtual void updatePointsX(float originX, float barWidth);
    // y = (price - centre price) x scale + origin y.
    virtual void updatePointsY(float scale, float originY, float centrePrice);
    // Both from the view's current layout; nothing without a view.
    void relayout();
    // Moves the sprites onto their points and places the handle; tools
    // rebuild their derived geometry here.
    virtual void refreshGeometry(bool xChanged);
    // The bar positions again from the times, last point first.
    virtual void updateBarPositions();
    virtual void relayoutBars() {}
    virtual void onBarsReloaded(bool /*flag*/) {}
    // The middle of the rectangle spanned by the earliest and the latest
    // point (the first two when there are exactly two).
    virtual void layoutHandle();
    virtual void setViewSize(const engine::Size& /*size*/) {}
    // Keeps the view and its red-green inversion.
    virtual void attachToView(DrawingKLine* view);

    // ---- picking and dragging

    // A press: the handle arms the shape drag, else the first point within
    // reach is grabbed (hover look on).
    virtual bool pickAt(const engine::Vec2& point);
    // The shape under the pointer: hover look on.
    virtual bool hoverTest(const engine::Vec2& point);
    virtual bool hitTest(const engine::Vec2& /*point*/) const { return false; }
    // Refused when locked or when no point is grabbed.
    virtual bool dragPoint(uint32_t time, float price);
    virtual void onPointMoved(DrawingCtrlPoint& /*point*/) {}
    // Every point moved by the delta, snapped to the bars.
    virtual void dragShape(const engine::Vec2& delta);
    // The shape drag when the handle was pressed on an unlocked tool.
    virtual bool dragWhenSelected(const engine::Vec2& delta);
    engine::Vec2 getGrabbedPoint() const;
    virtual DrawingCtrlPoint* getDraggedPoint();
    bool isShapeDragArmed() const { return m_shapeDragArmed; }
    // The price of the time on the 45-degree line through the first point,
    // upwards when the price lies above it; the price itself without a view.
    virtual float priceAt45Degrees(uint32_t time, float price) const;

    // ---- looks

    virtual void showHoverLook(bool on);
    virtual void showSelectedLook(bool on, bool pressed);
    bool isSelectedLookShown() const { return m_selectedShown; }
    bool isHoverLookShown() const { return m_hoverShown; }
    virtual void onPressed() {}
    virtual void applyTextSkin() {}

    // ---- properties

    // False for an index above 11 (the tool keeps its colour).
    virtual bool setColorIndex(int index);
    // The index taken into 0 to 2; widths 1.0, 2.0 and 3.0.
    virtual bool setLineWidthIndex(int index);
    virtual void setColor(const engine::Color4F& colour) { m_colour = colour; }
    const engine::Color4F& getColor() const { return m_colour; }
    virtual void setInverted(bool inverted) { m_inverted = inverted; }
    bool isColorInverted() const { return m_inverted; }
    bool isLocked() const { return m_locked; }
    void setLocked(bool locked) { m_locked = locked; }
    bool isVisible() const { return m_visible; }
    // Tools with labels show or hide them with the tool.
    virtual void setVisible(bool visible) { m_visible = visible; }
    float getLineWidth() const { return m_lineWidth; }
    virtual void setLineWidth(float width) { m_lineWidth = width; }
    int getColorIndex() const { return int(m_colorIndex); }
    int getLineWidthIndex() const { return int(m_widthIndex); }
    int getType() const { return m_type; }
    virtual int getPointCount() const { return m_placed; }
    int getMaxPoints() const { return m_maxPoints; }
    uint64_t getId() const { return m_id; }
    void setId(uint64_t id) { m_id = id; }
    bool isTouched() const { return m_touched; }
    bool isSaveable() const { return m_saveable; }
    DrawingKLine* getView() const { return m_view; }
    const std::vector<DrawingCtrlPoint>& getPoints() const { return m_points; }
    virtual engine::Vec2 getLastPoint() const;
    engine::Sprite* getCloseButton() const { return m_handle; }
    uint32_t getAlertId() const { return m_alertId; }
    void setAlertId(uint32_t id) { m_alertId = id; }
    void getTextValues(uint32_t& first, uint32_t& second) const;
    void setTextValues(uint32_t first, uint32_t second);
    virtual std::string getText() const { return std::string(); }
    virtual void setText(const std::string& /*text*/) {}
    virtual void resetText() {}
    virtual bool usesPropertyBar() const { return true; }
    // The alert line sends its alert after a change, and deletes it.
    virtual void finishedChange() {}
    virtual void onDelete() {}

    // ---- stored form

    // Type, line width, colour index, then the low six bits (the number of
    // points that follow) with bit 7 for locked and bit 6 for hidden.
    void writeHeader(CCmdPacket& stream, int lowBits) const;
    // The header and the tool's body; nothing for an incomplete tool.
    virtual void serialize(CCmdPacket& stream) const = 0;
    // The header with the point count, then every control point (uint32
    // time, float32 price), when the tool holds fewest to most points;
    // false, with nothing written, otherwise.
    bool writePointRecord(CCmdPacket& stream, size_t fewest, size_t most) const;
    // The rebuild that every tool shares: attached to the view, each stored
    // point added as a click (Shift off), then the record's line width,
    // colour index and id. Lock, visibility and skin are the manager's.
    void rebuildFromRecord(DrawingKLine* view, const DrawingToolRecord& record);

    // ---- the tools' shared state

    static void SetShiftKeyDown(bool down);
    static bool isShiftKeyDown() { return s_shiftDown; }
    // 10 under skin type 1, else 7.
    static void resetCurrentColorIndex();
    static void setCurrentColorIndex(int index);
    static int getCurrentColorIndex() { return s_colorIndex; }
    static void setCurrentLineWidthIndex(int index);
    static int getCurrentLineWidthIndex() { return s_widthIndex; }
    // Where the pointer was at the last point event of the tool being
    // drawn; Shift snapping measures from it.
    static void setLastPointer(const engine::Vec2& point) { s_lastPointer = point; }
    static const engine::Vec2& getLastPointer() { return s_lastPointer; }
    // The width of index 0 to 2.
    static float lineWidthOf(int index);
    // The start time of the view's bar under x, beyond either end of the
    // bars that bar's time plus the bars beyond it x minutes x 60; false
    // without a view or bars.
    static bool timeAtX(const DrawingKLine* view, float x, int minutesPerBar, uint32_t* time);

protected:
    // The time and price under a view point: the bar under x, extended by
    // whole bars of the pane's period beyond either end. False without a
    // view or bars.
    bool timeAndPriceAt(const engine::Vec2& point, uint32_t* time, float* price) const;
    // The last pointer position, turned about the first point onto the
    // nearest multiple of 30 degrees while Shift is held.
    engine::Vec2 snappedPointer() const;
    void setHandleAllowed(bool allowed) { m_handleAllowed = allowed; }
    // A tool of many points that ends itself takes its pane's drawing tip
    // away.
    void hideDrawingTip() const;
    void setSaveable(bool saveable) { m_saveable = saveable; }
    void setShapeDragArmed(bool armed) { m_shapeDragArmed = armed; }
    // A handle that the tool makes itself; the tool base removes it from
    // the view with the tool.
    void setCloseButton(engine::Sprite* handle) { m_handle = handle; }
    // For tools whose point step replaces the base's.
    void setPlacedCount(int placed) { m_placed = placed; }
    void setMaxPoints(int maxPoints) { m_maxPoints = maxPoints; }
    // The first control point within reach is grabbed (hover look on);
    // false when none is.
    bool pickControlPoint(const engine::Vec2& point);
    // Takes the last control point and its sprite away.
    void removeLastPoint();
    // The point step of the tools of many points: the first click's point,
    // then the pending point after the placed ones (added, or moved when it
    // exists), turned by Shift about the last placed point onto a multiple
    // of 30 degrees.
    void placePendingPoint(uint32_t time, float price);
    // A press that hit the tool grabs its first point with the hover look;
    // a miss drops the hover look, and the grabbed point unless the tool is
    // selected. Returns the hit.
    bool grabFirstPointIf(bool hit);

    // The GL steps of a tool's draw: blending and smoothing on, off again
    // with the blend function reset.
    static void beginDraw();
    static void endDraw();
    // In the tool's colour, GL line width = line width x UI scale.
    void drawLine(const engine::Vec2& a, const engine::Vec2& b) const;
    void drawPolyline(const engine::Vec2* points, int count, bool closed) const;
    // Pairs of points, in one call.
    void drawLines(const engine::Vec2* points, int count) const;
    void drawCircleOutline(const engine::Vec2& centre, float radius, float angle, int segments, bool lineToCentre,
                           float scaleX, float scaleY) const;
    static void fillTriangles(const engine::Vec2* points, int count, const engine::Color4F& colour);
    static void fillPolygon(const engine::Vec2* points, int count, const engine::Color4F& colour);
    static void fillRect(const engine::Vec2& a, const engine::Vec2& b, const engine::Color4F& colour);
    static void fillCircle(const engine::Vec2& centre, float radius, const engine::Color4F& colour);
    // Blending alone, for fills drawn without the smoothing.
    static void beginFill();
    static void endFill();
    // A line in a colour and GL width of its own.
    static void strokeLine(const engine::Vec2& a, const engine::Vec2& b, const engine::Color4F& colour, float width);
    static void strokePolyline(const engine::Vec2* points, int count, bool closed, const engine::Color4F& colour,
                               float width);
    // Draws the lines and fills gathered so far and sets the GL state the
    // tool asked for: before a tool draws through DrawPrimitives itself.
    static void drawDirectly();

    std::vector<DrawingCtrlPoint> m_points;
    // Index into m_points, -1 for none.
    int m_grabbed = -1;
    // The view's size, for tools that span the view.
    engine::Size m_viewSize;

private:
    // Grabs the point (hover look on); -1 grabs none, the hover look goes
    // and a tool that is not selected lets go of its point. Whether one was
    // grabbed.
    bool grabPoint(int index);
    float strokeWidth() const;
    // Every point's sprite in the frame, shown with the handle unless
    // locked.
    void showPoints(const char* frameName);
    void setSpritesVisible(bool points, bool handle);
    int pointSkinSlot() const;

    bool m_selectedShown = false;
    bool m_hoverShown = false;
    bool m_inverted = false;
    bool m_locked = false;
    float m_lineWidth = 1;
    DrawingKLine* m_view = nullptr;
    uint32_t m_textValues[2] = {0, 0};
    uint64_t m_id = 0;
    uint32_t m_colorIndex = 0;
    uint32_t m_widthIndex = 0;
    int32_t m_type;
    int32_t m_placed = 0;
    int32_t m_maxPoints;
    bool m_touched = false;
    uint32_t m_alertId = 0;
    engine::Color4F m_colour{1, 1, 1, 0.8f};
    bool m_saveable = true;
    bool m_visible = true;
    engine::Sprite* m_handle = nullptr;
    bool m_shapeDragArmed = false;
    bool m_handleAllowed = false;

    static bool s_shiftDown;
    static int s_colorIndex;
    static int s_widthIndex;
    static engine::Vec2 s_lastPointer;
};
