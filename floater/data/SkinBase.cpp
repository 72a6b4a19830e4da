#include "floater/data/SkinBase.h"

#include "floater/data/QuorvanData.h"

#include <unordered_map>
#include <vector>

namespace {

std::unordered_map<SkinBase*, SkinBase*>& liveObjects()
{
    static std::unordered_map<SkinBase*, SkinBase*> objects;
    return objects;
}

}  // namespace

SkinBase::SkinBase()
{
    liveObjects()[this] = this;
}

SkinBase::SkinBase(const SkinBase&) : SkinBase() {}

SkinBase::~SkinBase()
{
    liveObjects().erase(this);
}

void applySkinToAll(int skin)
{
    QuorvanData::getInstance()->setSkin(skin);
    std::vector<SkinBase*> objects;
    for (const auto& entry : liveObjects())
        objects.push_back(entry.second);
    for (SkinBase* object : objects) {
        if (liveObjects().count(object) != 0)
            object->applySkin();
    }
}
