#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Mat4;
class Node;
class Vec2;
class Size;
struct Color3B;
struct Color4F;
}  // namespace engine
class ChartWindow;
class DrawingKLine;
class KLineNode;
class ShapeGathering;
struct IndicatorLineSetting;
struct DemoOrderReport;
struct KLineTimeLabel;
class WarnInfo;

// What a chart pane and the chart-window manager ask of the parts that come
// later: the K-line view's drawing tools, the indicator panes, the
// calendar's date picker and the account records
// marked on the bars. Each part registers its maker or itself here
// (ChartNeighbours::...) when it exists; until then a pane goes without it.
//
// A made part is a node: getNode gives the node that the pane adds as its
// child; the part lives as long as that node.

class KLineDrawingTools;
class IndicatorPane;

// The drawing-tool manager of a K-line view, as the view, its pane and the
// chart-window manager see it.
class KLineDrawingTools {
public:
    virtual ~KLineDrawingTools() = default;
    // Stores the drawings of the symbol and period, also on the server when
    // alsoServer is set.
    virtual void saveDrawingTools(bool alsoServer) = 0;
    // Whether a tool of the type was started.
    virtual bool startDrawing(int type) = 0;
    // Before another chart action: false (with a notification) while a
    // drawing must be finished first.
    virtual bool canStartAction() = 0;
    // The pane's commands: show or hide and lock or unlock every drawing
    // (each returns the new state), and clear every drawing but the alert
    // lines.
    virtual bool toggleAllVisible() = 0;
    virtual bool toggleAllLocked() = 0;
    virtual bool isAllShown() const = 0;
    virtual bool isAllLocked() const = 0;
    virtual void removeAllDrawings() = 0;
    // The pane's red-green swap, for tools that show profit and loss.
    virtual void setColorInverted(bool inverted) = 0;
    // The server copy of the drawings; received false when none came.
    virtual void onServerFileResponse(bool received, const std::string& body) = 0;
    // The changed drawings as records; the number written.
    virtual int writeTools(std::string& stream) = 0;
    virtual void loadServerList(uint32_t version, const std::map<uint64_t, std::string>& entries) = 0;
    virtual void loadLocalFile() = 0;
    virtual void onUploadReply(uint64_t version) = 0;
    virtual void onModifyDone(uint64_t version) = 0;
    virtual void onDeleteReply(uint64_t version) = 0;
    virtual void triggerWarn(const WarnInfo& alert) = 0;
    virtual void updateWarn(const WarnInfo& alert) = 0;
    virtual void removeWarn(uint32_t alertId) = 0;
    virtual void initWarn() = 0;
    virtual void removeDrawToolByType(int type) = 0;
    // The type of the drawing under the point (view coordinates), 0 when
    // none.
    virtual int toolTypeAt(const engine::Vec2& point) const = 0;

    // ---- what the K-line view asks of them. The pointer calls return
    // whether a tool took the event; points are in view coordinates.
    virtual bool onMouseDown(const engine::Vec2& point) = 0;
    virtual bool onDrag(const engine::Vec2& point) = 0;
    virtual bool onMouseUp(const engine::Vec2& point) = 0;
    // The pointer moved without a button (the cursor and the tool being
    // placed follow it).
    virtual void onHover(const engine::Vec2& point) = 0;
    // The pointer left the view: every drawing loses its selected look.
    virtual void deselectAll() = 0;
    // A drawing is being placed or moved: the view keeps still.
    virtual bool isBusy() const = 0;
    virtual void updateToolsX(float originX, float spacing) = 0;
    virtual void updateToolsY(float scale, float originY, float basePrice) = 0;
    // Bars were put in front of the store: every drawing moves with its bars.
    virtual void rebindToBars(int addedCount) = 0;
    // The drawings' lines and fills go into shapes, which the view draws
    // among its own.
    virtual void drawTools(const engine::Mat4& transform, uint32_t flags, ShapeGathering& shapes) = 0;
    virtual void update(float dt) = 0;
    // Seconds until update has something to send; infinity while nothing
    // waits to go.
    virtual float secondsUntilWork() const = 0;
    virtual void resize(int width, int height) = 0;
    // The forecast drawing: its bars beyond the store and its price range;
    // 0 and false without one.
    virtual int getForecastBarCount() const = 0;
    virtual bool getForecastRange(float& high, float& low) const = 0;
    virtual void onKey(int keyCode) = 0;
    // The drawing tip's two buttons: the tool is finished, the forecast's
    // bars are built.
    virtual void onTipConfirm() = 0;
    virtual void onTipBuildKline() = 0;
    // The minutes per bar of the view's period.
    virtual void setPeriodKey(int key) = 0;
    // A new symbol or period: the local and web drawings are loaded again
    // for the period key.
    virtual void beginLoad() = 0;
    // The view is uncovered or covered.
    virtual void enablePropertyBar() = 0;
    virtual void disablePropertyBar() = 0;
    // Back to no tool being placed, no selection and no stored records.
    virtual void resetState() = 0;
};

