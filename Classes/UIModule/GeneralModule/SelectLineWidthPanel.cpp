/*
 * Fills a picker panel with one image button per line width, stacked from the top down, and
 * colours them from the skin. Both factories end in the inherited made: one passes a view and an
 * index callback, the other an item callback and no view. Each button is handed to addChoice with
 * its index, and applySkin later reaches the same buttons through getChoiceButtons.
 */
#include "Classes/UIModule/GeneralModule/SelectLineWidthPanel.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"

#include <string>

using namespace engine;

namespace {

constexpr int kHighlightSkinSlot = 8;
constexpr int kImageSkinSlot = 5;
// In points of scale 1.
constexpr float kButtonWidth = 60;
constexpr float kButtonHeight = 32;
constexpr float kRowHeight = 36;
constexpr float kTopMargin = 10;

}  // namespace

SelectLineWidthPanel* SelectLineWidthPanel::create(Node* view, const Color3B& colour, const Size& size,
                                                   const IndexChoice& chosen)
{
    return made(new SelectLineWidthPanel(), view, colour, size, chosen, nullptr);
}

SelectLineWidthPanel* SelectLineWidthPanel::createWithCallback(const Color3B& colour, const Size& size,
                                                               const ItemChoice& callback)
{
    return made(new SelectLineWidthPanel(), nullptr, colour, size, nullptr, callback);
}

bool SelectLineWidthPanel::buildButtons()
{
    const float s = Quorvan::UIScale;
    const Size size = getContentSize();
    for (int index = 0; index < kWidths; ++index) {
        const std::string name = "lineWidth_" + std::to_string(index + 1) + ".png";
        PanelButton* button = PanelButton::createWithFiles(name, name, SkinDataBase::getCurColor(kHighlightSkinSlot),
                                                           Size(kButtonWidth * s, kButtonHeight * s));
        // Heights count from the bottom, so later rows get a smaller y. At scale 1 and a panel
        // height of 164 the centres lie at 136, 100 and 64: half a row and the top margin down,
        // then 36 apart.
        const Vec2 centre(size.width / 2, size.height - (float(index) + 0.5f) * kRowHeight * s - kTopMargin * s);
        if (!addChoice(button, index, Vec2(0.5f, 0.5f), centre))
            return false;
    }
    return true;
}

void SelectLineWidthPanel::applySkin()
{
    // The base goes first, so that the button colours set below are the ones that stay.
    ChoicePanel::applySkin();
    for (PanelButton* button : getChoiceButtons()) {
        button->setImageColor(SkinDataBase::getCurColor(kImageSkinSlot));
        button->setLabelColor(SkinDataBase::getCurColor(kHighlightSkinSlot));
    }
}
