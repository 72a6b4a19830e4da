#include "Classes/UIModule/GeneralModule/CreateTextLabelAt.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "engine/scene/Label.h"

using namespace engine;

Label* createTextLabelAt(const std::string& text, float fontSize, const Color3B& colour, const Vec2& position,
                         const Vec2& anchor, int tag, Node* parent, int zOrder)
{
    // The pack's face when it is there, else the system's face of that name.
    Label* label = Label::create(text, Quorvan::MainFontFile, fontSize);
    if (label == nullptr)
        return nullptr;
    label->setColor(colour);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    label->setTag(tag);
    if (parent != nullptr)
        parent->addChild(label, zOrder);
    return label;
}