// An indicator of a pane: a sub-pane of its own or an overlay on the K-line
// view.
class IndicatorPane {
public:
    virtual ~IndicatorPane() = default;
    virtual engine::Node* getNode() = 0;
    // Draws on the K-line view and takes no room of its own.
    virtual bool isOverlay() const = 0;
    virtual int getType() const = 0;
    virtual float getHeightRatio() const = 0;
    virtual void setHeightRatio(float ratio) = 0;
    virtual void getLineSettings(std::vector<IndicatorLineSetting>& out) const = 0;
    // Its place in the pane's list, from the bottom.
    virtual void setIndex(int index) = 0;
    // The K-line view's visible bars and the pane's bar store; computeAll
    // computes every value from them.
    virtual void setVisibleNodes(const std::vector<KLineNode*>* nodes) = 0;
    virtual void setNodes(std::vector<KLineNode*>* nodes) = 0;
    virtual void computeAll() = 0;
    // A live update of one bar: the newest, or one just appended.
    virtual void computeBar(KLineNode* node) = 0;
    // The pane shows another symbol or period: the scale starts afresh.
    virtual void resetScale() = 0;
    // History bars were merged: the part of the pane left of x, where the
    // view slid them in, is swept; nothing for x below 1.
    virtual void playSweep(float x) = 0;
    // The pane lets it go: an overlay takes back what it put on the K-line
    // view, since the indicator may outlive the view (a pending removal,
    // the frame's autorelease pool).
    virtual void leaveKLineView() {}
    // Of the technical-analysis levels overlay, which serves only the
    // symbols that its service knows: whether it serves the symbol code,
    // and its levels forgotten and asked for again. Other indicators serve
    // every symbol and keep their lines.
    virtual bool setProductCode(const std::string& /*symbolCode*/) { return true; }
    virtual void clearLines() {}
    virtual void setViewSize(const engine::Size& size) = 0;
    // The width at its left edge where the pane's column of tool buttons
    // stands over a sub-pane: it draws nothing there.
    virtual void setClearLeft(float width) = 0;
    // The nearest sub-panes below and above it; above is null under the
    // K-line view.
    virtual void setNeighbours(IndicatorPane* below, IndicatorPane* above) = 0;
    virtual void onShow() = 0;
    virtual void onHide() = 0;
    // The K-line view's zoom and candle half-width, after a price range.
    virtual void applyScale(float zoom, float halfWidth) = 0;
    // The K-line view laid its bars out vertically: the lines follow.
    virtual void computePoints(int verticalMode, float factor) = 0;
    // The K-line view's time-axis labels, mirrored along the bottom.
    virtual void updateTimeLabels(const std::vector<KLineTimeLabel>& labels) = 0;
    // The values of the bar under the cursor (null clears them).
    virtual void updateValueLabels(KLineNode* node) = 0;
    // The title row changed (values shown or gone): the values fit left of
    // the axis column and the axis figures keep clear of the row again.
    virtual void fitTitleRow() = 0;
};

// The calendar's date picker, as the jump-to-time popup holds it.
class ChartDatePicker {
public:
    using Chosen = std::function<void(int year, int month, int day)>;
    virtual ~ChartDatePicker() = default;
    virtual engine::Node* getNode() = 0;
    virtual void show() = 0;
};

// The demo account's orders and positions that a pane marks on its bars:
// the records of a code (OrderRecordManager::collectByCode). The bank
// account's come from its order lists, which the panes read themselves.
class ChartOrderRecords {
public:
    virtual ~ChartOrderRecords() = default;
    virtual std::vector<DemoOrderReport> demoOrders(const std::string& code) = 0;
};

// The registry. Owners register on the main thread and unregister (null or
// an empty function) before they go.
class ChartNeighbours {
public:
    // The drawing tools of a K-line view (only for a pane that wants them);
    // the view owns what it gives.
    static inline std::function<KLineDrawingTools*(DrawingKLine& view, ChartWindow& pane)> drawingTools;
    // An indicator of the type with the line settings (the type's defaults
    // for none) for the pane; null when none.
    static inline std::function<IndicatorPane*(ChartWindow& pane, int type,
                                               const std::vector<IndicatorLineSetting>& lines)>
        indicator;
    // The values of the pane's first RSI indicator, one per bar index (its
    // first line); false when the pane has none.
    static inline std::function<bool(ChartWindow& pane, std::vector<float>& values)> rsiValues;
    // The main scene renews the price-tick subscriptions of the panes (a
    // tick panel changed its symbol or tab); the pane manager's install sets
    // it.
    static inline std::function<void()> renewTickSubscriptions;
    // The calendar's date picker of the size, its choice to the callback;
    // autoreleased, null when none can be made.
    static inline std::function<ChartDatePicker*(const engine::Size& size, const ChartDatePicker::Chosen& chosen)>
        datePicker;

    static ChartOrderRecords* orderRecords() { return s_orderRecords; }
    static void setOrderRecords(ChartOrderRecords* records) { s_orderRecords = records; }

private:
    static inline ChartOrderRecords* s_orderRecords = nullptr;
};
