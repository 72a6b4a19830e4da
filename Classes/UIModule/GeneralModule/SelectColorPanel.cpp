/*
 * Fills a popup with colour buttons and routes a press either to a callback or to the index
 * handler of a bound view. Both create functions go through initPicker, which sets up the panel,
 * adds the buttons and then colours them. A press ends in onChoice, where the callback takes
 * precedence. The owner button, set separately, is locked in its hover look by showPanel and
 * released by hidePanel.
 */
#include "Classes/UIModule/GeneralModule/SelectColorPanel.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"

#include <cstdio>

using namespace engine;

namespace {

constexpr int kHighlightSkinSlot = 8;
constexpr int kBackgroundSkinSlot = 6;
constexpr int kRows = 4;
// Cells of the swatch grid and the margin at the top left, in points of
// scale 1.
constexpr float kCellWidth = 40;
// At scale 1 the grid with a margin on both sides takes 3 * 40 + 20 = 140 by 4 * 36 + 20 = 164.
constexpr float kCellHeight = 36;
constexpr float kSwatchSize = 32;
constexpr float kMargin = 10;

}  // namespace

SelectColorPanel* SelectColorPanel::create(Node* view, const Color3B& colour, const Size& size,
                                           const IndexChoice& chosen)
{
    return made(new SelectColorPanel(), view, colour, size, chosen, nullptr);
}

SelectColorPanel* SelectColorPanel::createWithCallback(const Color3B& colour, const Size& size,
                                                       const ItemChoice& callback)
{
    return made(new SelectColorPanel(), nullptr, colour, size, nullptr, callback);
}

bool SelectColorPanel::initPicker(Node* view, const Color3B& colour, const Size& size, const IndexChoice& chosen,
                                  const ItemChoice& callback)
{
    if (!initPanel(colour, size, false))
        return false;
    setMaskShown(false);
    setAnchorPoint(Vec2::ZERO);
    m_ownerView = view;
    m_chosen = chosen;
    m_callback = callback;
    // Reads the panel's height, so it must follow initPanel, and comes before applySkin, which
    // colours the buttons it adds.
    if (!buildButtons())
        return false;
    applySkin();
    return true;
}

bool SelectColorPanel::buildButtons()
{
    const float s = Quorvan::UIScale;
    const float h = getContentSize().height;
    const ButtonPriority priority(*this, 1);
    for (int f = 0; f < kColours; ++f) {
        char name[32];
        std::snprintf(name, sizeof name, "color_%02d.png", f + 1);
        PanelButton* button = PanelButton::createWithFiles(name, name, SkinDataBase::getCurColor(kHighlightSkinSlot),
                                                           Size(kSwatchSize * s, kSwatchSize * s));
        // Index 5 gives column 1 and row 1: at scale 1, x is 1.5 * 40 + 10 = 70 and y is h - 1.5 *
        // 36 - 10 = h - 64. Rows count down from the top, hence the subtraction from h.
        const Vec2 centre((float(f / kRows) + 0.5f) * kCellWidth * s + kMargin * s,
                          h - (float(f % kRows) + 0.5f) * kCellHeight * s - kMargin * s);
        if (!addChoice(button, f, Vec2(0.5f, 0.5f), centre))
            return false;
    }
    return true;
}

void SelectColorPanel::showPanel()
{
    ChoicePanel::showPanel();
    if (m_ownerButton != nullptr)
        m_ownerButton->setHoverLocked(true);
}

void SelectColorPanel::hidePanel()
{
    ChoicePanel::hidePanel();
    // Releases only the current owner button, so the owner must not be changed while the picker is
    // open, or the former button stays locked.
    if (m_ownerButton != nullptr)
        m_ownerButton->setHoverLocked(false);
}

void SelectColorPanel::placeAtOwnerButton()
{
    if (m_ownerButton == nullptr || getParent() == nullptr)
        return;
    // Goes through world space because the button and the picker need not share a parent.
    const Vec2 topLeft = m_ownerButton->convertToWorldSpace(Vec2(0, m_ownerButton->getContentSize().height));
    setAnchorPoint(Vec2::ZERO);
    setPosition(getParent()->convertToNodeSpace(topLeft));
}

void SelectColorPanel::applySkin()
{
    ChoicePanel::applySkin();
    tintBackground(SkinDataBase::getCurColor(kBackgroundSkinSlot));
    for (PanelButton* button : getChoiceButtons())
        button->setLabelColor(SkinDataBase::getCurColor(kHighlightSkinSlot));
}

void SelectColorPanel::onChoice(PanelButton* button)
{
    if (m_callback) {
        m_callback(button);
        return;
    }
    // Without a view even a set m_chosen is not called, and the picker stays open.
    if (m_ownerView == nullptr)
        return;
    if (m_chosen)
        m_chosen(button->getTag());
    if (!staysOpenForView())
        hidePanel();
}
