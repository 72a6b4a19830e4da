/*
 * Builds a GLSL program from source text and feeds it uniform values. The order is
 * initWithByteArrays, link, updateUniforms, then use before values are set: link lists the
 * program's own attributes and uniforms, and updateUniforms finds the built-in ones and notes
 * which are used. The setters go through a store of the last bytes sent to each location, so an
 * unchanged value costs no GL call. The define must precede the GL header, which declares the
 * newer entry points only when it is set.
 */
#define GL_GLEXT_PROTOTYPES
#include "engine/renderer/GLProgram.h"

#include "engine/core/DirectorServices.h"
#include "engine/core/Log.h"
#include "engine/core/Mat4.h"
#include "engine/core/StringUtils.h"
#include "engine/renderer/FrameRecord.h"
#include "engine/renderer/GLStateCache.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace engine {

// Indexed by the UNIFORM_ constants, so the order must match theirs: updateUniforms stores the
// location of name i at i. The samplers must stay together and in order, since it reaches them as
// UNIFORM_SAMPLER0 plus the unit.
const char* const GLProgram::UNIFORM_NAMES[UNIFORM_MAX] = {
    "ENG_AmbientColor", "ENG_PMatrix", "ENG_MultiViewPMatrix", "ENG_MVMatrix", "ENG_MVPMatrix",
    "ENG_MultiViewMVPMatrix", "ENG_NormalMatrix", "ENG_Time", "ENG_SinTime", "ENG_CosTime",
    "ENG_Random01", "ENG_Texture0", "ENG_Texture1", "ENG_Texture2", "ENG_Texture3",
    "ENG_Texture4", "ENG_Texture5", "ENG_Texture6", "ENG_Texture7",
};

// The place in this list is the attribute's location: bindPredefinedVertexAttribs binds a_position
// to 0, a_color to 1 and so on, whatever order a shader declares them in.
const char* const GLProgram::ATTRIBUTE_NAMES[VERTEX_ATTRIB_MAX] = {
    "a_position", "a_color",  "a_texCoord",    "a_texCoord1",
    "a_texCoord2", "a_texCoord3", "a_normal", "a_textureSlot",
};

const char* const GLProgram::BUILTIN_UNIFORM_PREFIX = "ENG_";

// compileShader puts this before each source, so shaders use these names without declaring them.
// One that a program does not use can be dropped when linking and then has location -1, which
// updateUniforms looks for.
const char* const GLProgram::UNIFORM_HEADER =
    "uniform mat4 ENG_PMatrix;\n"
    "uniform mat4 ENG_MultiViewPMatrix[4];\n"
    "uniform mat4 ENG_MVMatrix;\n"
    "uniform mat4 ENG_MVPMatrix;\n"
    "uniform mat4 ENG_MultiViewMVPMatrix[4];\n"
    "uniform mat3 ENG_NormalMatrix;\n"
    "uniform vec4 ENG_Time;\n"
    "uniform vec4 ENG_SinTime;\n"
    "uniform vec4 ENG_CosTime;\n"
    "uniform vec4 ENG_Random01;\n"
    "uniform sampler2D ENG_Texture0;\n"
    "uniform sampler2D ENG_Texture1;\n"
    "uniform sampler2D ENG_Texture2;\n"
    "uniform sampler2D ENG_Texture3;\n"
    "uniform sampler2D ENG_Texture4;\n"
    "uniform sampler2D ENG_Texture5;\n"
    "uniform sampler2D ENG_Texture6;\n"
    "uniform sampler2D ENG_Texture7;\n"
    "//CC INCLUDES END\n"
    "\n";

const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR = "ShaderPositionTextureColor";
const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP = "ShaderPositionTextureColor_noMVP";
const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST = "ShaderPositionTextureColorAlphaTest";
const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST_NO_MV =
    "ShaderPositionTextureColorAlphaTest_NoMV";
