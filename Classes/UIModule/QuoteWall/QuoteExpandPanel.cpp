/*
 * Offers a row of symbol types and a row of sub-types, and tells the wall what to show. Picking a
 * type refills the lower row and at once picks its first item; picking a sub-type calls the wall's
 * showGroup with the chosen record and the item's text. The upper row's items carry pointers to
 * StockGroup records, so the row has to be refilled when the symbol list changes. The chosen items
 * are kept as plain pointers and are cleared whenever their row is emptied. The search box works
 * apart from this and drives the wall's search panel.
 */
#include "Classes/UIModule/QuoteWall/QuoteExpandPanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/DataBase/BinaryReader.h"
#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/ShownName.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/Common/UIScale.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/GeneralModule/SearchStockBar.h"
#include "Classes/UIModule/QuoteWall/QuoteWallLayer.h"
#include "Classes/UIModule/QuoteWall/QuoteWallSearchPanel.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

#include <algorithm>

using engine::Color3B;
using engine::Label;
using engine::Size;
using engine::Vec2;

namespace {

const char* const kHoverSound = "res/audio/mouseHover.mp3";

// The chosen type's caption and underline in the skin's selection colour:
// colour 4 is the wall's own background.
constexpr int kChosenSlot = 0;
const Color3B& skin(int slot) { return SkinDataBase::getCurColor(slot); }

// Finds the caption by the name that addTypeItem and addSubTypeItem give it, so that name must
// stay the same in all three places.
Label* nameLabel(ScrollViewItem* item) { return dynamic_cast<Label*>(item->getChildByName("name")); }

void colourName(ScrollViewItem* item, const Color3B& colour)
{
    if (Label* label = nameLabel(item))
        label->setColor(colour);
}

// A horizontal row of the bar, not bouncing.
MyScrollView* makeRow(const Size& view)
{
    MyScrollView* row = MyScrollView::create(view, unsigned(QuoteExpandPanel::kRowHeight));
    if (row != nullptr) {
        row->setDirection(engine::extension::ScrollView::Direction::HORIZONTAL);
        row->setAnchorPoint(Vec2(0, 0));
    }
    return row;
}

}  // namespace

