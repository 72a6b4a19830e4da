/*
 * Builds and maintains the furniture that indicator panes share, and takes their line settings in.
 * The type comes first, since the name, the number of lines and the defaults depend on it;
 * furniture, axis labels and settings follow, and the settings step sets the title and computes
 * the values. A sub-pane hangs its title and values on its close button, while an overlay lends
 * its value row to the K-line view and has to take it back or remove it. The list of living
 * indicators and the drag state are shared by all instances.
 */
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorBase.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/PopupLayer.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/Indicator/DrawIndicatorGrid.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorDefaults.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"
#include "Classes/UIModule/ChartWindow/KLineDecorations.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cstdio>

using namespace engine;

namespace {

constexpr float kFontSize = 11;
constexpr int kTooltipMode = 4;
constexpr int kAxisLabelTag = 1;
const Color3B kTitleGrey(180, 180, 180);

Label* makeLabel(const std::string& text)
{
    return Label::createWithTTF(text, Quorvan::MainFontFile, kFontSize * Quorvan::UIScale);
}

Color3B skinColour(int slot)
{
    return SkinDataBase::getCurColor(slot);
}

// A plain rectangle without an image: its size comes from the texture rectangle and its colour
// from applySkin.
Sprite* makeRectangle(float width, float height)
{
    Sprite* sprite = Sprite::create();
    if (sprite != nullptr)
        sprite->setTextureRect(Rect(0, 0, width, height));
    return sprite;
}

}  // namespace

bool IndicatorBase::s_dragInProgress = false;
IndicatorBase* IndicatorBase::s_cursorOwner = nullptr;
std::vector<const IndicatorBase*> IndicatorBase::s_live;

IndicatorBase::IndicatorBase()
{
    s_live.push_back(this);
}

IndicatorBase::~IndicatorBase()
{
    // There is no test for end() because the constructor registers each instance, including one
    // whose init fails later.
    s_live.erase(std::find(s_live.begin(), s_live.end(), this));
    // The flag is shared, so destroying any pane ends a border drag; otherwise a pane removed in
    // mid-drag could leave it set.
    s_dragInProgress = false;
    if (s_cursorOwner == this)
        giveCursorBack();
    // The row is then a child of the decorations and not of this pane, so it would not go away
    // with the pane's own children.
    if (onKLineView())
        m_klineView->getDecorations().removeOverlayIndicator(m_valueLabels[0]);
}

bool IndicatorBase::onKLineView() const
{
    // The row's parent tells where it is. Once leaveKLineView has made the pane its parent this is
    // false, so the destructor does not remove the row a second time.
    return isOverlay() && m_klineView != nullptr && m_valueLabels[0] != nullptr &&
           m_valueLabels[0]->getParent() != this;
}

void IndicatorBase::leaveKLineView()
{
    if (!onKLineView())
        return;
    Label* row = m_valueLabels[0];
    // The extra reference keeps the label alive between its two parents; it is given back once
    // addChild has made the pane an owner.
    row->retain();
    m_klineView->getDecorations().removeOverlayIndicator(row);
    row->setVisible(false);
    addChild(row, 100);
    row->release();
}

bool IndicatorBase::exists(const IndicatorBase* indicator)
{
    // Compares addresses without reading through the pointer, so a pointer to a destroyed
    // indicator may be passed.
    return std::find(s_live.begin(), s_live.end(), indicator) != s_live.end();
}

// ---- building

bool IndicatorBase::setTypeInfo(int type)
{
    const IndicatorTypeInfo* info = findIndicatorType(type);
    if (info == nullptr)
        return false;
    m_type = type;
    setName(info->name);
    return true;
}

bool IndicatorBase::initPane(DrawingKLine* klineView, int width, int height, int type,
                             const std::vector<IndicatorLineSetting>& settings)
{
    if (!setTypeInfo(type))
        return false;
    const IndicatorTypeInfo* info = findIndicatorType(type);
    if (!buildPane(klineView, width, height, info->overlay))
        return false;
    if (!info->overlay) {
        // The labels start empty at y 0 with their right edge 5 x UI scale inside the pane: width
        // 800 at scale 2 gives x 790. They are added before initSetting, whose calculation and
        // layout may address them by index.
        for (int i = 0; i < info->levelCount; ++i)
            addAxisLabel(i, "", Vec2(float(width) - 5 * Quorvan::UIScale, 0));
    }
    // The virtual call runs the indicator's own initSetting; a number of lines other than the
    // type's fails the build.
    return initSetting(settings) == info->lineCount;
}

