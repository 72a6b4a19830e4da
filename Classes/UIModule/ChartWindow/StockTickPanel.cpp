/*
 * Switches between three lists for one symbol, each behind a tab: its ticks, its order book and a
 * two-sided distribution. setStock has to come first, as quotes and distribution data are ignored
 * without a symbol; it returns the panel to the ticks and withdraws the other two tabs. The book
 * becomes available with the first quote that carries levels, the distribution with a symbol that
 * is subscribed by default. Quote events pass from onUpdateAdvance to onAdvanceQuote, while
 * distribution data enters through setSubscribeData and is drawn by applyDistribution. The two
 * availability flags decide which tabs layout places and setTabsEnabled lets through.
 */
#include "Classes/UIModule/ChartWindow/StockTickPanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/AdvanceQuoteMap.h"
#include "Classes/DataBase/IcbcData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/NetModule/NetNeighbours.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/ChartWindow/ChartNeighbours.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/DrawingSubscriRect.h"
#include "Classes/UIModule/ChartWindow/StockFifthScrollView.h"
#include "Classes/UIModule/ChartWindow/StockTickScrollView.h"
#include "Classes/UIModule/ChartWindow/SubscribePanel.h"
#include "Classes/UIModule/ChartWindow/TickPanelColours.h"
#include "Classes/UIModule/GeneralModule/LangLabelButton.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/WorldScene.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cstring>

using namespace engine;

namespace {

constexpr float kTabFontSize = 14.0f;
constexpr int kLineZOrder = 5;
constexpr int kTabZOrder = 20;
constexpr unsigned kTickRowHeight = 30;
constexpr unsigned kBookRowHeight = 28;
constexpr unsigned kDistributionRowHeight = 46;
constexpr float kListHeight = 300;
constexpr const char* kClickSound = "res/audio/mouseHover.mp3";

// Tab tags run on from kTicksTab in the order buildTabs creates them, so the first tab is index 0.
// A foreign tag falls outside 0 to 2, which getTab checks.
int tabIndex(int tag) { return tag - StockTickPanel::kTicksTab; }

// Takes an unscaled font size. When the label cannot be made the result is null and the parent is
// left as it was.
LangLabelTTF* makeCaption(const char* key, float fontSize, const Vec2& anchor, int colourSlot, Node* parent)
{
    LangLabelTTF* label = LangLabelTTF::create(key, Quorvan::MainFontFile, fontSize * Quorvan::UIScale);
    if (label == nullptr)
        return nullptr;
    label->setAnchorPoint(anchor);
    label->setColor(SkinDataBase::getCurColor(colourSlot));
    parent->addChild(label);
    return label;
}

std::vector<int> valuesOf(const TickPanelList& list) { return std::vector<int>(list.numbers.begin(), list.numbers.end()); }

}  // namespace

StockTickPanel* StockTickPanel::create(ChartWindow* pane, const Color3B& colour, float width, float height)
{
    auto* panel = new StockTickPanel();
    return autoreleasedIf(panel, panel->init(pane, colour, width, height));
}

// The listener's callback captures this panel, so it must leave the dispatcher before the panel is
// gone. The release pairs with the retain in init.
StockTickPanel::~StockTickPanel()
{
    if (m_advanceListener != nullptr) {
        m_eventDispatcher->removeEventListener(m_advanceListener);
        m_advanceListener->release();
    }
}

