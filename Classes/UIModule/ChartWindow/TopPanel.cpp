/*
 * Builds the window's top bar and keeps its account and advert areas current. init creates the
 * children, registers the listeners and lays everything out at the end. Afterwards events, a timer
 * and the advert reply change single areas: the login and settings decide what the account area
 * shows, balance events rewrite the label texts, and the reply adds or drops a picture and lays
 * the bar out again. m_realAccount carries the chosen account kind into applySkin. The user menu
 * and the demo total come through FrameNeighbours hooks, which are tested before use.
 */
#include "Classes/UIModule/ChartWindow/TopPanel.h"

#include "Classes/AboutPanel.h"
#include "Classes/Common/FontFiles.h"
#include "Classes/Common/GlobalTables.h"
#include "Classes/Common/NumberText.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/NetClient.h"
#include "Classes/PopupLayer.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "Classes/UIModule/ChartWindow/FrameNeighbours.h"
#include "Classes/UIModule/ChartWindow/StockButtonPanel.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/NetImgButton.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "Classes/WorldScene.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/Scheduler.h"
#include "engine/renderer/Texture2D.h"
#include "engine/platform/ApplicationProtocol.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Sprite.h"

#include <rapidjson/document.h>

#include <cstdio>

using namespace engine;

namespace {

// Shared by the about icon and the logo, so a click on either opens the about panel.
constexpr int kLeftButtonTag = 1;
constexpr int kSummaryTag = 2;
constexpr int kAccountTag = 3;
constexpr int kPopupZOrder = 8880;
constexpr const char* kPictureName = "clipper";
constexpr const char* kRingName = "CombinedShape";
constexpr const char* kPlaceholder = "tranasctionUser_no.png";

float scaled(float points)
{
    return points * Quorvan::UIScale;
}

const Color3B& skinColour(int index)
{
    return SkinDataBase::getCurColor(index);
}

// The text of a balance label: hidden, or the amount after its sign.
std::string balanceText(const char* format, double amount)
{
    if (SettingData::getInstance()->hideTransactionData.get())
        return TopPanel::kHiddenBalance;
    // snprintf cuts a text longer than the buffer and still ends it with a zero.
    char text[96];
    std::snprintf(text, sizeof text, format, FormatDouble2(amount, true).c_str());
    return text;
}

// Makes a label of fixed size whose text shrinks to fit, so a long amount does not run into the
// arrow. Both balances get the same place and start hidden; refreshAccountArea shows at most one
// of them.
Label* makeBalanceLabel(const std::string& text)
{
    Label* label = Label::createWithTTF(text, Quorvan::NumberFontFile, scaled(18));
    if (label == nullptr)
        return nullptr;
    label->setAnchorPoint(Vec2::ZERO);
    label->setOverflow(Label::Overflow::SHRINK);
    label->setDimensions(scaled(118), scaled(25));
    label->setPosition(scaled(50), 0);
    label->setVisible(false);
    return label;
}

}  // namespace

TopPanel* TopPanel::create(const Color3B& colour, float width, float height)
{
    auto* bar = new TopPanel();
    return autoreleasedIf(bar, bar->init(colour, width, height));
}

// Registers create as the factory behind WorldNeighbours::topBar, so that code using the hook
// needs no knowledge of this class. It has to run before the hook is called.
void TopPanel::install()
{
    WorldNeighbours::topBar = [](const Color3B& colour, const Size& size) -> TopBar* {
        return create(colour, size.width, size.height);
    };
}

TopPanel::~TopPanel()
{
    // This covers the five account listeners; the language listener is registered apart from them
    // in init and is removed apart from them below.
    removeEventListeners();
    if (m_languageListener != nullptr)
        if (DirectorServices* director = getDirectorServices())
            director->getEventDispatcher()->removeEventListener(m_languageListener);
}

// Uses one frame for both the normal and the pressed look and routes the click through
// onButtonClick, which tells the buttons apart by tag. The caller adds the button to a parent.
// Null when the frame cannot be loaded.
PanelButton* TopPanel::addBarButton(const std::string& frame, int tag)
{
    PanelButton* button = PanelButton::create(frame, frame);
    if (button == nullptr)
        return nullptr;
    button->setTag(tag);
    button->clickCallback = [this](PanelButton* pressed) { onButtonClick(pressed); };
    return button;
}

