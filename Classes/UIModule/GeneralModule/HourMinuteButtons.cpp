/*
 * Builds an hour and a minute button in a popup and runs the drop-down list that sets them. A
 * press on a button goes to the owner's handler, which can call openList; a row of that list calls
 * choose, which closes the list, writes the value on the button and tells the owner. The two
 * fields share one list pointer, so at most one list is open at a time, and each value lives in
 * the tag of its button's label. build has to succeed before the rest is used, and this object has
 * to outlive the buttons and rows, whose callbacks capture it.
 */
#include "Classes/UIModule/GeneralModule/HourMinuteButtons.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "Classes/UIModule/GeneralModule/RowBuilder.h"
#include "engine/core/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/ScaleTo.h"
#include "engine/scene/Sequence.h"

#include <cstdio>

using namespace engine;

namespace {

constexpr int kHours = 24;
constexpr int kMinutes = 60;
constexpr float kFontSize = 20;
constexpr float kRowHeight = 36;
constexpr int kLabelZ = 10;
constexpr int kListZInside = 999;

Label* makeLabel()
{
    return Label::create("", Quorvan::MainFontFile, kFontSize * Quorvan::UIScale);
}

}  // namespace

// Both buttons are attempted before the result is tested, so after a false the parts that were
// made are already children of the popup.
bool HourMinuteButtons::build(PopuPanelBase* popup, float y, float hourRight, float minuteLeft, const Look& look,
                              int hourTag, int minuteTag, const Pressed& onPress)
{
    m_popup = popup;
    m_look = look;
    m_pressed = onPress;
    m_hourButton = addButton(hourRight, y, 1, hourTag, m_hourLabel);
    m_minuteButton = addButton(minuteLeft, y, 0, minuteTag, m_minuteLabel);
    if (m_hourButton == nullptr || m_minuteButton == nullptr || (m_colon = makeLabel()) == nullptr)
        return false;
    m_colon->setString(":");
    m_colon->setPosition(hourRight + 5 * Quorvan::UIScale, y);
    popup->addChild(m_colon);
    return true;
}

// The anchor decides which edge sits at x: 1 puts the button's right edge there (hour), 0 its left
// edge (minute). The label goes out through the reference, since the button itself offers no way
// here to reach it later.
PanelButton* HourMinuteButtons::addButton(float x, float y, float anchorX, int tag, Label*& label)
{
    const float s = Quorvan::UIScale;
    PanelButton* button =
        PanelButton::createFrameButton("frame2.png", Size(40 * s, 36 * s), m_look.frameColour, m_look.frameColour);
    if (button == nullptr || (label = makeLabel()) == nullptr)
        return nullptr;
    button->setAnchorPoint(Vec2(anchorX, 0.5f));
    button->setPosition(x, y);
    button->setTag(tag);
    if (m_look.frameOpacity != 255)
        button->setImageOpacity(m_look.frameOpacity);
    // m_pressed is looked up at the press, so an empty handler makes the click do nothing.
    button->clickCallback = [this](PanelButton* pressed) {
        if (m_pressed)
            m_pressed(pressed);
    };
    m_popup->addChildButton(button);
    m_popup->addChild(button);
    label->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
    button->addChild(label, kLabelZ);
    return button;
}

