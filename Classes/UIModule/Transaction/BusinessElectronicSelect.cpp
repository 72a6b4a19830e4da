/*
 * Shows the customer's bound cards as a drop-down and supplies it to the bank pages. install
 * registers a factory with BankNeighbours, and createAccountSelect then builds a panel whose row
 * callback is turned into the page's account choice.
 */
#include "Classes/UIModule/Transaction/BusinessElectronicSelect.h"

#include "Classes/UIModule/BusinessDeal/BankTexts.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"

using namespace engine;

namespace {

// What the bank pages ask for.
class ElectronicSelects : public BankAccountSelects {
public:
    BankAccountSelect* createAccountSelect(const Color3B& colour, const Size& size, const Choice& choice) override
    {
        return BusinessElectronicSelect::create(colour, size, [choice](ScrollViewItem* row) {
            if (!choice)
                return;
            // The string lives only during this call, so the receiver must copy the number if it
            // keeps it. No row is passed on as a null pointer, which differs from an empty number.
            const std::string account = row != nullptr ? row->getText() : std::string();
            choice(row != nullptr ? &account : nullptr);
        });
    }
};

}  // namespace

BusinessElectronicSelect* BusinessElectronicSelect::create(const Color3B& colour, const Size& size,
                                                           const RowCallback& callback)
{
    auto* panel = new BusinessElectronicSelect();
    return autoreleasedIf(panel, panel->init(colour, size, callback));
}

void BusinessElectronicSelect::install()
{
    // Registered by address, so it is static and outlives this call.
    static ElectronicSelects selects;
    BankNeighbours::setAccountSelects(&selects);
}

void BusinessElectronicSelect::buildList()
{
    const BusinessManager* account = BusinessManager::getInstance();
    for (int i = 0;; ++i) {
        const std::string medium = account->getBoundMediumAt(i);
        // The first empty number ends the list: with two cards, indexes 0 and 1 add rows and index
        // 2 stops the loop.
        if (medium.empty())
            break;
        addRow(maskBankAccount(medium), false, medium);
    }
}

void BusinessElectronicSelect::refresh()
{
    getList()->refreshView();
    buildList();
    getList()->relayout(false);
    // The offset is read after relayout so that it fits the new rows.
    getList()->setContentOffset(Vec2(0, getList()->minContainerOffset().y), false);
}

void BusinessElectronicSelect::showPanel()
{
    PaperWorkSelectPanel::showPanel();
}

void BusinessElectronicSelect::hidePanel()
{
    PaperWorkSelectPanel::hidePanel();
}