// Takes an unscaled width and height, unlike layout and setPanelSize, whose sizes have the scale
// applied. A part that cannot be made ends the set-up with false.
bool StockTickPanel::init(ChartWindow* pane, const Color3B& colour, float width, float height)
{
    const float s = Quorvan::UIScale;
    if (!initPanel(colour, width * s, height * s))
        return false;
    m_pane = pane;
    buildTabs();
    // buildTabs returns nothing; it sets this flag as its last step, so an early return there
    // shows up here as a failure.
    if (!m_tabsBuilt)
        return false;
    const Size listSize(width * s, kListHeight * s);
    m_tickList = StockTickScrollView::create(listSize, unsigned(kTickRowHeight * s));
    m_orderBook = StockFifthScrollView::create(listSize, unsigned(kBookRowHeight * s));
    m_distribution = SubscribePanel::create(Size(width * s, height * s), unsigned(kDistributionRowHeight * s));
    m_distributionHeader = Sprite::create();
    if (m_tickList == nullptr || m_orderBook == nullptr || m_distribution == nullptr || m_distributionHeader == nullptr)
        return false;
    // Neither list listens to the mouse until its tab is selected, when setListShown or
    // setBookShown turns it on.
    for (MyScrollView* list : {static_cast<MyScrollView*>(m_tickList), static_cast<MyScrollView*>(m_orderBook)}) {
        list->setAnchorPoint(Vec2(0, 1));
        list->setPosition(0, 0);
        list->setMouseEnabled(false);
        addChild(list, 1);
    }
    m_distribution->setPosition(0, 0);
    addChild(m_distribution, 1);

    m_distributionHeader->setTextureRect(Rect(0, 0, width * s, 30 * s));
    m_distributionHeader->setAnchorPoint(Vec2(0, 1));
    m_distributionHeader->setColor(SkinDataBase::getCurColor(TickPanelColour::Row));
    m_distributionHeader->setCascadeOpacityEnabled(false);
    m_distributionHeader->setVisible(false);
    addChild(m_distributionHeader, 2);
    m_headerLabels[0] = makeCaption("recordCastMore", kTabFontSize, Vec2(0, 0.5f), TickPanelColour::Up, m_distributionHeader);
    m_headerLabels[1] = makeCaption("stockTickTitle16", kTabFontSize, Vec2(0.5f, 0.5f), TickPanelColour::Value,
                                    m_distributionHeader);
    m_headerLabels[2] = makeCaption("recordAirdrop", kTabFontSize, Vec2(1, 0.5f), TickPanelColour::Down, m_distributionHeader);
    if (m_headerLabels[0] == nullptr || m_headerLabels[1] == nullptr || m_headerLabels[2] == nullptr)
        return false;
    m_headerLabels[0]->setPosition(5 * s, 15 * s);
    m_headerLabels[1]->setPosition(width * s / 2, 15 * s);
    m_headerLabels[2]->setPosition(width * s - 5 * s, 15 * s);

    // Made once, even if init were to run again. The panel keeps a reference of its own, so the
    // destructor can still hand the listener back to the dispatcher.
    if (m_advanceListener == nullptr) {
        GLView* view = getDirectorServices()->getOpenGLView();
        m_advanceListener = EventListenerCustom::create(view, WorldScene::kAdvanceEvent,
                                                        [this](EventCustom* event) { onUpdateAdvance(event); });
        m_advanceListener->retain();
        m_eventDispatcher->addEventListenerWithFixedPriority(view, m_advanceListener, 1);
    }
    // The book has no rows until a quote with levels arrives, so it starts hidden and without
    // input.
    setBookShown(false);
    return true;
}

void StockTickPanel::buildTabs()
{
    const float s = Quorvan::UIScale;
    const float width = getContentSize().width;
    m_headerLine = Sprite::create();
    if (m_headerLine == nullptr)
        return;
    m_headerLine->setTextureRect(Rect(0, 0, width, 1));
    m_headerLine->setAnchorPoint(Vec2(0, 1));
    m_headerLine->setColor(SkinDataBase::getCurColor(TickPanelColour::Line));
    addChild(m_headerLine, kLineZOrder);
    static const char* const kTabKeys[3] = {"stockTickTitle5", "stockTickTitle4", "subscribe"};
    for (int i = 0; i < 3; ++i) {
        LangLabelButton* tab = LangLabelButton::create(kTabKeys[i], kTabFontSize * s, true, true);
        if (tab == nullptr)
            return;
        tab->setTag(kTicksTab + i);
        tab->setAnchorPoint(Vec2(0.5f, 1));
        tab->clickCallback = [this](LangLabelButton* button) {
            if (button != nullptr)
                onTabClick(button->getTag());
        };
        addChild(tab, kTabZOrder);
        m_tabs[i] = tab;
    }
    m_tabs[0]->setChecked(true);
    static const char* const kCaptionKeys[3] = {"stockTickTitle1", "stockTickTitle16", "stockTickTitle3"};
    static const Vec2 kCaptionAnchors[3] = {Vec2(0, 1), Vec2(0.5f, 1), Vec2(1, 1)};
    // These captions head the columns of the tick list; they stay hidden until selectTab shows
    // them together with it.
    for (int i = 0; i < 3; ++i) {
        m_captions[i] = makeCaption(kCaptionKeys[i], TickPanelColour::RowFontSize, kCaptionAnchors[i], TickPanelColour::Caption, this);
        if (m_captions[i] == nullptr)
            return;
        m_captions[i]->setVisible(false);
    }
    m_tabsBuilt = true;
}