bool TopPanel::init(const Color3B& colour, float width, float height)
{
    if (!initPanel(colour, width, height))
        return false;
    m_aboutButton = addBarButton("aboutIcon.png", kLeftButtonTag);
    m_logoButton = addBarButton("aboutlogo_1.png", kLeftButtonTag);
    // The first setPanelSize gives the strip its width.
    m_tabs = StockButtonPanel::create(Size(300, scaled(56)));
    if (m_aboutButton == nullptr || m_logoButton == nullptr || m_tabs == nullptr)
        return false;
    for (Node* node : {static_cast<Node*>(m_aboutButton), static_cast<Node*>(m_logoButton),
                       static_cast<Node*>(m_tabs)}) {
        node->setAnchorPoint(Vec2::ZERO);
        addChild(node, 1);
    }
    if (!buildSummaryButton(width, height))
        return false;
    m_bottomLine = Sprite::create();
    if (m_bottomLine == nullptr)
        return false;
    m_bottomLine->setAnchorPoint(Vec2::ZERO);
    addChild(m_bottomLine);
    // It returns nothing, so its success is read from the member.
    buildAccountButton(width, height);
    if (m_accountButton == nullptr)
        return false;
    addEventListeners();
    if (DirectorServices* director = getDirectorServices())
        m_languageListener = director->getEventDispatcher()->addCustomEventListener(
            director->getOpenGLView(), "setLanguage", [this](EventCustom*) { onLanguageChanged(); });
    // The listener reacts to later changes only, so the logo for the current language is chosen
    // here once.
    onLanguageChanged();
    // Needs the summary button with its children and the account button, so it comes after both
    // are built.
    refreshAccountArea();
    // Dropped first so that the balance timer is not registered a second time. It then starts
    // paused unless the bar is already running.
    unschedule(static_cast<ScheduleSelector>(&TopPanel::onBalanceTimer));
    // Only a request: the reply marks what it changes.
    getScheduler()->schedulePoll(static_cast<ScheduleSelector>(&TopPanel::onBalanceTimer), this, kBalanceSeconds,
                                 !isRunning());
    // Last, because it uses the tabs, buttons and bottom line without testing them for null.
    setPanelSize(width, height);
    return true;
}

// Builds the summary button with its icon, titles, balances and arrow. Although the button stays
// hidden, refreshAccountArea and the balance updates write to its children, so they have to exist.
bool TopPanel::buildSummaryButton(float width, float height)
{
    m_summaryButton = addBarButton("tradeBg.png", kSummaryTag);
    if (m_summaryButton == nullptr)
        return false;
    m_summaryButton->setAnchorPoint(Vec2(0.5f, 0));
    m_summaryButton->setPosition(width - scaled(100), height / 2 - scaled(12.5f));
    addChild(m_summaryButton);
    // Made for the trading summary; this bar never shows it.
    m_summaryButton->setVisible(false);
    m_summaryButton->setEventsEnabled(false);
    const Size frame = m_summaryButton->getContentSize();

    Sprite* icon = Sprite::createWithSpriteFrameName("icon_dollar.png");
    Sprite* arrow = Sprite::createWithSpriteFrameName("open_arrow.png");
    LangLabelTTF* title = LangLabelTTF::create("demoAccount", Quorvan::MainFontFile, scaled(11));
    LangLabelTTF* visitor = LangLabelTTF::create("visitorName", Quorvan::MainFontFile, scaled(14));
    m_demoBalance = makeBalanceLabel("$--");
    m_bankBalance = makeBalanceLabel("¥ --");
    if (icon == nullptr || arrow == nullptr || title == nullptr || visitor == nullptr || m_demoBalance == nullptr ||
        m_bankBalance == nullptr)
        return false;
    icon->setAnchorPoint(Vec2(0, 0.5f));
    icon->setPosition(scaled(2), frame.height / 2);
    icon->setName("icon");
    title->setAnchorPoint(Vec2(0, 1));
    title->setPosition(scaled(50), frame.height - scaled(2));
    // This name and "visitorShow" are the keys by which refreshAccountArea and applySkin find the
    // two labels; a rename has to be made in all these places.
    title->setName("title");
    title->setVisible(false);
    visitor->setAnchorPoint(Vec2(0, 0.5f));
    visitor->setPosition(scaled(50), frame.height / 2);
    visitor->setName("visitorShow");
    arrow->setAnchorPoint(Vec2(1, 0.5f));
    arrow->setPosition(frame.width - scaled(6), frame.height / 2);
    arrow->setName("arrow");
    for (Node* child : {static_cast<Node*>(icon), static_cast<Node*>(title), static_cast<Node*>(visitor),
                        static_cast<Node*>(m_demoBalance), static_cast<Node*>(m_bankBalance),
                        static_cast<Node*>(arrow)})
        m_summaryButton->addChild(child);
    return true;
}

