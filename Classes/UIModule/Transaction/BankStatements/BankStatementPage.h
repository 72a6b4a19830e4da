#pragma once

#include "Classes/UIModule/PopuPanel/BusinessEventControl.h"
#include "Classes/UIModule/Transaction/BankStatements/BankStatementPopup.h"

#include <string>

namespace engine {
class EventListenerCustom;
class Sprite;
} // namespace engine
class MyScrollView;
class ScrollViewItem;

// The base of the bank account's two statement pages (the fee flow and the
// daily statement): their layout constants, the header strip, the row list
// and the one custom event each redraws on; both close on the bank's
// sign-out as on a resize. Amounts are hundredths, shown x 0.01 with
// trailing zeros removed ("0" within 0.01 of zero). Main thread only.
class BankStatementPage : public BankStatementPopup, public BusinessEventControl {
public:
    static constexpr int kCloseTag = 1;
    static constexpr int kSeparatorTag = 2002;

    virtual float getSideMargin() const;
    virtual float getValueColumnOffset() const;
    virtual float getRowHeight() const;

    void onBusinessLogout(engine::EventCustom* event) override;

    MyScrollView* getList() const { return m_list; }

    // Hundredths as the pages show them.
    static std::string amountText(int64_t hundredths);

protected:
    BankStatementPage() = default;
    ~BankStatementPage() override;

    // The page of the width (x the scale) and height, no higher than the
    // window less 10, with its title and close button.
    bool initPage(float width, float height, const std::string& titleKey);
    // The strip (w x 36, skin colour 8) whose middle is at the height.
    engine::Sprite* addHeaderStrip(float y);
    // The list (w x the view height, rows of getRowHeight) at (0, 10).
    bool addList(float viewHeight);
    // Redraws on the custom event of the main window.
    void listenTo(const std::string& eventName, const std::function<void()>& redraw);
    // An empty w x row-height row, not clickable, transparent.
    ScrollViewItem* newRow() const;
    // A separator line of the width (x 1), skin colour 11, at the x.
    static void addSeparator(engine::Node* row, float x, float width, const engine::Vec2& anchor);

private:
    MyScrollView* m_list = nullptr;
    engine::EventListenerCustom* m_listener = nullptr;
};
