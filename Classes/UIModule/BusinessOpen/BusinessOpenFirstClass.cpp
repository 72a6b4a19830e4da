/*
 * Builds and runs the scrolling form with the numbered risk questions, the personal data rows and
 * the submit button. Each part is a row of the scroll view, while fields, titles and frames are
 * also kept by row key, and answer buttons by question number, so that later checks can find them.
 * Presses are checked row by row: the first failure scrolls to its row, shows a notice and stops,
 * and only complete input goes out as a request. In bind mode row 5 gets its own button and is
 * filled from the bank manager, at once or when the card event comes.
 */
#include "Classes/UIModule/BusinessOpen/BusinessOpenFirstClass.h"

#include "Classes/Common/FillTextValue.h"
#include "Classes/Common/FontFiles.h"
#include "Classes/Common/TextChecks.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/NetModule/HandleIcbcMetalMsg.h"
#include "Classes/NetModule/NetNeighbours.h"
#include "Classes/NetModule/NetNotices.h"
#include "Classes/UIModule/BusinessDeal/BankPanelKit.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "Classes/UIModule/BusinessOpen/BusinessOpenScrollView.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewBG.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/Ref.h"
#include "engine/core/ScheduleSelector.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scale9Sprite.h"

#include <algorithm>
#include <cmath>

using namespace engine;
using namespace BankPanelKit;

namespace {

// These heights are in points before UIScale is applied.
constexpr float kFrameHeight = 42;
constexpr float kRowHeight = 46;
constexpr float kSubmitRowHeight = 106;
constexpr int kRowZOrder = 100;

// The text rows of the personal data: key, title key.
struct TextRow {
    // The same number is the row's tag and its key in the field, title and frame maps, so one
    // value serves both lookup and scrolling.
    int key;
    const char* titleKey;
    int inputMode;
};
// The table's order is the order on screen. Keys 3, 5, 10 and 11 get special treatment below, and
// submit pairs keys with request members, so renumbering a row means changing those places too.
constexpr TextRow kTextRows[] = {
    {1, "businessOpen_title_2", CursorTextFieldInputMode::Any},
    {2, "businessOpen_title_3", CursorTextFieldInputMode::Any},
    {3, "businessOpen_title_4", CursorTextFieldInputMode::Any},
    {4, "businessOpen_title_5", CursorTextFieldInputMode::Any},
    {5, "businessOpen_title_10", CursorTextFieldInputMode::Any},
    {6, "businessOpen_title_6", CursorTextFieldInputMode::Digits},
    {7, "businessOpen_title_14", CursorTextFieldInputMode::Any},
    {8, "businessOpen_title_15", CursorTextFieldInputMode::Any},
    {9, "businessOpen_title_16", CursorTextFieldInputMode::Any},
    {10, "businessOpen_title_7", CursorTextFieldInputMode::Integer},
    {11, "businessOpen_title_8", CursorTextFieldInputMode::Any},
};

Node* lineAcross(float width)
{
    const Color3B& colour = skinColour(11);
    return LayerColor::create(Color4B(colour.r, colour.g, colour.b, 255), width, 1);
}

} // namespace

// Gives null when any part of the form can't be built. Otherwise the form is autoreleased, so the
// caller has to add it to a parent to keep it.
BusinessOpenFirstClass* BusinessOpenFirstClass::create(const Color3B& colour, const Size& size, uint8_t mode)
{
    auto* form = new BusinessOpenFirstClass();
    return autoreleasedIf(form, form->initPanel(colour, size, mode));
}

BusinessOpenFirstClass::~BusinessOpenFirstClass()
{
    // Covers a form that is destroyed without being hidden, for instance together with its host.
    // After hide the pointer is already null.
    if (m_cardListener != nullptr)
        Director::getInstance()->getEventDispatcher()->removeEventListener(m_cardListener);
}

