/*
 * Lets the user pick a trading symbol from a list narrowed by exchange or by search text. Pressing
 * a row on the left sets m_exchange and refilters the code list on the right; searching switches
 * that list to its alternative rows, which searchStep fills piece by piece as the scheduler calls
 * it. m_query and m_cursor carry the search from one step to the next. A chosen symbol is noted in
 * the search history and then passed to the owner's callback. The code list must exist before
 * fillExchanges loads and wires it.
 */
#include "Classes/UIModule/Transaction/SelectTransctionCodePanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/TextFunctions.h"
#include "Classes/DataBase/SearchHistory.h"
#include "Classes/DataBase/ShownName.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/DataBase/SymbolList.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/Transaction/TransactionCodeView.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"

#include <algorithm>

using namespace engine;

namespace {

constexpr float kFontSize = 14;
constexpr float kGap = 10;
constexpr float kBoxHeight = 30;
constexpr float kCodeRowHeight = 45;
constexpr int kRowSkinColour = 7;
constexpr int kTextSkinColour = 5;
constexpr int kHighlightSkinColour = 8;
constexpr int kLineSkinColour = 11;
// The text field's events: Enter, a deletion, editing starts and ends.
constexpr int kEnterEvent = 0;
constexpr int kDeleteEvent = 2;
constexpr int kEditStartEvent = 7;
constexpr int kEditEndEvent = 8;
const char* const kHoverSound = "res/audio/mouseHover.mp3";

}  // namespace

SelectTransctionCodePanel* SelectTransctionCodePanel::s_instance = nullptr;

SelectTransctionCodePanel::SelectTransctionCodePanel()
{
    s_instance = this;
}

SelectTransctionCodePanel::~SelectTransctionCodePanel()
{
    // A newer panel may have been made before this one is destroyed; the test keeps its pointer
    // from being cleared.
    if (s_instance == this)
        s_instance = nullptr;
}

SelectTransctionCodePanel* SelectTransctionCodePanel::create(const Color3B& colour, const Size& size,
                                                             const RowCallback& callback)
{
    auto* panel = new SelectTransctionCodePanel();
    return autoreleasedIf(panel, panel->init(colour, size, callback));
}

bool SelectTransctionCodePanel::init(const Color3B& colour, const Size& size, const RowCallback& callback)
{
    if (!initPanel(colour, size, false))
        return false;
    addShadowFrame();
    m_codeCallback = callback;
    // Width left for the code list and search box. With a panel 400 wide and an exchange column of
    // 100, it is 400 - 100 - 10 = 290.
    const float width = size.width - kExchangeWidth - kGap;
    if (!addSearchBox(width))
        return false;
    m_exchangeList = addList(MyScrollView::create(Size(kExchangeWidth, size.height - 10), unsigned(kExchangeRowHeight)),
                             Vec2(5, 5), kExchangeRowHeight);
    // The 60 points taken off leave room for the search box. In a panel 400 high the list is 340
    // high and placed at 5, while the box is placed at 370.
    m_codeList = TransactionCodeView::create(Size(width, size.height - 60), unsigned(kExchangeRowHeight));
    if (m_exchangeList == nullptr || addList(m_codeList, Vec2(size.width - width, 5), kCodeRowHeight) == nullptr)
        return false;
    m_list = m_codeList;
    fillExchanges();
    return true;
}

