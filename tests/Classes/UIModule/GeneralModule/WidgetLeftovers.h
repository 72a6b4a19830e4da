#pragma once

// The process-wide state of the widget kit and the network that a case may
// leave for the next: shown popups, the loading overlay, the gateway links
// and the web request pool. Widget and shell fixtures reset them in their
// TearDown (resetSharedState); a shown popup or overlay that a fixture
// leaves fails the next case of its program (support/Leftovers.h).

#include "Classes/NetModule/CHandleMsg.h"
#include "Classes/NetModule/CHandleTransactionMsg.h"
#include "Classes/NetModule/NetClient.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "Classes/UIModule/GeneralModule/WaitingView.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "support/Leftovers.h"

#include <cxxabi.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <typeinfo>
#include <vector>

// The shown popups under a node and its children.
inline void collectShownPopups(engine::Node* node, std::vector<PopuPanelBase*>& found)
{
    for (engine::Node* child : node->getChildren()) {
        if (auto* popup = dynamic_cast<PopuPanelBase*>(child); popup != nullptr && popup->isVisible())
            found.push_back(popup);
        collectShownPopups(child, found);
    }
}

// Hides the shown popups under a node, each while it still exists (hiding
// one may remove another).
inline void hideShownPopupsUnder(engine::Node* node)
{
    std::vector<PopuPanelBase*> shown;
    collectShownPopups(node, shown);
    for (PopuPanelBase* popup : shown) {
        if (!PopuPanelBase::isPopupGone(popup))
            popup->hidePanel();
    }
}

// Hides the shown popups and the loading overlay, frees the gateway links
// and ends the web request pool: their pumps run on this case's Director, and
// the pool's clients trust the authority of this case's peer. While the
// Director lives.
inline void resetSharedState()
{
    CHandleTransactionMsg::destroyInstance();
    CHandleMsg::destroyInstance();
    NetClient::release();
    // Hiding one may show or hide others: the front one, until none shows
    // (a popup that shows again at once is hidden once more, no further).
    for (size_t round = 0; round < 100 && !PopuPanelBase::getOpenPopups().empty(); ++round)
        PopuPanelBase::getOpenPopups().front()->hidePanel();
    // Dialogs do not close by a press elsewhere: those of the running scene
    // too.
    if (engine::Scene* running = engine::Director::getInstance()->getRunningScene())
        hideShownPopupsUnder(running);
    if (WaitingView::exists())
        WaitingView::getInstance()->hideLoading();
}

inline std::string className(const std::type_info& type)
{
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    const std::string text = status == 0 ? name : type.name();
    std::free(name);
    return text;
}

// The shown popups: those that close by Esc by name, the others together.
inline std::vector<leftovers::Leftover> shownPopups()
{
    std::vector<leftovers::Leftover> found;
    for (PopuPanelBase* popup : PopuPanelBase::getOpenPopups()) {
        const std::string name = className(typeid(*popup));
        found.push_back({"popup " + std::to_string(reinterpret_cast<uintptr_t>(popup)), "a popup shown (" + name + ")"});
    }
    if (found.empty() && PopuPanelBase::hasShownPopups())
        found.push_back({"popup", "a popup shown"});
    return found;
}

inline std::vector<leftovers::Leftover> loadingOverlay()
{
    if (!WaitingView::isShowing())
        return {};
    return {{"loading overlay", "the loading overlay showing"}};
}

inline const bool kShownPopupsChecked = leftovers::add(shownPopups);
inline const bool kLoadingOverlayChecked = leftovers::add(loadingOverlay);
