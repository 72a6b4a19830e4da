#pragma once

#include "engine/core/EventCustom.h"
#include "engine/core/Ref.h"
#include "engine/core/Value.h"

#include <string>

namespace engine {

// The engine's version text.
const char* engineVersion();

// What the engine knows about the GL implementation (vendor, limits,
// extensions) and about its own build, as values under text keys. The GPU
// facts are gathered once a main window's context is current.
class Configuration : public Ref {
public:
    // Created with the build facts on first use.
    static Configuration* getInstance();
    static void destroyInstance();

    // What the GL implementation of a context tells about itself. The
    // renderer reads it from the current context (readGPUInfo), as every GL
    // call is made there.
    struct GPUInfo {
        std::string vendor;
        std::string renderer;
        std::string version;
        std::string extensions;
        int maxTextureSize = 0;
        int maxTextureUnits = 0;
    };

    // Takes the GL implementation's texts, limits and extensions into the
    // store ("gl.*" keys).
    void gatherGPUInfo(const GPUInfo& info);

    // The stored value, or the given default when the key is absent.
    Value getValue(const std::string& key, const Value& defaultValue = Value()) const;
    // Every stored value, as a readable dump.
    std::string getInfo() const;

    // Whether the driver's extension text contains the name anywhere (a
    // plain substring search); false before the facts are gathered.
    bool checkForGLExtension(const std::string& name) const;

    int getMaxTextureSize() const { return m_maxTextureSize; }
    int getMaxTextureUnits() const { return m_maxTextureUnits; }
    bool supportsPVRTC() const { return m_supportsPVRTC; }
    bool supportsETC1() const { return m_supportsETC1; }
    bool supportsS3TC() const { return m_supportsS3TC; }
    bool supportsATITC() const { return m_supportsATITC; }
    bool supportsNPOT() const { return m_supportsNPOT; }
    bool supportsBGRA8888() const { return m_supportsBGRA8888; }
    bool supportsDiscardFramebuffer() const { return m_supportsDiscardFramebuffer; }
    bool supportsMapBuffer() const { return m_supportsOESMapBuffer; }
    bool supportsOESDepth24() const { return m_supportsOESDepth24; }
    bool supportsOESPackedDepthStencil() const { return m_supportsOESPackedDepthStencil; }
    // Vertex array objects are never used, whatever the driver offers.
    bool supportsVertexArrayObject() const { return false; }

    // The event "config_file_loaded", made with the store, for a loaded
    // configuration file: the program cache rebuilds its lit programs when
    // it arrives. No file is loaded in this program, so it is never sent.
    EventCustom* getLoadedEvent() { return &m_loadedEvent; }

    // Lights a shader is built for; no configuration changes them.
    int getMaxDirectionalLights() const { return 1; }
    int getMaxPointLights() const { return 1; }
    int getMaxSpotLights() const { return 1; }

private:
    Configuration();

    // Stores the extension test's answer under the key and gives it back.
    bool storeExtension(const char* key, const char* extension);

    int m_maxTextureSize = 0;
    bool m_supportsPVRTC = false;
    bool m_supportsETC1 = false;
    bool m_supportsS3TC = false;
    bool m_supportsATITC = false;
    bool m_supportsNPOT = false;
    bool m_supportsBGRA8888 = false;
    bool m_supportsDiscardFramebuffer = false;
    bool m_supportsOESMapBuffer = false;
    bool m_supportsOESDepth24 = false;
    bool m_supportsOESPackedDepthStencil = false;
    int m_maxTextureUnits = 0;
    // A copy, so that it outlives the context it came from.
    std::string m_glExtensions;
    ValueMap m_valueDict;
    EventCustom m_loadedEvent{"config_file_loaded"};
};

}  // namespace engine
