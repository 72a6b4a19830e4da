#pragma once

// The mix-in of objects that want a call after the language changed (texts
// they compose themselves, layouts that follow caption widths). Every live
// one is registered in the order it was made. Main thread only.
class LanguageNode {
public:
    LanguageNode();
    virtual ~LanguageNode();
    LanguageNode(const LanguageNode&) = delete;
    LanguageNode& operator=(const LanguageNode&) = delete;

    // Called after a language change; nothing here.
    virtual void onLanguageChanged() {}

    // The hook of every registered object, the last registered first. An
    // object destroyed by an earlier hook is not called.
    static void updateAllLanguageNodes();
};
