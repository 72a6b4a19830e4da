#include "BusinessOpenFixture.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/LanguageChange.h"
#include "Classes/UIModule/GeneralModule/RoundedButton.h"
#include "Classes/Common/AppLogCapture.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scheduler.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "support/PackBytes.h"
#include "support/ScaleAndLanguage.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>

using namespace engine;

namespace {

using BusinessOpenFlowTest = BusinessOpenTest;

} // namespace

// Each popup of the flow exists once: a second opening changes nothing, and
// the popup goes in the next frame once hidden.
TEST_F(BusinessOpenFlowTest, EachPopupExistsOnce)
{
    const struct {
        const char* name;
        std::function<void()> open;
        std::function<Node*()> instance;
    } popups[] = {
        {"card", [] { BusinessOpen::openPanel(); }, [] { return BusinessOpen::getInstance(); }},
        {"choice", [] { BusinessOpenSelect::openPanel(); }, [] { return BusinessOpenSelect::getInstance(); }},
        {"host", [] { BusinessOpenAccountPanel::openPanel(1); },
         [] { return BusinessOpenAccountPanel::getInstance(); }},
        {"success", [] { BusinessOpenSuccess::openPanel(); }, [] { return BusinessOpenSuccess::getInstance(); }},
        {"status", [] { BusinessOpenStatus::openPanel(); }, [] { return BusinessOpenStatus::getInstance(); }},
    };
    for (const auto& popup : popups) {
        popup.open();
        Node* first = popup.instance();
        ASSERT_NE(first, nullptr) << popup.name;
        EXPECT_TRUE(first->isVisible()) << popup.name;
        popup.open();
        EXPECT_EQ(popup.instance(), first) << popup.name;
        closeAll();
        EXPECT_EQ(popup.instance(), nullptr) << popup.name;
    }
}

// The open button goes on only for a customer without an account (the
// customer detail's "open_account_flag" 0) who has not bound a bank account;
// sign-out switches it off again.
TEST_F(BusinessOpenFlowTest, TheOpenButtonFollowsTheCustomerDetail)
{
    BusinessOpen::openPanel();
    PanelButton* open = tagged(BusinessOpen::getInstance()->getPicture(), BusinessOpen::kOpenTag);
    ASSERT_NE(open, nullptr);
    BusinessOpen::getInstance()->onButton(open);
    EXPECT_EQ(keyNotices(), (std::vector<std::string>{"icbcLoginErr 5.0"}));

    manager()->parseCustomerDetail(parseJson(R"J({"open_account_flag":0,"customer_status":0,"status":1})J"));
    ASSERT_TRUE(manager()->isOpeningShown());
    BusinessOpen::getInstance()->onButton(open);
    EXPECT_EQ(keyNotices().back(), "businessOpenSelectTips 5.0");
    EXPECT_TRUE(BusinessOpen::getInstance()->isVisible());

    manager()->parseCustomerDetail(parseJson(R"J({"open_account_flag":0,"customer_status":0,"status":0})J"));
    BusinessOpen::getInstance()->onButton(open);
    nextFrame();
    EXPECT_EQ(BusinessOpen::getInstance(), nullptr);
    ASSERT_NE(BusinessOpenSelect::getInstance(), nullptr);

    manager()->clearDataCache();
    EXPECT_FALSE(manager()->isOpeningShown());
}

// The entry card, its picture, buttons and reminder box lie inside the
// window: whole where the window is tall enough, shrunk where it is not (at
// interface scale 2, or in the smallest window).
TEST_F(BusinessOpenFlowTest, TheCardLiesInsideTheWindow)
{
    const struct {
        float scale;
        Size window;
        bool whole;
    } cases[] = {
        {1, Size(1600, 1000), true},
        {1, Size(940, 520), false},
        {2, Size(1600, 1000), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "scale " << c.scale << ", window " << c.window.height);
        Quorvan::UIScale = c.scale;
        ASSERT_TRUE(loadImageSheet(c.scale));
        mainView->setFrameSize(c.window.width, c.window.height);
        BusinessOpen::openPanel();
        BusinessOpen* card = BusinessOpen::getInstance();
        ASSERT_NE(card, nullptr);
        advance(0.3f);
        EXPECT_EQ(card->getScale() == 1.0f, c.whole);
        Sprite* picture = card->getPicture();
        std::vector<Node*> parts = {card, picture, card->getReminder()};
        for (int tag : {BusinessOpen::kCloseTag, BusinessOpen::kLoginTag, BusinessOpen::kOpenTag})
            parts.push_back(tagged(picture, tag));
        for (Node* part : parts) {
            ASSERT_NE(part, nullptr);
            const Size& size = part->getContentSize();
            const Vec2 low = part->convertToWorldSpace(Vec2::ZERO);
            const Vec2 high = part->convertToWorldSpace(Vec2(size.width, size.height));
            EXPECT_GE(low.x, -0.5f) << part->getTag();
            EXPECT_GE(low.y, -0.5f) << part->getTag();
            EXPECT_LE(high.x, c.window.width + 0.5f) << part->getTag();
            EXPECT_LE(high.y, c.window.height + 0.5f) << part->getTag();
        }
        closeAll();
    }
    Quorvan::UIScale = 1;
    ASSERT_TRUE(loadImageSheet(1));
    mainView->setFrameSize(kWidth, kHeight);
}

