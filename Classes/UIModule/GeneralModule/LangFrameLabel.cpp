/*
 * Puts a language-table label into the base class's frame and fits the frame again when the key
 * changes.
 */
#include "Classes/UIModule/GeneralModule/LangFrameLabel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"

using namespace engine;

LangFrameLabel::LangFrameLabel()
{
    // Set during construction, so the margins are known before initWithKey builds the frame and
    // places the label.
    m_marginX = 8 * Quorvan::UIScale;
    m_marginY = 6 * Quorvan::UIScale;
}

LangFrameLabel* LangFrameLabel::create(const std::string& key, const std::string& frameName, const Size& size,
                                       float fontSize)
{
    auto* frame = new LangFrameLabel();
    return autoreleasedIf(frame, frame->initWithKey(key, frameName, size, fontSize));
}

bool LangFrameLabel::initWithKey(const std::string& key, const std::string& frameName, const Size& size,
                                 float fontSize)
{
    if (!initFrame(frameName, size))
        return false;
    LangLabelTTF* label = LangLabelTTF::create(key, Quorvan::MainFontFile, fontSize);
    if (!label)
        return false;
    placeLabel(label);
    return true;
}

LangLabelTTF* LangFrameLabel::getLangLabel() const
{
    // The unchecked cast relies on the label being the one initWithKey handed to placeLabel.
    return static_cast<LangLabelTTF*>(m_label);
}

void LangFrameLabel::setLangKey(const std::string& key, bool reload)
{
    getLangLabel()->setLangKey(key, reload);
    // Comes after the key change, since the new text may have another size.
    fitToLabel();
}
