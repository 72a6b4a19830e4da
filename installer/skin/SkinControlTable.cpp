/*
 * Builds controls from layout element names through one process-wide map of maker functions. The
 * map is filled with the default classes on first use, and lookup, replacement and creation all go
 * through it. Replacing swaps the maker of an existing entry and adds no name, so the set of known
 * elements stays fixed.
 */
#include "installer/skin/SkinControlTable.h"

#include "installer/skin/CMultiSkinEdit.h"
#include "installer/skin/CSkinButton.h"
#include "installer/skin/CSkinComboBox.h"
#include "installer/skin/CSkinEdit.h"
#include "installer/skin/CSkinFlashControl.h"
#include "installer/skin/CSkinListBox.h"
#include "installer/skin/CSkinListCtrl.h"
#include "installer/skin/CSkinProgressCtrl.h"
#include "installer/skin/CSkinRichEdit.h"
#include "installer/skin/CSkinSliderCtrl.h"
#include "installer/skin/CSkinTabCtrl.h"
#include "installer/skin/CSkinToolBar.h"
#include "installer/skin/CSkinTreeCtrl.h"

#include <map>
#include <utility>

namespace {

template <class Control>
SkinControlMaker maker()
{
    // Control needs a default constructor and must derive from ISkinControl, since the pointer is
    // converted to the base on return.
    return [] { return std::make_unique<Control>(); };
}

// The control class of every control element.
std::map<std::string, SkinControlMaker> defaults()
{
    return {
        {"Button", maker<CSkinButton>()},          {"ComBox", maker<CSkinComboBox>()},
        {"Edit", maker<CSkinEdit>()},              {"MulitiEdit", maker<CMultiSkinEdit>()},
        {"ListBox", maker<CSkinListBox>()},        {"ListCtrl", maker<CSkinListCtrl>()},
        {"Progress", maker<CSkinProgressCtrl>()},  {"RichEdit", maker<CSkinRichEdit>()},
        {"Slider", maker<CSkinSliderCtrl>()},      {"TabCtrl", maker<CSkinTabCtrl>()},
        {"ToolBar", maker<CSkinToolBar>()},        {"TreeCtrl", maker<CSkinTreeCtrl>()},
        {"Flash", maker<CSkinFlashControl>()},
    };
}

std::map<std::string, SkinControlMaker>& table()
{
    // Allocated once and not deleted, so the map remains usable while other static objects are
    // destroyed at exit.
    static auto* makers = new std::map<std::string, SkinControlMaker>(defaults());
    return *makers;
}

} // namespace

bool isSkinControlElement(const std::string& element) { return table().count(element) != 0; }

bool registerSkinControl(const std::string& element, SkinControlMaker maker)
{
    auto found = table().find(element);
    // Assigning through operator[] would instead add the name and make isSkinControlElement accept
    // it.
    if (found == table().end())
        return false;
    found->second = std::move(maker);
    return true;
}

void resetSkinControls() { table() = defaults(); }

std::unique_ptr<ISkinControl> makeSkinControl(const std::string& element)
{
    const auto found = table().find(element);
    // Calling an empty std::function throws, so an emptied entry yields null here although its
    // name is still known.
    if (found == table().end() || !found->second)
        return nullptr;
    return found->second();
}