// The reminder box keeps its state in the user defaults across cards.
TEST_F(BusinessOpenFlowTest, TheReminderBoxIsKept)
{
    BusinessOpen::openPanel();
    PanelButton* box = BusinessOpen::getInstance()->getReminder();
    EXPECT_FALSE(box->isHoverLocked());
    BusinessOpen::getInstance()->onButton(box);
    EXPECT_TRUE(UserDefault::getInstance()->getBoolForKey(BusinessOpen::kReminderKey, false));
    closeAll();
    BusinessOpen::openPanel();
    EXPECT_TRUE(BusinessOpen::getInstance()->getReminder()->isHoverLocked());
    BusinessOpen::getInstance()->onButton(BusinessOpen::getInstance()->getReminder());
    EXPECT_FALSE(UserDefault::getInstance()->getBoolForKey(BusinessOpen::kReminderKey, true));
}

// The card's words are labels in the language in force, whichever language
// the card was made in: its pictures carry none.
TEST_F(BusinessOpenFlowTest, TheCardSpeaksTheLanguageInForce)
{
    ScaleAndLanguageRestore restore;
    const struct {
        int language;
        std::vector<std::string> words;
    } cases[] = {
        {LanguageDataBase::kEnglish, {"Precious metals trading account", "Open account", "Have an account? Log in"}},
        {LanguageDataBase::kChinese, {"贵金属交易账户", "立即开户", "已有账户，登录"}},
        {LanguageDataBase::kEnglish, {"Open online in minutes", "Funds held by the bank"}},
    };
    BusinessOpen::openPanel();
    BusinessOpen* card = BusinessOpen::getInstance();
    ASSERT_NE(card, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        changeLanguage(c.language);
        std::vector<std::string> shown;
        std::function<void(Node*)> collect = [&](Node* node) {
            if (auto* label = dynamic_cast<Label*>(node))
                shown.push_back(label->getString());
            for (Node* child : node->getChildren())
                collect(child);
        };
        collect(card);
        for (const std::string& word : c.words)
            EXPECT_NE(std::find(shown.begin(), shown.end(), word), shown.end()) << word;
        for (const std::string& text : shown) {
            const bool chinese = std::any_of(text.begin(), text.end(), [](char ch) { return (ch & 0x80) != 0; });
            const bool latin = std::any_of(text.begin(), text.end(), [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)) != 0; });
            EXPECT_FALSE(c.language == LanguageDataBase::kEnglish ? chinese : latin) << text;
        }
    }
}

// Pressing the chosen first class chooses the second, pressing it again the
// first; the other button takes the choice; each opening starts on first.
TEST_F(BusinessOpenFlowTest, TheChoiceSwitches)
{
    BusinessOpenSelect::openPanel();
    BusinessOpenSelect* choice = BusinessOpenSelect::getInstance();
    ASSERT_EQ(choice->getChoice(), 1);
    const struct {
        int pressed;
        int choice;
    } steps[] = {{1, 0}, {1, 1}, {2, 0}, {2, 1}, {2, 0}, {1, 1}};
    for (const auto& step : steps) {
        PanelButton* button = step.pressed == 1 ? choice->getFirstClassButton() : choice->getSecondClassButton();
        choice->onButton(button);
        EXPECT_EQ(choice->getChoice(), step.choice) << step.pressed;
        EXPECT_EQ(choice->getFirstClassButton()->isHoverLocked(), step.choice == 1);
        EXPECT_EQ(choice->getSecondClassButton()->isHoverLocked(), step.choice == 0);
    }
    choice->onButton(choice->getSecondClassButton());
    closeAll();
    BusinessOpenSelect::openPanel();
    EXPECT_EQ(BusinessOpenSelect::getInstance()->getChoice(), 1);
}

