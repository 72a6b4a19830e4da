#include "engine/core/DictMaker.h"

#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// Pops a closed container; the one now on top becomes the current one, and
// with none open there is none: the closed one may be replaced by a later
// value under its key, and nothing may be written into it after that.
template <typename Container, typename State>
void closeContainer(std::stack<State>& states, std::stack<Container*>& containers, Container*& current)
{
    if (!states.empty())
        states.pop();
    if (!containers.empty())
        containers.pop();
    current = containers.empty() ? nullptr : containers.top();
}

}  // namespace

ValueMap DictMaker::readMapFromFile(const std::string& fullPath)
{
    m_resultType = Result::Map;
    parser().parse(fullPath);
    return std::move(m_rootDict);
}

ValueMap DictMaker::readMapFromData(const char* bytes, int length)
{
    m_resultType = Result::Map;
    if (bytes && length > 0)
        parser().parse(bytes, size_t(length));
    return std::move(m_rootDict);
}

ValueVector DictMaker::readVectorFromFile(const std::string& fullPath)
{
    m_resultType = Result::Vector;
    parser().parse(fullPath);
    return std::move(m_rootArray);
}

SAXParser DictMaker::parser()
{
    SAXParser parser;
    parser.setDelegator(this);
    return parser;
}

// Containers nested in the result are reached through pointers to the maps
// and vectors that their Values own on the heap, which stay where they are
// while the outer containers grow. A container that has no place to go (a
// document whose top level is not what was asked for) leaves them as they are.
void DictMaker::startElement(void*, const char* name, const char**)
{
    if (strcmp(name, "dict") == 0) {
        if (m_resultType == Result::Map && m_rootDict.empty())
            m_curDict = &m_rootDict;
        m_state = State::Dict;
        if (!m_stateStack.empty()) {
            State parent = parentState();
            if (parent == State::Array && m_curArray) {
                m_curArray->push_back(Value(ValueMap()));
                m_curDict = &m_curArray->back().asValueMap();
            } else if (parent == State::Dict && !m_dictStack.empty() && m_dictStack.top()) {
                Value& slot = (*m_dictStack.top())[m_curKey];
                slot = Value(ValueMap());
                m_curDict = &slot.asValueMap();
            }
        }
        m_stateStack.push(m_state);
        m_dictStack.push(m_curDict);
    } else if (strcmp(name, "key") == 0) {
        m_state = State::Key;
    } else if (strcmp(name, "integer") == 0) {
        m_state = State::Integer;
    } else if (strcmp(name, "real") == 0) {
        m_state = State::Real;
    } else if (strcmp(name, "string") == 0) {
        m_state = State::String;
    } else if (strcmp(name, "array") == 0) {
        m_state = State::Array;
        if (m_resultType == Result::Vector && m_rootArray.empty())
            m_curArray = &m_rootArray;
        if (!m_stateStack.empty()) {
            State parent = parentState();
            if (parent == State::Dict && m_curDict) {
                Value& slot = (*m_curDict)[m_curKey];
                slot = Value(ValueVector());
                m_curArray = &slot.asValueVector();
            } else if (parent == State::Array && m_curArray) {
                m_curArray->push_back(Value(ValueVector()));
                m_curArray = &m_curArray->back().asValueVector();
            }
        }
        m_stateStack.push(m_state);
        m_arrayStack.push(m_curArray);
    } else {
        m_state = State::None;
    }
}

void DictMaker::endElement(void*, const char* name)
{
    State parent = parentState();
    if (strcmp(name, "dict") == 0) {
        closeContainer(m_stateStack, m_dictStack, m_curDict);
    } else if (strcmp(name, "array") == 0) {
        closeContainer(m_stateStack, m_arrayStack, m_curArray);
    } else if (strcmp(name, "true") == 0) {
        store(Value(true), parent);
    } else if (strcmp(name, "false") == 0) {
        store(Value(false), parent);
    } else if (strcmp(name, "string") == 0) {
        store(Value(m_curValue), parent);
        m_curValue.clear();
    } else if (strcmp(name, "integer") == 0) {
        store(Value(Value(m_curValue).asInt()), parent);
        m_curValue.clear();
    } else if (strcmp(name, "real") == 0) {
        store(Value(strtod(m_curValue.c_str(), nullptr)), parent);
        m_curValue.clear();
    }
    m_state = State::None;
}

void DictMaker::textHandler(void*, const char* s, size_t len)
{
    switch (m_state) {
    case State::Key:
        m_curKey.assign(s, len);
        break;
    case State::Integer:
    case State::Real:
    case State::String:
        m_curValue.append(s, len);
        break;
    default:
        break;
    }
}

void DictMaker::store(Value&& value, State parent)
{
    if (parent == State::Array && m_curArray)
        m_curArray->push_back(std::move(value));
    else if (parent == State::Dict && m_curDict)
        (*m_curDict)[m_curKey] = std::move(value);
}

}  // namespace engine
