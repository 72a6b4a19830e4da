/*
 * Runs the symbol pickers against a signed-in market peer, to show that a change made in the
 * panels arrives at its user-data service. Each case changes the favourites through the interface,
 * checks the local data, then runs frames until the peer's stored lists or the panel show the
 * result. Requests are answered only while frames run, so anything that depends on the service is
 * waited for, not checked directly. SetUp signs in and TearDown detaches the services before the
 * connection is stopped.
 */
#include "SignInPeer.h"
#include "SymbolPickerFixture.h"

#include "Classes/DataBase/CalendarData.h"
#include "Classes/NetModule/NetNeighbours.h"
#include "Classes/NetModule/UserDataNet.h"
#include "Classes/NetModule/UserServices.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/RowTags.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/GeneralModule/StockScrollView.h"
#include "Classes/UIModule/PopuPanel/AddStockPanel.h"
#include "Classes/UIModule/PopuPanel/SelectFavGroup.h"
#include "engine/scene/Label.h"
#include "peers/market/UserDataService.h"

using namespace engine;

namespace {

// The pickers of a member signed in at the market peer: what they change in
// the favourites reaches the peer's user-data service, and its answers come
// back to the favourites' listeners.
class SymbolPickerPeerTest : public SymbolPickerTest {
protected:
    void SetUp() override
    {
        SymbolPickerTest::SetUp();
        // A failed ASSERT inside start() only leaves start(); this wrapper makes it end SetUp as
        // well.
        ASSERT_NO_FATAL_FAILURE(m_signIn.start());
        // The service's address and the services themselves are in place before the login starts.
        ConfigDataBase::setUserDataUrl(m_signIn.peer.webAddress(peers::UserDataService::kPath));
        registerUserServices();
        CHandleMsg::getInstance()->startLogin(SignInPeer::kAccount, SignInPeer::kPassword);
        ASSERT_TRUE(runFramesUntil([] { return CHandleMsg::getInstance()->isSignedIn(); }));
        ASSERT_TRUE(runFramesUntil([this] { return m_fakes.scene.called("setUserSettingsReady 1"); }));
        // The base fixture emptied the favourites before the sign-in; they are emptied again so
        // that nothing received since then reaches the case.
        resetFavorites();
        // The account exists because start() added it to the peer's script.
        m_user = m_signIn.peer.script().findAccount(SignInPeer::kAccount)->userId;
    }

    void TearDown() override
    {
        FavoritesData* favorites = FavoritesData::getInstance();
        // Detached first, so that the base TearDown, which resets the favourites, has no request
        // service to send that through.
        favorites->setRequests(nullptr);
        favorites->setAlertRequests(nullptr);
        favorites->setUsage(nullptr);
        SettingData::getInstance()->setRequests(nullptr);
        CalendarData::getInstance()->setUsage(nullptr);
        m_signIn.stop();
        // A favourites request still on its way goes with the request pool:
        // its channel would wait for its reply in every later case.
        UserDataNet::getInstance()->dropRequests();
        // The base goes last, as it takes down the window that the sign-in ran in.
        SymbolPickerTest::TearDown();
    }

    // The peer's copy of one of the member's lists.
    std::map<std::string, std::string> stored(int kind) { return m_signIn.peer.userData().list(m_user, kind); }

    // Declared before the peer, so it is built first and destroyed after it.
    NetFakes m_fakes;
    SignInPeer m_signIn;
    // Zero until SetUp has signed in; stored() gives the member's lists only after that.
    uint32_t m_user = 0;
};

TEST_F(SymbolPickerPeerTest, ARowButtonsFavouriteReachesTheServiceAndItsAnswerRecountsTheCategory)
{
    AddStockPanel* panel = PopupLayer::getInstance()->getAddStockPanel();
    panel->setPosition(kWidth / 2, kHeight);
    panel->showWithCallback(nullptr);
    Label* count = nullptr;
    // One pass does two jobs: it keeps the count label of the favourites' category and selects
    // Energy, which fills the symbol list used below.
    for (ScrollViewItem* row : panel->getCategoryList()->getItems()) {
        auto* group = static_cast<StockGroup*>(row->getItemData());
        // The item data is used as a StockGroup only once the type shows that the row is a
        // category.
        if (row->getItemType() != AddStockPanel::kCategoryItemType)
            continue;
        if (group->showName == StockData::getInstance()->getFavoriteTypeName())
            count = static_cast<Label*>(row->getChildByTag(RowTag::CountFrame)->getChildByName("num"));
        if (group->showName == "Energy")
            panel->selectCategoryRow(row);
    }
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getString(), "0");

    // The first symbol listed under Energy is expected to be USOIL.GOODS, as the checks after the
    // click rely on it.
    auto* button = dynamic_cast<PanelButton*>(
        panel->getSymbolList()->getItems().front()->getChildByTag(RowTag::RowButton));
    ASSERT_NE(button, nullptr);
    const Vec2 point = button->convertToWorldSpace(
        Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2));
    // The pointer is brought over the button before the press, as with a real mouse.
    moveMouse(point.x, point.y);
    click(point.x, point.y);
    // The local favourites change with the click itself, before any frame has run; the label
    // follows later.
    EXPECT_TRUE(FavoritesData::getInstance()->isFavorite(symbol("USOIL.GOODS")));
    ASSERT_TRUE(runFramesUntil([&] { return count->getString() == "1"; })) << "recounted on the service's answer";
    EXPECT_EQ(stored(FavoritesData::KindFavorites).count("USOIL.GOODS"), 1u);
}

TEST_F(SymbolPickerPeerTest, OkChangesTheFavouritesAndTheGroupsAtTheService)
{
    FavoritesData* favorites = FavoritesData::getInstance();
    StockInfo* gold = symbol("XAUUSD.GOODS");
    favorites->addFavorites(gold, false);
    ASSERT_TRUE(favorites->newGroup("Metals"));
    // Waits until the service holds both the favourite and the group. Otherwise the final wait
    // could find gold missing from the favourites simply because it had not arrived yet.
    ASSERT_TRUE(runFramesUntil([&] {
        return stored(FavoritesData::KindFavorites).count("XAUUSD.GOODS") == 1 &&
               stored(FavoritesData::KindGroupNames).count("Metals") == 1;
    }));

    SelectFavGroup* picker = openGroupPicker(gold);
    ASSERT_NE(picker, nullptr);
    ASSERT_EQ(picker->getGroupList()->getItems().size(), 2u);
    // Flips both rows: the favourites from ticked to unticked, Metals from unticked to ticked.
    for (ScrollViewItem* row : picker->getGroupList()->getItems())
        picker->onRingButton(static_cast<PanelButton*>(row->getChildByName("select")));
    picker->onBottomButton(static_cast<PanelButton*>(picker->getChildByTag(SelectFavGroup::kOkTag)));

    ASSERT_TRUE(runFramesUntil([&] {
        // Taken once, so that the count and the lookup see the same copy. The count comes first
        // because at() throws when the group is missing.
        const std::map<std::string, std::string> groups = stored(FavoritesData::KindGroupMembers);
        return stored(FavoritesData::KindFavorites).count("XAUUSD.GOODS") == 0 && groups.count("Metals") == 1 &&
               groups.at("Metals").find("XAUUSD.GOODS") != std::string::npos;
    })) << "the favourite went and the group holds it at the service";
    // The local lists must still agree after the service has handled the changes.
    EXPECT_FALSE(favorites->isFavorite(gold));
    EXPECT_TRUE(favorites->isInGroup("Metals", gold));
}

}  // namespace
