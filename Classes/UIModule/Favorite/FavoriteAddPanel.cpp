/*
 * Runs the add-symbol popup: a search over the symbol store that fills a result list, and a button
 * on each result that toggles membership. Text from the search bar goes through
 * onSearchTextChanged to startSearch, which resets m_cursor and schedules searchStep. Each step
 * moves the cursor on and adds matches to the list's symbols until the store ends or stopSearch is
 * called. show must come first, since it sets the list name that onAddButtonClicked acts on.
 */
#include "Classes/UIModule/Favorite/FavoriteAddPanel.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/Favorite/FavoriteSearchScrollView.h"
#include "Classes/UIModule/Favorite/FavoriteWidgets.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/GeneralModule/SearchStockBar.h"
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cctype>

using namespace engine;
using namespace FavoriteWidgets;

namespace {

constexpr float kRowHeight = 60;

std::string upperCased(std::string text)
{
    // Only ASCII letters change, so "eurUsd" becomes "EURUSD" while the bytes of a multi-byte
    // UTF-8 character stay intact. The unsigned char parameter matters, because toupper is
    // undefined for negative values.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(c < 0x80 ? std::toupper(c) : c); });
    return text;
}

}  // namespace

FavoriteAddPanel* FavoriteAddPanel::create(const Size& size)
{
    auto* panel = new FavoriteAddPanel();
    return autoreleasedIf(panel, panel->initPopup(size));
}

FavoriteAddPanel::~FavoriteAddPanel() { APPLOG(applog::LOG_LEVEL_INFO, "FavoriteAddPanel release."); }

bool FavoriteAddPanel::initPopup(const Size& size)
{
    if (!FavoriteBasePanel::initPopup(size))
        return false;
    const float w = size.width;
    const float h = size.height;
    // Cut to whole units: at scale 1 a width of 355.5 gives a bar of 315. setPanelSize repeats
    // this formula and must stay in step with it.
    m_searchBar = SearchStockBar::create(Color3B::WHITE, float(int(w - scaled(40))), float(int(scaled(30))));
    if (m_searchBar == nullptr)
        return false;
    m_searchBar->setPlaceholderKey("codeNameJianpin");
    m_searchBar->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_searchBar->setPosition(w / 2, scaled(kBandHeight / 2));
    m_searchBar->textCallback = [this](CCCursorTextField* field) { onSearchTextChanged(field); };
    m_searchBar->setTextFieldPosition(0.1f);
    getHeader()->addChild(m_searchBar);

    // The list starts at the panel's bottom and is two bands shorter than the panel, which leaves
    // that height free above it.
    m_resultList = FavoriteSearchScrollView::create(Size(w, h - 2 * scaled(kBandHeight)), unsigned(scaled(kRowHeight)),
                                                    [this](PanelButton* button) { onAddButtonClicked(button); });
    if (m_resultList == nullptr)
        return false;
    m_resultList->setDirection(MyScrollView::Direction::VERTICAL);
    m_resultList->setItemSize(Size(w, scaled(kRowHeight)));
    m_resultList->setItemGap(int(Quorvan::UIScale));
    m_resultList->createScrollBar("slider.png", Size(scaled(4), scaled(35)));
    m_resultList->setScrollBarWanted(true);
    m_resultList->setAnchorPoint(Vec2(0, 0));
    m_resultList->setPosition(0, 0);
    addChild(m_resultList);
    applySkin();
    return true;
}

void FavoriteAddPanel::show(const std::string& listName, const std::function<void()>& closeCallback)
{
    m_listName = listName;
    m_closeCallback = closeCallback;
    showPanel();
    // The result list gets the same name as m_listName, so that its buttons and the action in
    // onAddButtonClicked refer to one list.
    m_resultList->setListName(listName);
    m_resultList->refreshView();
    m_searchBar->clearText();
    m_searchBar->onShow();
    m_resultList->setTouchEnabled(true);
    m_resultList->setMouseEnabled(true);
}

void FavoriteAddPanel::onClose()
{
    // Only this path runs the callback; a direct call of hidePanel closes the popup without
    // telling the opener.
    hidePanel();
    if (m_closeCallback)
        m_closeCallback();
}

void FavoriteAddPanel::hidePanel()
{
    PopuPanelBase::hidePanel();
    // Stopped before the list is emptied, so that no later step fills a hidden popup.
    stopSearch();
    m_resultList->refreshView();
    m_searchBar->clearText();
    m_searchBar->onHide();
    m_resultList->setTouchEnabled(false);
    m_resultList->setMouseEnabled(false);
}

// ---- the search

void FavoriteAddPanel::onSearchTextChanged(CCCursorTextField* field)
{
    if (field == nullptr)
        return;
    std::string text = field->getString();
    // Slashes are ignored, so "EUR/USD" is searched as "EURUSD", and a field holding only slashes
    // counts as empty.
    text.erase(std::remove(text.begin(), text.end(), '/'), text.end());
    if (text.empty() && text != m_lastText) {
        // The field was cleared: the old matches go with the search.
        m_resultList->refreshView();
        m_resultList->setVisible(false);
        startSearch("");
        return;
    }
    m_resultList->setVisible(true);
    m_lastText = text;
    startSearch(m_lastText);
}

