/*
 * Builds the rows of the price alert list and opens or closes the action bar under a row.
 * createRow turns a stored alert and its symbol into a closed row, updateRow refreshes that row
 * from a changed alert, and expandRow resizes it, rebuilds its bar, places the children again and
 * has the list laid out. The rows carry their own state: the user value holds the alert's id and
 * the text tells open from closed. Children are found again by name, so the names given at
 * creation must match those used later. The row's text has to be set before expandRow is called,
 * because the placing reads it and nothing here changes it afterwards.
 */
#include "Classes/UIModule/Favorite/EarlyWarScrollView.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/DataBase/BinaryReader.h"
#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/DataBase/WarnInfo.h"
#include "Classes/UIModule/Favorite/FavoriteWidgets.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Label.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Sprite.h"

#include <cmath>

using namespace engine;
using namespace FavoriteWidgets;

namespace {

constexpr float kNameSize = 14;
constexpr float kCodeSize = 11;
constexpr int kNameCharacters = 9;
constexpr const char* kFiredPointer = "pointer_red2.png";
constexpr const char* kWaitingPointer = "pointer_green2.png";

// The name and icon fields are the child names given to the button and its picture inside the bar;
// iconFrame is the picture itself, key the caption's language key, and tag tells the click
// callback which action was pressed.
struct BarButton {
    const char* name;
    int tag;
    const char* icon;
    const char* iconFrame;
    const char* key;
};

// The action bar: open the chart, modify, delete.
constexpr BarButton kBarButtons[] = {
    {"openBtn", EarlyWarScrollView::kOpenChartTag, "flag1", "chartType_sel_0.png", "warnningTime11"},
    {"modiyBtn", EarlyWarScrollView::kModifyTag, "flag2", "graphical_23.png", "changeBtn"},
    {"deleteBtn", EarlyWarScrollView::kDeleteTag, "flag3", "icon_del_sel.png", "earlyDelete"},
};

// Left edge of a button that is a fifth of the row wide. At width 300 and scale 1 the three start
// at 20, 120 and 220 and end at 80, 180 and 280, which leaves the dividers at 100 and 200 midway
// between them.
float barButtonX(int index, float width)
{
    switch (index) {
    case 0: return width * 0.1f - scaled(10);
    case 1: return width * 0.4f;
    default: return width * 0.7f + scaled(10);
    }
}

// The cast yields null for a missing child as well as for one that is no sprite, so callers can
// pass a lookup's result unchecked.
void setPointer(Node* pointer, const WarnInfo& record)
{
    if (auto* sprite = dynamic_cast<Sprite*>(pointer))
        sprite->setSpriteFrame(record.state == 1 ? kFiredPointer : kWaitingPointer);
}

uint8_t lineOpacity() { return SkinDataBase::getInstance()->getCurSkinColor().opacity; }

}  // namespace

EarlyWarScrollView* EarlyWarScrollView::create(const Size& viewSize, unsigned rowHeight)
{
    auto* view = new EarlyWarScrollView();
    return autoreleasedIf(view, view->initWithViewSize(viewSize, rowHeight));
}

// The id is stored through an int; the cast back restores ids above the int range too.
uint32_t EarlyWarScrollView::warnIdOf(const ScrollViewItem* row) { return uint32_t(row->getUserValue()); }

bool EarlyWarScrollView::isOpen(const ScrollViewItem* row) { return row->getText() == kOpenMenu; }

bool EarlyWarScrollView::isStored(const ScrollViewItem* row)
{
    return FavoritesData::getInstance()->findWarning(warnIdOf(row)) != nullptr;
}

// The upper threshold wins when both are set; with neither the text is empty.
std::string EarlyWarScrollView::conditionText(const WarnInfo& record, const StockInfo& stock)
{
    if (record.hasMore)
        return LanguageDataBase::getText("warnningTime9") + " " + stock.formatPrice(record.morePrice);
    if (record.hasLess)
        return LanguageDataBase::getText("warnningTime10") + " " + stock.formatPrice(record.lessPrice);
    return std::string();
}