bool IndicatorBase::buildOverlay(DrawingKLine* klineView, int width, int height, int type)
{
    if (!setTypeInfo(type) || !buildPane(klineView, width, height, true))
        return false;
    setMouseEnabled(false);
    // Has to follow buildPane, which gives every pane a share of 0.15 and would overwrite the 0.
    setHeightRatio(0);
    return true;
}

// A false result can leave the pane partly built, so the caller should discard it and not try
// again on the same object.
bool IndicatorBase::buildPane(DrawingKLine* klineView, int width, int height, bool overlay)
{
    if (!DrawingView::init())
        return false;
    const float s = Quorvan::UIScale;
    // Cut to a whole number: a UI scale of 1.3 gives 31, not 31.2.
    const float t = float(int(24 * s));
    m_klineView = klineView;
    setContentSize(Size(float(width), float(height)));
    setHeightRatio(0.15f);

    m_titleLabel = makeLabel(" ");
    for (Label*& label : m_valueLabels)
        label = makeLabel(" ");
    if (m_titleLabel == nullptr || m_valueLabels[0] == nullptr || m_valueLabels[1] == nullptr ||
        m_valueLabels[2] == nullptr)
        return false;
    m_titleLabel->setAnchorPoint(Vec2(0, 0.5f));
    m_titleLabel->setColor(kTitleGrey);
    for (int i = 0; i < 3; ++i)
        m_valueLabels[i]->setAnchorPoint(Vec2(0, 0.5f));
    // The second label is a child of the first and the third of the second, so placing or hiding
    // the first one acts on the whole row. That is why the code below handles only label 0.
    for (int i = 1; i < 3; ++i) {
        m_valueLabels[i - 1]->addChild(m_valueLabels[i]);
        m_valueLabels[i]->setPosition(0, m_valueLabels[0]->getContentSize().height * 0.5f);
    }

    m_grid = DrawIndicatorGrid::create(klineView, this);
    if (m_grid == nullptr)
        return false;
    addChild(m_grid, -5);

    m_overlay = overlay;
    if (overlay) {
        addChild(m_titleLabel, 100);
        // Without a view the row stays with the pane, hidden.
        if (klineView != nullptr)
            klineView->getDecorations().addOverlayIndicator(m_valueLabels[0]);
        else
            addChild(m_valueLabels[0], 100);
        m_titleLabel->setVisible(false);
        m_grid->setVisible(false);
    } else {
        m_valueBox = makeRectangle(70 * s, 18 * s);
        m_valueBoxLabel = makeLabel("  ");
        m_closeButton = PanelButton::create("close_stock.png", "close_stock.png");
        if (m_valueBox == nullptr || m_valueBoxLabel == nullptr || m_closeButton == nullptr)
            return false;
        // Anchored at the middle of its right edge, the box stays flush with the pane's right side
        // and only its y has to change.
        m_valueBox->setAnchorPoint(Vec2(1, 0.5f));
        m_valueBox->setVisible(false);
        m_valueBox->setPosition(float(width), 0);
        m_valueBox->setOpacity(240);
        addChild(m_valueBox, 110);
        m_valueBoxLabel->setAnchorPoint(Vec2(1, 0.5f));
        m_valueBoxLabel->setPosition(m_valueBox->getContentSize().width - 10 * s,
                                     m_valueBox->getContentSize().height * 0.5f);
        m_valueBox->addChild(m_valueBoxLabel);

        m_closeButton->setTipsInfo("btnClose", true);
        m_closeButton->setTipsMode(kTooltipMode);
        // m_index is read at the click, not captured, so a pane renumbered by setIndex still
        // removes itself. The removal comes last because it may destroy this pane and its button.
        m_closeButton->clickCallback = [this](PanelButton*) {
            playEffectIfEnabled("res/audio/mouseHover.mp3");
            if (ChartWindow* pane = m_klineView != nullptr ? m_klineView->getChartWindow() : nullptr)
                pane->removeIndicator(m_index);
        };
        addChild(m_closeButton, 100);
        const float closeHeight = m_closeButton->getContentSize().height;
        // The trading pane gets no setting button and an overlay gets neither button, so code that
        // goes through the buttons has to test each for null.
        if (m_type != INDICATOR_TRADING) {
            m_settingButton = PanelButton::create("setting_small.png", "setting_small.png");
            if (m_settingButton == nullptr)
                return false;
            m_settingButton->setTipsInfo("setting", true);
            m_settingButton->setTipsMode(kTooltipMode);
            m_settingButton->clickCallback = [this](PanelButton*) {
                playEffectIfEnabled("res/audio/mouseHover.mp3");
                PopupLayer::getInstance()->showIndicatorSettingPanel(nullptr, this, m_type);
            };
            m_closeButton->addChild(m_settingButton, 100);
            m_settingButton->setPosition(40 * s, closeHeight * 0.5f);
        }
        // As children of the close button, the title and the values move with it.
        m_closeButton->addChild(m_titleLabel, 20);
        m_closeButton->addChild(m_valueLabels[0], 100);
        // At UI scale 1 t is 24: the title starts at x 29 in the trading pane, and at 68 elsewhere
        // to leave room for the setting button placed at 40.
        if (m_type == INDICATOR_TRADING) {
            m_titleLabel->setPosition(5 * s + t, t * 0.5f);
            m_valueLabels[0]->setPosition(5 * s + t, t * 0.5f);
        } else {
            m_titleLabel->setPosition(20 * s + 2 * t, t * 0.5f);
            m_valueLabels[0]->setPosition(10 * s + 2 * t, closeHeight * 0.5f);
        }
    }

    m_valueLabels[0]->setVisible(false);
    // Drops any axis labels from the lists, so addAxisLabel may be called only after buildPane.
    m_axisLabels.clear();
    m_axisWantedY.clear();
    m_axisWanted.clear();
    m_pixelsPerUnit = m_shownPixelsPerUnit = m_previousPixelsPerUnit = 1.0;
    m_dragMode = kDragNone;

    m_sweep = makeRectangle(500, 500);
    if (m_sweep == nullptr)
        return false;
    m_sweep->setVisible(false);
    // With the anchor at the bottom right corner, the sprite's x is the edge up to which it covers
    // the pane from the left.
    m_sweep->setAnchorPoint(Vec2(1, 0));
    m_sweep->setPosition(200, 0);
    addChild(m_sweep, 1);

    // Comes last because applySkin colours only the parts that exist when it runs.
    applySkin();
    return true;
}