// Null for a tag that is not a tab's, which selectTab relies on to ignore such a tag.
LangLabelButton* StockTickPanel::getTab(int tag) const
{
    const int index = tabIndex(tag);
    return index >= 0 && index < 3 ? m_tabs[index] : nullptr;
}

// Works downwards from the panel's top edge, with the tab strip taking the first 32 scaled points.
// relayoutDistribution is false where the distribution's space has not changed, which spares it a
// rebuild.
void StockTickPanel::layout(float width, float height, bool relayoutDistribution)
{
    const float s = Quorvan::UIScale;
    setTextureRect(Rect(0, 0, width, height));
    m_headerLine->setTextureRect(Rect(0, 0, width, 1));
    m_headerLine->setPosition(0, height - 32 * s);
    const int w = int(width);
    // Tabs are centred on quarters of the whole width: for 203 points q is 50, so the ticks tab
    // stands at 150 and its neighbour at 50. The left place goes to the book when there is one,
    // otherwise to the distribution. Ticks alone stand in the middle, at 101.
    const int q = w / 4;
    const float tabY = height - 3 * s;
    if (m_bookAvailable) {
        getTab(kTicksTab)->setPosition(float(3 * q), tabY);
        getTab(kBookTab)->setPosition(float(q), tabY);
    } else if (m_distributionAvailable) {
        getTab(kTicksTab)->setPosition(float(3 * q), tabY);
        getTab(kDistributionTab)->setPosition(float(q), tabY);
    } else {
        getTab(kTicksTab)->setPosition(float(w / 2), tabY);
    }
    const float captionY = height - 35 * s;
    m_captions[0]->setPosition(2 * s, captionY);
    m_captions[1]->setPosition(width / 2 - 8 * s, captionY);
    m_captions[2]->setPosition(width - 2 * s, captionY);

    // The tick list leaves 60 scaled points for the tabs and its captions; the book has no
    // captions and leaves only 32. An offset that suited the old size no longer fits, so both
    // lists go back to their first row.
    m_tickList->setViewSize(Size(width, height - 60 * s));
    m_tickList->setPosition(0, 0);
    m_tickList->scrollToTop();
    m_orderBook->setViewSize(Size(width, height - 32 * s));
    m_orderBook->setPosition(0, 0);
    m_orderBook->scrollToTop();
    if (relayoutDistribution) {
        // The 62 is the 32 of the tab strip plus the 30 of the distribution's own header.
        m_distribution->layout(width, height - 62 * s);
        m_distributionHeader->setTextureRect(Rect(0, 0, width, 30 * s));
        m_distributionHeader->setPosition(0, height - 32 * s);
        m_headerLabels[1]->setPositionX(width / 2);
        m_headerLabels[2]->setPositionX(width - 5 * s);
        if (!m_values1.empty())
            applyDistribution();
    }
}

// A hidden panel keeps its size. Tabs and lists are placed on each call, because the available
// tabs may have changed even when the size has not; only the distribution depends on a real change
// of size.
void StockTickPanel::setPanelSize(float width, float height)
{
    if (!isVisible())
        return;
    const Size& current = getContentSize();
    layout(width, height, current.width != width || current.height != height);
}

