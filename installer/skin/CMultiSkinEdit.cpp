/*
 * Picks the base edit box's multi-line mode through its constructor argument.
 */
#include "installer/skin/CMultiSkinEdit.h"

CMultiSkinEdit::CMultiSkinEdit() : CSkinEdit(true) {}
