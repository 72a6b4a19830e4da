#include "installer/skin/SkinControlTable.h"

#include "installer/skin/ISkinControl.h"

#include <map>
#include <utility>

namespace {

std::map<std::string, SkinControlMaker>& table()
{
    static auto* makers = new std::map<std::string, SkinControlMaker>{
        {"Button", nullptr},  {"ComBox", nullptr},  {"Edit", nullptr},     {"MulitiEdit", nullptr},
        {"ListBox", nullptr}, {"ListCtrl", nullptr}, {"Progress", nullptr}, {"RichEdit", nullptr},
        {"Slider", nullptr},  {"TabCtrl", nullptr}, {"ToolBar", nullptr},  {"TreeCtrl", nullptr},
        {"Flash", nullptr},
    };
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

std::unique_ptr<ISkinControl> makeSkinControl(const std::string& element)
{
    const auto found = table().find(element);
    if (found == table().end() || !found->second)
        return nullptr;
    return found->second();
}