// Makes the button and its ring on the first call and adds a picture on each call.
// resetAccountArea relies on this: it removes the old picture and calls again to get a new one on
// the same button.
void TopPanel::buildAccountButton(float, float height)
{
    if (m_accountButton == nullptr) {
        m_accountButton = PanelButton::createColorFrame(getColor(), getColor(), Size(scaled(60), scaled(60)));
        if (m_accountButton == nullptr)
            return;
        // A first place only; setPanelSize moves the button to the bar's right end.
        m_accountButton->setPosition(scaled(30) - scaled(20), height / 2 - scaled(12.5f));
        m_accountButton->clickCallback = [this](PanelButton* pressed) { onButtonClick(pressed); };
        m_accountButton->setAnchorPoint(Vec2(0.5f, 0));
        m_accountButton->setTag(kAccountTag);
        m_accountButton->setImageOpacity(0);
        addChild(m_accountButton, 2);
        if (Sprite* ring = Sprite::createWithSpriteFrameName("CombinedShape.png")) {
            ring->getTexture()->setAntiAliasTexParameters();
            ring->setAnchorPoint(Vec2(0.5f, 0.5f));
            ring->setPosition(scaled(30), scaled(30));
            const Size frame = ring->getContentSize();
            // The scale stretches the ring to 50 points whatever its picture size: a 100 wide
            // frame at interface scale 1 gets 0.5. An empty frame would divide by zero and keeps
            // its scale.
            if (frame.width > 0 && frame.height > 0) {
                ring->setScaleX(scaled(50) / frame.width);
                ring->setScaleY(scaled(50) / frame.height);
            }
            ring->setName(kRingName);
            // The high z-order keeps the ring above the picture, which is added at 0.
            m_accountButton->addChild(ring, 999);
        }
    }
    addPicture();
}

// Adds the user's picture to the account button and records in m_pictureState which case applied.
// A non-zero login type is a visitor and gets the placeholder; other users get their avatar, or
// the placeholder when that button cannot be made. It does not remove an earlier picture, so
// callers do that first.
void TopPanel::addPicture()
{
    Node* picture = nullptr;
    const UserData* user = UserData::getInstance();
    if (user->getLoginType() != 0) {
        m_pictureState = kVisitorPicture;
    } else if (NetImgButton* net = NetImgButton::create(user->getAvatar(), Size(scaled(50), scaled(50)),
                                                        NetImgButton::kCropFitHeight, false)) {
        m_pictureState = kNetPicture;
        // Clicks are meant for the account button beneath, not for the picture.
        net->setTouchEnabled(false);
        picture = net;
    } else {
        m_pictureState = kNoPicture;
    }
    if (picture == nullptr)
        picture = Sprite::createWithSpriteFrameName(kPlaceholder);
    if (picture == nullptr)
        return;
    picture->setAnchorPoint(Vec2(0.5f, 0.5f));
    picture->setPosition(scaled(30), scaled(30));
    picture->setName(kPictureName);
    m_accountButton->addChild(picture, 0);
}

// Sets the bar's size and places its children from the right and left ends. It has to run again
// whenever the advert comes or goes, because the width of the tabs depends on it.
void TopPanel::setPanelSize(float width, float height)
{
    setTextureRect(Rect(0, 0, width, height));
    setContentSize(Size(width, height));
    m_summaryButton->setPosition(width - scaled(100), scaled(6));
    m_accountButton->setPosition(width - scaled(10) - scaled(30), 0);
    // At scale 1 a bar 1200 wide leaves the tabs 1200 - 220 = 980 without an advert and 1200 - 355
    // = 845 with one.
    const float advertRoom = getChildByName(kAdvertName) != nullptr ? 355 : 220;
    if (Node* advert = getChildByName(kAdvertName))
        advert->setPosition(width - scaled(60) - scaled(15), scaled(30));
    m_tabs->setPanelSize(width - scaled(advertRoom), m_tabs->getContentSize().height);
    m_tabs->setPosition(scaled(150), scaled(2));
    m_aboutButton->setPosition(scaled(20), scaled(10));
    m_logoButton->setPosition(scaled(58), scaled(10));
    static_cast<Sprite*>(m_bottomLine)->setTextureRect(Rect(0, 0, width, scaled(3)));
    m_bottomLine->setPosition(0, 0);
}

