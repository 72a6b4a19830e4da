#pragma once

#include "Classes/UIModule/ChartWindow/ChartNeighbours.h"
#include "Classes/DataBase/IndicatorLineSetting.h"
#include "Classes/UIModule/ChartWindow/KLineAxisMarks.h"
#include "Classes/UIModule/ChartWindow/ShapeGathering.h"
#include "Classes/UIModule/GeneralModule/DrawingView.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Label;
class Sprite;
}
class DrawIndicatorGrid;
class DrawingKLine;
class KLineNode;
class PanelButton;

// The base of every indicator pane: a sub-pane of its own below the K-line
// view (with title, value labels, close and setting buttons, axis labels, a
// value box under the cursor, its own vertical scale, a background grid and
// a border that the user drags) or an overlay drawn in the K-line view's
// price mapping. It maps per-bar values to screen points, draws them as
// lines and draws the cross-hair; each indicator computes its values and
// fills in the operations marked per indicator. Main thread only.
class IndicatorBase : public DrawingView, public IndicatorPane {
public:
    // Border-drag modes.
    enum DragMode { kDragNone = 0, kDragTop = 1, kDragBottom = 2 };
    static constexpr int kArrowCursor = 0x36001;
    static constexpr int kResizeCursor = 0x36006;
    static constexpr int kSweepActionTag = 123;

    // A horizontal reference line across the pane from x 0, drawn under the
    // lines, 1 x UI scale wide, blended in its colour's alpha.
    struct LevelLine {
        float y;
        float endX;
        engine::Color4F colour;
    };
    // The usual pair: reddish above, greenish below.
    static constexpr engine::Color4F kUpperLevelColour{0.55f, 0.2f, 0.2f, 0.4f};
    static constexpr engine::Color4F kLowerLevelColour{0.2f, 0.55f, 0.2f, 0.4f};

    // The indicator of the type for the K-line view, with its lines from the
    // settings (its defaults when their number is wrong); null for an id
    // outside 1 to 30 or a pane that cannot be built. A made indicator is
    // reported as a usage event.
    static IndicatorBase* createByType(DrawingKLine* klineView, int width, int height, int type,
                                       const std::vector<IndicatorLineSetting>& settings);
    // The chart panes make their indicators here.
    static void install();

    // The two process-wide values of a border drag.
    static bool isBorderDragInProgress() { return s_dragInProgress; }
    static IndicatorBase* getCursorOwner() { return s_cursorOwner; }
    // Whether the indicator still lives; what keeps a pointer to one it
    // does not own (a settings popup) tests it before use.
    static bool exists(const IndicatorBase* indicator);

    // ---- operations of the nodes below

    void onMouseLeave() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    bool onMouseMoveAt(float x, float y) override;
    void setViewSize(int width, int height) override;
    void applySkin() override;

    // ---- what the chart pane calls

    engine::Node* getNode() override { return this; }
    bool isOverlay() const override { return DrawingView::isOverlay(); }
    void leaveKLineView() override;
    float getHeightRatio() const override { return DrawingView::getHeightRatio(); }
    void setHeightRatio(float ratio) override { DrawingView::setHeightRatio(ratio); }
    void setViewSize(const engine::Size& size) override;
    void setClearLeft(float width) override { DrawingView::setClearLeft(width); }
    void setNeighbours(IndicatorPane* below, IndicatorPane* above) override;
    void onShow() override { showPane(); }
    void onHide() override { hidePane(); }
    void applyScale(float zoom, float halfWidth) override { computeScale(zoom, halfWidth); }

    // ---- own operations