void StockTickPanel::showTab(LangLabelButton* tab, bool enabled, bool shown)
{
    tab->setEventsEnabled(enabled);
    tab->setVisible(shown);
}

void StockTickPanel::setCaptionsVisible(bool visible)
{
    for (Label* caption : m_captions)
        caption->setVisible(visible);
}

// The lists share one area, so a hidden one must also give up touch and mouse or it would take
// input meant for the list on show.
void StockTickPanel::setListShown(StockTickScrollView* list, bool shown)
{
    list->setVisible(shown);
    list->setTouchEnabled(shown);
    list->setMouseEnabled(shown);
}

void StockTickPanel::setBookShown(bool shown)
{
    m_orderBook->setVisible(shown);
    m_orderBook->setTouchEnabled(shown);
    m_orderBook->setMouseEnabled(shown);
}

void StockTickPanel::setDistributionShown(bool shown)
{
    m_distribution->setShown(shown);
    m_distributionHeader->setVisible(shown);
}

// The one place that keeps the checked tab, the visible list and the captions in agreement. An
// unknown tag changes nothing. The tag is kept so that onShow can bring the same tab back.
void StockTickPanel::selectTab(int tag)
{
    LangLabelButton* selected = getTab(tag);
    if (selected == nullptr)
        return;
    m_currentTab = tag;
    for (LangLabelButton* tab : m_tabs)
        tab->setChecked(tab == selected);
    // setStock and setTabsEnabled may have hidden the book's or the distribution's tab, so
    // choosing one makes it visible again. They do not hide the ticks tab.
    if (tag != kTicksTab)
        showTab(selected, true, true);
    setListShown(m_tickList, tag == kTicksTab);
    setBookShown(tag == kBookTab);
    setDistributionShown(tag == kDistributionTab);
    setCaptionsVisible(tag == kTicksTab);
}

// Also called by onAdvanceQuote when a symbol's first book arrives. Opening the book renews no
// subscriptions.
void StockTickPanel::onTabClick(int tag)
{
    playEffectIfEnabled(kClickSound);
    selectTab(tag);
    if (tag == kTicksTab || tag == kDistributionTab)
        renewTickSubscriptions();
}

// Does nothing while the hook is unset.
void StockTickPanel::renewTickSubscriptions()
{
    if (ChartNeighbours::renewTickSubscriptions)
        ChartNeighbours::renewTickSubscriptions();
}

void StockTickPanel::setTabsEnabled(bool on)
{
    m_tickList->setTouchEnabled(on);
    m_tickList->setMouseEnabled(on);
    // With no second tab there is nothing to switch to, so the ticks tab then takes no clicks.
    getTab(kTicksTab)->setEventsEnabled(on && (m_bookAvailable || m_distributionAvailable));
    if (m_bookAvailable) {
        m_orderBook->setTouchEnabled(true);
        m_orderBook->setMouseEnabled(true);
        getTab(kBookTab)->setEventsEnabled(on);
    } else {
        showTab(getTab(kBookTab), false, false);
        setBookShown(false);
    }
    // An available distribution tab disappears altogether when input goes off, whereas the book's
    // tab stays visible and only stops taking clicks.
    if (m_distributionAvailable) {
        showTab(getTab(kDistributionTab), on, on);
    } else {
        showTab(getTab(kDistributionTab), false, false);
        setDistributionShown(false);
    }
}

void StockTickPanel::onShow()
{
    CPanelBase::onShow();
    // Runs once per showing; onHide and setStock clear the flag. The order counts: selectTab makes
    // its tab visible without asking whether it is available, and setTabsEnabled afterwards hides
    // the ones that are not.
    if (!m_shownOnce) {
        m_shownOnce = true;
        selectTab(m_currentTab);
        setTabsEnabled(true);
    }
}