bool BusinessOpenFirstClass::initPanel(const Color3B& colour, const Size& size, uint8_t mode)
{
    if (!PopuPanelBase::initPanel(colour, size, false))
        return false;
    setMaskShown(false);
    setAutoClose(false);
    setSwallowMode(kSwallowAll);
    setShowType(0);
    setHideAnimated(true);
    // Must be set before buildForm, which reads the mode to shape row 5.
    m_mode = mode;
    if (Node* background = getBackground())
        background->setVisible(false);
    // The scroll view has to come first, since addRow puts every row straight into it.
    if (!createScrollView() || !buildForm())
        return false;
    applySkin();
    const Size visible = Director::getInstance()->getVisibleSize();
    // The handler expects the window's size and takes the margins off itself, so the form's own
    // size must not be passed here.
    onWindowResized(visible.width, visible.height);
    return true;
}

float BusinessOpenFirstClass::getFormWidth() const
{
    return kFormWidth * Quorvan::UIScale;
}

bool BusinessOpenFirstClass::createScrollView()
{
    const float scale = Quorvan::UIScale;
    m_view = BusinessOpenScrollView::create(getContentSize(), unsigned(kRowHeight * scale));
    if (m_view == nullptr)
        return false;
    m_view->setDirection(MyScrollView::Direction::VERTICAL);
    m_view->setAnchorPoint(Vec2(0, 0));
    m_view->setPosition(0, 10 * scale);
    m_view->setTouchEnabled(true);
    m_view->setMouseEnabled(true);
    m_view->createScrollBar("slider.png", Size(4 * scale, 35 * scale));
    addChild(m_view);
    m_view->getContainerBg()->setLocalZOrder(-10);
    return true;
}

CCCursorTextField* BusinessOpenFirstClass::createTextField(const Size& dimensions)
{
    return CCCursorTextField::create("", Quorvan::MainFontFile, 14 * Quorvan::UIScale, dimensions);
}

// Adds an empty row with a provisional height of 30 points; the builders set the real height once
// they know their content. Tag 0 marks rows that are not scrolled to, such as headers and the
// submit row. A row is in the view even if its builder then fails, which is harmless because the
// whole form is given up in that case.
ScrollViewItem* BusinessOpenFirstClass::addRow(int tag)
{
    ScrollViewItem* row = ScrollViewItem::create(Size(getFormWidth(), 30 * Quorvan::UIScale));
    if (row == nullptr)
        return nullptr;
    row->setAnchorPoint(Vec2(0, 0.5f));
    row->setPosition(0, 0);
    row->setOpacity(0);
    row->setTag(tag);
    m_view->addItem(row);
    row->setLocalZOrder(kRowZOrder);
    return row;
}

// Builds title, frame and input field from the bottom up and returns the row's height, or -1 if a
// part can't be created. A width of zero or less means the full form width.
float BusinessOpenFirstClass::buildTextRow(const std::string& titleKey, int key, ScrollViewItem* row, float width,
                                          int maxLength)
{
    const float scale = Quorvan::UIScale;
    if (width <= 0)
        width = getFormWidth();
    const float y = 18 * scale;
    Scale9Sprite* frame = Scale9Sprite::createWithSpriteFrameName("whiteFrame.png");
    // The field is 20 points narrower than its frame and starts 10 points in, which leaves an even
    // margin on both sides.
    CCCursorTextField* field = createTextField(Size(width - 20 * scale, kFrameHeight * scale));
    LangLabelTTF* title = LangLabelTTF::create(titleKey, Quorvan::MainFontFile, 14 * scale);
    if (frame == nullptr || field == nullptr || title == nullptr)
        return -1;
    frame->setContentSize(Size(width, kFrameHeight * scale));
    frame->setAnchorPoint(Vec2(0, 0));
    frame->setPosition(getFormLeft(), y);
    row->addChild(frame);
    // The maps hold plain pointers. The row owns the nodes, so the entries are good only as long
    // as the row is.
    m_frames[key] = frame;
    field->setPlaceHolder(LanguageDataBase::getText("businessOpen_title_9"));
    field->setAnchorPoint(Vec2(0, 0));
    field->setPosition(getFormLeft() + 10 * scale, y);
    field->setMaxLength(maxLength);
    row->addChild(field, 20);
    m_fields[key] = field;
    title->setAnchorPoint(Vec2(0, 0));
    title->setPosition(getFormLeft(), y + (kFrameHeight + 6) * scale);
    row->addChild(title);
    m_titles[key] = title;
    // At scale 1 the frame spans 18 to 60 and the title starts at 66; with a title 16 high the row
    // is 66 + 16 = 82, ending exactly at the title's top.
    const float height = (kFrameHeight + 6 + 18) * scale + title->getContentSize().height;
    row->setContentSize(Size(getFormWidth(), height));
    return height;
}

