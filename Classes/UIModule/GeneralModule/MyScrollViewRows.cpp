// The row builders of MyScrollView: the ready-made rows that several panels
// show (symbol and quote rows, symbol-group rows, text rows, time-zone rows).

#include "Classes/UIModule/GeneralModule/MyScrollView.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/BinaryReader.h"
#include "Classes/Common/NumberText.h"
#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/ServerClock.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/DataBase/SymbolList.h"
#include "Classes/DataBase/TimeZones.h"
#include "Classes/UIModule/GeneralModule/LangFrameLabel.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/RichTextCustomize.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/GeneralModule/TradingRecordRow.h"
#include "Classes/UIModule/GeneralModule/UserNewsRecord.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

#include <cmath>
#include <cstdio>
#include <ctime>

using namespace engine;

namespace {

constexpr const char* kFont = "res/fonts/pheav.ttf";
constexpr const char* kNumberFont = "res/fonts/betnum.ttf";
constexpr const char* kDefaultExchangeFrame = "default_exchange.png";
constexpr int64_t kExchangeZoneSeconds = 8 * 3600;

// Child tags of the rows.
constexpr int kStateLabelTag = 99;
constexpr int kCountFrameTag = 1004;
// Set on the time label in addTimeZoneItem and looked up by refreshTimeLabels, which passes over a
// row that has no Label under this tag. Both places must keep using the same tag.
constexpr int kTimeLabelTag = 17545;
constexpr int kIconTag = 28100;
constexpr int kQuoteNameTag = 22013;
constexpr int kQuoteCodeTag = 22021;
constexpr int kQuotePriceTag = 22015;
constexpr int kQuoteChangeTag = 22020;
constexpr int kQuotePercentTag = 22016;

// Reads the skin that is current at the moment of the call. A node coloured with it keeps that
// colour until it is set again, so a later skin change has to recolour the rows. The slot is used
// as the index just as given, so it must exist in the skin's table.
const Color3B& skin(int slot)
{
    return SkinDataBase::getInstance()->getCurSkinColor()[slot];
}

// Factor for lengths written in points of scale 1. View and row sizes taken from the list are used
// without it, which is why the builders mix scaled and unscaled terms.
float scale()
{
    return Quorvan::UIScale;
}

// A label added to the parent: text, font, size, anchor and position, in the
// skin colour.
Label* addLabel(Node* parent, const std::string& text, const char* font, float size, const Vec2& anchor,
                const Vec2& position, int skinSlot, int zOrder, int tag)
{
    Label* label = Label::create(text, font, size);
    // On failure the parent is left as it was. Callers that set more on the label test the result
    // for null first.
    if (!label)
        return nullptr;
    label->setAnchorPoint(anchor);
    label->setPosition(position.x, position.y);
    label->setColor(skin(skinSlot));
    parent->addChild(label, zOrder, tag);
    return label;
}

// The bottom line of a row: a plain sprite of the width and 1 point high.
Sprite* addBottomLine(Node* row, float width, int skinSlot, int zOrder)
{
    // The sprite has no image of its own: the texture rectangle gives it its size and the skin
    // slot its colour. With anchor and position at zero it starts at the row's lower left corner,
    // and its tag lets resizeStockRow find it and stretch it later.
    Sprite* line = Sprite::create();
    line->setTextureRect(Rect(0, 0, width, 1 * scale()));
    line->setAnchorPoint(Vec2::ZERO);
    line->setPosition(0, 0);
    line->setColor(skin(skinSlot));
    row->addChild(line, zOrder, MyScrollView::kBottomLineTag);
    return line;
}

// The favourite button of a symbol or quote row and the hidden framed label
// over it.
PanelButton* addRowButton(MyScrollView* list, ScrollViewItem* row, StockInfo* symbol, SpriteFrame* icon,
                          const Size& size, const Vec2& position, int colourSlot, const char* tipKey,
                          const MyScrollView::ButtonCallback& button, const MyScrollView::ButtonCallback& second)
{
    // The same icon serves for both images of the button, so pressing does not swap the picture.
    PanelButton* rowButton = PanelButton::createWithTextures(icon, icon, skin(colourSlot), size);
    if (!rowButton)
        return nullptr;
    rowButton->setPosition(position.x, position.y);
    rowButton->setImagePositionRatio(0.5f, 0.5f);
    // The callback is called without a test, and an empty std::function would throw. Both callers
    // make the button only when this callback is set, and a new caller must do the same.
    rowButton->clickCallback = [button](PanelButton* pressed) { button(pressed); };
    row->addChild(rowButton, 5, MyScrollView::kRowButtonTag);
    // The button carries the symbol, not the row, so a click handler can get from the pressed
    // button to the symbol it belongs to.
    rowButton->setUserData(symbol);
    rowButton->setTipsText(symbol->fullKey);
    rowButton->setHitArea(list);
    // The second callback decides the button's mode. With it, the button gets the delayed callback
    // and the caller's tip; without it, touch is switched off on the button, the tip is "delete"
    // and tipKey is not used.
    if (second) {
        rowButton->setDelayedCallback([second](PanelButton* pressed) { second(pressed); });
        rowButton->setTipsInfo(tipKey, true);
    } else {
        rowButton->setTouchEnabled(false);
        rowButton->setTipsInfo("delete", true);
    }
    return rowButton;
}

// Adds an empty, hidden label at a position in the row's own coordinates, so the button's position
// can be passed unchanged. Its z-order of 99 puts it over the button, which is at 5. Null when the
// label can't be made.
LangFrameLabel* addStateLabel(ScrollViewItem* row, const Vec2& position)
{
    LangFrameLabel* state = LangFrameLabel::create("", "whiteFrame.png", Size(20, 20), 14 * scale());
    if (!state)
        return nullptr;
    state->setPosition(position.x, position.y);
    state->setVisible(false);
    row->addChild(state, 99, kStateLabelTag);
    return state;
}

// The sprite frame of the name, else the default exchange's; null without
// either.
SpriteFrame* exchangeFrame(const std::string& name)
{
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    // An empty name skips the lookup and goes straight to the default frame, which is how a group
    // row without a group gets its icon.
    SpriteFrame* frame = name.empty() ? nullptr : frames->getSpriteFrameByName(name);
    return frame ? frame : frames->getSpriteFrameByName(kDefaultExchangeFrame);
}

}  // namespace

