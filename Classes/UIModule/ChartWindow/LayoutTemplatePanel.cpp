/*
 * Sets up and runs what popups on layout templates have in common. initLayoutPanel lays out the
 * panel once but adds no rows; fillList then turns the templates held by SettingData into rows,
 * and a row's close button goes through onRowClosed to remove the template and its row. fillList,
 * getRowNames, scrollListToTop and hidePanel use m_list unchecked, so initLayoutPanel must have
 * succeeded before them. Labels made here are gathered in m_labels, which applySkin walks to
 * recolour them.
 */
#include "Classes/UIModule/ChartWindow/LayoutTemplatePanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/GeneralModule/InputPopupButtons.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/RowBuilder.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/core/DirectorServices.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Sprite.h"

#include <cmath>

using namespace engine;

namespace {

constexpr float kTitleHeight = 30;
constexpr float kBottomWidth = 96;
constexpr float kBottomHeight = 32;
// The list area leaves this much of the panel's height, the list a little
// more; both 20 and 100 points narrower than the panel.
constexpr float kAreaMargin = 165;
constexpr float kListMargin = 195;
constexpr float kBarWidth = 4;
constexpr float kBarHeight = 35;

}  // namespace

bool LayoutTemplatePanel::initLayoutPanel(const Color3B& colour, const Size& requested, const Layout& layout,
                                          bool clickableRows)
{
    const float s = Quorvan::UIScale;
    Size size = requested;
    // A low window takes the popup 40 points shorter than itself.
    if (DirectorServices* director = getDirectorServices()) {
        // A height of zero or less counts as unknown and leaves the requested size. At scale 1 a
        // request of 600 in a window of 620 becomes 580, while from 640 upward it stays 600.
        const float window = director->getWinSizeForView(nullptr).height;
        if (window > 0 && window < size.height + kWindowMargin * s)
            size.height = window - kWindowMargin * s;
    }
    if (!initPanel(colour, size, true))
        return false;
    // Stored because the rows are made later: fillList reads it to decide whether they get a click
    // callback.
    m_clickableRows = clickableRows;
    addTitle(Size(size.width, kTitleHeight * s), layout.titleKey, true, kFontSize * s);
    if (addCloseButton([this](PanelButton* button) { onButton(button); }, kClose) == nullptr)
        return false;

    m_area = Sprite::create();
    // At scale 1 a panel of 400 x 500 gets an area of 380 x 335 and a list of 300 x 305.
    m_area->setTextureRect(Rect(0, 0, size.width - 20 * s, size.height - kAreaMargin * s));
    m_area->setAnchorPoint(Vec2::ZERO);
    m_area->setPosition(layout.area.x * s, layout.area.y * s);
    addChild(m_area, 0, kAreaTag);

    // The row height is cut to whole units, so 46 points at scale 1.25 give 57, not 57.5.
    // setItemSize below takes the same cut value; change both together.
    m_list = MyScrollView::create(Size(size.width - 100 * s, size.height - kListMargin * s),
                                  unsigned(std::trunc(kRowHeight * s)));
    if (m_list == nullptr)
        return false;
    m_list->setDirection(MyScrollView::Direction::VERTICAL);
    m_list->setItemSize(Size(size.width - 100 * s, std::trunc(kRowHeight * s)));
    m_list->createScrollBar("slider.png", Size(kBarWidth * s, kBarHeight * s));
    m_list->setAnchorPoint(Vec2::ZERO);
    m_list->setPosition(layout.list.x * s, layout.list.y * s);
    m_list->setMouseEnabled(true);
    addChild(m_list, 1);

    LangLabelTTF* caption = nullptr;
    m_bottomButton = InputPopupButtons::createSized(this, kBottom, Vec2(), Size(kBottomWidth * s, kBottomHeight * s),
                                                    layout.bottomKey, [this](PanelButton* button) { onButton(button); },
                                                    &caption);
    if (m_bottomButton == nullptr)
        return false;
    m_bottomButton->setAnchorPoint(Vec2(1, 0.5f));
    m_bottomButton->setPosition(layout.bottomButton.x * s, layout.bottomButton.y * s);
    // The button's caption joins the labels so that applySkin recolours it with them.
    m_labels.push_back(caption);
    return true;
}

