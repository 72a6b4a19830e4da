#pragma once

#include "installer/skin/CSkinEdit.h"

// The skinned edit box with several lines: Enter starts a new line, the
// arrows move between lines and the view scrolls down with the caret.
class CMultiSkinEdit : public CSkinEdit {
public:
    CMultiSkinEdit();
};