// The height comes in points before scaling, unlike the height that buildTextRow returns.
bool BusinessOpenFirstClass::buildSectionHeader(const std::string& key, float height)
{
    const float scale = Quorvan::UIScale;
    ScrollViewItem* row = addRow(0);
    LangLabelTTF* title = LangLabelTTF::create(key, Quorvan::MainFontFile, 14 * scale);
    Node* line = lineAcross(getFormWidth());
    if (row == nullptr || title == nullptr || line == nullptr)
        return false;
    row->setContentSize(Size(getFormWidth(), height * scale));
    title->setAnchorPoint(Vec2(0, 0));
    title->setPosition(getFormLeft(), 11 * scale);
    row->addChild(title);
    row->addChild(line);
    // Labels in this list get the strong text colour in applySkin, those in m_riskLabels the
    // weaker one.
    m_sectionLabels.push_back(title);
    return true;
}

// The options are laid from the last upwards, the question above them.
bool BusinessOpenFirstClass::buildRiskQuestion(int number, const RiskQuestion& question)
{
    const float scale = Quorvan::UIScale;
    const float width = getFormWidth();
    // The base sets question tags off from the text rows' keys; collectRiskAnswers scrolls with
    // the same sum.
    ScrollViewItem* row = addRow(number + kRiskRowBase);
    Node* line = lineAcross(width);
    if (row == nullptr || line == nullptr)
        return false;
    row->addChild(line);
    const std::string numberText = std::to_string(number);
    std::vector<PanelButton*>& options = m_riskOptions[numberText];
    // All slots are made first because the loop fills them from the end, so that slot i always
    // holds option i + 1.
    options.assign(question.options.size(), nullptr);
    float y = 21 * scale;
    // Counts down without the unsigned index passing below zero: three options run as 2, 1, 0, and
    // an empty list skips the loop.
    for (size_t i = question.options.size(); i-- > 0;) {
        Label* text = Label::create(question.options[i], Quorvan::MainFontFile, 11 * scale);
        PanelButton* option = PanelButton::createWithBackground("businessRisk_Oval_nol.png",
                                                                "businessRisk_Oval_sel.png", "whiteFrame.png",
                                                                Size(12 * scale, 12 * scale));
        if (text == nullptr || option == nullptr)
            return false;
        // A fixed width with height 0 lets the text wrap and grow. The size must therefore be read
        // after this call, as the button and the next option depend on it.
        text->setDimensions(width - 50 * scale, 0);
        text->setAnchorPoint(Vec2(0, 0));
        text->setPosition(50 * scale, y);
        row->addChild(text);
        m_riskLabels.push_back(text);
        const Size labelSize = text->getContentSize();
        option->setCaptionShown(false);
        // The button covers its 12-point circle and the text beside it. It starts at 30 and the
        // text at 50, so the extra 20 brings its right edge to the end of the text, and a press on
        // the words counts too.
        option->setContentSizeWithLabel(Size(labelSize.width + 20 * scale, labelSize.height));
        option->setAnchorPoint(Vec2(0, 1));
        option->setPosition(30 * scale, y + labelSize.height);
        // Tag and name carry the answer: the option's number counted from one, and the question's
        // number as text. onRiskOption reads both back.
        option->setTag(int(i + 1));
        option->setName(numberText);
        option->clickCallback = [this](PanelButton* pressed) { onRiskOption(pressed); };
        row->addChild(option);
        options[i] = option;
        // At scale 1, a lowest option 14 high starts at 21, so the next one up starts at 21 + 14 +
        // 18 = 53.
        y += labelSize.height + 18 * scale;
    }
    Label* text = Label::create(question.question, Quorvan::MainFontFile, 14 * scale);
    Label* numberLabel = Label::create(numberText + ".", Quorvan::MainFontFile, 14 * scale);
    if (text == nullptr || numberLabel == nullptr)
        return false;
    text->setDimensions(width - 30 * scale, 0);
    text->setAnchorPoint(Vec2(0, 0));
    text->setPosition(30 * scale, y);
    row->addChild(text);
    numberLabel->setAnchorPoint(Vec2(0, 1));
    // Hung from its top edge, the number stays level with the first line when the question wraps.
    numberLabel->setPosition(getFormLeft(), y + text->getContentSize().height);
    row->addChild(numberLabel);
    m_sectionLabels.push_back(text);
    m_sectionLabels.push_back(numberLabel);
    row->setContentSize(Size(width, y + text->getContentSize().height + 10 * scale));
    return true;
}

