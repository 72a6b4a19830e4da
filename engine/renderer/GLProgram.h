#pragma once

#include "engine/core/Ref.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class FrameRecord;
class GLView;
class Mat4;

// A user uniform of a linked program.
struct Uniform {
    int location = -1;
    int size = 0;
    unsigned int type = 0;
    std::string name;
};

// An active vertex attribute of a linked program.
struct VertexAttrib {
    unsigned int index = 0;
    int size = 0;
    unsigned int type = 0;
    std::string name;
};

// One GL shader program. Both sources are compiled behind a fixed header
// that declares the built-in uniforms; the predefined attribute names are
// bound to fixed locations before linking. All windows share GL objects, so
// one program serves every window: the built-in matrices are taken from the
// matrix stacks of the view being drawn. Uniform uploads go through a value
// cache per location, so setting an unchanged value costs no GL call.
// Main thread only, with a GL context current.
class GLProgram : public Ref {
public:
    // Built-in uniforms, by index.
    enum {
        UNIFORM_AMBIENT_COLOR,
        UNIFORM_P_MATRIX,
        UNIFORM_MULTIVIEW_P_MATRIX,
        UNIFORM_MV_MATRIX,
        UNIFORM_MVP_MATRIX,
        UNIFORM_MULTIVIEW_MVP_MATRIX,
        UNIFORM_NORMAL_MATRIX,
        UNIFORM_TIME,
        UNIFORM_SIN_TIME,
        UNIFORM_COS_TIME,
        UNIFORM_RANDOM01,
        UNIFORM_SAMPLER0,
        UNIFORM_SAMPLER1,
        UNIFORM_SAMPLER2,
        UNIFORM_SAMPLER3,
        UNIFORM_SAMPLER4,
        UNIFORM_SAMPLER5,
        UNIFORM_SAMPLER6,
        UNIFORM_SAMPLER7,
        UNIFORM_MAX,
    };

    // Fixed attribute locations.
    enum {
        VERTEX_ATTRIB_POSITION,
        VERTEX_ATTRIB_COLOR,
        VERTEX_ATTRIB_TEX_COORD,
        VERTEX_ATTRIB_TEX_COORD1,
        VERTEX_ATTRIB_TEX_COORD2,
        VERTEX_ATTRIB_TEX_COORD3,
        VERTEX_ATTRIB_NORMAL,
        // Which bound texture a vertex samples and how (TextureSlots).
        VERTEX_ATTRIB_TEXTURE_SLOT,
        VERTEX_ATTRIB_MAX,
    };

    // Samplers ENG_Texture0 to ENG_Texture7 read texture units 0 to 7.
    static constexpr int BUILTIN_SAMPLERS = UNIFORM_MAX - UNIFORM_SAMPLER0;

    // Projection matrices a view has for its eyes, as the multi-view
    // uniforms read them.
    static constexpr int MULTI_VIEW_COUNT = 4;

    static const char* const UNIFORM_NAMES[UNIFORM_MAX];
    static const char* const ATTRIBUTE_NAMES[VERTEX_ATTRIB_MAX];
    // The prefix that marks a built-in uniform.
    static const char* const BUILTIN_UNIFORM_PREFIX;
    // The declarations put in front of every shader source.
    static const char* const UNIFORM_HEADER;

    // Keys of the default programs in the program cache.
    static const char* const SHADER_NAME_POSITION_TEXTURE_COLOR;
    static const char* const SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP;
    static const char* const SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST;
    static const char* const SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST_NO_MV;
    static const char* const SHADER_NAME_POSITION_COLOR;
    static const char* const SHADER_NAME_POSITION_COLOR_TEXASPOINTSIZE;
    static const char* const SHADER_NAME_POSITION_COLOR_NO_MVP;
    static const char* const SHADER_NAME_POSITION_TEXTURE;
    static const char* const SHADER_NAME_POSITION_TEXTURE_U_COLOR;
    static const char* const SHADER_NAME_POSITION_TEXTURE_A8_COLOR;
    // The same taking positions in world space, for the renderer's batches.
    static const char* const SHADER_NAME_POSITION_TEXTURE_A8_COLOR_NO_MVP;
    // Pictures, text and plain colour of up to eight textures in one draw
    // call, positions in world space (TextureSlots).
    static const char* const SHADER_NAME_POSITION_TEXTURE_SLOTS_NO_MVP;
    static const char* const SHADER_NAME_POSITION_U_COLOR;
    static const char* const SHADER_NAME_POSITION_LENGTH_TEXTURE_COLOR;
    static const char* const SHADER_NAME_LABEL_DISTANCEFIELD_NORMAL;
    static const char* const SHADER_NAME_LABEL_DISTANCEFIELD_GLOW;
    static const char* const SHADER_NAME_UI_GRAY_SCALE;
    static const char* const SHADER_NAME_LABEL_NORMAL;
    static const char* const SHADER_NAME_LABEL_OUTLINE;
    static const char* const SHADER_NAME_ETC1AS_POSITION_TEXTURE_COLOR;
    static const char* const SHADER_NAME_ETC1AS_POSITION_TEXTURE_COLOR_NO_MVP;
    static const char* const SHADER_NAME_ETC1AS_POSITION_TEXTURE_GRAY;
    static const char* const SHADER_NAME_ETC1AS_POSITION_TEXTURE_GRAY_NO_MVP;
    static const char* const SHADER_CAMERA_CLEAR;