// Parts an overlay or the trading pane lacks are null and are skipped. The first run comes before
// any axis label exists, so addAxisLabel reads colour slot 10 for itself.
void IndicatorBase::applySkin()
{
    const Color3B normal = skinColour(10);
    const Color3B hover = skinColour(5);
    for (PanelButton* button : {m_closeButton, m_settingButton}) {
        if (button != nullptr) {
            button->setNormalImageColor(normal);
            button->setHoverColor(hover);
        }
    }
    if (m_valueBoxLabel != nullptr)
        m_valueBoxLabel->setColor(skinColour(5));
    if (m_valueBox != nullptr) {
        m_valueBox->setOpacity(240);
        m_valueBox->setColor(skinColour(8));
    }
    m_cursorColor = Color4F::fromColor3B(skinColour(3), 0.8f);
    if (m_sweep != nullptr)
        m_sweep->setColor(skinColour(6));
    if (m_titleLabel != nullptr)
        m_titleLabel->setColor(skinColour(5));
    for (Label* label : m_axisLabels)
        label->setColor(normal);
    for (Label* label : m_timeLabels)
        label->setColor(normal);
}

// ---- settings

std::vector<IndicatorLineSetting> IndicatorBase::checkedSettings(const std::vector<IndicatorLineSetting>& settings,
                                                                 const char* function) const
{
    const IndicatorTypeInfo* info = findIndicatorType(m_type);
    // Only the number of lines is checked here; cycles out of range pass and are left to
    // clampCycle. An unknown type has no number to compare with and also takes the path to the
    // defaults.
    if (info != nullptr && int(settings.size()) == info->lineCount)
        return settings;
    applog::logFormat(applog::LOG_LEVEL_INFO, __FILE__, function, __LINE__,
                      "load ma setting error , enter default setting!!");
    std::vector<IndicatorLineSetting> defaults;
    getIndicatorDefaultSettings(m_type, defaults);
    return defaults;
}