// Adds a framed button at the right end of a text row, level with the input frame and of the same
// height. The caller has to build the text narrower to leave room for it.
PanelButton* BusinessOpenFirstClass::addRowButton(ScrollViewItem* row, int tag, const std::string& captionKey,
                                                  const Color3B& captionColour)
{
    const float scale = Quorvan::UIScale;
    const Size size(kRowButtonWidth * scale, kFrameHeight * scale);
    PanelButton* button = PanelButton::createFrameButton("whiteFrame.png", size, skinColour(8), skinColour(8));
    LangLabelTTF* caption = LangLabelTTF::create(captionKey, Quorvan::MainFontFile, 11 * scale);
    if (button == nullptr || caption == nullptr)
        return nullptr;
    button->setTag(tag);
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The anchor is the centre, so half the button's width is taken off to make its right edge
    // meet the form's.
    button->setPosition(getFormLeft() + getFormWidth() - size.width / 2, 18 * scale + size.height / 2);
    button->clickCallback = [this](PanelButton* pressed) { onButton(pressed); };
    // The tag lets buildTextRows fetch the caption again for the countdown text.
    caption->setTag(kCaptionTag);
    caption->setColor(captionColour);
    caption->setPosition(size.width / 2, size.height / 2);
    button->addChild(caption);
    row->addChild(button, 20);
    return button;
}

PanelButton* BusinessOpenFirstClass::buildSubmitRow(int tag)
{
    const float scale = Quorvan::UIScale;
    ScrollViewItem* row = addRow(0);
    PanelButton* submit = captionedButton(skinColour(4), Size(295 * scale, 36 * scale), "submit", 14 * scale,
                                          Color3B::WHITE, tag);
    if (row == nullptr || submit == nullptr)
        return nullptr;
    row->setContentSize(Size(getFormWidth(), kSubmitRowHeight * scale));
    submit->setPosition(getFormWidth() / 2, 38 * scale);
    submit->clickCallback = [this](PanelButton* pressed) { onButton(pressed); };
    row->addChild(submit);
    return submit;
}

bool BusinessOpenFirstClass::buildForm()
{
    if (!buildSectionHeader("businessOpen_title_1", 68))
        return false;
    int number = 0;
    // Questions are numbered from one in list order. collectRiskAnswers counts over the same list,
    // so the two numberings must stay in step.
    for (const RiskQuestion& question : BusinessManager::getRiskQuestions())
        if (!buildRiskQuestion(++number, question))
            return false;
    if (!buildSectionHeader("businessOpen_title_0", 80) || !buildTextRows() || buildSubmitRow(kSubmitTag) == nullptr)
        return false;
    layoutRows();
    return true;
}

bool BusinessOpenFirstClass::buildTextRows()
{
    const float scale = Quorvan::UIScale;
    // Room for the row button and a gap of 10 points between it and the frame.
    const float narrowed = getFormWidth() - (kRowButtonWidth + 10) * scale;
    const bool bind = m_mode == kBindMode;
    for (const TextRow& text : kTextRows) {
        ScrollViewItem* row = addRow(text.key);
        if (row == nullptr)
            return false;
        // Row 11 has its button in both modes, row 5 only when binding.
        const bool withButton = text.key == 11 || (bind && text.key == 5);
        const char* titleKey = bind && text.key == 5 ? "businessOpen_title_17" : text.titleKey;
        if (buildTextRow(titleKey, text.key, row, withButton ? narrowed : 0, kFieldLength) < 0)
            return false;
        // The field exists here, because buildTextRow stores it whenever it doesn't return -1.
        m_fields[text.key]->setInputMode(text.inputMode);
    }
    // The document type is fixed: the identity card.
    m_fields[3]->setString(LanguageDataBase::getText("PaperWork_0"));
    // With touches off the text can't be edited, and submit doesn't read this row.
    m_fields[3]->setTouchEnabled(false);
    if (bind) {
        // The cast relies on buildTextRow having added the field directly to its row.
        if (addRowButton(static_cast<ScrollViewItem*>(m_fields[5]->getParent()), kCardTag, "electronic_tips_1",
                         skinColour(0)) == nullptr)
            return false;
        // The value may be known before the form opens. If not, onCardInfo fills the row when the
        // event comes.
        const std::string& medium = BusinessManager::getInstance()->getPanelText(BusinessManager::kElectronicMediumId);
        if (!medium.empty())
            m_fields[5]->setString(medium);
    }
    m_smsButton = addRowButton(static_cast<ScrollViewItem*>(m_fields[11]->getParent()), kSmsTag, "GetVerification",
                               skinColour(4));
    if (m_smsButton == nullptr)
        return false;
    m_smsLabel = static_cast<LangLabelTTF*>(m_smsButton->getChildByTag(kCaptionTag));
    // Starts full, so that the first tick already counts down from the whole waiting time.
    m_smsCountdown = m_smsSeconds;
    return true;
}

