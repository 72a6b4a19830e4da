/*
 * Holds one market symbol's identity, last quotes and market state, and pushes changes to the
 * scene nodes bound to it. A full quote is stored first and then written to the price-label
 * bindings and the bound row, while a short quote reaches the bindings alone. Bindings are owned
 * objects that go when their price label leaves its scene: a wrapper around the label's exit
 * callback finds the record through a shared anchor, which the destructor sets to null. The bound
 * row and the state labels are retained while held. When another record takes over, the bindings
 * and these references pass to it without being rebuilt.
 */
#include "Classes/DataBase/StockInfo.h"

#include "Classes/DataBase/BinaryReader.h"
#include "Classes/DataBase/FormatVolumeText.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/ShownName.h"
#include "Classes/DataBase/ShowStockNodeEx.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "engine/scene/FadeOut.h"
#include "engine/scene/FadeTo.h"
#include "engine/scene/Hide.h"
#include "engine/scene/LabelProtocol.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Show.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/window/GLView.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// One value for all records; riseFallColor tests it just for zero or not zero. Storing a new mode
// repaints nothing, so refreshShowNodes has to follow on the records whose nodes should change.
uint8_t s_riseColorMode = 0;

// Texts of a row cell: "---" for a value of 0.
std::string orDashes(float value, const std::string& text) { return value == 0 ? "---" : text; }

void releaseNode(engine::Node* node)
{
    if (node != nullptr)
        node->release();
}

// The exit callback of a bound price label: the callback the label had of
// its own, and the removal of the label's bindings from every record that
// bound it. A label gets one; later bindings, of this record or another,
// join it instead of replacing it.
class LabelExitWatch {
public:
    // An empty function is accepted as the label's own callback and is skipped at exit.
    LabelExitWatch(engine::Node* label, std::function<void()> own) : m_label(label), m_own(std::move(own)) {}

    void add(const std::shared_ptr<StockInfo*>& anchor)
    {
        // Taking out the same anchor before appending keeps one entry per record, however many of
        // its bindings share the label. Records that have died are cleared out on the same pass.
        m_records.erase(std::remove_if(m_records.begin(), m_records.end(),
                                       [&anchor](const std::weak_ptr<StockInfo*>& record) {
                                           return record.expired() || record.lock() == anchor;
                                       }),
                        m_records.end());
        m_records.push_back(anchor);
    }

    void operator()()
    {
        // The label's own callback may replace this one: what the call
        // needs is taken out first.
        engine::Node* label = m_label;
        const std::function<void()> own = m_own;
        // The moved-from vector has an unspecified content, hence the explicit clear after it.
        // With the list empty, a second exit runs just the label's own callback until a new
        // binding registers again.
        const std::vector<std::weak_ptr<StockInfo*>> records = std::move(m_records);
        m_records.clear();
        for (const std::weak_ptr<StockInfo*>& record : records) {
            // Two tests are needed: the lock fails when the anchor is gone, and the pointer inside
            // is null once the record's destructor has begun.
            const std::shared_ptr<StockInfo*> owner = record.lock();
            if (owner && *owner != nullptr)
                (*owner)->removeShowNode(label);
        }
        // Calling an empty std::function would throw. It runs last and from a local copy, because
        // it may assign a new callback to the label and so destroy this object; no member is
        // touched afterwards.
        if (own)
            own();
    }

private:
    engine::Node* m_label;
    std::function<void()> m_own;
    // A record that is gone is never called back.
    std::vector<std::weak_ptr<StockInfo*>> m_records;
};

} // namespace

engine::SpriteFrame* GetStockIconFrame(const StockInfo& symbol)
{
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // For example, code "600000" on "SH" looks for "600000.SH.png", while code "EURUSD" elsewhere
    // looks for "EURUSD.png".
    const std::string name =
        symbol.isChinaStock ? symbol.code + "." + symbol.exchange + ".png" : symbol.code + ".png";
    if (engine::SpriteFrame* frame = frames->getSpriteFrameByName(name))
        return frame;
    return frames->getSpriteFrameByName("defualt.png");
}