// Builds a symbol row with a name, a code and ten value columns. The row goes into the container
// in either case, but it enters m_items and is bound to the symbol only with addToList; otherwise
// its columns stay at "---" here. Returns null, with nothing added, for a null symbol or when the
// row can't be made.
ScrollViewItem* MyScrollView::addStockItem(StockInfo* symbol, const RowCallback& click, const ButtonCallback& button,
                                           const ButtonCallback& secondButton, bool addToList)
{
    if (!symbol)
        return nullptr;
    const float s = scale();
    const Size itemSize = getItemSize();
    ScrollViewItem* row = ScrollViewItem::create(itemSize);
    if (!row)
        return nullptr;
    m_container->addChild(row);
    row->setAnchorPoint(Vec2(0, 0.5f));
    row->setText(symbol->fullKey);
    row->setClickCallback(click);
    if (Sprite* highlight = row->setHighlightColor(Color3B(50, 60, 80)))
        highlight->setOpacity(90);
    row->setItemData(symbol);
    // A skin change recolours rows by item type, so each number set by these builders stands for a
    // certain set of children. Changing a row's children or slots means looking at the recolouring
    // of its type too.
    row->setItemType(11);
    row->setPressEffectEnabled(false);
    // Taken before the row joins the list, so it counts from zero: the third row gets 2. The group
    // and name rows set it after joining and count from one.
    row->setUserValue(int(m_items.size()));
    row->setOpacity(0);
    if (addToList)
        m_items.push_back(row);

    const float height = itemSize.height;
    // Without an icon frame the row gets neither button nor sprite, even when a button callback
    // was given.
    if (SpriteFrame* icon = GetStockIconFrame(*symbol)) {
        if (button) {
            const char* tipKey = FavoritesData::getInstance()->isFavorite(symbol) ? "clickAddFavorites" : "deleteFav";
            PanelButton* rowButton =
                addRowButton(this, row, symbol, icon, Size(float(m_rowHeight), float(m_rowHeight)),
                             Vec2(22 * s, height / 2), 8, tipKey, button, secondButton);
            if (rowButton) {
                if (LangFrameLabel* state = addStateLabel(row, rowButton->getPosition()))
                    state->getLabel()->setColor(Color3B(168, 168, 168));
            }
        } else {
            Sprite* sprite = Sprite::createWithSpriteFrame(icon);
            sprite->setPosition(22 * s, height / 2);
            row->addChild(sprite, 5, kIconTag);
        }
    }
    addBottomLine(row, itemSize.width, 7, 5)->setOpacity(80);

    // The width is cut into 13 equal columns, measured in whole points of scale 1. A width of 1000
    // at scale 1 gives 76, since 76.9 is truncated. Truncating can only make the columns narrower,
    // so the last one, ending at 12.1 units, stays inside the row.
    const int unit = int(itemSize.width / (13 * s));
    // The labels are all made at zero; resizeStockRow at the end gives them their places.
    addLabel(row, BinaryReader::CutUtf8String(symbol->name, 12), kFont, 14 * s, Vec2(0, 0.5f), Vec2::ZERO, 5, 1,
             StockInfo::kRowNameTag);
    addLabel(row, symbol->code, kFont, 11 * s, Vec2(0, 0.5f), Vec2::ZERO, 5, 1, StockInfo::kRowCodeTag);
    // The column number serves as the child tag and as the z-order, and resizeStockRow walks the
    // same range from 3 to 12, so the two loops must change together. The right anchor makes the
    // values of a column line up at their right edge whatever their length.
    for (int column = 3; column <= 12; ++column) {
        if (Label* label = addLabel(row, "---", kFont, 14 * s, Vec2(1, 0.5f), Vec2::ZERO, 5, column, column))
            label->setAlignment(TextHAlignment::RIGHT, TextVAlignment::TOP);
    }
    if (addToList) {
        // Binding waits until the name, code and column labels exist, and the quote the symbol
        // already holds is then applied at once, without waiting for the next one.
        symbol->bindRow(row);
        symbol->applyQuote(symbol->quote, true);
    }
    resizeStockRow(row, unit);
    return row;
}

// Fits an existing symbol row to the list's current item size. Children are looked up by tag and a
// missing one is skipped; the icon or button is not moved. For a new width the caller must work
// out the unit again as addStockItem does. The row itself goes back to the origin, so the list has
// to be laid out afterwards.
void MyScrollView::resizeStockRow(ScrollViewItem* row, int unit)
{
    const float s = scale();
    const Size itemSize = getItemSize();
    row->setTextureRect(Rect(Vec2::ZERO, itemSize));
    row->setPosition(0, 0);
    if (Sprite* highlight = row->getHighlightNode()) {
        highlight->setTextureRect(Rect(Vec2::ZERO, itemSize));
        highlight->setPosition(itemSize.width / 2, itemSize.height / 2);
    }
    if (auto* line = static_cast<Sprite*>(row->getChildByTag(kBottomLineTag)))
        line->setTextureRect(Rect(0, 0, itemSize.width, 1 * s));
    const float y = itemSize.height * 0.5f;
    // With a unit of 100 at scale 1 the name starts at x 50 and the code at x 180.
    if (Node* name = row->getChildByTag(StockInfo::kRowNameTag))
        name->setPosition(float(unit) * 0.5f * s, y);
    if (Node* code = row->getChildByTag(StockInfo::kRowCodeTag))
        code->setPosition(float(unit) * 1.8f * s, y);
    // These are right edges, because the labels are anchored on the right. With a unit of 100 at
    // scale 1, column 3 ends at 310 and column 12 at 1210, in a row about 1300 wide.
    for (int column = 3; column <= 12; ++column) {
        if (Node* label = row->getChildByTag(column))
            label->setPosition((float(column) + 0.1f) * float(unit) * s, y);
    }
}

