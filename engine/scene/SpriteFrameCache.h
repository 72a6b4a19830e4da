#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Value.h"

#include <string>
#include <unordered_map>

namespace engine {

class SpriteFrame;
class Texture2D;

// Every sprite frame of the program by name: the sheets' descriptions
// (property lists of formats 0 to 3) are read into it, and sprites are made
// by frame name. Format 3 adds aliases, polygons and anchor points. Main
// thread only.
class SpriteFrameCache : public Ref {
public:
    // Made on first use.
    static SpriteFrameCache* getInstance();
    // Releases the cache and every frame only it holds.
    static void destroyInstance();

    // Reads the property-list text and adds its frames for the texture. A
    // sheet with a key missing or of the wrong kind, values that do not fit
    // together, a frame that reaches outside the texture or an unknown
    // format is refused whole with a log line: false, nothing added. A
    // frame name already here keeps its frame.
    bool addSpriteFramesWithFileContent(const std::string& plistContent, Texture2D* texture);
    bool addSpriteFramesWithDictionary(const ValueMap& dictionary, Texture2D* texture);

    // The frame of that name, else the frame the alias names; null when
    // neither is known.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;

private:
    SpriteFrameCache();
    ~SpriteFrameCache() override;

    std::unordered_map<std::string, SpriteFrame*> m_spriteFrames;
    std::unordered_map<std::string, std::string> m_spriteFramesAliases;
};

}  // namespace engine