std::string FormatVolume(int64_t volume, bool isChinaStock)
{
    return formatVolumeShown(float(volume), isChinaStock);
}

// The anchor stores this object's address, so a record must stay where it was built; copying is
// deleted for that reason too.
StockInfo::StockInfo() : m_anchor(std::make_shared<StockInfo*>(this)) {}

// The keys are built once: code "600000", exchange "SH" and ntype "A" give "600000.SH",
// "600000.TICK" and "SH-A", with isChinaStock true. Assigning code, exchange or ntype later does
// not update them.
StockInfo::StockInfo(const std::string& exchange_, const std::string& name_, const std::string& code_,
                     const std::string& ntype_, int listIndex_)
    : exchange(exchange_), name(name_), code(code_), ntype(ntype_), fullKey(code_ + "." + exchange_),
      tickKey(code_ + ".TICK"), typeKey(exchange_ + "-" + ntype_), listIndex(listIndex_),
      isChinaStock(exchange_ == "SH" || exchange_ == "SZ"), m_anchor(std::make_shared<StockInfo*>(this))
{
}

StockInfo::~StockInfo()
{
    // The exit callbacks of the bound labels hold the anchor weakly: they
    // find nothing once it is gone.
    *m_anchor = nullptr;
    releaseNode(m_boundRow);
    clearStateLabels();
}

// The vector is a snapshot, but the record still owns the bindings: a pointer is good just as long
// as its binding exists.
std::vector<ShowStockNodeEx*> StockInfo::getShowNodes() const
{
    std::vector<ShowStockNodeEx*> nodes;
    for (const auto& binding : m_showNodes)
        nodes.push_back(binding.get());
    return nodes;
}

void StockInfo::setRiseColorMode(uint8_t mode) { s_riseColorMode = mode; }

uint8_t StockInfo::getRiseColorMode() { return s_riseColorMode; }

engine::Color3B StockInfo::riseFallColor(float value, const engine::Color3B& zeroColor)
{
    if (value == 0)
        return zeroColor;
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    const bool rise = value > 0;
    // In mode 0 a rise gives true != false, so index 1, and a fall gives index 2. In any other
    // mode the second operand is true and the two indexes change places.
    return skin[(rise != (s_riseColorMode != 0)) ? 1 : 2];
}

std::string StockInfo::formatWith(const std::string& format, float value)
{
    // The format must consume exactly one double. The buffer fits the widest text getPriceFormat
    // can ask for: a float has at most 39 digits before the point, plus sign, point and 8
    // decimals.
    char text[128];
    std::snprintf(text, sizeof text, format.c_str(), double(value));
    return text;
}

void StockInfo::setLabelText(engine::Node* node, const std::string& text)
{
    // A dynamic_cast of null gives null, so callers can pass the result of getChildByTag without
    // testing it.
    if (auto* label = dynamic_cast<engine::LabelProtocol*>(node))
        label->setString(text);
}

void StockInfo::flashHighlight(engine::Node* parent, int tag, const engine::Size& size,
                               const engine::Color3B& color)
{
    // The flash's own action tag.
    constexpr int kFlashAction = 1;
    engine::Node* highlight = parent->getChildByTag(tag);
    if (highlight == nullptr) {
        engine::Sprite* sprite = engine::Sprite::create();
        sprite->setAnchorPoint(engine::Vec2(0, 0));
        parent->addChild(sprite, 0, tag);
        highlight = sprite;
    }
    // The row may have been resized (a window maximised) since the last flash.
    if (auto* sprite = dynamic_cast<engine::Sprite*>(highlight))
        sprite->setTextureRect(engine::Rect(0, 0, size.width, size.height));
    // The flash lasts 0.5 s in all. A second call within that time starts nothing and its colour
    // is dropped, though the new size has already been applied above.
    if (highlight->getActionByTag(kFlashAction) != nullptr)
        return;
    highlight->setColor(color);
    highlight->setOpacity(0);
    engine::Action* flash = engine::Sequence::create(engine::Show::create(), engine::FadeTo::create(0.2f, 100),
                                                     engine::FadeOut::create(0.3f), engine::Hide::create(), nullptr);
    // The tag is what the test above looks for; without it each quote would start another sequence
    // on the same sprite.
    flash->setTag(kFlashAction);
    highlight->runAction(flash);
}