// Returns null and adds nothing when the alert's symbol is not known. Otherwise the row joins the
// list closed, and the returned pointer is for further use by the caller.
ScrollViewItem* EarlyWarScrollView::createRow(const std::function<void(ScrollViewItem*)>& callback,
                                              const WarnInfo& record)
{
    const StockInfo* stock = StockData::getInstance()->getStockInfo(record.code);
    if (stock == nullptr)
        return nullptr;
    const float w = getViewSize().width;
    const float rowHeight = float(getRowHeight());
    // Middle of the row cut to a whole number: a height of 45 gives 22.
    const float n = float(int(rowHeight / 2));
    ScrollViewItem* row = ScrollViewItem::createWithColor(Size(w, rowHeight), skinColour(7));
    if (row == nullptr)
        return nullptr;
    row->setAnchorPoint(Vec2(0.5f, 0.5f));
    row->setPosition(w * 0.5f, 0);
    row->setText(kClosedMenu);
    row->setClickCallback(callback);
    row->setUserValue(int(record.warnId));
    // Taken before the row is added, so the first row gets 0; expandRow uses it as the row's place
    // in the list.
    row->setTag(int(getItems().size()));
    // Hides the row's own colour; the highlight gets its separate opacity below.
    row->setOpacity(0);
    if (Sprite* highlight = row->setHighlightColor(skinColour(8)))
        highlight->setOpacity(180);

    addLabel(row, "code", stock->code, scaled(kCodeSize), 0, 0.5f, scaled(20), n - scaled(10), 3);
    addLabel(row, "name", BinaryReader::CutUtf8String(stock->shownName(), kNameCharacters), scaled(kNameSize), 0, 0.5f,
             scaled(20), n + scaled(10), 5);
    addLabel(row, "triggerLab", conditionText(record, *stock), scaled(kNameSize), 0, 0.5f, w / 3 + scaled(16), n, 5);
    if (Node* code = row->getChildByName("code"))
        code->setLocalZOrder(6);
    if (Node* name = row->getChildByName("name"))
        name->setLocalZOrder(6);
    if (Node* trigger = row->getChildByName("triggerLab"))
        trigger->setLocalZOrder(10);
    if (Sprite* pointer = Sprite::create()) {
        pointer->setScale(0.6f);
        pointer->setAnchorPoint(Vec2(0, 0.5f));
        pointer->setPosition(w - scaled(45), n);
        setPointer(pointer, record);
        row->addChild(pointer, 10, "pointer");
    }
    if (Sprite* line = plainSprite(Size(w - scaled(10), scaled(1)), 11)) {
        line->setAnchorPoint(Vec2(0, 1));
        line->setPosition(scaled(5), rowHeight);
        line->setOpacity(lineOpacity());
        // The line runs along the row's top edge, so the first row goes without one.
        line->setVisible(!getItems().empty());
        row->addChild(line, 10, "line");
    }
    addItem(row);
    return row;
}

// Leaves the row as it is when it is null or the symbol is unknown. The name and code labels are
// not touched, so the record must be of the same symbol.
void EarlyWarScrollView::updateRow(ScrollViewItem* row, const WarnInfo& record)
{
    const StockInfo* stock = row != nullptr ? StockData::getInstance()->getStockInfo(record.code) : nullptr;
    if (stock == nullptr)
        return;
    row->setUserValue(int(record.warnId));
    // A record with neither threshold keeps the condition shown so far instead of blanking it.
    if (record.hasMore || record.hasLess)
        StockInfo::setLabelText(row->getChildByName("triggerLab"), conditionText(record, *stock));
    setPointer(row->getChildByName("pointer"), record);
}

// The extra height is that of the action bar; 0 closes the row, since buildRowMenu then only
// removes the old bar. A row whose alert is no longer stored is left alone.
void EarlyWarScrollView::expandRow(ScrollViewItem* row, int extra)
{
    if (row == nullptr || !isStored(row))
        return;
    row->setContentSize(Size(row->getContentSize().width, float(getRowHeight()) + float(extra)));
    buildRowMenu(row, extra);
    // Each row's extra is worked out from its present height, so another row that is still open
    // keeps its own layout.
    for (ScrollViewItem* each : getItems())
        placeChildren(each, int(each->getContentSize().height) - int(getRowHeight()));
    relayoutRows();
    bool anyOpen = false;
    for (ScrollViewItem* each : getItems())
        anyOpen = anyOpen || isOpen(each);
    // With a row open, a change to one of the first seven rows (tags 0 to 6) brings the top of the
    // list into view.
    if (anyOpen && row->getTag() < 7)
        setContentOffset(minContainerOffset(), false);
}

