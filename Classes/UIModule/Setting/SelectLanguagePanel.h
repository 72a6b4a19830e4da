#pragma once

#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

// The settings dialog's language picker: a small drop-down list of the two
// interface languages, each row with its picture and the language's own
// name (the key "language" in that language), tagged with the language's
// index. A pick goes to the owner's callback, which closes the picker.
// Main thread only.
class SelectLanguagePanel : public PopuPanelBase {
public:
    static constexpr int kLanguages = 2;

    // Autoreleased; null when it cannot be made. Without a "language" entry
    // (nor a "default" one) the list stays empty.
    static SelectLanguagePanel* create(const engine::Color3B& colour, const engine::Size& size,
                                       const MyScrollView::RowCallback& callback);
    // The picture of a language's row and button; "" outside the languages.
    static const char* imageOf(int language);

    // The list takes input only while the picker shows.
    void showPanel() override;
    void hidePanel() override;
    void applySkin() override;

    MyScrollView* getLanguageList() const { return m_languageList; }

protected:
    SelectLanguagePanel() = default;
    using PopuPanelBase::init;
    bool init(const engine::Color3B& colour, const engine::Size& size, const MyScrollView::RowCallback& callback);

private:
    MyScrollView* m_languageList = nullptr;
};