std::string StockInfo::getPriceFormat() const
{
    // With 2 decimals 1.5 prints as "1.50"; with "%g" the value gets six significant digits, so
    // 12345.678 prints as "12345.7".
    if (decimals == 0 || decimals > 8)
        return "%g";
    return "%." + std::to_string(decimals) + "f";
}

// The result 0 covers the same cases in which getPriceFormat falls back to "%g".
int StockInfo::getDecimals() const { return decimals >= 1 && decimals <= 8 ? decimals : 0; }

std::string StockInfo::formatPrice(float value) const { return formatWith(getPriceFormat(), value); }

// ---- quotes

void StockInfo::applyQuote(const QuoteRecord& newQuote, bool reshowState)
{
    // Stored before anything is shown, since refreshRow and rowColor read the member and not the
    // parameter.
    quote = newQuote;
    if (quote.volume < 0)
        quote.volume = 0;
    updateBindings(quote.change, quote.changePercent, quote.last, true);
    refreshRow();
    // A row flashes on every quote, moved or not; not while its window is
    // minimised, where nobody sees the fades that would wake the program.
    if (m_boundRow != nullptr && m_flash && m_boundRow->isVisible() && engine::GLView::showsFramesOf(m_boundRow))
        flashHighlight(m_boundRow, kRowFlashTag, m_boundRow->getContentSize(), rowColor());
    // Passing the field to its own setter changes no text; the call is made for its loop over the
    // state labels.
    if (reshowState)
        setMarketState(marketState);
}

void StockInfo::applyShortQuote(const ShortQuote& newQuote)
{
    // The bound row is left alone here, as its cells are filled from the full quote.
    shortQuote = newQuote;
    updateBindings(shortQuote.change, shortQuote.changePercent, shortQuote.last, true);
}

void StockInfo::updateBindings(float change, float percent, float price, bool flashAllowed)
{
    const std::string format = getPriceFormat();
    // A binder's callback may add or remove bindings: walk a copy.
    for (ShowStockNodeEx* binding : getShowNodes())
        binding->update(change, percent, price, format, flashAllowed);
}

// ---- bindings

ShowStockNodeEx* StockInfo::addPriceLabels(engine::Node* priceLabel, engine::Node* changeLabel,
                                           engine::Node* percentLabel, engine::Node* extraNode, int userValue,
                                           bool keepPercentColor, bool keepPriceColor, bool keepChangeColor)
{
    // The argument order differs: this method takes change before percent, the binding's
    // constructor percent before change. There is no combo label, hence the null.
    auto binding = std::make_unique<ShowStockNodeEx>(priceLabel, percentLabel, changeLabel, nullptr, extraNode);
    binding->flashEnabled = true;
    binding->userValue = userValue;
    binding->keepPercentColor = keepPercentColor;
    binding->keepPriceColor = keepPriceColor;
    binding->keepChangeColor = keepChangeColor;
    ShowStockNodeEx* added = addBinding(std::move(binding));
    // This first fill runs before the caller holds the result, so an onChange set on it afterwards
    // sees later updates but not this one.
    added->update(shortQuote.change, shortQuote.changePercent, shortQuote.last, getPriceFormat(), true);
    return added;
}