// Confirming the second class opens the host with its title and form; the
// host holds the opening flag, "Reselect" goes back to the choice.
TEST_F(BusinessOpenFlowTest, ConfirmOpensTheHostOfTheChosenForm)
{
    BusinessOpenSelect::openPanel();
    BusinessOpenSelect* choice = BusinessOpenSelect::getInstance();
    choice->onButton(choice->getSecondClassButton());
    choice->onButton(tagged(choice, BusinessOpenSelect::kConfirmTag));
    nextFrame();
    EXPECT_EQ(BusinessOpenSelect::getInstance(), nullptr);
    BusinessOpenAccountPanel* host = BusinessOpenAccountPanel::getInstance();
    ASSERT_NE(host, nullptr);
    EXPECT_FALSE(host->isFirstClass());
    EXPECT_EQ(host->getTitleLabel()->getString(), LanguageDataBase::getText("businessOpenSecond"));
    EXPECT_NE(topForm<BusinessOpenSecondClass>(), nullptr);
    EXPECT_TRUE(manager()->isAccountOpening());

    host->onButton(host->getReselectButton());
    nextFrame();
    EXPECT_EQ(BusinessOpenAccountPanel::getInstance(), nullptr);
    EXPECT_FALSE(manager()->isAccountOpening());
    ASSERT_NE(BusinessOpenSelect::getInstance(), nullptr);
    EXPECT_EQ(BusinessOpenSelect::getInstance()->getChoice(), 1);
}

// The bank's replies drive the host: the second-class data add the check,
// a verification without data or with success the bind-mode form, a failed
// one nothing; an accepted opening closes it for the success popup.
TEST_F(BusinessOpenFlowTest, RepliesAddTheFormsAndSucceed)
{
    BusinessOpenAccountPanel::openPanel(0);
    post("onSecondClassDataSucess");
    EXPECT_NE(topForm<BusinessOpenSecondClassV>(), nullptr);
    EXPECT_EQ(topForm<BusinessOpenSecondClass>(), nullptr);

    BankOrderEvent failed;
    post("onSecondClassVerificationSucess", &failed);
    EXPECT_EQ(topForm<BusinessOpenFirstClass>(), topForm<BusinessOpenSecondClassV>());
    post("onSecondClassVerificationSucess");
    nextFrame();
    BusinessOpenFirstClass* bind = topForm<BusinessOpenFirstClass>();
    ASSERT_NE(bind, nullptr);
    EXPECT_EQ(dynamic_cast<BusinessOpenSecondClass*>(bind), nullptr);
    EXPECT_EQ(dynamic_cast<BusinessOpenSecondClassV*>(bind), nullptr);
    EXPECT_EQ(bind->getMode(), BusinessOpenFirstClass::kBindMode);

    post("onOpenAccountSuccess");
    nextFrame();
    EXPECT_EQ(BusinessOpenAccountPanel::getInstance(), nullptr);
    ASSERT_NE(BusinessOpenSuccess::getInstance(), nullptr);
    BusinessOpenSuccess::getInstance()->onViewStatus();
    nextFrame();
    EXPECT_EQ(BusinessOpenSuccess::getInstance(), nullptr);
    EXPECT_NE(BusinessOpenStatus::getInstance(), nullptr);
}

// The status shows "BusinessOpenState_2" until a status comes, then the
// status's key; the client code follows the manager; the action copies it,
// says so and offers the bank sign-in while not signed in.
TEST_F(BusinessOpenFlowTest, TheStatusPopupShowsAndCopiesTheCode)
{
    manager()->setClientId(9007199254740993);
    BusinessOpenStatus::openPanel();
    BusinessOpenStatus* status = BusinessOpenStatus::getInstance();
    EXPECT_EQ(status->getStatusValue()->getString(), LanguageDataBase::getText("BusinessOpenState_2"));
    EXPECT_EQ(status->getCodeValue()->getString(), "9007199254740993");
    EXPECT_TRUE(manager()->isAccountOpening());
    manager()->setOpenStatus(3);
    post("onUpdateBusinessOpenStatus");
    EXPECT_EQ(status->getStatusValue()->getString(), LanguageDataBase::getText("buisness_status_3"));

    int offers = 0;
    EventListenerCustom* listener = director->getEventDispatcher()->addCustomEventListener(
        director->getOpenGLView(), "onShowBusinessLogin2", [&offers](EventCustom*) { ++offers; });
    status->onAction();
    director->getEventDispatcher()->removeEventListener(listener);
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(keyNotices().back(), "businessOpen_S_4 5.0");
    EXPECT_EQ(CCCursorTextField::getClipboardText(), "9007199254740993");
    nextFrame();
    EXPECT_EQ(BusinessOpenStatus::getInstance(), nullptr);
    EXPECT_FALSE(manager()->isAccountOpening());
}

