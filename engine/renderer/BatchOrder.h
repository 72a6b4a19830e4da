#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// The order in which the triangle commands of one batch are drawn: the
// commands come in the order the scene queued them, each with its material
// and the box its vertices cover in world space; a command joins the latest
// run of its material when no command of a later run covers any of its box,
// so a label drawn after a picture that it does not touch shares the call of
// the labels before the picture. Where nothing is moved past anything it
// meets, every pixel is blended in the same order as before.
//
// Commands of the shared textured material (TextureSlots) are one material
// whatever their texture: a run of it holds up to a limit of textures, each
// bound on a unit of its own; a command of a texture the run lacks, once the
// run is full, starts another run.
class BatchOrder {
public:
    struct Box {
        float x0, y0, x1, y1;
        bool meets(const Box& other) const;
    };
    // What no box can be kept away from: a command of unknown extent.
    static const Box kEverywhere;
    // The most textures one run of the shared material can hold.
    static constexpr size_t MAX_TEXTURES = 8;

    // The next command; one that may not share its call keeps a run of its
    // own, and nothing joins a run before it across it when they meet.
    void add(uint32_t material, bool batchable, const Box& box);
    // The next command of the shared material, sampling the texture (0: a
    // command of plain colour, which needs none).
    void addShared(unsigned int texture, const Box& box);
    // The textures one run of the shared material may hold, 1 to
    // MAX_TEXTURES; kept over clear().
    void setTextureLimit(size_t limit);
    size_t textureLimit() const { return m_textureLimit; }
    // The runs, one draw call each, with the indices of their commands in the
    // order they were added.
    const std::vector<std::vector<size_t>>& runs() const { return m_runs; }
    // Whether the run is of the shared material; its textures in the order
    // of their units.
    bool isShared(size_t run) const { return m_states[run].shared; }
    size_t textureCount(size_t run) const { return m_states[run].textureCount; }
    unsigned int texture(size_t run, size_t unit) const { return m_states[run].textures[unit]; }
    // The unit of the texture in the run; MAX_TEXTURES for no texture.
    size_t unitOf(size_t run, unsigned int texture) const;
    void clear();

private:
    struct RunState {
        uint32_t material;
        bool batchable;
        bool shared;
        Box box;
        std::array<unsigned int, MAX_TEXTURES> textures;
        size_t textureCount;
    };
    void place(uint32_t material, bool batchable, bool shared, unsigned int texture, const Box& box);
    // Whether the run can take a command of this material (and texture).
    bool takes(const RunState& run, uint32_t material, bool shared, unsigned int texture) const;
    // Whether a command with this box can be drawn before the run.
    bool clearOf(size_t run, const Box& box) const;

    std::vector<Box> m_boxes;
    std::vector<RunState> m_states;
    std::vector<std::vector<size_t>> m_runs;
    size_t m_textureLimit = MAX_TEXTURES;
};

}  // namespace engine
