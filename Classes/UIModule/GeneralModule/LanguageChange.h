#pragma once

// Switches the program to another language (0 Chinese, 1 English) while it
// runs: the new index is stored, then every language label shows its key's
// new text, every language button lays itself out again, every language
// node's hook runs, and last the custom event "setLanguage" reaches the
// widgets that compose their texts themselves.
void changeLanguage(int index);
