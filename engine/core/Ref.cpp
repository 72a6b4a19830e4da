#include "engine/core/Ref.h"

#include "engine/core/AutoreleasePool.h"
#include "engine/core/PoolManager.h"
#include "engine/core/ScriptEngineManager.h"
#include "engine/core/ScriptEngineProtocol.h"

#include <atomic>

namespace engine {

namespace {
// Objects such as decoded images are constructed on worker threads too, so
// the serial number is taken atomically even though counts are not.
std::atomic<unsigned int> s_lastObjectId{0};
}  // namespace

Ref::Ref() : m_objectId(s_lastObjectId.fetch_add(1, std::memory_order_relaxed) + 1) {}

Ref::~Ref()
{
    ScriptEngineProtocol* engine = ScriptEngineManager::registeredEngine();
    if (engine && (scriptId != 0 || engine->getScriptKind() == ScriptEngineProtocol::kTracksEveryObject))
        engine->removeScriptObjectByObject(this);
}

void Ref::release()
{
    if (--m_referenceCount == 0)
        delete this;
}

Ref* Ref::autorelease()
{
    PoolManager::getInstance()->getCurrentPool()->addObject(this);
    return this;
}

}  // namespace engine
