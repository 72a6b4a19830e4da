#pragma once

#include "engine/ui/RichElement.h"

#include <string>

namespace engine::ui {

// A picture from a file, or from the sprite frame of that name when no such
// file loads; shown at its natural size unless a width or height is set.
class RichElementImage : public RichElement {
public:
    static RichElementImage* create(int tag, const Color3B& color, uint8_t opacity, const std::string& filePath,
                                    const std::string& url = "");

    void setWidth(int width) { m_width = width; }
    void setHeight(int height) { m_height = height; }
    void setFilePath(const std::string& filePath) { m_filePath = filePath; }
    void setUrl(const std::string& url) { m_url = url; }
    // -1: the picture's own.
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    const std::string& getFilePath() const { return m_filePath; }
    const std::string& getUrl() const { return m_url; }

private:
    RichElementImage() : RichElement(Type::IMAGE) {}

    std::string m_filePath;
    int m_width = -1;
    int m_height = -1;
    std::string m_url;
};

}  // namespace engine::ui
