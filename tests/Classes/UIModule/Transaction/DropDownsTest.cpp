/*
 * Opens the drop-down panels and checks what their rows show against what they hand on. A row
 * carries two strings: its label child is what the user reads, its own text is the value, and the
 * helpers labels and values collect them separately. The cards come from customer data parsed into
 * BusinessManager, the occupations and document kinds from the language table. These sources are
 * shared by the whole process, so a test sets them before it creates a panel, or calls refresh
 * after a change.
 */
#include "TransactionFixture.h"

#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/UIModule/BusinessDeal/BankNeighbours.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/Transaction/BusinessElectronicSelect.h"
#include "Classes/UIModule/Transaction/BusinessOpenOccupation.h"
#include "Classes/UIModule/Transaction/BusinessTypeSelect.h"
#include "engine/scene/Label.h"

#include <rapidjson/document.h>

using namespace engine;

namespace {

// The drop-downs in the running scene; the bank customer, the language and
// the account drop-down's registration are put back after each test.
class DropDownsTest : public TransactionPanelTest {
protected:
    // The shared state is reset first and the base fixture is taken down last, the reverse of the
    // order in which they were set up.
    void TearDown() override
    {
        BankNeighbours::setAccountSelects(nullptr);
        BusinessManager::getInstance()->clearLoginData();
        LanguageDataBase::setCurLanguage(0);
        TransactionPanelTest::TearDown();
    }

    static std::vector<std::string> labels(PaperWorkSelectPanel* panel)
    {
        std::vector<std::string> shown;
        for (ScrollViewItem* row : panel->getList()->getItems()) {
            const auto* label = dynamic_cast<Label*>(row->getChildByTag(PaperWorkSelectPanel::kLabelTag));
            shown.push_back(label != nullptr ? label->getString() : "<none>");
        }
        return shown;
    }

    static std::vector<std::string> values(PaperWorkSelectPanel* panel)
    {
        std::vector<std::string> texts;
        for (ScrollViewItem* row : panel->getList()->getItems())
            texts.push_back(row->getText());
        return texts;
    }
};

// The mask keeps the first three and last four digits: 6212880012345678 shows as "621 *** ***
// 5678". The three digits of "622" are too few to mask and show whole. A choice must still deliver
// the full number.
TEST_F(DropDownsTest, TheFundsPageGetsTheBoundCardsMaskedAndReceivesTheWholeNumber)
{
    rapidjson::Document customer;
    customer.Parse(R"J({"open_institute_flag":"1","open_account_flag":1,
        "bindMediumIdList":[{"bind_medium":"6212880012345678"},{"bind_medium":"622"}]})J");
    BusinessManager::getInstance()->parseCustomerDetail(customer);

    BusinessElectronicSelect::install();
    ASSERT_NE(BankNeighbours::accountSelects(), nullptr);
    std::vector<std::string> chosen;
    BankAccountSelect* select = BankNeighbours::accountSelects()->createAccountSelect(
        Color3B::WHITE, Size(300, 200), [&chosen](const std::string* account) {
            chosen.push_back(account != nullptr ? *account : "<none>");
        });
    ASSERT_NE(select, nullptr);
    scene->addChild(select->getNode());
    // The factory returns only the BankAccountSelect interface; the cast reaches the panel behind
    // it, whose list the helpers need.
    auto* panel = dynamic_cast<BusinessElectronicSelect*>(select->getNode());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(labels(panel), (std::vector<std::string>{"621 *** *** 5678", "622"}));

    select->showPanel();
    EXPECT_TRUE(select->isShown());
    ASSERT_TRUE(panel->getList()->getItems()[0]->performClick());
    EXPECT_EQ(chosen, std::vector<std::string>{"6212880012345678"});
    select->hidePanel();
    EXPECT_FALSE(select->isShown());

    // A customer whose cards changed is listed again on refresh.
    BusinessManager::getInstance()->clearLoginData();
    // With the login data cleared there are no cards left, so the refreshed list is empty.
    select->refresh();
    EXPECT_TRUE(panel->getList()->getItems().empty());
}

// The language is set before the panel is created. Labels are compared with language 1 and values
// with language 0, and the last check makes sure the two texts really differ. Thirteen rows match
// titles 0 to 12.
TEST_F(DropDownsTest, OccupationsShowTheCurrentLanguageAndHandOnTheChineseText)
{
    LanguageDataBase::setCurLanguage(1);
    BusinessOpenOccupation* panel = BusinessOpenOccupation::create(Color3B::WHITE, Size(300, 200), nullptr);
    ASSERT_NE(panel, nullptr);
    scene->addChild(panel);
    const std::vector<std::string> shown = labels(panel);
    ASSERT_EQ(shown.size(), 13u);
    EXPECT_EQ(shown[0], LanguageDataBase::getTextByIndex("Occupation_title_0", 1));
    EXPECT_EQ(values(panel)[12], LanguageDataBase::getTextByIndex("Occupation_title_12", 0));
    EXPECT_NE(shown[0], values(panel)[0]);
}

TEST_F(DropDownsTest, TheBankTypesAndTheDocumentKindsAreListedFromTheLanguageTable)
{
    BusinessTypeSelect* types = BusinessTypeSelect::create(Color3B::WHITE, Size(300, 200), nullptr);
    ASSERT_NE(types, nullptr);
    scene->addChild(types);
    ASSERT_FALSE(values(types).empty());
    EXPECT_EQ(values(types)[0], "Au(T+D)");
    // For bank types the text shown is also the value, unlike the cards and occupations.
    EXPECT_EQ(labels(types), values(types));

    PaperWorkSelectPanel* documents = PaperWorkSelectPanel::create(Color3B::WHITE, Size(300, 200), nullptr);
    ASSERT_NE(documents, nullptr);
    scene->addChild(documents);
    EXPECT_EQ(labels(documents),
              (std::vector<std::string>{LanguageDataBase::getText("PaperWork_0"), LanguageDataBase::getText("PaperWork_1")}));
    // A drop-down asked to centre itself hides.
    documents->showPanel();
    // The panel is shown first, so that its being hidden afterwards comes from this call and not
    // from how it started.
    documents->centerInWindow(800, 600);
    EXPECT_FALSE(documents->isVisible());
}

}  // namespace