ShowStockNodeEx* StockInfo::addShowNode(engine::Node* priceLabel, engine::Node* percentLabel,
                                        engine::Node* changeLabel, engine::Node* comboLabel, bool flashEnabled,
                                        int userValue, engine::Node* extraNode)
{
    auto binding = std::make_unique<ShowStockNodeEx>(priceLabel, percentLabel, changeLabel, comboLabel, extraNode);
    binding->flashEnabled = flashEnabled;
    binding->userValue = userValue;
    ShowStockNodeEx* added = addBinding(std::move(binding));
    // A short change of 0 counts as nothing to show, even if the short quote has a price. With a
    // short change of 0.05 the labels start from the short quote, with 0 from the full one.
    if (shortQuote.change != 0)
        added->update(shortQuote.change, shortQuote.changePercent, shortQuote.last, getPriceFormat(), false);
    else
        added->update(quote.change, quote.changePercent, quote.last, getPriceFormat(), false);
    return added;
}

ShowStockNodeEx* StockInfo::addBinding(std::unique_ptr<ShowStockNodeEx> binding)
{
    // The label has to be read before the move in the next step, which leaves the local pointer
    // empty.
    watchExit(binding->priceLabel());
    m_showNodes.push_back(std::move(binding));
    // The pointer refers to the heap object, so it survives the vector growing or the binding
    // moving to another record.
    return m_showNodes.back().get();
}

void StockInfo::watchExit(engine::Node* priceLabel)
{
    // A binding without a price label gets no exit watch and stays until it is removed explicitly
    // or its record goes.
    if (priceLabel == nullptr)
        return;
    // A reference to the callback stored in the label, so assigning to it changes the label
    // itself.
    std::function<void()>& callback = priceLabel->getOnExitCallback();
    // The target is null when the label holds no callback or one of another type, and then a watch
    // is wrapped around it. If a second record binds the same label, it finds the first watch and
    // joins it, so the label's own callback is not wrapped twice.
    if (callback.target<LabelExitWatch>() == nullptr) {
        LabelExitWatch watch(priceLabel, callback);
        callback = std::move(watch);
    }
    // Fetched again from the stored function, because the local watch was moved away and an entry
    // added to it would be lost.
    callback.target<LabelExitWatch>()->add(m_anchor);
}

void StockInfo::removeShowNode(engine::Node* priceLabel) { dropBindingsOf(priceLabel); }

void StockInfo::dropBindingsOf(engine::Node* priceLabel)
{
    // The bindings are released after they left the list, so that a node
    // released last finds the list consistent.
    std::vector<std::unique_ptr<ShowStockNodeEx>> dropped;
    for (auto it = m_showNodes.begin(); it != m_showNodes.end();) {
        // A null argument matches the bindings that were made without a price label.
        if ((*it)->priceLabel() == priceLabel) {
            dropped.push_back(std::move(*it));
            // The iterator returned by erase already points to the next binding, so this branch
            // must not advance it.
            it = m_showNodes.erase(it);
        } else {
            ++it;
        }
    }
}

void StockInfo::removeShowLabels(int tag)
{
    showLabels.erase(std::remove_if(showLabels.begin(), showLabels.end(),
                                    [tag](const ShowStockNode& entry) { return entry.tag == tag; }),
                     showLabels.end());
}

void StockInfo::refreshShowNodes()
{
    // This walks the live list, unlike updateBindings, so applyColor must not add or remove
    // bindings of this record.
    for (const auto& binding : m_showNodes)
        binding->applyColor();
    refreshRow();
}

// ---- the row

