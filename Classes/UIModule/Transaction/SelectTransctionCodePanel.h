#pragma once

#include "Classes/DataBase/StockData.h"
#include "Classes/UIModule/Transaction/SelectTransctionPanel.h"

#include <string>

class CCCursorTextField;
class PanelButton;
class TransactionCodeView;
struct StockGroup;
namespace engine {
class Label;
}

// The demo order entry's symbol picker: the exchanges on the left (never
// the bank's own), the codes of the chosen one on the right, and a search
// box that searches every symbol a few thousand at a frame. A chosen symbol
// joins the search history before the owner hears of it. At most one lives
// at a time. Main thread only.
class SelectTransctionCodePanel : public SelectTransctionPanel {
public:
    static constexpr float kExchangeWidth = 140;
    static constexpr float kExchangeRowHeight = 50;
    static constexpr int kExchangeNameTag = 1001;
    static constexpr int kMaxSearchLength = 16;

    static SelectTransctionCodePanel* create(const engine::Color3B& colour, const engine::Size& size,
                                             const RowCallback& callback);
    static SelectTransctionCodePanel* getInstance() { return s_instance; }

    void fillExchanges();
    void leftButtonCallback(ScrollViewItem* row);
    void onBtnSearchCallback();
    void search(const std::string& text);
    void searchStep(float elapsed);
    void showExchange();
    void onCodeChosen(ScrollViewItem* row);

    TransactionCodeView* getCodeList() const { return m_codeList; }
    MyScrollView* getExchangeList() const { return m_exchangeList; }
    CCCursorTextField* getTextField() const { return m_field; }
    const std::string& getQuery() const { return m_query; }
    bool isSearching() const;

protected:
    SelectTransctionCodePanel();
    ~SelectTransctionCodePanel() override;

    bool init(const engine::Color3B& colour, const engine::Size& size, const RowCallback& callback);

private:
    bool addSearchBox(float width);
    void onFieldEdited();

    static SelectTransctionCodePanel* s_instance;

    TransactionCodeView* m_codeList = nullptr;
    MyScrollView* m_exchangeList = nullptr;
    const StockGroup* m_exchange = nullptr;
    RowCallback m_codeCallback;
    engine::Node* m_searchBox = nullptr;
    CCCursorTextField* m_field = nullptr;
    engine::Label* m_placeholder = nullptr;
    PanelButton* m_searchButton = nullptr;
    std::string m_lastSearched;
    std::string m_query;
    StockData::SearchCursor m_cursor;
};
