/*
 * Builds and runs a drop-down list of captioned rows, here two rows captioned by language key.
 * init stores the row callback and creates the list, then calls the virtual buildList, which
 * appends rows through addRow; a pressed row calls the stored callback directly. Showing turns the
 * list's input on, resets its scroll position and replays a staggered entrance, and hiding turns
 * the input off again. The list and the callback must both be in place before rows are added.
 */
#include "Classes/UIModule/Transaction/PaperWorkSelectPanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/FadeTo.h"
#include "engine/scene/Label.h"
#include "engine/scene/ScaleTo.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Spawn.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cstdio>

using namespace engine;

namespace {

constexpr float kFontSize = 14;
constexpr int kTextSkinColour = 5;
constexpr int kLineSkinColour = 7;
constexpr float kEntranceDelay = 0.03f;
constexpr float kEntranceStep = 0.15f;
constexpr float kSettleStep = 0.1f;

}  // namespace

PaperWorkSelectPanel* PaperWorkSelectPanel::create(const Color3B& colour, const Size& size,
                                                   const RowCallback& callback)
{
    auto* panel = new PaperWorkSelectPanel();
    return autoreleasedIf(panel, panel->init(colour, size, callback));
}

bool PaperWorkSelectPanel::init(const Color3B& colour, const Size& size, const RowCallback& callback)
{
    if (!initPanel(colour, size, false))
        return false;
    // Stored before buildList runs, because addRow hands it to each row as the row is made; a
    // callback set later would not reach existing rows.
    m_rowCallback = callback;
    setOpacity(0);
    addShadowFrame();
    m_list = MyScrollView::create(size, unsigned(kRowHeight));
    if (m_list == nullptr)
        return false;
    m_list->setDirection(MyScrollView::Direction::VERTICAL);
    m_list->setItemSize(Size(size.width, kRowHeight));
    m_list->setPosition(0, 0);
    m_list->createScrollBar("slider.png", Size(4, 35));
    addChild(m_list, 1);
    buildList();
    m_list->relayout(false);
    m_list->setContentOffset(Vec2(0, m_list->minContainerOffset().y), false);
    applySkin();
    return true;
}

void PaperWorkSelectPanel::addRow(const std::string& label, bool keyed, const std::string& text)
{
    const float width = getContentSize().width;
    ScrollViewItem* row = ScrollViewItem::createWithColor(Size(width, kRowHeight), SkinDataBase::getCurColor(7));
    if (row == nullptr)
        return;
    // The index is taken before the row is appended, so the first row gets tag 0 and the second
    // tag 1.
    row->setTag(int(m_list->getItems().size()));
    row->setClickCallback(m_rowCallback);
    row->useSkinHighlight();
    row->setText(text);
    Label* caption = keyed ? LangLabelTTF::create(label, Quorvan::MainFontFile, kFontSize)
                           : Label::create(label, Quorvan::MainFontFile, kFontSize);
    if (caption != nullptr) {
        caption->setColor(SkinDataBase::getCurColor(kTextSkinColour));
        caption->setAnchorPoint(Vec2(0.5f, 0.5f));
        caption->setPosition(width / 2, kRowHeight / 2);
        row->addChild(caption, 1, kLabelTag);
    }
    Sprite* line = Sprite::create();
    line->setTextureRect(Rect(0, 0, width, 1));
    line->setAnchorPoint(Vec2::ZERO);
    line->setColor(SkinDataBase::getCurColor(kLineSkinColour));
    row->addChild(line, 1, kLineTag);
    m_list->addItem(row);
}

void PaperWorkSelectPanel::buildList()
{
    char key[32];
    for (int i = 0; i < 2; ++i) {
        std::snprintf(key, sizeof key, "PaperWork_%d", i);
        addRow(key, true, "");
    }
}

void PaperWorkSelectPanel::showPanel()
{
    PopuPanelBase::showPanel();
    m_list->setTouchEnabled(true);
    m_list->setMouseEnabled(true);
    m_list->setContentOffset(Vec2(0, m_list->minContainerOffset().y), false);
    playEntrance();
}

void PaperWorkSelectPanel::hidePanel()
{
    PopuPanelBase::hidePanel();
    m_list->setTouchEnabled(false);
    m_list->setMouseEnabled(false);
}

void PaperWorkSelectPanel::centerInWindow(int /*width*/, int /*height*/)
{
    // Goes through hidePanel so that the list's touch and mouse input are switched off as well.
    hidePanel();
}

// Staggers the rows by their place. With five rows running downwards, the last waits 4 x 0.03 =
// 0.12 s, fades in and grows to 1.2 in 0.15 s, then settles at 1.0 in 0.1 s, so it ends at 0.37 s.
// Running upwards, row 0 gets place 5 - 1 - 0 = 4 and starts last. Rows past kEntranceRows are
// left as they are.
void PaperWorkSelectPanel::playEntrance()
{
    const std::vector<ScrollViewItem*>& rows = m_list->getItems();
    const int count = std::min(int(rows.size()), kEntranceRows);
    for (int i = 0; i < count; ++i) {
        const int place = m_topDown ? i : count - 1 - i;
        ScrollViewItem* row = rows[size_t(i)];
        // Reopening during an entrance would otherwise leave the old actions changing opacity and
        // scale alongside the new ones.
        row->stopAllActions();
        row->setOpacity(0);
        row->setScale(0.8f);
        row->runAction(Sequence::create(
            DelayTime::create(kEntranceDelay * float(place)),
            Spawn::create(FadeTo::create(kEntranceStep, 250),
                          Sequence::create(ScaleTo::create(kEntranceStep, 1.2f), ScaleTo::create(kSettleStep, 1.0f))),
            nullptr));
    }
}