// Needed after any change to the rows or the view's size. It also resets the scroll offset, so a
// resized window loses the place the user had scrolled to.
void BusinessOpenFirstClass::layoutRows()
{
    m_view->relayout(false);
    m_view->setContentOffset(Vec2(0, m_view->minContainerOffset().y), false);
}

void BusinessOpenFirstClass::applySkin()
{
    BusinessPanelBase::applySkin();
    for (auto& [key, frame] : m_frames)
        frame->setColor(skinColour(8));
    for (auto& [key, title] : m_titles)
        title->setColor(skinColour(10));
    for (Label* label : m_riskLabels)
        label->setColor(skinColour(10));
    for (Node* label : m_sectionLabels)
        label->setColor(skinColour(5));
    for (auto& [key, field] : m_fields) {
        field->setTextColor(Color4B::fromColor3B(skinColour(5), 255));
        field->setColorSpaceHolder(skinColour(10));
    }
    // Comes after the loop, which has just given this field the colour of editable text. Before
    // the rows exist getField gives null and nothing happens.
    if (CCCursorTextField* documentType = getField(3))
        documentType->setTextColor(Color4B::fromColor3B(skinColour(10), 255));
    // Repeats the current state, so a skin change during the countdown keeps the caption in its
    // waiting colour.
    setSmsButtonEnabled(m_smsEnabled);
}

// The form takes the host's size and centres its 475-point column.
void BusinessOpenFirstClass::onWindowResized(float width, float height)
{
    const float scale = Quorvan::UIScale;
    // The margins 60 and 115 repeat those of the host's size and must change with them. A window
    // of 1280 by 800 gives 1220 by 685.
    const Size size(float(int(width - 60)), float(int(height - 115)));
    setContentSize(size);
    float viewHeight = size.height - 10 * scale;
    // At scale 1 the limit is 475 + 600 = 1075. Below it less than 300 points remain on either
    // side of the column, so the view gives up 50 points at its top, where the host has its title
    // and buttons. At 1220 wide it keeps 675 of the 685 points.
    if (size.width < getFormWidth() + 600 * scale)
        viewHeight -= 50 * scale;
    m_view->setViewSize(Size(size.width, viewHeight));
    m_view->setPosition(0, 10 * scale);
    // A width of 1220 puts the column at 372.5. A form narrower than the column starts at 0
    // instead of running out to the left.
    const float x = std::max(0.0f, (size.width - getFormWidth()) / 2);
    for (ScrollViewItem* row : m_view->getItems())
        row->setPositionX(x);
    layoutRows();
}

// The form belongs at the bottom edge of its host, so the window's size plays no part and the
// horizontal position is left alone.
void BusinessOpenFirstClass::centerInWindow(int /*width*/, int /*height*/)
{
    setPositionY(0);
}

void BusinessOpenFirstClass::show()
{
    BusinessPanelBase::show();
    // Only bind mode waits for card data. The null check keeps a second show from registering
    // twice.
    if (m_mode == kBindMode && m_cardListener == nullptr)
        m_cardListener = listenInMainWindow("getElectronicCard", [this] { onCardInfo(); });
}

