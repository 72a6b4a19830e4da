/*
 * Builds a log-in form of a phone row, a password row and a drop list of recent accounts, and
 * keeps the form, LoginController and the stored accounts in step. Choosing or removing an entry,
 * the reset and update events and the first fill go through setAccountAndPassword, which writes
 * the controller first and then the rows. Showing the page goes the other way, from the controller
 * into the rows. Row order is shared knowledge: index 0 is the account and index 1 the password,
 * so init has to add them in that order.
 */
#include "Classes/UIModule/Login/LoginShowPanel.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/CreateTextLabelAt.h"
#include "Classes/UIModule/GeneralModule/DropList.h"
#include "Classes/UIModule/GeneralModule/DropListPanel.h"
#include "Classes/UIModule/GeneralModule/IconTitleInput.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/Login/LoginController.h"
#include "Classes/UIModule/Login/RecentAccountItems.h"
#include "engine/core/Ref.h"

using namespace engine;

namespace {

constexpr float kPhoneRowTop = 160;
constexpr float kPasswordRowTop = 225;
constexpr float kMainButtonY = 100;
constexpr float kListButtonSize = 50;
constexpr float kListRowHeight = 50;
constexpr float kRowLeft = 21;
constexpr float kListInset = 25;
constexpr float kHintFontSize = 11;
constexpr float kHintX = 30;
constexpr float kHintY = 130;
constexpr uint8_t kHintOpacity = 200;

const Color3B& skin(int slot) { return SkinDataBase::getCurColor(slot); }

}  // namespace

LoginShowPanel* LoginShowPanel::create(const Color3B& colour, const Size& size)
{
    auto* page = new LoginShowPanel();
    return autoreleasedIf(page, page->init(colour, size));
}

// The rows must exist before the stored accounts are read, because showInRows skips a form with
// fewer than two inputs. Listeners come last, so a failed build registers none.
bool LoginShowPanel::init(const Color3B& colour, const Size& size)
{
    if (!initPage(colour, size, 0))
        return false;
    const float scale = Quorvan::UIScale;
    const float phoneY = size.height - kPhoneRowTop * scale;
    if (addInputRow("cellphone", "account", Integer, "ic_phone.png", phoneY) == nullptr || !addRecentList(phoneY) ||
        addPasswordRow("password", "inputPwd", size.height - kPasswordRowTop * scale) == nullptr ||
        addMainButton("Login", kMainButtonY * scale) == nullptr)
        return false;
    // The hint is optional: without it the page still counts as built.
    if (Label* hint = createLangLabelAt("phoneLoginTips", kHintFontSize * scale, skin(10),
                                        Vec2(kHintX * scale, kHintY * scale), Vec2(0, 0), 0, this, 1))
        hint->setOpacity(kHintOpacity);
    refreshStoredAccounts(kRefreshFirst);
    addListeners();
    return true;
}

bool LoginShowPanel::addRecentList(float rowY)
{
    const float scale = Quorvan::UIScale;
    const float rowWidth = getContentSize().width - kRowMargin * scale;
    m_recentList = DropList::createFull(
        skin(7), Size(kListButtonSize * scale, kListButtonSize * scale), Size(rowWidth, kListRowHeight * scale), true,
        [this](int index) { selectStoredAccount(index); }, [this](int index) { refreshStoredAccounts(index); });
    if (m_recentList == nullptr)
        return false;
    m_recentList->setNormalImageColor(skin(12));
    m_recentList->setSelectedImageColor(skin(13));
    m_recentList->setTextOpacity(0);
    m_recentList->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The 25 inset is half the 50 button size, so a button centred here ends at the right end of
    // the row.
    m_recentList->setPosition(kRowLeft * scale + rowWidth - kListInset * scale, rowY);
    addChild(m_recentList, kDropListZOrder);
    return true;
}

void LoginShowPanel::addListeners()
{
    m_listeners.add("onResetAccountPasswordShow", [this](EventCustom*) { setAccountAndPassword("", ""); });
    m_listeners.add("onUpdateAccountPasswordShow", [this](EventCustom*) {
        LoginController* controller = LoginController::getInstance();
        // The stored pair has to be loaded into the controller before its getters are read.
        controller->loadSavedAccount();
        setAccountAndPassword(controller->getAccount(), controller->getPassword());
    });
    m_listeners.add("onUpdateApData", [this](EventCustom*) { refreshStoredAccounts(kRefreshEmpty); });
}

void LoginShowPanel::onButton(PanelButton* sender)
{
    if (!LoginController::acceptPress(sender))
        return;
    if (sender->getTag() == 1)
        LoginController::getInstance()->login(rowText(0), rowText(1));
}

void LoginShowPanel::setAccountAndPassword(const std::string& account, const std::string& password)
{
    LoginController* controller = LoginController::getInstance();
    controller->setAccount(account);
    controller->setPassword(password);
    showInRows(account, password);
}

void LoginShowPanel::showInRows(const std::string& account, const std::string& password)
{
    if (getInputs().size() > 1) {
        getInputs()[0]->setText(account);
        getInputs()[1]->setText(password);
    }
}

void LoginShowPanel::selectStoredAccount(int index)
{
    const auto& recent = UserData::getInstance()->getRecentAccounts();
    // An index outside the list changes nothing. The sign is tested first, so the casts see no
    // negative value.
    if (index >= 0 && size_t(index) < recent.size())
        setAccountAndPassword(recent[size_t(index)].first, recent[size_t(index)].second);
}

// With three entries, index 2 removes the last, rebuilds the list from the other two, keeps it
// open and puts entry 0 in the rows. Text typed into the rows is overwritten whatever the index,
// and the controller's pair with it.
void LoginShowPanel::refreshStoredAccounts(int index)
{
    UserData* user = UserData::getInstance();
    if (index >= 0)
        user->removeRecentAt(index);
    const auto& recent = user->getRecentAccounts();
    // The list is closed unless an item's remove button was pressed.
    const bool closed = index == kRefreshFirst || index == kRefreshEmpty;
    for (PanelButton* item : rebuildRecentItems(m_recentList, recent, skin(10), skin(6), closed)) {
        // The items are rebuilt on each call, so the colours set here have to be applied again
        // each time.
        if (auto* close = dynamic_cast<PanelButton*>(item->getChildByName(DropListPanel::kCloseName))) {
            close->setNormalImageColor(skin(12));
            close->setSelectedImageColor(skin(13));
            close->setTextOpacity(0);
        }
        if (Node* mark = item->getChildByTag(DropListPanel::kSeparatorTag))
            mark->setColor(skin(11));
    }
    if (!recent.empty() && index != kRefreshEmpty)
        setAccountAndPassword(recent.front().first, recent.front().second);
    else
        setAccountAndPassword("", "");
}

void LoginShowPanel::showPanel()
{
    LoginPanelBase::showPanel();
    LoginController* controller = LoginController::getInstance();
    // Just the rows are set, as the controller is the source here; text typed but not passed to
    // the controller is replaced.
    showInRows(controller->getAccount(), controller->getPassword());
}