int IndicatorBase::initSetting(const std::vector<IndicatorLineSetting>& settings)
{
    m_lineSettings = settings;
    return int(m_lineSettings.size());
}

bool IndicatorBase::loadLineSettings(const std::vector<IndicatorLineSetting>& settings, const char* function)
{
    const IndicatorTypeInfo* info = findIndicatorType(m_type);
    // The call is qualified on purpose: a virtual call would reach the indicator's own
    // initSetting, which calls loadLineSettings again and would recurse without end.
    const int count = IndicatorBase::initSetting(checkedSettings(settings, function));
    if (info != nullptr && count == info->lineCount)
        return true;
    applog::logFormat(applog::LOG_LEVEL_INFO, __FILE__, function, __LINE__, "ma init form setting failed!");
    return false;
}

int IndicatorBase::clampCycle(int line, int low, int high)
{
    // The line is not checked against the loaded ones, so loadLineSettings must have succeeded
    // first.
    IndicatorLineSetting& setting = m_lineSettings[size_t(line)];
    // Clamped as int and narrowed afterwards, so both limits must fit in int16_t. With limits 1 to
    // 300 a stored 500 becomes 300, and the title and getLineSettings then report 300.
    setting.day = int16_t(std::clamp(int(setting.day), low, high));
    return setting.day;
}

std::string IndicatorBase::lineCyclesText(int count) const
{
    // A negative count is raised to 0 before the cast; as a size_t, −1 would be huge and show
    // every line.
    const size_t shown = std::min(size_t(std::max(count, 0)), m_lineSettings.size());
    if (shown == 0)
        return "";
    std::string text = "(";
    for (size_t i = 0; i < shown; ++i) {
        if (i > 0)
            text += ",";
        text += std::to_string(m_lineSettings[i].day);
    }
    return text + ")";
}

// The calculator must have its cycles before this runs, since computeAll uses them. The layout
// follows the calculation, so anything it rescales can read the new values.
int IndicatorBase::applySettings(const std::string& title, bool layout)
{
    setTitle(title);
    computeAll();
    if (layout)
        setViewSize(getContentSize());
    return int(m_lineSettings.size());
}

void IndicatorBase::colourValueLabels(int count)
{
    // Stops at the count asked for, at the three labels or at the loaded lines, whichever comes
    // first. The line's alpha is dropped, as Color3B has none.
    for (int i = 0; i < count && i < 3 && size_t(i) < m_lineSettings.size(); ++i)
        m_valueLabels[i]->setColor(Color3B::fromColor4F(m_lineSettings[size_t(i)].color));
}

void IndicatorBase::getLineSettings(std::vector<IndicatorLineSetting>& out) const
{
    out = m_lineSettings;
}

void IndicatorBase::setTitle(const std::string& text)
{
    if (m_titleLabel != nullptr)
        m_titleLabel->setString(text);
    fitTitleRow();
}

std::string IndicatorBase::getParamText() const
{
    // The longest int has 11 characters, so with brackets and terminator 14 are enough.
    char text[32];
    std::snprintf(text, sizeof text, "(%d)", m_cycle);
    return text;
}

// ---- life

void IndicatorBase::setNeighbours(IndicatorPane* below, IndicatorPane* above)
{
    // With nothing above, the K-line view is the upper neighbour; with nothing below there is
    // none. A node that is not a DrawingView also becomes null through the cast.
    setLowerPane(below != nullptr ? dynamic_cast<DrawingView*>(below->getNode()) : nullptr);
    setUpperPane(above != nullptr ? dynamic_cast<DrawingView*>(above->getNode()) : m_klineView);
}