void FavoriteAddPanel::startSearch(const std::string& text)
{
    // Comparing in upper case means that changing "eur" to "EUR" does not restart a running
    // search.
    const std::string upper = upperCased(text);
    if (upper.empty()) {
        stopSearch();
        return;
    }
    // m_searchText is only filled while a search runs. Once it has finished, the same text
    // therefore starts again from the beginning.
    if (upper == m_searchText)
        return;
    m_searchText = upper;
    // Matches of the previous text go before the first step adds new ones.
    m_resultList->refreshView();
    if (!StockData::getInstance()->getSearchStart(m_cursor)) {
        stopSearch();
        return;
    }
    // A search already under way keeps its scheduled step, which goes on with the new text and the
    // reset cursor.
    if (!isSearching())
        schedule(static_cast<ScheduleSelector>(&FavoriteAddPanel::searchStep));
}

void FavoriteAddPanel::stopSearch()
{
    // Clearing the text is what lets startSearch accept the same text again.
    m_searchText.clear();
    unschedule(static_cast<ScheduleSelector>(&FavoriteAddPanel::searchStep));
}

bool FavoriteAddPanel::isSearching() const
{
    // The scheduler itself is asked, so there is no separate flag to keep in step. The cast is
    // needed because the method is const and the target is passed as non-const.
    return m_scheduler->isScheduled(static_cast<ScheduleSelector>(&FavoriteAddPanel::searchStep),
                                    const_cast<FavoriteAddPanel*>(this));
}

void FavoriteAddPanel::searchStep(float)
{
    bool atEnd = false;
    // The matches go straight into the result list's own symbols, and the rows are reloaded only
    // when this slice found something.
    if (StockData::getInstance()->searchStocks(m_searchText, m_cursor, m_resultList->getSymbols(), atEnd) > 0)
        m_resultList->reloadList();
    // Tested after the reload, so matches from the last slice are still shown.
    if (atEnd)
        stopSearch();
}

// ---- membership

void FavoriteAddPanel::onAddButtonClicked(PanelButton* button)
{
    // The user data is cast without a check, so a button wired to this handler must carry a
    // StockInfo or null.
    auto* symbol = button != nullptr ? static_cast<StockInfo*>(button->getUserData()) : nullptr;
    if (symbol == nullptr)
        return;
    FavoritesData* favorites = FavoritesData::getInstance();
    if (FavoritesData::isTypeName(m_listName)) {
        // A list type only chooses the action: the symbol joins or leaves
        // the whole favourites.
        if (favorites->isFavorite(symbol))
            favorites->removeFavorites(symbol, false, true);
        else
            favorites->addFavorites(symbol, true);
    } else if (favorites->isInGroup(m_listName, symbol)) {
        favorites->removeFromGroups({m_listName}, symbol);
    } else {
        favorites->addToGroup(m_listName, symbol, true, false);
    }
    // Called after the change, so that the button can show the new membership. The button's parent
    // is expected to be its row; any other node is passed as null.
    m_resultList->updateAddButton(symbol, dynamic_cast<ScrollViewItem*>(button->getParent()));
}

// ---- size and skin

void FavoriteAddPanel::setPanelSize(float width, float height)
{
    FavoriteBasePanel::setPanelSize(width, height);
    // A resize may arrive before initPopup has made both widgets.
    if (m_resultList == nullptr || m_searchBar == nullptr)
        return;
    m_resultList->setViewSize(Size(width, height - 2 * scaled(kBandHeight)));
    m_resultList->setItemSize(Size(width, scaled(kRowHeight)));
    // Existing rows are resized by hand, and their button keeps its distance of 20 units from the
    // right edge.
    for (ScrollViewItem* row : m_resultList->getItems()) {
        row->setContentSize(Size(width, scaled(kRowHeight)));
        if (Node* add = row->getChildByName("addFavorite"))
            add->setPositionX(width - scaled(20));
    }
    if (!m_resultList->getSymbols().empty())
        m_resultList->reloadList();
    // Done after the view and the rows have their new sizes, as the minimum offset depends on
    // them.
    m_resultList->setContentOffset(Vec2(0, m_resultList->minContainerOffset().y), false);
    m_searchBar->setPanelSize(float(int(width - scaled(40))), float(int(scaled(30))));
    m_searchBar->setPositionX(width / 2);
}

void FavoriteAddPanel::applySkin()
{
    FavoriteBasePanel::applySkin();
    if (m_searchBar != nullptr) {
        m_searchBar->applySkin();
        // Set after the bar's own applySkin, so that this colour is the one that remains.
        m_searchBar->setColor(skinColour(8));
    }
    if (m_resultList != nullptr)
        m_resultList->applySkin();
}