// Returns null and adds nothing when the label cannot be made. The colour is set at once, so a
// caption added after a skin pass already looks right. m_labels holds plain pointers: a caption
// taken out of its parent would leave a dangling entry.
LangLabelTTF* LayoutTemplatePanel::addCaption(Node* parent, const std::string& key, const Vec2& position,
                                              const Vec2& anchor)
{
    LangLabelTTF* label = LangLabelTTF::create(key, Quorvan::MainFontFile, kFontSize * Quorvan::UIScale);
    if (label == nullptr)
        return nullptr;
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    label->setColor(SkinDataBase::getCurColor(5));
    parent->addChild(label, 1);
    m_labels.push_back(label);
    return label;
}

void LayoutTemplatePanel::fillList()
{
    m_list->refreshView();
    RowBuilder rows(m_list);
    const std::vector<ChartLayoutTemplate>& templates = SettingData::getInstance()->getWindowTemplates();
    const float font = kFontSize * Quorvan::UIScale;
    // Walked backwards: templates stored as A, B, C give the rows C, B, A.
    for (auto record = templates.rbegin(); record != templates.rend(); ++record) {
        // Copied into the callback by value, because the record can be gone from the settings by
        // the time the row is closed.
        const std::string name = record->code;
        auto close = [this, name](PanelButton* button) {
            // The row is found as the button's parent. With no button, or a parent of another
            // type, onRowClosed gets null and removes just the template.
            onRowClosed(name, button != nullptr ? dynamic_cast<ScrollViewItem*>(button->getParent()) : nullptr);
        };
        ScrollViewItem* row =
            m_clickableRows
                ? rows.addCloseableItemWithCallback(name, close, [this](ScrollViewItem* item) { onRowClicked(item); },
                                                    font)
                : rows.addCloseableItem(name, close, font);
        // getRowNames reads this text back as the template's name, so it must stay the plain name.
        if (row != nullptr)
            row->setText(name);
    }
    m_list->relayout(false);
    scrollListToTop();
}

void LayoutTemplatePanel::scrollListToTop()
{
    // The top of the list is at the container's lowest y offset, not at zero; the move is made
    // without animation.
    m_list->setContentOffset(Vec2(0, m_list->minContainerOffset().y), false);
}

std::vector<std::string> LayoutTemplatePanel::getRowNames() const
{
    std::vector<std::string> names;
    for (ScrollViewItem* row : m_list->getItems())
        names.push_back(row->getText());
    return names;
}

void LayoutTemplatePanel::onRowClosed(const std::string& name, ScrollViewItem* row)
{
    // The settings go first: when they refuse the removal the row stays, so the list keeps
    // matching them.
    if (!SettingData::getInstance()->removeWindowTemplate(name))
        return;
    if (row != nullptr) {
        // The row's own close button is running: the row outlives this frame.
        row->retain();
        m_list->removeItem(row);
        // Gives back the reference taken above, but not before the autorelease pool is drained,
        // when the button's callback has returned.
        row->autorelease();
    }
    scrollListToTop();
}

void LayoutTemplatePanel::hidePanel()
{
    PopuPanelBase::hidePanel();
    // The popup can stay in the scene for a moment after this call, and its rows must not take
    // input meanwhile.
    m_list->setTouchEnabled(false);
    // The removal runs as an action and not directly, since hidePanel may be called from a
    // callback of one of the popup's own buttons. An animated hide gets no removal from here.
    if (!isHideAnimated())
        runAction(Sequence::createWithTwoActions(DelayTime::create(0), RemoveSelf::create()));
}

void LayoutTemplatePanel::applySkin()
{
    PopuPanelBase::applySkin();
    for (LangLabelTTF* label : m_labels)
        label->setColor(SkinDataBase::getCurColor(5));
    // The null checks here and below let a skin pass run on a panel whose setup has not reached
    // these nodes.
    if (m_area != nullptr)
        m_area->setColor(SkinDataBase::getCurColor(8));
    if (m_bottomButton != nullptr)
        m_bottomButton->setImageColor(SkinDataBase::getCurColor(0));
}