void TopPanel::showAboutPanel()
{
    // Without a popup layer there is nowhere to show the panel, and the click does nothing more.
    if (!PopupLayer::exists())
        return;
    AboutPanel* about = AboutPanel::create(skinColour(7), Size(scaled(420), scaled(640)));
    if (about == nullptr)
        return;
    about->setTag(kAboutTag);
    PopupLayer::getInstance()->addChild(about, kPopupZOrder);
    if (DirectorServices* director = getDirectorServices()) {
        const Size window = director->getWinSize();
        // Cast to whole numbers so that the panel does not stand on half pixels.
        about->setPosition(float(int(window.width / 2)), float(int(window.height / 2)));
    }
    about->showPanel();
}

void TopPanel::showAddStockPanel()
{
    m_tabs->showAddStockPanel();
}

void TopPanel::clearSymbolTabs()
{
    m_tabs->clearButtons();
}

// Handles the clicks of the bar's buttons by tag: the two left ones open the about panel, the
// summary and account buttons open the user menu. Other tags only play the sound.
void TopPanel::onButtonClick(PanelButton* button)
{
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    if (button == nullptr)
        return;
    if (button->getTag() == kLeftButtonTag) {
        showAboutPanel();
        return;
    }
    if (button->getTag() != kSummaryTag && button->getTag() != kAccountTag)
        return;
    WorldScene* world = WorldScene::exists() ? WorldScene::getInstance() : nullptr;
    PopuPanelBase* menu = FrameNeighbours::userMenu ? FrameNeighbours::userMenu(skinColour(7)) : nullptr;
    // The menu needs both the world scene as its parent and the hook that makes it.
    if (world == nullptr || menu == nullptr)
        return;
    // The menu hangs by its top right corner from the button's bottom edge. A 60 wide button at
    // world x 900 with anchor 0.5 puts that corner at 900 + 30 = 930.
    menu->setAnchorPoint(Vec2(1, 1));
    world->addChild(menu, kPopupZOrder);
    const Vec2 at = button->convertToWorldSpace(Vec2::ZERO);
    const Vec2 anchor = button->getAnchorPoint();
    const Size size = button->getContentSize();
    menu->setPosition(at.x + size.width * anchor.x, at.y);
    menu->showPanel();
}

// ---- account area

void TopPanel::refreshAccountArea()
{
    // Besides fetching the advert this replaces the user's picture, so a changed login shows there
    // as well.
    requestAdvert();
    Node* title = m_summaryButton->getChildByName("title");
    Node* visitor = m_summaryButton->getChildByName("visitorShow");
    // The same test as in addPicture, so picture and labels agree on who counts as a visitor.
    const bool isVisitor = UserData::getInstance()->getLoginType() != 0;
    title->setVisible(!isVisitor);
    visitor->setVisible(isVisitor);
    BusinessManager* bank = BusinessManager::getInstance();
    if (isVisitor) {
        m_demoBalance->setVisible(false);
        m_bankBalance->setVisible(false);
    } else if (SettingData::getInstance()->transactionDataTag.get() == 0 && bank->isLogin()) {
        static_cast<LangLabelTTF*>(title)->setLangKey("realAccount", true);
        m_bankBalance->setVisible(true);
        m_demoBalance->setVisible(false);
        m_realAccount = true;
        // Tells the manager that this bar wants the balance, which is the condition onBalanceTimer
        // checks before asking.
        bank->setBalanceWanted(BusinessManager::kTopBar, true);
        const BankBalance& balance = bank->getBalance();
        // Two zeros are taken as a balance not received yet, so it is asked for at once instead of
        // at the next timer tick.
        if (balance.curAccountBalance == 0 && balance.balance == 0)
            bank->requestBalance();
    } else {
        static_cast<LangLabelTTF*>(title)->setLangKey("demoAccount", true);
        m_demoBalance->setVisible(true);
        m_bankBalance->setVisible(false);
        m_realAccount = false;
        // Withdraws the wish, so the timer stops asking while the demo account is shown.
        bank->setBalanceWanted(BusinessManager::kTopBar, false);
    }
    // Comes after the branches because the icon's colour depends on m_realAccount.
    applySkin();
}

// Puts the account area back to the visitor's state and rebuilds the picture. The picture state
// set here is provisional: addPicture sets it again from the current login type.
void TopPanel::resetAccountArea()
{
    m_pictureState = kVisitorPicture;
    m_realAccount = false;
    if (m_accountButton != nullptr) {
        // Removed before the rebuild, since two children of the same name would leave the old
        // picture in place.
        m_accountButton->removeChildByName(kPictureName);
        buildAccountButton(getContentSize().width, getContentSize().height);
    }
}

