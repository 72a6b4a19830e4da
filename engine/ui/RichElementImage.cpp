/*
 * Builds image elements, handed over autoreleased, and returns null when memory runs out.
 */
#include "engine/ui/RichElementImage.h"

#include <new>

namespace engine::ui {

RichElementImage* RichElementImage::create(int tag, const Color3B& color, uint8_t opacity,
                                           const std::string& filePath, const std::string& url)
{
    auto* element = new (std::nothrow) RichElementImage();
    if (!element)
        return nullptr;
    // Width and height keep their -1, so the picture's own size applies until set.
    element->init(tag, color, opacity);
    element->m_filePath = filePath;
    element->m_url = url;
    element->autorelease();
    return element;
}

}  // namespace engine::ui
