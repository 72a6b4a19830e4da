#pragma once

#include "Classes/UIModule/GeneralModule/FrameLabel.h"

class LangLabelTTF;

// A framed text of the language table: the frame follows the key's text.
class LangFrameLabel : public FrameLabel {
public:
    // Autoreleased; null when the frame or the label cannot be made.
    static LangFrameLabel* create(const std::string& key, const std::string& frameName, const engine::Size& size,
                                  float fontSize);

    virtual bool initWithKey(const std::string& key, const std::string& frameName, const engine::Size& size,
                             float fontSize);

    // The inner label's key; the frame takes the label's size and the
    // margins.
    void setLangKey(const std::string& key, bool reload);
    LangLabelTTF* getLangLabel() const;

protected:
    LangFrameLabel();
};