// Builds a wider quote row with fixed places for price, change and percent. The click callback
// does more than handle clicks: it also decides whether the row joins the list and is fed by the
// symbol.
ScrollViewItem* MyScrollView::addQuoteItem(StockInfo* symbol, const RowCallback& click, const ButtonCallback& button,
                                           const ButtonCallback& secondButton, bool showFlag)
{
    if (!symbol)
        return nullptr;
    const float s = scale();
    const float width = m_viewSize.width;
    const float height = float(m_rowHeight);
    ScrollViewItem* row = ScrollViewItem::create(Size(width, height));
    if (!row)
        return nullptr;
    row->setPosition(width / 2, 0);
    row->setAnchorPoint(Vec2(0.5f, 0.5f));
    row->setText(symbol->fullKey);
    row->setClickCallback(click);
    row->setHighlightColor(skin(8));
    row->setItemData(symbol);
    row->setUserValue(int(m_items.size()));
    row->setPressEffectEnabled(false);
    row->setItemType(2);
    m_container->addChild(row);

    LangFrameLabel* state = nullptr;
    SpriteFrame* icon = GetStockIconFrame(*symbol);
    if (button) {
        // A button needs both the callback and an icon. When the callback is set but the icon is
        // missing, the row shows neither a button nor a plain sprite.
        PanelButton* rowButton = icon ? addRowButton(this, row, symbol, icon, Size(40 * s, 40 * s),
                                                     Vec2(20 * s, height / 2), 17, "clickAddFavorites", button,
                                                     secondButton)
                                      : nullptr;
        if (rowButton) {
            rowButton->setLabelColor(skin(17));
            state = addStateLabel(row, rowButton->getPosition());
        }
    } else if (icon) {
        Sprite* sprite = Sprite::createWithSpriteFrame(icon);
        sprite->setPosition(15 * s, height / 2);
        row->addChild(sprite, 5, kIconTag);
    }
    addBottomLine(row, width - (18 * s + 1), 11, 5);

    // Name and code share one line at 0.4 of the height. The name is anchored at its bottom and
    // grows upwards, the code hangs below from its top, so a name that wraps does not run into the
    // code. In a row 50 high that line is at y 20.
    if (Label* name = addLabel(row, symbol->name, kFont, 14 * s, Vec2::ZERO, Vec2(50 * s, height * 0.4f), 5, 5,
                               kQuoteNameTag)) {
        name->setDimensions(110, 0);
        name->setLineSpacing(-4 * s);
        // Lets a line end in the middle of a word, which a long name without spaces needs in order
        // to wrap.
        name->setLineBreakWithoutSpace(true);
    }
    addLabel(row, symbol->code, kFont, 11 * s, Vec2(0, 1), Vec2(50 * s, height * 0.4f), 10, 5, kQuoteCodeTag);
    if (showFlag) {
        // The suffix means this name is never empty, so an exchange without a picture of its own
        // reaches the default frame through the failed lookup. Without the default frame either,
        // the row simply has no flag.
        if (SpriteFrame* frame = exchangeFrame(symbol->exchange + "_exchange.png")) {
            Sprite* flag = Sprite::createWithSpriteFrame(frame);
            flag->setAnchorPoint(Vec2(0, 0.5f));
            flag->setPosition(170 * s, height / 2);
            row->addChild(flag, 5, "flag");
        }
    }
    // The places are fixed distances from the left and do not follow the row's width. Price and
    // change grow to the right from 200 and 320 points, while percent is anchored on the right and
    // ends at 450, so the view must be wider than that to show it whole.
    Label* price = addLabel(row, "---", kNumberFont, 14 * s, Vec2(0, 0.5f), Vec2(200 * s, height / 2), 5, 5,
                            kQuotePriceTag);
    Label* change =
        addLabel(row, "", kNumberFont, 14 * s, Vec2(0, 0.5f), Vec2(320 * s, height / 2), 5, 5, kQuoteChangeTag);
    Label* percent = addLabel(row, "---", kNumberFont, 14 * s, Vec2(1, 0.5f), Vec2(450 * s, height / 2), 5, 5,
                              kQuotePercentTag);
    // A row without a click callback is returned as a mere child of the container. It is not in
    // m_items, so work that walks the list passes it by, and its price and percent stay at "---"
    // unless the caller fills them.
    if (!click)
        return row;
    m_items.push_back(row);
    // The order here is price, percent, change, which differs from the order in which the labels
    // are made above. The state label is null when the row has no button.
    symbol->addShowNode(price, percent, change, nullptr, true, 0, state);
    return row;
}

namespace {

// What the two group rows share: the row, its icon and its name.
ScrollViewItem* makeGroupRow(const Size& size, const Color3B& colour, StockGroup* group,
                             const MyScrollView::RowCallback& click, uint8_t opacity)
{
    // The row is returned without a parent: placing it, adding it to the container and the list,
    // and setting its type are left to the caller. If it can't be made, nothing has been touched.
    ScrollViewItem* row = ScrollViewItem::createWithColor(size, colour);
    if (!row)
        return nullptr;
    const float s = scale();
    const float height = size.height;
    row->setClickCallback(click);
    row->setOpacity(opacity);
    row->setItemData(group);
    row->setPressEffectEnabled(false);
    row->useSkinHighlight();
    // A null group is accepted: the row then has null item data, the default exchange icon and an
    // empty name.
    if (SpriteFrame* frame = exchangeFrame(group ? group->icon : std::string())) {
        Sprite* icon = Sprite::createWithSpriteFrame(frame);
        icon->setPosition(30 * s, height / 2);
        row->addChild(icon);
    }
    if (Label* name = addLabel(row, group ? group->showName : std::string(), kFont, 14 * s, Vec2(0, 0.5f),
                               Vec2(47 * s, height / 2), 5, 5, MyScrollView::kMainLabelTag))
        name->setAlignment(TextHAlignment::LEFT, TextVAlignment::TOP);
    return row;
}

}  // namespace

