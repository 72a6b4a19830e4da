#pragma once

#include "Classes/UIModule/BusinessDeal/BankRecords.h"

#include <rapidjson/fwd.h>

#include <map>
#include <string>
#include <vector>

// Records of one bank list by key (positions or storage) with the display
// rows built from them. The rows point into the map: whenever a record goes,
// the rows go too and must be built again. The anchor names the record after
// which the next page is asked; while it names a record, the rows end with a
// "more" row.
template <typename Record> class BankRecordBook {
public:
    using Rows = std::vector<BankListRow<Record>>;

    const std::map<std::string, Record>& records() const { return m_records; }
    const std::string& anchor() const { return m_anchor; }
    void setAnchor(const std::string& anchor) { m_anchor = anchor; }
    // The type the rows were last built for; -1: to be built.
    int rowType() const { return m_rowType; }
    const Record& moreRecord() const { return m_more; }

    void clear()
    {
        m_records.clear();
        dropRows();
        m_anchor.clear();
    }

protected:
    // The rows of a reply page (bankReplyRows), emptying the anchor; null
    // when the reply has none.
    const rapidjson::Value* beginPage(const rapidjson::Value& json, const char* listKey, int suspectRowCount)
    {
        const rapidjson::Value* rows = bankReplyRows(json, listKey, suspectRowCount);
        if (rows != nullptr)
            m_anchor.clear();
        return rows;
    }
    // Ends a page: rows that may point at a removed record go.
    bool endPage(bool removed)
    {
        if (removed)
            dropRows();
        return true;
    }
    void dropRows()
    {
        m_rows.clear();
        m_rowType = -1;
    }

    // The rows of the records that `keep` takes, in key order, then the more
    // row; unchanged when `type` is the type last built and `force` is not
    // set. `fillMore` copies what the more record shows of the anchored one.
    template <typename Keep, typename FillMore>
    const Rows& buildRows(int type, bool force, const char* moreKey, Keep keep, FillMore fillMore)
    {
        if (type == m_rowType && !force)
            return m_rows;
        m_rowType = type;
        m_rows.clear();
        for (const auto& entry : m_records) {
            if (keep(entry.second))
                m_rows.push_back({entry.first, &entry.second});
        }
        auto anchored = m_anchor.empty() ? m_records.end() : m_records.find(m_anchor);
        if (anchored != m_records.end()) {
            m_more = Record();
            fillMore(m_more, anchored->second);
            m_more.key = moreKey;
            m_rows.push_back({moreKey, &m_more});
        }
        return m_rows;
    }

    std::map<std::string, Record> m_records;

private:
    Rows m_rows;
    int m_rowType = -1;
    std::string m_anchor;
    Record m_more;
};