// Builds the box from the back forwards: frame, text field, placeholder, button. A missing
// placeholder is tolerated, which is why onFieldEdited tests for it; any other missing part makes
// init fail.
bool SelectTransctionCodePanel::addSearchBox(float width)
{
    const Size& size = getContentSize();
    auto* box = Scale9Sprite::createWithSpriteFrameName("rectLine.png");
    if (box == nullptr)
        return false;
    const Size boxSize(width - 20, kBoxHeight);
    box->setContentSize(boxSize);
    box->setColor(SkinDataBase::getCurColor(kLineSkinColour));
    box->setPosition(size.width - width / 2, size.height - 30);
    addChild(box, 1);
    m_searchBox = box;

    m_field = CCCursorTextField::create("", Quorvan::MainFontFile, kFontSize,
                                        Size(boxSize.width - 10, boxSize.height - 5));
    if (m_field == nullptr)
        return false;
    m_field->setMaxLength(kMaxSearchLength);
    m_field->setPosition(boxSize.width / 2, boxSize.height / 2);
    box->addChild(m_field, 1);
    // Shared by Enter and deletion. The placeholder is updated here because a deletion can empty
    // the field and bring it back.
    const auto searched = [this](CCCursorTextField*) {
        onBtnSearchCallback();
        onFieldEdited();
    };
    m_field->setKeyCallback(kEnterEvent, searched);
    m_field->setKeyCallback(kDeleteEvent, searched);
    // Automatic closing is off while the user types and comes back when editing ends.
    m_field->setKeyCallback(kEditStartEvent, [this](CCCursorTextField*) { setAutoClose(false); });
    m_field->setKeyCallback(kEditEndEvent, [this](CCCursorTextField*) { setAutoClose(true); });

    m_placeholder = LangLabelTTF::create("codeNameJianpin", Quorvan::MainFontFile, kFontSize);
    if (m_placeholder != nullptr) {
        m_placeholder->setOpacity(100);
        m_placeholder->setAnchorPoint(Vec2(0, 0.5f));
        m_placeholder->setPosition(10, 0.55f * boxSize.height);
        m_placeholder->setDimensions(width - 70, kBoxHeight);
        m_placeholder->setOverflow(Label::Overflow::SHRINK);
        box->addChild(m_placeholder, 20);
    }
    m_searchButton = PanelButton::create("search.png", "search_sel.png");
    if (m_searchButton == nullptr)
        return false;
    m_searchButton->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_searchButton->setPosition(boxSize.width - 25, boxSize.height / 2);
    // Runs the same search as Enter, but leaves the placeholder alone because pressing the button
    // does not change the text.
    m_searchButton->clickCallback = [this](PanelButton*) { onBtnSearchCallback(); };
    box->addChild(m_searchButton, 2);
    return true;
}

void SelectTransctionCodePanel::onFieldEdited()
{
    if (m_placeholder != nullptr)
        m_placeholder->setVisible(m_field->getString().empty());
}

void SelectTransctionCodePanel::fillExchanges()
{
    m_codeList->loadCodes();
    m_codeList->setCodeCallback([this](ScrollViewItem* row) { onCodeChosen(row); });
    m_codeList->setTouchEnabled(true);
    m_codeList->setMouseEnabled(true);
    m_codeList->reload(false);
    m_codeList->setContentOffset(Vec2(0, m_codeList->minContainerOffset().y), false);

    const auto* types = StockData::getInstance()->getAllStockType();
    if (types != nullptr) {
        for (const auto& type : *types) {
            for (const auto& group : type->groups) {
                // The bank's own exchange is traded elsewhere.
                if (group->exchanges.empty() || group->exchanges.front().find("ICBCM") != std::string::npos)
                    continue;
                ScrollViewItem* row = ScrollViewItem::createWithColor(Size(kExchangeWidth, kExchangeRowHeight),
                                                                      SkinDataBase::getCurColor(kRowSkinColour));
                if (row == nullptr)
                    continue;
                // The list stacks rows by their left edge.
                row->setAnchorPoint(Vec2(0, 0.5f));
                // A plain pointer to a group owned by the stock data; the group must outlive the
                // row, because leftButtonCallback reads it back.
                row->setItemData(group.get());
                // The row keeps the raw name as its text, while the label below shows the form
                // that ShownName makes of it.
                row->setText(group->showName);
                row->setClickCallback([this](ScrollViewItem* pressed) { leftButtonCallback(pressed); });
                row->setHighlightColor(SkinDataBase::getCurColor(kHighlightSkinColour));
                Label* name = Label::create(ShownName::of(group->showName), Quorvan::MainFontFile, kFontSize);
                // Without a label the row is still added and can still be pressed.
                if (name != nullptr) {
                    name->setColor(SkinDataBase::getCurColor(kTextSkinColour));
                    name->setDimensions(82, 48);
                    name->setOverflow(Label::Overflow::SHRINK);
                    name->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
                    name->setPosition(kExchangeWidth / 2, kExchangeRowHeight / 2);
                    row->addChild(name, 1, kExchangeNameTag);
                }
                m_exchangeList->addItem(row);
            }
        }
    }
    // Runs even when there are no stock types, so an empty list is laid out as well.
    m_exchangeList->relayout(false);
    m_exchangeList->setContentOffset(Vec2(0, m_exchangeList->minContainerOffset().y), false);
    m_exchangeList->setMouseEnabled(true);
}