// Row height means the extent along the scroll direction: in a 300 by 200 view with a row height
// of 40, a vertical list gets rows of 300 by 40 and any other direction gets 40 by 200. The row is
// left at y 0, so the list has to be laid out after rows are added.
ScrollViewItem* MyScrollView::addExchangeItem(StockGroup* group, const RowCallback& click, uint8_t opacity)
{
    const Size size = m_direction == Direction::VERTICAL ? Size(m_viewSize.width, float(m_rowHeight))
                                                          : Size(float(m_rowHeight), m_viewSize.height);
    ScrollViewItem* row = makeGroupRow(size, skin(7), group, click, opacity);
    if (!row)
        return nullptr;
    row->setPosition(m_viewSize.width / 2, 0);
    row->setAnchorPoint(Vec2(0.5f, 0.5f));
    row->setUserValue(int(m_items.size()));
    m_container->addChild(row);
    m_items.push_back(row);
    // Replaces the value set before the row joined the list, so the first row ends up with 1, not
    // 0.
    row->setUserValue(int(m_items.size()));
    row->setItemType(37);
    return row;
}

// A group row that leaves 18 points free along its width and has room for a count at its right
// end. The count label is made empty, under the name "num" inside the tagged frame, and nothing
// here writes a number into it.
ScrollViewItem* MyScrollView::addExchangeCountItem(StockGroup* group, const RowCallback& click, uint8_t opacity)
{
    const float s = scale();
    const Size size = m_direction == Direction::VERTICAL
                          ? Size(m_viewSize.width - 18 * s, float(m_rowHeight))
                          : Size(float(m_rowHeight) - 18 * s, m_viewSize.height);
    ScrollViewItem* row = makeGroupRow(size, skin(7), group, click, opacity);
    if (!row)
        return nullptr;
    row->setAnchorPoint(Vec2(0, 0.5f));
    row->setPosition(0, 0);
    // Must follow makeGroupRow, which sets up the skin's highlight first; this colour then
    // replaces it for this kind of row.
    if (Sprite* highlight = row->getHighlightNode())
        highlight->setColor(skin(8));
    row->setUserValue(int(m_items.size()));
    m_container->addChild(row);
    if (Scale9Sprite* frame = Scale9Sprite::createWithSpriteFrameName("whiteFrame.png")) {
        // Anchored on the right, so the frame ends 10 points before the row's edge and widens to
        // the left. In a view 318 wide at scale 1 the row is 300 wide and the frame ends at 290.
        frame->setPosition(size.width - 10 * s, size.height / 2);
        frame->setAnchorPoint(Vec2(1, 0.5f));
        frame->setOpacity(30);
        frame->setColor(skin(10));
        row->addChild(frame, 5, kCountFrameTag);
        if (Label* number = Label::create("", kFont, 14 * s)) {
            number->setColor(skin(5));
            frame->addChild(number, 1, "num");
        }
    }
    m_items.push_back(row);
    row->setUserValue(int(m_items.size()));
    row->setItemType(19);
    return row;
}

// Builds a row with one centred text, in a colour given by the caller that also tints the
// highlight. No item type is set.
ScrollViewItem* MyScrollView::addNameItem(const std::string& text, const RowCallback& click, uint8_t opacity,
                                          const Color3B& colour)
{
    const float s = scale();
    // Made before the row because outside a vertical list the row's width comes from the text: a
    // label 60 wide at scale 1 gives a row of 80. If the label fails, no row is made at all.
    Label* label = Label::create(text, kFont, 14 * s);
    if (!label)
        return nullptr;
    const Size size = m_direction == Direction::VERTICAL
                          ? Size(m_viewSize.width, float(m_rowHeight))
                          : Size(label->getContentSize().width + 20 * s, m_viewSize.height);
    ScrollViewItem* row = ScrollViewItem::createWithColor(size, colour);
    if (!row)
        return nullptr;
    row->setPosition(m_viewSize.width / 2, 0);
    row->setAnchorPoint(Vec2(0.5f, 0.5f));
    row->setText(text);
    row->setClickCallback(click);
    row->setOpacity(opacity);
    row->setPressEffectEnabled(false);
    if (Sprite* highlight = row->setHighlightImage("panelBg.png", Size(size.width - 8, size.height - 6)))
        highlight->setColor(colour);
    m_container->addChild(row);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(size.width / 2, size.height / 2);
    label->setColor(skin(5));
    row->addChild(label, 5, "name");
    m_items.push_back(row);
    row->setUserValue(int(m_items.size()));
    return row;
}

// Common start of the label, icon and time-zone rows. The row is already in the container but not
// in m_items: each caller adds its children, sets the type and then appends it.
ScrollViewItem* MyScrollView::addSkinnedRow(int tag, const RowCallback& click)
{
    const Size size(m_viewSize.width, float(m_rowHeight));
    ScrollViewItem* row = ScrollViewItem::create(size);
    if (!row)
        return nullptr;
    row->setPosition(size.width / 2, 0);
    row->setAnchorPoint(Vec2(0.5f, 0.5f));
    row->setClickCallback(click);
    m_container->addChild(row);
    row->setTag(tag);
    row->useSkinHighlight();
    return row;
}

