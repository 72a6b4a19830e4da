#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

class BatchOrder;
class GLProgram;
class GLProgramState;
class GLView;
class TrianglesCommand;

// The shared material of textured triangles: pictures (premultiplied or
// straight colour), text of alpha-only font pages and triangles of plain
// colour, whatever their texture, drawn in one call with one program that
// samples one of the bound units per vertex and one blend,
// (ONE, ONE_MINUS_SRC_ALPHA), its output premultiplied. A command takes it
// when it draws with the plain picture program (while that program's colour
// effects are neutral), the batched text program or the plain colour
// program, with either alpha blend and without a separate alpha texture;
// grey, colour effects, other programs and blends keep their own material.
//
// A command of plain colour (texture 0 and the plain colour program) needs
// no unit, so lines and fills drawn as triangles through the renderer's
// batch can share the pictures' and labels' calls.
class TextureSlots {
public:
    // What one vertex tells the program: its unit (BatchOrder::MAX_TEXTURES
    // for none), whether only its texture's alpha counts and whether its
    // colour is straight. Uploaded as four unsigned bytes.
    struct VertexSlot {
        uint8_t unit = 0;
        uint8_t alphaOnly = 0;
        uint8_t straight = 0;
        uint8_t unused = 0;
    };

    // Looks up the programs whose commands may share the material; once
    // before a batch is sorted.
    void begin();
    // Whether the command takes the shared material, how its vertices
    // sample (the unit is left to the run) and the texture they sample (0
    // for plain colour, whatever texture the command names).
    bool takes(const TrianglesCommand& command, VertexSlot* slot, unsigned int* texture);
    // Binds the run's textures on their units, the blend and the program.
    void use(GLView* view, const BatchOrder& order, size_t run) const;

    // The texture units one call can use: what the driver offers, at most
    // BatchOrder::MAX_TEXTURES. Needs a current context.
    static size_t unitsOffered();

private:
    // Whether the picture program's colour effects leave colours as they are.
    bool picturesPlain();

    GLProgram* m_pictures = nullptr;
    GLProgram* m_text = nullptr;
    GLProgram* m_colour = nullptr;
    GLProgramState* m_state = nullptr;
    GLProgramState* m_pictureState = nullptr;
    // -1 until asked in this batch.
    int m_picturesPlain = -1;
};

}  // namespace engine
