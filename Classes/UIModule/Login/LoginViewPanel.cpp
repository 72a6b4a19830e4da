/*
 * Builds and runs the tabbed sign-in panel, with its log-in and registration pages and its links
 * to visitor sign-in, the QR code and password reset. init makes the strip, pages and links and
 * ends on page 0; after that, tab and link clicks meet in bottonCallback, which picks by tag.
 * selectPage decides which page is visible and layoutForPage how high the panel is, both counting
 * pages in the order addPages stored them. s_instance is set in the constructor and cleared in the
 * destructor, so a hidden panel counts as existing until it is destroyed.
 */
#include "Classes/UIModule/Login/LoginViewPanel.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/CHandleMsg.h"
#include "Classes/UIModule/GeneralModule/IconTitleInput.h"
#include "Classes/UIModule/GeneralModule/LangLabelButton.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/TabBgControl.h"
#include "Classes/UIModule/Login/LoginController.h"
#include "Classes/UIModule/Login/LoginPanel.h"
#include "Classes/UIModule/Login/LoginShowModify.h"
#include "Classes/UIModule/Login/LoginShowPanel.h"
#include "Classes/UIModule/Login/LoginShowRegister.h"
#include "Classes/UIModule/Login/QRCodeView.h"
#include "engine/core/Ref.h"
#include "engine/core/EventCustom.h"
#include "engine/director/Director.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Sprite.h"

#include <algorithm>

using namespace engine;

namespace {

constexpr float kTitleHeight = 30;
constexpr float kTitleFontSize = 14;
constexpr float kStripHeight = 48;
// Holds only during init: layoutForPage(0), called near its end, moves the strip to kStripTop.
constexpr float kStripTopAtInit = 55;
constexpr float kStripTop = 45;
constexpr float kLinkFontSize = 14;
constexpr float kLinkHeight = 40;
constexpr float kLinkInset = 10;
constexpr float kResetHeight = 510;
constexpr const char* kRegisterResultEvent = "onRegisterResult";
constexpr int kStripSlot = 8;

const Color3B& skin(int slot) { return SkinDataBase::getCurColor(slot); }

Size windowSize() { return Director::getInstance()->getWinSize(); }

}  // namespace

LoginViewPanel* LoginViewPanel::s_instance = nullptr;

LoginViewPanel::LoginViewPanel() { s_instance = this; }

LoginViewPanel::~LoginViewPanel()
{
    // The listener's lambda holds a bare pointer to this panel, so it has to go before the panel
    // does; an event arriving later would call into a destroyed object.
    removeEventListeners();
    // Cleared only if it still points here, so the end of an older panel does not wipe out a newer
    // one.
    if (s_instance == this)
        s_instance = nullptr;
}

LoginViewPanel* LoginViewPanel::create(const Color3B& colour, const Size& size)
{
    auto* panel = new LoginViewPanel();
    return autoreleasedIf(panel, panel->init(colour, size));
}

// y grows upwards, and the smaller value wins. At scale 1 a window 800 high gives min(796, 400 +
// 270) = 670, a centred 540-high panel; one 500 high gives min(496, 520) = 496, so the top edge
// stays inside the window.
Vec2 LoginViewPanel::placeInWindow(const Size& window)
{
    const float scale = Quorvan::UIScale;
    return Vec2(window.width / 2,
                std::min(window.height - kTopMargin * scale, window.height / 2 + kRegisterHeight * scale / 2));
}

void showLoginViewPanel()
{
    // A panel that has been hidden but not yet destroyed still counts, so a call in that short
    // time opens nothing.
    if (LoginViewPanel::getInstance() != nullptr)
        return;
    const float scale = Quorvan::UIScale;
    LoginViewPanel* panel = LoginViewPanel::create(
        skin(7), Size(LoginViewPanel::kWidth * scale, LoginViewPanel::kRegisterHeight * scale));
    LoginPanel* layer = LoginPanel::getInstance();
    // Without a sign-in layer the new panel gets no parent and is left to the autorelease pool.
    if (panel == nullptr || layer == nullptr)
        return;
    panel->setAnchorPoint(Vec2(0.5f, 1));
    panel->setPosition(LoginViewPanel::placeInWindow(windowSize()));
    layer->addChild(panel, LoginViewPanel::kZOrder);
    panel->showPanel();
}

void closeLoginViewPanel()
{
    if (LoginViewPanel* panel = LoginViewPanel::getInstance())
        panel->hidePanel();
}

