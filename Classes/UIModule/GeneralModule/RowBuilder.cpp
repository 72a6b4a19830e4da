/*
 * Makes the rows of one scroll list: symbols, quotes, exchanges, plain texts, time zones, trading
 * records and news. An add method takes its size from the list, creates a ScrollViewItem, hands it
 * over through place() or a helper that calls it, and hangs labels, icons and buttons on it. Many
 * of these children carry a RowTag, through which resizeStockRow, refreshTimeLabels and
 * fillNewsItem find them again later. An add method returns null when its row cannot be made,
 * while most single parts that fail are left out. Symbols and groups are stored in the rows as
 * plain pointers and must outlive them.
 */
#include "Classes/UIModule/GeneralModule/RowBuilder.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/NumberText.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/BinaryReader.h"
#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/ServerClock.h"
#include "Classes/DataBase/ShownName.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/DataBase/SymbolList.h"
#include "Classes/DataBase/TimeZones.h"
#include "Classes/UIModule/GeneralModule/LangFrameLabel.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/RichTextCustomize.h"
#include "Classes/UIModule/GeneralModule/RowTags.h"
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

constexpr const char* kDefaultExchangeFrame = "default_exchange.png";
constexpr int64_t kExchangeZoneSeconds = 8 * 3600;

float scale()
{
    return Quorvan::UIScale;
}

// A label added to the parent: text, font, size, anchor and position, in the
// skin colour.
Label* addLabel(Node* parent, const std::string& text, const char* font, float size, const Vec2& anchor,
                const Vec2& position, int skinSlot, int zOrder, int tag)
{
    // The font size has to arrive already scaled. On failure nothing is added, so a caller that
    // uses the result must check it.
    Label* label = Label::create(text, font, size);
    if (!label)
        return nullptr;
    label->setAnchorPoint(anchor);
    label->setPosition(position.x, position.y);
    label->setColor(SkinDataBase::getCurColor(skinSlot));
    parent->addChild(label, zOrder, tag);
    return label;
}

// A sprite of the frame added at the row's left, x points in, centred on
// the row's height; null when the frame is missing.
Sprite* addLeftIcon(Node* row, const std::string& frameName, float x)
{
    Sprite* icon = Sprite::createWithSpriteFrameName(frameName);
    if (!icon)
        return nullptr;
    // The anchor is the left edge, so x is the gap between the row's border and the picture.
    icon->setAnchorPoint(Vec2(0, 0.5f));
    icon->setPosition(x, row->getContentSize().height / 2);
    row->addChild(icon);
    return icon;
}

// The bottom line of a row: a plain sprite of the width and 1 point high.
Sprite* addBottomLine(Node* row, float width, int skinSlot, int zOrder)
{
    Sprite* line = Sprite::create();
    // No picture is set: the rectangle gives the line its size and the skin colour its look.
    line->setTextureRect(Rect(0, 0, width, 1 * scale()));
    line->setAnchorPoint(Vec2::ZERO);
    line->setPosition(0, 0);
    line->setColor(SkinDataBase::getCurColor(skinSlot));
    row->addChild(line, zOrder, RowTag::BottomLine);
    return line;
}

// The favourite button of a symbol or quote row and the hidden framed label
// over it.
PanelButton* addRowButton(MyScrollView* list, ScrollViewItem* row, StockInfo* symbol, SpriteFrame* icon,
                          const Size& size, const Vec2& position, int colourSlot, const char* tipKey,
                          const RowBuilder::ButtonCallback& button, const RowBuilder::ButtonCallback& second)
{
    // One picture serves both states of the button. A null result means nothing was added to the
    // row, and the callers then leave out the state label too.
    PanelButton* rowButton = PanelButton::createWithTextures(icon, icon, SkinDataBase::getCurColor(colourSlot), size);
    if (!rowButton)
        return nullptr;
    rowButton->setPosition(position.x, position.y);
    rowButton->setImagePositionRatio(0.5f, 0.5f);
    rowButton->clickCallback = [button](PanelButton* pressed) { button(pressed); };
    row->addChild(rowButton, 5, RowTag::RowButton);
    // The symbol travels with the button, so a callback that receives just the pressed button can
    // still reach it.
    rowButton->setUserData(symbol);
    rowButton->setTipsText(symbol->fullKey);
    rowButton->setHitArea(list);
    // tipKey counts only together with a second callback. Without one the tip is "delete" and
    // touch is switched off.
    if (second) {
        rowButton->setDelayedCallback([second](PanelButton* pressed) { second(pressed); });
        rowButton->setTipsInfo(tipKey, true);
    } else {
        rowButton->setTouchEnabled(false);
        rowButton->setTipsInfo("delete", true);
    }
    return rowButton;
}

// Starts hidden and empty, at z order 99 and so above the button (5) whose position it shares.
LangFrameLabel* addStateLabel(ScrollViewItem* row, const Vec2& position)
{
    LangFrameLabel* state = LangFrameLabel::create("", "whiteFrame.png", Size(20, 20), 14 * scale());
    if (!state)
        return nullptr;
    state->setPosition(position.x, position.y);
    state->setVisible(false);
    row->addChild(state, 99, RowTag::State);
    return state;
}

}  // namespace

// An empty or unknown name falls back to the default picture. The result is null only if that one
// is absent as well, so callers still test it.
SpriteFrame* RowBuilder::exchangeFrame(const std::string& frameName)
{
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    SpriteFrame* frame = frameName.empty() ? nullptr : frames->getSpriteFrameByName(frameName);
    return frame ? frame : frames->getSpriteFrameByName(kDefaultExchangeFrame);
}