    // Run once by the factory: type, name, furniture, axis labels, lines.
    using DrawingView::init;
    virtual bool init(DrawingKLine* klineView, int width, int height,
                      const std::vector<IndicatorLineSetting>& settings) = 0;
    virtual bool buildPane(DrawingKLine* klineView, int width, int height, bool overlay);
    // Copies the settings into the pane; their number.
    virtual int initSetting(const std::vector<IndicatorLineSetting>& settings);
    void getLineSettings(std::vector<IndicatorLineSetting>& out) const override;
    // Mirrors the K-line view's time-axis labels along the bottom margin.
    void updateTimeLabels(const std::vector<KLineTimeLabel>& labels) override;
    void setVisibleNodes(const std::vector<KLineNode*>* nodes) override { m_visibleNodes = nodes; }
    // Per indicator: the vertical scale over the visible bars.
    virtual void computeScale(float barZoom, float halfWidth);
    // Per indicator: the screen points of every line.
    void computePoints(int mode, float progress) override = 0;
    virtual void setTitle(const std::string& text);
    void resetScale() override;
    // The grid, then the indicator's own shapes over it, in one draw call.
    void onDraw(const engine::Mat4& transform, uint32_t flags) final;
    virtual void showPane();
    virtual void hidePane();
    // Into the pass's shapes.
    virtual void addCursorLines();
    // Per indicator: its bars and lines into m_shapes, in the pane's points.
    virtual void addShapes() {}
    // Per indicator: the value box at the cursor height.
    virtual void formatValue(float y);
    // Per indicator: the values of the bar under the cursor.
    void updateValueLabels(KLineNode* node) override;
    // The values of the title row drawn smaller where they would reach the
    // axis column (the cursor's value box and the figures at the right);
    // then the axis figures at the places asked of updateInfoPos, those
    // that would meet the title row or each other moved under it or hidden.
    void fitTitleRow() override;
    int getType() const override { return m_type; }
    virtual float getLastBarZoom() const { return m_lastBarZoom; }
    virtual void setLastBarZoom(float value) { m_lastBarZoom = value; }
    virtual float getLastHalfWidth() const { return m_lastHalfWidth; }
    virtual void setLastHalfWidth(float value) { m_lastHalfWidth = value; }
    virtual int getCycle() const { return m_cycle; }
    virtual void setCycle(int cycle) { m_cycle = cycle; }
    virtual int getIndex() const { return m_index; }
    void setIndex(int index) override { m_index = index; }
    virtual DrawingKLine* getKLineView() const { return m_klineView; }
    virtual std::vector<KLineNode*>* getNodes() const { return m_nodes; }
    virtual float getBottomMargin() const { return m_bottomMargin; }
    virtual float getDrawHeight() const { return m_drawHeight; }
    // Keeps the chart pane's bar vector and empties the values.
    void setNodes(std::vector<KLineNode*>* nodes) override;
    // Per indicator: the values of one bar, the newest, live.
    void computeBar(KLineNode* node) override;
    // Per indicator: every bar again.
    void computeAll() override;
    // Per indicator: no values.
    virtual void clearValues();
    // Covers the pane left of x and uncovers it from right to left.
    void playSweep(float x) override;
    virtual std::string getParamText() const;

    // Axis label `index` shows the text, or hides for null; an index
    // outside the labels is logged and changes nothing.
    void updateInfo(int index, const char* text);
    void updateInfoPos(int index, const engine::Vec2& position);
    void addAxisLabel(int index, const std::string& text, const engine::Vec2& position);

    // ---- state, for the chart pane and tests

    const std::vector<engine::Label*>& getAxisLabels() const { return m_axisLabels; }
    const std::vector<engine::Label*>& getTimeLabels() const { return m_timeLabels; }
    engine::Label* getTitleLabel() const { return m_titleLabel; }
    engine::Label* getValueLabel(int i) const { return m_valueLabels[i]; }
    engine::Sprite* getValueBox() const { return m_valueBox; }
    engine::Label* getValueBoxLabel() const { return m_valueBoxLabel; }
    engine::Sprite* getSweep() const { return m_sweep; }
    PanelButton* getCloseButton() const { return m_closeButton; }
    PanelButton* getSettingButton() const { return m_settingButton; }
    DrawIndicatorGrid* getGrid() const { return m_grid; }
    bool isTall() const { return m_tall; }
    int getDragMode() const { return m_dragMode; }
    double getPixelsPerUnit() const { return m_pixelsPerUnit; }
    double getShownPixelsPerUnit() const { return m_shownPixelsPerUnit; }
    double getMaxValue() const { return m_maxValue; }
    double getMinValue() const { return m_minValue; }
    const engine::Vec2& getCursorPoint() const { return m_cursorPoint; }

protected:
    IndicatorBase();
    ~IndicatorBase() override;

