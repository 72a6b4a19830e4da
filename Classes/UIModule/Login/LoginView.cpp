/*
 * Runs a sign-in window with three pages: log-in, registration and password reset. The pages are
 * built once in init and kept in m_pages; later calls move, fade and enable them. Each build
 * starts with startPage, which makes the frame and sets nextY, and addRow then places a row at
 * nextY and lowers it for the next. A page change slides one frame out, slides the next in after a
 * short delay and ends in that page's shown method, which records the current page and enables it.
 * Buttons and links report to onButton, told apart by tag.
 */
#include "Classes/UIModule/Login/LoginView.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/ClientInfo.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/DropList.h"
#include "Classes/UIModule/GeneralModule/LangLabelButton.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/WaitingView.h"
#include "Classes/UIModule/Login/LoginPanel.h"
#include "Classes/UIModule/Login/QRCodeView.h"
#include "engine/core/Ref.h"
#include "engine/director/Director.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/FadeTo.h"
#include "engine/scene/Label.h"
#include "engine/scene/MoveTo.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

LoginView* s_view = nullptr;

constexpr float kLoginFrameWidth = 480;
constexpr float kOtherFrameWidth = 460;
constexpr float kFrameHeight = 540;
constexpr float kRowWidth = 400;
constexpr float kCompactWidth = 420;
constexpr float kCompactMargin = 20;
constexpr float kCompactOffset = 40;
constexpr float kFrameMargin = 10;
constexpr float kFrameCentre = 0.55f;
constexpr uint8_t kFrameOpacity = 60;
constexpr float kLogoTop = 26;
constexpr float kFirstRowGap = 80;
constexpr float kRowHeight = 46;
constexpr float kRowStep = 66;
constexpr float kFieldInset = 40;
constexpr float kFontSize = 14;
constexpr float kFooterFontSize = 11;
constexpr float kFooterY = 20;
constexpr float kShowRise = 40;
constexpr float kShowSeconds = 0.15f;

float scale() { return Quorvan::UIScale; }
const Color3B& skin(int slot) { return SkinDataBase::getCurColor(slot); }
Size windowSize() { return Director::getInstance()->getWinSize(); }
// Fractions are dropped: a window of 1025 by 701 gives 512 and 385, slightly above the middle.
Vec2 frameCentre(const Size& window)
{
    return Vec2(float(int(window.width / 2)), float(int(window.height * kFrameCentre)));
}

}  // namespace

LoginView* LoginView::getInstance()
{
    if (s_view != nullptr)
        return s_view;
    auto* view = new LoginView();
    // init runs before s_view is set, so exists() is still false while the view is being built. A
    // failed init leaves s_view null and the next call tries again.
    s_view = autoreleasedIf(view, view->init());
    // Kept for the rest of the program.
    if (s_view != nullptr)
        s_view->retain();
    return s_view;
}

bool LoginView::exists() { return s_view != nullptr; }

void LoginView::destroyInstance()
{
    LoginView* view = s_view;
    if (view == nullptr)
        return;
    // Cleared before the removal, so code that runs during it already finds no view. The release
    // then gives back getInstance's retain.
    s_view = nullptr;
    view->removeFromParent();
    view->release();
}

// At scale 1 and a base of 480 by 540, a window 400 wide is below 420 and gets the compact form:
// rows of 380, a frame 520 high, a logo scale of 0.6 and an offset of 40, with the frame cut to
// 390 wide. A window 450 wide keeps rows of 400 and just has its frame cut to 440. The row width
// does not depend on the base, so callers that need nothing else pass an empty size.
LoginView::FrameLayout LoginView::frameLayout(const Size& base, const Size& window)
{
    const float s = scale();
    FrameLayout layout;
    layout.frame = base;
    layout.rowWidth = kRowWidth * s;
    layout.logoScale = 0.8f;
    if (window.width < kCompactWidth * s) {
        layout.rowWidth = window.width - kCompactMargin * s;
        layout.frame.height -= kCompactMargin * s;
        layout.logoScale = 0.6f;
        layout.offset = kCompactOffset * s;
    }
    if (layout.frame.width > window.width - kFrameMargin * s)
        layout.frame.width = window.width - kFrameMargin * s;
    return layout;
}

// Uses one hidden label as a translator: the key is set on it and the resulting text is read back
// at once. It needs m_langLabel, so it can't run before init has made that label.
std::string LoginView::translated(const std::string& key)
{
    m_langLabel->setLangKey(key, true);
    return m_langLabel->getString();
}