void StockInfo::bindRow(engine::Node* row)
{
    if (m_boundRow != nullptr) {
        // Done while the row is still held, since the label is looked up among its children. A
        // missing child gives null, which removeStateLabel ignores because null is never listed.
        removeStateLabel(m_boundRow->getChildByTag(kRowStateTag));
        engine::Node* old = m_boundRow;
        // Cleared before the release, so that code run by the release sees no bound row.
        m_boundRow = nullptr;
        old->release();
    }
    if (row == nullptr)
        return;
    row->retain();
    m_boundRow = row;
    // Needs m_boundRow to be set already. It fills the quote cells; name and code are written just
    // here, so a changed name shows after the row is bound again.
    refreshRow();
    setLabelText(row->getChildByTag(kRowNameTag), rowNameText());
    setLabelText(row->getChildByTag(kRowCodeTag), code);
    if (engine::Node* stateLabel = row->getChildByTag(kRowStateTag))
        addStateLabel(stateLabel);
}

void StockInfo::refreshRow()
{
    if (m_boundRow == nullptr)
        return;
    // One colour, taken from the quote's change, serves all coloured cells: with a change of -0.2,
    // bid and ask are painted as a fall too.
    const engine::Color3B color = rowColor();
    for (const RowCell& cell : rowCells()) {
        engine::Node* node = m_boundRow->getChildByTag(cell.tag);
        // A row need not have all the cells; absent tags are skipped.
        if (node == nullptr)
            continue;
        setLabelText(node, cell.text);
        if (cell.colored)
            node->setColor(color);
    }
}

std::vector<RowCell> StockInfo::rowCells() const
{
    const std::string format = getPriceFormat();
    char percent[64];
    // The dashes depend on the value and not on its text: 1.234 gives "1.23%", 0.001 gives "0.00%"
    // and exactly 0 gives "---". The volume cell has no dashes of its own, so a volume of 0 goes
    // to FormatVolume like any other.
    std::snprintf(percent, sizeof percent, "%0.2f%%", double(quote.changePercent));
    return {
        {3, orDashes(quote.last, formatWith(format, quote.last)), true},
        {4, orDashes(quote.change, formatWith(format, quote.change)), true},
        {5, orDashes(quote.changePercent, percent), true},
        {6, orDashes(quote.bid, formatWith(format, quote.bid)), true},
        {7, orDashes(quote.ask, formatWith(format, quote.ask)), true},
        {8, orDashes(quote.preClose, formatWith(format, quote.preClose)), false},
        {9, FormatVolume(quote.volume, isChinaStock), false},
        {10, orDashes(quote.high, formatWith(format, quote.high)), false},
        {11, orDashes(quote.open, formatWith(format, quote.open)), false},
        {12, orDashes(quote.low, formatWith(format, quote.low)), false},
    };
}

engine::Color3B StockInfo::rowColor() const
{
    return riseFallColor(quote.change, SkinDataBase::getInstance()->getCurSkinColor()[3]);
}

std::string StockInfo::shownName() const { return ShownName::of(name); }

std::string StockInfo::rowNameText() const { return BinaryReader::CutUtf8String(shownName(), 12); }

std::string StockInfo::captionText() const
{
    const std::string shown = shownName();
    // A shown name that differs from the listed one means a translation was found. Code "600000"
    // with shown name "Bank" then gives "Bank(600000)".
    if (LanguageDataBase::getCurLanguage() == LanguageDataBase::kChinese || shown != name)
        return shown + "(" + code + ")";
    return code;
}

// ---- market state

void StockInfo::setMarketState(const std::string& state)
{
    marketState = state;
    // The loop runs over a copy of the list, so a label added or removed meanwhile does not
    // invalidate the iteration.
    for (engine::Node* label : std::vector<engine::Node*>(m_stateLabels))
        showStateLabel(label);
}

