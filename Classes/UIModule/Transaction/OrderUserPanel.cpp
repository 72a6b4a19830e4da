/*
 * Builds a user menu with the user's name and an account summary on the left and a column of
 * buttons on the right, and carries out what the buttons stand for. install hands the frame a
 * maker, init lays out the parts, and each button ends in menuCallback, which hides the menu
 * before it acts on the button's tag. Showing the menu turns the scene's input off and hiding it
 * turns the input on again, so a shown menu has to be closed through hidePanel. Hiding also
 * schedules its removal, and a new menu is made through create.
 */
#include "Classes/UIModule/Transaction/OrderUserPanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/GlobalTables.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/ClientInfo.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/CHandleTransactionMsg.h"
#include "Classes/PopupLayer.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/ChartWindow/FrameNeighbours.h"
#include "Classes/UIModule/ChartWindow/TopPanel.h"
#include "Classes/UIModule/GeneralModule/CreateTextLabelAt.h"
#include "Classes/UIModule/GeneralModule/FitWidth.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/PopuPanel/MessagePanel.h"
#include "Classes/UIModule/Transaction/TransactionInfo.h"
#include "Classes/UIModule/Transaction/UserMenuNeighbours.h"
#include "Classes/WorldScene.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

using namespace engine;

namespace {

constexpr float kCaptionSize = 14;
constexpr float kNameSize = 18;
constexpr float kAppNameSize = 11;
constexpr float kFirstItemOffset = 20;
constexpr float kItemStep = 40;
constexpr float kPictureSize = 40;
constexpr float kDialogWidth = 300;
constexpr float kDialogHeight = 200;
constexpr int kDialogZOrder = 9999;
constexpr const char* kCaptionName = "name";
constexpr float kCaptionLeft = 50;
// Between a text and what it must keep clear of.
constexpr float kTextGap = 8;
// The action that removes a hidden menu in the next frame.
constexpr int kRemoveActionTag = 9852;

// The tag selects the action in menuCallback, the key is the caption's language key, and the icon
// serves both images of the button.
struct MenuItem {
    int tag;
    const char* key;
    const char* icon;
};

// Top to bottom; the sign-out item's caption depends on the user.
const MenuItem kItems[] = {
    {OrderUserPanel::kInformationTag, "personalInformation", "transactionData_sel.png"},
    {OrderUserPanel::kSettingTag, "setting", "tranasctionSetting_sel.png"},
    {OrderUserPanel::kRankingTag, "transactionRanking", "transactionRanking_sel.png"},
    {OrderUserPanel::kNewsTag, "transactionNews", "transactionNews_sel.png"},
    {OrderUserPanel::kFeedbackTag, "feedback", "btnFeedback.png"},
    {OrderUserPanel::kHelpTag, "help", "help.png"},
    {OrderUserPanel::kAboutTag, "about", "icon_about.png"},
    {OrderUserPanel::kSignOutTag, "recordSignOut", "tranasctionExit_sel.png"},
};

// Any login type other than 0 counts as a visitor.
bool isVisitor()
{
    return UserData::getInstance()->getLoginType() != 0;
}

// The value with its spaces taken out, every byte but the unreserved ones
// as %XX.
std::string queryValue(const std::string& value)
{
    std::string encoded;
    // The bytes are read as unsigned because std::isalnum is not defined for negative values,
    // which a signed char gives above 127. The text "a b&c" becomes "ab%26c".
    for (unsigned char c : value) {
        if (c == ' ')
            continue;
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            encoded += char(c);
        } else {
            // Room for the percent sign, two digits and the closing null.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            encoded += hex;
        }
    }
    return encoded;
}

}  // namespace

OrderUserPanel::OrderUserPanel()
{
    setShowType(kDrop);
    setMaskShown(false);
}

OrderUserPanel* OrderUserPanel::create(const Color3B& colour)
{
    auto* menu = new OrderUserPanel();
    return autoreleasedIf(menu, menu->init(colour));
}

void OrderUserPanel::install()
{
    // Each call of this hook makes a new panel.
    FrameNeighbours::userMenu = [](const Color3B& colour) -> PopuPanelBase* { return create(colour); };
}