void StockTickPanel::onHide()
{
    CPanelBase::onHide();
    m_shownOnce = false;
    setTabsEnabled(false);
}

// Null keeps the symbol there was.
void StockTickPanel::setStock(StockInfo* symbol)
{
    if (symbol == nullptr)
        return;
    m_symbol = symbol;
    selectTab(kTicksTab);
    // Nothing of the previous symbol may show under the new one: both flags drop, kind 0 empties
    // the book and the distribution's data is cleared further down. With m_bookAvailable false,
    // the next quote with levels builds the rows afresh.
    m_bookAvailable = false;
    m_distributionAvailable = false;
    m_shownOnce = false;
    m_bookKind = StockFifthScrollView::kFiveLevels;
    m_tickList->setStock(symbol);
    m_orderBook->setStock(symbol);
    m_orderBook->buildRows(0);
    showTab(getTab(kBookTab), false, false);
    showTab(getTab(kDistributionTab), false, false);
    if (m_pane != nullptr)
        m_pane->layoutChildren(int(m_pane->getContentSize().width), int(m_pane->getContentSize().height));
    renewTickSubscriptions();
    m_values1.clear();
    m_labels1.clear();
    m_values2.clear();
    m_labels2.clear();
    m_rowLabels.clear();
    m_minute = 0;
    // The first distribution of the new symbol opens at its middle instead of at the old scroll
    // position.
    m_scrollToMiddle = true;
    m_distribution->refreshView();
    // This tab does not wait for data. The panel is laid out again because the flag was still off
    // during the pane's layout above; the tab becomes visible through setTabsEnabled or when it is
    // selected.
    if (symbol->defaultSubscribed) {
        m_distributionAvailable = true;
        layout(getContentSize().width, getContentSize().height, true);
    }
}

// Events for other symbols arrive here too and are dropped by comparing the full key, as is an
// update with a time of 0.
void StockTickPanel::onUpdateAdvance(EventCustom* event)
{
    const auto* update = static_cast<const WorldScene::AdvanceUpdate*>(event->getUserData());
    if (m_symbol == nullptr || update == nullptr || update->time == 0 || update->code != m_symbol->fullKey)
        return;
    onAdvanceQuote(update->time, update->kind);
}

// A time other than 0 adds a tick from the symbol's live quote. A kind without book levels ends
// there; a time of 0 skips the tick but can still refresh the book.
void StockTickPanel::onAdvanceQuote(uint32_t time, int kind)
{
    if (m_symbol == nullptr)
        return;
    if (time != 0)
        m_tickList->addTick(time, m_symbol->quote);
    if (kind != StockFifthScrollView::kFiveLevels && kind != StockFifthScrollView::kTenLevels)
        return;
    // Ten levels are the bank's alone.
    if (kind == StockFifthScrollView::kTenLevels && m_symbol->exchange != ChartWindow::kBankExchange)
        return;
    m_bookKind = kind;
    // The live quote's change is taken against its reference.
    m_reference = m_symbol->quote.last - m_symbol->quote.change;
    // The first book of this symbol: rows have to exist before updateLevels can fill them, and the
    // panel turns to the book's tab. The layout then moves the ticks tab from the middle to the
    // right; the distribution's space stays the same.
    if (!m_bookAvailable) {
        m_bookAvailable = true;
        m_orderBook->buildRows(kind);
        onTabClick(kBookTab);
        layout(getContentSize().width, getContentSize().height, false);
    }
    // The event tells only which kind of record changed; the levels come from the store and are
    // copied. When the store has no record the previous copy stays in use.
    if (kind == StockFifthScrollView::kFiveLevels) {
        getTab(kBookTab)->setLangKey("stockTickTitle4");
        if (const AdvanceQuote* book = AdvanceQuoteMap::getInstance()->getRecord(m_symbol->fullKey))
            m_five = *book;
    } else if (const IcbcRecord* record = IcbcData::getInstance()->getRecord(m_symbol->fullKey)) {
        getTab(kBookTab)->setLangKey("stockTickTitle6");
        m_ten = *record;
    }
    // Kind, levels and reference are kept as members so that setColorInverted can repaint without
    // a new quote. A last price of 10.5 with a change of 0.5 colours the levels against 10.
    m_orderBook->updateLevels(m_bookKind, m_five, m_ten, m_reference);
}

