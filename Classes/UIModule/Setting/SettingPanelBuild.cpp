// The settings dialog's construction: the popup, its title and tab column,
// and the four sections of its list.
#include "Classes/UIModule/Setting/SettingPanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/GeneralModule/CheckPanelButton.h"
#include "Classes/UIModule/GeneralModule/DropList.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/Setting/AdvertPagePanel.h"
#include "Classes/UIModule/Setting/SettingLeftBtnPl.h"
#include "engine/core/Ref.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Slider.h"

using namespace engine;
using engine::ui::Slider;
using engine::ui::Widget;

namespace {

constexpr float kFontSize = 14;
constexpr float kTitleHeight = 30;
constexpr float kMargin = 18;
// The frame is 4 units taller than the control laid over it and both are centred on the same y, so
// a border of 2 units shows above and below.
constexpr float kFrameHeight = 40;
constexpr float kButtonHeight = 36;
constexpr float kLabelToFrame = 35;
constexpr float kRowPitch = 45;
constexpr float kTabColumnSide = 180;
constexpr float kListLeft = 130;
constexpr float kListBottom = 10;
constexpr float kWidthLess = 100;
constexpr float kHeightLess = 95;
constexpr float kBigSliderWidth = 18;
constexpr float kBigSliderHeight = 35;
// At scale 1 the first row of the general section is at 460 - 61 = 399. Four steps of 35 from
// label to control and three row pitches of 45 then put the scale list at 399 - 140 - 135 = 124.
// One more row needs 80 more height here, or it runs into the space kept for the advert strip.
constexpr float kGeneralHeight = 460;
constexpr float kCacheHeight = 120;
constexpr float kScreenHeight = 180;
constexpr float kAdvertHeight = 100;
// The general section holds the drop lists and has the highest order, so a list that opens past
// its lower edge is drawn over the next section.
constexpr int kGeneralZOrder = 100;
constexpr int kChartZOrder = 95;
constexpr int kCacheZOrder = 90;
constexpr int kScreenZOrder = 95;
constexpr int kScaleListZOrder = 9;
constexpr int kReloadZOrder = 20;
constexpr uint8_t kSliderOpacity = 130;

}  // namespace

SettingPanel* SettingPanel::create(const Color3B& colour, const Size& size)
{
    auto* dialog = new SettingPanel();
    return autoreleasedIf(dialog, dialog->init(colour, size));
}

// Sets up the popup, then the list's measures, then the sections. The order matters, since
// addSection and the row helpers read m_scrollView, m_listWidth, m_margin and m_contentWidth.
// After a false return the panel may hold only part of its children.
bool SettingPanel::init(const Color3B& colour, const Size& size)
{
    if (!initPanel(colour, size, false))
        return false;
    setMaskShown(false);
    setAutoClose(true);
    setDraggable(false);
    setSwallowMode(kSwallowAll);
    setShowType(kRise);
    setHideAnimated(false);
    const float s = Quorvan::UIScale;

    m_titleLabel = addTitle(Size(size.width, kTitleHeight * s), "setting", false, kFontSize * s);
    m_closeButton = addCloseButton([this](PanelButton* button) { onButtonClicked(button); }, kCloseTag);

    m_tabColumn = SettingLeftBtnPl::create(this, Size(kTabColumnSide * s, kTabColumnSide * s));
    if (m_tabColumn == nullptr)
        return false;
    m_tabColumn->setAnchorPoint(Vec2(0, 1));
    addChild(m_tabColumn);

    m_listWidth = size.width - kWidthLess * s;
    m_margin = kMargin * s;
    m_contentWidth = m_listWidth - 2 * m_margin;
    m_scrollView = MyScrollView::create(Size(m_listWidth, size.height - kHeightLess * s), unsigned(kRowPitch * s));
    if (m_scrollView == nullptr)
        return false;
    m_scrollView->setDirection(MyScrollView::Direction::VERTICAL);
    m_scrollView->setItemSize(Size(m_listWidth, kRowPitch * s));
    m_scrollView->setAnchorPoint(Vec2(0, 0));
    m_scrollView->setPosition(kListLeft * s, kListBottom * s);
    m_scrollView->createScrollBar("slider_big.png", Size(kBigSliderWidth * s, kBigSliderHeight * s));
    addChild(m_scrollView);

    // The builders return nothing, so a control that could not be made is found by the null test
    // that follows. m_advertPage is not in that test, because it is absent when showAD is off.
    buildGeneralSection();
    buildChartSection();
    buildCacheSection();
    buildScreenSection();
    if (m_backgroundList == nullptr || m_quoteIntervalList == nullptr || m_skinList == nullptr ||
        m_scaleList == nullptr || m_brightnessSlider == nullptr || m_contrastSlider == nullptr ||
        m_reloadButton == nullptr || m_clearCacheButton == nullptr)
        return false;
    // The offset is asked for only after relayout, because it depends on where the sections have
    // been placed.
    m_scrollView->relayout(false);
    m_scrollView->setContentOffset(Vec2(0, m_scrollView->minContainerOffset().y), false);
    applySkin();
    return true;
}