void TopPanel::setDemoBalanceText(const std::string& text)
{
    m_demoBalance->setString("$" + text);
}

void TopPanel::updateBankBalance()
{
    // The balance is kept in hundredths: 12345 is shown as 123.45.
    const double amount = double(BusinessManager::getInstance()->getBalance().curAccountBalance) * 0.01;
    m_bankBalance->setString(balanceText("¥ %s", amount));
}

void TopPanel::updateDemoBalance()
{
    // Without the hook the total counts as 0.
    const double total = FrameNeighbours::demoTotal ? FrameNeighbours::demoTotal() : 0;
    m_demoBalance->setString(balanceText("$%s", total));
}

// Asks for the balance only while this bar wants it and neither the trading area nor the trade
// information does, so the bar adds no requests of its own while one of those is interested.
void TopPanel::onBalanceTimer(float)
{
    BusinessManager* bank = BusinessManager::getInstance();
    if (bank->isBalanceWanted(BusinessManager::kTopBar) && !bank->isBalanceWanted(BusinessManager::kTradingArea) &&
        !bank->isBalanceWanted(BusinessManager::kTradeInformation))
        bank->requestBalance();
}

// ---- advert

void TopPanel::requestAdvert()
{
    // The configured address wins; the built-in host and path serve as the default.
    const std::string address = ConfigDataBase::getString(kAdvertKey, std::string(Quorvan::AdvertHost) + kAdvertPath);
    // Kept alive until the reply has been handled.
    retain();
    // The retain gets exactly one release: in the reply's callback, or right here when no request
    // was started.
    if (NetClient::sendGet(address, kAdvertTag, [this](network::HttpClient* client, network::HttpResponse* response) {
            getAdsUrlCallback(client, response);
            release();
        }) == nullptr)
        release();
    // The old picture goes a frame later, so that a click on it ends first.
    if (Node* old = m_accountButton->getChildByName(kPictureName)) {
        // Without its name the old picture is no longer found while it waits for removal, so
        // lookups by kPictureName reach the new one added below.
        old->setName("");
        // The raw pointer holds because the action runs on the old picture itself.
        old->runAction(Sequence::createWithTwoActions(DelayTime::create(0), CallFunc::create([old] {
                                                          old->removeFromParent();
                                                      })));
    }
    addPicture();
}

// Picks the reply's image for a display scale by exact comparison: 1 and 1.5 have their own keys,
// and others, such as 1.25 or 3, take the largest image.
const char* TopPanel::advertImageKey(float scale)
{
    if (scale == 1.0f)
        return "img1x";
    if (scale == 1.5f)
        return "img1.5x";
    return "img2x";
}

// Replaces the advert with the one the reply describes. On a failed or malformed reply the old
// advert goes too, and the tabs get its room back.
void TopPanel::getAdsUrlCallback(network::HttpClient*, network::HttpResponse* response)
{
    rapidjson::Document json;
    if (!NetClient::RequestToJson(response, json) || !json.IsObject()) {
        removeChildByName(kAdvertName);
        setPanelSize(getContentSize().width, getContentSize().height);
        APPLOG(applog::LOG_LEVEL_ERROR, "TopPanel::getAdsUrlCallback err");
        return;
    }
    // A missing member and one that is not a string both give an empty text, so a partial reply
    // does not stop the handling.
    const auto member = [&json](const char* name) {
        const auto found = json.FindMember(name);
        return found != json.MemberEnd() && found->value.IsString() ? std::string(found->value.GetString())
                                                                     : std::string();
    };
    const std::string link = member("url");
    DirectorServices* director = getDirectorServices();
    const float contentScale = director != nullptr ? director->getContentScaleFactor() : 1.0f;
    // Both scales count: a content scale of 1 with an interface scale of 1.5 picks "img1.5x", and
    // 2 with 1 picks "img2x".
    const std::string image = member(advertImageKey(contentScale * Quorvan::UIScale));
    // The old advert goes first, so that at most one child carries the name that setPanelSize
    // looks up.
    removeChildByName(kAdvertName);
    NetImgButton* advert = NetImgButton::create(image, Size(scaled(120), scaled(60)), NetImgButton::kStretch, false);
    if (advert != nullptr) {
        advert->setTouchEnabled(true);
        advert->setAnchorPoint(Vec2(1, 0.5f));
        // The same place as in setPanelSize, where 60 + 15 points are written apart.
        advert->setPosition(getContentSize().width - scaled(75), scaled(30));
        advert->setName(kAdvertName);
        // The link comes from the web: the opener takes only web pages.
        advert->setClickCallback([link](NetImgButton*) {
            // The link was copied into the callback, because the parsed reply is gone by the time
            // of a click.
            if (ApplicationProtocol* application = ApplicationProtocol::getRunning())
                application->openURL(link);
        });
        addChild(advert);
    }
    // Also needed when no advert could be made, since the old one may just have been removed.
    setPanelSize(getContentSize().width, getContentSize().height);
}

