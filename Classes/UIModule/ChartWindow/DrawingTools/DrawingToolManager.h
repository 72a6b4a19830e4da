#pragma once

#include "Classes/UIModule/ChartWindow/ChartNeighbours.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolRecord.h"
#include "Classes/UIModule/GeneralModule/SkinNode.h"
#include "engine/core/EventKeyboard.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Node;
class Sprite;
}  // namespace engine
class CCmdPacket;
class ChartWindow;
class DrawingBase;
class DrawingKLine;
class DrawingWarning;
class ForecastTool;
class PanelButton;
class SelectColorPanel;
class ToolsBar;

// The user's drawings on one K-line view: starts tools by type id, turns
// the view's pointer and key input into placing, selecting, dragging and
// deleting them, shows the selected tool's property bar (colour, line
// width, lock, show or hide, delete), keeps the per-view flags and the
// lists of tools waiting for upload and modification, and draws the tools
// in the view's draw pass. The view owns it; it owns its tools. Positions
// are in the view's coordinates. Main thread only.
class DrawingToolManager : public SkinNode, public KLineDrawingTools {
public:
    enum State { kIdle = 0, kPlacing = 1, kForecastBars = 2 };
    // New tools take ids from this range.
    static constexpr uint64_t kFirstToolId = 10000000;
    static constexpr uint64_t kToolIdLimit = 20000000;
    // Seconds of frame time between uploads.
    static constexpr float kUploadInterval = 30;
    // Points are never placed lower than this in the view.
    static constexpr float kLowestPointY = 5;
    // The price axis at the right edge of the view, in points.
    static constexpr float kPriceAxisWidth = 50;
    // The window layer's arrow, crosshair and vertical-resize cursors.
    static constexpr int kArrowCursor = 0x36001;
    static constexpr int kCrosshairCursor = 0x36003;
    static constexpr int kResizeCursor = 0x36006;
    static constexpr int kEscapeKey = int(engine::EventKeyboard::KeyCode::KEY_ESCAPE);
    static constexpr int kBackspaceKey = int(engine::EventKeyboard::KeyCode::KEY_BACKSPACE);
    static constexpr int kDeleteKey = int(engine::EventKeyboard::KeyCode::KEY_DELETE);

    // Notifications stay this long.
    static constexpr float kNoticeSeconds = 5;

    // A language text on the notification stack.
    static void showNotice(const std::string& key);
    // Null when its property bar cannot be made.
    static DrawingToolManager* create(DrawingKLine* view, ChartWindow* pane);
    // Registers the maker that the K-line views call.
    static void install();
    ~DrawingToolManager() override;

    // Re-colours the width icon and the bar's background.
    void applySkin() override;

    // ---- flags and state

    std::vector<DrawingBase*> getTools() const { return m_tools; }
    bool isAllShown() const override { return m_allShown; }
    void setAllShown(bool shown) { m_allShown = shown; }
    bool isAllLocked() const override { return m_allLocked; }
    void setAllLocked(bool locked) { m_allLocked = locked; }
    bool isChanged() const { return m_changed; }
    void setChanged(bool changed) { m_changed = changed; }
    int getPeriodKey() const { return m_periodKey; }
    void setPeriodKey(int key) override { m_periodKey = key; }
    ToolsBar* getPropertyBar() const { return m_propertyBar; }
    SelectColorPanel* getColorPicker() const { return m_colorPicker; }
    SelectColorPanel* getWidthPicker() const { return m_widthPicker; }
    int getState() const { return m_state; }
    DrawingBase* getCurrentTool() const { return m_current; }
    ForecastTool* getForecastTool() const { return m_forecast; }
    DrawingKLine* getView() const { return m_view; }
    ChartWindow* getPane() const { return m_pane; }
    const std::map<uint64_t, DrawingBase*>& getPendingUploads() const { return m_pendingUploads; }
    const std::map<uint64_t, DrawingBase*>& getPendingModifications() const { return m_pendingModifications; }
    uint32_t getServerVersion() const { return m_serverVersion; }

