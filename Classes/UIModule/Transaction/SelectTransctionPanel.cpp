/*
 * Fills a popup with a list of two pressable rows and hands a pressed row to the caller's
 * callback, where the row's tag, 0 or 1, tells the choice. init builds the list through addList,
 * which subclasses can use for lists of their own. showPanel turns the list's input on and returns
 * it to its top, and hidePanel turns the input off and schedules the panel's removal from its
 * parent.
 */
#include "Classes/UIModule/Transaction/SelectTransctionPanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Sequence.h"

using namespace engine;

namespace {

constexpr float kFontSize = 14;
constexpr int kRowSkinColour = 7;
constexpr int kTextSkinColour = 5;
const char* const kKindKeys[] = {"transactionTitle_13", "transactionTitle_14"};

}  // namespace

SelectTransctionPanel* SelectTransctionPanel::s_instance = nullptr;

// Subclasses run this constructor too, so the instance pointer here may be a derived panel.
SelectTransctionPanel::SelectTransctionPanel()
{
    s_instance = this;
}

SelectTransctionPanel::~SelectTransctionPanel()
{
    // A newer panel may already have taken the pointer when an older one dies, so the older one
    // must leave it alone.
    if (s_instance == this)
        s_instance = nullptr;
}

SelectTransctionPanel* SelectTransctionPanel::create(const Color3B& colour, const Size& size,
                                                     const RowCallback& callback)
{
    auto* panel = new SelectTransctionPanel();
    return autoreleasedIf(panel, panel->init(colour, size, callback));
}

MyScrollView* SelectTransctionPanel::addList(MyScrollView* list, const Vec2& position, float rowHeight)
{
    // The null check lets a caller pass a create call straight in and test one result.
    if (list == nullptr)
        return nullptr;
    list->setDirection(MyScrollView::Direction::VERTICAL);
    list->setItemSize(Size(list->getViewSize().width, rowHeight));
    list->setPosition(position);
    list->createScrollBar("slider.png", Size(4, 35));
    addChild(list, 1);
    return list;
}

bool SelectTransctionPanel::init(const Color3B& colour, const Size& size, const RowCallback& callback)
{
    if (!initPanel(colour, size, false))
        return false;
    addShadowFrame();
    setSwallowMode(kSwallowAll);
    m_list = addList(MyScrollView::create(size, unsigned(kRowHeight)), Vec2::ZERO, kRowHeight);
    if (m_list == nullptr)
        return false;
    for (int tag = 0; tag < 2; ++tag) {
        ScrollViewItem* row = ScrollViewItem::createWithColor(Size(size.width, kRowHeight),
                                                              SkinDataBase::getCurColor(kRowSkinColour));
        if (row == nullptr)
            return false;
        // The list stacks rows by their left edge.
        row->setAnchorPoint(Vec2(0, 0.5f));
        // The tag is also the index into kKindKeys, so the row that reports 1 carries
        // transactionTitle_14.
        row->setTag(tag);
        row->setText(kKindKeys[tag]);
        row->setClickCallback(callback);
        row->useSkinHighlight();
        if (LangLabelTTF* caption = LangLabelTTF::create(kKindKeys[tag], Quorvan::MainFontFile, kFontSize)) {
            caption->setColor(SkinDataBase::getCurColor(kTextSkinColour));
            caption->setAnchorPoint(Vec2(0.5f, 0.5f));
            caption->setPosition(size.width / 2, kRowHeight / 2);
            row->addChild(caption, 1);
        }
        m_list->addItem(row);
    }
    // Lay the rows out first: the offset below is taken from the laid-out content and brings the
    // list to its top.
    m_list->relayout(false);
    m_list->setContentOffset(Vec2(0, m_list->minContainerOffset().y), false);
    return true;
}

void SelectTransctionPanel::showPanel()
{
    PopuPanelBase::showPanel();
    m_list->setTouchEnabled(true);
    m_list->setMouseEnabled(true);
    m_list->setContentOffset(Vec2(0, m_list->minContainerOffset().y), false);
}

void SelectTransctionPanel::hidePanel()
{
    PopuPanelBase::hidePanel();
    m_list->setTouchEnabled(false);
    m_list->setMouseEnabled(false);
    // Gone a frame later, never inside the handler that hid it.
    if (!isPopupGone(this) && getParent() != nullptr)
        runAction(Sequence::create(DelayTime::create(0), RemoveSelf::create()));
}
