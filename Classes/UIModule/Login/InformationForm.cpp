/*
 * Builds the scrolling part of a form: rows, fields and buttons go on one root layer inside the
 * list's container, given in design units and multiplied by Quorvan::UIScale when placed. A
 * derived form calls initList first, because the helpers that add rows need the root layer and the
 * content height it sets. The helpers also note what they make in vectors of plain, non-owning
 * pointers, which later serve to recolour the form, find a field by its tag and switch input on or
 * off.
 */
#include "Classes/UIModule/Login/InformationForm.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"

using namespace engine;

namespace {

constexpr float kFieldFontSize = 14;
constexpr int kCaptionZ = 10;

}  // namespace

// The height is kept in design units because fromTop scales it again. After false nothing has been
// added to the form, and the methods that use the root layer must not be called.
bool InformationForm::initList(const Size& size, const std::string& name)
{
    setContentSize(size);
    m_contentHeight = size.height / Quorvan::UIScale;
    m_list = MyScrollView::create(size, unsigned(kRowHeight * Quorvan::UIScale));
    m_root = Layer::create();
    if (m_list == nullptr || m_root == nullptr)
        return false;
    m_list->setName(name);
    m_list->setDirection(MyScrollView::Direction::VERTICAL);
    m_list->createScrollBar("slider.png", Size(4 * Quorvan::UIScale, 35 * Quorvan::UIScale));
    m_list->setAnchorPoint(Vec2(0, 0));
    m_list->setPosition(0, 0);
    m_root->setContentSize(size);
    m_list->getContainer()->addChild(m_root);
    m_list->setContentSize(size);
    m_viewSize = size;
    m_listContentSize = size;
    addChild(m_list);
    setListShown(false);
    return true;
}

// With rows built for a height of 400 at scale 1 and new content 500 high, the root layer moves up
// by 100, so its top edge meets the new top; with content 300 high it moves down by 100.
void InformationForm::setSizes(const Size& viewSize, const Size& contentSize)
{
    if (m_list == nullptr)
        return;
    // The rows keep their place from the top of the content.
    m_root->setPosition(0, contentSize.height - m_contentHeight * Quorvan::UIScale);
    // Both sizes must be stored before scrollToTop, which computes its offset from them.
    m_viewSize = viewSize;
    m_listContentSize = contentSize;
    m_list->setViewSize(viewSize);
    m_list->setContentSize(contentSize);
    scrollToTop();
}

void InformationForm::scrollToTop()
{
    // Offsets count from the bottom edge: a view 300 high over content 500 high needs -200 to show
    // the top.
    if (m_list != nullptr)
        m_list->setContentOffset(Vec2(0, m_viewSize.height - m_listContentSize.height), false);
}

void InformationForm::setListShown(bool on)
{
    m_root->setVisible(on);
    m_list->setVisible(on);
    m_list->setTouchEnabled(on);
}

// Nodes are placed from the bottom up: with a content height of 400 and scale 2, a row at 38 lands
// at (400 - 38) * 2 = 724.
float InformationForm::fromTop(float y) const { return (m_contentHeight - y) * Quorvan::UIScale; }

Scale9Sprite* InformationForm::addFrame(float x, float y, float width, float height)
{
    const float s = Quorvan::UIScale;
    Scale9Sprite* frame = Scale9Sprite::createWithSpriteFrameName("whiteFrame.png");
    if (frame == nullptr)
        return nullptr;
    frame->setPreferredSize(Size(width * s, height * s));
    frame->setAnchorPoint(Vec2(0, 0.5f));
    frame->setPosition(x * s, fromTop(y));
    m_root->addChild(frame);
    m_frames.push_back(frame);
    return frame;
}

LangLabelTTF* InformationForm::addLabel(const std::string& key, float x, float y)
{
    LangLabelTTF* label = LangLabelTTF::create(key, Quorvan::MainFontFile, kFontSize * Quorvan::UIScale);
    if (label == nullptr)
        return nullptr;
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(x * Quorvan::UIScale, fromTop(y));
    m_root->addChild(label, 1);
    m_skinLabels.push_back(label);
    return label;
}

// The field becomes a child of the frame, so x counts from the frame's left edge, while the x of
// addFrame and addLabel counts from the root layer's.
CCCursorTextField* InformationForm::addField(Scale9Sprite* frame, int tag, int maxLength, float x, float width,
                                             float height)
{
    const float s = Quorvan::UIScale;
    if (frame == nullptr)
        return nullptr;
    CCCursorTextField* field =
        CCCursorTextField::create("", Quorvan::MainFontFile, kFieldFontSize * s, Size(width * s, height * s));
    if (field == nullptr)
        return nullptr;
    field->setTag(tag);
    field->setMaxLength(maxLength);
    field->setAnchorPoint(Vec2(0, 0.5f));
    field->setPosition(x * s, frame->getContentSize().height / 2 - 5 * s);
    field->setTouchEnabled(false);
    frame->addChild(field, 2);
    m_fields.push_back(field);
    return field;
}

PanelButton* InformationForm::addButton(const std::string& key, int tag, float x, float width, bool whiteCaption)
{
    const float s = Quorvan::UIScale;
    const Size size(width * s, kButtonHeight * s);
    PanelButton* button = PanelButton::createWithSize("whiteFrame.png", "whiteFrame.png", size);
    LangLabelTTF* caption = LangLabelTTF::create(key, Quorvan::MainFontFile, kFontSize * s);
    if (button == nullptr || caption == nullptr)
        return nullptr;
    button->setTag(tag);
    button->setAnchorPoint(Vec2(0, 0));
    button->setPosition(x * s, kButtonBottom * s);
    // m_callback is looked up at the press, so setClickCallback may be called before or after the
    // buttons are made.
    button->clickCallback = [this](PanelButton* pressed) {
        if (m_callback)
            m_callback(pressed);
    };
    caption->setColor(whiteCaption ? Color3B::WHITE : SkinDataBase::getCurColor(5));
    caption->setAnchorPoint(Vec2(0.5f, 0.5f));
    caption->setPosition(size.width / 2, size.height / 2);
    button->addChild(caption, kCaptionZ);
    // White captions stay out of the list, so that a skin change leaves them white.
    if (!whiteCaption)
        m_captions.push_back(caption);
    m_root->addChild(button, 3);
    return button;
}

void InformationForm::setButtonShown(PanelButton* button, bool shown)
{
    if (button == nullptr)
        return;
    button->setVisible(shown);
    button->setEventsEnabled(shown);
}

CCCursorTextField* InformationForm::findField(int tag) const
{
    for (CCCursorTextField* field : m_fields) {
        if (field->getTag() == tag)
            return field;
    }
    return nullptr;
}

void InformationForm::setFieldsEditable(bool on)
{
    for (CCCursorTextField* field : m_fields) {
        // Editing is closed before touch goes off, so that no field stays open for typing once the
        // form is read-only.
        if (!on)
            field->closeIME();
        field->setTouchEnabled(on);
    }
}
