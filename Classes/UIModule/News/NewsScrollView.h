#pragma once

#include "Classes/UIModule/GeneralModule/MyScrollView.h"

#include <rapidjson/fwd.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class DrawNode;
class Label;
}  // namespace engine
class NetImgButton;
class PanelButton;
struct DataNewsItem;

// The list of the news flash. It grows upwards: the load-more row is the
// first row, at the bottom; older items go in just above it and live ones
// on top. Four kinds of rows: plain news (text, maybe a picture), image
// news (a picture), data releases (title, values, stars, effect bubble and
// flag) and the load-more row. Also makes the release rows of the chart
// tooltip. Main thread only.
class NewsScrollView : public MyScrollView {
public:
    // Item types of the rows.
    static constexpr int kTextRow = 6;
    static constexpr int kImageRow = 27;
    static constexpr int kDataRow = 5;
    static constexpr int kLoadMoreRow = 24;
    // Child tags of the rows.
    static constexpr int kClockTag = 98551;
    static constexpr int kTimeTag = 98451;
    static constexpr int kContentTag = 98431;
    static constexpr int kPictureTag = 95588;
    // Remark buttons: tags from 1001 in the order of the remarks; their
    // title label's tag.
    static constexpr int kFirstRemarkTag = 1001;
    static constexpr int kRemarkTitleTag = 103;
    static constexpr const char* kLoadMoreName = "loadMore";

    // Autoreleased; null when the view cannot be made.
    static NewsScrollView* create(const engine::Size& viewSize, int rowHeight);

    // The rows; each goes into the list (history: just above the load-more
    // row, else on top) and is laid out.
    ScrollViewItem* createTextItem(bool important, const std::string& time, const std::string& text, bool isHistory,
                                   const std::string& pic, const rapidjson::Value& remark, const std::string& newsId,
                                   bool hasBold);
    ScrollViewItem* addImgNewsList(bool important, const std::string& time, const std::string& imageUrl,
                                   bool isHistory);
    ScrollViewItem* createDataItem(const std::vector<std::string>& fields, bool isHistory, int64_t& time);
    ScrollViewItem* addLoadMoreItem(const std::string& key, const std::function<void(ScrollViewItem*)>& callback);

    // Live rewrites of a plain-news row and of a release row.
    void updateTextItem(ScrollViewItem* row, const std::string& text, bool important, const rapidjson::Value& remark,
                        const std::string& pic, const std::string& newsId);
    void updateDataItem(ScrollViewItem* row, const std::vector<std::string>& fields);

    // The remark buttons of a plain-news row, two to a line under its text,
    // in place of the ones it has; an empty or missing list keeps those. The
    // row keeps the number of lines (value A) and of buttons (value B).
    virtual void addNewsRemark(ScrollViewItem* row, const rapidjson::Value& remark, const std::string& newsId);
    // The picture of a plain-news row (replacing the one it has).
    virtual void addNetImgButton(ScrollViewItem* row, const std::string& newsId, const std::string& pic);
    virtual void layoutItem(ScrollViewItem* row);
    // Every row, the topmost first.
    void layoutAllItems();
    // Rows clickable and their pictures touchable, or neither.
    void setItemsEnabled(bool enabled);
    // The time labels again in the display time zone.
    void refreshTimeLabels();
    // The effect bubbles of the release rows again.
    void refreshEffects();
    // A release row in the language in force: the title given and the
    // captions before its values; laid out again when anything changed,
    // which it answers.
    bool retitleDataItem(ScrollViewItem* row, const std::string& title);
    // The effect text of the label and its bubble; the text shown.
    static std::string showEffect(const std::string& effect, engine::Label* label, engine::DrawNode* bubble, int level,
                           bool allowSwap, bool force);

    // The row is at the top of the list.
    bool isAtTop();
    void scrollToTop();

    // A vertical list keeps x at 0; the scroll bar follows.
    void setContentOffset(const engine::Vec2& offset, bool animated) override;
    void applySkin() override;

    // The row of a release marked on a chart, for the tooltip's list (as
    // wide as its view; not added to it). Style 2: the effect turned round.
    static ScrollViewItem* createNewsItem(MyScrollView* list, const DataNewsItem& release, int style);

    // "%H:%M:%S" of the instant in the display time zone; "" when that is
    // not after 1970.
    static std::string timeLabelText(int64_t instant);

protected:
    NewsScrollView() = default;

private:
    ScrollViewItem* newRow(const engine::Size& size, int type, int level);
    // Clock, time line, separator and time label (tag = time).
    void addTimeParts(ScrollViewItem* row, int64_t time, bool important, int timeZOrder);
    void insertRow(ScrollViewItem* row, bool isHistory);
    void relayAfterImage(ScrollViewItem* row);
    void colourRow(ScrollViewItem* row);
    // The row's remark buttons, tags 1001 up to its remark count.
    static std::vector<PanelButton*> remarkButtons(ScrollViewItem* row);
    void placeTimeParts(ScrollViewItem* row, float height);
    static void resetStars(engine::Node* first, int star);
};
