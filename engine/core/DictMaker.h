#pragma once

#include "engine/core/SAXDelegator.h"
#include "engine/core/SAXParser.h"
#include "engine/core/Value.h"

#include <stack>
#include <string>

namespace engine {

// Builds a ValueMap or ValueVector from a property list: a "plist" element
// holding one "dict" or "array" of "dict", "array", "key", "string",
// "integer", "real", "true" and "false" elements. Unknown elements are skipped.
class DictMaker : public SAXDelegator {
public:
    ValueMap readMapFromFile(const std::string& fullPath);
    ValueMap readMapFromData(const char* bytes, int length);
    ValueVector readVectorFromFile(const std::string& fullPath);

    void startElement(void* ctx, const char* name, const char** atts) override;
    void endElement(void* ctx, const char* name) override;
    void textHandler(void* ctx, const char* s, size_t len) override;

private:
    enum class Result { Map = 1, Vector = 2 };
    enum class State { None = 0, Key, Dict, Integer, Real, String, Array };

    // A parser that reports to this maker.
    SAXParser parser();
    State parentState() const { return m_stateStack.empty() ? State::Dict : m_stateStack.top(); }
    // Puts a finished value where the parent element wants it.
    void store(Value&& value, State parent);

    Result m_resultType = Result::Map;
    ValueMap m_rootDict;
    ValueVector m_rootArray;
    std::string m_curKey;
    std::string m_curValue;
    State m_state = State::None;
    ValueMap* m_curDict = nullptr;
    ValueVector* m_curArray = nullptr;
    std::stack<ValueMap*> m_dictStack;
    std::stack<ValueVector*> m_arrayStack;
    std::stack<State> m_stateStack;
};

}  // namespace engine