QuoteExpandPanel* QuoteExpandPanel::create(QuoteWallLayer* wall)
{
    auto* bar = new QuoteExpandPanel();
    if (!bar->init(wall)) {
        // Deleted directly, as the bar has not yet been handed to the autorelease pool.
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

bool QuoteExpandPanel::init(QuoteWallLayer* wall)
{
    const float s = Quorvan::UIScale;
    const float width = float(int(wall->getContentSize().width));
    const float height = float(int(kHeight * s));
    if (!CPanelBase::initPanel(skin(7), width, height))
        return false;
    setAnchorPoint(Vec2(0, 0));
    // Kept without a retain: the wall creates the bar and holds it as a child. It must be set
    // before any type is chosen, since a choice calls back into the wall.
    m_wall = wall;

    m_searchBox = SearchStockBar::create(skin(7), kSearchWidth * s, kSearchHeight * s);
    if (m_searchBox == nullptr)
        return false;
    m_searchBox->setAnchorPoint(Vec2(1, 0));
    m_searchBox->setPlaceholderKey("codeNameJianpin");
    m_searchBox->setTextFieldPosition(0.1f);
    m_searchBox->textCallback = [this](CCCursorTextField* field) { onSearchTextChanged(field); };
    addChild(m_searchBox);

    // The 360 points taken off are the search box's 300 and three gaps of 20: left of the row,
    // between row and box, and right of the box.
    m_typeList = makeRow(Size(width - (kSearchWidth + 60) * s, height / 2));
    m_subTypeList = makeRow(Size(width - 40 * s, height / 2));
    m_separator = engine::Sprite::create();
    if (m_typeList == nullptr || m_subTypeList == nullptr || m_separator == nullptr)
        return false;
    m_typeList->setPosition(20 * s, height / 2);
    addChild(m_typeList, 2);
    m_separator->setTextureRect(engine::Rect(0, 0, width, s));
    m_separator->setAnchorPoint(Vec2(0, 0));
    m_separator->setPosition(0, height / 2);
    addChild(m_separator, 2);
    m_subTypeList->setPosition(20 * s, 0);
    addChild(m_subTypeList, 2);

    // Needs the box, both rows and the separator, so it comes after all of them are made. It also
    // gives the search box its position.
    setPanelSize(width, height);
    applySkin();
    return true;
}

// ---- the types

void QuoteExpandPanel::addTypeItem(const StockGroup* type)
{
    const float s = Quorvan::UIScale;
    Label* label = Label::create(ShownName::of(type->showName), Quorvan::MainFontFile, 14 * s);
    // A short caption still gets an item at least as wide as the row height; a longer one gets 15
    // points beyond its text.
    const Size size(std::max(label->getContentSize().width + 15 * s, float(m_typeList->getRowHeight())),
                    m_typeList->getViewSize().height);
    ScrollViewItem* item = ScrollViewItem::createWithColor(size, skin(7));
    if (item == nullptr)
        return;
    item->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The item takes a pointer that is not const; onTypeSelected reads it back as a const record,
    // and nothing here writes through it.
    item->setItemData(const_cast<StockGroup*>(type));
    item->setClickCallback([this](ScrollViewItem* clicked) { onTypeSelected(clicked); });
    item->setPressEffectEnabled(false);
    item->setHoverHighlight(false);
    item->setUnderlineColor(skin(kChosenSlot));
    // The item's index in the row, taken before the item is added.
    item->setUserValue(int(m_typeList->getItems().size()));
    label->setPosition(size.width / 2, size.height / 2);
    label->setColor(skin(10));
    label->setName("name");
    item->addChild(label, 5);
    m_typeList->addItem(item);
}

void QuoteExpandPanel::addSubTypeItem(const std::string& name)
{
    const float s = Quorvan::UIScale;
    // The item keeps the list's own name, which picks its symbols; the
    // user reads it in the language in force.
    Label* label = Label::create(ShownName::of(name), Quorvan::MainFontFile, 14 * s);
    const Size size(label->getContentSize().width + 40 * s, kSubTypeHeight * s);
    ScrollViewItem* item = ScrollViewItem::createWithColor(size, skin(7));
    if (item == nullptr)
        return;
    item->setAnchorPoint(Vec2(0.5f, 0.5f));
    item->setText(name);
    item->setClickCallback([this](ScrollViewItem* clicked) { subTypeListBtnCallback(clicked); });
    item->setPressEffectEnabled(false);
    if (engine::Sprite* highlight =
            item->setHighlightImage("RoundedBg.png", Size(size.width - 10 * s, size.height - 8 * s)))
        highlight->setColor(skin(8));
    // The highlight stays on for the chosen item; subTypeListBtnCallback then changes only its
    // colour.
    item->setSelectedHighlight(true, 255);
    item->setUserValue(int(m_subTypeList->getItems().size()));
    label->setPosition(size.width / 2, size.height / 2);
    label->setColor(skin(5));
    label->setName("name");
    item->addChild(label, 5);
    m_subTypeList->addItem(item);
}

void QuoteExpandPanel::buildTypeList()
{
    // Cleared before the refill, because a later choice would otherwise recolour an item of the
    // emptied row.
    m_chosenType = nullptr;
    m_chosenSubType = nullptr;
    m_chosenRecord = nullptr;
    fillTypeList();
    // An open bar chooses the item after the global market at once, if there is one. A closed bar
    // is left without a choice until ensureSelection takes the first item.
    if (isVisible() && m_chosenType == nullptr && m_typeList->getItems().size() > 1)
        onTypeSelected(m_typeList->getItems()[1]);
}

void QuoteExpandPanel::fillTypeList()
{
    m_typeList->refreshView();
    // Remembered so that followLanguage can tell whether the captions are out of date.
    m_namedIn = LanguageDataBase::getCurLanguage();
    m_globalMarket.showName = LanguageDataBase::getText("globalMarket");
    addTypeItem(&m_globalMarket);
    StockData* store = StockData::getInstance();
    if (store->isLoaded()) {
        // The favourites are told apart by name and left out of the row.
        const std::string favorites = store->getFavoriteTypeName();
        for (const auto& type : *store->getAllStockType())
            for (const auto& group : type->groups)
                if (group->showName != favorites)
                    addTypeItem(group.get());
        m_typeList->relayout(false);
    }
}

bool QuoteExpandPanel::followLanguage()
{
    // False has two meanings for the caller: the language is the same, or no type could be chosen
    // again. In both cases the wall has not been told to show anything.
    if (m_namedIn == LanguageDataBase::getCurLanguage())
        return false;
    // The items are made anew: a name of another length needs another
    // item width, and the underline takes the width it was made with.
    const StockGroup* chosen = m_chosenRecord;
    fillTypeList();
    // The old item went with the refill. Clearing the pointer keeps onTypeSelected from touching
    // it and from taking the new item for a repeated press.
    m_chosenType = nullptr;
    for (ScrollViewItem* item : m_typeList->getItems())
        if (item->getItemData() == chosen && chosen != nullptr) {
            onTypeSelected(item);
            return true;
        }
    return false;
}

void QuoteExpandPanel::ensureSelection()
{
    if (m_chosenType == nullptr && !m_typeList->getItems().empty())
        onTypeSelected(m_typeList->getItems().front());
}

void QuoteExpandPanel::reselectType()
{
    ScrollViewItem* chosen = m_chosenType;
    // Without this, onTypeSelected would see the same item and return early. With nothing chosen,
    // the call below ends after the sound.
    m_chosenType = nullptr;
    onTypeSelected(chosen);
}

void QuoteExpandPanel::onTypeSelected(ScrollViewItem* item)
{
    playEffectIfEnabled(kHoverSound);
    // A press on the chosen type makes the sound but changes nothing; reselectType is the way to
    // force it.
    if (item == nullptr || item == m_chosenType)
        return;
    if (m_chosenType != nullptr) {
        colourName(m_chosenType, skin(10));
        m_chosenType->setUnderline(false);
    }
    m_chosenType = item;
    colourName(item, skin(kChosenSlot));
    item->setUnderline(true);
    item->setUnderlineColor(skin(kChosenSlot));
    if (Label* label = nameLabel(item))
        m_wall->setBandTitle(label->getString());

    m_subTypeList->refreshView();
    // The lower row has just been emptied, so the old sub-type must be forgotten before
    // subTypeListBtnCallback restores the colours of the previous choice.
    m_chosenSubType = nullptr;
    // Set before the sub-type is chosen below, because that step passes this record to the wall.
    m_chosenRecord = static_cast<const StockGroup*>(item->getItemData());
    std::vector<std::string> names;
    if (m_chosenRecord->showName == StockData::getInstance()->getFavoriteTypeName())
        names = FavoritesData::getInstance()->getGroupNames();
    else
        names = m_chosenRecord->subclassNames;
    addSubTypeItem(LanguageDataBase::getText("allStock"));
    for (const std::string& name : names)
        addSubTypeItem(name);
    // Choosing the first item is what makes the wall show the new type, so each change of type
    // ends in a call of showGroup for all its symbols.
    subTypeListBtnCallback(m_subTypeList->getItems().front());
    m_subTypeList->relayout(false);
    // Done last, when the widths of all the new items are known.
    fitSubTypeList();
}

void QuoteExpandPanel::subTypeListBtnCallback(ScrollViewItem* item)
{
    playEffectIfEnabled(kHoverSound);
    if (item == nullptr)
        return;
    // A repeated press must not make the wall build the same tiles again.
    if (item == m_chosenSubType) {
        APPLOG(applog::LOG_LEVEL_INFO, "place call by panelButton!!");
        return;
    }
    if (m_chosenSubType != nullptr) {
        if (engine::Sprite* highlight = m_chosenSubType->getHighlightNode())
            highlight->setColor(skin(8));
        colourName(m_chosenSubType, skin(5));
    }
    m_chosenSubType = item;
    if (engine::Sprite* highlight = item->getHighlightNode())
        highlight->setColor(skin(4));
    colourName(item, Color3B::WHITE);
    // The text is the list's own name, which the wall uses to pick symbols, and not the translated
    // caption.
    m_wall->showGroup(m_chosenRecord, item->getText());
}

// ---- layout

void QuoteExpandPanel::fitSubTypeList()
{
    const float s = Quorvan::UIScale;
    float sum = 0;
    for (ScrollViewItem* item : m_subTypeList->getItems())
        sum += item->getContentSize().width;
    // The row is as wide as its items up to the bar less 20 points on each side. At scale 1 in a
    // bar of 1000, items of 600 in all give 600 and items of 1400 give 960, with the rest reached
    // by scrolling.
    m_subTypeList->setViewSize(Size(std::min(getContentSize().width - 40 * s, float(int(sum))), kSubTypeHeight * s));
    m_subTypeList->setContentOffset(Vec2(0, 0), false);
}

// The height passed in is ignored, as the bar's height is fixed at 88 points times the scale. The
// type row and the separator follow the width, while the lower row is measured again from its
// items.
void QuoteExpandPanel::setPanelSize(float width, float)
{
    const float s = Quorvan::UIScale;
    const float height = float(int(kHeight * s));
    setTextureRect(engine::Rect(0, 0, width, height));
    m_separator->setTextureRect(engine::Rect(0, 0, width, s));
    m_typeList->setViewSize(Size(width - (kSearchWidth + 60) * s, height / 2));
    fitSubTypeList();
    // The box hangs from its lower right corner. At scale 1 it stands from 44 + 8 = 52 to 84,
    // inside the upper half of the bar.
    m_searchBox->setPosition(width - 20 * s, height / 2 + 8 * s);
}

void QuoteExpandPanel::onShow()
{
    CPanelBase::onShow();
    for (MyScrollView* row : {m_typeList, m_subTypeList}) {
        // Touch and mouse are separate switches, and a row takes both kinds of input, so both are
        // set here and both cleared in onHide.
        row->setTouchEnabled(true);
        row->setMouseEnabled(true);
    }
    m_searchBox->onShow();
}

void QuoteExpandPanel::onHide()
{
    CPanelBase::onHide();
    for (MyScrollView* row : {m_typeList, m_subTypeList}) {
        row->setTouchEnabled(false);
        row->setMouseEnabled(false);
    }
    m_searchBox->onHide();
}

void QuoteExpandPanel::onSearchTextChanged(CCCursorTextField* field)
{
    std::string text = field->getString();
    // A pair typed with a slash is searched without it: "EUR/USD" becomes "EURUSD". A lone slash
    // counts as empty text.
    BinaryReader::ReplaceAll(text, "/", "");
    QuoteWallSearchPanel* results = m_wall->getSearchPanel();
    if (text.empty())
        results->hidePanel();
    else
        results->showPanel();
    // Runs for empty text too, so the panel is told that the search was cleared.
    results->search(text);
}

// init calls this before the rows have items, so at that time just the bar, the box and the
// separator take colours.
void QuoteExpandPanel::applySkin()
{
    setColor(skin(7));
    m_searchBox->setColor(skin(7));
    m_searchBox->applySkin();
    m_separator->setColor(skin(11));
    for (ScrollViewItem* item : m_typeList->getItems()) {
        item->setColor(skin(7));
        colourName(item, skin(10));
    }
    for (ScrollViewItem* item : m_subTypeList->getItems()) {
        item->setColor(skin(7));
        if (item == m_chosenSubType)
            continue;
        if (engine::Sprite* highlight = item->getHighlightNode())
            highlight->setColor(skin(8));
        colourName(item, skin(5));
    }
}