    // Type id and name (the node's name) of the table; false for an id
    // outside it.
    bool setTypeInfo(int type);
    // The first part of an overlay's init that draws its own furniture:
    // type, the overlay's furniture, no mouse and no share of the chart's
    // height.
    bool buildOverlay(DrawingKLine* klineView, int width, int height, int type);
    // The common part of init: type, furniture, axis labels and lines.
    bool initPane(DrawingKLine* klineView, int width, int height, int type,
                  const std::vector<IndicatorLineSetting>& settings);
    // The settings when they hold the type's number of lines, else its
    // defaults (logged under the function's name).
    std::vector<IndicatorLineSetting> checkedSettings(const std::vector<IndicatorLineSetting>& settings,
                                                      const char* function) const;
    // The first steps of every indicator's initSetting: the settings (or the
    // type's defaults) copied into the pane; false, logged under the
    // function's name, when the pane then does not hold the type's number of
    // lines.
    bool loadLineSettings(const std::vector<IndicatorLineSetting>& settings, const char* function);
    // The cycle of the line taken into low to high and written back.
    int clampCycle(int line, int low, int high);
    // "(5,10,20)": the cycles of the first `count` lines (as many as there
    // are); empty without lines.
    std::string lineCyclesText(int count) const;
    // The first `count` value labels (at most three) in their lines' colours.
    void colourValueLabels(int count);

    // The computeScale contract once the visible range is known: scale,
    // range and the bottom and top axis labels; a three-level pane's middle
    // label shows the middle value or hides.
    void applyRange(double maxValue, double minValue, bool showMiddle);
    // The scale and range part of it, the axis labels left alone.
    void setRange(double maxValue, double minValue);
    // The computePoints contract: for every line's values (indexed by bar
    // index) the points of the visible bars from the cycle on, thinned by
    // the K-line view's point step.
    void makePoints(int mode, float progress, const std::vector<const std::vector<float>*>& values,
                    std::vector<std::vector<engine::Vec2>>& points);
    // The same with the points starting at another bar index than the cycle,
    // and with skipZeros no point for a value of 0.
    void makePoints(int mode, float progress, const std::vector<const std::vector<float>*>& values,
                    std::vector<std::vector<engine::Vec2>>& points, int firstIndex, bool skipZeros = false);
    // The K-line view's point step (1 without a view): a visible bar gets
    // points when its start time is a multiple of it, or it is the first or
    // the last visible bar.
    uint32_t pointStep() const;
    // The layout of an overlay that draws its own furniture: its size, the
    // sweep's and the (hidden) title's place.
    void placeOverlay(int width, int height);
    // y of a value: in the pane's own scale, or for an overlay in the
    // K-line view's price mapping of the mode.
    float valueToY(int mode, double value) const;
    // The value at a height of the pane.
    double valueAtY(float y) const;
    // The cursor-value marker most sub-panes share: the value box moves to
    // height y and shows, with five decimals, the value at the height of the
    // cursor point kept by the pane.
    void showCursorValue(float y);
    // The updateValueLabels contract: with no node the value labels hide and
    // the title shows; a node already shown changes nothing; else the labels
    // show, take the texts of the node (text(label, bar index), asked only
    // when the index has values) and stand one after the other, and the
    // title hides.
    void showValueLabels(KLineNode* node, int valueCount, const std::function<std::string(int, int)>& text);
    // The values changed (new bars, a live bar, every bar again): the next
    // showValueLabels writes the labels even for the bar they show.
    void forgetShownValues();
    // The common shapes: the level lines, every line of two points or more
    // in its setting, then a sub-pane's cursor lines; nothing without
    // visible bars.
    void addLines(const std::vector<std::vector<engine::Vec2>>& points, const std::vector<LevelLine>& levels = {});
    // Axis labels 0 and 1 moved beside the lower and the upper level line;
    // the x where the level lines end, 15 x UI scale before the wider label.
    float placeLevelLabels(float lowerY, float upperY);
    bool hasVisibleNodes() const { return m_visibleNodes != nullptr && !m_visibleNodes->empty(); }
    // The first steps of computeScale: the arguments kept for a resize;
    // whether any bar is visible to scale.
    bool keepScaleArguments(float barZoom, float halfWidth);
    // The last steps of an indicator's initSetting once its cycles are
    // taken: the title, every bar computed again, the pane laid out again
    // when asked; the number of lines.
    int applySettings(const std::string& title, bool layout);

