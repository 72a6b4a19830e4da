#pragma once

#include "floater/data/QuoteRow.h"
#include "floater/data/StockInfo.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class QuotesDelegate;
struct cJSON;

// The floater's quote model: two symbol sources, the user's favourites
// (mode 0, "favorite.json") and the symbols of the main program's chart
// windows (mode 1, "chart_window.json"), both read from the main program's
// writable folder, where it replaces them whole; the rows that the list shows;
// and the texts of each row from the quote pushes. A symbol's key is its code,
// a dot and its exchange. One instance per process, user-interface thread
// only.
class QuotesManager {
public:
    // One symbol of the list shown when no source has given any.
    struct BuiltInSymbol {
        const char* key;
        const char* name;
        const char* priceFormat;
    };

    static QuotesManager* getInstance();
    // Drops the single instance; the next getInstance makes a new one.
    static void destroyInstance();

    virtual ~QuotesManager() = default;

    virtual uint8_t getMode() const { return m_mode; }
    virtual void setMode(uint8_t mode) { m_mode = mode; }

    void setDelegate(QuotesDelegate* delegate) { m_delegate = delegate; }

    // Loads the chart-window symbols, then the favourites; the result of the
    // current mode's file.
    bool loadSymbolSources();
    // Each replaces its source with the file's symbols (without repeats of a
    // key, the first one kept); false when the file gives none. A favourites
    // file that gives symbols also sets the language, the colour inversion and
    // the skin.
    bool loadFavorites();
    bool loadChartWindowSymbols();

    // The current mode's source: whether a load ever gave it symbols, its keys
    // in file order, and a key's symbol (null when it has none).
    bool isCurrentSourceLoaded() const;
    const std::vector<std::string>& getCurrentKeys() const;
    const floater::StockInfo* findStockInfo(const std::string& key) const;

    // The list of four shown when the current source never loaded.
    static const std::vector<BuiltInSymbol>& getBuiltInSymbols();

    // Removes every row; the delegate is not told.
    void clearQuotes();
    // Appends a row for a key not shown yet (an empty format becomes "%.2f",
    // an empty name the key) and tells the delegate.
    void addQuote(const std::string& name, const std::string& key, const std::string& priceFormat);
    // The first row of the key, or null.
    const QuoteRow* findQuote(const std::string& key) const;
    const std::vector<QuoteRow>& getQuotes() const { return m_rows; }
    // The keys of the rows, in row order.
    const std::vector<std::string>& getRowKeys() const { return m_rowKeys; }
    // Applies a push to the row of the code and tells the delegate; a code
    // without a row changes nothing.
    void updateQuote(const std::string& code, int32_t value, int64_t price, int64_t referencePrice);

protected:
    QuotesManager() = default;

private:
    using SymbolMap = std::unordered_map<std::string, std::unique_ptr<floater::StockInfo>>;

    struct Source {
        std::vector<std::string> keys;
        SymbolMap symbols;
        bool loaded = false;
    };

    // Reads the file's symbols into the source; the document when the file
    // parsed (the caller deletes it).
    cJSON* loadSource(const std::string& fileName, Source& source, bool listInMember);
    const Source& currentSource() const { return m_mode == 1 ? m_chart : m_favorites; }

    uint8_t m_mode = 0;
    std::vector<QuoteRow> m_rows;
    std::vector<std::string> m_rowKeys;
    QuotesDelegate* m_delegate = nullptr;
    Source m_favorites;
    Source m_chart;
};