// Builds a centred text row with a bottom line. With isLanguageKey the text is handed to a
// language label as its key; otherwise it is shown as it stands.
ScrollViewItem* MyScrollView::addLabelItem(int tag, bool isLanguageKey, const std::string& text,
                                           const RowCallback& click)
{
    const float s = scale();
    ScrollViewItem* row = addSkinnedRow(tag, click);
    if (!row)
        return nullptr;
    const Size size = row->getContentSize();
    // The text lives as long as the row: the row keeps a copy.
    row->setSubText(text);
    Node* label = nullptr;
    if (isLanguageKey)
        label = LangLabelTTF::create(text, kFont, 14 * s);
    else
        label = Label::create(text, kFont, 14 * s);
    if (label) {
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
        label->setPosition(size.width / 2, size.height / 2);
        label->setColor(skin(5));
        row->addChild(label, 0, kMainLabelTag);
    }
    addBottomLine(row, size.width, 7, 0);
    row->setItemType(4);
    m_items.push_back(row);
    return row;
}

ScrollViewItem* MyScrollView::addIconItem(int tag, const std::string& text, const std::string& frameName,
                                          const RowCallback& click)
{
    const float s = scale();
    ScrollViewItem* row = addSkinnedRow(tag, click);
    if (!row)
        return nullptr;
    const Size size = row->getContentSize();
    // The text hangs on the icon, so when the frame name is unknown the row has neither, but it is
    // still added with its bottom line.
    if (Sprite* icon = Sprite::createWithSpriteFrameName(frameName)) {
        icon->setAnchorPoint(Vec2(0, 0.5f));
        icon->setPosition(10 * s, size.height / 2);
        row->addChild(icon, 0, "Icon");
        // The label is a child of the icon, so its place is in the icon's coordinates: 30 points
        // from the icon's left edge, or 40 from the row's. To reach it, go through the child named
        // "Icon".
        addLabel(icon, text, kFont, 14 * s, Vec2(0, 0.5f), Vec2(30 * s, icon->getContentSize().height / 2), 5, 0,
                 kMainLabelTag);
    }
    addBottomLine(row, size.width, 7, 0);
    row->setItemType(4);
    m_items.push_back(row);
    return row;
}

// Builds a row that reacts through its close button and not as a whole. The row's tag is its index
// in the list at the time it is added; removing an earlier row does not renumber it here.
ScrollViewItem* MyScrollView::addCloseableItem(const std::string& text, const ButtonCallback& close, float fontSize)
{
    const float s = scale();
    const Size size(m_viewSize.width, float(m_rowHeight));
    ScrollViewItem* row = ScrollViewItem::create(size);
    if (!row)
        return nullptr;
    row->setOpacity(0);
    row->setTag(int(m_items.size()));
    row->useSkinHighlight();
    row->setAnchorPoint(Vec2(0.5f, 0.5f));
    row->setPositionX(size.width / 2);
    row->setClickable(false);
    m_container->addChild(row);
    addLabel(row, text, kFont, fontSize, Vec2(0, 0.5f), Vec2(10 * s, size.height / 2), 5, 0, -1);
    if (PanelButton* closeButton = PanelButton::create("close.png", "close_sel.png")) {
        closeButton->clickCallback = [close](PanelButton* pressed) {
            // The close callback may be empty; a press then does nothing here.
            if (close)
                close(pressed);
        };
        closeButton->setAnchorPoint(Vec2(0.5f, 0.5f));
        // The x is cut to a whole number: a width of 300 at scale 1.5 gives 262.5 and so 262. The
        // y lies 10 points above the row's middle.
        closeButton->setPosition(std::trunc(size.width - 25 * s), float(m_rowHeight) * 0.5f + 10 * s);
        closeButton->setTipsText(text);
        closeButton->setImageColor(skin(5));
        closeButton->setImagesScaleXY(0.5f, 0.5f);
        row->addChild(closeButton, 0, 1);
    }
    Sprite* line = Sprite::create();
    // The length follows the container's content width, not the view's, and is fixed when the row
    // is made.
    line->setTextureRect(Rect(0, 0, m_container->getContentSize().width - 20 * s, 2 * s));
    line->setAnchorPoint(Vec2::ZERO);
    line->setColor(skin(7));
    row->addChild(line, 0, 3);
    row->setItemType(29);
    m_items.push_back(row);
    return row;
}

// The same row, but the row itself can be clicked as well, with a callback separate from that of
// the close button.
ScrollViewItem* MyScrollView::addCloseableItemWithCallback(const std::string& text, const ButtonCallback& close,
                                                           const RowCallback& click, float fontSize)
{
    ScrollViewItem* row = addCloseableItem(text, close, fontSize);
    if (!row)
        return nullptr;
    row->setClickCallback(click);
    row->setText(text);
    // Undoes the setting made by addCloseableItem, so it has to come after that call. The list's
    // hit tests look at clickable rows only, and without this the click callback would not be
    // reached through them.
    row->setClickable(true);
    return row;
}

ScrollViewItem* MyScrollView::addTextItem(const std::string& text, const RowCallback& click, float fontSize,
                                          const Color3B& colour)
{
    const Size size(m_viewSize.width, float(m_rowHeight));
    ScrollViewItem* row = ScrollViewItem::create(size);
    if (!row)
        return nullptr;
    row->setOpacity(0);
    row->setTag(int(m_items.size()));
    row->setClickCallback(click);
    row->useSkinHighlight();
    row->setAnchorPoint(Vec2(0, 0.5f));
    m_container->addChild(row);
    if (Label* label = Label::create(text, kFont, fontSize)) {
        label->setPosition(size.width / 2, size.height / 2);
        label->setColor(colour);
        row->addChild(label);
    }
    m_items.push_back(row);
    return row;
}

