#pragma once

#include <unordered_map>

namespace engine {

class GLProgram;
class GLProgramState;

// The one program state of each program, made on first request and kept
// until the cache is destroyed.
class GLProgramStateCache {
public:
    static GLProgramStateCache* getInstance();
    static void destroyInstance();

    GLProgramState* getGLProgramState(GLProgram* program);

private:
    GLProgramStateCache() = default;
    ~GLProgramStateCache();

    std::unordered_map<GLProgram*, GLProgramState*> m_states;
};

}  // namespace engine