bool LoginViewPanel::init(const Color3B& colour, const Size& size)
{
    if (!initPanel(colour, size, true))
        return false;
    const float scale = Quorvan::UIScale;
    setMaskShown(false);
    setAutoClose(false);
    setSwallowMode(kSwallowAll);
    if (LangLabelTTF* title = addTitle(Size(size.width, kTitleHeight * scale), "openTrading", true,
                                       kTitleFontSize * scale))
        title->setLocalZOrder(2);

    m_tabStrip = Sprite::create();
    m_tabs = TabBgControl::create();
    if (m_tabStrip == nullptr || m_tabs == nullptr)
        return false;
    m_tabStrip->setTextureRect(Rect(0, 0, size.width, kStripHeight * scale));
    m_tabStrip->setAnchorPoint(Vec2(0, 1));
    m_tabStrip->setPosition(0, size.height - kStripTopAtInit * scale);
    // The strip and the tab not chosen take the highlighted items' colour,
    // as every other tab strip: the fall colour under them left the
    // unchosen tab's grey caption unreadable.
    m_tabStrip->setColor(skin(kStripSlot));
    addChild(m_tabStrip, 20);
    // bottonCallback gets the page by subtracting kLoginTab from a tab's tag, so the captions must
    // stand in the same order as the pages in addPages.
    m_tabs->addTabs({"Login", "registered"}, kLoginTab, [this](PanelButton* tab) { bottonCallback(tab); }, 0);
    m_tabStrip->addChild(m_tabs, 20);
    m_tabs->setPosition(0, 0);
    m_tabs->layout(Size(size.width, kStripHeight * scale));
    m_tabs->selectTab(0);
    m_tabs->setColors(skin(7), skin(kStripSlot), skin(5), skin(10));

    addPages();

    m_forgetLink = addLink("forget", kForgetTag, Vec2(1, 0.5f), size.width - kLinkInset * scale);
    m_qrLink = addLink("QRCodeLogin", kQrTag, Vec2(0.5f, 0.5f), size.width / 2);
    if (!UserData::getInstance()->getVisitorLimit())
        m_quickLink = addLink("quickLogin", kQuickTag, Vec2(0, 0.5f), kLinkInset * scale);
    // Only these two links are required. m_quickLink rightly stays null when getVisitorLimit() is
    // true, so code that uses it must allow for null.
    if (m_forgetLink == nullptr || m_qrLink == nullptr)
        return false;
    showLinks();
    // m_currentPage is still -1, so page 0 is not taken for a repeat and ignored. layoutForPage(0)
    // then brings the panel from the 540 that showLoginViewPanel asks for down to 410, at scale 1.
    selectPage(0);
    layoutForPage(0);
    applySkin();
    return true;
}

// The height is measured from the panel's bottom edge, so the links follow that edge and
// layoutForPage need not move them. The anchor matches the side: at scale 1 and width 520,
// "forget" ends at x = 510, the QR link is centred on 260 and "quickLogin" starts at 10.
LangLabelButton* LoginViewPanel::addLink(const char* key, int tag, const Vec2& anchor, float x)
{
    const float scale = Quorvan::UIScale;
    LangLabelButton* link = LangLabelButton::create(key, kLinkFontSize * scale, false, true);
    if (link == nullptr)
        return nullptr;
    link->setTag(tag);
    link->setTextColor(skin(10), skin(5));
    link->setAnchorPoint(anchor);
    link->setPosition(x, kLinkHeight * scale);
    // Captures the bare panel pointer, so a link must not outlive the panel it is a child of.
    link->clickCallback = [this](LangLabelButton* sender) { bottonCallback(sender); };
    addChild(link, 20);
    return link;
}

void LoginViewPanel::showLinks()
{
    for (LangLabelButton* link : {m_quickLink, m_forgetLink}) {
        if (link == nullptr)
            continue;
        link->setVisible(true);
        link->setEventsEnabled(true);
    }
}

void LoginViewPanel::addPages()
{
    const float scale = Quorvan::UIScale;
    LoginPanelBase* login = LoginShowPanel::create(skin(7), Size(kWidth * scale, kLoginHeight * scale));
    LoginPanelBase* registration =
        LoginShowRegister::create(skin(7), Size(kWidth * scale, kRegisterHeight * scale));
    // The order of this list fixes the page numbers, 0 for log-in and 1 for registration, which
    // the tabs, layoutForPage and onRegisterResult rely on. Pages start hidden; selectPage shows
    // the first.
    for (LoginPanelBase* page : {login, registration}) {
        if (page == nullptr)
            continue;
        page->setAnchorPoint(Vec2(0.5f, 0.5f));
        addChild(page);
        page->hidePanel();
        m_pages.push_back(page);
    }
}

void LoginViewPanel::layoutForPage(int index)
{
    if (index != 0 && index != 1)
        return;
    const float scale = Quorvan::UIScale;
    const float height = (index == 0 ? kLoginHeight : kRegisterHeight) * scale;
    const float width = kWidth * scale;
    // At scale 1 the strip's top lies at 410 - 45 = 365 on the log-in page and at 540 - 45 = 495
    // on the registration page, 45 below the panel's top both times.
    if (m_tabStrip != nullptr)
        m_tabStrip->setPosition(0, height - kStripTop * scale);
    setContentSize(Size(width, height));
    // The hidden page is moved too, so it is already centred when selectPage shows it.
    for (LoginPanelBase* page : m_pages)
        page->setPosition(width / 2, height / 2);
}

