#pragma once

#include "engine/core/Mat4.h"

#include <cstddef>
#include <vector>

namespace engine {

enum class MatrixStackType {
    MATRIX_STACK_MODELVIEW = 0,
    MATRIX_STACK_PROJECTION = 1,
    MATRIX_STACK_TEXTURE = 2,
};

// The model-view, projection and texture matrix stacks of one window. There
// is a list of projection stacks (one per eye); the projection type means
// the first. A stack never gives up its last matrix.
class MatrixStacks {
public:
    MatrixStacks() { init(); }

    // Each stack holds the identity alone; one projection stack.
    void init();

    // Any other type reads the model-view stack.
    const Mat4& getMatrix(MatrixStackType type) const;
    // Pushes a copy of the top. These three change nothing for other types.
    void pushMatrix(MatrixStackType type);
    void popMatrix(MatrixStackType type);
    void loadMatrix(MatrixStackType type, const Mat4& matrix);
    void loadIdentityMatrix(MatrixStackType type) { loadMatrix(type, Mat4::IDENTITY); }

    // An index without a stack reads the identity and changes nothing.
    const Mat4& getProjectionMatrix(size_t index) const;
    void pushProjectionMatrix(size_t index);
    void popProjectionMatrix(size_t index);
    void loadProjectionMatrix(const Mat4& matrix, size_t index);
    size_t getProjectionMatrixStackSize() const { return m_projectionStacks.size(); }

private:
    std::vector<Mat4>* stackFor(MatrixStackType type);

    std::vector<Mat4> m_modelViewStack;
    std::vector<std::vector<Mat4>> m_projectionStacks;
    std::vector<Mat4> m_textureStack;
};

}  // namespace engine