void EarlyWarScrollView::placeChildren(ScrollViewItem* row, int extra)
{
    const Size& size = row->getContentSize();
    // Centre of the part above the action bar. With a row height of 40 and an extra of 30 the row
    // is 70 tall, and 35 + 15 gives 50, the middle of the upper 40. If the text did not say open,
    // the result would be 35 and the labels would slip towards the bar.
    const float f = size.height / 2 + (isOpen(row) ? float(extra) / 2 : 0.0f);
    const float w = size.width;
    const auto place = [row](const char* name, float x, float y) {
        if (Node* child = row->getChildByName(name))
            child->setPosition(x, y);
    };
    place("name", scaled(20), f + scaled(10));
    place("code", scaled(20), f - scaled(10));
    place("triggerLab", w / 3 + scaled(16), f);
    place("pointer", w - scaled(45), f);
    place("line", scaled(5), size.height);
    // The highlight does not follow the row's size by itself here, so it is stretched to cover the
    // action bar too.
    if (Node* highlight = row->getChildByName(ScrollViewItem::kHighlightImageName)) {
        highlight->setContentSize(size);
        highlight->setPosition(w / 2, size.height / 2);
    }
}

void EarlyWarScrollView::buildRowMenu(ScrollViewItem* row, int height)
{
    if (Node* old = row->getChildByName("btnBg")) {
        // The old bar goes through an action rather than at once, so it outlives this call;
        // renaming it first keeps lookups of "btnBg" from finding it instead of its successor.
        old->setName("");
        old->runAction(Sequence::create(DelayTime::create(0), RemoveSelf::create(), nullptr));
    }
    if (height < 1)
        return;
    const float w = row->getContentSize().width;
    const float h = float(height);
    Scale9Sprite* bar = Scale9Sprite::createWithSpriteFrameName("whiteFrame.png");
    if (bar == nullptr)
        return;
    bar->setContentSize(Size(w, h));
    bar->setAnchorPoint(Vec2(0, 0));
    bar->setPosition(0, 0);
    bar->setColor(skinColour(7));
    row->addChild(bar, 0, "btnBg");
    for (int i = 0; i < 3; ++i) {
        const BarButton& entry = kBarButtons[i];
        const float x = barButtonX(i, w);
        PanelButton* button = PanelButton::createColorFrame(Color3B::WHITE, Color3B::WHITE, Size(w * 0.2f, h));
        Sprite* icon = Sprite::createWithSpriteFrameName(entry.iconFrame);
        LangLabelTTF* label = LangLabelTTF::create(entry.key, Quorvan::MainFontFile, scaled(kNameSize));
        // A missing picture or caption drops just that action; the others keep their places, as x
        // depends on the index alone.
        if (button == nullptr || icon == nullptr || label == nullptr)
            continue;
        // The button is an invisible click area. Its icon and caption are children of the bar,
        // drawn above it at the same x.
        button->setImageOpacity(0);
        button->setAnchorPoint(Vec2(0, 0));
        button->setPosition(x, 0);
        button->setTag(entry.tag);
        button->setHitArea(this);
        // The callback is taken as it stands when the bar is built, so it has to be set before a
        // row is opened.
        button->clickCallback = m_rowMenuCallback;
        button->setTouchEnabled(true);
        bar->addChild(button, 1, entry.name);
        icon->setAnchorPoint(Vec2(0, 0.5f));
        icon->setPosition(x, h * 0.5f);
        icon->setColor(skinColour(12));
        bar->addChild(icon, 2, entry.icon);
        label->setAnchorPoint(Vec2(0, 0.5f));
        label->setPosition(x + icon->getContentSize().width + scaled(2), h * 0.5f);
        label->setColor(skinColour(4));
        bar->addChild(label, 2);
    }
    for (int i = 1; i <= 2; ++i) {
        if (Sprite* line = plainSprite(Size(scaled(1), h - scaled(10)), 11)) {
            line->setPosition(w * float(i) / 3, scaled(5));
            line->setOpacity(lineOpacity());
            bar->addChild(line, 2, "line" + std::to_string(i));
        }
    }
}

void EarlyWarScrollView::relayoutRows() { relayout(false); }

void EarlyWarScrollView::applySkin()
{
    MyScrollView::applySkin();
    for (ScrollViewItem* row : getItems()) {
        if (Sprite* highlight = row->getHighlightNode())
            highlight->setColor(skinColour(8));
        // Keeps the row's own colour hidden after the base class has applied the skin.
        row->setOpacity(0);
        const auto colour = [row](const char* name, int slot) {
            if (Node* child = row->getChildByName(name))
                child->setColor(skinColour(slot));
        };
        colour("code", 3);
        colour("name", 5);
        colour("triggerLab", 5);
        colour("line", 11);
        // Only an open row has a bar, so its absence is normal.
        if (Node* bar = row->getChildByName("btnBg")) {
            bar->setColor(skinColour(7));
            for (const char* name : {"line1", "line2"})
                if (Node* line = bar->getChildByName(name))
                    line->setColor(skinColour(11));
        }
    }
}
