#pragma once

#include <string>
#include <vector>

class StockInfo;

// The symbols the user picked from search results (the last 8, oldest
// first, kept in the user-default value "searchRecord" as a JSON array of
// full keys) and the hot symbols of the user-centre service. Resolved
// against the symbol store, so it is first used after the symbol list has
// loaded. Main thread only.
class SearchHistory {
public:
    static constexpr size_t kMaxEntries = 8;
    static constexpr const char* kRecordKey = "searchRecord";

    // The first call loads the stored history.
    static SearchHistory* getInstance();
    // Forgets the history: the next getInstance loads the stored one again.
    // The symbol store calls it when it goes, as the history points into it.
    static void destroyInstance();
    // Loads the stored history: known symbols in stored order; a value that
    // is not a JSON array gives an empty history.
    SearchHistory();

    // Appends a symbol whose key is not in the history yet (dropping the
    // oldest past 8) and stores the history; a key already there (also as a
    // record of an earlier symbol list) stays where it is and nothing is
    // written.
    void add(StockInfo* symbol);
    // The hot symbols of a "/market/gethots" reply text: the known symbols
    // of its "data" array, in order.
    void setHotSymbols(const std::string& reply);

    const std::vector<StockInfo*>& getHistory() const { return m_history; }
    const std::vector<StockInfo*>& getHotSymbols() const { return m_hotSymbols; }

private:
    void save() const;

    std::vector<StockInfo*> m_hotSymbols;
    std::vector<StockInfo*> m_history;
};