// With append the row goes through the list's addItem; otherwise it becomes a plain child of the
// container.
void RowBuilder::place(ScrollViewItem* row, bool append)
{
    if (append)
        m_list->addItem(row);
    else
        m_list->getContainer()->addChild(row);
}

// Builds a row of the wide quote table. The children are created at the origin and get their
// places from resizeStockRow at the end, so that a later resize uses the same formula. With
// addToList false the row is put into the container and is not bound to the symbol, so it shows
// the placeholders.
ScrollViewItem* RowBuilder::addStockItem(StockInfo* symbol, const RowCallback& click, const ButtonCallback& button,
                                         const ButtonCallback& secondButton, bool addToList)
{
    if (!symbol)
        return nullptr;
    const float s = scale();
    const Size itemSize = m_list->getItemSize();
    ScrollViewItem* row = ScrollViewItem::create(itemSize);
    if (!row)
        return nullptr;
    row->setAnchorPoint(Vec2(0, 0.5f));
    row->setText(symbol->fullKey);
    row->setClickCallback(click);
    if (Sprite* highlight = row->setHighlightColor(Color3B(50, 60, 80)))
        highlight->setOpacity(90);
    row->setItemData(symbol);
    row->setItemType(11);
    row->setPressEffectEnabled(false);
    // Read before place(); addNameItem reads it afterwards. The order decides whether the row
    // itself is already part of the count.
    row->setUserValue(itemCount());
    row->setOpacity(0);
    place(row, addToList);

    const float height = itemSize.height;
    // Without an icon there is neither a picture nor a button, even when a button callback was
    // given.
    if (SpriteFrame* icon = GetStockIconFrame(*symbol)) {
        if (button) {
            const char* tipKey = FavoritesData::getInstance()->isFavorite(symbol) ? "clickAddFavorites" : "deleteFav";
            // The button is a square with the list's row height as its side.
            PanelButton* rowButton = addRowButton(m_list, row, symbol, icon,
                                                  Size(float(m_list->getRowHeight()), float(m_list->getRowHeight())),
                                                  Vec2(22 * s, height / 2), 8, tipKey, button, secondButton);
            if (rowButton) {
                if (LangFrameLabel* state = addStateLabel(row, rowButton->getPosition()))
                    state->getLabel()->setColor(Color3B(168, 168, 168));
            }
        } else {
            Sprite* sprite = Sprite::createWithSpriteFrame(icon);
            sprite->setPosition(22 * s, height / 2);
            row->addChild(sprite, 5, RowTag::Icon);
        }
    }
    addBottomLine(row, itemSize.width, 7, 5)->setOpacity(80);

    // The table is divided into 13 units, cut to whole numbers before scaling. A width of 1300
    // gives 100 at scale 1 and 50 at scale 2; resizeStockRow multiplies by the scale again, so a
    // unit covers 100 points either way.
    const int unit = int(itemSize.width / (13 * s));
    addLabel(row, BinaryReader::CutUtf8String(symbol->shownName(), 12), Quorvan::MainFontFile, 14 * s, Vec2(0, 0.5f),
             Vec2::ZERO, 5, 1, RowTag::Name);
    addLabel(row, symbol->code, Quorvan::MainFontFile, 11 * s, Vec2(0, 0.5f), Vec2::ZERO, 5, 1, RowTag::Code);
    // The column number does three jobs: it is the tag, the z order and the factor for the
    // position. Renumbering the tags would therefore move the columns.
    for (int column = RowTag::FirstQuoteColumn; column <= RowTag::LastQuoteColumn; ++column) {
        if (Label* label =
                addLabel(row, "---", Quorvan::MainFontFile, 14 * s, Vec2(1, 0.5f), Vec2::ZERO, 5, column, column))
            label->setAlignment(TextHAlignment::RIGHT, TextVAlignment::TOP);
    }
    if (addToList) {
        // Done after the column labels exist, so the symbol's present quote can replace the
        // placeholders at once.
        symbol->bindRow(row);
        symbol->applyQuote(symbol->quote, true);
    }
    resizeStockRow(row, unit);
    return row;
}

// Fits a stock row to the list's current item size. Children are looked up by tag and skipped when
// absent, so it works on a partly built row too. The unit must be computed as in addStockItem,
// from the same width and scale.
void RowBuilder::resizeStockRow(ScrollViewItem* row, int unit)
{
    const float s = scale();
    const Size itemSize = m_list->getItemSize();
    row->setTextureRect(Rect(Vec2::ZERO, itemSize));
    row->setPosition(0, 0);
    if (Sprite* highlight = row->getHighlightNode()) {
        highlight->setTextureRect(Rect(Vec2::ZERO, itemSize));
        highlight->setPosition(itemSize.width / 2, itemSize.height / 2);
    }
    // The cast holds because addBottomLine, which makes a Sprite, gives out this tag in a stock
    // row.
    if (auto* line = static_cast<Sprite*>(row->getChildByTag(RowTag::BottomLine)))
        line->setTextureRect(Rect(0, 0, itemSize.width, 1 * s));
    const float y = itemSize.height * 0.5f;
    // With a unit of 100 at scale 1 the name starts at 50 and the code at 180.
    if (Node* name = row->getChildByTag(RowTag::Name))
        name->setPosition(float(unit) * 0.5f * s, y);
    if (Node* code = row->getChildByTag(RowTag::Code))
        code->setPosition(float(unit) * 1.8f * s, y);
    for (int column = RowTag::FirstQuoteColumn; column <= RowTag::LastQuoteColumn; ++column) {
        // Column labels are anchored at their right edge, so this is where the numbers end: a
        // column tagged 3 ends at 310 with a unit of 100 at scale 1.
        if (Node* label = row->getChildByTag(column))
            label->setPosition((float(column) + 0.1f) * float(unit) * s, y);
    }
}

