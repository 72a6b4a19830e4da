#pragma once

#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class EventCustom;
class EventListenerCustom;
class Label;
}  // namespace engine
class CustomTriangle;
class MyScrollView;

// The detail popup of a trading list's row: every field of the row's record
// as a grid of titles and values, to the right of the row with an arrow
// pointing at it. A kind of view per kind of list derives from it (through
// OrderInfoKind) and fills the grid; this base places the view, draws the
// arrow, hides the view when the mouse leaves the list and, for a demo
// order, refreshes it on its symbol's quotes. Main thread only.
class OrderInfoBase : public PopuPanelBase {
public:
    // How a value shows: a plain text at 14, a language key at 14, or a
    // date and time at 11.
    enum ValueKind { kPlain, kLangKey, kDateTime };
    // The grid's arrangement: two columns of six rows, the storage view's
    // (positions 6 to 8 in the left column only), the demo position's
    // (two columns of four wider rows).
    enum GridShape { kStandardGrid, kStorageGrid, kPositionGrid };
    struct GridCell {
        const char* title;
        ValueKind kind;
    };

    // Points of interface scale 1.
    static constexpr float kWidth = 350;
    static constexpr float kHeight = 400;
    static constexpr float kBottomMargin = 30;
    static constexpr float kLowestArrow = 12;
    static constexpr int kZOrder = 8880;
    enum ArrowTag { kOuterArrowTag = 1, kInnerArrowTag = 2 };

    // Where the title (or the value) of grid position k stands, at
    // interface scale 1.
    static engine::Vec2 gridPoint(GridShape shape, int k, bool title);
    // The world point a list row's view opens at: a little right of the
    // row's end, at its middle height.
    static engine::Vec2 pointBeside(const engine::Node* row);

    bool init() override;
    // Outside the owner list: the list's row hovers start again and the view
    // hides. Never takes the move.
    bool onMouseMoveAt(float x, float y) override;
    // The base show; then it follows the quotes.
    void showPanel() override;
    // The base hide; then no quotes and no keys.
    void hidePanel() override;
    // A view beside a row is never centred: it hides.
    void centerInWindow(int width, int height) override;
    void applySkin() override;

    // The grid of titles and values; nothing here.
    virtual void buildLayout() {}
    // Places the view beside the world point (hidden first).
    virtual void showAt(const engine::Vec2& point);
    // Reads the shown record again; nothing here.
    virtual void refresh() {}
    virtual std::string getKey() const { return m_recordKey; }
    virtual void setKey(const std::string& key) { m_recordKey = key; }
    virtual MyScrollView* getOwnerList() const { return m_ownerList; }
    virtual void setOwnerList(MyScrollView* list) { m_ownerList = list; }

    const std::string& getSymbolKey() const { return m_symbolKey; }
    void setSymbolKey(const std::string& key) { m_symbolKey = key; }
    const std::vector<engine::Label*>& getTitleLabels() const { return m_titles; }
    const std::vector<engine::Label*>& getValueLabels() const { return m_values; }
    // The value label of grid position k, or null.
    engine::Label* valueAt(int k) const;
    CustomTriangle* getArrow(int tag) const;
    const engine::Vec2& getTargetPoint() const { return m_targetPoint; }
    bool isFollowingQuotes() const { return m_quoteListener != nullptr; }

protected:
    OrderInfoBase() = default;
    ~OrderInfoBase() override;

    // The titles and values of the cells at the shape's positions.
    void buildGrid(const std::vector<GridCell>& cells, GridShape shape);
    // Value k shows the text (a language key for a language value).
    void setValue(int k, const std::string& text);
    void setValueColour(int k, const engine::Color3B& colour);
    // The first value fits a box of 148 x 17, its font shrinking.
    void limitFirstValue();
    // The rise colour (skin colour 1) or the fall colour (2), swapped while
    // "inverColor" is on.
    static engine::Color3B riseOrFall(bool rise);
    // A weight or quantity in millionths with up to six decimals ("0" under
    // one millionth).
    static std::string weightText(int64_t millionths);

private:
    void onQuote(engine::EventCustom* event);
    void removeQuoteListener();

    std::string m_recordKey;
    std::string m_symbolKey;
    MyScrollView* m_ownerList = nullptr;
    std::vector<engine::Label*> m_titles;
    std::vector<engine::Label*> m_values;
    engine::Vec2 m_targetPoint;
    engine::EventListenerCustom* m_quoteListener = nullptr;
};