// Builds one row holding several wrapped texts, its height following from them. A first pass makes
// and measures the labels, a second places them from the top down, because the top is known only
// once all heights are summed. The row height of the list is just a starting size. An empty vector
// still adds a row, of height 0.
ScrollViewItem* MyScrollView::addTextLinesItem(const std::vector<std::string>& texts)
{
    const float s = scale();
    const float width = m_viewSize.width;
    ScrollViewItem* row = ScrollViewItem::create(Size(width, float(m_rowHeight)));
    if (!row)
        return nullptr;
    row->setOpacity(100);
    row->setAnchorPoint(Vec2(0, 0.5f));
    row->setColor(skin(7));
    row->setClickable(false);
    m_container->addChild(row);
    m_items.push_back(row);
    std::vector<Label*> labels;
    float height = 0;
    for (const std::string& text : texts) {
        Label* label = Label::create(text, kFont, 14 * s, Size(width - 10 * s, 0));
        // A text whose label can't be made is left out of both passes, so it leaves no gap.
        if (!label)
            continue;
        label->setAnchorPoint(Vec2(0, 1));
        label->setColor(skin(5));
        row->addChild(label);
        labels.push_back(label);
        // Two points are added below each text and the sum is cut to a whole number each time. Two
        // texts 20.5 high at scale 1 give 22, then 44. The cut takes less than one point per text.
        height = std::trunc(height + label->getContentSize().height + 2 * s);
    }
    row->setContentSize(Size(width, height));
    float top = height;
    for (Label* label : labels) {
        label->setPosition(5 * s, top);
        top -= label->getContentSize().height + 2 * s;
    }
    return row;
}

// The index becomes the row's tag and picks the country name, but refreshTimeLabels picks the zone
// by the row's place in the list. The two agree only when the rows are added in index order from
// 0, with no other rows before them.
ScrollViewItem* MyScrollView::addTimeZoneItem(int index, const std::string& flagFrame, const RowCallback& click)
{
    const float s = scale();
    ScrollViewItem* row = addSkinnedRow(index, click);
    if (!row)
        return nullptr;
    const Size size = row->getContentSize();
    if (Sprite* flag = Sprite::createWithSpriteFrameName(flagFrame)) {
        flag->setAnchorPoint(Vec2(0, 0.5f));
        flag->setPosition(15 * s, size.height / 2);
        row->addChild(flag, 0, kMainLabelTag);
        char key[32];
        // Index 5 gives the language key "country5". The buffer has room for the longest int.
        snprintf(key, sizeof key, "country%d", index);
        if (LangLabelTTF* country = LangLabelTTF::create(key, kFont, 11 * s)) {
            country->setAnchorPoint(Vec2(0.5f, 0.5f));
            country->setPosition(82 * s, flag->getContentSize().height / 2);
            flag->addChild(country, 0, kMainLabelTag);
        }
    }
    // Stays empty until refreshTimeLabels runs, so call that once after adding the rows, and then
    // as often as the clock should move.
    addLabel(row, "", kFont, 11 * s, Vec2(0, 0.5f), Vec2(150 * s, size.height / 2), 5, 1, kTimeLabelTag);
    addBottomLine(row, size.width, 7, 0);
    row->setItemType(3);
    m_items.push_back(row);
    return row;
}

void MyScrollView::refreshTimeLabels()
{
    // Read once before the loop, so all rows show the same instant.
    const int64_t now = int64_t(getServerTime());
    for (size_t i = 0; i < m_items.size(); ++i) {
        auto* label = dynamic_cast<Label*>(m_items[i]->getChildByTag(kTimeLabelTag));
        if (!label)
            continue;
        // The zones' hours count from the exchange's zone, eight hours east
        // of UTC.
        const time_t shown = time_t(now + kExchangeZoneSeconds + int64_t(getTimeZoneHours(int(i))) * 3600);
        struct tm parts {};
        // The zone is already added to the seconds, so they are split as UTC; a local-time call
        // would add the device's own zone on top. With a server time of 0, a zone of 0 hours shows
        // "1970-1-01 08:00:00" and one of -8 hours shows midnight.
        gmtime_r(&shown, &parts);
        char text[64];
        snprintf(text, sizeof text, "%d-%d-%02d %02d:%02d:%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                 parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
        label->setString(text);
    }
}

// ---------------------------------------------------------------- record rows

namespace {

// The slots of a record row: labels in the application's font, key texts
// from the language table.
class RecordSlots {
public:
    // Sets the row's height as well, so the slots are counted from the top of a row that already
    // has its final size.
    RecordSlots(ScrollViewItem* row, float width, float height) : m_row(row)
    {
        row->setContentSize(Size(width, height));
        m_top = std::trunc(height);
    }

    // Slots count from 1 and go downwards, the first 15 points below the top and each next one 19
    // lower. At scale 1 a height of 110 puts slot 1 at 95 and slot 5 at 19; a height of 148 puts
    // slot 7 at 19 as well, so both heights leave the same space at the bottom.
    float y(int slot) const { return m_top - 15 * scale() - float(slot - 1) * 19 * scale(); }

    // Each call adds a new label and replaces none, so a row must be filled only once. A label
    // that is not shown is still made and measured.
    Label* add(const std::string& text, float x, int slot, const Color3B& colour, bool shown = true)
    {
        Label* label = Label::create(text, kFont, 14 * scale());
        if (!label)
            return nullptr;
        label->setAnchorPoint(Vec2(0, 0.5f));
        label->setPosition(x, y(slot));
        label->setColor(colour);
        label->setVisible(shown);
        m_row->addChild(label);
        return label;
    }

    // "key: value" in one label.
    Label* keyAndValue(const std::string& key, const std::string& value, int slot, bool shown = true)
    {
        return add(LanguageDataBase::getText(key) + ": " + value, 10 * scale(), slot, skin(5), shown);
    }

    // "key: " and the value beside it.
    Label* keyThenValue(const std::string& key, const std::string& value, int slot, const Color3B& colour,
                        bool shown = true)
    {
        // Two labels are needed because the value may have a colour of its own. The value starts
        // where the measured key ends; without a key label it starts at the left margin.
        Label* keyLabel = add(LanguageDataBase::getText(key) + ": ", 10 * scale(), slot, skin(5), shown);
        const float width = keyLabel ? keyLabel->getContentSize().width : 0;
        return add(value, 10 * scale() + width, slot, colour, shown);
    }

private:
    ScrollViewItem* m_row;
    float m_top = 0;
};

// Rise colour for zero and up, fall colour below, swapped while the rise
// colours are inverted.
Color3B signedColour(double value)
{
    return StockInfo::riseFallColor(value >= 0 ? 1.0f : -1.0f, Color3B::WHITE);
}

// Seconds in the display time zone as "%Y/%m/%d %H:%M:%S"; "0" unless both
// the seconds and the shifted time are positive.
std::string recordTime(int64_t seconds)
{
    // The offset is in seconds. With an offset of -18000, 3600 seconds gives -14400 and so "0";
    // with an offset of 3600, 86400 seconds gives "1970/01/02 01:00:00".
    const int64_t shifted = seconds + getTimeZoneOffset();
    if (seconds <= 0 || shifted <= 0)
        return "0";
    const time_t shown = time_t(shifted);
    struct tm parts {};
    gmtime_r(&shown, &parts);
    char text[32];
    strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &parts);
    return text;
}

}  // namespace

