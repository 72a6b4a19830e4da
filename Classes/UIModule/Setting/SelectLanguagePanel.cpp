/*
 * Builds a drop-down list with a row for each interface language and passes a press on a row to
 * the callback given at creation; the language itself is not changed here. init() makes the list,
 * fills it and scrolls it to its top, while showPanel() and hidePanel() switch the list's input
 * together with the panel. applySkin() finds the parts of each row by name and tag, so it depends
 * on how the rows are composed.
 */
#include "Classes/UIModule/Setting/SelectLanguagePanel.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/LangData.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/UIModule/GeneralModule/RowBuilder.h"
#include "Classes/UIModule/GeneralModule/RowTags.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/core/Ref.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr float kRowHeight = 45;
constexpr float kSliderWidth = 4;
constexpr float kSliderHeight = 35;

}  // namespace

SelectLanguagePanel* SelectLanguagePanel::create(const Color3B& colour, const Size& size,
                                                 const MyScrollView::RowCallback& callback)
{
    auto* picker = new SelectLanguagePanel();
    return autoreleasedIf(picker, picker->init(colour, size, callback));
}

const char* SelectLanguagePanel::imageOf(int language)
{
    // The result serves both as a row's picture here and as the sprite frame name of the settings
    // dialog's language button.
    if (language == LanguageDataBase::kChinese)
        return "Beijing.png";
    if (language == LanguageDataBase::kEnglish)
        return "Newyork.png";
    return "";
}

bool SelectLanguagePanel::init(const Color3B& colour, const Size& size, const MyScrollView::RowCallback& callback)
{
    if (!initPanel(colour, size, false))
        return false;
    const float s = Quorvan::UIScale;
    getBackground()->setOpacity(0);
    addShadowFrame();
    // The row height is cut to a whole number, and setItemSize() below uses the same cut so that
    // the two agree: at scale 1.5, 67.5 becomes 67.
    m_languageList = MyScrollView::create(size, unsigned(int(kRowHeight * s)));
    if (m_languageList == nullptr)
        return false;
    m_languageList->setDirection(MyScrollView::Direction::VERTICAL);
    m_languageList->setItemSize(Size(size.width, float(int(kRowHeight * s))));
    m_languageList->setAnchorPoint(Vec2::ZERO);
    m_languageList->setPosition(0, 0);
    m_languageList->createScrollBar("slider.png", Size(kSliderWidth * s, kSliderHeight * s));
    addChild(m_languageList);
    const LangData* names = LanguageDataBase::getLangData("language", false);
    if (names == nullptr) {
        APPLOG(applog::LOG_LEVEL_INFO, "get lang data failed: [language]");
        names = LanguageDataBase::getLangData(LanguageDataBase::kDefaultKey, false);
    }
    if (names != nullptr) {
        RowBuilder rows(m_languageList);
        // The loop's index is the row's number, the position of the name in the entry and the key
        // to the picture, so all three must keep the same order.
        for (int language = 0; language < kLanguages; ++language)
            if (rows.addIconItem(language, names->getTextByIndex(language), imageOf(language), callback) == nullptr)
                return false;
    }
    m_languageList->relayout(false);
    // The smallest offset is read after relayout(), which has placed the rows by then, and it
    // brings the first row into view.
    m_languageList->setContentOffset(Vec2(0, m_languageList->minContainerOffset().y), false);
    applySkin();
    return true;
}

void SelectLanguagePanel::showPanel()
{
    PopuPanelBase::showPanel();
    m_languageList->setTouchEnabled(true);
    m_languageList->setMouseEnabled(true);
}

void SelectLanguagePanel::hidePanel()
{
    PopuPanelBase::hidePanel();
    m_languageList->setTouchEnabled(false);
    m_languageList->setMouseEnabled(false);
}

void SelectLanguagePanel::applySkin()
{
    PopuPanelBase::applySkin();
    tintBackground(SkinDataBase::getCurColor(7));
    // init() ends by calling this, and a later skin change takes the same way; without a list only
    // the background is coloured.
    if (m_languageList == nullptr)
        return;
    for (ScrollViewItem* row : m_languageList->getItems()) {
        // The label hangs below the icon node, not directly below the row; a row lacking either is
        // passed over.
        if (Node* icon = row->getChildByName("Icon"))
            if (Node* label = icon->getChildByTag(RowTag::MainLabel))
                label->setColor(SkinDataBase::getCurColor(3));
        if (Node* line = row->getChildByTag(RowTag::BottomLine))
            line->setColor(SkinDataBase::getCurColor(7));
    }
}