// Fails if the base panel, one of the buttons or the summary cannot be made; a missing user
// picture or caption does not stop it.
bool OrderUserPanel::init(const Color3B& colour)
{
    const float s = Quorvan::UIScale;
    const Size size((kSummaryWidth + 2 + kColumnWidth) * s, kHeight * s);
    if (!initPanel(colour, size, true))
        return false;
    // The items hang from the top edge: at scale 1 their centres lie 20, 60, 100 and so on below
    // it, the eighth at 300.
    float y = size.height - kFirstItemOffset * s;
    for (const MenuItem& item : kItems) {
        // A visitor sees "Login" on the button that carries the sign-out tag; menuCallback asks
        // isVisitor again to choose between the two actions.
        const std::string key = item.tag == kSignOutTag && isVisitor() ? "Login" : item.key;
        PanelButton* button = createMenuItem(key, item.icon, Vec2(size.width, y), item.tag);
        if (button == nullptr)
            return false;
        // Kept so that showPanel can add the number of unread news to its caption.
        if (item.tag == kNewsTag)
            m_newsItem = button;
        y -= kItemStep * s;
    }
    m_appNameLabel = createLangLabelAt("quorvan", kAppNameSize * s, SkinDataBase::getCurColor(10),
                                       Vec2(size.width - 170 * s, 5 * s), Vec2::ZERO, 0, this, 3);
    buildUserArea(size);
    m_summaryPanel = TransactionInfo::create(SkinDataBase::getCurColor(7), Size(kSummaryWidth * s, 300 * s));
    if (m_summaryPanel == nullptr)
        return false;
    m_summaryPanel->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_summaryPanel->setPosition((kSummaryWidth + 2) / 2 * s, 150 * s);
    // Closing the summary closes the whole menu with it.
    m_summaryPanel->setCloseCallback([this] { hidePanel(); });
    addChild(m_summaryPanel, 2);
    return true;
}

void OrderUserPanel::buildUserArea(const Size& size)
{
    const float s = Quorvan::UIScale;
    Sprite* background = Sprite::create();
    background->setTextureRect(Rect(0, 0, 420 * s, size.height));
    background->setAnchorPoint(Vec2::ZERO);
    background->setColor(SkinDataBase::getCurColor(8));
    addChild(background, 0);

    if (Sprite* picture = Sprite::createWithSpriteFrameName("phoneIconBg.png")) {
        // The scale comes from the width alone, so the picture keeps its proportions.
        picture->setScale(kPictureSize * s / picture->getContentSize().width);
        // The stencil is the same image at the same scale, so what is drawn in the clipper is cut
        // to the picture's own shape; the alpha threshold leaves out its nearly transparent
        // pixels.
        Sprite* stencil = Sprite::createWithSpriteFrameName("phoneIconBg.png");
        stencil->setScale(picture->getScale());
        ClippingNode* clipper = ClippingNode::create(stencil);
        clipper->setAlphaThreshold(0.05f);
        clipper->setName("clipper");
        clipper->addChild(picture);
        clipper->setPosition(45 * s, size.height - 45 * s);
        addChild(clipper, 1);
    }
    const bool visitor = isVisitor();
    // The name and phone come through hooks that may not be set; the text is then empty. A visitor
    // gets a general name and no phone.
    const std::string name = visitor ? LanguageDataBase::getText("visitorName")
                                     : (UserMenuNeighbours::userName ? UserMenuNeighbours::userName() : "");
    const std::string phone = visitor || !UserMenuNeighbours::userPhone ? "" : UserMenuNeighbours::userPhone();
    Label* nameLabel = createTextLabelAt(name, kNameSize * s, SkinDataBase::getCurColor(5),
                                         Vec2(20 * s, size.height - 30 * s), Vec2(0, 0.5f), 0, this, 1);
    if (nameLabel != nullptr)
        nameLabel->setName("userName");
    Label* phoneLabel = createTextLabelAt(phone, kCaptionSize * s, SkinDataBase::getCurColor(5),
                                          Vec2((kSummaryWidth - 20) * s, size.height - 30 * s), Vec2(1, 0.5f), 0,
                                          this, 1);
    if (phoneLabel != nullptr)
        phoneLabel->setName("userPhone");
    // The picture stands at the name's start: the name begins right of it
    // and ends before the phone text.
    if (nameLabel != nullptr) {
        // At scale 1 the picture's centre at 45, half its width of 40 and the gap of 8 put the
        // name at 73.
        const float left = (45 + kPictureSize / 2 + kTextGap) * s;
        // The phone label has to exist by now, since its measured width decides how much room the
        // name gets.
        const float right = (kSummaryWidth - 20) * s - (phoneLabel != nullptr ? phoneLabel->getContentSize().width : 0);
        nameLabel->setPositionX(left);
        fitWidth(nameLabel, right - kTextGap * s - left);
    }
    Sprite* line = Sprite::create();
    line->setTextureRect(Rect(0, 0, 380 * s, 1 * s));
    line->setAnchorPoint(Vec2::ZERO);
    line->setPosition(20 * s, size.height - 50 * s);
    line->setColor(SkinDataBase::getCurColor(0));
    addChild(line, 1);
}

