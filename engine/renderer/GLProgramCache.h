#pragma once

#include "engine/core/Ref.h"

#include <string>
#include <unordered_map>

namespace engine {

class EventDispatcher;
class EventListenerCustom;
class GLProgram;

// The process-wide store of shader programs by key. The first request builds
// every default program (a GL context must be current); all windows share
// them. Main thread only.
class GLProgramCache : public Ref {
public:
    static GLProgramCache* getInstance();
    static void destroyInstance();

    // Builds the default programs and listens for "config_file_loaded" on
    // the main view to rebuild the lit ones.
    bool init();
    void loadDefaultGLPrograms();
    // Rebuilds the programs that depend on the light counts in place, so
    // whoever holds them keeps working.
    void reloadDefaultGLProgramsRelativeToLights();

    // The program stored under the key, or null.
    GLProgram* getGLProgram(const std::string& key) const;

    // The define lines with the maximum numbers of each kind of light.
    std::string getShaderMacrosForLight() const;

private:
    GLProgramCache() = default;
    ~GLProgramCache() override;

    void loadDefaultGLProgram(GLProgram* program, int row);

    std::unordered_map<std::string, GLProgram*> m_programs;
    EventDispatcher* m_dispatcher = nullptr;
    EventListenerCustom* m_lightsListener = nullptr;
};

}  // namespace engine
