/*
 * Builds the history popup and switches between its two pages. Both pages are made in init and
 * live as long as the panel; selectTab hides one and shows the other, and a page sends its query
 * when it goes from hidden to shown. Showing the panel selects the first tab, and hiding it hides
 * both pages, so each opening asks for the trades or orders again. The tabs and pages must exist
 * before setPanelSize runs, as it uses them without a check.
 */
#include "Classes/UIModule/TradingArea/BusinessHistoryPanel.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/GeneralModule/LabelTabControl.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/TradingArea/BusinessHistoryLayer.h"
#include "Classes/UIModule/TradingArea/TradingAreaKit.h"
#include "engine/core/Ref.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using TradingAreaKit::scaled;
using TradingAreaKit::skin;

namespace {

constexpr float kTitleHeight = 30;
constexpr float kTabsFromTop = 65;

}  // namespace

BusinessHistoryPanel* BusinessHistoryPanel::create()
{
    auto* panel = new BusinessHistoryPanel();
    return autoreleasedIf(panel, panel->init());
}

bool BusinessHistoryPanel::init()
{
    const Size size(scaled(400), scaled(600));
    if (!initPanel(skin(7), size, false))
        return false;
    setShowType(0);
    setMaskShown(false);
    setAutoClose(false);
    // The panel is placed by its lower left corner, which centerInWindow puts at the origin.
    setAnchorPoint(Vec2::ZERO);
    addCloseButton([this](PanelButton* button) { onClose(button); }, kCloseTag);
    addTitle(Size(size.width, scaled(kTitleHeight)), "viewHistory", true, scaled(14));
    m_tabs = LabelTabControl::create();
    if (m_tabs == nullptr)
        return false;
    // The captions' order fixes the tags: "market_id_1" gets kFirstTabTag and goes with the mode 1
    // page, "market_id_0" gets the next tag and the mode 0 page.
    m_tabs->addTabs({"market_id_1", "market_id_0"}, kFirstTabTag, [this](LangLabelButton* tab) { onTab(tab); },
                    scaled(14));
    m_tabs->setVisible(true);
    addChild(m_tabs, kTabsZOrder);
    // Made before the panel is in the tree: the pages have no owner.
    m_pageMode1 = BusinessHistoryLayer::create(Vec2::ZERO, size, 1);
    m_pageMode0 = BusinessHistoryLayer::create(Vec2::ZERO, size, 0);
    if (m_pageMode1 == nullptr || m_pageMode0 == nullptr)
        return false;
    for (BusinessHistoryLayer* page : {m_pageMode1, m_pageMode0}) {
        addChild(page);
        // Both pages start hidden, so the first selectTab finds its page not shown and makes it
        // choose a list.
        page->hidePage();
    }
    setPanelSize(size.width, size.height);
    applySkin();
    return true;
}

void BusinessHistoryPanel::showPanel()
{
    PopuPanelBase::showPanel();
    if (PanelButton* close = getCloseButton())
        close->setEventsEnabled(true);
    // hidePanel turned the tabs and the close button off; both have to be turned on again before
    // use.
    m_tabs->setTabsEnabled(true);
    selectTab(true);
}

void BusinessHistoryPanel::hidePanel()
{
    PopuPanelBase::hidePanel();
    if (PanelButton* close = getCloseButton())
        close->setEventsEnabled(false);
    m_tabs->setTabsEnabled(false);
    // Hiding both covers whichever tab was selected, and the shown page also closes its order
    // filter.
    m_pageMode1->hidePage();
    m_pageMode0->hidePage();
}

void BusinessHistoryPanel::selectTab(bool first)
{
    m_selectedTab = first ? 1 : 0;
    // The strip counts from 0, so the first tab is index 0 although m_selectedTab holds 1 for it.
    m_tabs->selectTab(first ? 0 : 1);
    BusinessHistoryLayer* shown = first ? m_pageMode1 : m_pageMode0;
    BusinessHistoryLayer* hidden = first ? m_pageMode0 : m_pageMode1;
    // Hide first: the page going away closes the order filter, which must not happen after the new
    // page has come up. Selecting the tab already chosen sends no new query, since its page is
    // still shown.
    hidden->hidePage();
    shown->showPage();
}

void BusinessHistoryPanel::onTab(LangLabelButton* tab)
{
    if (tab == nullptr)
        return;
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    if (tab->getTag() == kFirstTabTag)
        selectTab(true);
    else if (tab->getTag() == kSecondTabTag)
        selectTab(false);
}

void BusinessHistoryPanel::onClose(PanelButton* button)
{
    if (button == nullptr)
        return;
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    if (button->getTag() == kCloseTag)
        hidePanel();
}

void BusinessHistoryPanel::centerInWindow(int /*width*/, int /*height*/)
{
    setPosition(Vec2::ZERO);
}

void BusinessHistoryPanel::setPanelSize(float width, float height)
{
    setContentSize(Size(width, height));
    if (Sprite* line = getTitleLine()) {
        line->setTextureRect(Rect(0, 0, width, scaled(1)));
        line->setPosition(0, height - scaled(kTitleHeight));
    }
    // The tabs sit 65 points below the top, 35 below the title line. Their widths are whole
    // numbers, hence the cast.
    m_tabs->setPosition(0, height - scaled(kTabsFromTop));
    m_tabs->layoutEvenlySized(int(width));
    m_pageMode1->setPageSize(width, height);
    m_pageMode0->setPageSize(width, height);
}

void BusinessHistoryPanel::setPagesColorInverted(bool inverted)
{
    m_pageMode1->setColorInverted(inverted);
    m_pageMode0->setColorInverted(inverted);
}

void BusinessHistoryPanel::refreshIfVisible()
{
    if (!isVisible())
        return;
    // The hidden page is refreshed as well, whichever tab is selected.
    m_pageMode1->refreshCurrentList();
    m_pageMode0->refreshCurrentList();
}

void BusinessHistoryPanel::applySkin()
{
    PopuPanelBase::applySkin();
    // The check lets a skin change come before init has made the tabs.
    if (m_tabs != nullptr)
        m_tabs->setTabColors(skin(10), SkinDataBase::getInstance()->getCurSkinColor());
}