void SelectTransctionCodePanel::leftButtonCallback(ScrollViewItem* row)
{
    playEffectIfEnabled(kHoverSound);
    if (row == nullptr) {
        APPLOG(applog::LOG_LEVEL_ERROR, "place call by panelButton!!");
        return;
    }
    // The highlight is set before the comparison below, so pressing the current exchange again
    // still marks its row.
    m_exchangeList->highlightOnly(row, 255, 100);
    const auto* group = static_cast<const StockGroup*>(row->getItemData());
    // Pressing the current exchange again returns here, which spares a reload and keeps the code
    // list's scroll position.
    if (group == m_exchange)
        return;
    m_exchange = group;
    showExchange();
}

void SelectTransctionCodePanel::showExchange()
{
    m_codeList->setFilter(m_exchange);
    m_codeList->reload(false);
    // Read after the reload, so that the offset belongs to the newly filtered rows.
    m_codeList->setContentOffset(Vec2(0, m_codeList->minContainerOffset().y), false);
}

void SelectTransctionCodePanel::onBtnSearchCallback()
{
    playEffectIfEnabled(kHoverSound);
    APPLOG(applog::LOG_LEVEL_INFO, "add stock panel search!!!");
    const std::string text = m_field->getString();
    // True only when the field has just been emptied: with "EUR" searched last and nothing in the
    // field now, the list goes back to the chosen exchange. If the last text was empty too, the
    // call falls through to search.
    if (text != m_lastSearched && text.empty()) {
        m_lastSearched.clear();
        m_codeList->setAltList(false);
        showExchange();
        return;
    }
    m_lastSearched = text;
    search(text);
}

bool SelectTransctionCodePanel::isSearching() const
{
    // Asks the scheduler instead of keeping a flag, so the answer cannot drift from what is really
    // scheduled. The cast is needed because this method is const and the scheduler takes a
    // non-const target.
    return m_scheduler->isScheduled(scheduleSelector(&SelectTransctionCodePanel::searchStep),
                                    const_cast<SelectTransctionCodePanel*>(this));
}

void SelectTransctionCodePanel::search(const std::string& text)
{
    m_codeList->getAltList().clear();
    std::string query = text;
    // Slashes are removed and letters raised before comparing, so "eur/usd" and "EURUSD" count as
    // the same query.
    query.erase(std::remove(query.begin(), query.end(), '/'), query.end());
    query = ToUpperString(query);
    if (query == m_query) {
        if (query.empty())
            unschedule(scheduleSelector(&SelectTransctionCodePanel::searchStep));
        return;
    }
    m_query = query;
    if (query.empty()) {
        unschedule(scheduleSelector(&SelectTransctionCodePanel::searchStep));
        return;
    }
    m_codeList->setAltList(true);
    // The alternative rows were cleared above, so this reload takes the previous results off the
    // screen before the first step finds anything.
    m_codeList->reload(false);
    // getSearchStart is evaluated first, so the cursor is set even when steps are already running;
    // those steps then carry on with the new query, and no second schedule is made. If it returns
    // false, nothing is scheduled.
    if (StockData::getInstance()->getSearchStart(m_cursor) && !isSearching())
        schedule(scheduleSelector(&SelectTransctionCodePanel::searchStep));
}

// Does one portion of the search and leaves m_cursor where the next call resumes. The list is
// reloaded only when the portion found something, which avoids needless rebuilding.
void SelectTransctionCodePanel::searchStep(float /*elapsed*/)
{
    bool atEnd = false;
    if (StockData::getInstance()->searchStocks(m_query, m_cursor, m_codeList->getAltList(), atEnd) > 0)
        m_codeList->reload(false);
    // The end stops the steps and forgets the query; the results stay
    // shown.
    if (atEnd) {
        // search returns early when the query equals m_query, so clearing it lets the same text be
        // searched again from the start.
        m_query.clear();
        unschedule(scheduleSelector(&SelectTransctionCodePanel::searchStep));
    }
}

void SelectTransctionCodePanel::onCodeChosen(ScrollViewItem* row)
{
    // Without an owner callback a press does nothing, and the history stays unchanged too.
    if (!m_codeCallback || row == nullptr)
        return;
    // The row's text is the lookup key. A symbol that is not found is left out of the history, but
    // the owner still receives the row.
    if (StockInfo* symbol = StockData::getInstance()->getStockInfo(row->getText()))
        SearchHistory::getInstance()->add(symbol);
    m_codeCallback(row);
}
