#pragma once

#include "engine/core/Ref.h"

#include <string>

namespace engine {

class Texture2D;
struct Quad;

// One texture with an array of quads kept in GL buffers, drawn at once with
// the current program. The quads are uploaded again only after a change.
// Indices and counts beyond the capacity are refused with a log line: the
// atlas never writes past its arrays; callers resize it first.
class TextureAtlas : public Ref {
public:
    TextureAtlas() = default;
    ~TextureAtlas() override;

    // The most quads one atlas holds: their vertices are numbered by 16-bit
    // indices.
    static constexpr int MAX_QUADS = 16384;

    // Room for the capacity in quads; the texture is retained. False (with a
    // log line) above MAX_QUADS or when the arrays cannot be had.
    bool initWithTexture(Texture2D* texture, int capacity);

    // The index must be below the capacity; the count grows to cover it.
    void updateQuad(const Quad* quad, int index);
    // Moves the quads from the index up by one; needs room for one more and
    // an index of at most the count.
    void insertQuad(const Quad* quad, int index);
    // Moves the quads after the index down by one.
    void removeQuadAtIndex(int index);
    // The buffers keep their contents.
    void removeAllQuads() { m_totalQuads = 0; }
    // The caller has written that many more quads; never beyond the capacity.
    void increaseTotalQuadsWith(int amount);
    // Keeps the quads that fit. Above MAX_QUADS it is refused (with a log
    // line) and the atlas stays as it was. When the new arrays cannot be had
    // everything is freed and the atlas is left empty with no capacity.
    bool resizeCapacity(int capacity);

    // For writing: marks the quads changed.
    Quad* getQuads();
    Texture2D* getTexture() const { return m_texture; }
    void setTexture(Texture2D* texture);
    int getTotalQuads() const { return m_totalQuads; }
    int getCapacity() const { return m_capacity; }
    bool isDirty() const { return m_dirty; }
    void setDirty(bool dirty) { m_dirty = dirty; }

    // Draws with the program in use on the current view's context, counted
    // in that view's renderer.
    void drawQuads();
    void drawNumberOfQuads(int count, int start);

    virtual std::string getDescription() const;

private:
    static bool capacityFits(int capacity);
    void setupIndices();
    void setupVBO();
    void mapBuffers();
    void freeArrays();

    unsigned short* m_indices = nullptr;
    unsigned int m_buffersVBO[2] = {0, 0};
    bool m_dirty = false;
    int m_totalQuads = 0;
    int m_capacity = 0;
    Texture2D* m_texture = nullptr;
    Quad* m_quads = nullptr;
};

}  // namespace engine