// Builds the compact quote row, with the name above the code and fixed places for price, change
// and percent. The click callback decides more than the click: without it the row does not go
// through addItem and its labels are not handed to the symbol, so they keep their starting texts.
ScrollViewItem* RowBuilder::addQuoteItem(StockInfo* symbol, const RowCallback& click, const ButtonCallback& button,
                                         const ButtonCallback& secondButton, bool showFlag)
{
    if (!symbol)
        return nullptr;
    const float s = scale();
    const float width = m_list->getViewSize().width;
    const float height = float(m_list->getRowHeight());
    ScrollViewItem* row = ScrollViewItem::create(Size(width, height));
    if (!row)
        return nullptr;
    row->setPosition(width / 2, 0);
    row->setAnchorPoint(Vec2(0.5f, 0.5f));
    row->setText(symbol->fullKey);
    row->setClickCallback(click);
    row->setHighlightColor(SkinDataBase::getCurColor(8));
    row->setItemData(symbol);
    row->setUserValue(itemCount());
    row->setPressEffectEnabled(false);
    row->setItemType(2);
    place(row, bool(click));

    // Stays null when there is no button to lie on, and is passed on to the symbol like that.
    LangFrameLabel* state = nullptr;
    SpriteFrame* icon = GetStockIconFrame(*symbol);
    if (button) {
        PanelButton* rowButton =
            icon ? addRowButton(m_list, row, symbol, icon, Size(40 * s, 40 * s), Vec2(20 * s, height / 2), 17,
                                "clickAddFavorites", button, secondButton)
                 : nullptr;
        if (rowButton) {
            rowButton->setLabelColor(SkinDataBase::getCurColor(17));
            state = addStateLabel(row, rowButton->getPosition());
        }
    } else if (icon) {
        Sprite* sprite = Sprite::createWithSpriteFrame(icon);
        sprite->setPosition(15 * s, height / 2);
        row->addChild(sprite, 5, RowTag::Icon);
    }
    addBottomLine(row, width - (18 * s + 1), 11, 5);

    // The name is anchored at its bottom left and the code below at its top left, both at 0.4 of
    // the height. A name that wraps thus grows upwards and never pushes into the code.
    if (Label* name = addLabel(row, symbol->shownName(), Quorvan::MainFontFile, 14 * s, Vec2::ZERO,
                               Vec2(50 * s, height * 0.4f), 5, 5, RowTag::QuoteName)) {
        // The width is fixed and the height left open, so long names wrap. Breaking without spaces
        // lets a name written as one word wrap as well.
        name->setDimensions(110, 0);
        name->setLineSpacing(-4 * s);
        name->setLineBreakWithoutSpace(true);
    }
    addLabel(row, symbol->code, Quorvan::MainFontFile, 11 * s, Vec2(0, 1), Vec2(50 * s, height * 0.4f), 10, 5,
             RowTag::QuoteCode);
    if (showFlag) {
        // The frame's name comes from the exchange code; an exchange without a picture of its own
        // shows the default one.
        if (SpriteFrame* frame = exchangeFrame(symbol->exchange + "_exchange.png")) {
            Sprite* flag = Sprite::createWithSpriteFrame(frame);
            flag->setAnchorPoint(Vec2(0, 0.5f));
            flag->setPosition(170 * s, height / 2);
            row->addChild(flag, 5, "flag");
        }
    }
    // Price and change grow to the right from 200 and 320, while the percent ends at 450 whatever
    // its length (points at scale 1).
    Label* price = addLabel(row, "---", Quorvan::NumberFontFile, 14 * s, Vec2(0, 0.5f), Vec2(200 * s, height / 2), 5, 5,
                            RowTag::QuotePrice);
    Label* change = addLabel(row, "", Quorvan::NumberFontFile, 14 * s, Vec2(0, 0.5f), Vec2(320 * s, height / 2), 5, 5,
                             RowTag::QuoteChange);
    Label* percent = addLabel(row, "---", Quorvan::NumberFontFile, 14 * s, Vec2(1, 0.5f), Vec2(450 * s, height / 2), 5,
                              5, RowTag::QuotePercent);
    // Percent comes before change here, although the labels are created the other way round.
    if (click)
        symbol->addShowNode(price, percent, change, nullptr, true, 0, state);
    return row;
}

namespace {

// What the two group rows share: the row, its icon and its name.
ScrollViewItem* makeGroupRow(const Size& size, const Color3B& colour, StockGroup* group,
                             const RowBuilder::RowCallback& click, uint8_t opacity)
{
    // The group may be null: the row then shows the default exchange picture and an empty name,
    // and its item data is null. The caller still has to position and place the row.
    ScrollViewItem* row = ScrollViewItem::createWithColor(size, colour);
    if (!row)
        return nullptr;
    const float s = scale();
    const float height = size.height;
    row->setClickCallback(click);
    row->setOpacity(opacity);
    row->setItemData(group);
    row->setPressEffectEnabled(false);
    // This comes before the caller's own changes: addExchangeCountItem recolours the highlight
    // afterwards.
    row->useSkinHighlight();
    if (SpriteFrame* frame = RowBuilder::exchangeFrame(group ? group->icon : std::string())) {
        Sprite* icon = Sprite::createWithSpriteFrame(frame);
        icon->setPosition(30 * s, height / 2);
        row->addChild(icon);
    }
    if (Label* name = addLabel(row, group ? ShownName::of(group->showName) : std::string(), Quorvan::MainFontFile, 14 * s,
                               Vec2(0, 0.5f), Vec2(47 * s, height / 2), 5, 5, RowTag::MainLabel))
        name->setAlignment(TextHAlignment::LEFT, TextVAlignment::TOP);
    return row;
}

}  // namespace

