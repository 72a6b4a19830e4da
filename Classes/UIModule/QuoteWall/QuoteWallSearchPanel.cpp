/*
 * Finds the symbols matching a typed text and lists them in a quote table, one slice per frame.
 * search() normalises the text, has the table recycle its rows and arms the frame step;
 * searchStep() lets the store fill the table's own symbol vector and disarms itself once the store
 * reports the end. m_text, m_cursor and m_searching carry one search from frame to frame, so the
 * old step is stopped before the cursor starts again. The label above the table is composed from
 * the count and the text, and is composed again on a language change.
 */
#include "Classes/UIModule/QuoteWall/QuoteWallSearchPanel.h"

#include "Classes/AdvancedQuotePanel.h"
#include "Classes/Common/FontFiles.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/StockScrollView.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/scene/Label.h"

#include <cctype>

using engine::Size;
using engine::Vec2;

namespace {

const engine::Color3B& skin(int slot) { return SkinDataBase::getCurColor(slot); }

// The first place holder of the format replaced by the value; the value is
// never read as a format.
void fillIn(std::string& format, const char* placeHolder, const std::string& value)
{
    const size_t at = format.find(placeHolder);
    // Both place holders in use, "%d" and "%s", are two characters long, hence the fixed 2 in the
    // replacement. A format without the place holder stays as it is.
    if (at != std::string::npos)
        format.replace(at, 2, value);
}

}  // namespace

QuoteWallSearchPanel::QuoteWallSearchPanel()
{
    setMaskShown(false);
    setAutoClose(false);
    setShowType(0);
    if (engine::DirectorServices* director = engine::getDirectorServices())
        m_languageListener = director->getEventDispatcher()->addCustomEventListener(
            director->getOpenGLView(), "setLanguage", [this](engine::EventCustom*) { onLanguageChanged(); });
}

QuoteWallSearchPanel::~QuoteWallSearchPanel()
{
    // The listener's callback captures this panel, so it has to go before the panel does.
    if (m_languageListener != nullptr)
        if (engine::DirectorServices* director = engine::getDirectorServices())
            director->getEventDispatcher()->removeEventListener(m_languageListener);
}

QuoteWallSearchPanel* QuoteWallSearchPanel::create(const Size& size)
{
    auto* panel = new QuoteWallSearchPanel();
    // Until autorelease() the panel is owned here alone, so a failed init() is answered with a
    // plain delete.
    if (!panel->init(size)) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

bool QuoteWallSearchPanel::init(const Size& size)
{
    const float s = Quorvan::UIScale;
    if (!PopuPanelBase::initPanel(skin(6), size, false))
        return false;
    m_label = engine::Label::create("", Quorvan::MainFontFile, 14 * s);
    m_label->setAnchorPoint(Vec2(0, 0.5f));
    addChild(m_label);
    m_list = AdvancedQuotePanel::create(skin(7), size.width, size.height - kListInset * s);
    if (m_list == nullptr)
        return false;
    m_list->setAnchorPoint(Vec2(0, 0));
    if (PanelButton* edit = m_list->getEditButton())
        edit->setVisible(false);
    addChild(m_list, 2);
    applySkin();
    return true;
}

void QuoteWallSearchPanel::relayout(float width, float height)
{
    const float s = Quorvan::UIScale;
    setContentSize(Size(width, height));
    m_label->setPosition(20 * s, height - 20 * s);
    // The label is centred 20 points below the top edge and the list takes what is left under the
    // inset: at scale 1 a height of 600 gives the list 550.
    m_list->setPanelSize(width, height - kListInset * s);
}

void QuoteWallSearchPanel::showPanel()
{
    PopuPanelBase::showPanel();
    m_list->showPanel();
}

void QuoteWallSearchPanel::hidePanel()
{
    PopuPanelBase::hidePanel();
    m_list->hidePanel();
}

// ---- searching

void QuoteWallSearchPanel::setSearching(bool on)
{
    const auto step = engine::scheduleSelector(&QuoteWallSearchPanel::searchStep);
    // Comparing with m_searching keeps the step from being scheduled twice or unscheduled when it
    // does not run.
    if (on && !m_searching)
        schedule(step);
    else if (!on && m_searching)
        unschedule(step);
    m_searching = on;
}

void QuoteWallSearchPanel::search(const std::string& text)
{
    std::string upper = text;
    // A byte above 127 can be negative as a plain char, which toupper() does not accept; the cast
    // keeps it in range.
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    // The comparison is made after upper-casing, so "abc" following "ABC" neither restarts a
    // running search nor touches the rows already found.
    if (upper == m_text) {
        if (m_text.empty())
            setSearching(false);
        return;
    }
    m_text = upper;
    setSearching(false);
    if (m_text.empty()) {
        m_count = 0;
        return;
    }
    m_list->getTable()->recycleAllRows();
    if (StockData::getInstance()->getSearchStart(m_cursor))
        setSearching(true);
}

void QuoteWallSearchPanel::searchStep(float)
{
    StockScrollView* table = m_list->getTable();
    bool done = false;
    if (StockData::getInstance()->searchStocks(m_text, m_cursor, table->getSymbols(), done) > 0) {
        table->reloadList();
        // The count is the length of the whole vector, not this slice's hits: 3 rows that grow by
        // 4 read 7.
        m_count = int(table->getSymbols().size());
        showResultText();
    }
    // Checked apart from the hits, because the last slice may end the search without finding
    // anything.
    if (done)
        setSearching(false);
}

void QuoteWallSearchPanel::showResultText()
{
    std::string text = LanguageDataBase::getText("quoteSearchResult");
    fillIn(text, "%d", std::to_string(m_count));
    // The typed text goes in last, so nothing in it is ever taken for a place holder.
    fillIn(text, "%s", m_text);
    m_label->setString(text);
}

void QuoteWallSearchPanel::onLanguageChanged() { showResultText(); }

void QuoteWallSearchPanel::collectCodes(std::vector<std::string>& codes) const { m_list->getSymbols(codes); }

void QuoteWallSearchPanel::applySkin()
{
    tintBackground(skin(6));
    if (m_label != nullptr)
        m_label->setColor(skin(10));
    if (m_list != nullptr)
        m_list->setColor(skin(7));
}