void BusinessOpenFirstClass::hide()
{
    BusinessPanelBase::hide();
    // Released at once, so that no card event reaches the form in the time before its removal. The
    // null tells the destructor that nothing is left to remove.
    if (m_cardListener != nullptr) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(m_cardListener);
        m_cardListener = nullptr;
    }
    removeNextFrameOnce(this, m_removing);
}

CCCursorTextField* BusinessOpenFirstClass::getField(int key) const
{
    // Looks up without inserting: the index operator would leave a null entry for an unknown key,
    // and applySkin would then call through it.
    auto found = m_fields.find(key);
    return found != m_fields.end() ? found->second : nullptr;
}

LangLabelTTF* BusinessOpenFirstClass::getTitle(int key) const
{
    auto found = m_titles.find(key);
    return found != m_titles.end() ? found->second : nullptr;
}

const std::vector<PanelButton*>& BusinessOpenFirstClass::getRiskOptions(int number) const
{
    // Shared empty list, so that the returned reference stays valid for an unknown question
    // number.
    static const std::vector<PanelButton*> none;
    auto found = m_riskOptions.find(std::to_string(number));
    return found != m_riskOptions.end() ? found->second : none;
}

void BusinessOpenFirstClass::noticeText(const std::string& text)
{
    // Without a notice service the message is dropped.
    if (NetNotices* notices = NetNeighbours::notices())
        notices->showTextNotice(text, kNoticeSeconds, false);
}

void BusinessOpenFirstClass::onButton(PanelButton* button)
{
    if (!takePress(button))
        return;
    switch (button->getTag()) {
    case kSmsTag: {
        std::string card;
        std::string mobile;
        // Asking for the text message needs just the card and mobile rows; the rest of the form
        // may still be blank.
        if (!readRow(5, card) || !readRow(10, mobile))
            return;
        if (!IsMobileValid(mobile)) {
            notice("phoneError");
            return;
        }
        // The wait begins with the request and not with the bank's reply, so a request that fails
        // also holds the button until the countdown ends.
        startSmsCountdown();
        HandleIcbcMetalMsg::getInstance()->requestOpenSms(card, mobile);
        break;
    }
    case kCardTag: {
        std::string idNumber;
        if (!readRow(4, idNumber))
            return;
        BusinessManager::showLoading();
        HandleIcbcMetalMsg::getInstance()->requestOpenCardInfo(idNumber);
        break;
    }
    case kSubmitTag:
        submit();
        break;
    case kCloseTag:
        hide();
        break;
    default:
        break;
    }
}

void BusinessOpenFirstClass::startSmsCountdown()
{
    m_smsButton->setHoverLocked(false);
    // Blocks further presses until onSmsTick has run out.
    m_smsButton->setEventsEnabled(false);
    setSmsButtonEnabled(false);
    schedule(scheduleSelector(&BusinessOpenFirstClass::onSmsTick), 1.0f);
}

void BusinessOpenFirstClass::onSmsTick(float /*elapsed*/)
{
    // Runs once a second. Starting from 3 the caption shows 2, 1 and 0, and the fourth tick brings
    // the button back, so the wait is one second longer than the count.
    if (m_smsCountdown > 0) {
        --m_smsCountdown;
        m_smsLabel->setPlainString(LanguageDataBase::getText("GetVerification") + "(" +
                                   std::to_string(m_smsCountdown) + ")");
        return;
    }
    unschedule(scheduleSelector(&BusinessOpenFirstClass::onSmsTick));
    m_smsButton->setEventsEnabled(true);
    setSmsButtonEnabled(true);
    // Refilled for the next request, since startSmsCountdown doesn't set it.
    m_smsCountdown = m_smsSeconds;
    m_smsLabel->setLangKey("GetVerification", true);
}

// Changes only the remembered state and the caption's colour; whether the button takes presses is
// set separately with setEventsEnabled. The label may still be null when the skin is applied
// early.
void BusinessOpenFirstClass::setSmsButtonEnabled(bool enabled)
{
    m_smsEnabled = enabled;
    if (m_smsLabel != nullptr)
        m_smsLabel->setColor(skinColour(enabled ? 4 : 10));
}