// Adds one row for a position or an order record. A pair with neither gives null and adds nothing;
// when both are set, the position is shown and the order ignored. The row joins the list before it
// is filled, and filling changes its height, so lay the list out after this call.
ScrollViewItem* MyScrollView::addRecordItem(const TradingRecordPair& pair)
{
    if (!pair.position && !pair.order)
        return nullptr;
    ScrollViewItem* row = ScrollViewItem::create(Size(m_viewSize.width, float(m_rowHeight)));
    if (!row)
        return nullptr;
    row->setOpacity(100);
    row->setAnchorPoint(Vec2(0, 0.5f));
    row->setColor(skin(7));
    row->setClickable(false);
    m_container->addChild(row);
    m_items.push_back(row);
    if (pair.position)
        fillPositionRecordRow(*pair.position, row);
    else
        fillOrderRecordRow(*pair.order, row);
    return row;
}

// A transaction time of 0 means the position has not been settled. Such a row is 110 points high
// and shows five slots; a settled one is 148 high and shows seven.
void MyScrollView::fillPositionRecordRow(const PositionRecordRow& record, ScrollViewItem* row)
{
    const float s = scale();
    const bool traded = record.transactionTimeMs != 0;
    RecordSlots slots(row, m_viewSize.width, traded ? (14 * 8 + 36) * s : (14 * 6 + 26) * s);
    slots.keyAndValue("recordTitle_1_0", record.firstText, 1);
    slots.keyAndValue("recordTitle_1_5", record.secondText, 2);

    const TradingRecordValues* values = TradingRecordValues::get();
    // Without the values object the expected profit counts as 0 and so takes the rise colour.
    const double expected = values ? values->getValueByCode(record.valueKey) : 0;
    const std::string profit = formatExpectedProfit(expected, record.symbolKey);
    // Slot 3 holds two pairs on the same spot, the expected profit and the ranking text, and
    // exactly one of them is shown. The name makes the profit value findable, as these labels have
    // no tags.
    if (Label* income = slots.keyThenValue("recordTitle_3_1", profit, 3, signedColour(expected), !traded))
        income->setName("pExpectIncomeLab");
    slots.keyThenValue("orderRankingTitle_0_4", record.rankingText, 3, signedColour(record.signedNumber), traded);

    // The record's times are in milliseconds and the division drops the rest, so anything below
    // 1000 becomes 0 and is shown as "0".
    slots.keyThenValue("recordTitle_1_4", recordTime(record.openTimeMs / 1000), 4, skin(5));
    slots.keyThenValue("recordTitle_2_9", FormatDouble6(record.amount), 5, skin(5));
    // Slots 6 and 7 are made for an unsettled row too, where they would lie at or below its bottom
    // edge; they are hidden there.
    slots.keyThenValue("recordTransactionTime", recordTime(record.transactionTimeMs / 1000), 6, skin(5), traded);
    slots.keyThenValue("recordTitle_2_2", FormatDouble6(record.secondAmount), 7, skin(5), traded);
}

// Always five slots in 110 points. Unlike the position record, the time here is taken as seconds
// and is not divided.
void MyScrollView::fillOrderRecordRow(const OrderRecordRow& record, ScrollViewItem* row)
{
    const float s = scale();
    RecordSlots slots(row, m_viewSize.width, (14 * 6 + 26) * s);
    slots.keyAndValue("recordTitle_1_0", std::to_string(record.orderNumber), 1);
    slots.keyAndValue("ordersNumber", record.text, 2);
    Label* state = slots.keyAndValue("BusinessInfoTitle_2_5", LanguageDataBase::getText(record.stateKey), 3);
    // State and status share slot 3. The status is made at the left margin and then moved 10
    // points past the end of the state: a state 80 wide at scale 1 runs from 10 to 90 and the
    // status starts at 100.
    if (Label* status = slots.keyAndValue("status", LanguageDataBase::getText(record.statusKey), 3))
        status->setPositionX(20 * s + (state ? state->getContentSize().width : 0));
    slots.keyThenValue("BusinessInfoTitle_2_4", recordTime(int64_t(record.time)), 4, skin(5));
    slots.keyThenValue("BusinessInfoTitle_2_7", record.lastText, 5, skin(5));
}

// ---------------------------------------------------------------- news rows