// The order matters: the translating label must exist before the pages ask for placeholders, and
// the recent accounts must be loaded before the log-in page lists them. The page builders return
// nothing and leave their frame null on failure, which the test after them turns into a failed
// init.
bool LoginView::init()
{
    const Size window = windowSize();
    if (!initPanel(Color3B(255, 255, 255), window, true))
        return false;
    setPosition(window.width / 2, window.height / 2);
    setMaskShown(false);
    setAutoClose(false);
    setSwallowMode(kSwallowAll);
    UserData::getInstance()->readSavedAccount(m_account, m_password);
    UserData::getInstance()->loadRecentAccounts();
    m_langLabel = LangLabelTTF::create("default", Quorvan::MainFontFile, kFontSize * scale());
    m_background = Sprite::create(LoginPanel::kBackgroundFile);
    if (m_langLabel == nullptr || m_background == nullptr)
        return false;
    m_langLabel->setVisible(false);
    addChild(m_langLabel);
    addChild(m_background);
    addBackground(window);
    if (WaitingView::exists())
        WaitingView::getInstance()->switchLoading(false, 0, false);
    buildLoginPage();
    buildRegisterPage(Size(kOtherFrameWidth * scale(), kFrameHeight * scale()));
    buildResetPage(Size(kOtherFrameWidth * scale(), kFrameHeight * scale()));
    if (m_pages[kLoginPage].frame == nullptr || m_pages[kRegisterPage].frame == nullptr ||
        m_pages[kResetPage].frame == nullptr)
        return false;
    addFooter();
    return true;
}

void LoginView::addBackground(const Size& window)
{
    // The scale is set from the unscaled picture size, so calling this again for a new window
    // replaces the earlier scale.
    m_background->setScale(LoginPanel::coverScale(window, m_background->getContentSize()));
    m_background->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_background->setPosition(window.width / 2, window.height / 2);
}

void LoginView::addFooter()
{
    m_footer = Label::create(translated("copyright") + "\n" + getAppVersionText(), Quorvan::MainFontFile,
                             kFooterFontSize * scale());
    // The view works without a footer, which is why m_footer is tested for null wherever it is
    // moved or hidden.
    if (m_footer == nullptr)
        return;
    m_footer->setAlignment(TextHAlignment::CENTER, TextVAlignment::TOP);
    m_footer->setAnchorPoint(Vec2(0.5f, 0));
    m_footer->setPosition(windowSize().width / 2, kFooterY * scale());
    m_footer->setColor(skin(10));
    addChild(m_footer, kFooterZOrder);
    updateFooter();
}

// At scale 1 a window 600 high shows the footer on the log-in and reset pages, which need 520 and
// 540, and hides it on registration, which needs 640.
void LoginView::updateFooter()
{
    if (m_footer != nullptr)
        m_footer->setVisible(windowSize().height >= kFooterHeights[m_currentPage] * scale());
}

// On failure the returned parts still have a null frame, which callers must test before adding
// rows.
LoginView::PageParts& LoginView::startPage(int page, const Size& base)
{
    const Size window = windowSize();
    const FrameLayout layout = frameLayout(base, window);
    PageParts& parts = m_pages[page];
    auto* frame = Scale9Sprite::createWithSpriteFrameName("frame_black.png");
    if (frame == nullptr)
        return parts;
    frame->setContentSize(layout.frame);
    frame->setOpacity(kFrameOpacity);
    frame->setPosition(frameCentre(window));
    addChild(frame, 1);
    parts.frame = frame;
    float logoHeight = 0;
    // A missing logo leaves its height at 0, and the rows just start higher.
    if (Sprite* logo = Sprite::createWithSpriteFrameName("logo.png")) {
        logo->setScale(layout.logoScale);
        logo->setAnchorPoint(Vec2(0.5f, 1));
        logo->setPosition(layout.frame.width / 2, layout.frame.height - kLogoTop * scale());
        frame->addChild(logo);
        logoHeight = logo->getContentSize().height * layout.logoScale;
    }
    // The centre of the first row, measured up from the frame's bottom. For a frame 540 high, a
    // drawn logo height of 100, scale 1 and no offset it is 540 - 80 - 50 - 80 = 330.
    parts.nextY = layout.frame.height - kFirstRowGap * scale() - logoHeight / 2 - kFirstRowGap * scale() +
                  layout.offset;
    return parts;
}