    GLProgram() = default;
    ~GLProgram() override;

    // Creates the GL program and compiles and attaches both shaders; null
    // sources are skipped. Defines are names separated by ";" ("A;B=2").
    // False when a shader does not compile (the program name stays).
    bool initWithByteArrays(const char* vertexSource, const char* fragmentSource);
    bool initWithByteArrays(const char* vertexSource, const char* fragmentSource, const std::string& defines);
    bool initWithByteArrays(const char* vertexSource, const char* fragmentSource, const std::string& headers,
                            const std::string& defines);

    void bindAttribLocation(const std::string& attributeName, unsigned int index) const;
    // Binds the predefined attributes, links and records the active
    // attributes and user uniforms. A failed link deletes the program, and
    // so does linking after a failed compile (the compatibility profile
    // would otherwise link an empty program that draws with fixed functions).
    bool link();
    // Looks up the built-in uniforms and points the samplers at their units.
    void updateUniforms();
    // Deletes the GL objects and empties the value cache so the program can
    // be built again in place; recorded attributes and uniforms stay.
    void reset();

    // Makes the program current (every time: no caching).
    void use() const;

    // Uploads the built-in uniforms the program uses, with matrices from
    // the view's stacks (null: the current view).
    void setUniformsForBuiltins(GLView* view);
    void setUniformsForBuiltins(GLView* view, const Mat4& modelView);

    // Recorded user uniforms and attributes, or null.
    Uniform* getUniform(const std::string& name);
    VertexAttrib* getVertexAttrib(const std::string& name);
    const std::unordered_map<std::string, Uniform>& getUniforms() const { return m_userUniforms; }
    const std::unordered_map<std::string, VertexAttrib>& getVertexAttribs() const { return m_vertexAttribs; }
    // Asked of GL every time.
    int getUniformLocation(const std::string& name) const;
    int getUniformLocationForName(const char* name) const;
    int getBuiltInUniformLocation(int index) const { return m_builtInUniforms[index]; }

    // The program must be current. Each stores the value in the cache and
    // calls GL only when it differs from the stored one; location -1 is
    // ignored.
    void setUniformLocationWith1i(int location, int i1);
    void setUniformLocationWith1f(int location, float f1);
    void setUniformLocationWith2f(int location, float f1, float f2);
    void setUniformLocationWith3f(int location, float f1, float f2, float f3);
    void setUniformLocationWith4f(int location, float f1, float f2, float f3, float f4);
    void setUniformLocationWith1fv(int location, const float* floats, unsigned int count);
    void setUniformLocationWith2fv(int location, const float* floats, unsigned int count);
    void setUniformLocationWith3fv(int location, const float* floats, unsigned int count);
    void setUniformLocationWith4fv(int location, const float* floats, unsigned int count);
    void setUniformLocationWithMatrix3fv(int location, const float* matrices, unsigned int count);
    void setUniformLocationWithMatrix4fv(int location, const float* matrices, unsigned int count);

    unsigned int getProgram() const { return m_program; }
    virtual std::string getDescription() const;
    // The program, for a frame's record; a program that reads the time or
    // random numbers draws something new in every frame and makes the record
    // incomparable. The projection is the frame's, recorded once.
    void describe(FrameRecord& record) const;

    // "A;B=2" as "\n#define A\n#define B=2\n"; empty pieces are skipped, an
    // empty list gives nothing.
    static std::string replaceDefines(const std::string& list);

private:
    struct BuiltInFlags {
        bool usesTime = false;
        bool usesNormal = false;
        bool usesMVP = false;
        bool usesMultiViewMVP = false;
        bool usesMV = false;
        bool usesP = false;
        bool usesMultiViewP = false;
        bool usesRandom = false;
    };

    bool compileShader(unsigned int* shader, unsigned int type, const char* source, const std::string& headers,
                       const std::string& defines);
    void bindPredefinedVertexAttribs();
    void parseVertexAttribs();
    void parseUniforms();
    void clearShader();
    // Stores the value for the location; true when GL must be told.
    bool updateUniformLocation(int location, const void* data, size_t bytes);

    unsigned int m_program = 0;
    unsigned int m_vertShader = 0;
    unsigned int m_fragShader = 0;
    int m_builtInUniforms[UNIFORM_MAX] = {};
    std::unordered_map<std::string, Uniform> m_userUniforms;
    std::unordered_map<std::string, VertexAttrib> m_vertexAttribs;
    std::unordered_map<int, std::vector<unsigned char>> m_uniformValues;
    BuiltInFlags m_flags;
    bool m_compiled = false;
};

}  // namespace engine
