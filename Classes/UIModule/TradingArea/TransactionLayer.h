#pragma once

#include "Classes/UIModule/GeneralModule/SkinNode.h"
#include "engine/core/Color3B.h"
#include "engine/core/Vec2.h"
#include "engine/scene/Layer.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class EventCustom;
class EventListenerCustom;
class Sprite;
}  // namespace engine
class DropList;
class MyScrollView;
class PanelButton;
class ScrollViewItem;
class SimulatedOrderScroll;
class TransactionMaster;
class TransactionOrderEmpty;
struct QuoteRecord;

// The common base of the pages of the trading area: order lists chosen by a
// list key, each under a header row of its own, the list chooser, an
// account card whose figures can be hidden, the "viewHistory" button, the
// loading animation, the placeholder of an empty list and the reaction to
// advanced quotes. The pages fill in the hooks. Main thread only.
class TransactionLayer : public engine::Layer, public SkinNode {
public:
    // The figure labels: title tags 123, 125, ... value tags 124, 126, ...
    static constexpr int kFirstFigureTag = 123;
    static constexpr int kLoadingTag = 55;
    static constexpr int kListTagBase = 300;
    static constexpr float kLoadingForever = -1;
    static constexpr const char* kAdvanceEvent = "updateAdvance";
    static constexpr const char* kDataShowEvent = "onUpdateTransactionDataShow";
    static constexpr const char* kHiddenFigures = "* * * *";

    // Builds the common parts for the origin and size.
    virtual bool initPage(const engine::Vec2& origin, const engine::Size& size);
    // Visible with its controls on; the first showing after a hide shows
    // the selected list, subscribes the advanced quotes and reads
    // "hideTransactionData".
    virtual void showPage();
    virtual void hidePage();
    // The chooser's and the card's input.
    virtual void setControlsEnabled(bool enabled);
    // The current list again, all of it, from its top.
    void refreshCurrentList();
    // A quote of a shown symbol reached the page (the entry is the symbol's
    // order book, or null); whether a list changed.
    virtual bool applyQuote(const std::string& code, const QuoteRecord& quote, const void* entry);
    virtual void setPageSize(float width, float height);
    void setColorInverted(bool inverted);
    virtual void addEventListeners();
    // Removes the advanced-quote listener and the page's own.
    void removeEventListeners();
    virtual void selectList(int /*key*/, int /*filterType*/, bool /*force*/) {}
    virtual void loadList(int /*key*/, int /*filterType*/, bool /*force*/) {}
    virtual void openFilterPanel(PanelButton* /*button*/) {}
    // The shell hides its filter caption and the page lays itself out again.
    virtual void resetOrRefresh();
    // The shell's filter caption follows the list's, and the page lays
    // itself out again.
    virtual void showList(int key, int filterType, bool force);
    virtual std::string getFilterCaption() { return std::string(); }
    // The shell moved between windows.
    virtual void onShellNotified(bool /*inMainWindow*/) {}
    void setOverlayVisible(bool visible);
    int getPageKind() const { return m_pageKind; }
    void setPageKind(int kind) { m_pageKind = kind; }
    bool isLoading() const { return m_loadingFlag; }
    void setLoadingFlag(bool loading) { m_loadingFlag = loading; }
    TransactionMaster* getOwner() const { return m_owner; }
    void setOwner(TransactionMaster* owner) { m_owner = owner; }
    void setFilterType(int type) { m_filterType = type; }
    virtual void setChooserCaption(int /*key*/) {}
    virtual void fillListChooser() {}
    virtual void onChooserPicked(int /*index*/) {}
    virtual void switchList(int /*key*/, int /*flag*/) {}
    // Only the key's list and header show and take input; nothing for a key
    // without a list.
    virtual void showOnlyList(int key);
    // Appends the key's list (of the area) to the parent; null here.
    virtual SimulatedOrderScroll* addList(const engine::Size& /*area*/, int /*key*/, engine::Node* /*parent*/)
    {
        return nullptr;
    }
    // A header row for the next list.
    void createListHeader(const engine::Size& area);
    virtual void setHeaderTitles(int /*key*/, const std::vector<std::string>& /*titles*/) {}
    // Every header (page width - 10 x scale) x headerHeight.
    virtual void layoutHeaders();
    // The animation on or off; on, it stops by itself after the seconds
    // (kLoadingForever: 10 s).
    virtual void setLoading(bool on, float seconds);
    virtual void onLoadingTimeout() { m_loadingFlag = false; }
    virtual void onChooserToggled(int /*state*/) {}
    // Where the lists end below the page's top (negative).
    virtual float getListTopOffset() const;
    // The placeholder shows (on a visible page) while the list has no rows.
    void updateEmptyPlaceholder(int rowCount);
    void onAdvanceQuote(engine::EventCustom* event);
    virtual void onPlaceholderOrder(PanelButton* /*button*/) {}
    virtual void refreshAccountFigures() {}
    // A title (language key) and a value label per title, four or five.
    void createFigureLabels(const std::vector<std::string>& titleKeys);
    virtual void layoutFigureLabels(float width, float height);
    // Asks the shell for the page kind's history.
    void onViewHistory(PanelButton* button);
    virtual void updateAccountFigures() {}

