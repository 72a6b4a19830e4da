#pragma once

#include <functional>
#include <string>

// Opens a link of a control (a button's "url"): the desktop's opener, which
// takes only http and https addresses. Tests put their own in its place; an
// empty function puts the desktop's back.
using SkinLinkOpener = std::function<bool(const std::string& address)>;
void setSkinLinkOpener(SkinLinkOpener opener);
bool openSkinLink(const std::string& address);
