#pragma once

#include "Classes/DataBase/StockData.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

#include <string>
#include <vector>

namespace engine {
class EventListenerCustom;
class Label;
}  // namespace engine
class AdvancedQuotePanel;

// The quote wall's search results: a panel over the whole wall that lists,
// in a quote table, every symbol whose name, code or pinyin initials hold
// the text of the type bar's search box. The store is searched a slice of
// 2,000 symbols a frame, and the rows found so far show at once. Main
// thread only.
class QuoteWallSearchPanel : public PopuPanelBase {
public:
    static constexpr float kListInset = 50;

    // Autoreleased; null when it cannot be made.
    static QuoteWallSearchPanel* create(const engine::Size& size);

    using PopuPanelBase::init;
    virtual bool init(const engine::Size& size);
    void showPanel() override;
    void hidePanel() override;
    void centerInWindow(int, int) override {}
    void applySkin() override;

    // Starts a search of the text (upper-cased), or stops it for an empty
    // one.
    void search(const std::string& text);
    // The codes of the result rows on view.
    void collectCodes(std::vector<std::string>& codes) const;
    void relayout(float width, float height);
    void searchStep(float elapsed);
    bool isSearching() const { return m_searching; }

    int getResultCount() const { return m_count; }
    const std::string& getSearchText() const { return m_text; }
    engine::Label* getResultLabel() const { return m_label; }
    AdvancedQuotePanel* getResultList() const { return m_list; }

private:
    QuoteWallSearchPanel();
    ~QuoteWallSearchPanel() override;

    void onLanguageChanged();
    void showResultText();
    // The step runs every frame, or no longer.
    void setSearching(bool on);

    int m_count = 0;
    engine::Label* m_label = nullptr;
    AdvancedQuotePanel* m_list = nullptr;
    std::string m_text;
    StockData::SearchCursor m_cursor;
    bool m_searching = false;
    engine::EventListenerCustom* m_languageListener = nullptr;
};