void IndicatorBase::resetScale()
{
    if (m_sweep != nullptr)
        m_sweep->setVisible(false);
    m_currentNode = nullptr;
    // m_pixelsPerUnit, the scale of the current range, is left as it is.
    m_shownPixelsPerUnit = m_previousPixelsPerUnit = 1.0;
}

void IndicatorBase::showPane()
{
    setVisible(true);
    // An overlay covers the K-line view, which keeps the pointer.
    if (!isOverlay()) {
        setTouchEnabled(true);
        setMouseEnabled(true);
    }
    for (PanelButton* button : {m_closeButton, m_settingButton})
        if (button != nullptr)
            button->setEventsEnabled(true);
    s_dragInProgress = false;
}

// showPane undoes this for a sub-pane; an overlay's touch and mouse input stay off.
void IndicatorBase::hidePane()
{
    setVisible(false);
    setTouchEnabled(false);
    setMouseEnabled(false);
    for (PanelButton* button : {m_closeButton, m_settingButton})
        if (button != nullptr)
            button->setEventsEnabled(false);
}

void IndicatorBase::setNodes(std::vector<KLineNode*>* nodes)
{
    // Only the pointer is kept, so the vector must outlive its use here. Values are indexed by bar
    // and would not match another vector, hence the clearing; nothing is computed until computeAll
    // or computeBar is called.
    m_nodes = nodes;
    clearValues();
    forgetShownValues();
}

bool IndicatorBase::keepScaleArguments(float barZoom, float halfWidth)
{
    // Stored before the test, so a call without visible bars still leaves the arguments for the
    // next resize.
    setLastBarZoom(barZoom);
    setLastHalfWidth(halfWidth);
    return hasVisibleNodes();
}

// Empty defaults let the shared code, such as applySettings and setNodes, call these steps on an
// indicator that has nothing to do in them.
void IndicatorBase::computeScale(float, float) {}
void IndicatorBase::formatValue(float) {}
void IndicatorBase::updateValueLabels(KLineNode*) {}
void IndicatorBase::computeBar(KLineNode*) {}
void IndicatorBase::computeAll() {}
void IndicatorBase::clearValues() {}

// ---- axis labels

void IndicatorBase::updateInfo(int index, const char* text)
{
    if (index < 0 || index >= int(m_axisLabels.size())) {
        applog::logFormat(applog::LOG_LEVEL_INFO, __FILE__, "IndicatorBase::updateInfo", __LINE__,
                          " failed to update info :%d", index);
        return;
    }
    // Null only marks the label as unwanted and leaves its old string in place, whereas an empty
    // string replaces the text and keeps the label wanted.
    m_axisWanted[size_t(index)] = text != nullptr;
    if (text != nullptr)
        m_axisLabels[size_t(index)]->setString(text);
    fitTitleRow();
}

void IndicatorBase::updateInfoPos(int index, const Vec2& position)
{
    if (index < 0 || index >= int(m_axisLabels.size())) {
        applog::logFormat(applog::LOG_LEVEL_INFO, __FILE__, "IndicatorBase::updateInfoPos", __LINE__,
                          " failed to update info pos:%d", index);
        return;
    }
    // The x applies at once, but the y is only recorded: fitTitleRow may move the label elsewhere,
    // and the next fit must start from the height asked for, not from the moved one.
    m_axisLabels[size_t(index)]->setPositionX(position.x);
    m_axisWantedY[size_t(index)] = position.y;
    fitTitleRow();
}

// The index is ignored: a label's number is its place in the order of the calls, so labels have to
// be added in ascending order.
void IndicatorBase::addAxisLabel(int /*index*/, const std::string& text, const Vec2& position)
{
    Label* label = makeLabel(text);
    if (label == nullptr)
        return;
    label->setAnchorPoint(Vec2(1, 0.5f));
    label->setColor(skinColour(10));
    label->setPosition(position);
    addChild(label, 0, kAxisLabelTag);
    // These three lists run in parallel under one index, so each label needs an entry in all of
    // them before fitTitleRow runs.
    m_axisLabels.push_back(label);
    m_axisWantedY.push_back(position.y);
    m_axisWanted.push_back(true);
    fitTitleRow();
}
