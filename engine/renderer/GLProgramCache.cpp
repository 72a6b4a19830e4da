/*
 * Builds a fixed table of shader programs once and hands them out by key. The first getInstance
 * call runs init, which compiles and links each table row into m_programs and then starts
 * listening for a configuration event. When that event arrives, the rows that depend on light
 * counts are built again inside their existing GLProgram objects, so pointers handed out earlier
 * stay valid. The cache holds one reference to each stored program and gives it up in its
 * destructor.
 */
#include "engine/renderer/GLProgramCache.h"

#include "engine/core/Configuration.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/StringUtils.h"
#include "engine/renderer/DefaultShaders.h"
#include "engine/renderer/GLProgram.h"

#include <iterator>

namespace engine {

namespace {

GLProgramCache* s_sharedCache = nullptr;

// What shapes a default program's build besides its sources.
enum RowKind {
    PLAIN,
    // Lit rows get the light-count macros in front of both sources, so they go stale when the
    // configured counts change.
    LIT,
    // Same sources as the matching LIT row; only the extra define makes the program differ.
    LIT_NORMAL_MAPPED,
};

struct DefaultProgram {
    const char* key;
    const char* vertex;
    const char* fragment;
    RowKind kind;
};

using namespace shaders;

// Indexed by row number.
const DefaultProgram kDefaultPrograms[] = {
    {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, positionTextureColorVert, textureColorFrag, PLAIN},
    {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP, positionTextureColorNoMVPVert, hsvFrag, PLAIN},
    {GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST, positionTextureColorVert, alphaTestFrag, PLAIN},
    {GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST_NO_MV, positionTextureColorNoMVPVert, alphaTestFrag, PLAIN},
    {GLProgram::SHADER_NAME_POSITION_COLOR, positionColorVert, colorFrag, PLAIN},
    {GLProgram::SHADER_NAME_POSITION_COLOR_TEXASPOINTSIZE, positionColorPointSizeVert, colorFrag, PLAIN},
    {GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP, positionTextureColorNoMVPVert, colorFrag, PLAIN},
    {GLProgram::SHADER_NAME_POSITION_TEXTURE, positionTextureVert, textureFrag, PLAIN},
    {GLProgram::SHADER_NAME_POSITION_TEXTURE_U_COLOR, positionTextureVert, textureUColorFrag, PLAIN},
    {GLProgram::SHADER_NAME_POSITION_TEXTURE_A8_COLOR, positionTextureColorVert, a8Frag, PLAIN},
    {GLProgram::SHADER_NAME_POSITION_U_COLOR, positionUColorVert, colorFrag, PLAIN},
    {GLProgram::SHADER_NAME_POSITION_LENGTH_TEXTURE_COLOR, positionLengthTextureColorVert, lengthFrag, PLAIN},
    {GLProgram::SHADER_NAME_LABEL_DISTANCEFIELD_NORMAL, positionTextureColorVert, labelDistanceFieldNormalFrag, PLAIN},
    {GLProgram::SHADER_NAME_LABEL_DISTANCEFIELD_GLOW, positionTextureColorVert, labelDistanceFieldGlowFrag, PLAIN},
    {GLProgram::SHADER_NAME_UI_GRAY_SCALE, positionTextureColorNoMVPVert, grayFrag, PLAIN},
    {GLProgram::SHADER_NAME_LABEL_NORMAL, positionTextureColorVert, labelNormalFrag, PLAIN},
    {GLProgram::SHADER_NAME_LABEL_OUTLINE, positionTextureColorVert, labelOutlineFrag, PLAIN},
    {"Shader3DPosition", position3DVert, position3DFrag, PLAIN},
    {"Shader3DPositionTexture", positionTexture3DVert, positionTexture3DFrag, PLAIN},
    {"Shader3DSkinPositionTexture", skinPositionTexture3DVert, positionTexture3DFrag, PLAIN},
    {"Shader3DPositionNormal", positionNormal3DVert, positionNormal3DFrag, LIT},
    {"Shader3DPositionNormalTexture", positionNormalTexture3DVert, positionNormalTexture3DFrag, LIT},
    {"Shader3DSkinPositionNormalTexture", skinPositionNormalTexture3DVert, positionNormalTexture3DFrag, LIT},
    {"Shader3DPositionBumpedNormalTexture", positionNormalTexture3DVert, positionNormalTexture3DFrag,
     LIT_NORMAL_MAPPED},
    {"Shader3DSkinPositionBumpedNormalTexture", skinPositionNormalTexture3DVert, positionNormalTexture3DFrag,
     LIT_NORMAL_MAPPED},
    {"Shader3DParticleTexture", particleTexture3DVert, particleTexture3DFrag, PLAIN},
    {"Shader3DParticleColor", particleColor3DVert, particleColor3DFrag, PLAIN},
    {"Shader3DSkybox", skybox3DVert, skybox3DFrag, PLAIN},
    {"Shader3DTerrain", terrain3DVert, terrain3DFrag, PLAIN},
    {GLProgram::SHADER_CAMERA_CLEAR, cameraClearVert, cameraClearFrag, PLAIN},
    {GLProgram::SHADER_NAME_ETC1AS_POSITION_TEXTURE_COLOR, positionTextureColorVert, etc1Frag, PLAIN},
    {GLProgram::SHADER_NAME_ETC1AS_POSITION_TEXTURE_COLOR_NO_MVP, positionTextureColorNoMVPVert, etc1Frag, PLAIN},
    {GLProgram::SHADER_NAME_ETC1AS_POSITION_TEXTURE_GRAY, positionTextureColorVert, etc1GrayFrag, PLAIN},
    {GLProgram::SHADER_NAME_ETC1AS_POSITION_TEXTURE_GRAY_NO_MVP, positionTextureColorNoMVPVert, etc1GrayFrag, PLAIN},
    {GLProgram::SHADER_NAME_POSITION_TEXTURE_A8_COLOR_NO_MVP, positionTextureColorNoMVPVert, a8Frag, PLAIN},
    {GLProgram::SHADER_NAME_POSITION_TEXTURE_SLOTS_NO_MVP, textureSlotsVert, textureSlotsFrag, PLAIN},
};

constexpr int kDefaultProgramCount = int(std::size(kDefaultPrograms));
// These three constants are positions in the table above, so a row inserted before one of them
// means raising it too.
constexpr int kUniformColorRow = 10;
constexpr int kParticleTextureRow = 25;
constexpr int kParticleColorRow = 26;

// The surrounding newlines keep the directive on a line of its own between the light macros and
// the shader source.
const char* const kNormalMappingDefine = "\n#define USE_NORMAL_MAPPING 1 \n";

}  // namespace

GLProgramCache* GLProgramCache::getInstance()
{
    if (!s_sharedCache) {
        // The pointer is set before init runs, so a nested getInstance call during init gets this
        // object instead of starting a second one.
        s_sharedCache = new GLProgramCache();
        if (!s_sharedCache->init()) {
            delete s_sharedCache;
            s_sharedCache = nullptr;
        }
    }
    return s_sharedCache;
}

void GLProgramCache::destroyInstance()
{
    if (s_sharedCache) {
        GLProgramCache* cache = s_sharedCache;
        // Cleared before the release, so getInstance cannot return an object that is being
        // destroyed.
        s_sharedCache = nullptr;
        cache->release();
    }
}

GLProgramCache::~GLProgramCache()
{
    for (auto& entry : m_programs)
        entry.second->release();
    // init sets the dispatcher and the listener together, so this one test covers both. The
    // listener must come off the dispatcher here because its callback holds a plain pointer to
    // this cache.
    if (m_dispatcher) {
        m_dispatcher->removeEventListener(m_lightsListener);
        m_lightsListener->release();
        m_dispatcher->release();
    }
}

bool GLProgramCache::init()
{
    // The programs come first, so the map is complete before an event can ask for a rebuild.
    loadDefaultGLPrograms();

    // The dispatcher is held so the listener can be taken off again even
    // when the Director has gone first.
    DirectorServices* director = getDirectorServices();
    m_dispatcher = director->getEventDispatcher();
    m_dispatcher->retain();
    m_lightsListener = EventListenerCustom::create(director->getOpenGLView(), "config_file_loaded",
                                                   [this](EventCustom*) { reloadDefaultGLProgramsRelativeToLights(); });
    // The destructor still needs this pointer, so the cache keeps its own reference.
    m_lightsListener->retain();
    m_dispatcher->addEventListenerWithFixedPriority(director->getOpenGLView(), m_lightsListener, -1);
    return true;
}

void GLProgramCache::loadDefaultGLPrograms()
{
    for (int row = 0; row < kDefaultProgramCount; ++row) {
        // The particle programs are built colour first.
        int built = row;
        // Row 25 builds entry 26 and row 26 builds entry 25, so each entry is still built exactly
        // once.
        if (row == kParticleTextureRow)
            built = kParticleColorRow;
        else if (row == kParticleColorRow)
            built = kParticleTextureRow;
        auto* program = new GLProgram();
        loadDefaultGLProgram(program, built);
        // A new key yields a null slot. On a repeated load the slot holds the earlier program,
        // which is released and replaced by a different object, unlike the in-place rebuild for
        // the lights.
        GLProgram*& slot = m_programs[kDefaultPrograms[built].key];
        if (slot)
            slot->release();
        // The map takes over the reference that came with new, so no retain is needed.
        slot = program;
    }
}

// Expects a new or freshly reset program. The order is fixed: compile, bind extra attribute names,
// link, then look up the built-in uniforms. A row outside the table leaves the program untouched.
void GLProgramCache::loadDefaultGLProgram(GLProgram* program, int row)
{
    if (row < 0 || row >= kDefaultProgramCount)
        return;
    const DefaultProgram& source = kDefaultPrograms[row];
    if (source.kind == PLAIN) {
        program->initWithByteArrays(source.vertex, source.fragment);
    } else {
        // Read from the configuration at each build, which is how a reload picks up changed light
        // counts.
        std::string defines = getShaderMacrosForLight();
        if (source.kind == LIT_NORMAL_MAPPED)
            defines += kNormalMappingDefine;
        // The macros are complete directive lines, not the name list that the defines parameter
        // takes, so they are joined to the source text. The temporary strings live until the call
        // returns.
        program->initWithByteArrays((defines + source.vertex).c_str(), (defines + source.fragment).c_str());
    }
    // GL applies attribute bindings only at link time, so this has to come before link.
    if (row == kUniformColorRow)
        program->bindAttribLocation("aVertex", GLProgram::VERTEX_ATTRIB_POSITION);
    program->link();
    // Uniform locations exist only once the program is linked.
    program->updateUniforms();
}

void GLProgramCache::reloadDefaultGLProgramsRelativeToLights()
{
    for (int row = 0; row < kDefaultProgramCount; ++row) {
        if (kDefaultPrograms[row].kind == PLAIN)
            continue;
        GLProgram* program = getGLProgram(kDefaultPrograms[row].key);
        if (!program)
            continue;
        // Frees the old GL objects before new ones are created, and drops cached uniform values
        // that would otherwise suppress uploads the new program needs.
        program->reset();
        loadDefaultGLProgram(program, row);
    }
}

// Only looks up and never builds. The caller gets no reference of its own and must retain the
// program to keep it beyond the cache's hold.
GLProgram* GLProgramCache::getGLProgram(const std::string& key) const
{
    auto found = m_programs.find(key);
    return found == m_programs.end() ? nullptr : found->second;
}

// With limits of 1 directional, 2 point and 0 spot lights, the text defines the three macros as 1,
// 2 and 0, in that order.
std::string GLProgramCache::getShaderMacrosForLight() const
{
    const Configuration* configuration = Configuration::getInstance();
    return StringUtils::format("\n#define MAX_DIRECTIONAL_LIGHT_NUM %d \n"
                               "\n#define MAX_POINT_LIGHT_NUM %d \n"
                               "\n#define MAX_SPOT_LIGHT_NUM %d \n",
                               configuration->getMaxDirectionalLights(), configuration->getMaxPointLights(),
                               configuration->getMaxSpotLights());
}

}  // namespace engine
