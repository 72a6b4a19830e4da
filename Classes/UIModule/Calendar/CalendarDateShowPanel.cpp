/*
 * Puts one extra button under the month grid of the base panel and turns its click into a chosen
 * date. initPicker needs the base panel set up first, then makes the button with its caption and
 * colours both through applySkin. A click reaches onButton, which changes the selected day in the
 * shared CalendarData store before deliverDate passes it on.
 */
#include "Classes/UIModule/Calendar/CalendarDateShowPanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/CalendarData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "engine/core/Ref.h"

using namespace engine;

namespace {

constexpr int kCaptionZ = 5;

}  // namespace

CalendarDateShowPanel* CalendarDateShowPanel::create(const Color3B& colour, const Size& size)
{
    auto* picker = new CalendarDateShowPanel();
    return autoreleasedIf(picker, picker->initPicker(colour, size));
}

bool CalendarDateShowPanel::initPicker(const Color3B& colour, const Size& size)
{
    if (!DateShowPanel::initPanel(colour, size, false))
        return false;
    const float s = Quorvan::UIScale;
    m_backToday = PanelButton::createWithSize("whiteFrame.png", "whiteFrame.png", Size(100 * s, 35 * s));
    // Without the button the whole picker fails and create answers null, while a caption that
    // cannot be made just leaves the button blank.
    if (m_backToday == nullptr)
        return false;
    m_backToday->clickCallback = [this](PanelButton* button) { onButton(button); };
    m_backToday->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_backToday->setPosition(size.width * 0.5f, 35 * s);
    m_backToday->setTag(kBackTodayTag);
    addChild(m_backToday);
    if (LangLabelTTF* caption = LangLabelTTF::create("backToday", Quorvan::MainFontFile, 14 * s)) {
        // The caption is a child of the button, so half the button's own size centres it: a 100 by
        // 35 button puts it at 50, 17.5.
        const Size button = m_backToday->getContentSize();
        caption->setPosition(button.width / 2, button.height / 2);
        caption->setTag(kCaptionTag);
        m_backToday->addChild(caption, kCaptionZ);
    }
    // Runs last because it finds the button by its pointer and the caption by its tag, so both
    // must exist to be coloured.
    applySkin();
    return true;
}

void CalendarDateShowPanel::onButton(PanelButton* sender)
{
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    if (sender == nullptr || sender->getTag() != kBackTodayTag)
        return;
    // The store must hold today before deliverDate runs, or the old selection would be handed on.
    CalendarData::getInstance()->setToday();
    deliverDate();
}

void CalendarDateShowPanel::applySkin()
{
    DateShowPanel::applySkin();
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    tintBackground(skin[7]);
    // The pointer is null until initPicker has made the button, so a skin applied earlier stops
    // after the background.
    if (m_backToday == nullptr)
        return;
    m_backToday->setNormalImageColor(skin[4]);
    m_backToday->setSelectedImageColor(skin[4]);
    if (Node* caption = m_backToday->getChildByTag(kCaptionTag))
        caption->setColor(skin[5]);
}
