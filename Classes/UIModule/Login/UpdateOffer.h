#pragma once

#include "engine/core/Color3B.h"

#include <string>
#include <vector>

namespace engine {
class Node;
}

// The updater (UpdatePanel) as the connecting stage offers it: a popup with
// the release note, the package's address and size, and the choice to update
// now, to skip (not when forced) or to quit. Its skip calls
// ConnectingLayer::checkForUpdateFinished(true). The updater registers itself
// with ConnectingLayer::setUpdateOffer when it exists; until then the stage
// logs the newer version and goes on.
class UpdateOffer {
public:
    virtual ~UpdateOffer() = default;
    // The autoreleased popup; null when it cannot be made.
    virtual engine::Node* createUpdatePanel(const engine::Color3B& background, const std::vector<std::string>& lines,
                                            const std::string& packageUrl, int packageSize, bool forced) = 0;
};
