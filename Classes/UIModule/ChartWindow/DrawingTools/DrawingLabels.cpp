/*
 * Handles the labels of level tools as a plain array of slots that the caller owns. Creation fills
 * the empty slots and hangs the labels on the view, and the other functions pass over slots that
 * are still null, so they can run before any label exists.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingLabels.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingBase.h"
#include "engine/core/Color4F.h"
#include "engine/scene/Label.h"

using namespace engine;

namespace {

constexpr float kFontSize = 14;

unsigned char byteOf(float channel)
{
    return static_cast<unsigned char>(channel <= 0 ? 0 : channel >= 1 ? 255 : channel * 255 + 0.5f);
}

}  // namespace

namespace DrawingLabels {

void create(DrawingKLine* view, Label** labels, size_t count, const char* const* texts)
{
    if (view == nullptr)
        return;
    for (size_t i = 0; i < count; ++i) {
        if (labels[i] != nullptr)
            continue;
        labels[i] = Label::createWithTTF(texts != nullptr ? texts[i] : "", Quorvan::MainFontFile,
                                         kFontSize * Quorvan::UIScale);
        // A label that could not be made leaves its slot null, and a later call tries it again.
        if (labels[i] == nullptr)
            continue;
        labels[i]->setAnchorPoint(Vec2(1, 0.5f));
        view->addChild(labels[i], DrawingBase::kSpriteZOrder);
    }
}

// The labels leave the view, but the caller's slots are not reset to null.
void remove(Label** labels, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (labels[i] != nullptr)
            labels[i]->removeFromParent();
}

void setColour(Label** labels, size_t count, const Color4F& colour)
{
    const Color3B bytes(byteOf(colour.r), byteOf(colour.g), byteOf(colour.b));
    for (size_t i = 0; i < count; ++i)
        if (labels[i] != nullptr)
            labels[i]->setColor(bytes);
}

void setVisible(Label** labels, size_t count, bool visible)
{
    for (size_t i = 0; i < count; ++i)
        if (labels[i] != nullptr)
            labels[i]->setVisible(visible);
}

}  // namespace DrawingLabels
