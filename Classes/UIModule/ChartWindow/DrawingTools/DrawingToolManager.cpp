/*
 * Keeps the drawing tools of one chart view and takes each from creation through selection to
 * removal. startDrawing makes a tool from the type registry that install fills, or through
 * startForecast, and addNewTool then gives it an id, lists it and sets the placing state.
 * deleteTool posts a deletion before dropTool frees the tool, while the bulk removals call
 * dropTool directly and post none per tool. m_current and m_forecast only borrow tools that the
 * list owns, so they must be cleared before a tool is freed.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolManager.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/SessionMgr.h"
#include "Classes/NetModule/UserDataNet.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/DrawingFileName.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingBase.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingLineTools.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingMarkTypes.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingShapeTools.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingWarning.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/ForecastTool.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "Classes/UIModule/GeneralModule/SelectColorPanel.h"
#include "Classes/UIModule/GeneralModule/ToolsBar.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "Classes/UIModule/PopuPanel/RemindManagerPanel.h"
#include "Classes/WorldNeighbours.h"

#include <algorithm>

using namespace engine;

namespace {

bool showsDrawingTip(int type)
{
    return type == DRAW_POLYGONAL_LINE || type == DRAW_POLYGON || type == DRAW_HIGHLIGHTER;
}

}  // namespace

DrawingToolManager* DrawingToolManager::create(DrawingKLine* view, ChartWindow* pane)
{
    // Construction has two steps because init can refuse; a refused manager is deleted here, and
    // its destructor copes with the widgets that were not made.
    auto* manager = new DrawingToolManager(view, pane);
    if (manager->init())
        return manager;
    delete manager;
    return nullptr;
}

void DrawingToolManager::install()
{
    DrawingLineTools::install();
    DrawingMarkTypes::install();
    // The alert line is made new but never rebuilt from a record: the alert
    // store is its record.
    DrawingToolTypes::setMaker(DRAW_PRICE_ALERT, [] { return new DrawingWarning; });
    // The lambda names its return type so that the manager pointer, or null, converts to the
    // interface the views hold.
    ChartNeighbours::drawingTools = [](DrawingKLine& view, ChartWindow& pane) -> KLineDrawingTools* {
        return create(&view, &pane);
    };
    // The main scene's Shift state snaps the points being placed or dragged.
    WorldNeighbours::shiftKeyDown = [](bool down) { DrawingBase::SetShiftKeyDown(down); };
    WorldNeighbours::drawingColourIndex = [](int index) { DrawingBase::setCurrentColorIndex(index); };
    WorldNeighbours::resetDrawingColour = [] { DrawingBase::resetCurrentColorIndex(); };
    DrawingShapeTools::install();
}

DrawingToolManager::DrawingToolManager(DrawingKLine* view, ChartWindow* pane) : m_pane(pane), m_view(view) {}

DrawingToolManager::~DrawingToolManager()
{
    // The tools are plain owned pointers and are deleted; the three widgets are scene nodes and
    // are detached from their parent instead. The explicit Node* list is needed because their
    // pointer types differ.
    for (DrawingBase* tool : m_tools)
        delete tool;
    for (Node* node : std::initializer_list<Node*>{m_propertyBar, m_colorPicker, m_widthPicker})
        if (node != nullptr)
            node->removeFromParent();
}

bool DrawingToolManager::init()
{
    // The view is required, since later code uses m_view unchecked. The pane may be null, so its
    // uses here are guarded.
    if (m_view == nullptr)
        return false;
    buildPropertyBar();
    return m_propertyBar != nullptr;
}

// ---- helpers

void DrawingToolManager::showNotice(const std::string& key)
{
    if (RemindManagerPanel* notices = RemindManagerPanel::getInstance())
        notices->showTip(key, kNoticeSeconds);
}

void DrawingToolManager::setCursor(int shape)
{
    if (WidgetWorld* world = WidgetNeighbours::world())
        world->setCursor(shape, m_view);
}

void DrawingToolManager::showTip()
{
    if (m_pane != nullptr)
        m_pane->showDrawingTip();
}

void DrawingToolManager::hideTip()
{
    if (m_pane != nullptr)
        m_pane->hideDrawingTip();
}

std::string DrawingToolManager::paneCode() const
{
    return m_pane != nullptr ? m_pane->getCode() : std::string();
}

void DrawingToolManager::redraw()
{
    m_view->setNeedsRedraw();
}

int DrawingToolManager::sharedPeriodKey() const
{
    return DrawingFileName::periodKey(m_periodKey);
}

// ---- starting tools

uint64_t DrawingToolManager::nextToolId() const
{
    // Ids outside the range are ignored: with 25, 10000000 and 10000004 in the list the result is
    // 10000005, and with none in range it is 10000000.
    uint64_t largest = 0;
    for (const DrawingBase* tool : m_tools)
        if (tool->getId() >= kFirstToolId && tool->getId() < kToolIdLimit)
            largest = std::max(largest, tool->getId());
    return largest == 0 ? kFirstToolId : largest + 1;
}

bool DrawingToolManager::startDrawing(int type)
{
    // Starting the highlighter while one is being placed works as its off switch: the unfinished
    // one is deleted and the call still reports true.
    if (m_state == kPlacing && type == DRAW_HIGHLIGHTER && m_current != nullptr &&
        m_current->getType() == DRAW_HIGHLIGHTER) {
        deleteTool(m_current);
        m_state = kIdle;
        setCursor(kArrowCursor);
        return true;
    }
    // Both placing and the forecast bars state refuse a new tool, so m_current cannot be
    // overwritten while it is unfinished.
    if (m_state != kIdle) {
        showNotice("finishDrawFirst");
        return false;
    }
    // Here the state is idle, so m_current is merely selected. It stays in the list and loses its
    // looks, and startForecast relies on m_current being null.
    if (m_current != nullptr) {
        m_current->showSelectedLook(false, false);
        m_current->showHoverLook(false);
        m_current = nullptr;
        hidePropertyBar();
    }
    // The crosshair is set before the tool exists, so each failing path below has to put the arrow
    // back.
    if (type != 0)
        setCursor(kCrosshairCursor);
    if (type == DRAW_FORECAST) {
        if (!startForecast()) {
            setCursor(kArrowCursor);
            return false;
        }
    } else {
        DrawingBase* tool = DrawingToolTypes::make(type);
        if (tool == nullptr) {
            setCursor(kArrowCursor);
            return false;
        }
        // Until addNewTool lists it, the new tool is reachable only through m_current.
        m_current = tool;
        if (showsDrawingTip(type))
            showTip();
        if (type == DRAW_HIGHLIGHTER) {
            if (m_pane != nullptr) {
                const Size& size = m_view->getContentSize();
                // A view of 800 by 600 puts the tip at (770, 580).
                m_pane->moveDrawingTip(Vec2(size.width - 30, size.height - 20));
            }
        }
    }
    addNewTool(m_current);
    SessionMgr::getInstance()->addDrawingEvent(paneCode(), type);
    return true;
}

void DrawingToolManager::addNewTool(DrawingBase* tool)
{
    // The id is taken before the tool joins the list, so the tool's own earlier id cannot affect
    // nextToolId.
    m_changed = true;
    tool->applySkin();
    tool->setId(nextToolId());
    tool->attachToView(m_view);
    tool->setViewSize(m_viewSize);
    m_tools.push_back(tool);
    markNew();
    m_state = kPlacing;
}

bool DrawingToolManager::startForecast()
{
    std::vector<KLineNode*>* nodes = m_view->getNodeStore();
    if (m_current != nullptr || nodes == nullptr || nodes->empty())
        return false;
    // One forecast at a time: m_forecast is a single pointer, and the old forecast must be deleted
    // before another can start.
    if (m_forecast != nullptr) {
        showNotice("delForecastFirst");
        return false;
    }
    auto* tool = new ForecastTool;
    m_view->onViewAction(2, false);
    // Both pointers are set here because startDrawing passes m_current on to addNewTool, which
    // puts the forecast in the list like other tools.
    m_current = m_forecast = tool;
    tool->attachToView(m_view);
    tool->setColorIndex(SkinDataBase::getInstance()->getForecastColorIndex());
    tool->setViewSize(m_viewSize);
    const KLineNode* newest = nodes->back();
    // The forecast begins at the newest bar's time and close, which is why an empty bar store was
    // refused above.
    tool->addPoint(newest->time, newest->close, true);
    showNotice("drawForecast");
    showTip();
    return true;
}

// ---- selection and deletion

void DrawingToolManager::selectTool(DrawingBase* tool, bool pressed)
{
    if (tool == nullptr) {
        if (m_current != nullptr) {
            // Losing the selection keeps a valid tool and only clears its looks; one that is not
            // valid is deleted, with its deletion posted.
            if (m_current->isValid()) {
                m_current->showSelectedLook(false, false);
                m_current->showHoverLook(false);
            } else {
                deleteTool(m_current);
            }
        }
        m_current = nullptr;
        hidePropertyBar();
        m_state = kIdle;
        return;
    }
    // Choosing the tool that is already current skips this, so its looks are not cleared just
    // before they are set again.
    if (m_current != nullptr && m_current != tool) {
        m_current->showSelectedLook(false, false);
        m_current->showHoverLook(false);
    }
    m_current = tool;
    tool->showSelectedLook(true, pressed);
    if (pressed)
        tool->onPressed();
    if (tool->usesPropertyBar())
        fillPropertyBar(*tool);
    if (m_pane != nullptr)
        m_pane->activate();
}

void DrawingToolManager::deselectAll()
{
    for (DrawingBase* tool : m_tools) {
        tool->showSelectedLook(false, false);
        tool->showHoverLook(false);
    }
    // A tool being placed stays current: it is still the pointer's.
    if (m_state == kIdle && m_current != nullptr) {
        m_current = nullptr;
        hidePropertyBar();
    }
}

bool DrawingToolManager::deleteTool(DrawingBase* tool)
{
    m_changed = true;
    // The borrowed pointers are cleared before the list is searched, so they are gone even when
    // the tool is not listed and false is returned.
    if (tool == m_current) {
        m_state = kIdle;
        m_current = nullptr;
    }
    if (tool == m_forecast) {
        m_forecast = nullptr;
        redraw();
    }
    hideTip();
    auto at = std::find(m_tools.begin(), m_tools.end(), tool);
    if (at == m_tools.end())
        return false;
    // The id, the type and onDelete all need the living tool, so dropTool, which frees it, comes
    // last.
    const std::string code = paneCode();
    UserDataNet::getInstance()->requestDrawingDelete(tool->getId(), code, uint32_t(sharedPeriodKey()));
    SessionMgr::getInstance()->addDrawingEvent2(code, tool->getType());
    tool->onDelete();
    dropTool(at);
    return true;
}

void DrawingToolManager::dropTool(std::vector<DrawingBase*>::iterator at)
{
    DrawingBase* tool = *at;
    // Nothing keeps pointing at a tool that goes.
    if (tool == m_current)
        m_current = nullptr;
    if (tool == m_forecast)
        m_forecast = nullptr;
    // The iterator is dead after the erase, hence the copy taken above. The pending maps are keyed
    // by id, so their entries must go before the delete makes the id unreadable.
    m_tools.erase(at);
    m_pendingUploads.erase(tool->getId());
    m_pendingModifications.erase(tool->getId());
    delete tool;
}

void DrawingToolManager::deleteSelected()
{
    if (m_current != nullptr)
        deleteTool(m_current);
    hidePropertyBar();
}

bool DrawingToolManager::canStartAction()
{
    // A highlighter gives way even when touched; another tool does so only while untouched.
    // Anything else unfinished blocks the action and shows the notice.
    if (m_state == kPlacing && m_current != nullptr &&
        (m_current->getType() == DRAW_HIGHLIGHTER || !m_current->isTouched())) {
        deleteTool(m_current);
        m_state = kIdle;
        return true;
    }
    if (m_state == kIdle)
        return true;
    showNotice("finishDrawFirst");
    return false;
}

void DrawingToolManager::resetState()
{
    m_state = kIdle;
    m_allShown = false;
    m_allLocked = true;
    m_changed = false;
    m_alertLinesMade = false;
    m_pendingUploads.clear();
    m_pendingModifications.clear();
    // Records not yet made tools belong to the code or period that goes:
    // kept, they would become tools on the next one's bars.
    m_records.clear();
    // This runs while the list is still whole, because it may touch the current tool's looks or
    // delete that tool.
    selectTool(nullptr, false);
    m_current = nullptr;
    m_forecast = nullptr;
    startDrawing(0);
    // Taking the last tool each time means the erase moves no others, and the iterator is made
    // afresh after every removal. No deletions are posted for these tools.
    while (!m_tools.empty())
        dropTool(m_tools.end() - 1);
}

bool DrawingToolManager::toggleAllVisible()
{
    // One flag drives all tools, whatever each had before. It starts false, so the first call
    // after a reset shows everything.
    m_allShown = !m_allShown;
    for (DrawingBase* tool : m_tools)
        tool->setVisible(m_allShown);
    redraw();
    return m_allShown;
}

bool DrawingToolManager::toggleAllLocked()
{
    // It starts true, so the first call after a reset unlocks every tool.
    m_allLocked = !m_allLocked;
    for (DrawingBase* tool : m_tools)
        tool->setLocked(m_allLocked);
    return m_allLocked;
}

void DrawingToolManager::removeAllDrawings()
{
    for (auto at = m_tools.begin(); at != m_tools.end();) {
        if ((*at)->getType() == DRAW_PRICE_ALERT) {
            ++at;
            continue;
        }
        // dropTool erases from the vector and invalidates the iterator, so the position is kept as
        // an index. After dropping index 2 the next tool sits at index 2, so the loop does not
        // advance.
        const ptrdiff_t index = at - m_tools.begin();
        dropTool(at);
        at = m_tools.begin() + index;
    }
    m_pendingUploads.clear();
    m_pendingModifications.clear();
    m_current = nullptr;
    m_forecast = nullptr;
    m_state = kIdle;
    hidePropertyBar();
    // The changed flag is set before the save, which writes the file only when the drawings
    // changed.
    m_changed = true;
    redraw();
    saveDrawingTools(true);
}

void DrawingToolManager::removeDrawToolByType(int type)
{
    hideTip();
    int removed = 0;
    for (auto at = m_tools.begin(); at != m_tools.end();) {
        if ((*at)->getType() != type) {
            ++at;
            continue;
        }
        // dropTool would clear m_current but not the state, and a removed tool still being placed
        // would leave the manager in the placing state.
        if (*at == m_current) {
            m_state = kIdle;
            m_current = nullptr;
        }
        const ptrdiff_t index = at - m_tools.begin();
        dropTool(at);
        at = m_tools.begin() + index;
        ++removed;
    }
    // Only the flag is raised: nothing is saved or posted here, and removing no tool leaves it as
    // it was.
    if (removed > 0)
        m_changed = true;
    APPLOG(applog::LOG_LEVEL_INFO, "remove drawing tool by type:%s,%d = %d",
           paneCode().c_str(), type, removed);
}

void DrawingToolManager::setColorInverted(bool inverted)
{
    for (DrawingBase* tool : m_tools)
        tool->setInverted(inverted);
}

// ---- layout and drawing

void DrawingToolManager::updateToolsX(float originX, float barWidth)
{
    for (DrawingBase* tool : m_tools)
        tool->updatePointsX(originX, barWidth);
}

void DrawingToolManager::updateToolsY(float scale, float originY, float centrePrice)
{
    for (DrawingBase* tool : m_tools)
        tool->updatePointsY(scale, originY, centrePrice);
}

void DrawingToolManager::rebindToBars(int addedCount)
{
    // Existing tools find their bars first, then waiting records become tools, and the last loop
    // tells old and new tools alike about the reload.
    for (auto tool = m_tools.rbegin(); tool != m_tools.rend(); ++tool)
        (*tool)->updateBarPositions();
    buildToolsFromRecords();
    for (DrawingBase* tool : m_tools)
        tool->onBarsReloaded(addedCount != 0);
}

void DrawingToolManager::drawTools(const Mat4& transform, uint32_t /*flags*/, ShapeGathering& shapes)
{
    // The pass is a scoped object, made before the first tool draws and ended after the last;
    // without a name it would end at once.
    const DrawingBase::GatheredPass pass(shapes);
    for (DrawingBase* tool : m_tools)
        if (tool->isVisible())
            tool->draw(transform);
}

int DrawingToolManager::getForecastBarCount() const
{
    return m_forecast != nullptr ? m_forecast->getBarCount() : 0;
}

bool DrawingToolManager::getForecastRange(float& high, float& low) const
{
    // Without a forecast this returns false and leaves high and low untouched.
    return m_forecast != nullptr && m_forecast->getVisibleRange(high, low);
}

void DrawingToolManager::resize(int width, int height)
{
    // The size is also kept for tools started later, which receive it in addNewTool.
    m_viewSize = Size(float(width), float(height));
    for (DrawingBase* tool : m_tools)
        tool->setViewSize(m_viewSize);
}
