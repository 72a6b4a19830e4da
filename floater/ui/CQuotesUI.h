#pragma once

#include "floater/data/SkinBase.h"
#include "floater/ui/LayoutBuilder.h"
#include "floater/ui/ListUI.h"
#include "floater/ui/QuoteItem.h"

#include <map>
#include <string>

// The floater's quote list: one row per quote (icon, name, price, and the
// change in percent on a red or green badge), the last item of every row
// kept so that a skin or colour change can paint the rows again, and a
// wheel that glides. Main thread only.
class CQuotesUI : public floater::kit::ListUI, public SkinBase {
public:
    static constexpr int TIMER_SMOOTH_SCROLL = 10;
    static constexpr int kRowHeight = 35;
    static constexpr uint32_t kGreen = 0xFF2BAC3F;
    static constexpr uint32_t kRed = 0xFFDB4831;

    explicit CQuotesUI(floater::kit::PaintManager* manager);

    std::string getClass() const override { return "QuoteList"; }

    // Appends a row made from "skin2/quote_list_item.xml" (read from the
    // skin archive once).
    void addItem(const QuoteItem& item);
    void updateItemByKey(const QuoteItem& item);
    void updateItem(const QuoteItem& item, floater::kit::Control* row);
    // The first row whose user data is the key; null for an empty key.
    floater::kit::Control* findItem(const std::wstring& key) const;
    // Makes the rows follow the quote model's current keys and rows.
    void rebuild();
    void setRowColors(floater::kit::Control* row, bool rising);
    void setCodeName(const QuoteItem& item, floater::kit::Control* row);

    void enableScrollBar(bool vertical, bool horizontal) override;
    // Shows or hides the thumb only (by its pictures); the bar stays.
    void showScrollBar(bool show, bool ignored) override;
    bool isScrollBarEnabled() const { return m_scrollBarEnabled; }
    bool isScrollBarShown() const { return m_scrollBarShown; }
    void setScrollBarImages();

    // Only rows ("ListContainerElement") are taken or removed.
    bool add(floater::kit::Control* item) override;
    bool addAt(floater::kit::Control* item, int index) override;
    bool remove(floater::kit::Control* item) override;
    bool removeAt(int index) override;
    void removeAll() override;

    void applySkin() override;
    // The wheel starts or steers a glide that the smooth-scroll timer plays.
    void doEvent(const floater::kit::KitEvent& event) override;

    int getVelocity() const { return m_velocity; }
    int getTotalSteps() const { return m_totalSteps; }
    int getRemainingSteps() const { return m_remainingSteps; }
    const std::map<std::wstring, QuoteItem>& getItemCache() const { return m_itemCache; }

private:
    static bool isRow(const floater::kit::Control* item);
    // The texts, styles and icon of steps 2 to 5 of an update.
    void fillRow(const QuoteItem& item, floater::kit::Control* row);
    // The step of the glide's current position: velocity times the square
    // of the remaining share.
    int currentStep() const;
    void stopGlide();

    bool m_scrollBarEnabled = true;
    bool m_scrollBarShown = true;
    int m_velocity = 0;
    int m_totalSteps = 0;
    int m_remainingSteps = 0;
    floater::kit::PaintManager* m_paintManager;
    floater::kit::LayoutBuilder m_rowBuilder;
    std::map<std::wstring, QuoteItem> m_itemCache;
};