const char* const GLProgram::SHADER_NAME_POSITION_COLOR = "ShaderPositionColor";
const char* const GLProgram::SHADER_NAME_POSITION_COLOR_TEXASPOINTSIZE = "ShaderPositionColorTexAsPointsize";
const char* const GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP = "ShaderPositionColor_noMVP";
const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE = "ShaderPositionTexture";
const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_U_COLOR = "ShaderPositionTexture_uColor";
const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_A8_COLOR = "ShaderPositionTextureA8Color";
const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_A8_COLOR_NO_MVP = "ShaderPositionTextureA8Color_noMVP";
const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_SLOTS_NO_MVP = "ShaderPositionTextureSlots_noMVP";
const char* const GLProgram::SHADER_NAME_POSITION_U_COLOR = "ShaderPosition_uColor";
const char* const GLProgram::SHADER_NAME_POSITION_LENGTH_TEXTURE_COLOR = "ShaderPositionLengthTextureColor";
const char* const GLProgram::SHADER_NAME_LABEL_DISTANCEFIELD_NORMAL = "ShaderLabelDFNormal";
const char* const GLProgram::SHADER_NAME_LABEL_DISTANCEFIELD_GLOW = "ShaderLabelDFGlow";
const char* const GLProgram::SHADER_NAME_UI_GRAY_SCALE = "ShaderUIGrayScale";
const char* const GLProgram::SHADER_NAME_LABEL_NORMAL = "ShaderLabelNormal";
const char* const GLProgram::SHADER_NAME_LABEL_OUTLINE = "ShaderLabelOutline";
const char* const GLProgram::SHADER_NAME_ETC1AS_POSITION_TEXTURE_COLOR = "#ShaderETC1ASPositionTextureColor";
const char* const GLProgram::SHADER_NAME_ETC1AS_POSITION_TEXTURE_COLOR_NO_MVP =
    "#ShaderETC1ASPositionTextureColor_noMVP";
const char* const GLProgram::SHADER_NAME_ETC1AS_POSITION_TEXTURE_GRAY = "#ShaderETC1ASPositionTextureGray";
const char* const GLProgram::SHADER_NAME_ETC1AS_POSITION_TEXTURE_GRAY_NO_MVP =
    "#ShaderETC1ASPositionTextureGray_noMVP";
const char* const GLProgram::SHADER_CAMERA_CLEAR = "ShaderCameraClear";

namespace {

bool isBuiltInName(const char* name)
{
    return std::strncmp(name, GLProgram::BUILTIN_UNIFORM_PREFIX, std::strlen(GLProgram::BUILTIN_UNIFORM_PREFIX)) ==
           0;
}

}  // namespace

// m_program is 0 after a failed link or a reset, so nothing is deleted twice. The deletions are GL
// calls and need a current context.
GLProgram::~GLProgram()
{
    clearShader();
    if (m_program)
        GL::deleteProgram(m_program);
}

bool GLProgram::initWithByteArrays(const char* vertexSource, const char* fragmentSource)
{
    return initWithByteArrays(vertexSource, fragmentSource, "", "");
}

bool GLProgram::initWithByteArrays(const char* vertexSource, const char* fragmentSource, const std::string& defines)
{
    return initWithByteArrays(vertexSource, fragmentSource, "", defines);
}

// Leaves the stages compiled and attached but not linked. Either source may be null, and that
// stage is then left out. On failure m_compiled stays false and the objects made so far stay in
// the members for later cleanup. A program already held is not deleted here; reset does that.
bool GLProgram::initWithByteArrays(const char* vertexSource, const char* fragmentSource, const std::string& headers,
                                   const std::string& defines)
{
    m_program = glCreateProgram();
    const std::string defineLines = replaceDefines(defines);
    m_vertShader = m_fragShader = 0;
    m_compiled = false;
    if (vertexSource && !compileShader(&m_vertShader, GL_VERTEX_SHADER, vertexSource, headers, defineLines))
        return false;
    if (fragmentSource && !compileShader(&m_fragShader, GL_FRAGMENT_SHADER, fragmentSource, headers, defineLines))
        return false;
    if (m_vertShader)
        glAttachShader(m_program, m_vertShader);
    if (m_fragShader)
        glAttachShader(m_program, m_fragShader);
    m_uniformValues.clear();
    m_compiled = true;
    return true;
}

// Turns a list parted by semicolons into lines: "A;B 2" becomes "#define A" and "#define B 2",
// each after a line break, with one more break at the end. Empty entries, as in "A;;B", are
// skipped.
std::string GLProgram::replaceDefines(const std::string& list)
{
    std::string out;
    if (list.empty())
        return out;
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find(';', start);
        if (end == std::string::npos)
            end = list.size();
        if (end > start)
            out += "\n#define " + list.substr(start, end - start);
        start = end + 1;
    }
    out += "\n";
    return out;
}