// ---- listeners and looks

void TopPanel::addEventListeners()
{
    DirectorServices* director = getDirectorServices();
    // The bank listener stands for all five: they are added and cleared together, so a second call
    // adds no duplicates.
    if (director == nullptr || m_bankListener != nullptr)
        return;
    EventDispatcher* dispatcher = director->getEventDispatcher();
    GLView* view = director->getOpenGLView();
    m_bankListener = dispatcher->addCustomEventListener(view, "updateBusinessBalance",
                                                        [this](EventCustom*) { updateBankBalance(); });
    m_demoListener = dispatcher->addCustomEventListener(view, "updateOrderTotalData",
                                                        [this](EventCustom*) { updateDemoBalance(); });
    m_showListener = dispatcher->addCustomEventListener(view, "onTopTransactionShow",
                                                        [this](EventCustom*) { refreshAccountArea(); });
    m_settingsListener = dispatcher->addCustomEventListener(view, "onSettingLoadSuccess",
                                                            [this](EventCustom*) { refreshAccountArea(); });
    m_transactionListener = dispatcher->addCustomEventListener(view, "onUpdateTransactionDataShow",
                                                               [this](EventCustom*) {
                                                                   // Both texts are written anew because balanceText
                                                                   // reads the setting that hides amounts each time it
                                                                   // runs.
                                                                   updateBankBalance();
                                                                   updateDemoBalance();
                                                               });
}

// Removes the five account listeners and clears their pointers, so a repeated call does nothing
// and addEventListeners can register them again.
void TopPanel::removeEventListeners()
{
    DirectorServices* director = getDirectorServices();
    // The list holds the addresses of the members, so that the loop can clear the members
    // themselves.
    for (EventListenerCustom** listener :
         {&m_bankListener, &m_demoListener, &m_showListener, &m_settingsListener, &m_transactionListener}) {
        if (*listener != nullptr && director != nullptr)
            director->getEventDispatcher()->removeEventListener(*listener);
        *listener = nullptr;
    }
}

// Chinese uses the first logo frame and other languages the second. Both button states get it, or
// a press would show the former language's logo.
void TopPanel::onLanguageChanged()
{
    const std::string frame = LanguageDataBase::getCurLanguage() == LanguageDataBase::kChinese ? "aboutlogo_1.png" : "aboutlogo_2.png";
    m_logoButton->setNormalImage(frame);
    m_logoButton->setSelectedImage(frame);
}

// Recolours the bar from the current skin. The null tests let it run on a bar whose parts are not
// all built; the balance labels are made with the summary button and share its test.
void TopPanel::applySkin()
{
    setColor(skinColour(7));
    if (m_summaryButton != nullptr) {
        m_summaryButton->setNormalImageColor(skinColour(10));
        m_summaryButton->setHoverColor(skinColour(5));
        // The dollar icon shows the account kind: skin colour 4 for the real account, 10
        // otherwise.
        if (Node* icon = m_summaryButton->getChildByName("icon"))
            icon->setColor(skinColour(m_realAccount ? 4 : 10));
        for (const char* name : {"visitorShow", "title"})
            if (Node* label = m_summaryButton->getChildByName(name))
                label->setColor(skinColour(10));
        if (Node* arrow = m_summaryButton->getChildByName("arrow"))
            arrow->setColor(skinColour(5));
        m_demoBalance->setColor(skinColour(5));
        m_bankBalance->setColor(skinColour(5));
    }
    if (m_accountButton != nullptr)
        if (Node* ring = m_accountButton->getChildByName(kRingName))
            ring->setColor(skinColour(7));
    if (m_logoButton != nullptr)
        m_logoButton->setImageColor(skinColour(5));
    if (m_bottomLine != nullptr)
        m_bottomLine->setColor(skinColour(6));
}