// Adds a section with a title and a separator line, and hands back in y the height of its first
// row. y is measured from the section's lower edge and gets smaller down the rows. At scale 1 a
// section 120 high has its title at 104, its line at 84 and its first row at 59. When null comes
// back, y has not been written.
ScrollViewItem* SettingPanel::addSection(float height, int zOrder, bool opaque, const std::string& titleKey, float& y)
{
    const float s = Quorvan::UIScale;
    // An opaque section takes the dialog's own background: the price-fall
    // green of colour 2 left its grey rows unreadable.
    ScrollViewItem* section = ScrollViewItem::createWithColor(Size(m_listWidth, float(int(height))),
                                                              SkinDataBase::getCurColor(7));
    if (section == nullptr)
        return nullptr;
    section->setClickable(false);
    // The list keeps a row's x: the sections stand at its left edge.
    section->setAnchorPoint(Vec2(0, 0.5f));
    section->setPositionX(0);
    if (!opaque)
        section->setOpacity(0);
    // Set on both sides of addItem, so the order given by the caller is the last one written.
    section->setLocalZOrder(zOrder);
    m_scrollView->addItem(section);
    section->setLocalZOrder(zOrder);
    const float top = section->getContentSize().height;
    LangLabelTTF* title = LangLabelTTF::create(titleKey, Quorvan::MainFontFile, kFontSize * s);
    Sprite* separator = Sprite::create();
    if (title == nullptr || separator == nullptr)
        return nullptr;
    title->setAnchorPoint(Vec2(0, 0.5f));
    title->setPosition(m_margin, top - 16 * s);
    section->addChild(title);
    m_sectionTitles.push_back(title);
    separator->setTextureRect(Rect(0, 0, m_contentWidth, 1));
    separator->setAnchorPoint(Vec2(0, 0.5f));
    separator->setPosition(m_margin, top - 36 * s);
    section->addChild(separator);
    m_separators.push_back(separator);
    y = separator->getPositionY() - 25 * s;
    return section;
}

Label* SettingPanel::addRowLabel(Node* parent, const std::string& key, const Vec2& at)
{
    LangLabelTTF* label = LangLabelTTF::create(key, Quorvan::MainFontFile, kFontSize * Quorvan::UIScale);
    if (label == nullptr)
        return nullptr;
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(at);
    parent->addChild(label);
    m_rowLabels.push_back(label);
    return label;
}

Node* SettingPanel::addFrame(Node* parent, float width, const Vec2& at)
{
    Scale9Sprite* frame = Scale9Sprite::createWithSpriteFrameName("whiteFrame.png");
    if (frame == nullptr)
        return nullptr;
    frame->setContentSize(Size(width, kFrameHeight * Quorvan::UIScale));
    frame->setAnchorPoint(Vec2(0, 0.5f));
    frame->setPosition(at);
    parent->addChild(frame);
    m_frames.push_back(frame);
    return frame;
}

