#pragma once

#include <string>

namespace engine {

class LabelAtlas;

// The three statistics labels of a window (frame rate, draw calls,
// vertices): atlas labels of the built-in digits image, cells of 6 x 12
// pixels from "." on, green, at pixel size whatever the content scale.
class StatsLabels {
public:
    // The texture cache key of the digits image.
    static const char* const TextureKey;

    StatsLabels() = default;
    ~StatsLabels() { clear(); }
    StatsLabels(const StatsLabels&) = delete;
    StatsLabels& operator=(const StatsLabels&) = delete;

    // Makes the labels anew. Labels that exist keep their texts, and the
    // digits image is decoded again (into the cache, as RGBA4444) with the
    // file lookup cache purged. Without a texture no label is made.
    void create(float contentScaleFactor);
    // Releases the labels.
    void clear();
    bool exist() const { return m_fps && m_calls && m_vertices; }

    LabelAtlas* fps() const { return m_fps; }
    LabelAtlas* calls() const { return m_calls; }
    LabelAtlas* vertices() const { return m_vertices; }

private:
    // Each retained.
    LabelAtlas* m_fps = nullptr;
    LabelAtlas* m_calls = nullptr;
    LabelAtlas* m_vertices = nullptr;
};

}  // namespace engine
