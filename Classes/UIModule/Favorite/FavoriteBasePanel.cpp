/*
 * Gives the watch-list popups their shared frame and opens their confirmation dialogs. initPopup
 * makes the background, the close button and the header band and returns false at the first part
 * that fails, so a derived popup has to stop there too. setPanelSize lays these parts out and
 * applySkin colours them; the derived popups extend both and call the base version first.
 */
#include "Classes/UIModule/Favorite/FavoriteBasePanel.h"

#include "Classes/UIModule/Favorite/FavoriteWidgets.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using namespace FavoriteWidgets;

FavoriteBasePanel::FavoriteBasePanel()
{
    setMaskShown(false);
    setAutoClose(false);
    setCloseOnOutside(false);
}

bool FavoriteBasePanel::initPopup(const Size& size)
{
    if (!initPanel(skinColour(7), size, false))
        return false;
    if (addCloseButton([this](PanelButton*) { onClose(); }, kCloseTag) == nullptr)
        return false;
    m_header = plainSprite(Size(size.width, scaled(kBandHeight)), 8);
    if (m_header == nullptr)
        return false;
    m_header->setAnchorPoint(Vec2(0, 1));
    addChild(m_header);
    // Qualified, so the call stays in this class: a derived override would run before its own
    // widgets are made. Derived popups lay themselves out again once theirs exist.
    FavoriteBasePanel::setPanelSize(size.width, size.height);
    return true;
}

void FavoriteBasePanel::setPanelSize(float width, float height)
{
    setContentSize(Size(width, height));
    if (m_header != nullptr) {
        m_header->setTextureRect(Rect(0, 0, width, scaled(kBandHeight)));
        // The anchor is the top left corner, so at height 500 with a band of 40 the header hangs
        // from 460 down to 420, under the band that holds the close button.
        m_header->setPosition(0, height - scaled(kBandHeight));
    }
    if (PanelButton* close = getCloseButton())
        close->setPosition(width - scaled(22), height - scaled(kBandHeight / 2));
}

void FavoriteBasePanel::applySkin()
{
    PopuPanelBase::applySkin();
    tintBackground(skinColour(7));
    if (m_header != nullptr)
        m_header->setColor(skinColour(8));
}

MessagePanel* FavoriteBasePanel::showConfirm(Node* parent, const Color3B& colour, const Size& size,
                                             const std::string& messageKey, const std::string& leftKey,
                                             const std::string& rightKey, Ref* owner,
                                             const MessagePanel::Callback& handler)
{
    if (parent == nullptr)
        return nullptr;
    MessagePanel* dialog = MessagePanel::create(colour, size, messageKey, leftKey, rightKey, owner, handler);
    if (dialog == nullptr)
        return nullptr;
    dialog->setPosition(centreOf(parent));
    parent->addChild(dialog, kDialogZOrder);
    dialog->setMaskShown(false);
    dialog->showPanel();
    return dialog;
}
