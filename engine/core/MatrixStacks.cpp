/*
 * Keeps the current matrix of each kind at the back of a vector, where pushing duplicates it and
 * loading overwrites it. The functions taking a type find their stack through stackFor(), or
 * directly in getMatrix(); those taking an index check it against the list of projection stacks.
 * init() gives each stack its first matrix, and the other functions rely on finding one there.
 */
#include "engine/core/MatrixStacks.h"

namespace engine {

namespace {

void pushTop(std::vector<Mat4>& stack)
{
    // push_back() copes with an argument that refers into the same vector, even when it has to
    // reallocate.
    stack.push_back(stack.back());
}

// Popping a stack of one does nothing, which keeps back() valid for the readers.
void popTop(std::vector<Mat4>& stack)
{
    if (stack.size() > 1)
        stack.pop_back();
}

}  // namespace

void MatrixStacks::init()
{
    m_modelViewStack.assign(1, Mat4::IDENTITY);
    m_projectionStacks.assign(1, std::vector<Mat4>(1, Mat4::IDENTITY));
    m_textureStack.assign(1, Mat4::IDENTITY);
}

// Null for a value outside the enumeration, which the callers take as nothing to do.
std::vector<Mat4>* MatrixStacks::stackFor(MatrixStackType type)
{
    switch (type) {
    case MatrixStackType::MATRIX_STACK_MODELVIEW:
        return &m_modelViewStack;
    case MatrixStackType::MATRIX_STACK_PROJECTION:
        return &m_projectionStacks.front();
    case MatrixStackType::MATRIX_STACK_TEXTURE:
        return &m_textureStack;
    }
    return nullptr;
}

// The reference points into the stack, so a later push may invalidate it; copy the matrix if it
// must outlast one.
const Mat4& MatrixStacks::getMatrix(MatrixStackType type) const
{
    if (type == MatrixStackType::MATRIX_STACK_PROJECTION)
        return m_projectionStacks.front().back();
    if (type == MatrixStackType::MATRIX_STACK_TEXTURE)
        return m_textureStack.back();
    return m_modelViewStack.back();
}

void MatrixStacks::pushMatrix(MatrixStackType type)
{
    if (auto* stack = stackFor(type))
        pushTop(*stack);
}

void MatrixStacks::popMatrix(MatrixStackType type)
{
    if (auto* stack = stackFor(type))
        popTop(*stack);
}

void MatrixStacks::loadMatrix(MatrixStackType type, const Mat4& matrix)
{
    if (auto* stack = stackFor(type))
        stack->back() = matrix;
}

const Mat4& MatrixStacks::getProjectionMatrix(size_t index) const
{
    return index < m_projectionStacks.size() ? m_projectionStacks[index].back() : Mat4::IDENTITY;
}

void MatrixStacks::pushProjectionMatrix(size_t index)
{
    if (index < m_projectionStacks.size())
        pushTop(m_projectionStacks[index]);
}

void MatrixStacks::popProjectionMatrix(size_t index)
{
    if (index < m_projectionStacks.size())
        popTop(m_projectionStacks[index]);
}

void MatrixStacks::loadProjectionMatrix(const Mat4& matrix, size_t index)
{
    if (index < m_projectionStacks.size())
        m_projectionStacks[index].back() = matrix;
}

}  // namespace engine