// The row is placed at nextY, which then drops by 66 scaled units, so from 330 the next rows come
// at 264 and 198. Callers that want something beside a row must copy nextY before the call. When
// the background or the field can't be made, the result is null, nothing is attached and nextY
// stays.
CCCursorTextField* LoginView::addRow(int page, const char* placeholderKey, int tag, int maxLength, bool masked,
                                     bool halfRow)
{
    PageParts& parts = m_pages[page];
    const float s = scale();
    const float rowWidth = frameLayout(Size(0, 0), windowSize()).rowWidth;
    const float middle = parts.frame->getContentSize().width / 2;
    auto* row = Scale9Sprite::createWithSpriteFrameName("inputbg.png");
    CCCursorTextField* field = CCCursorTextField::create(translated(placeholderKey), Quorvan::MainFontFile,
                                                         kFontSize * s,
                                                         Size((halfRow ? rowWidth / 2 : rowWidth) - kFieldInset * s,
                                                              kRowHeight * s / 2));
    if (row == nullptr || field == nullptr)
        return nullptr;
    row->setContentSize(Size(halfRow ? rowWidth / 2 : rowWidth, kRowHeight * s));
    // A half row takes the left half: with a width of 400 its centre is 100 left of the middle.
    // The field's centre is 88 left, because 0.22 of the width is used instead of a quarter.
    row->setPosition(halfRow ? middle - rowWidth / 4 : middle, parts.nextY);
    parts.frame->addChild(row);
    field->setAnchorPoint(Vec2(0.5f, 0.5f));
    field->setPosition(halfRow ? middle - rowWidth * 0.22f : middle, parts.nextY);
    field->setColor(Color3B(1, 1, 1));
    field->setColorSpaceHolder(Color3B(1, 1, 1));
    field->setTextColor(Color4B::fromColor3B(skin(0), 255));
    field->setTag(tag);
    field->maxLength = maxLength;
    if (masked) {
        field->setPasswordTextStyle("*");
        field->setPasswordMode(true);
    }
    field->setKeyCallback(ReturnKey, [this](CCCursorTextField* sender) { onEnterKey(sender); });
    field->setKeyCallback(Tab, [this](CCCursorTextField* sender) { onTabKey(sender); });
    parts.frame->addChild(field, 1);
    parts.fields.push_back(field);
    parts.rows.push_back(row);
    parts.nextY -= kRowStep * s;
    return field;
}

// The width comes in already scaled, while the height is the row height scaled here. Both parts
// are made before either is attached, so a null result leaves the page unchanged.
Node* LoginView::addButton(int page, int tag, const char* captionKey, const char* normal, const char* selected,
                           float width, const Vec2& anchor, float x, float y)
{
    PageParts& parts = m_pages[page];
    const float s = scale();
    const Size size(width, kRowHeight * s);
    PanelButton* button = PanelButton::createWithSize(normal, selected, size);
    LangLabelTTF* caption = LangLabelTTF::create(captionKey, Quorvan::MainFontFile, kFontSize * s);
    if (button == nullptr || caption == nullptr)
        return nullptr;
    button->setTag(tag);
    button->ignoreAnchorPointForPosition(false);
    button->setAnchorPoint(anchor);
    button->setPosition(x, y);
    caption->setColor(skin(5));
    caption->setAnchorPoint(Vec2(0.5f, 0.5f));
    caption->setPosition(size.width / 2, size.height / 2);
    caption->setName("caption");
    button->addChild(caption, 2);
    button->clickCallback = [this](PanelButton* sender) { onButton(sender); };
    parts.frame->addChild(button, 1);
    parts.controls.push_back(button);
    return button;
}

LangLabelButton* LoginView::addLink(int page, int tag, const char* key, const Vec2& anchor, float x, float y)
{
    LangLabelButton* link = LangLabelButton::create(key, kFontSize * scale(), false, true);
    if (link == nullptr)
        return nullptr;
    link->setTag(tag);
    link->setTextColor(skin(5), skin(5));
    link->setAnchorPoint(anchor);
    link->setPosition(x, y);
    link->clickCallback = [this](LangLabelButton* sender) { onButton(sender); };
    m_pages[page].frame->addChild(link, 1);
    m_pages[page].controls.push_back(link);
    return link;
}