    // ---- tools

    // Starts a tool of the type (Escape-like end of the highlighter mode
    // for type 30 while one is placed); false for an unknown type, a type
    // whose class is not installed, or while another tool is unfinished.
    bool startDrawing(int type) override;
    // The largest id of the tools in 10,000,000 to 19,999,999, plus one.
    uint64_t nextToolId() const;
    // True when the tool was in the list; its deletion is posted.
    bool deleteTool(DrawingBase* tool);
    void deleteSelected();
    // A tool or none becomes the selected one.
    void selectTool(DrawingBase* tool, bool pressed);
    // Hides every tool's looks; an idle view also loses its selection.
    void deselectAll() override;
    // Before another chart action: an untouched tool being placed goes.
    bool canStartAction() override;
    void resetState() override;
    bool toggleAllVisible() override;
    bool toggleAllLocked() override;
    // Every tool but the alert lines, saved and uploaded at once.
    void removeAllDrawings() override;
    void removeDrawToolByType(int type) override;
    void setColorInverted(bool inverted) override;

    // ---- input

    bool onMouseDown(const engine::Vec2& point) override;
    bool onDrag(const engine::Vec2& point) override;
    bool onMouseUp(const engine::Vec2& point) override;
    void onHover(const engine::Vec2& point) override;
    int toolTypeAt(const engine::Vec2& point) const override;
    // The tool under the pointer, null when none.
    DrawingBase* hoverTool(const engine::Vec2& point);
    // Escape ends the highlighter mode; Backspace and Delete delete the
    // selected tool.
    void onKey(int keyCode) override;
    // The drawing tip's buttons.
    void onTipConfirm() override;
    void onTipBuildKline() override;
    bool isBusy() const override { return m_state != kIdle || m_dragging; }

    // ---- property bar

    void onPropertyBarButton(int tag);
    void setSelectedColor(int index);
    void setSelectedLineWidth(int index);
    void hidePropertyBar();
    void disablePropertyBar() override;
    void enablePropertyBar() override;

    // ---- layout and drawing

    void updateToolsX(float originX, float barWidth) override;
    void updateToolsY(float scale, float originY, float centrePrice) override;
    void rebindToBars(int addedCount) override;
    void drawTools(const engine::Mat4& transform, uint32_t flags, ShapeGathering& shapes) override;
    void resize(int width, int height) override;
    // The forecast's bars, and the highest and lowest price of those inside
    // the view.
    int getForecastBarCount() const override;
    bool getForecastRange(float& high, float& low) const override;

    // ---- the drawing file and synchronisation

    // At most this many drawings are kept in the file.
    static constexpr int kMaxSavedDrawings = 50;
    // Adds the frame time; every 30 s the pending lists go out.
    void update(float dt) override;
    float secondsUntilWork() const override;
    // The complete tools of both pending lists to the service.
    void uploadPending();
    // A tool changed outside the pointer's steps (its text was edited): the
    // file is written at the next save and the service gets the change.
    void onToolEdited(DrawingBase* tool);
    void setServerVersion(uint32_t version, bool save);
    void onUploadReply(uint64_t version) override;
    void onModifyDone(uint64_t version) override;
    void onDeleteReply(uint64_t version) override;
    // Writes the file when the drawings changed (with upload, the pending
    // lists go out too); an empty set removes the file and deletes the
    // service's copy, once drawings were loaded.
    void saveDrawingTools(bool upload) override;
    // A new code or period: the file name, the local version and the
    // service asked which copy to load.
    void beginLoad() override;
    // "drawing/<code>/draw<key>", "" for a code that names no file.
    void setFileName();
    void readLocalVersion();
    void requestDownload();
    // The server copy: none (received false) loads the local file; a body
    // loads the newer of the two copies.
    void onServerFileResponse(bool received, const std::string& body) override;
    // True when the server copy was loaded, false for the local file.
    bool onServerFile(const std::string& body);
    // The drawings as entries of the local file (uint32 id, uint32 length,
    // the stored form), tools first, at most 50; the number written.
    int writeTools(std::string& stream) override;
    int writeTools(CCmdPacket& stream);
    void loadServerList(uint32_t version, const std::map<uint64_t, std::string>& entries) override;
    void loadLocalFile() override;
    // The entries of a local file after its period key and version.
    void loadLocalDrawingTools(CCmdPacket& stream);
    // The drawings of a server copy after its period key and version.
    void loadHttpDrawingTools(CCmdPacket& stream);
    // Records become tools where a tool class takes them; a tool of the
    // same id is replaced.
    void buildToolsFromRecords();
    // The tool of a record of types 1 to 27, with its lock, visibility and
    // skin; null when no tool class takes it.
    DrawingBase* createToolFromRecord(const DrawingToolRecord& record);
    // nextToolId's rule over the stored records.
    uint32_t nextRecordId() const;
    // The period key of the files and requests: 1 when drawings are shared.
    int sharedPeriodKey() const;
    const std::vector<DrawingToolRecord>& getRecords() const { return m_records; }
    const std::string& getFileName() const { return m_fileName; }
    // The local file's full path; "" without a file name.
    std::string localPath() const;
    bool isLoaded() const { return m_loaded; }