// Writes to out only when the row holds text. Otherwise the notice names the row, the view scrolls
// to it and the caller is expected to stop. A missing field counts as empty.
bool BusinessOpenFirstClass::readRow(int key, std::string& out)
{
    CCCursorTextField* field = getField(key);
    const std::string text = field != nullptr ? field->getText() : std::string();
    if (checkNotEmpty(key, text)) {
        out = text;
        return true;
    }
    m_view->scrollToRow(key);
    return false;
}

bool BusinessOpenFirstClass::checkNotEmpty(int key, const std::string& text)
{
    if (!text.empty())
        return true;
    LangLabelTTF* title = getTitle(key);
    // The row's own title goes in front of the shared message, so one text serves every row.
    noticeText((title != nullptr ? title->getString() : std::string()) + LanguageDataBase::getText("businessOpen_err_0"));
    return false;
}

void BusinessOpenFirstClass::onRiskOption(PanelButton* option)
{
    if (option == nullptr || BusinessManager::isLoadingShown())
        return;
    playHover();
    const std::string& number = option->getName();
    const std::string chosen = std::to_string(option->getTag());
    auto answer = m_riskAnswers.find(number);
    // Pressing the chosen option again changes nothing; an answer can be replaced but not
    // withdrawn.
    if (answer != m_riskAnswers.end() && answer->second == chosen)
        return;
    // The lasting hover look marks the choice, and setting it on every option clears the earlier
    // one. No slot is null here, because a question with a missing button fails the build.
    for (PanelButton* other : m_riskOptions[number])
        other->setHoverLocked(other == option);
    m_riskAnswers[number] = chosen;
}

// Joins the answers as question:option pairs, for example 1:2;2:1;3:4. Counting by number fixes
// the order whatever order the map has, and out stays untouched until all questions are answered.
bool BusinessOpenFirstClass::collectRiskAnswers(std::string& out)
{
    std::string answers;
    const size_t count = BusinessManager::getRiskQuestions().size();
    for (size_t number = 1; number <= count; ++number) {
        const std::string key = std::to_string(number);
        auto answer = m_riskAnswers.find(key);
        if (answer == m_riskAnswers.end()) {
            // Stops at the first open question, so the user is led through the gaps one at a time.
            m_view->scrollToRow(int(number) + kRiskRowBase);
            noticeText(FillTextValue(LanguageDataBase::getText("businessOpen_err_1"), key));
            return false;
        }
        if (!answers.empty())
            answers += ";";
        answers += key + ":" + answer->second;
    }
    out = answers;
    return true;
}

// Checks in the order of the screen: questions, data rows, mobile format, then the message code.
// The first failure ends the attempt with one notice and nothing is sent.
void BusinessOpenFirstClass::submit()
{
    BankOpenAccountForm form;
    if (!collectRiskAnswers(form.riskAnswers))
        return;
    // Row 1 is passed on as it stands, without the check for empty text that the rows below get.
    form.selector = getField(1)->getText();
    const std::pair<int, std::string*> required[] = {{2, &form.title3},  {4, &form.title5},  {5, &form.idNumber},
                                                     {6, &form.title6},  {7, &form.title14}, {8, &form.title15},
                                                     {9, &form.title16}, {10, &form.mobile}};
    // Each text goes straight into the request's member, in table order, so the topmost empty row
    // is the one reported.
    for (const auto& [key, out] : required)
        if (!readRow(key, *out))
            return;
    if (!IsMobileValid(form.mobile)) {
        m_view->scrollToRow(10);
        notice("phoneError");
        return;
    }
    if (!readRow(11, form.title8))
        return;
    // This value comes from the bank manager and not from a row, so there is nothing to scroll to
    // when it is empty.
    form.managerText = BusinessManager::getInstance()->getPanelText(BusinessManager::kOpeningSmsNo);
    if (form.managerText.empty()) {
        notice("loginMsg4");
        return;
    }
    BusinessManager::showLoading();
    HandleIcbcMetalMsg::getInstance()->openAccount(form);
}

void BusinessOpenFirstClass::onCardInfo()
{
    const std::string& medium = BusinessManager::getInstance()->getPanelText(BusinessManager::kElectronicMediumId);
    // An empty value leaves row 5 as it is; any other replaces what the row holds, typed text
    // included.
    if (medium.empty())
        return;
    m_fields[5]->setString("");
    m_fields[5]->setString(medium);
}