ScrollViewItem* RowBuilder::addExchangeItem(StockGroup* group, const RowCallback& click, uint8_t opacity)
{
    // In a horizontal list the row height serves as the item's width, and the item fills the
    // height of the view.
    const Size size = m_list->getDirection() == MyScrollView::Direction::VERTICAL
                          ? Size(m_list->getViewSize().width, float(m_list->getRowHeight()))
                          : Size(float(m_list->getRowHeight()), m_list->getViewSize().height);
    ScrollViewItem* row = makeGroupRow(size, SkinDataBase::getCurColor(7), group, click, opacity);
    if (!row)
        return nullptr;
    row->setPosition(m_list->getViewSize().width / 2, 0);
    row->setAnchorPoint(Vec2(0.5f, 0.5f));
    row->setUserValue(itemCount());
    place(row, true);
    // Written again after place(), so the value that stays is the one read once the row has been
    // handed over.
    row->setUserValue(itemCount());
    row->setItemType(37);
    return row;
}

// A variant of addExchangeItem with room for a number at the right. The row is 18 points narrower
// (at scale 1), and its number starts empty: whoever fills it reaches it through the child tagged
// CountFrame and that child's child "num".
ScrollViewItem* RowBuilder::addExchangeCountItem(StockGroup* group, const RowCallback& click, uint8_t opacity)
{
    const float s = scale();
    const Size size = m_list->getDirection() == MyScrollView::Direction::VERTICAL
                          ? Size(m_list->getViewSize().width - 18 * s, float(m_list->getRowHeight()))
                          : Size(float(m_list->getRowHeight()) - 18 * s, m_list->getViewSize().height);
    ScrollViewItem* row = makeGroupRow(size, SkinDataBase::getCurColor(7), group, click, opacity);
    if (!row)
        return nullptr;
    row->setAnchorPoint(Vec2(0, 0.5f));
    row->setPosition(0, 0);
    // Replaces the colour that useSkinHighlight gave in makeGroupRow.
    if (Sprite* highlight = row->getHighlightNode())
        highlight->setColor(SkinDataBase::getCurColor(8));
    row->setUserValue(itemCount());
    place(row, true);
    if (Scale9Sprite* frame = Scale9Sprite::createWithSpriteFrameName("whiteFrame.png")) {
        // Anchored at its right edge, so the frame keeps 10 points (at scale 1) to the row's
        // border however wide it becomes.
        frame->setPosition(size.width - 10 * s, size.height / 2);
        frame->setAnchorPoint(Vec2(1, 0.5f));
        frame->setOpacity(30);
        frame->setColor(SkinDataBase::getCurColor(10));
        row->addChild(frame, 5, RowTag::CountFrame);
        // The number hangs on the frame and not on the row, so it moves along with the frame and
        // is absent without it.
        if (Label* number = Label::create("", Quorvan::MainFontFile, 14 * s)) {
            number->setColor(SkinDataBase::getCurColor(5));
            frame->addChild(number, 1, "num");
        }
    }
    row->setUserValue(itemCount());
    row->setItemType(19);
    return row;
}

ScrollViewItem* RowBuilder::addNameItem(const std::string& text, const RowCallback& click, uint8_t opacity,
                                        const Color3B& colour)
{
    const float s = scale();
    // The label comes first because a horizontal list takes the row's width from it: a text 60
    // wide at scale 1 gives a row of 80, with 10 free on each side. If the label fails, no row is
    // made.
    Label* label = Label::create(text, Quorvan::MainFontFile, 14 * s);
    if (!label)
        return nullptr;
    const Size size = m_list->getDirection() == MyScrollView::Direction::VERTICAL
                          ? Size(m_list->getViewSize().width, float(m_list->getRowHeight()))
                          : Size(label->getContentSize().width + 20 * s, m_list->getViewSize().height);
    ScrollViewItem* row = ScrollViewItem::createWithColor(size, colour);
    if (!row)
        return nullptr;
    row->setPosition(m_list->getViewSize().width / 2, 0);
    row->setAnchorPoint(Vec2(0.5f, 0.5f));
    row->setText(text);
    row->setClickCallback(click);
    row->setOpacity(opacity);
    row->setPressEffectEnabled(false);
    // The highlight is 8 narrower and 6 lower than the row, so it stays inside the row's edges.
    if (Sprite* highlight = row->setHighlightImage("panelBg.png", Size(size.width - 8, size.height - 6)))
        highlight->setColor(colour);
    place(row, true);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(size.width / 2, size.height / 2);
    label->setColor(SkinDataBase::getCurColor(5));
    row->addChild(label, 5, "name");
    row->setUserValue(itemCount());
    return row;
}