    // ---- alert lines

    void initWarn() override;
    void updateWarn(const WarnInfo& alert) override;
    void removeWarn(uint32_t alertId) override;
    void triggerWarn(const WarnInfo& alert) override;

private:
    DrawingToolManager(DrawingKLine* view, ChartWindow* pane);
    bool init();
    void buildPropertyBar();
    // Hidden, bound to the view, its choice going to the selected drawing.
    SelectColorPanel* makePicker(bool colour);
    void fillPropertyBar(const DrawingBase& tool);
    void setButtonImage(int tag, const char* frameName);
    // Placed just above its property-bar button and shown.
    void showPicker(SelectColorPanel* picker);

    bool startForecast();
    // Registers a tool made by startDrawing.
    void addNewTool(DrawingBase* tool);
    void placePoint(engine::Vec2 point, bool click);
    void dragCurrentPoint(const engine::Vec2& point);
    DrawingBase* hitTestTools(const engine::Vec2& point, bool pressing);
    void placeDrawingTip(DrawingBase* tool);
    void markNew();
    void markModified();
    // Takes the tool out of the list and frees it; nothing is posted and
    // its own deletion step does not run (an alert line removed with its
    // alert must not delete the alert again).
    void dropTool(std::vector<DrawingBase*>::iterator at);
    void appendAlertLine(DrawingBase* line);
    DrawingWarning* findAlertLine(uint32_t alertId) const;
    // The pane's code, "" without a pane.
    std::string paneCode() const;
    void setCursor(int shape);
    void showTip();
    void hideTip();
    void redraw();

    std::vector<DrawingBase*> m_tools;
    bool m_allShown = false;
    bool m_allLocked = true;
    bool m_changed = false;
    int m_periodKey = 1;
    ToolsBar* m_propertyBar = nullptr;
    SelectColorPanel* m_colorPicker = nullptr;
    SelectColorPanel* m_widthPicker = nullptr;
    engine::Sprite* m_colorIcon = nullptr;
    engine::Sprite* m_widthIcon = nullptr;
    int m_state = kIdle;
    DrawingBase* m_current = nullptr;
    ForecastTool* m_forecast = nullptr;
    std::map<uint64_t, DrawingBase*> m_pendingModifications;
    std::map<uint64_t, DrawingBase*> m_pendingUploads;
    ChartWindow* m_pane;
    DrawingKLine* m_view;
    std::vector<DrawingToolRecord> m_records;
    uint32_t m_serverVersion = 0;
    bool m_loaded = false;
    std::string m_fileName;
    bool m_alertLinesMade = false;
    float m_elapsed = 0;
    engine::Size m_viewSize;
    // A press on a tool that the pointer is dragging, and where it was.
    bool m_dragging = false;
    engine::Vec2 m_dragFrom;
};
