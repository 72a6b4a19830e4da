/*
 * Builds plain labels and language-key labels through one template that does the set-up common to
 * both. The template keeps the concrete type, so the caller of the key version gets a LangLabelTTF
 * back without a cast.
 */
#include "Classes/UIModule/GeneralModule/CreateTextLabelAt.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "engine/scene/Label.h"

using namespace engine;

namespace {

template <class L>
L* placed(L* label, const Color3B& colour, const Vec2& position, const Vec2& anchor, int tag, Node* parent,
          int zOrder)
{
    // Both makers pass in the result of create untested, so a failed creation is caught here for
    // the two of them.
    if (label == nullptr)
        return nullptr;
    label->setColor(colour);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    label->setTag(tag);
    // The z-order is used only in this call; an unparented label gets its order from whoever adds
    // it later.
    if (parent != nullptr)
        parent->addChild(label, zOrder);
    return label;
}

}  // namespace

Label* createTextLabelAt(const std::string& text, float fontSize, const Color3B& colour, const Vec2& position,
                         const Vec2& anchor, int tag, Node* parent, int zOrder)
{
    // The pack's face when it is there, else the system's face of that name.
    return placed(Label::create(text, Quorvan::MainFontFile, fontSize), colour, position, anchor, tag, parent,
                  zOrder);
}

LangLabelTTF* createLangLabelAt(const std::string& key, float fontSize, const Color3B& colour, const Vec2& position,
                                const Vec2& anchor, int tag, Node* parent, int zOrder)
{
    return placed(LangLabelTTF::create(key, Quorvan::MainFontFile, fontSize), colour, position, anchor, tag, parent,
                  zOrder);
}