// The colour is written just when a key is found; with an empty result the caller's value stays as
// it was and must not be relied on.
std::string StockInfo::getMarketStateText(engine::Color3B& color) const
{
    static const engine::Color3B kOff(39, 115, 45);
    static const engine::Color3B kClosed(90, 90, 90);
    static const engine::Color3B kSuspended(112, 35, 43);
    // The zero character matches none of the letters below, so an empty state yields an empty key.
    const char first = marketState.empty() ? '\0' : marketState[0];
    std::string key;
    if (exchange == "SH") {
        if (first == 'B' || first == 'N') {
            key = "marketOff";
            color = kOff;
        } else if (first == 'E') {
            key = "closed";
            color = kClosed;
        } else if (first == 'P') {
            key = "suspended";
            color = kSuspended;
        }
    } else if (exchange == "SZ") {
        if (first == 'B') {
            key = "marketOff";
            color = kOff;
        } else if (first == 'E') {
            key = "closed";
            color = kClosed;
        } else if (first == 'H') {
            key = "suspended";
            color = kSuspended;
        }
        // For "SZ" the second character overrides the first: "B1" is set to "marketOff" above and
        // ends as "suspended", "E0" stays "closed", and a first letter without a branch still
        // gives "suspended" when followed by '1'.
        if (marketState.size() > 1 && marketState[1] == '1') {
            key = "suspended";
            color = kSuspended;
        }
    }
    return key;
}

void StockInfo::showStateLabel(engine::Node* label)
{
    if (label == nullptr)
        return;
    engine::Color3B color;
    const std::string key = marketState.empty() ? std::string() : getMarketStateText(color);
    if (key.empty()) {
        label->setVisible(false);
        return;
    }
    // An earlier state without a key may have hidden the label, so it has to be made visible
    // again.
    label->setVisible(true);
    setLabelText(label, LanguageDataBase::getText(key));
    label->setColor(color);
}

void StockInfo::addStateLabel(engine::Node* label)
{
    if (label == nullptr)
        return;
    // Shown before the duplicate test, so adding a listed label again still refreshes it.
    showStateLabel(label);
    if (std::find(m_stateLabels.begin(), m_stateLabels.end(), label) != m_stateLabels.end())
        return;
    // Retained once per list entry; the duplicate test above keeps this in balance with the single
    // release in removeStateLabel.
    label->retain();
    m_stateLabels.push_back(label);
}

void StockInfo::removeStateLabel(engine::Node* label)
{
    auto it = std::find(m_stateLabels.begin(), m_stateLabels.end(), label);
    // An unlisted label was not retained here, so releasing it would take away a reference that
    // belongs to someone else.
    if (it == m_stateLabels.end())
        return;
    m_stateLabels.erase(it);
    label->release();
}

void StockInfo::clearStateLabels()
{
    for (engine::Node* label : m_stateLabels)
        label->release();
    m_stateLabels.clear();
}

// ---- a new symbol list

void StockInfo::moveBindingsTo(StockInfo& other)
{
    // The other record must not be this one, since the loop appends to its list while walking this
    // list.
    for (auto& binding : m_showNodes) {
        // The other record joins the label's exit watch while the label can still be read through
        // this binding. This record's own entry stays there and finds nothing to remove at exit.
        other.watchExit(binding->priceLabel());
        other.m_showNodes.push_back(std::move(binding));
    }
    // The moves leave null pointers behind, which getShowNodes would otherwise hand out.
    m_showNodes.clear();
    // The reference travels with the pointer, so no retain is needed. A label listed in both
    // records was retained twice; one entry remains, so one reference is released.
    for (engine::Node* label : m_stateLabels) {
        if (std::find(other.m_stateLabels.begin(), other.m_stateLabels.end(), label) == other.m_stateLabels.end())
            other.m_stateLabels.push_back(label);
        else
            label->release();
    }
    m_stateLabels.clear();
    // The row moves with its reference and its flash flag if the other record has none. Otherwise
    // this record keeps the row and releases it in its destructor. Nothing is redrawn here: the
    // texts stay until the other record next updates them.
    if (m_boundRow != nullptr && other.m_boundRow == nullptr) {
        other.m_boundRow = m_boundRow;
        other.m_flash = m_flash;
        m_boundRow = nullptr;
    }
    other.showLabels.insert(other.showLabels.end(), showLabels.begin(), showLabels.end());
    showLabels.clear();
}