// Builds a framed button with an arrow, a picture and a name, and returns the last two through
// image and name so that the caller can keep them in its fields. arrowRatio places the arrow's
// centre as a fraction of the button's width. If the button cannot be made, image and name are
// left untouched, though the frame is already in the parent.
PanelButton* SettingPanel::addPickerButton(Node* parent, float width, float arrowRatio, int tag, const Vec2& at,
                                           Sprite*& image, Label*& name)
{
    const float s = Quorvan::UIScale;
    addFrame(parent, width, at);
    // The triangle keeps its own size; the button takes the row's.
    PanelButton* button = PanelButton::create("ic_triangle.png", "ic_triangle.png");
    if (button == nullptr)
        return nullptr;
    button->setContentSize(Size(width, kButtonHeight * s));
    // Inside this loop image means the button's own pictures and hides the output parameter of the
    // same name.
    for (Node* image : {button->getNormalImage(), button->getSelectedImage()})
        if (image != nullptr)
            image->setAnchorPoint(Vec2(0.5f, 0.5f));
    button->setAnchorPoint(Vec2(0, 0.5f));
    button->setPosition(at);
    button->setTag(tag);
    button->setImagePositionRatio(arrowRatio, 0.5f);
    button->clickCallback = [this](PanelButton* pressed) { onButtonClicked(pressed); };
    parent->addChild(button, 2);
    m_buttons.push_back(button);
    const float middle = kButtonHeight * s / 2;
    image = Sprite::createWithSpriteFrameName("Beijing.png");
    name = Label::createWithTTF("", Quorvan::MainFontFile, kFontSize * s);
    if (image != nullptr) {
        image->setAnchorPoint(Vec2(0, 0.5f));
        image->setPosition(10 * s, middle);
        button->addChild(image, 3);
    }
    if (name != nullptr) {
        name->setAnchorPoint(Vec2(0, 0.5f));
        name->setPosition(60 * s, middle);
        button->addChild(name, 3);
    }
    return button;
}

// Items are named by itemKey and a number from 0: "Skin_" with 2 items gives Skin_0 and Skin_1.
// The number is also the item's place in the list, so the order here must agree with what onSelect
// makes of its index.
DropList* SettingPanel::addDropList(Node* parent, float width, const Vec2& at, const std::string& itemKey, int items,
                                    int zOrder, const std::function<void(int)>& onSelect)
{
    addFrame(parent, width, at);
    DropList* list = DropList::create(SkinDataBase::getCurColor(6), Size(width, kButtonHeight * Quorvan::UIScale),
                                      onSelect);
    if (list == nullptr)
        return nullptr;
    for (int i = 0; i < items; ++i)
        list->addItem(itemKey + std::to_string(i));
    list->setAnchorPoint(Vec2(0, 0.5f));
    list->setPosition(at);
    list->setTextOpacity(0);
    parent->addChild(list, zOrder);
    m_buttons.push_back(list);
    return list;
}

// Anchors the button by the middle of its right edge, unlike the other row helpers, so at.x is
// where it ends. Both parts are tested before anything is attached, so a null result leaves the
// parent as it was.
PanelButton* SettingPanel::addTextButton(Node* parent, const std::string& key, const Size& size, int tag,
                                         const Vec2& at)
{
    PanelButton* button = PanelButton::createWithSize("whiteFrame.png", "whiteFrame.png", size);
    LangLabelTTF* caption = LangLabelTTF::create(key, Quorvan::MainFontFile, kFontSize * Quorvan::UIScale);
    if (button == nullptr || caption == nullptr)
        return nullptr;
    button->setAnchorPoint(Vec2(1, 0.5f));
    button->setPosition(at);
    button->setTag(tag);
    button->clickCallback = [this](PanelButton* pressed) { onButtonClicked(pressed); };
    caption->setColor(Color3B::WHITE);
    caption->setPosition(size.width / 2, size.height / 2);
    button->addChild(caption, 5);
    parent->addChild(button, kReloadZOrder);
    m_buttons.push_back(button);
    return button;
}

