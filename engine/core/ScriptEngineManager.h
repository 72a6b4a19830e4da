#pragma once

namespace engine {

class ScriptEngineProtocol;

// Holds the registered script engine, if any. Nothing in the program
// registers one, so the engine stays null for the whole run.
class ScriptEngineManager {
public:
    static ScriptEngineManager* getInstance();
    // Deletes the registered engine, then the manager.
    static void destroyInstance();
    // The registered engine, or null; never creates the manager.
    static ScriptEngineProtocol* registeredEngine();

    ScriptEngineManager(const ScriptEngineManager&) = delete;
    ScriptEngineManager& operator=(const ScriptEngineManager&) = delete;

    ScriptEngineProtocol* getScriptEngine() const { return m_engine; }
    // Takes ownership; an engine registered before is deleted.
    void setScriptEngine(ScriptEngineProtocol* engine);

private:
    ScriptEngineManager() = default;
    ~ScriptEngineManager();

    ScriptEngineProtocol* m_engine = nullptr;
};

}  // namespace engine
