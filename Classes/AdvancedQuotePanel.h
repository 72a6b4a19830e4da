#pragma once

#include "Classes/UIModule/GeneralModule/SkinNode.h"
#include "engine/core/Color3B.h"
#include "engine/scene/Sprite.h"

#include <string>
#include <vector>

namespace engine {
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine
class AdvancedMenu;
class DrawingView;
class LangLabelTTF;
class PanelButton;
class PopuMenuItem;
class ScrollViewItem;
class ShowTipsNode;
class StockScrollView;
struct StockGroup;
class StockInfo;

// The wide quote table: twelve column titles over a scrolling list of
// symbol rows with their live quotes, a favourite star per row, an edit mode
// in which rows are dragged into a new order and a context menu (open in a
// chart, add to the favourites, edit, move to the top or bottom). The titles
// scroll sideways with the rows. Quotes are subscribed again only when the
// list scrolled to an offset not subscribed yet. Moving rows with the menu
// marks the order changed, and the next hide uploads the favourites lists.
// The quote wall creates it hidden and shows, sizes and fills it. Main
// thread only.
class AdvancedQuotePanel : public engine::Sprite, public SkinNode {
public:
    static constexpr int kColumnCount = 12;
    // The column titles' language keys, tagged 1 to 12 in this order.
    static constexpr const char* kColumnKeys[kColumnCount] = {
        "quoteName",  "quoteCode",     "quoteCurPrice", "quoteReseFall", "quoteRiseFallPercent", "quoteBidPrice",
        "quoteAskPrice", "quoteHstClose", "quoteValue", "quoteHigh",      "quoteOpen",            "quoteLow"};
    // Points of interface scale 1.
    static constexpr float kBaseWidth = 1300;
    static constexpr float kHeaderHeight = 30;
    static constexpr float kRowHeight = 35;
    static constexpr float kSideMargin = 40;
    static constexpr float kBottomMargin = 50;
    static constexpr float kHeaderShift = 8;
    static constexpr int kRowButtonTag = 28000;
    static constexpr uint8_t kOpacity = 80;
    static constexpr int kTableZOrder = 1;
    static constexpr int kHeaderZOrder = 10;
    static constexpr int kLineZOrder = 11;
    static constexpr int kMenuZOrder = 9990;

    // Hidden; autoreleased; null when it cannot be made.
    static AdvancedQuotePanel* create(const engine::Color3B& colour, float width, float height);
    using engine::Sprite::init;
    virtual bool init(const engine::Color3B& colour, float width, float height);

    // Forgets the hovered row; a panel that is not visible hides.
    virtual void closePanel();
    // The table of the size less the header and margins, the columns laid
    // out for the wider of its width and 1300 points; the scroll offset
    // stays.
    virtual void setPanelSize(float width, float height);
    // Visible with its input on; the titles follow the rows' sideways
    // scrolling from now on and the quotes are subscribed.
    virtual void showPanel();
    // Invisible with its input off; a changed order uploads the lists of
    // types 1 and 4, edit mode ends and the titles stop following the rows.
    virtual void hidePanel();
    // The codes of all rows of the table.
    virtual void collectSymbols(std::vector<std::string>& codes);
    virtual PanelButton* getEditButton() const { return m_editButton; }
    virtual const engine::Vec2& getSubscribedOffset() const { return m_subscribedOffset; }
    virtual void setTouchSwallowing(bool on) { m_swallowing = on; }
    virtual bool isTouchSwallowing() const { return m_swallowing; }
    // The touch falls inside the panel.
    virtual bool hitTestTouch(engine::Touch* touch) const;
    virtual bool isShown() const { return m_shown; }
    virtual StockScrollView* getTable() const { return m_table; }
    virtual engine::Sprite* getHeaderRow() const { return m_headerRow; }

    // Edit mode left, the menu's row dropped, the subscribed offset
    // forgotten; the table shows the symbols of the codes (unknown ones are
    // left out).
    void showSymbols(const std::vector<std::string>& codes);
    // The same with the symbols of a group's subclass (empty: the whole
    // group) as the symbol store lists them.
    void showGroup(const StockGroup& group, const std::string& subclass);
    // The codes of the rows that exist now (the visible, reused ones).
    void getSymbols(std::vector<std::string>& codes) const;
    // The rows show their tooltips there; every row's button takes input.
    void setTipsNode(ShowTipsNode* tips);

    // Subscribes the quotes of the rows again through the main scene; with
    // compare, nothing when the offset is the one subscribed last.
    void updateSubscription(bool compare);
    // A row's star: the symbol leaves the favourites, or joins them.
    void onStarClicked(PanelButton* star);
    void toggleEditMode();
    // The row's symbol in a chart pane; outside mini-window mode the quote
    // wall closes once it is open there.
    void openRowInChart(ScrollViewItem* row);
    // The menu at the touch for the row, when the touch is inside the panel.
    void showMenu(engine::Touch* touch, ScrollViewItem* row);
    void onMenuItem(PopuMenuItem* item);

    AdvancedMenu* getMenu() const { return m_menu; }
    ScrollViewItem* getMenuRow() const { return m_menuRow; }
    bool isOrderChanged() const { return m_orderChanged; }
    const std::vector<LangLabelTTF*>& getTitles() const { return m_titles; }
    DrawingView* getHeaderClip() const { return m_headerClip; }
    engine::Sprite* getLine() const { return m_line; }

    void applySkin() override;
    void onEnter() override;
    void onExit() override;

private:
    AdvancedQuotePanel() = default;
    ~AdvancedQuotePanel() override;

    void buildHeader(float width, float height);
    void buildTable(float height);
    void makeMenu(float elapsed);
    // The header row as wide as the content and the titles at their columns.
    void layoutColumns(float contentWidth);
    // While shown, the titles over the columns of the table's offset.
    void followTable();
    // Replaces the table's symbols and reloads it.
    void showList(const std::vector<StockInfo*>& symbols);
    void leaveEditMode();
    static StockInfo* symbolOf(ScrollViewItem* row);

    StockScrollView* m_table = nullptr;
    engine::Vec2 m_subscribedOffset{-1, -1};
    DrawingView* m_headerClip = nullptr;
    engine::Sprite* m_headerRow = nullptr;
    std::vector<LangLabelTTF*> m_titles;
    PanelButton* m_editButton = nullptr;
    engine::Sprite* m_line = nullptr;
    AdvancedMenu* m_menu = nullptr;
    ScrollViewItem* m_menuRow = nullptr;
    bool m_shown = false;
    bool m_swallowing = true;
    bool m_orderChanged = false;
    engine::EventListenerTouchOneByOne* m_touchListener = nullptr;
};
