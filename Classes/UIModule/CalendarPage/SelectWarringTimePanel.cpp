/*
 * Lists the lead times for a reminder as a column of buttons and writes the chosen one to two
 * stores. The tag of a button is its index in kLeadSeconds, and that index is all that links a
 * press to a time. open must come before a choice, since onChoice works on the id, time and text
 * that it keeps. From there onChoice updates the favourites, then the calendar store, has the open
 * pages redraw the item, and hides the panel.
 */
#include "Classes/UIModule/CalendarPage/SelectWarringTimePanel.h"

#include "Classes/Common/DateTimeText.h"
#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/CalendarData.h"
#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/CalendarPage/CalendarPages.h"
#include "Classes/UIModule/CalendarPage/CalendarView.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/WorldScene.h"
#include "engine/director/Director.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Sequence.h"

#include <string>

using namespace engine;

namespace {

float s() { return Quorvan::UIScale; }

}  // namespace

SelectWarringTimePanel* SelectWarringTimePanel::create()
{
    auto* panel = new SelectWarringTimePanel();
    // The panel is not autoreleased yet at this point, so a failed setup has to delete it by hand.
    if (!panel->initPicker()) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

bool SelectWarringTimePanel::initPicker()
{
    const Size size(320 * s(), (350 + 30) * s());
    if (!PopuPanelBase::initPanel(SkinDataBase::getCurColor(7), size, true))
        return false;
    addShadowFrame();
    setSwallowMode(kSwallowAll);
    setAutoClose(true);
    setDraggable(true);
    addTitle(Size(size.width, 30 * s()), "warnningTime", true, 14 * s());
    addCloseButton([this](PanelButton* sender) { onChoice(sender); }, kCloseTag);
    for (int k = 0; k < int(kLeadSeconds.size()); ++k) {
        PanelButton* button =
            PanelButton::createWithSize("whiteFrame.png", "whiteFrame.png", Size(200 * s(), 30 * s()));
        if (button == nullptr)
            return false;
        button->clickCallback = [this](PanelButton* sender) { onChoice(sender); };
        button->setTag(k);
        button->setAnchorPoint(Vec2(0.5f, 0.5f));
        // Button centres start 65 units below the top edge and go down in steps of 46. The last
        // one, k = 6, sits at 65 + 276 = 341 of the 380 units, which leaves 24 units under its
        // lower edge.
        button->setPosition(size.width * 0.5f, size.height - float(46 * k) * s() - 65 * s());
        button->setNormalImageColor(SkinDataBase::getCurColor(8));
        button->setSelectedImageColor(SkinDataBase::getCurColor(8));
        // A caption that cannot be made is left out and the button still works, while a missing
        // button fails the whole panel.
        if (LangLabelTTF* caption =
                LangLabelTTF::create("warnningTime" + std::to_string(k), Quorvan::MainFontFile, 14 * s())) {
            caption->setColor(SkinDataBase::getCurColor(5));
            caption->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
            button->addChild(caption, 10);
        }
        addChild(button, 2);
        m_buttons.push_back(button);
    }
    applySkin();
    return true;
}

void SelectWarringTimePanel::open(int id, int64_t time, const std::string& text)
{
    m_id = id;
    // Shifted once here, so the reminder time worked out in onChoice is on the same clock as the
    // time the stores keep.
    m_time = time + kChinaTimeOffset;
    m_text = text;
    showPanel();
}

void SelectWarringTimePanel::onChoice(PanelButton* sender)
{
    // A null sender counts as the close button. Its tag, 999, lies outside the indexes 0 to 6, so
    // the panel just hides and no store is touched.
    const int tag = sender != nullptr ? sender->getTag() : kCloseTag;
    if (tag >= 0 && tag < int(kLeadSeconds.size())) {
        CalendarData* store = CalendarData::getInstance();
        // Zero stands for no reminder. Tag 3 gives the item's time less 900 seconds, a quarter of
        // an hour before it.
        const int64_t remindAt = tag == 0 ? 0 : m_time - kLeadSeconds[size_t(tag)];
        if (tag == 0)
            FavoritesData::getInstance()->removeCalenderWarring(m_id);
        else
            FavoritesData::getInstance()->addCalenderWarring(m_id, uint32_t(m_time), uint32_t(kLeadSeconds[size_t(tag)]),
                                                             m_text);
        // The id is tried as a data item first and as an event only if that returns false, so just
        // one kind of row is redrawn on each page.
        if (store->setDataRemindTime(m_id, remindAt)) {
            for (CalendarView* page : CalendarPages::getInstance()->pages())
                page->refreshDataItem(m_id);
        } else if (store->setEventRemindTime(m_id, remindAt)) {
            for (CalendarView* page : CalendarPages::getInstance()->pages())
                page->refreshEventItem(m_id);
        }
    }
    hidePanel();
}

void SelectWarringTimePanel::showPanel()
{
    const Size window = Director::getInstance()->getWinSizeForView(getGLView());
    centerInWindow(int(window.width), int(window.height));
    PopuPanelBase::showPanel();
}

void SelectWarringTimePanel::centerInWindow(int width, int height)
{
    // Integer halves keep the panel on a whole coordinate: a width of 1001 gives 500.
    setPosition(float(width / 2), float(height / 2));
}

void SelectWarringTimePanel::hidePanel()
{
    PopuPanelBase::hidePanel();
    // The removal waits for the action to run because hidePanel is reached from the click callback
    // of a child button, which must not be destroyed while that callback is still running.
    runAction(Sequence::create(DelayTime::create(0), CallFunc::create([this] { removeFromParent(); }), nullptr));
}
