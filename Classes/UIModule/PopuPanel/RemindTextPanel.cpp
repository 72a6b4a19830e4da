/*
 * Shows one wrapped text on a panel sized from that text. The label is made first, because its
 * measured height decides the panel's; only then are both sized, placed and coloured.
 */
#include "Classes/UIModule/PopuPanel/RemindTextPanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "engine/scene/Label.h"

using namespace engine;

RemindTextPanel* RemindTextPanel::create(const std::string& text, float width)
{
    auto* p = new RemindTextPanel();
    return autoreleasedIf(p, p->initWithText(text, width));
}

bool RemindTextPanel::initWithText(const std::string& text, float width)
{
    const float scale = Quorvan::UIScale;
    if (!initRect(Size::ZERO))
        return false;
    m_label = Label::create(text, Quorvan::MainFontFile, 14 * scale, Size(width - 8 * scale, 0), TextHAlignment::CENTER,
                            TextVAlignment::TOP);
    if (!m_label)
        return false;
    m_label->setOverflow(Label::Overflow::RESIZE_HEIGHT);
    // At scale 1 and width 200, the text wraps to 192 and the panel is 220 wide; a text 40 high
    // makes it 70 high.
    const Size panel(width + 20 * scale, m_label->getContentSize().height + 30 * scale);
    setPanelSize(panel);
    m_label->setPosition(panel.width / 2, panel.height / 2);
    addChild(m_label);
    applySkin();
    return true;
}

void RemindTextPanel::applySkin()
{
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    setColor(skin[17]);
    if (m_label)
        m_label->setColor(skin[5]);
}
