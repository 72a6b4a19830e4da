/*
 * Holds the quantity rules for three kinds of trading symbol and the default quantity remembered
 * for each. getTransactionTypeTag turns an exchange and code into a tag, and the rule lookups use
 * that tag as the index into one table. Defaults are cached in m_defaults and backed by
 * UserDefault, and a stored text that judgeTransactionNumberByTag refuses is replaced by the
 * minimum.
 */
#include "Classes/UIModule/Transaction/TransactionManager.h"

#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/NetNeighbours.h"
#include "Classes/NetModule/NetNotices.h"
#include "engine/core/UserDefault.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr float kNoticeSeconds = 5.0f;

struct HandRule {
    double minimum;
    const char* minimumText;
    uint64_t largest;
    const char* tooManyKey;
    const char* defaultKey;
};

// Indexed by tag, so the rows must stay in the order of the tag values.
const HandRule kRules[] = {
    {1, "1", 10000, "less1w", "Default-Number-Of-Hands"},
    {0.01, "0.01", 10000000, "less100", "Default-Number-Of-Hands-2"},
    {100, "100", 1000000, "less100w", "Default-Number-Of-Hands-3"},
};

// The rule of the tag; null (logged) for another tag.
const HandRule* ruleOf(int tag)
{
    if (tag >= 0 && tag < int(std::size(kRules)))
        return &kRules[tag];
    APPLOG(applog::LOG_LEVEL_INFO, "TransactionType tag error");
    return nullptr;
}

bool isOneOf(const std::string& text, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (text == name)
            return true;
    return false;
}

} // namespace

TransactionManager* TransactionManager::getInstance()
{
    static TransactionManager rules;
    return &rules;
}

void TransactionManager::install()
{
    ChartTradeNeighbours::setHandRules(getInstance());
}

int TransactionManager::getTransactionTypeTag(const std::string& exchange, const std::string& code)
{
    if (exchange == "FXCM")
        return code == "XAUUSD" || code == "XAGUSD" ? kWholeHands : kFixedHands;
    if (isOneOf(exchange, {"SH", "SZ"}))
        return kStockLots;
    if (isOneOf(exchange, {"NY$", "RCT", "FX$", "NYF"}))
        return kFixedHands;
    // An exchange matched by none of the tests gets whole hands.
    return kWholeHands;
}

bool TransactionManager::checkHand(int64_t count, int tag)
{
    const HandRule* rule = ruleOf(tag);
    if (rule == nullptr)
        return false;
    // The limit itself passes. A negative count wraps to a huge unsigned value and is refused by
    // the same test, while zero passes.
    if (uint64_t(count) <= rule->largest)
        return true;
    if (NetNotices* notices = NetNeighbours::notices())
        notices->showKeyNotice(rule->tooManyKey, kNoticeSeconds, false);
    return false;
}

// Returns true when the text is not an acceptable quantity. Signs, spaces and exponents are
// refused for every tag; there is no upper limit here, as checkHand tests that.
bool TransactionManager::judgeTransactionNumberByTag(const std::string& text, int tag)
{
    if (text.empty())
        return true;
    const size_t point = text.find('.');
    const long long whole = std::atoll(text.c_str());
    if (point == std::string::npos && whole == 0)
        return true;
    if (point != std::string::npos && text.find('.', point + 1) != std::string::npos)
        return true;
    if (text.find_first_not_of("0123456789.") != std::string::npos)
        return true;
    switch (tag) {
    case kWholeHands:
        return point != std::string::npos || whole < 1;
    case kFixedHands:
        // Digits after the second decimal must be zeros: 0.010 passes and 0.015 is refused.
        if (point != std::string::npos && point + 3 < text.size() &&
            text.find_first_not_of('0', point + 3) != std::string::npos)
            return true;
        // The small tolerance keeps 0.01 itself from being refused through rounding.
        return std::atof(text.c_str()) < 0.01 - 1e-9;
    case kStockLots:
        return point != std::string::npos || whole % 100 != 0;
    default:
        APPLOG(applog::LOG_LEVEL_INFO, "TransactionType tag error");
        return true;
    }
}

double TransactionManager::getMinHandsDNumberByTag(int tag)
{
    const HandRule* rule = ruleOf(tag);
    return rule != nullptr ? rule->minimum : kRules[0].minimum;
}

std::string TransactionManager::getMinHandsNumberByTag(int tag)
{
    const HandRule* rule = ruleOf(tag);
    return rule != nullptr ? rule->minimumText : kRules[0].minimumText;
}

std::string TransactionManager::GetTransactionDefaultHandsKey(int tag)
{
    const HandRule* rule = ruleOf(tag);
    return rule != nullptr ? rule->defaultKey : kRules[0].defaultKey;
}

// An empty cache entry means not loaded yet. The local remembered is a reference into m_defaults,
// so the minimum written by setDefaultHands is what gets returned: with nothing stored for
// kFixedHands, the result is 0.01.
std::string TransactionManager::getDefaultHands(int tag)
{
    if (tag < 0 || tag > kStockLots)
        return "";
    std::string& remembered = m_defaults[size_t(tag)];
    if (remembered.empty()) {
        remembered =
            engine::UserDefault::getInstance()->getStringForKey(GetTransactionDefaultHandsKey(tag).c_str(), "");
        if (judgeTransactionNumberByTag(remembered, tag))
            setDefaultHands(tag, getMinHandsNumberByTag(tag));
    }
    return remembered;
}

std::string TransactionManager::getDefaultHandsForSymbol(const std::string& exchange, const std::string& code)
{
    return getDefaultHands(getTransactionTypeTag(exchange, code));
}

// The text is not checked here. An empty text clears just the cached entry, so the stored value is
// read again on the next get.
void TransactionManager::setDefaultHands(int tag, const std::string& text)
{
    if (tag < 0 || tag > kStockLots || m_defaults[size_t(tag)] == text)
        return;
    m_defaults[size_t(tag)] = text;
    if (!text.empty())
        engine::UserDefault::getInstance()->setStringForKey(GetTransactionDefaultHandsKey(tag).c_str(), text);
}

std::string TransactionManager::formatHands(double hands)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", hands);
    std::string text = buffer;
    if (text.find('.') != std::string::npos) {
        // Works on the six decimals of %f: 0.010000 becomes 0.01, while 5.000000 is first cut to
        // the bare point and then to 5.
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
    }
    return text;
}

// Forgets the cache but not the stored values, which getDefaultHands then reads again.
void TransactionManager::resetDefaults()
{
    m_defaults = {};
}
