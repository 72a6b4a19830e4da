/*
 * Looks up a bank storage record by key and shows it in a nine-cell detail grid. setRecord fills
 * by index the cells declared in buildLayout, so a cell moved in one must be moved in the other.
 */
#include "Classes/UIModule/Transaction/BusinessInfoByStorage.h"

#include "Classes/Common/NumberText.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"

const BankStorage* BusinessInfoByStorage::findRecord(const std::string& key)
{
    const auto& storage = BusinessManager::getInstance()->getStorage();
    const auto found = storage.find(key);
    return found != storage.end() ? &found->second : nullptr;
}

void BusinessInfoByStorage::buildLayout()
{
    // All nine cells take finished text, and the grid is kStorageGrid to suit the smaller number.
    buildGrid({{"BusinessInfoTitle_1_0", kPlain},
               {"BusinessInfoTitle_1_1", kPlain},
               {"BusinessInfoTitle_1_2", kPlain},
               {"BusinessInfoTitle_1_3", kPlain},
               {"BusinessInfoTitle_1_4", kPlain},
               {"BusinessInfoTitle_1_5", kPlain},
               {"BusinessInfoTitle_1_6", kPlain},
               {"BusinessInfoTitle_1_7", kPlain},
               {"BusinessInfoTitle_1_8", kPlain}},
              kStorageGrid);
}

void BusinessInfoByStorage::setRecord(const BankStorage& storage)
{
    // The contract id serves as the key of a storage record.
    setKey(storage.contractId);
    setValue(0, storage.contractId);
    setValue(1, storage.varietyName);
    setValueColour(1, riseOrFall(true));
    setValue(2, storage.varietyId);
    setValue(3, weightText(storage.totalStorage));
    setValue(4, weightText(storage.availableStorage));
    // Market value is stored in hundredths: 250000 gives 2500.
    setValue(5, FormatDouble2(double(float(storage.marketValue) * 0.01f), true));
    setValue(6, weightText(storage.transferFrozenStorage));
    setValue(7, weightText(storage.offsetStorage));
    setValue(8, weightText(storage.manualStorage));
}