// The common start of the label, icon and time-zone rows. The row is already in the list when it
// comes back, so callers just add children and must not place it again.
ScrollViewItem* RowBuilder::addSkinnedRow(int tag, const RowCallback& click)
{
    const Size size(m_list->getViewSize().width, float(m_list->getRowHeight()));
    ScrollViewItem* row = ScrollViewItem::create(size);
    if (!row)
        return nullptr;
    row->setPosition(size.width / 2, 0);
    row->setAnchorPoint(Vec2(0.5f, 0.5f));
    row->setClickCallback(click);
    place(row, true);
    row->setTag(tag);
    row->useSkinHighlight();
    return row;
}

// Unlike addSkinnedRow and addShadedRow this does not place the row; the caller does. The tag is
// therefore read before the row joins the list.
ScrollViewItem* RowBuilder::newClearRow()
{
    ScrollViewItem* row = ScrollViewItem::create(Size(m_list->getViewSize().width, float(m_list->getRowHeight())));
    if (row) {
        row->setOpacity(0);
        row->setTag(itemCount());
        row->useSkinHighlight();
    }
    return row;
}

// The row is placed with the list's normal height. Text-line and record rows set their real height
// afterwards, when they know their content.
ScrollViewItem* RowBuilder::addShadedRow()
{
    ScrollViewItem* row = ScrollViewItem::create(Size(m_list->getViewSize().width, float(m_list->getRowHeight())));
    if (!row)
        return nullptr;
    row->setOpacity(100);
    row->setAnchorPoint(Vec2(0, 0.5f));
    row->setColor(SkinDataBase::getCurColor(7));
    row->setClickable(false);
    place(row, true);
    return row;
}

ScrollViewItem* RowBuilder::addLabelItem(int tag, bool isLanguageKey, const std::string& text, const RowCallback& click)
{
    const float s = scale();
    ScrollViewItem* row = addSkinnedRow(tag, click);
    if (!row)
        return nullptr;
    const Size size = row->getContentSize();
    // The text lives as long as the row: the row keeps a copy.
    row->setSubText(text);
    // Both kinds of label fit the common base pointer, so position and colour are set once for
    // either. With isLanguageKey the text is a key to look up, otherwise it is shown as it is.
    Node* label = nullptr;
    if (isLanguageKey)
        label = LangLabelTTF::create(text, Quorvan::MainFontFile, 14 * s);
    else
        label = Label::create(text, Quorvan::MainFontFile, 14 * s);
    if (label) {
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
        label->setPosition(size.width / 2, size.height / 2);
        label->setColor(SkinDataBase::getCurColor(5));
        row->addChild(label, 0, RowTag::MainLabel);
    }
    addBottomLine(row, size.width, 7, 0);
    row->setItemType(4);
    return row;
}

ScrollViewItem* RowBuilder::addIconItem(int tag, const std::string& text, const std::string& frameName,
                                        const RowCallback& click)
{
    const float s = scale();
    ScrollViewItem* row = addSkinnedRow(tag, click);
    if (!row)
        return nullptr;
    if (Sprite* icon = addLeftIcon(row, frameName, 10 * s)) {
        icon->setName("Icon");
        // The text starts clear of the picture, whatever its width.
        const Size& picture = icon->getContentSize();
        // The label is a child of the icon: its position counts from the icon's corner, and it is
        // missing when the icon is. At scale 1 a picture 30 wide puts the text at 48 in the icon,
        // which is 58 in the row.
        addLabel(icon, text, Quorvan::MainFontFile, 14 * s, Vec2(0, 0.5f),
                 Vec2(picture.width + 18 * s, picture.height / 2), 5, 0, RowTag::MainLabel);
    }
    addBottomLine(row, row->getContentSize().width, 7, 0);
    row->setItemType(4);
    return row;
}

// Builds a row that reacts to its close button alone; addCloseableItemWithCallback makes the rest
// of it clickable. The font size is used as given, so the caller has to scale it.
ScrollViewItem* RowBuilder::addCloseableItem(const std::string& text, const ButtonCallback& close, float fontSize)
{
    const float s = scale();
    ScrollViewItem* row = newClearRow();
    if (!row)
        return nullptr;
    const Size size = row->getContentSize();
    row->setAnchorPoint(Vec2(0.5f, 0.5f));
    row->setPositionX(size.width / 2);
    row->setClickable(false);
    place(row, true);
    addLabel(row, text, Quorvan::MainFontFile, fontSize, Vec2(0, 0.5f), Vec2(10 * s, size.height / 2), 5, 0, -1);
    if (PanelButton* closeButton = PanelButton::create("close.png", "close_sel.png")) {
        // The wrapper lets the close callback be empty: the button is still shown and a press does
        // nothing.
        closeButton->clickCallback = [close](PanelButton* pressed) {
            if (close)
                close(pressed);
        };
        closeButton->setAnchorPoint(Vec2(0.5f, 0.5f));
        // The x is cut to a whole point: a row 333.5 wide at scale 1 gives 308 and not 308.5.
        closeButton->setPosition(std::trunc(size.width - 25 * s), float(m_list->getRowHeight()) * 0.5f + 10 * s);
        closeButton->setTipsText(text);
        closeButton->setImageColor(SkinDataBase::getCurColor(5));
        closeButton->setImagesScaleXY(0.5f, 0.5f);
        row->addChild(closeButton, 0, RowTag::CloseButton);
    }
    Sprite* line = Sprite::create();
    // The line takes its width from the list's container and not from the row.
    line->setTextureRect(Rect(0, 0, m_list->getContainer()->getContentSize().width - 20 * s, 2 * s));
    line->setAnchorPoint(Vec2::ZERO);
    line->setColor(SkinDataBase::getCurColor(7));
    row->addChild(line, 0, RowTag::CloseLine);
    row->setItemType(29);
    return row;
}

