/*
 * Keeps a row of text tabs, one selection and the thin lines between the tabs. The order of m_tabs
 * ties everything together: selection, placing and separators all go by index. addTabs comes
 * first, as the layouts work on the tabs that exist. Separators get their size and place only from
 * a layout, so one has to run after setSeparatorsVisible has made them.
 */
#include "Classes/UIModule/GeneralModule/LabelTabControl.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"

using namespace engine;

namespace {

constexpr int kTabZ = 20;
constexpr int kSeparatorZ = 21;
constexpr int kSelectionSlot = 0;
constexpr int kTextSlot = 5;
constexpr int kLineSlot = 11;

float scaled(float points)
{
    return points * Quorvan::UIScale;
}

}  // namespace

LabelTabControl* LabelTabControl::create()
{
    auto* strip = new LabelTabControl();
    return autoreleasedIf(strip, strip->init());
}

bool LabelTabControl::init()
{
    if (!Sprite::init())
        return false;
    setOpacity(0);
    setAnchorPoint(Vec2::ZERO);
    return true;
}

void LabelTabControl::addTabs(const std::vector<std::string>& keys, int firstTag,
                              const LangLabelButton::Callback& callback, float fontSize)
{
    const float size = fontSize == 0 ? scaled(14) : fontSize;
    for (const std::string& key : keys) {
        LangLabelButton* tab = LangLabelButton::create(key, size, true, true);
        if (!tab)
            continue;
        tab->clickCallback = callback;
        tab->setAnchorPoint(Vec2::ZERO);
        // Counts the tabs made so far, not the keys: with first tag 10, if the second of three
        // keys yields no tab, the third key gets tag 11. Tags therefore stay without holes.
        tab->setTag(firstTag + int(m_tabs.size()));
        addChild(tab, kTabZ);
        tab->setIndicatorWidth(int(scaled(50)));
        m_tabs.push_back(tab);
    }
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    setTabColors(skin[kTextSlot], skin);
    layoutTabs(int(scaled(20)), int(scaled(5)));
}

void LabelTabControl::selectTab(int index)
{
    if (index < 0 || index >= int(m_tabs.size()))
        return;
    // Choosing the selected tab again also unchecks and rechecks it. setTabColors needs this,
    // because setChecked does nothing when the state is unchanged.
    if (m_selectedTab >= 0 && m_selectedTab < int(m_tabs.size()))
        m_tabs[m_selectedTab]->setChecked(false);
    m_tabs[index]->setChecked(true);
    m_selectedTab = index;
}

void LabelTabControl::layoutTabs(int startX, int gap)
{
    if (gap == 0)
        gap = int(scaled(5));
    const float y = scaled(10);
    // With start 20, gap 5 and tabs 40 wide, the tabs land at 20, 85 and 150.
    float x = float(startX);
    for (LangLabelButton* tab : m_tabs) {
        tab->setPosition(x, y);
        // The start is added to every step, not only to the first tab.
        x = float(startX + int(x + tab->getBoundingBox().size.width + float(gap)));
    }
    layoutSeparators(startX, 0);
}

int LabelTabControl::placeInShares(int startX, int totalWidth, const Vec2& anchor, bool centred)
{
    if (m_tabs.empty())
        return 0;
    // Whole-number division leaves the remainder free at the right: width 100 with three tabs
    // gives shares of 33 and centres at 16, 49 and 82. The empty check above keeps the divisor
    // from being zero.
    const int share = totalWidth / int(m_tabs.size());
    for (size_t i = 0; i < m_tabs.size(); ++i) {
        m_tabs[i]->setAnchorPoint(anchor);
        m_tabs[i]->setPosition(float(startX + int(i) * share + (centred ? share / 2 : 0)), scaled(10));
    }
    return share;
}

void LabelTabControl::layoutEvenly(int totalWidth)
{
    const int share = placeInShares(0, totalWidth, Vec2(0.5f, 0), true);
    layoutSeparators(0, share);
}

void LabelTabControl::layoutEvenlySized(int totalWidth)
{
    const int share = placeInShares(0, totalWidth, Vec2(0.5f, 0), true);
    for (LangLabelButton* tab : m_tabs) {
        tab->setIndicatorWidth(share);
        tab->showIndicator();
    }
    layoutSeparators(0, share);
}

void LabelTabControl::layoutFrom(int startX, int totalWidth)
{
    const int share = placeInShares(startX, totalWidth, Vec2::ZERO, false);
    for (LangLabelButton* tab : m_tabs) {
        tab->setIndicatorWidth(share);
        // Comes before showIndicator, which takes the bar's visibility from the enabled flag, and
        // after setIndicatorWidth, which resizes only an enabled bar.
        tab->enableIndicator(false);
        tab->showIndicator();
    }
    layoutSeparators(0, share);
}

void LabelTabControl::setTabsEnabled(bool enabled)
{
    for (LangLabelButton* tab : m_tabs) {
        tab->setTouchEnabled(enabled);
        tab->setMouseEnabled(enabled);
    }
}

void LabelTabControl::setIndicatorWidth(int width)
{
    for (LangLabelButton* tab : m_tabs)
        tab->setIndicatorWidth(width);
}

void LabelTabControl::setTabColors(const Color3B& textColour, const SkinColorRecord& skin)
{
    for (LangLabelButton* tab : m_tabs) {
        tab->setTextColor(textColour, skin[kSelectionSlot]);
        tab->setIndicatorColors(skin[kLineSlot], skin[kSelectionSlot]);
    }
    for (Sprite* separator : m_separators)
        separator->setColor(skin[kLineSlot]);
    // setTextColor has just painted every caption in its normal colour, so the chosen tab is
    // selected anew to get its hover colour back. With nothing selected the index is -1 and
    // selectTab ignores it.
    selectTab(m_selectedTab);
}

void LabelTabControl::setSeparatorsVisible(bool shown)
{
    if (!m_separators.empty()) {
        for (Sprite* separator : m_separators)
            separator->setVisible(shown);
        return;
    }
    if (!shown || m_tabs.size() < 2)
        return;
    const Color3B colour = SkinDataBase::getInstance()->getCurSkinColor()[kLineSlot];
    for (size_t i = 1; i < m_tabs.size(); ++i) {
        Sprite* separator = Sprite::create();
        separator->setAnchorPoint(Vec2(0.5f, 0));
        separator->setColor(colour);
        addChild(separator, kSeparatorZ);
        m_separators.push_back(separator);
    }
}

void LabelTabControl::layoutSeparators(int startX, int step)
{
    // Needs exactly one separator fewer than tabs. Before the first showing, or when tabs were
    // added after it, the counts differ and nothing is moved.
    if (m_tabs.empty() || m_separators.size() + 1 != m_tabs.size())
        return;
    const float height = m_tabs[0]->getBoundingBox().size.height;
    const float y = float(m_tabs[0]->getIndicatorGap());
    for (size_t i = 0; i < m_separators.size(); ++i) {
        // A step of 33 from start 0 puts the lines at 33 and 66. Without a step the line goes to
        // position plus width, which is the tab's right edge only while tabs are anchored at their
        // left.
        const float x = step == 0 ? m_tabs[i]->getPositionX() + m_tabs[i]->getContentSize().width
                                  : float(startX + int(i + 1) * step);
        m_separators[i]->setTextureRect(Rect(0, 0, scaled(1), height));
        m_separators[i]->setPosition(x, y);
    }
}
