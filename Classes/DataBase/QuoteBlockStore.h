#pragma once

#include <cstdint>
#include <map>
#include <string>

// The latest block of each symbol, by full key, for one kind of block that
// follows a quote. A record is replaced by the next block of its symbol and
// never removed. Main thread only.
template <typename Record>
class QuoteBlockStore {
public:
    virtual ~QuoteBlockStore() = default;

    // Stores the record of the block's bytes (Record::kWireSize of them);
    // nothing for null.
    void addRecord(const std::string& fullKey, const uint8_t* bytes)
    {
        if (bytes != nullptr && accepts(fullKey))
            m_records[fullKey] = Record::read(bytes);
    }
    // The stored record, or null.
    const Record* getRecord(const std::string& fullKey) const
    {
        auto it = m_records.find(fullKey);
        return it == m_records.end() ? nullptr : &it->second;
    }
    // Forgets every record (a new session's tests).
    void clearRecords() { m_records.clear(); }

protected:
    virtual bool accepts(const std::string& /*fullKey*/) const { return true; }

private:
    std::map<std::string, Record> m_records;
};
