#pragma once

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
class BatchOrder {
public:
    struct Box {
        float x0, y0, x1, y1;
        bool meets(const Box& other) const;
    };
    // What no box can be kept away from: a command of unknown extent.
    static const Box kEverywhere;

    // The next command; one that may not share its call keeps a run of its
    // own, and nothing joins a run before it across it when they meet.
    void add(uint32_t material, bool batchable, const Box& box);
    // The runs, one draw call each, with the indices of their commands in the
    // order they were added.
    const std::vector<std::vector<size_t>>& runs() const { return m_runs; }
    void clear();

private:
    struct RunState {
        uint32_t material;
        bool batchable;
        Box box;
    };
    // Whether a command with this box can be drawn before the run.
    bool clearOf(size_t run, const Box& box) const;

    std::vector<Box> m_boxes;
    std::vector<RunState> m_states;
    std::vector<std::vector<size_t>> m_runs;
};

}  // namespace engine