void LoginView::buildLoginPage()
{
    PageParts& parts = startPage(kLoginPage, Size(kLoginFrameWidth * scale(), kFrameHeight * scale()));
    if (parts.frame == nullptr)
        return;
    const float s = scale();
    const float rowWidth = frameLayout(Size(0, 0), windowSize()).rowWidth;
    const float middle = parts.frame->getContentSize().width / 2;
    const float left = middle - rowWidth / 2;
    const float right = middle + rowWidth / 2;
    // Copied before addRow lowers nextY, as the drop list belongs beside this row.
    const float accountY = parts.nextY;
    addRow(kLoginPage, "account", kAccountField, 40, false);
    m_recentList = DropList::createFull(
        skin(7), Size(kRowHeight * s, kRowHeight * s), Size(rowWidth, kRowHeight * s), true,
        [this](int index) { onRecentAccountChosen(index); }, [this](int index) { fillRecentAccounts(index); });
    if (m_recentList != nullptr) {
        m_recentList->setPosition(right - kRowHeight * s, accountY - kRowHeight * s / 2 - 2 * s);
        parts.frame->addChild(m_recentList, 11);
    }
    const float passwordY = parts.nextY;
    addRow(kLoginPage, "password", kPasswordField, 40, true);
    if (auto* clear = PanelButton::createWithSize("close_small.png", "close_small_sel.png",
                                                  Size(kRowHeight * s, kRowHeight * s))) {
        clear->setTag(kClearTag);
        clear->setImageColor(Color3B(0, 0, 0));
        clear->ignoreAnchorPointForPosition(false);
        clear->setAnchorPoint(Vec2(0.5f, 0.5f));
        clear->setPosition(right - kRowHeight * s / 2, passwordY);
        clear->clickCallback = [this](PanelButton* sender) { onButton(sender); };
        parts.frame->addChild(clear, 2);
        parts.controls.push_back(clear);
    }
    const float buttonY = parts.nextY;
    addButton(kLoginPage, kLoginTag, "Login", "login_button.png", "login_button_sel.png", rowWidth, Vec2(0.5f, 0.5f),
              middle, buttonY);
    // The links hang from their top edge 40 units below the button's centre; the button is 46
    // high, which leaves a gap of 17 at scale 1.
    const float linkY = buttonY - kShowRise * s;
    addLink(kLoginPage, kToRegisterTag, "registered", Vec2(0, 1), left, linkY);
    addLink(kLoginPage, kToResetTag, "forget", Vec2(1, 1), right, linkY);
    float qrY = linkY;
    // With the visitor limit set the link is not made, m_quickLink stays null and the QR link
    // takes its place in the middle.
    if (!UserData::getInstance()->getVisitorLimit()) {
        m_quickLink = addLink(kLoginPage, kVisitorTag, "quickLogin", Vec2(0.5f, 1), middle, linkY);
        // Under it, so both stay readable.
        qrY -= kRowHeight * s * 0.65f;
    }
    addLink(kLoginPage, kQrTag, "QRCodeLogin", Vec2(0.5f, 1), middle, qrY);
    // The log-in button takes presses a second after the page is built.
    scheduleOnce(scheduleSelector(&LoginView::onLoginButtonReady), kLoginButtonDelay);
    fillRecentAccounts(-1);
}

// Applies the page's present state again now that the flag is set, so a page switched off in the
// meantime stays off.
void LoginView::onLoginButtonReady(float)
{
    m_loginButtonReady = true;
    setLoginPageEnabled(m_loginPageEnabled);
}

void LoginView::buildRegisterPage(const Size& frameSize)
{
    PageParts& parts = startPage(kRegisterPage, frameSize);
    if (parts.frame == nullptr)
        return;
    const float s = scale();
    const float rowWidth = frameLayout(Size(0, 0), windowSize()).rowWidth;
    const float middle = parts.frame->getContentSize().width / 2;
    addRow(kRegisterPage, "account", kRegisterPhoneField, 40, false);
    addRow(kRegisterPage, "password", kRegisterPasswordField, 40, true);
    addRow(kRegisterPage, "nickName", kNicknameField, 10, false);
    const float codeY = parts.nextY;
    addRow(kRegisterPage, "verificationCode", kRegisterCodeField, 6, false, true);
    // The button's right edge is the row's right end and its width 0.4 of the row: at 400 it takes
    // 160 of the free 200, leaving a gap of 40 beside the code field.
    addButton(kRegisterPage, kRegisterCodeTag, "GetVerification", "login_button.png", "login_button_sel.png",
              rowWidth * 0.4f, Vec2(1, 0.5f), middle + rowWidth / 2, codeY);
    const float submitY = parts.nextY;
    addButton(kRegisterPage, kRegisterTag, "registered", "login_button.png", "login_button_sel.png", rowWidth,
              Vec2(0.5f, 0.5f), middle, submitY);
    addLink(kRegisterPage, kBackTag, "returnLogin", Vec2(0, 1), middle - rowWidth / 2, submitY - kShowRise * s);
}