ScrollViewItem* RowBuilder::addCloseableItemWithCallback(const std::string& text, const ButtonCallback& close,
                                                         const RowCallback& click, float fontSize)
{
    ScrollViewItem* row = addCloseableItem(text, close, fontSize);
    if (!row)
        return nullptr;
    row->setClickCallback(click);
    row->setText(text);
    // Needed because addCloseableItem switched clicking off.
    row->setClickable(true);
    return row;
}

ScrollViewItem* RowBuilder::addTextItem(const std::string& text, const RowCallback& click, float fontSize,
                                        const Color3B& colour)
{
    ScrollViewItem* row = newClearRow();
    if (!row)
        return nullptr;
    const Size size = row->getContentSize();
    // The click callback may tell rows apart by the tag from newClearRow, as the text is not
    // stored in the row itself. The font size is used unscaled.
    row->setClickCallback(click);
    row->setAnchorPoint(Vec2(0, 0.5f));
    place(row, true);
    if (Label* label = Label::create(text, Quorvan::MainFontFile, fontSize)) {
        label->setPosition(size.width / 2, size.height / 2);
        label->setColor(colour);
        row->addChild(label);
    }
    return row;
}

// Works in two passes, since positions count from the bottom and the total height is unknown until
// all texts have been wrapped. The first pass creates and measures the labels, the second places
// them from the top down. An empty list of texts gives a row of height 0.
ScrollViewItem* RowBuilder::addTextLinesItem(const std::vector<std::string>& texts)
{
    const float s = scale();
    const float width = m_list->getViewSize().width;
    ScrollViewItem* row = addShadedRow();
    if (!row)
        return nullptr;
    std::vector<Label*> labels;
    float height = 0;
    for (const std::string& text : texts) {
        // The width is bounded and the height open, so the label wraps; 5 points at scale 1 stay
        // free on each side.
        Label* label = Label::create(text, Quorvan::MainFontFile, 14 * s, Size(width - 10 * s, 0));
        if (!label)
            continue;
        label->setAnchorPoint(Vec2(0, 1));
        label->setColor(SkinDataBase::getCurColor(5));
        row->addChild(label);
        labels.push_back(label);
        // Labels of 20 and 34 at scale 1 add up to 22 and then 58. The second pass puts their tops
        // at 58 and 36, so the last one ends 2 above the bottom.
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

// The index is both the row's tag and the number in the language key, so 3 shows the text of
// "country3". The time label starts empty and is filled by refreshTimeLabels.
ScrollViewItem* RowBuilder::addTimeZoneItem(int index, const std::string& flagFrame, const RowCallback& click)
{
    const float s = scale();
    ScrollViewItem* row = addSkinnedRow(index, click);
    if (!row)
        return nullptr;
    const Size size = row->getContentSize();
    // The country's name is a child of the flag, so a missing flag picture takes the name with it;
    // the time label is added either way. Flag and name both carry the MainLabel tag, on different
    // levels.
    if (Sprite* flag = addLeftIcon(row, flagFrame, 15 * s)) {
        flag->setTag(RowTag::MainLabel);
        char key[32];
        snprintf(key, sizeof key, "country%d", index);
        if (LangLabelTTF* country = LangLabelTTF::create(key, Quorvan::MainFontFile, 11 * s)) {
            country->setAnchorPoint(Vec2(0.5f, 0.5f));
            country->setPosition(82 * s, flag->getContentSize().height / 2);
            flag->addChild(country, 0, RowTag::MainLabel);
        }
    }
    addLabel(row, "", Quorvan::MainFontFile, 11 * s, Vec2(0, 0.5f), Vec2(150 * s, size.height / 2), 5, 1,
             RowTag::TimeLabel);
    addBottomLine(row, size.width, 7, 0);
    row->setItemType(3);
    return row;
}

// Writes the current server time into the time-zone rows. The place of a row in the list is taken
// as its zone index, so these rows have to stand in zone order from the first place on. The server
// time is read once, so all rows show the same moment.
void RowBuilder::refreshTimeLabels()
{
    const int64_t now = int64_t(getServerTime());
    const std::vector<ScrollViewItem*>& rows = m_list->getItems();
    for (size_t i = 0; i < rows.size(); ++i) {
        // Rows without such a label are skipped, but they still use up an index.
        auto* label = dynamic_cast<Label*>(rows[i]->getChildByTag(RowTag::TimeLabel));
        if (!label)
            continue;
        // The zones' hours count from the exchange's zone, eight hours east
        // of UTC.
        const time_t shown = time_t(now + kExchangeZoneSeconds + int64_t(getTimeZoneHours(int(i))) * 3600);
        struct tm parts {};
        // The shift is already in the seconds, so the UTC conversion is the right one: a local one
        // would add the device's own zone. Zone hours of 0 show the exchange's time and -8 shows
        // UTC.
        gmtime_r(&shown, &parts);
        char text[64];
        // The month is not padded but the day is, as in 2024-3-05 09:07:00.
        snprintf(text, sizeof text, "%d-%d-%02d %02d:%02d:%02d", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                 parts.tm_hour, parts.tm_min, parts.tm_sec);
        label->setString(text);
    }
}

// ---------------------------------------------------------------- record rows

namespace {

// The slots of a record row: labels in the application's font, key texts
// from the language table.
class RecordSlots {
public:
    // Gives the row its final size, so a RecordSlots has to be made before the first label is
    // added.
    RecordSlots(ScrollViewItem* row, float width, float height) : m_row(row)
    {
        row->setContentSize(Size(width, height));
        m_top = std::trunc(height);
    }

    // Slots count from 1 at the top, 19 points apart at scale 1. A row 148 high has slot 1 at 133
    // and slot 7 at 19; one 110 high has slot 5 at 19 too, so both kinds of record end at the same
    // distance from the bottom.
    float y(int slot) const { return m_top - 15 * scale() - float(slot - 1) * 19 * scale(); }

    // A label that is not shown is created all the same, so hidden slots still have their nodes.
    Label* add(const std::string& text, float x, int slot, const Color3B& colour, bool shown = true)
    {
        Label* label = Label::create(text, Quorvan::MainFontFile, 14 * scale());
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
        return add(LanguageDataBase::getText(key) + ": " + value, 10 * scale(), slot, SkinDataBase::getCurColor(5),
                   shown);
    }

    // "key: " and the value beside it.
    Label* keyThenValue(const std::string& key, const std::string& value, int slot, const Color3B& colour,
                        bool shown = true)
    {
        Label* keyLabel =
            add(LanguageDataBase::getText(key) + ": ", 10 * scale(), slot, SkinDataBase::getCurColor(5), shown);
        // The value starts where the measured key ends, so it adapts to the length of the key in
        // the current language. The value's label is returned, not the key's.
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
    // Both values are tested: 3600 seconds with an offset of -7200 would give -3600 and thus shows
    // "0".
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

// A position wins when the pair holds both. With neither, null is returned before a row is added
// to the list.
ScrollViewItem* RowBuilder::addRecordItem(const TradingRecordPair& pair)
{
    if (!pair.position && !pair.order)
        return nullptr;
    ScrollViewItem* row = addShadedRow();
    if (!row)
        return nullptr;
    if (pair.position)
        fillPositionRecordRow(*pair.position, row);
    else
        fillOrderRecordRow(*pair.order, row);
    return row;
}

// Fills five slots for an open position and seven for one with a transaction time, and sets the
// row's height to match. It only adds labels and removes none, so it needs a row without earlier
// record labels.
void RowBuilder::fillPositionRecordRow(const PositionRecordRow& record, ScrollViewItem* row)
{
    const float s = scale();
    const bool traded = record.transactionTimeMs != 0;
    RecordSlots slots(row, m_list->getViewSize().width, traded ? (14 * 8 + 36) * s : (14 * 6 + 26) * s);
    slots.keyAndValue("recordTitle_1_0", record.firstText, 1);
    slots.keyAndValue("recordTitle_1_5", record.secondText, 2);

    const TradingRecordValues* values = TradingRecordValues::get();
    // Without the table of values the expected income counts as 0 and takes the rise colour.
    const double expected = values ? values->getValueByCode(record.valueKey) : 0;
    const std::string profit = formatExpectedProfit(expected, record.symbolKey);
    // Slot 3 is used twice: the expected income shows while there is no transaction time, the
    // ranking text once there is one. The name set on the value label lets it be found again
    // without rebuilding the row.
    if (Label* income = slots.keyThenValue("recordTitle_3_1", profit, 3, signedColour(expected), !traded))
        income->setName("pExpectIncomeLab");
    slots.keyThenValue("orderRankingTitle_0_4", record.rankingText, 3, signedColour(record.signedNumber), traded);

    // The record keeps milliseconds, while recordTime expects seconds.
    slots.keyThenValue("recordTitle_1_4", recordTime(record.openTimeMs / 1000), 4, SkinDataBase::getCurColor(5));
    slots.keyThenValue("recordTitle_2_9", FormatDouble6(record.amount), 5, SkinDataBase::getCurColor(5));
    // Slots 6 and 7 lie at or below the bottom of the lower row, so they are hidden unless the
    // position was traded.
    slots.keyThenValue("recordTransactionTime", recordTime(record.transactionTimeMs / 1000), 6,
                       SkinDataBase::getCurColor(5), traded);
    slots.keyThenValue("recordTitle_2_2", FormatDouble6(record.secondAmount), 7, SkinDataBase::getCurColor(5), traded);
}

// Like the position row it only adds labels. The height is fixed for five slots, and the time is
// already in seconds, so it is not divided.
void RowBuilder::fillOrderRecordRow(const OrderRecordRow& record, ScrollViewItem* row)
{
    const float s = scale();
    RecordSlots slots(row, m_list->getViewSize().width, (14 * 6 + 26) * s);
    slots.keyAndValue("recordTitle_1_0", std::to_string(record.orderNumber), 1);
    slots.keyAndValue("ordersNumber", record.text, 2);
    Label* state = slots.keyAndValue("BusinessInfoTitle_2_5", LanguageDataBase::getText(record.stateKey), 3);
    // State and status share slot 3. The state starts at 10, so a width of 90 at scale 1 lets it
    // end at 100, and the status follows at 110.
    if (Label* status = slots.keyAndValue("status", LanguageDataBase::getText(record.statusKey), 3))
        status->setPositionX(20 * s + (state ? state->getContentSize().width : 0));
    slots.keyThenValue("BusinessInfoTitle_2_4", recordTime(int64_t(record.time)), 4, SkinDataBase::getCurColor(5));
    slots.keyThenValue("BusinessInfoTitle_2_7", record.lastText, 5, SkinDataBase::getCurColor(5));
}

// ---------------------------------------------------------------- news rows

namespace {

std::string newsKindKey(int kind)
{
    char key[32];
    snprintf(key, sizeof key, "news_name_%d", kind);
    return key;
}

}  // namespace

// Creates the parts of a news row without final places and leaves texts, height and layout to
// fillNewsItem, which can be called again when the news changes. The list's row height is just a
// starting value.
ScrollViewItem* RowBuilder::addNewsItem(const UserNewsRecord& news, const ButtonCallback& bulletin,
                                        const LinkCallback& link)
{
    const float s = scale();
    const float width = m_list->getViewSize().width;
    ScrollViewItem* row =
        ScrollViewItem::createWithColor(Size(width, float(m_list->getRowHeight())), Color3B(28, 31, 46));
    if (!row)
        return nullptr;
    row->setPosition(width / 2, 0);
    row->setAnchorPoint(Vec2(0.5f, 0.5f));
    row->setOpacity(0);
    row->setClickable(false);
    place(row, true);

    if (LangLabelTTF* kind = LangLabelTTF::create(newsKindKey(news.kind), Quorvan::MainFontFile, 11 * s)) {
        kind->setAnchorPoint(Vec2(0, 1));
        row->addChild(kind, 10, RowTag::NewsKind);
    }
    addLabel(row, news.time, Quorvan::MainFontFile, 11 * s, Vec2(0, 1), Vec2::ZERO, 3, 10, RowTag::NewsTime);
    const auto richText = [&](const std::string& markup, int tag) {
        // The size 14 is passed unscaled because RichTextCustomize multiplies by the interface
        // scale itself; scaling it here would apply the factor twice. The row is the text's owner.
        RichTextCustomize* text = RichTextCustomize::create(markup, width - 60 * s, row, 14);
        if (!text)
            return;
        text->setAnchorPoint(Vec2(0, 1));
        if (link)
            text->setOpenUrlHandler(link);
        row->addChild(text, 10, tag);
    };
    richText(news.title, RowTag::NewsTitle);
    if (PanelButton* button = PanelButton::create("transactionBulletin.png", "transactionBulletin.png")) {
        // An empty bulletin callback is allowed; the button then does nothing when pressed.
        button->clickCallback = [bulletin](PanelButton* pressed) {
            if (bulletin)
                bulletin(pressed);
        };
        button->setTipsText(news.link);
        button->setHitArea(m_list);
        row->addChild(button, 100, RowTag::NewsButton);
    }
    richText(news.content, RowTag::NewsContent);
    Sprite* line = Sprite::create();
    // Starting at 40 and 60 narrower than the view, the line leaves 20 free at the right (at scale
    // 1), the same span as the texts.
    line->setTextureRect(Rect(0, 0, width - 60 * s, 1 * s));
    line->setAnchorPoint(Vec2::ZERO);
    line->setColor(SkinDataBase::getCurColor(11));
    line->setPosition(40 * s, 0);
    row->addChild(line, 10, RowTag::BottomLine);
    fillNewsItem(row, news);
    row->setItemType(16);
    return row;
}

// Updates a news row in place, in a fixed order: first the texts, then the height measured from
// them, then the positions counted from the new top. Parts that are absent or of another type come
// out of the casts as null and are skipped, taking no height.
void RowBuilder::fillNewsItem(ScrollViewItem* row, const UserNewsRecord& news)
{
    if (!row)
        return;
    const float s = scale();
    const float width = m_list->getViewSize().width;
    auto* kind = dynamic_cast<LangLabelTTF*>(row->getChildByTag(RowTag::NewsKind));
    auto* time = dynamic_cast<Label*>(row->getChildByTag(RowTag::NewsTime));
    auto* title = dynamic_cast<RichTextCustomize*>(row->getChildByTag(RowTag::NewsTitle));
    auto* content = dynamic_cast<RichTextCustomize*>(row->getChildByTag(RowTag::NewsContent));
    auto* button = dynamic_cast<PanelButton*>(row->getChildByTag(RowTag::NewsButton));
    if (kind)
        kind->setLangKey(newsKindKey(news.kind), true);
    if (time)
        time->setString(news.time);
    // Unchanged mark-up is not parsed again, which also leaves its pictures alone.
    if (title && title->getMarkup() != news.title)
        title->setXmlText(news.title, width - 60 * s);
    if (content && content->getMarkup() != news.content)
        content->setXmlText(news.content, width - 60 * s);
    if (button)
        button->setTipsText(news.link);

    // Measured after setXmlText, so the heights belong to the new content.
    const float titleHeight = title ? title->getTextHeight() : 0;
    const float contentHeight = content ? content->getTextHeight() : 0;
    // With a title of 20 and a content of 60 at scale 1 the row is 145 high. The title's top is at
    // 105 and the content's at 85, so the content ends 25 above the bottom.
    row->setContentSize(Size(width, titleHeight + contentHeight + 65 * s));
    const float top = std::trunc(row->getContentSize().height);
    // Read after setLangKey, so the time is placed by the width of the new kind text, 20 points
    // behind it at scale 1.
    const float kindWidth = kind ? kind->getContentSize().width : 0;
    if (kind) {
        kind->setPosition(40 * s, top - 20 * s);
        kind->setColor(SkinDataBase::getCurColor(3));
    }
    if (time) {
        time->setPosition(kindWidth + 60 * s, top - 20 * s);
        time->setColor(SkinDataBase::getCurColor(3));
    }
    if (title)
        title->setPosition(40 * s, top - 40 * s);
    if (content)
        content->setPosition(40 * s, top - 40 * s - titleHeight);
    if (button)
        button->setPosition(16 * s, top - 20 * s);
}
