#pragma once

#include "Classes/DataBase/UserData.h"

#include <vector>

namespace engine {
struct Color3B;
}
class DropList;
class PanelButton;

// The drop list of recent accounts of both sign-in screens, built again:
// one closable item per account in order, its caption left-aligned 20
// points in and coloured, its images tinted. Built while the list is
// closed, the items and their remove buttons wait for it to open. The
// items, in order.
std::vector<PanelButton*> rebuildRecentItems(DropList* list, const std::vector<UserData::AccountPair>& accounts,
                                             const engine::Color3B& captionColour,
                                             const engine::Color3B& imageColour, bool listClosed);