namespace {

// addNewsItem sets these tags and fillNewsItem finds the children by them, so that a row can be
// filled again without being rebuilt.
constexpr int kNewsKindTag = 98461;
constexpr int kNewsTimeTag = 98451;
constexpr int kNewsTitleTag = 98471;
constexpr int kNewsContentTag = 98431;
constexpr int kNewsButtonTag = 558745;

// Kind 2 gives the language key "news_name_2". Making and refilling a row both go through here, so
// the two always build the same key.
std::string newsKindKey(int kind)
{
    char key[32];
    snprintf(key, sizeof key, "news_name_%d", kind);
    return key;
}

}  // namespace

// Makes the children of a news row without placing them and leaves texts, places and the final
// height to fillNewsItem. Either callback may be empty: the button then does nothing, and links
// keep the text's own handling.
ScrollViewItem* MyScrollView::addNewsItem(const UserNewsRecord& news, const ButtonCallback& bulletin,
                                          const LinkCallback& link)
{
    const float s = scale();
    const float width = m_viewSize.width;
    ScrollViewItem* row = ScrollViewItem::createWithColor(Size(width, float(m_rowHeight)), Color3B(28, 31, 46));
    if (!row)
        return nullptr;
    row->setPosition(width / 2, 0);
    row->setAnchorPoint(Vec2(0.5f, 0.5f));
    row->setOpacity(0);
    row->setClickable(false);
    m_container->addChild(row);

    if (LangLabelTTF* kind = LangLabelTTF::create(newsKindKey(news.kind), kFont, 11 * s)) {
        kind->setAnchorPoint(Vec2(0, 1));
        row->addChild(kind, 10, kNewsKindTag);
    }
    addLabel(row, news.time, kFont, 11 * s, Vec2(0, 1), Vec2::ZERO, 3, 10, kNewsTimeTag);
    const auto richText = [&](const std::string& markup, int tag) {
        RichTextCustomize* text = RichTextCustomize::create(markup, width - 60 * s, row, 14);
        if (!text)
            return;
        text->setAnchorPoint(Vec2(0, 1));
        if (link)
            text->setOpenUrlHandler(link);
        row->addChild(text, 10, tag);
    };
    richText(news.title, kNewsTitleTag);
    if (PanelButton* button = PanelButton::create("transactionBulletin.png", "transactionBulletin.png")) {
        button->clickCallback = [bulletin](PanelButton* pressed) {
            if (bulletin)
                bulletin(pressed);
        };
        button->setTipsText(news.link);
        button->setHitArea(this);
        row->addChild(button, 100, kNewsButtonTag);
    }
    richText(news.content, kNewsContentTag);
    Sprite* line = Sprite::create();
    // Starts 40 points in and is 60 shorter than the row, so it ends 20 points before the right
    // edge: from 40 to 380 in a row 400 wide at scale 1.
    line->setTextureRect(Rect(0, 0, width - 60 * s, 1 * s));
    line->setAnchorPoint(Vec2::ZERO);
    line->setColor(skin(11));
    line->setPosition(40 * s, 0);
    row->addChild(line, 10, kBottomLineTag);
    // Has to come after the children are added, since it finds them by tag and skips those it does
    // not find.
    fillNewsItem(row, news);
    row->setItemType(16);
    m_items.push_back(row);
    return row;
}

// Writes a record into a news row, new or already shown, and sets its height from the texts. A
// null row is ignored, and a missing child counts as having no size. As the height may change, the
// list has to be laid out again after an update.
void MyScrollView::fillNewsItem(ScrollViewItem* row, const UserNewsRecord& news)
{
    if (!row)
        return;
    const float s = scale();
    const float width = m_viewSize.width;
    auto* kind = dynamic_cast<LangLabelTTF*>(row->getChildByTag(kNewsKindTag));
    auto* time = dynamic_cast<Label*>(row->getChildByTag(kNewsTimeTag));
    auto* title = dynamic_cast<RichTextCustomize*>(row->getChildByTag(kNewsTitleTag));
    auto* content = dynamic_cast<RichTextCustomize*>(row->getChildByTag(kNewsContentTag));
    auto* button = dynamic_cast<PanelButton*>(row->getChildByTag(kNewsButtonTag));
    if (kind)
        kind->setLangKey(newsKindKey(news.kind), true);
    if (time)
        time->setString(news.time);
    // The markup is compared first so that an unchanged title is not parsed and laid out again;
    // the content is treated the same way.
    if (title && title->getMarkup() != news.title)
        title->setXmlText(news.title, width - 60 * s);
    if (content && content->getMarkup() != news.content)
        content->setXmlText(news.content, width - 60 * s);
    if (button)
        button->setTipsText(news.link);

    const float titleHeight = title ? title->getTextHeight() : 0;
    const float contentHeight = content ? content->getTextHeight() : 0;
    // The 65 points are 40 above the title and 25 below the content. With a title 20 high and
    // content 60 high at scale 1 the row is 145 high, the title starts at 105, the content at 85,
    // and the content ends at 25.
    row->setContentSize(Size(width, titleHeight + contentHeight + 65 * s));
    const float top = std::trunc(row->getContentSize().height);
    // Measured after the language key is set above, because the width depends on the new text. A
    // kind 50 wide at scale 1 runs from 40 to 90 and the time starts at 110, 20 points further on.
    const float kindWidth = kind ? kind->getContentSize().width : 0;
    if (kind) {
        kind->setPosition(40 * s, top - 20 * s);
        kind->setColor(skin(3));
    }
    if (time) {
        time->setPosition(kindWidth + 60 * s, top - 20 * s);
        time->setColor(skin(3));
    }
    if (title)
        title->setPosition(40 * s, top - 40 * s);
    if (content)
        content->setPosition(40 * s, top - 40 * s - titleHeight);
    if (button)
        button->setPosition(16 * s, top - 20 * s);
}