    // A header row lays its cells out around its middle: the cells stand
    // on their left middle, else their captions sat on the row's clipped
    // top edge.
    static constexpr engine::Vec2 kHeaderCellAnchor{0, 0.5f};
    // One header cell of the size holding the column index as its value.
    ScrollViewItem* addHeaderCell(const engine::Size& size, const engine::Color3B& colour, uint8_t opacity,
                                  const engine::Vec2& anchor, int column, MyScrollView* header);
    void addDataToggle();
    void setDataHidden(bool hidden);
    void onDataToggle(PanelButton* button);
    void applySkin() override;

    // The list of the key; null when the page has none.
    SimulatedOrderScroll* listOf(int key) const;
    MyScrollView* headerOf(int key) const;
    int getSelectedListKey() const { return m_selectedListKey; }
    int getCurrentListKey() const { return m_currentListKey; }
    int getFilterType() const { return m_filterType; }
    bool isShown() const { return m_shown; }
    bool isDataHidden() const { return m_dataHidden; }
    const engine::Size& getPageSize() const { return m_pageSize; }
    const std::vector<SimulatedOrderScroll*>& getLists() const { return m_lists; }
    const std::vector<MyScrollView*>& getHeaders() const { return m_headers; }
    TransactionOrderEmpty* getPlaceholder() const { return m_emptyPlaceholder; }
    DropList* getChooser() const { return m_chooser; }
    PanelButton* getCard() const { return m_card; }
    PanelButton* getDataToggle() const { return m_dataToggle; }
    PanelButton* getHistoryButton() const { return m_historyButton; }
    engine::Sprite* getLoadingSprite() const { return m_loadingSprite; }
    engine::Sprite* getOverlay() const { return m_overlay; }
    const std::vector<engine::Sprite*>& getSeparators() const { return m_separators; }
    float getHeaderHeight() const { return m_headerHeight; }

protected:
    TransactionLayer();
    ~TransactionLayer() override;

    // Constructs the page, runs initPage and autoreleases it; null (and
    // deleted) when it fails.
    template <class Page> static Page* createPage(Page* page, const engine::Vec2& origin, const engine::Size& size)
    {
        if (page == nullptr)
            return nullptr;
        if (!page->initPage(origin, size)) {
            page->release();
            return nullptr;
        }
        page->autorelease();
        return page;
    }

    // The list's index among the lists; -1 for a key without a list.
    int indexOf(int key) const;
    // Registers the list of the key as the next one.
    void appendList(int key, SimulatedOrderScroll* list);
    // The offset that shows the top of the list.
    static engine::Vec2 topOffsetOf(MyScrollView* list);
    // The list chooser, 200 x 45 at (110, height - 250); a page may make its
    // own through makeListChooser.
    virtual void createListChooser();
    // The "viewHistory" button; a page without one makes nothing.
    virtual void createHistoryButton();
    // The chooser of the size at the point, filled by fillListChooser.
    void makeListChooser(const engine::Size& size, const engine::Vec2& position);

    int m_pageKind = 0;
    bool m_loadingFlag = false;
    TransactionMaster* m_owner = nullptr;
    bool m_clickToggle = false;
    bool m_resetScroll = true;
    int m_currentListKey = 0;
    int m_filterType = 0;
    float m_headerHeight = 0;
    std::vector<engine::Vec2> m_savedOffsets;
    engine::Color3B m_colourA;
    engine::Color3B m_colourB;
    bool m_firstShow = true;
    std::vector<engine::Sprite*> m_separators;
    std::vector<SimulatedOrderScroll*> m_lists;
    std::map<int, int> m_listIndexByKey;
    std::vector<MyScrollView*> m_headers;
    DropList* m_chooser = nullptr;
    int m_selectedListKey = -1;
    engine::Size m_pageSize;
    engine::Sprite* m_loadingSprite = nullptr;
    engine::Sprite* m_overlay = nullptr;
    engine::EventListenerCustom* m_advanceListener = nullptr;
    // The listeners a page kind adds for its own events.
    std::vector<engine::EventListenerCustom*> m_pageListeners;
    TransactionOrderEmpty* m_emptyPlaceholder = nullptr;
    PanelButton* m_card = nullptr;
    PanelButton* m_dataToggle = nullptr;
    bool m_dataHidden = false;
    PanelButton* m_historyButton = nullptr;
    bool m_figuresCreated = false;
    bool m_shown = false;

private:
    void createOverlay();
    void createEmptyPlaceholder();
    // A plain rectangle line at z 500.
    void addSeparator(const engine::Vec2& position, const engine::Size& size);
    void onLoadingDone(float elapsed);
};
