#pragma once

#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "DataBaseTestSupport.h"
#include "engine/scene/LabelProtocol.h"
#include "engine/scene/Node.h"
#include "support/GeneratedSymbolList.h"
#include "support/Gzip.h"

#include <gtest/gtest.h>

// Gold as the demo exchange and as the bank quote it, the symbols most tests
// trade and chart.
inline constexpr const char* kGold = "XAUUSD.GOODS";
inline constexpr const char* kBankGold = "Au(T+D).ICBCM";
inline constexpr const char* kEuro = "EURUSD.FXCM";

// The real language table, configuration and skins. They are built once but
// loaded on every call: another fixture of the same test program may have
// put a table of its own in their place.
inline void loadRealTables()
{
    static const Bytes language = databaseOf(XcKind::Language, realSource("language.tsv"));
    static const Bytes config = databaseOf(XcKind::Config, realSource("config.txt"));
    static const Bytes skins = databaseOf(XcKind::Skin, realSource("SkinColor.txt"));
    LanguageDataBase::setCurLanguage(1);
    ASSERT_TRUE(LanguageDataBase::loadLanguage(*streamOf(language), true));
    ASSERT_TRUE(ConfigDataBase::loadConfig(*streamOf(config)));
    ASSERT_TRUE(SkinDataBase::getInstance()->loadSkins(*streamOf(skins)));
}

// A quote at the last price with its change from the previous close.
inline QuoteRecord quoteOf(float last, float preClose)
{
    QuoteRecord quote;
    quote.last = last;
    quote.preClose = preClose;
    quote.deriveChange(preClose);
    return quote;
}

// Parses and installs the JSON text as the symbol store's list.
inline bool installSymbolList(const std::string& json)
{
    const Bytes bytes = compressed(json);
    StockData* store = StockData::getInstance();
    return store->parseSymbleList(bytes.data(), bytes.size(), false) && store->installParsedList();
}

// A node the test holds until it goes.
class TestNode {
public:
    TestNode() : m_node(engine::Node::create()) { m_node->retain(); }
    ~TestNode() { m_node->release(); }
    TestNode(const TestNode&) = delete;
    TestNode& operator=(const TestNode&) = delete;
    engine::Node* get() const { return m_node; }
    engine::Node* operator->() const { return m_node; }

private:
    engine::Node* m_node;
};

// A node that shows a text, as labels do.
class TextNode : public engine::Node, public engine::LabelProtocol {
public:
    TextNode() { init(); }
    void setString(const std::string& text) override { m_text = text; }
    const std::string& getString() const override { return m_text; }

private:
    std::string m_text;
};

// A label the test holds until it goes.
class TestLabel {
public:
    TestLabel() : m_label(new TextNode()) {}
    ~TestLabel() { m_label->release(); }
    TestLabel(const TestLabel&) = delete;
    TestLabel& operator=(const TestLabel&) = delete;
    TextNode* get() const { return m_label; }
    TextNode* operator->() const { return m_label; }
    const std::string& text() const { return m_label->getString(); }

private:
    TextNode* m_label;
};

inline engine::Color3B skinColour(int slot) { return SkinDataBase::getInstance()->getCurSkinColor()[slot]; }