void SettingPanel::buildGeneralSection()
{
    const float s = Quorvan::UIScale;
    float y = 0;
    ScrollViewItem* section = addSection(kGeneralHeight * s, kGeneralZOrder, false, "Universal", y);
    if (section == nullptr)
        return;
    // Two columns with a gap of 24 units. With a content width of 600 at scale 1, half is 288 and
    // right is 18 + 288 + 24 = 330, so the right column ends at 618, level with the full-width
    // rows. Cutting half to whole units can only make it end slightly earlier.
    const float half = float(int(m_contentWidth / 2 - 12 * s));
    const float right = m_margin + half + 24 * s;
    const float toFrame = kLabelToFrame * s;
    const float pitch = kRowPitch * s;

    addRowLabel(section, "Time", Vec2(m_margin, y));
    y -= toFrame;
    m_zoneButton = addPickerButton(section, m_contentWidth, 0.9667f, kZoneTag, Vec2(m_margin, y), m_zoneFlag, m_zoneName);
    if (m_zoneButton != nullptr) {
        m_zoneFlag->setSpriteFrame("Beijing.png");
        m_clockLabel = Label::createWithTTF("", Quorvan::MainFontFile, kFontSize * s);
        if (m_clockLabel != nullptr) {
            m_clockLabel->setAnchorPoint(Vec2(1, 0.5f));
            m_clockLabel->setPosition(m_contentWidth - 60 * s, kButtonHeight * s / 2);
            m_zoneButton->addChild(m_clockLabel, 3);
        }
    }

    y -= pitch;
    addRowLabel(section, "Language", Vec2(m_margin, y));
    addRowLabel(section, "background", Vec2(right, y));
    y -= toFrame;
    // The ratio keeps the arrow's centre 15 units from the right edge: at scale 1 with half at 300
    // it is 285 / 300 = 0.95.
    m_languageButton = addPickerButton(section, half, (half - 15 * s) / half, kLanguageTag, Vec2(m_margin, y),
                                       m_languageFlag, m_languageName);
    // Each of these lists takes the counter's value and lowers it, so where two of them meet, the
    // one built earlier is drawn in front. Counting from 12 would give background 12, quote
    // interval 11 and skin 10.
    m_backgroundList = addDropList(section, half, Vec2(right, y), "BackGround_", 4, m_nextListZOrder--,
                                   [this](int index) { setBackground(index); });

    y -= pitch;
    addRowLabel(section, "Frequency", Vec2(m_margin, y));
    addRowLabel(section, "Skin", Vec2(right, y));
    y -= toFrame;
    m_quoteIntervalList = addDropList(section, half, Vec2(m_margin, y), "QuoteInterval_", 5, m_nextListZOrder--,
                                      [this](int index) { onQuoteIntervalSelected(index); });
    m_skinList = addDropList(section, half, Vec2(right, y), "Skin_", 2, m_nextListZOrder--,
                             [this](int index) { setSkin(index); });

    y -= pitch;
    addRowLabel(section, "percentage", Vec2(m_margin, y));
    m_reloadButton = addTextButton(section, "reload", Size(96 * s, 30 * s), kReloadTag, Vec2(m_listWidth - 50 * s, y));
    y -= toFrame;
    m_scaleList = addDropList(section, m_contentWidth, Vec2(m_margin, y), "InterfaceScale_", 3, kScaleListZOrder,
                              [this](int index) { setInterfaceScale(index); });

    // The strip is optional, so a null here does not fail the dialog. The section's height is the
    // same with or without it. At scale 1 the strip fills the space from 5 to 105 above the lower
    // edge.
    if (ConfigDataBase::getBool("showAD", false)) {
        m_advertPage = AdvertPagePanel::create(SkinDataBase::getCurColor(8), m_contentWidth,
                                               float(int(kAdvertHeight * s)),
                                               [this](PanelButton* button) { onButtonClicked(button); });
        if (m_advertPage != nullptr) {
            m_advertPage->setAnchorPoint(Vec2(0, 0));
            m_advertPage->setPosition(m_margin, 5 * s);
            m_advertPage->setName("advertPageView");
            section->addChild(m_advertPage);
        }
    }
}

void SettingPanel::buildChartSection()
{
    const float s = Quorvan::UIScale;
    float y = 0;
    // The height follows the number of rows, which keeps the last row 39 units above the lower
    // edge. With three rows at scale 1 the section would be 190 high and the rows would stand at
    // 129, 84 and 39.
    ScrollViewItem* section =
        addSection(10 * s + (kCheckRows + 1) * kRowPitch * s, kChartZOrder, true, "chartSetting", y);
    if (section == nullptr)
        return;
    for (int i = 0; i < kCheckRows; ++i) {
        const int tag = checkRowTag(i);
        LangLabelTTF* label = LangLabelTTF::create(checkRowKey(i), Quorvan::MainFontFile, kFontSize * s);
        CheckPanelButton* box = CheckPanelButton::create(0, [this](PanelButton* button) { onButtonClicked(button); });
        if (label == nullptr || box == nullptr)
            return;
        label->setAnchorPoint(Vec2(0, 0.5f));
        label->setPosition(m_margin, y);
        section->addChild(label);
        m_checkLabels.push_back(label);
        box->setTag(tag);
        box->setAnchorPoint(Vec2(1, 0.5f));
        box->setPosition(m_listWidth - 30 * s, y);
        section->addChild(box, 2);
        m_checkBoxes[i] = box;
        m_buttons.push_back(box);
        y -= kRowPitch * s;
    }
}

