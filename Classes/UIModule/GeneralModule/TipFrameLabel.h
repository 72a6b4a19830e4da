#pragma once

#include "Classes/UIModule/GeneralModule/SkinNode.h"
#include "engine/scene/Node.h"

#include <string>
#include <vector>

namespace engine {
class Label;
class Scale9Sprite;
class Sprite;
}  // namespace engine
class MyScrollView;
struct DataNewsItem;
struct PositionProfitRecord;
struct QuoteRecord;
struct TradingRecordPair;

// The hover tooltip: an arrow whose tip is the node's origin and a frame
// with a text beside it. The arrow side says where the tooltip lies from
// the tip: 1 left, 2 above, 3 right, 4 below; 5 and 6 are laid out as 2 and
// only differ in where showAtNode puts the tip. Shown at a node, the frame
// stays inside the window: it slides along the arrow's edge, and when that
// is not enough the whole tooltip moves in. In its list modes the frame
// holds a scroll list of rows instead of the text. Main thread only.
class TipFrameLabel : public engine::Node, public SkinNode {
public:
    // A tooltip at the size with a text of 14 x scale. Autoreleased; null
    // when a frame is missing.
    static TipFrameLabel* createSimple(const std::string& arrowName, const std::string& frameName,
                                       const engine::Size& size);
    // The same with a text of that font size.
    static TipFrameLabel* create(const std::string& arrowName, const std::string& frameName, float fontSize,
                                 const engine::Size& size);

    virtual bool initWithFontSize(const std::string& arrowName, const std::string& frameName, float fontSize,
                                  const engine::Size& size);
    virtual bool initTip(const std::string& arrowName, const std::string& frameName, const engine::Size& size);
    virtual int getArrowSide() const { return m_arrowSide; }
    // Null after a detaching hide.
    virtual engine::Label* getLabel() const { return m_label; }
    virtual engine::Sprite* getArrow() const { return m_arrow; }
    virtual engine::Scale9Sprite* getFrame() const { return m_frame; }

    // Lays the arrow and the frame out for a new side; sides outside 1 to 6
    // are only stored.
    void setArrowSide(int side);
    // With resize the frame takes the text's size plus a margin. Nothing
    // without a label.
    void setText(const std::string& text, bool resize);
    void showText(const std::string& text, int side);
    // Shows the text beside the node, on the side (nothing for a null node).
    void showAtNode(engine::Node* node, const std::string& text, int side);
    // Hides; detach also removes the frame's children and the label.
    void hideTips(bool detach);
    // hideTips when the point (window coordinates) is outside the frame.
    void hideIfOutside(const engine::Vec2& point, bool detach);

    // List modes: the frame's children and the text label go, the frame
    // holds a scroll list of rows (the first on top, 5 x scale apart) and
    // the tooltip opens with a short zoom, kept inside the window. Each
    // reports whether it showed; with nothing to list (or no news list to
    // make release rows) it leaves the tooltip as it was, and when no row
    // can be made it hides the tooltip.
    // The news list's rows of the releases where the tooltip stands, at
    // most the window's height less 80 x scale.
    bool showNewsList(const std::vector<DataNewsItem>& releases, const engine::Size& window, int style);
    // Record rows of the records and of the hovered chart object's record
    // (when given) at the point (window coordinates), on the side of the
    // point with more room, at most that room less 25 x scale high. The
    // expected profits of the position rows follow updateRowProfit.
    bool showPositionList(const engine::Vec2& point, const TradingRecordPair* hovered, const engine::Size& window,
                          const std::vector<TradingRecordPair>& records);
    bool showSingleRow(const engine::Vec2& point, const TradingRecordPair& record, const engine::Size& window);
    // The expected profit of the position's rows, in the symbol's price
    // format, in the rise colour when its rise flag is set.
    void updateRowProfit(const PositionProfitRecord& record);
    // A quote of the symbol (its full key): the record store works out the
    // profits of the symbol's open positions again and their rows follow.
    // Bank symbols ("ICBCM") are left alone.
    void onQuoteForRows(const std::string& code, const QuoteRecord& quote);
    // The list of the last list mode; null in text mode.
    MyScrollView* getList() const { return m_list; }

    // For an arrow above or below the frame: slides the frame along the
    // arrow's edge, the arrow staying where it points, so that the frame lies
    // within the node's width (a tip at a bar by a chart's edge stays whole)
    // and, where it can, off the box to keep clear (window coordinates; an
    // empty box keeps nothing clear), such as buttons over the node's corner.
    void slideWithin(const engine::Node& area, const engine::Rect& keepClear);

    // Colours the arrow and the frame.
    void setColor(const engine::Color3B& colour) override;
    void applySkin() override;

protected:
    TipFrameLabel() = default;

private:
    // Where the tooltip's tip goes for the node and side, in the node's
    // parent's space.
    engine::Vec2 tipPoint(engine::Node* node, int side) const;
    // The frame's place beside the arrow for the side.
    void placeFrame();
    // Moves the frame, or the whole tooltip, so the frame lies inside the
    // window.
    void keepInsideWindow();
    // Empties the frame for a list with a scroll bar of that height; null
    // when the list cannot be made.
    MyScrollView* beginList(float barHeight);
    // Sizes the list and the frame to the visible height and opens the
    // tooltip; false (and the list gone) when it has no rows.
    bool finishList(float visibleLimit);
    // The record rows of a position list at the point.
    bool showRecordRows(const engine::Vec2& point, const std::vector<const TradingRecordPair*>& records,
                        const engine::Size& window);
    // Drops the list and the labels that followed its rows.
    void forgetList();

    // A position row's expected-profit label and the key of its record.
    struct ProfitRow {
        std::string key;
        engine::Label* label;
    };

    int m_arrowSide = 1;
    engine::Label* m_label = nullptr;
    engine::Sprite* m_arrow = nullptr;
    engine::Scale9Sprite* m_frame = nullptr;
    // Children of the frame while a list mode shows.
    MyScrollView* m_list = nullptr;
    std::vector<ProfitRow> m_profitRows;
};
