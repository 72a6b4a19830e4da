#include "installer/skin/SkinControlTable.h"

#include "installer/skin/CMultiSkinEdit.h"
#include "installer/skin/CSkinButton.h"
#include "installer/skin/CSkinEdit.h"
#include "installer/skin/CSkinProgressCtrl.h"

#include <map>
#include <utility>

namespace {

template <class Control>
SkinControlMaker maker()
{
    return [] { return std::make_unique<Control>(); };
}

// The control class of every control element.
std::map<std::string, SkinControlMaker> defaults()
{
    return {
        {"Button", maker<CSkinButton>()},
        {"Edit", maker<CSkinEdit>()},
        {"MulitiEdit", maker<CMultiSkinEdit>()},
        {"Progress", maker<CSkinProgressCtrl>()},
    };
}

std::map<std::string, SkinControlMaker>& table()
{
    static auto* makers = new std::map<std::string, SkinControlMaker>(defaults());
    return *makers;
}

} // namespace

bool isSkinControlElement(const std::string& element) { return table().count(element) != 0; }

bool registerSkinControl(const std::string& element, SkinControlMaker maker)
{
    auto found = table().find(element);
    if (found == table().end())
        return false;
    found->second = std::move(maker);
    return true;
}

void resetSkinControls() { table() = defaults(); }

std::unique_ptr<ISkinControl> makeSkinControl(const std::string& element)
{
    const auto found = table().find(element);
    if (found == table().end() || !found->second)
        return nullptr;
    return found->second();
}