void LoginView::buildResetPage(const Size& frameSize)
{
    PageParts& parts = startPage(kResetPage, frameSize);
    if (parts.frame == nullptr)
        return;
    const float s = scale();
    const float rowWidth = frameLayout(Size(0, 0), windowSize()).rowWidth;
    const float middle = parts.frame->getContentSize().width / 2;
    CCCursorTextField* phone = addRow(kResetPage, "account", kResetPhoneField, 40, false);
    addRow(kResetPage, "password", kNewPasswordField, 40, true);
    const float codeY = parts.nextY;
    CCCursorTextField* code = addRow(kResetPage, "verificationCode", kResetCodeField, 6, false, true);
    addButton(kResetPage, kResetCodeTag, "GetVerification", "login_button.png", "login_button_sel.png",
              rowWidth * 0.4f, Vec2(1, 0.5f), middle + rowWidth / 2, codeY);
    const float submitY = parts.nextY;
    addButton(kResetPage, kResetTag, "changePassword", "inputbg.png", "inputbg.png", rowWidth, Vec2(0.5f, 0.5f),
              middle, submitY);
    addLink(kResetPage, kBackTag, "returnLogin", Vec2(0, 1), middle - rowWidth / 2, submitY - kShowRise * s);
    // The phone and the code decide whether the new password can be entered, so just these two
    // fields report changes.
    for (CCCursorTextField* field : {phone, code}) {
        if (field != nullptr)
            field->setKeyCallback(Changed, [this](CCCursorTextField*) { onTextChanged(); });
    }
    // m_resetRowEnabled starts as true, so this first call is a real change and not skipped as a
    // repeat.
    setResetPasswordRowEnabled(false);
}

CCCursorTextField* LoginView::getField(int tag) const
{
    for (const PageParts& page : m_pages) {
        for (CCCursorTextField* field : page.fields) {
            if (field->getTag() == tag)
                return field;
        }
    }
    return nullptr;
}

// The pages are searched in order and the first match wins. kBackTag is used on both the
// registration and reset pages, so it yields the registration page's link.
Node* LoginView::getControl(int tag) const
{
    for (const PageParts& page : m_pages) {
        for (Node* control : page.controls) {
            if (control->getTag() == tag)
                return control;
        }
    }
    return nullptr;
}

// ---- showing, hiding and the slides

void LoginView::showPanel()
{
    // A second call while shown must not restart the slide or clear what has been typed.
    if (m_shown)
        return;
    m_shown = true;
    PopuPanelBase::showPanel();
    stopCountdown();
    // Clearing comes first, as onLoginPageShown puts the remembered account and password back.
    clearAllFields();
    onLoginPageShown();
    m_pages[kRegisterPage].frame->setVisible(false);
    setRegisterPageEnabled(false);
    m_pages[kResetPage].frame->setVisible(false);
    setResetPageEnabled(false);
    // onLoginPageShown has just enabled the page; it is switched off again until the 0.15 second
    // slide ends.
    setLoginPageEnabled(false);
    Node* frame = m_pages[kLoginPage].frame;
    const Vec2 place = frame->getPosition();
    frame->setPosition(place.x, place.y + kShowRise * scale());
    frame->runAction(Sequence::create(MoveTo::create(kShowSeconds, place),
                                      CallFunc::create([this] { setLoginPageEnabled(true); })));
}

void LoginView::hidePanel()
{
    m_shown = false;
    PopuPanelBase::hidePanel();
    stopCountdown();
    clearAllFields();
    setLoginPageEnabled(false);
    setRegisterPageEnabled(false);
    setResetPageEnabled(false);
    if (WaitingView::exists())
        WaitingView::getInstance()->switchLoading(false, 0, true);
}