// An index out of range, or the page already shown, changes nothing. The tab is selected here as
// well because onRegisterResult changes the page without a click on a tab. The panel's height is
// left to layoutForPage.
void LoginViewPanel::selectPage(int index)
{
    if (index < 0 || size_t(index) >= m_pages.size() || index == m_currentPage)
        return;
    m_currentPage = index;
    for (LoginPanelBase* page : m_pages)
        page->hidePanel();
    m_pages[size_t(index)]->showPanel();
    if (m_tabs != nullptr)
        m_tabs->selectTab(index);
}

void LoginViewPanel::bottonCallback(Node* sender)
{
    if (!LoginController::acceptPress(sender))
        return;
    switch (sender->getTag()) {
    case kLoginTab:
    case kRegisterTab:
        // Tag 10 gives page 0 and tag 11 gives page 1. A click on the current tab passes
        // selectPage without effect, and the layout is merely applied again.
        selectPage(sender->getTag() - kLoginTab);
        layoutForPage(sender->getTag() - kLoginTab);
        showLinks();
        break;
    case kQuickTag:
        LoginController::getInstance()->askVisitorSignIn(LoginPanel::getInstance());
        break;
    case kQrTag:
        openQrCodeView();
        break;
    case kForgetTag:
        openResetPage();
        break;
    default:
        break;
    }
}

void LoginViewPanel::openQrCodeView()
{
    if (QRCodeView::exists())
        return;
    QRCodeView* view = QRCodeView::getInstance();
    if (view == nullptr)
        return;
    view->showPanel();
    view->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The view becomes a child of this panel, so its centre is given in the panel's own
    // coordinates, not the window's.
    const Size& size = getContentSize();
    view->setPosition(size.width / 2, size.height / 2);
    addChild(view, kQrZOrder);
}

void LoginViewPanel::openResetPage()
{
    APPLOG(applog::LOG_LEVEL_INFO, "sign-in: reset page");
    // Only hides the panel for now; its removal waits, so the link whose click led here lives on
    // while this method runs. The reset page goes into the sign-in layer, not into this panel, and
    // so survives the removal.
    closeLoginViewPanel();
    const float scale = Quorvan::UIScale;
    LoginShowModify* page = LoginShowModify::create(skin(7), Size(kWidth * scale, kResetHeight * scale));
    LoginPanel* layer = LoginPanel::getInstance();
    if (page == nullptr || layer == nullptr)
        return;
    const Size window = windowSize();
    page->setPosition(window.width / 2, window.height / 2);
    layer->addChild(page, kZOrder);
    page->showPanel();
}

void LoginViewPanel::hidePanel()
{
    PopuPanelBase::hidePanel();
    if (m_removing)
        return;
    // Set before the action starts, so repeated calls queue a single removal. Leaving the parent
    // at once could destroy the panel, and the link in it, while that link's click is still being
    // handled.
    m_removing = true;
    runAction(Sequence::create(DelayTime::create(0), RemoveSelf::create()));
}

void LoginViewPanel::addEventListeners()
{
    // A second call adds nothing; two listeners would run onRegisterResult twice for one event.
    if (m_listeners.empty())
        m_listeners.add(kRegisterResultEvent, [this](EventCustom* event) { onRegisterResult(event); });
}

void LoginViewPanel::removeEventListeners() { m_listeners.removeAll(); }

void LoginViewPanel::onRegisterResult(EventCustom* event)
{
    // The cast is unchecked: whoever sends the event must attach a RegisterResult or null. Null or
    // a failed result leaves the page and its inputs as they are, so the user can correct them.
    const auto* result = event != nullptr ? static_cast<const RegisterResult*>(event->getUserData()) : nullptr;
    if (result == nullptr || !result->success)
        return;
    APPLOG(applog::LOG_LEVEL_INFO, "sign-in: registered, back to the log-in tab");
    selectPage(0);
    if (m_pages.size() > 1)
        m_pages[1]->resetInputs();
}

// layoutForPage comes before the QR view is placed because that position is half the content size
// it sets. exists() is asked first since openQrCodeView gets its new view from getInstance, and a
// resize should not open one.
void LoginViewPanel::onWindowResized(float width, float height)
{
    setPosition(placeInWindow(Size(width, height)));
    layoutForPage(m_currentPage);
    if (QRCodeView::exists()) {
        const Size& size = getContentSize();
        QRCodeView::getInstance()->setPosition(size.width / 2, size.height / 2);
    }
}