    int m_type = 0;
    float m_lastBarZoom = 0;
    float m_lastHalfWidth = 0;
    int m_cycle = 5;
    int m_index = 0;
    DrawingKLine* m_klineView = nullptr;
    std::vector<KLineNode*>* m_nodes = nullptr;
    float m_bottomMargin = 0;
    float m_drawHeight = 0;
    PanelButton* m_closeButton = nullptr;
    PanelButton* m_settingButton = nullptr;
    const std::vector<KLineNode*>* m_visibleNodes = nullptr;
    std::vector<engine::Label*> m_axisLabels;
    // What updateInfoPos and updateInfo asked of each axis label: its y and
    // whether it has a text to show; fitTitleRow decides what shows.
    std::vector<float> m_axisWantedY;
    std::vector<bool> m_axisWanted;
    std::vector<engine::Label*> m_timeLabels;
    KLineNode* m_currentNode = nullptr;
    engine::Vec2 m_cursorPoint;
    engine::Vec2 m_touchStart;
    engine::Sprite* m_valueBox = nullptr;
    engine::Label* m_valueBoxLabel = nullptr;
    engine::Sprite* m_sweep = nullptr;
    engine::Label* m_titleLabel = nullptr;
    engine::Label* m_valueLabels[3] = {nullptr, nullptr, nullptr};
    std::vector<IndicatorLineSetting> m_lineSettings;
    DrawIndicatorGrid* m_grid = nullptr;
    double m_pixelsPerUnit = 1.0;
    double m_shownPixelsPerUnit = 1.0;
    double m_previousPixelsPerUnit = 1.0;
    double m_maxValue = 0;
    double m_minValue = 0;
    bool m_tall = false;
    int m_dragMode = kDragNone;
    int m_neighbourStartHeight = 0;
    int m_combinedHeight = 0;
    engine::Color4F m_cursorColor;
    // The grid, bars and lines of a draw pass, drawn together at its end.
    ShapeGathering m_shapes;

private:
    // An overlay's value row is on the K-line view's decorations.
    bool onKLineView() const;
    // The resize-cursor part of the hover at the cursor point, then the
    // value box and the K-line view's cursor.
    void hoverBorder();
    void setCursorShape(int shape, IndicatorBase* owner);
    void giveCursorBack();
    void dragBorder(float currentY);
    // The neighbour pane of the drag mode.
    DrawingView* dragNeighbour();
    void rescale();
    void placeTitle();
    // Values that would reach the axis column drawn smaller, down to
    // kLeastValueScale; below that they stay readable and run on.
    void fitValueLabels();
    static constexpr float kLeastValueScale = 0.7f;

    static bool s_dragInProgress;
    static IndicatorBase* s_cursorOwner;
    static std::vector<const IndicatorBase*> s_live;
};