void HourMinuteButtons::openList(Field field, const Color3B& rowColour)
{
    // The old list goes first; if a part below cannot be made, m_list stays null and no list
    // counts as open.
    closeList();
    PanelButton* from = button(field);
    const bool beside = m_look.listPlace == kBesidePopup;
    // A list in the popup's parent is not a child of the popup, so its position has to be
    // converted between the two spaces.
    Node* host = beside ? m_popup->getParent() : m_popup;
    const float s = Quorvan::UIScale;
    const Size size(100 * s, 360 * s);
    Scale9Sprite* background = Scale9Sprite::createWithSpriteFrameName("popuMenuBg.png");
    MyScrollView* list = MyScrollView::create(Size(size.width - 4 * s, size.height - 4 * s), unsigned(kRowHeight * s));
    if (from == nullptr || host == nullptr || background == nullptr || list == nullptr)
        return;
    background->setPreferredSize(size);
    background->setColor(SkinDataBase::getInstance()->getCurSkinColor()[7]);
    if (beside) {
        background->setAnchorPoint(Vec2(0, 0.65f));
        // The conversion gives the button's anchor point; the added width moves it to the right
        // edge, plus a gap of 10. At scale 1 the hour button (anchor 1) adds 0 + 10, the minute
        // button (anchor 0, 40 wide) adds 40 + 10.
        const Vec2 world = from->convertToWorldSpaceAR(Vec2::ZERO) +
                           Vec2((1 - from->getAnchorPoint().x) * from->getContentSize().width + 10 * s, 0);
        background->setPosition(host->convertToNodeSpace(world));
        host->addChild(background, m_popup->getLocalZOrder());
    } else {
        background->setAnchorPoint(Vec2(0, 1));
        // The list's top left corner lands on the button's own position: the middle of the hour's
        // right edge, or of the minute's left edge.
        background->setPosition(from->getPosition());
        host->addChild(background, kListZInside);
    }

    // The list is 4 smaller than its background on each axis, so an offset of 2 leaves an even
    // border.
    list->setPosition(2 * s, 2 * s);
    list->setDirection(extension::ScrollView::Direction::VERTICAL);
    RowBuilder rows(list);
    const int count = field == kHour ? kHours : kMinutes;
    for (int value = 0; value < count; ++value) {
        char text[16];
        // Padded with a space here, while show pads with a zero: 7 is " 7" in the list and "07" on
        // the button.
        std::snprintf(text, sizeof text, "%2d", value);
        rows.addTextItem(text, [this, field, value](ScrollViewItem*) { choose(field, value); }, kFontSize * s,
                         rowColour);
    }
    list->relayout(false);
    background->addChild(list);
    list->setTouchEnabled(true);
    background->setScale(0.5f);
    background->runAction(
        Sequence::createWithTwoActions(ScaleTo::create(0.15f, 1.12f), ScaleTo::create(0.08f, 1.0f)));
    m_list = background;
}

void HourMinuteButtons::closeList()
{
    if (m_list == nullptr)
        return;
    // The list is hidden now and removed by an action later, because choose gets here from a row's
    // own callback, and removing the list at once could destroy the row while it runs.
    m_list->setVisible(false);
    m_list->runAction(RemoveSelf::create());
    m_list = nullptr;
}

bool HourMinuteButtons::takesPress(Touch* touch)
{
    if (m_list == nullptr)
        return false;
    if (m_list->getParent() != nullptr) {
        // The bounding box is in the parent's coordinates, so the touch is converted to the
        // parent's space, not to the list's.
        const Vec2 point = m_list->getParent()->convertToNodeSpace(touch->getLocation());
        if (m_list->getBoundingBox().containsPoint(point))
            return true;
    }
    m_list->removeFromParent();
    m_list = nullptr;
    return false;
}

void HourMinuteButtons::choose(Field field, int value)
{
    // m_list is null from here on, so the owner's callback may open another list.
    closeList();
    show(field, value);
    if (m_chosen)
        m_chosen(field, value);
}

void HourMinuteButtons::show(Field field, int value)
{
    Label* shown = label(field);
    if (shown == nullptr)
        return;
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    shown->setString(text);
    // The tag is what value() returns, which saves parsing the text; before the first show it is
    // still the label's initial tag.
    shown->setTag(value);
}

int HourMinuteButtons::value(Field field) const
{
    const Label* shown = label(field);
    return shown != nullptr ? shown->getTag() : 0;
}

// Needs a build that returned true, as the pointers are used without a test.
void HourMinuteButtons::setShown(bool shown)
{
    for (PanelButton* each : {m_hourButton, m_minuteButton}) {
        each->setVisible(shown);
        each->setEventsEnabled(shown);
    }
    m_colon->setVisible(shown);
}

void HourMinuteButtons::colourLabels(const Color3B& colour)
{
    for (Label* each : {m_colon, m_hourLabel, m_minuteLabel})
        if (each != nullptr)
            each->setColor(colour);
}