void LoginView::slideIn(int page)
{
    if (m_footer != nullptr)
        m_footer->setVisible(false);
    Node* frame = m_pages[page].frame;
    // Stops a slide-out still running on this frame, whose end would hide the page again.
    frame->stopAllActions();
    // slideOut leaves the frame at the window's edge, so the horizontal middle has to be restored.
    frame->setPosition(float(int(windowSize().width / 2)), frame->getPositionY());
    frame->setVisible(true);
    // The fade is applied to the children, so the dark frame keeps its own low opacity.
    for (Node* child : frame->getChildren()) {
        child->setOpacity(0);
        child->runAction(FadeTo::create(kSlideSeconds, 255));
    }
    frame->runAction(Sequence::create(DelayTime::create(kSlideSeconds),
                                      CallFunc::create([this, page] { onSlideInEnd(page); })));
}

void LoginView::onSlideInEnd(int page)
{
    if (page == kLoginPage)
        onLoginPageShown();
    else if (page == kRegisterPage)
        onRegisterPageShown();
    else
        onResetPageShown();
}

// The page is switched off at once and again at the end, in case it was enabled during the slide.
// The log-in page leaves towards the left edge and the other two towards the right, so going back
// reverses the direction.
void LoginView::slideOut(int page)
{
    const auto enable = page == kLoginPage      ? &LoginView::setLoginPageEnabled
                        : page == kRegisterPage ? &LoginView::setRegisterPageEnabled
                                                : &LoginView::setResetPageEnabled;
    (this->*enable)(false);
    Node* frame = m_pages[page].frame;
    frame->stopAllActions();
    frame->setPositionX(float(int(windowSize().width / 2)));
    const float toX = page == kLoginPage ? 0 : windowSize().width;
    frame->runAction(Sequence::create(MoveTo::create(kSlideSeconds, Vec2(toX, frame->getPositionY())),
                                      CallFunc::create([this, frame, enable] {
                                          frame->setVisible(false);
                                          (this->*enable)(false);
                                      })));
}

// The delay of 0.15 seconds is shorter than the 0.2 second slide, so the two pages overlap
// briefly. It runs on the view, because slideOut and slideIn stop the frames' own actions.
void LoginView::goToPage(int page)
{
    slideOut(kLoginPage);
    runAction(Sequence::create(DelayTime::create(kNextPageDelay), CallFunc::create([this, page] { slideIn(page); })));
}

void LoginView::goBackToLogin()
{
    slideOut(m_pages[kRegisterPage].frame->isVisible() ? kRegisterPage : kResetPage);
    runAction(Sequence::create(DelayTime::create(kNextPageDelay),
                               CallFunc::create([this] { slideIn(kLoginPage); })));
}

void LoginView::onLoginPageShown()
{
    m_currentPage = kLoginPage;
    updateFooter();
    m_pages[kLoginPage].frame->setVisible(true);
    setLoginPageEnabled(true);
    CCCursorTextField* account = getField(kAccountField);
    CCCursorTextField* password = getField(kPasswordField);
    // Empty remembered values leave the fields as they are.
    if (!m_account.empty())
        account->setText(m_account);
    if (!m_password.empty())
        password->setText(m_password);
    account->openIME();
}

void LoginView::onRegisterPageShown()
{
    // Set before updateFooter, which looks up the height limit by m_currentPage.
    m_currentPage = kRegisterPage;
    updateFooter();
    m_pages[kRegisterPage].frame->setVisible(true);
    setRegisterPageEnabled(true);
}

void LoginView::onResetPageShown()
{
    m_currentPage = kResetPage;
    updateFooter();
    m_pages[kResetPage].frame->setVisible(true);
    setResetPageEnabled(true);
}

// Apart from the view's own size, just positions and the background's scale follow the window;
// frames and rows keep the sizes worked out when they were built. updateFooter reads the
// director's window size, which therefore has to be current by now.
void LoginView::onWindowResized(float width, float height)
{
    const Size window(width, height);
    setContentSize(window);
    setPosition(width / 2, height / 2);
    addBackground(window);
    for (PageParts& page : m_pages)
        page.frame->setPosition(frameCentre(window));
    if (QRCodeView::exists())
        QRCodeView::getInstance()->setPosition(frameCentre(window));
    if (m_footer != nullptr)
        m_footer->setPosition(width / 2, kFooterY * scale());
    updateFooter();
}