// Returns null if the button cannot be made, which makes init fail. A missing caption is accepted.
PanelButton* OrderUserPanel::createMenuItem(const std::string& key, const std::string& icon, const Vec2& position,
                                            int tag)
{
    const float s = Quorvan::UIScale;
    const Size size(kColumnWidth * s, kItemHeight * s);
    PanelButton* button = PanelButton::createWithFiles(icon, icon, SkinDataBase::getCurColor(8), size);
    if (button == nullptr)
        return nullptr;
    button->setImagesScaleXY(0.7f, 0.7f);
    // Anchored at its right edge, as init passes the panel's right edge as the position.
    button->setAnchorPoint(Vec2(1, 0.5f));
    button->setPosition(position);
    button->setImagePositionRatio(0.12f, 0.5f);
    button->setTag(tag);
    if (Node* background = button->getCaptionNode())
        background->setOpacity(150);
    button->setImageColor(SkinDataBase::getCurColor(5));
    button->clickCallback = [this](PanelButton* pressed) { menuCallback(pressed); };
    addChild(button, 2);
    LangLabelTTF* caption = createLangLabelAt(key, kCaptionSize * s, SkinDataBase::getCurColor(5),
                                              Vec2(kCaptionLeft * s, size.height / 2), Vec2(0, 0.5f), 0, button, 10);
    if (caption != nullptr) {
        // showPanel finds the caption by this name.
        caption->setName(kCaptionName);
        // The caption may take what the column leaves after its left offset of 50 and a gap of 8
        // at the right edge.
        fitWidth(caption, (kColumnWidth - kCaptionLeft - kTextGap) * s);
    }
    return button;
}

void OrderUserPanel::showPanel()
{
    APPLOG(applog::LOG_LEVEL_INFO, "OrderUserPanel::showPanel");
    PopuPanelBase::showPanel();
    // The scene beneath takes no input until hidePanel turns it on again.
    if (WorldScene::exists())
        WorldScene::getInstance()->setSceneInputEnabled(false);
    if (m_summaryPanel != nullptr)
        m_summaryPanel->showPanel();
    // Without the hook the count is 0 and the caption stays as it is.
    const int unread = UserMenuNeighbours::countUnread ? UserMenuNeighbours::countUnread() : 0;
    if (unread > 0 && m_newsItem != nullptr)
        if (auto* caption = dynamic_cast<Label*>(m_newsItem->getChildByName(kCaptionName))) {
            // A caption "News" with 3 unread becomes "News(3)". The longer text is then fitted to
            // the same width as in createMenuItem.
            caption->setString(caption->getString() + "(" + std::to_string(unread) + ")");
            fitWidth(caption, (kColumnWidth - kCaptionLeft - kTextGap) * Quorvan::UIScale);
        }
}

void OrderUserPanel::hidePanel()
{
    PopuPanelBase::hidePanel();
    if (m_summaryPanel != nullptr) {
        m_summaryPanel->hidePanel();
        // Dropping the pointer keeps a second call from hiding the summary again.
        m_summaryPanel = nullptr;
    }
    if (WorldScene::exists())
        WorldScene::getInstance()->setSceneInputEnabled(true);
    // The menu can be hidden from a click on one of its own buttons, so it is not removed within
    // this call but by an action that runs later. The tag keeps a second call from adding another
    // such action.
    if (!isPopupGone(this) && getActionByTag(kRemoveActionTag) == nullptr) {
        Action* remove = Sequence::create(DelayTime::create(0), RemoveSelf::create());
        remove->setTag(kRemoveActionTag);
        runAction(remove);
    }
}