bool GLProgram::compileShader(unsigned int* shader, unsigned int type, const char* source, const std::string& headers,
                              const std::string& defines)
{
    if (!source)
        return false;
    // GL joins the four texts in this order. GLSL wants #version ahead of all declarations, so it
    // can stand in headers but not in source, which follows the uniforms. Nothing parts headers
    // from the uniforms, so headers must bring its own last line break.
    const GLchar* sources[] = {headers.c_str(), UNIFORM_HEADER, defines.c_str(), source};
    *shader = glCreateShader(type);
    glShaderSource(*shader, 4, sources, nullptr);
    glCompileShader(*shader);
    GLint status = GL_FALSE;
    glGetShaderiv(*shader, GL_COMPILE_STATUS, &status);
    if (status == GL_TRUE)
        return true;
    // The driver's message is all there is to find a broken shader by.
    GLint length = 0;
    glGetShaderiv(*shader, GL_INFO_LOG_LENGTH, &length);
    // The length counts the terminator and is 0 when there is no message; at least one character
    // is kept so that &message[0] can be written to.
    std::string message(size_t(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(*shader, GLsizei(message.size()), nullptr, &message[0]);
    log("shader program: %s shader does not compile: %s", type == GL_VERTEX_SHADER ? "vertex" : "fragment",
        message.c_str());
    return false;
}

// Takes effect at the next link, so it belongs between initWithByteArrays and link. An index given
// here to a predefined name is replaced, as link binds those last.
void GLProgram::bindAttribLocation(const std::string& attributeName, unsigned int index) const
{
    glBindAttribLocation(m_program, index, attributeName.c_str());
}

void GLProgram::bindPredefinedVertexAttribs()
{
    for (unsigned int i = 0; i < VERTEX_ATTRIB_MAX; ++i)
        glBindAttribLocation(m_program, i, ATTRIBUTE_NAMES[i]);
}

// A program whose shaders did not compile fails here too, without a further log line. After a
// failure m_program is 0 and building must start again from initWithByteArrays. After success the
// built-in locations are still unknown until updateUniforms.
bool GLProgram::link()
{
    GLint status = GL_FALSE;
    if (m_compiled) {
        bindPredefinedVertexAttribs();
        glLinkProgram(m_program);
        glGetProgramiv(m_program, GL_LINK_STATUS, &status);
    }
    if (status != GL_TRUE) {
        if (m_compiled)
            log("shader program: program %u does not link", m_program);
        GL::deleteProgram(m_program);
        m_program = 0;
        return false;
    }
    parseVertexAttribs();
    parseUniforms();
    // The linked program no longer needs its shader objects. They are still attached, so GL frees
    // them only once the program is deleted.
    clearShader();
    return true;
}

void GLProgram::parseVertexAttribs()
{
    GLint count = 0;
    glGetProgramiv(m_program, GL_ACTIVE_ATTRIBUTES, &count);
    GLint longest = 0;
    glGetProgramiv(m_program, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, &longest);
    std::vector<GLchar> name(size_t(longest > 0 ? longest : 1));
    for (GLint i = 0; i < count; ++i) {
        VertexAttrib attribute;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveAttrib(m_program, GLuint(i), GLsizei(name.size()), nullptr, &size, &type, name.data());
        attribute.name = name.data();
        attribute.size = size;
        attribute.type = type;
        // The number i is only a place in the driver's list; the location that vertex data is
        // bound to has to be asked for by name.
        attribute.index = GLuint(glGetAttribLocation(m_program, name.data()));
        m_vertexAttribs[attribute.name] = attribute;
    }
}

void GLProgram::parseUniforms()
{
    GLint count = 0;
    glGetProgramiv(m_program, GL_ACTIVE_UNIFORMS, &count);
    GLint longest = 0;
    glGetProgramiv(m_program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
    std::vector<GLchar> name(size_t(longest > 0 ? longest : 1));
    for (GLint i = 0; i < count; ++i) {
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(m_program, GLuint(i), GLsizei(name.size()), nullptr, &size, &type, name.data());
        if (isBuiltInName(name.data()))
            continue;
        Uniform uniform;
        uniform.name = name.data();
        // Arrays are known by their bare name.
        const size_t bracket = uniform.name.rfind('[');
        // GL reports an array as "colors[0]"; it is stored as "colors", with size holding the
        // number of elements. The shortest such name, "a[0]", has four characters and so passes
        // the test.
        if (uniform.name.size() > 3 && bracket != std::string::npos)
            uniform.name.erase(bracket);
        uniform.size = size;
        uniform.type = type;
        uniform.location = glGetUniformLocation(m_program, uniform.name.c_str());
        m_userUniforms[uniform.name] = uniform;
    }
}

// Must follow a successful link and come before setUniformsForBuiltins, which relies on these
// locations and flags. It leaves this program in use.
void GLProgram::updateUniforms()
{
    for (int i = 0; i < UNIFORM_MAX; ++i)
        m_builtInUniforms[i] = glGetUniformLocation(m_program, UNIFORM_NAMES[i]);

    // A location of -1 means the linked program has no active uniform of that name. The flags
    // spare setUniformsForBuiltins from working out values that no shader reads.
    m_flags.usesP = m_builtInUniforms[UNIFORM_P_MATRIX] != -1;
    m_flags.usesMultiViewP = m_builtInUniforms[UNIFORM_MULTIVIEW_P_MATRIX] != -1;
    m_flags.usesMV = m_builtInUniforms[UNIFORM_MV_MATRIX] != -1;
    m_flags.usesMVP = m_builtInUniforms[UNIFORM_MVP_MATRIX] != -1;
    m_flags.usesMultiViewMVP = m_builtInUniforms[UNIFORM_MULTIVIEW_MVP_MATRIX] != -1;
    m_flags.usesNormal = m_builtInUniforms[UNIFORM_NORMAL_MATRIX] != -1;
    m_flags.usesTime = m_builtInUniforms[UNIFORM_TIME] != -1 || m_builtInUniforms[UNIFORM_SIN_TIME] != -1 ||
                       m_builtInUniforms[UNIFORM_COS_TIME] != -1;
    m_flags.usesRandom = m_builtInUniforms[UNIFORM_RANDOM01] != -1;

    // glUniform calls act on the program in use, so it has to be this one before the samplers are
    // set. ENG_Texture3, for example, gets unit 3; samplers the program lacks have location -1 and
    // the setter skips them.
    use();
    for (int unit = 0; unit < BUILTIN_SAMPLERS; ++unit)
        setUniformLocationWith1i(m_builtInUniforms[UNIFORM_SAMPLER0 + unit], unit);
}

void GLProgram::clearShader()
{
    if (m_vertShader)
        glDeleteShader(m_vertShader);
    if (m_fragShader)
        glDeleteShader(m_fragShader);
    m_vertShader = m_fragShader = 0;
}

void GLProgram::reset()
{
    // The program is built again in place: its old GL objects have no
    // other owner.
    clearShader();
    if (m_program)
        GL::deleteProgram(m_program);
    m_program = 0;
    for (int& location : m_builtInUniforms)
        location = 0;
    // A new program starts with its uniforms at zero, while its locations may be the same numbers
    // as before. A kept value would stop an equal one from being sent to it.
    m_uniformValues.clear();
}

void GLProgram::use() const
{
    GL::useProgram(m_program);
}

// Finds only the program's own uniforms, as parseUniforms leaves out the built-in ones; null when
// there is none. The pointer leads to the stored entry itself, not to a copy.
Uniform* GLProgram::getUniform(const std::string& name)
{
    auto found = m_userUniforms.find(name);
    return found == m_userUniforms.end() ? nullptr : &found->second;
}

VertexAttrib* GLProgram::getVertexAttrib(const std::string& name)
{
    auto found = m_vertexAttribs.find(name);
    return found == m_vertexAttribs.end() ? nullptr : &found->second;
}

int GLProgram::getUniformLocation(const std::string& name) const
{
    return glGetUniformLocation(m_program, name.c_str());
}

int GLProgram::getUniformLocationForName(const char* name) const
{
    return glGetUniformLocation(m_program, name);
}

// Tells whether the bytes have to be sent to the location, and stores them if so. A true answer
// obliges the caller to make the GL call, as the next equal value will be held back. Bytes are
// compared, not numbers, so 0.0 and -0.0 count as different.
bool GLProgram::updateUniformLocation(int location, const void* data, size_t bytes)
{
    if (location < 0)
        return false;
    auto found = m_uniformValues.find(location);
    if (found == m_uniformValues.end()) {
        const auto* first = static_cast<const unsigned char*>(data);
        m_uniformValues.emplace(location, std::vector<unsigned char>(first, first + bytes));
        return true;
    }
    std::vector<unsigned char>& stored = found->second;
    // A longer value grows the store and is sent. A shorter one is compared with, and stored over,
    // the start only, as GL leaves the later elements of an array alone: with four floats stored,
    // sending the first two again unchanged returns false.
    if (stored.size() < bytes) {
        stored.resize(bytes);
    } else if (std::memcmp(stored.data(), data, bytes) == 0) {
        return false;
    }
    std::memcpy(stored.data(), data, bytes);
    return true;
}

// Like the other setters, this needs the program to be in use: otherwise the value would be stored
// as sent while glUniform acted on another program.
void GLProgram::setUniformLocationWith1i(int location, int i1)
{
    if (updateUniformLocation(location, &i1, sizeof i1))
        glUniform1i(location, i1);
}

void GLProgram::setUniformLocationWith1f(int location, float f1)
{
    if (updateUniformLocation(location, &f1, sizeof f1))
        glUniform1f(location, f1);
}

void GLProgram::setUniformLocationWith2f(int location, float f1, float f2)
{
    const float values[] = {f1, f2};
    if (updateUniformLocation(location, values, sizeof values))
        glUniform2f(location, f1, f2);
}

void GLProgram::setUniformLocationWith3f(int location, float f1, float f2, float f3)
{
    const float values[] = {f1, f2, f3};
    if (updateUniformLocation(location, values, sizeof values))
        glUniform3f(location, f1, f2, f3);
}

void GLProgram::setUniformLocationWith4f(int location, float f1, float f2, float f3, float f4)
{
    const float values[] = {f1, f2, f3, f4};
    if (updateUniformLocation(location, values, sizeof values))
        glUniform4f(location, f1, f2, f3, f4);
}

void GLProgram::setUniformLocationWith1fv(int location, const float* floats, unsigned int count)
{
    if (updateUniformLocation(location, floats, sizeof(float) * count))
        glUniform1fv(location, GLsizei(count), floats);
}

// The count is of vectors, not of floats: three of them make 4 * 2 * 3 = 24 bytes to compare.
void GLProgram::setUniformLocationWith2fv(int location, const float* floats, unsigned int count)
{
    if (updateUniformLocation(location, floats, sizeof(float) * 2 * count))
        glUniform2fv(location, GLsizei(count), floats);
}

void GLProgram::setUniformLocationWith3fv(int location, const float* floats, unsigned int count)
{
    if (updateUniformLocation(location, floats, sizeof(float) * 3 * count))
        glUniform3fv(location, GLsizei(count), floats);
}

void GLProgram::setUniformLocationWith4fv(int location, const float* floats, unsigned int count)
{
    if (updateUniformLocation(location, floats, sizeof(float) * 4 * count))
        glUniform4fv(location, GLsizei(count), floats);
}

void GLProgram::setUniformLocationWithMatrix3fv(int location, const float* matrices, unsigned int count)
{
    if (updateUniformLocation(location, matrices, sizeof(float) * 9 * count))
        glUniformMatrix3fv(location, GLsizei(count), GL_FALSE, matrices);
}

void GLProgram::setUniformLocationWithMatrix4fv(int location, const float* matrices, unsigned int count)
{
    if (updateUniformLocation(location, matrices, sizeof(float) * 16 * count))
        glUniformMatrix4fv(location, GLsizei(count), GL_FALSE, matrices);
}

void GLProgram::setUniformsForBuiltins(GLView* view)
{
    setUniformsForBuiltins(view, getDirectorServices()->getMatrixForView(view, MatrixStackType::MATRIX_STACK_MODELVIEW));
}

// Sends the built-in values that the flags say the program uses. It does not call use, so the
// program must be in use already, and updateUniforms must have run.
void GLProgram::setUniformsForBuiltins(GLView* view, const Mat4& modelView)
{
    DirectorServices* director = getDirectorServices();
    const Mat4& projection = director->getProjectionMatrixForView(view, 0);

    if (m_flags.usesP)
        setUniformLocationWithMatrix4fv(m_builtInUniforms[UNIFORM_P_MATRIX], projection.m, 1);

    // A view has at least one projection stack; the entries past its last
    // stack read as the identity.
    Mat4 projections[MULTI_VIEW_COUNT];
    if (m_flags.usesMultiViewP || m_flags.usesMultiViewMVP) {
        for (int i = 0; i < MULTI_VIEW_COUNT; ++i)
            projections[i] = director->getProjectionMatrixForView(view, size_t(i));
    }
    // The matrices are sent as one run of floats from the first one on, which needs Mat4 to hold
    // its sixteen floats and nothing else.
    if (m_flags.usesMultiViewP)
        setUniformLocationWithMatrix4fv(m_builtInUniforms[UNIFORM_MULTIVIEW_P_MATRIX], projections[0].m,
                                        MULTI_VIEW_COUNT);
    if (m_flags.usesMV)
        setUniformLocationWithMatrix4fv(m_builtInUniforms[UNIFORM_MV_MATRIX], modelView.m, 1);
    if (m_flags.usesMVP) {
        const Mat4 mvp = projection * modelView;
        setUniformLocationWithMatrix4fv(m_builtInUniforms[UNIFORM_MVP_MATRIX], mvp.m, 1);
    }
    if (m_flags.usesMultiViewMVP) {
        // The products overwrite the projections, so ENG_MultiViewPMatrix has to be sent before
        // this loop.
        for (Mat4& matrix : projections)
            matrix = matrix * modelView;
        setUniformLocationWithMatrix4fv(m_builtInUniforms[UNIFORM_MULTIVIEW_MVP_MATRIX], projections[0].m,
                                        MULTI_VIEW_COUNT);
    }

    if (m_flags.usesNormal) {
        // Normals need the inverse transpose to stay at right angles to a surface under uneven
        // scaling: a scale of 2 along x becomes 0.5. They are directions, so the translation is
        // cleared first.
        Mat4 normal = modelView;
        normal.m[12] = normal.m[13] = normal.m[14] = 0;
        normal.inverse();
        normal.transpose();
        const float normal3[] = {normal.m[0], normal.m[1], normal.m[2], normal.m[4], normal.m[5],
                                 normal.m[6], normal.m[8], normal.m[9], normal.m[10]};
        setUniformLocationWithMatrix3fv(m_builtInUniforms[UNIFORM_NORMAL_MATRIX], normal3, 1);
    }

    if (m_flags.usesTime) {
        // Time is counted in frames, not read from a clock: 120 frames at an interval of 1/60 give
        // t = 2, so ENG_Time is (0.2, 2, 4, 8).
        const float t = float(director->getTotalFrames()) * director->getAnimationInterval();
        setUniformLocationWith4f(m_builtInUniforms[UNIFORM_TIME], t / 10, t, t * 2, t * 4);
        setUniformLocationWith4f(m_builtInUniforms[UNIFORM_SIN_TIME], t / 8, t / 4, t / 2, std::sin(t));
        setUniformLocationWith4f(m_builtInUniforms[UNIFORM_COS_TIME], t / 8, t / 4, t / 2, std::cos(t));
    }

    if (m_flags.usesRandom) {
        const float max = float(RAND_MAX);
        // Each number lies from 0 to 1, both included, and is drawn anew on each call, so it can
        // change between two draws of one frame.
        setUniformLocationWith4f(m_builtInUniforms[UNIFORM_RANDOM01], float(std::rand()) / max,
                                 float(std::rand()) / max, float(std::rand()) / max, float(std::rand()) / max);
    }
}

// Writes down which program is drawn with. Time and random values change without the program's
// name telling it, so using them makes the whole record incomparable. The values held in the other
// uniforms are not written here.
void GLProgram::describe(FrameRecord& record) const
{
    record.add(m_program);
    if (m_flags.usesTime || m_flags.usesRandom)
        record.markIncomparable();
}

std::string GLProgram::getDescription() const
{
    // After a successful link both shader numbers read 0, since link has let go of the shaders.
    return StringUtils::format("<GLProgram = %08lX | Program = %i, VertexShader = %i, FragmentShader = %i>",
                               reinterpret_cast<unsigned long>(this), int(m_program), int(m_vertShader),
                               int(m_fragShader));
}

}  // namespace engine