void SettingPanel::buildCacheSection()
{
    const float s = Quorvan::UIScale;
    float y = 0;
    ScrollViewItem* section = addSection(kCacheHeight * s, kCacheZOrder, false, "temporarySetting", y);
    if (section == nullptr)
        return;
    // Halfway between the section's lower edge and a point 15 units under the separator: at scale
    // 1, (59 + 10) / 2 = 34.5. The label and the button share this line.
    const float middle = (y + 10 * s) / 2;
    addRowLabel(section, "clearCacheLabel", Vec2(m_margin, middle));
    m_clearCacheButton =
        addTextButton(section, "clearCache", Size(96 * s, 32 * s), kClearCacheTag, Vec2(m_listWidth - 30 * s, middle));
}

void SettingPanel::buildScreenSection()
{
    const float s = Quorvan::UIScale;
    float y = 0;
    ScrollViewItem* section = addSection(kScreenHeight * s, kScreenZOrder, true, "screenDisplay", y);
    if (section == nullptr)
        return;
    // Undoes the gap of 25 that addSection left under the separator and uses 35 instead: at scale
    // 1 the first slider is at 119 + 25 - 35 = 109 and the second at 59.
    y += 25 * s - 35 * s;
    m_brightnessSlider = addSlider(section, 0, "brightness", 34 * s, Vec2(m_margin + 65 * s, y));
    m_contrastSlider = addSlider(section, 1, "contrast", 20 * s, Vec2(m_margin + 65 * s, y - 50 * s));
}

// Builds a slider from 0 to 100 with its name on the left and its number on the right, both
// children of the slider so that they move with it. The point given is the left end of the track,
// so the caller must leave room there for the name. The tag chooses the setting: 0 is brightness
// and any other value is contrast.
Slider* SettingPanel::addSlider(Node* parent, int tag, const std::string& key, float labelGap, const Vec2& at)
{
    const float s = Quorvan::UIScale;
    Slider* slider = Slider::create();
    if (slider == nullptr)
        return nullptr;
    slider->loadBarTexture("sliderTrack.png", Widget::TextureResType::PLIST);
    slider->loadProgressBarTexture("sliderTrack1.png", Widget::TextureResType::PLIST);
    slider->loadSlidBallTextures("ic_slider.png", "checkBtnDot2.png", "", Widget::TextureResType::PLIST);
    slider->setScale9Enabled(true);
    slider->setMaxPercent(100);
    slider->setOpacity(kSliderOpacity);
    slider->setAnchorPoint(Vec2(0, 0.5f));
    slider->setPosition(at);
    slider->setTag(tag);
    slider->setTouchEnabled(true);
    slider->addEventListener([this](Ref* sender, Slider::EventType type) {
        if (type != Slider::EventType::ON_PERCENTAGE_CHANGED)
            return;
        auto* changed = static_cast<Slider*>(sender);
        if (changed->getTag() == 0)
            setBrightness(changed->getPercent());
        else
            setContrast(changed->getPercent());
    });
    parent->addChild(slider);
    LangLabelTTF* name = LangLabelTTF::create(key, Quorvan::MainFontFile, kFontSize * s);
    Label* number = Label::createWithTTF("0", Quorvan::MainFontFile, kFontSize * s);
    if (name == nullptr || number == nullptr)
        return nullptr;
    const Size size = slider->getContentSize();
    name->setAnchorPoint(Vec2(1, 0.5f));
    // A negative x lies left of the slider. At scale 1 the brightness slider starts at 83, so its
    // name ends at 83 - 34 = 49.
    name->setPosition(-labelGap, size.height / 2);
    name->setName("name");
    slider->addChild(name);
    m_rowLabels.push_back(name);
    number->setAnchorPoint(Vec2(0, 0.5f));
    number->setPosition(size.width + 16 * s, size.height / 2);
    number->setName("number");
    slider->addChild(number);
    m_rowLabels.push_back(number);
    return slider;
}