// The bank's sign-out hides the card, the host and the status popup.
TEST_F(BusinessOpenFlowTest, SignOutHidesTheFlow)
{
    BusinessOpen::openPanel();
    BusinessOpenAccountPanel::openPanel(1);
    BusinessOpenStatus::openPanel();
    post("onBusinessLogout");
    nextFrame();
    EXPECT_EQ(BusinessOpen::getInstance(), nullptr);
    EXPECT_EQ(BusinessOpenAccountPanel::getInstance(), nullptr);
    EXPECT_EQ(BusinessOpenStatus::getInstance(), nullptr);
    EXPECT_FALSE(manager()->isAccountOpening());
}

namespace {

// The program's resource pack (the one the card reads its effect from) for
// one case: the built pack or a small one made for the case. Afterwards the
// program has no pack open and the search paths are as they were.
class ProgramPack {
public:
    ProgramPack() : m_paths(FileUtils::getInstance()->getSearchPaths()) {}
    ~ProgramPack()
    {
        ResourcesMgr::getInstance()->closeExtenData();
        FileUtils::getInstance()->setSearchPaths(m_paths);
        FileUtils::getInstance()->purgeCachedEntries();
    }
    ProgramPack(const ProgramPack&) = delete;
    ProgramPack& operator=(const ProgramPack&) = delete;

    bool openBuilt() { return reopen(); }
    bool openMade(const std::string& bytes)
    {
        m_folder.write(ResourcesMgr::kPackName, bytes);
        FileUtils::getInstance()->addSearchPath(m_folder.path(), true);
        return reopen();
    }

private:
    static bool reopen()
    {
        FileUtils::getInstance()->purgeCachedEntries();
        ResourcesMgr::getInstance()->closeExtenData();
        return ResourcesMgr::getInstance()->loadExtenData();
    }

    const std::vector<std::string> m_paths;
    TempFolder m_folder;
};

} // namespace

// The card's sparkle from the pack runs while the card shows, above its
// picture, and stops when the card hides.
TEST_F(BusinessOpenFlowTest, TheParticleEffectRunsWhileTheCardShows)
{
    ProgramPack pack;
    ASSERT_TRUE(pack.openBuilt());
    // Start-up puts the effect's picture in the texture cache under its name.
    ASSERT_NE(ResourcesMgr::getInstance()->addImageFormExtenFile("res/particle/flower.png"), nullptr);
    BusinessOpen::openPanel();
    BusinessOpen* card = BusinessOpen::getInstance();
    ASSERT_NE(card, nullptr);
    ParticleSystemQuad* particle = card->getParticle();
    ASSERT_NE(particle, nullptr);
    EXPECT_EQ(particle->getParent(), card);
    EXPECT_GT(particle->getLocalZOrder(), card->getPicture()->getLocalZOrder());
    EXPECT_EQ(particle->getPosition(), Vec2(card->getContentSize().width / 2, 350 * Quorvan::UIScale));
    EXPECT_EQ(particle->getTexture(),
              engine::TextureCache::getInstance()->getTextureForKey("res/particle/flower.png"));
    EXPECT_NE(particle->getTexture(), nullptr);
    EXPECT_TRUE(particle->isActive());
    for (int frame = 0; frame < 10 && particle->getParticleCount() == 0; ++frame)
        nextFrame();
    EXPECT_GT(particle->getParticleCount(), 0);

    card->hide();
    EXPECT_FALSE(particle->isActive());
    nextFrame();
    EXPECT_EQ(BusinessOpen::getInstance(), nullptr);
}

// Without a usable description the card shows all the same, without the
// effect, and one line names the entry.
TEST_F(BusinessOpenFlowTest, APackWithoutTheEffectStillShowsTheCard)
{
    const struct {
        const char* name;
        std::string pack;
    } cases[] = {
        {"no entry", packBytes({{"res/other.txt", "x"}})},
        {"no description", packBytes({{BusinessOpen::kParticleEntry, "not a property list"}})},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        ProgramPack pack;
        ASSERT_TRUE(pack.openMade(testCase.pack));
        AppLogCapture log;
        BusinessOpen::openPanel();
        BusinessOpen* card = BusinessOpen::getInstance();
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(card->isVisible());
        EXPECT_EQ(card->getParticle(), nullptr);
        EXPECT_NE(card->getPicture(), nullptr);
        EXPECT_EQ(log.count(BusinessOpen::kParticleEntry), 1u);
        closeAll();
        EXPECT_EQ(BusinessOpen::getInstance(), nullptr);
    }
}
