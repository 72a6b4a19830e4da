/*
 * Keeps pointers to the scene nodes that make up one menu row, opens the row's sub-menu and
 * recolours the parts from the current skin. Each part is optional, so both methods test the
 * pointers before they use them.
 */
#include "Classes/UIModule/PopuPanel/PopuMenuItem.h"

#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/PopuPanel/PopuMenu.h"
#include "engine/scene/Sprite.h"

using namespace engine;

PopuMenuItem::PopuMenuItem(int type, const std::string& key, int tag, const Callback& callback)
    : m_type(type), m_tag(tag), m_key(key), m_callback(callback)
{
}

void PopuMenuItem::showSubMenuAt(const Vec2& point)
{
    if (!m_subMenu || !m_subMenu->getParentMenu() || !m_subMenu->getParent())
        return;
    const Vec2 world = m_subMenu->getParentMenu()->convertToWorldSpace(point);
    // The clamping works in window coordinates while setPosition takes the parent's, hence a
    // conversion on each side of it.
    const Vec2 clamped = m_subMenu->clampToWindow(world);
    m_subMenu->setPosition(m_subMenu->getParent()->convertToNodeSpace(clamped));
    m_subMenu->showMenu();
}

void PopuMenuItem::applySkin()
{
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    if (m_caption) {
        m_caption->setColor(skin[5]);
        m_caption->setOpacity(255);
    }
    if (m_checkMark)
        m_checkMark->setColor(m_whiteCheckMark ? Color3B::WHITE : skin[3]);
    if (m_line)
        m_line->setColor(skin[7]);
    if (m_icon)
        m_icon->setColor(skin[5]);
    if (m_arrow)
        m_arrow->setColor(skin[5]);
}