// An update that lacks any of its parts is dropped whole, and the earlier data stays on show.
void StockTickPanel::setSubscribeData(const TickPanelList& first, const TickPanelList& second, uint32_t time)
{
    if (m_symbol == nullptr || first.numbers.empty() || first.texts.empty() || second.numbers.empty() ||
        second.texts.empty() || time == 0)
        return;
    m_values1 = valuesOf(first);
    m_labels1 = first.texts;
    m_values2 = valuesOf(second);
    m_labels2 = second.texts;
    // One label per row: the first list backwards, then those of the second that the first lacks,
    // backwards too. First a, b, c and second b, d give c, b, a, d.
    m_rowLabels.assign(m_labels1.rbegin(), m_labels1.rend());
    for (auto it = m_labels2.rbegin(); it != m_labels2.rend(); ++it)
        if (std::none_of(m_labels1.begin(), m_labels1.end(),
                         [&](const std::string& label) { return std::strcmp(label.c_str(), it->c_str()) == 0; }))
            m_rowLabels.push_back(*it);
    applyDistribution();
    // Times 119 and 120 give 1 and 2 and so count as different minutes. The flag set here is read
    // by the next applyDistribution, not by the call just made.
    if (time / 60 != m_minute) {
        m_minute = time / 60;
        m_scrollToMiddle = true;
    }
}

// Labels beyond kMaxRows add nothing to the content's height. The content size has to be set
// before the lowest offset is read, as that offset depends on it.
void StockTickPanel::applyDistribution()
{
    const float s = Quorvan::UIScale;
    const size_t rows = std::min(m_rowLabels.size(), size_t(DrawingSubscriRect::kMaxRows));
    const float rowStep = DrawingSubscriRect::kRowStep;
    m_distribution->setContentSize(Size(m_distribution->getViewSize().width, (rowStep * float(rows) + 3) * s));
    m_distribution->setData(m_values1, m_values2, m_rowLabels, m_labels2);
    const float lowest = m_distribution->minContainerOffset().y;
    // The position is carried over as a share of the scroll range, since a new number of rows
    // changes the range itself: a ratio of 0.5 with a lowest offset of -200 gives -100.
    float ratio = m_distribution->getScrollRatio();
    if (m_scrollToMiddle) {
        m_scrollToMiddle = false;
        ratio = 0.5f;
    }
    m_distribution->setContentOffset(Vec2(0, ratio * lowest), false);
}

// The book is recoloured at once from the kept levels. Before the first book there are no rows,
// and updateLevels then has nothing to write.
void StockTickPanel::setColorInverted(bool inverted)
{
    m_colorInverted = inverted;
    m_tickList->setColorInverted(inverted);
    m_orderBook->setColorInverted(inverted);
    m_orderBook->updateLevels(m_bookKind, m_five, m_ten, m_reference);
}

// Repaints the panel's own parts; the three lists and the tabs are not reached from here. The
// parts are used unchecked, so init must have succeeded first.
void StockTickPanel::applySkin()
{
    setColor(SkinDataBase::getCurColor(TickPanelColour::Row));
    m_headerLine->setColor(SkinDataBase::getCurColor(TickPanelColour::Line));
    for (Label* caption : m_captions)
        caption->setColor(SkinDataBase::getCurColor(TickPanelColour::Caption));
    m_distributionHeader->setColor(SkinDataBase::getCurColor(TickPanelColour::Row));
    m_headerLabels[0]->setColor(SkinDataBase::getCurColor(TickPanelColour::Up));
    m_headerLabels[1]->setColor(SkinDataBase::getCurColor(TickPanelColour::Value));
    m_headerLabels[2]->setColor(SkinDataBase::getCurColor(TickPanelColour::Down));
}
