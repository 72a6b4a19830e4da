#pragma once

#include "engine/scene/Label.h"

#include <string>

class LangData;

// A label whose text is a key of the language table: every live one shows
// its key's text again when the language changes. A literal text set with
// setPlainString detaches it from the table. Main thread only.
class LangLabelTTF : public engine::Label {
public:
    // Centred horizontally, top-aligned, no box.
    static LangLabelTTF* create(const std::string& key, const std::string& font, float fontSize);
    // A TrueType label when the font file exists, else a system-font label
    // of that name; coloured with the skin's text colour. Autoreleased; null
    // when the label cannot be made.
    static LangLabelTTF* createFull(const std::string& key, const std::string& font, float fontSize,
                                    const engine::Size& dimensions, engine::TextHAlignment hAlignment,
                                    engine::TextVAlignment vAlignment);

    // Shows the text as it stands; the label no longer follows the language.
    virtual void setPlainString(const std::string& text);
    // The entry's text in the current language (nothing without an entry).
    virtual void updateLangText();
    // Shows or hides a bar under the text, made on first use with the width
    // the text has then; returns it.
    virtual engine::Node* setUnderline(bool shown);
    virtual const LangData* getLangEntry() const { return m_entry; }
    virtual engine::Node* getUnderline() const { return m_underline; }
    virtual void setUnderlineNode(engine::Node* node) { m_underline = node; }

    // The key's entry; a missing key takes the "default" entry and is
    // logged (an empty one is not). Shows its text when reload is set.
    void setLangKey(const std::string& key, bool reload);
    // Null: a literal text.
    void setLangEntry(const LangData* entry, bool reload);
    bool isUnderlineShown() const { return m_underlineShown; }

    // updateLangText on every live label.
    static void updateAllLangLabels();

protected:
    LangLabelTTF();
    ~LangLabelTTF() override;

private:
    const LangData* m_entry = nullptr;
    engine::Node* m_underline = nullptr;
    bool m_underlineShown = false;
};
