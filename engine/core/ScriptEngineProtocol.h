#pragma once

namespace engine {

class Ref;

// What the engine asks of an embedded script engine. The program registers
// none; the interface keeps the hook in Ref's destructor meaningful.
class ScriptEngineProtocol {
public:
    // Kind of an engine that is told of every object's destruction, whether
    // or not a script ever referred to it.
    static constexpr int kTracksEveryObject = 2;

    virtual ~ScriptEngineProtocol() = default;
    virtual int getScriptKind() const = 0;
    // The object is being destroyed: forget whatever refers to it.
    virtual void removeScriptObjectByObject(Ref* object) = 0;
};

}  // namespace engine
