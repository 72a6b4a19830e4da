/*
 * Looks up one side of a bank position by key and shows it in a twelve-cell detail grid.
 * buildLayout declares the cells and setRecord fills them by index, with the contract's price step
 * taken from BusinessManager.
 */
#include "Classes/UIModule/Transaction/BusinessInfoByPosition.h"

#include "Classes/Common/NumberText.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"

const BankPosition* BusinessInfoByPosition::findRecord(const std::string& key)
{
    const auto& positions = BusinessManager::getInstance()->getPositions();
    const auto found = positions.find(key);
    // Points into the manager's own container, so the record must not be used after its entry is
    // removed.
    return found != positions.end() ? &found->second : nullptr;
}

void BusinessInfoByPosition::buildLayout()
{
    // Only cell 2, the side, takes a text key; the other eleven receive finished text.
    buildGrid({{"BusinessInfoTitle_0_0", kPlain},
               {"BusinessInfoTitle_0_1", kPlain},
               {"BusinessInfoTitle_0_2", kLangKey},
               {"BusinessInfoTitle_0_3", kPlain},
               {"BusinessInfoTitle_0_4", kPlain},
               {"BusinessInfoTitle_0_5", kPlain},
               {"BusinessInfoTitle_0_6", kPlain},
               {"BusinessInfoTitle_0_7", kPlain},
               {"BusinessInfoTitle_0_8", kPlain},
               {"BusinessInfoTitle_0_9", kPlain},
               {"BusinessInfoTitle_0_10", kPlain},
               {"BusinessInfoTitle_0_11", kPlain}},
              kStandardGrid);
}

void BusinessInfoByPosition::setRecord(const BankPosition& side)
{
    setKey(side.key);
    const double priceStep = BusinessManager::getInstance()->getPriceStep(side.contractId);
    setValue(0, side.contractId);
    setValue(1, std::to_string(side.position));
    setValue(2, side.isLong ? "long" : "short");
    setValueColour(2, riseOrFall(side.isLong));
    setValue(3, std::to_string(side.lastPosition));
    setValue(4, std::to_string(side.todayPosition));
    setValue(5, std::to_string(side.offsetPosition));
    setValue(6, FormatDouble2(double(float(side.turnOver) * 0.01f), true));
    setValue(7, std::to_string(side.limitFrozen));
    setValue(8, std::to_string(side.offsetFrozen));
    // Needs the price step as well as the 0.01: an average of 45000 with a step of 0.5 gives 225.
    setValue(9, FormatDouble2(double(side.averagePrice) * 0.01 * priceStep, true));
    setValue(10, FormatDouble2(double(side.positionMargin) * 0.01, true));
    setValue(11, std::to_string(side.positionLimit));
}