void OrderUserPanel::menuCallback(PanelButton* button)
{
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    if (button == nullptr) {
        APPLOG(applog::LOG_LEVEL_INFO, "place call by panelButton!!");
        return;
    }
    // The item's action may replace the scene: the menu's part ends first.
    retain();
    // The retain above keeps the panel alive up to the release at the end, even if the action
    // takes the scene down. Hiding first also gives the scene its input back before another panel
    // opens.
    hidePanel();
    // The world scene may not exist; the items that need it then do nothing.
    WorldScene* world = WorldScene::exists() ? WorldScene::getInstance() : nullptr;
    switch (button->getTag()) {
    case kInformationTag:
        PopupLayer::getInstance()->showInformationPanel();
        break;
    case kSettingTag:
        if (world != nullptr)
            world->toggleSettingPanel(true);
        break;
    case kRankingTag:
        PopupLayer::getInstance()->showRankingPanel();
        break;
    case kNewsTag:
        PopupLayer::getInstance()->showUserNewsView();
        break;
    case kSignOutTag:
        // A visitor has nothing to confirm and goes straight on; a user who is logged in is asked
        // first.
        if (isVisitor()) {
            if (world != nullptr)
                world->signOutAndRefresh();
        } else {
            askSignOut();
        }
        break;
    case kFeedbackTag:
        openFeedback();
        break;
    case kHelpTag:
        // A configured address takes precedence over the one built from the web site.
        Application::getInstance()->openURL(
            ConfigDataBase::getString("helpUrl", std::string(Quorvan::MakerWebSite) + "/help/index.html"));
        break;
    case kMoreMoneyTag:
        CHandleTransactionMsg::getInstance()->requestMoreMoney();
        break;
    case kAboutTag:
        // Only a top bar of type TopPanel can show the about panel; for another type the cast
        // gives null and nothing happens.
        if (world != nullptr)
            if (auto* topBar = dynamic_cast<TopPanel*>(world->getTopBar()))
                topBar->showAboutPanel();
        break;
    default:
        break;
    }
    // Balances the retain above. Every case has to leave by break, because a return would skip
    // this and keep the panel in memory.
    release();
}

// The host only loses its spaces. It must not be encoded like the values, since the colon and
// slashes of a full address would turn into %3A and %2F.
std::string OrderUserPanel::feedbackAddress(const std::string& host, const std::string& machineId,
                                            const std::string& token, const std::string& platform,
                                            const std::string& version)
{
    std::string address = host;
    address.erase(std::remove(address.begin(), address.end(), ' '), address.end());
    return address + kFeedbackPath + "?udid=" + queryValue(machineId) + "&token=" + queryValue(token) +
           "&app_id=" + queryValue(kAppId) + "&platID=" + queryValue(platform) + "&appVer=" + queryValue(version);
}

void OrderUserPanel::openFeedback()
{
    // The configured host is used if there is one, otherwise the web site.
    const std::string host = ConfigDataBase::getString("feedbackHost", Quorvan::MakerWebSite);
    Application::getInstance()->openURL(feedbackAddress(host, getMachineId(), UserData::getInstance()->getToken(),
                                                        getPlatformName(), getAppVersionText()));
}

void OrderUserPanel::askSignOut()
{
    if (!WorldScene::exists())
        return;
    WorldScene* world = WorldScene::getInstance();
    Director* director = Director::getInstance();
    Scene* scene = director->getRunningScene();
    // One dialog at a time: the world scene keeps the mark, because this menu is gone before the
    // question is answered.
    if (world->isLogoutDialogOpen() || scene == nullptr)
        return;
    const float s = Quorvan::UIScale;
    // The handler comes with the world scene, not with this menu, and onSignOutAnswer uses no
    // member of the menu, which menuCallback has already hidden.
    MessagePanel* dialog =
        MessagePanel::create(SkinDataBase::getCurColor(7), Size(kDialogWidth * s, kDialogHeight * s), "confirmLogout",
                             "cancel", "exit", world, &OrderUserPanel::onSignOutAnswer);
    if (dialog == nullptr)
        return;
    // The dialog hangs on the running scene, so it stays when the menu is removed, and its high
    // order puts it in front.
    scene->addChild(dialog, kDialogZOrder);
    const Size visible = director->getVisibleSize();
    // Cut to whole units: a width of 1001 puts the centre at 500.
    dialog->setPosition(float(int(visible.width / 2)), float(int(visible.height / 2)));
    dialog->showPanel();
    // Set only once the dialog is up, so a dialog that could not be made does not block the next
    // attempt.
    world->setLogoutDialogOpen(true);
}

void OrderUserPanel::onSignOutAnswer(MessagePanel* dialog, int answer)
{
    // The mark is cleared for either answer, so that the question can be asked again after a
    // cancel.
    if (WorldScene::exists())
        WorldScene::getInstance()->setLogoutDialogOpen(false);
    if (dialog != nullptr) {
        dialog->hidePanel();
        // The removal waits for an action, so the dialog is not destroyed while this call still
        // runs.
        dialog->runAction(Sequence::create(DelayTime::create(0.01f), RemoveSelf::create()));
    }
    // Any other answer only closes the dialog and leaves the user logged in.
    if (answer == kSignOutAnswerExit && WorldScene::exists())
        WorldScene::getInstance()->signOutAndRefresh();
}
