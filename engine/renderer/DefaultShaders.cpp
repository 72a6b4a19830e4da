/*
 * Holds the GLSL sources of the engine's 2D and 3D programs as constant strings. A vertex and a
 * fragment text work together when their varyings agree in name and type. The ENG_ matrices and
 * samplers are used without being declared here, as are the light maxima, so their declarations
 * must be put in front before compiling. Macros hold the parts several texts share and join them
 * as adjacent literals; each part ends in a newline, since a preprocessor directive needs a line
 * of its own.
 */
#include "engine/renderer/DefaultShaders.h"

namespace engine {
namespace shaders {

// ------------------------------------------------------------------ 2D

// Textured, coloured vertices; the matrix takes a_position to clip space.
#define POSITION_TEXTURE_COLOR_VERT(MATRIX) \
    "attribute vec4 a_position;\n" \
    "attribute vec2 a_texCoord;\n" \
    "attribute vec4 a_color;\n" \
    "varying vec4 v_fragmentColor;\n" \
    "varying vec2 v_texCoord;\n" \
    "void main()\n" \
    "{\n" \
    "    gl_Position = " MATRIX " * a_position;\n" \
    "    v_fragmentColor = a_color;\n" \
    "    v_texCoord = a_texCoord;\n" \
    "}\n"

// The vertices are in model space; the macro's argument must be a string literal, as it is pasted
// between others.
const char* const positionTextureColorVert = POSITION_TEXTURE_COLOR_VERT("ENG_MVPMatrix");
// The renderer has already moved these vertices into world space.
const char* const positionTextureColorNoMVPVert = POSITION_TEXTURE_COLOR_VERT("ENG_PMatrix");

// The colour passes as given, straight or premultiplied; the blend function has to match.
const char* const positionColorVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
varying vec4 v_fragmentColor;
void main()
{
    gl_Position = ENG_MVPMatrix * a_position;
    v_fragmentColor = a_color;
}
)";

// The point's width in pixels travels in the x of a_texCoord, so 8 there draws a point 8 pixels
// wide; y is ignored. Desktop GL heeds gl_PointSize only while GL_VERTEX_PROGRAM_POINT_SIZE is
// enabled.
const char* const positionColorPointSizeVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
varying vec4 v_fragmentColor;
void main()
{
    gl_Position = ENG_MVPMatrix * a_position;
    gl_PointSize = a_texCoord.x;
    v_fragmentColor = a_color;
}
)";

// Hands on no colour, so it fits textureFrag and textureUColorFrag but not texts that read
// v_fragmentColor.
const char* const positionTextureVert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
varying vec2 v_texCoord;
void main()
{
    gl_Position = ENG_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";

// The uniform leaves through v_fragmentColor, so colorFrag serves here as it does for coloured
// vertices.
const char* const positionUColorVert = R"(
attribute vec4 a_position;
uniform vec4 u_color;
uniform float u_pointSize;
varying vec4 v_fragmentColor;
void main()
{
    gl_Position = ENG_MVPMatrix * a_position;
    gl_PointSize = u_pointSize;
    v_fragmentColor = u_color;
}
)";

// Colours are premultiplied here: (1, 0.5, 0, 0.5) goes on as (0.5, 0.25, 0, 0.5), so a source
// factor of SRC_ALPHA would count alpha twice. The attribute is spelt with a small c; GLSL names
// are case-sensitive, so a lookup of a_texCoord does not find it.
const char* const positionLengthTextureColorVert = R"(
attribute vec4 a_position;
attribute vec2 a_texcoord;
attribute vec4 a_color;
varying vec4 v_color;
varying vec2 v_texcoord;
void main()
{
    v_color = vec4(a_color.rgb * a_color.a, a_color.a);
    v_texcoord = a_texcoord;
    gl_Position = ENG_MVPMatrix * a_position;
}
)";

// The x and y are taken as clip coordinates already, so corners at -1 and 1 cover the whole
// viewport. With w at 1, depth is the normalized depth itself: 1 is the far plane, -1 the near
// one.
const char* const cameraClearVert = R"(
uniform float depth;
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec3 a_color;
varying vec2 v_texCoord;
varying vec3 v_color;
void main()
{
    gl_Position = vec4(a_position.x, a_position.y, depth, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

// World-space vertices that also say which bound texture they sample and
// how (a_textureSlot: unit, alpha-only texture, straight colour).
const char* const textureSlotsVert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
attribute vec4 a_textureSlot;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
varying vec3 v_slot;
void main()
{
    gl_Position = ENG_PMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
    v_slot = a_textureSlot.xyz;
}
)";

// White leaves the texel as it is. For a premultiplied texture, fading to half takes a vertex
// colour of (0.5, 0.5, 0.5, 0.5), not (1, 1, 1, 0.5).
const char* const textureColorFrag = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main()
{
    gl_FragColor = v_fragmentColor * texture2D(ENG_Texture0, v_texCoord);
}
)";

// Hue (degrees), saturation and value of each texel are scaled and shifted,
// then the contrast is stretched around mid-grey. Saturation and brightness
// of 1 with hue and contrast 0 leave the texel as it is.
const char* const hsvFrag = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform float u_hue;
uniform float u_saturation;
uniform float u_brightness;
uniform float u_contrast;

vec3 rgbToHsv(vec3 c)
{
    float top = max(c.r, max(c.g, c.b));
    float bottom = min(c.r, min(c.g, c.b));
    float range = top - bottom;
    float hue = 0.0;
    // A later channel that ties for the maximum wins.
    if (c.r == top)
        hue = range > 0.0 ? 60.0 * (c.g - c.b) / range : 0.0;
    if (c.g == top)
        hue = range > 0.0 ? 60.0 * (2.0 + (c.b - c.r) / range) : 120.0;
    if (c.b == top)
        hue = range > 0.0 ? 60.0 * (4.0 + (c.r - c.g) / range) : 240.0;
    if (hue < 0.0)
        hue += 360.0;
    float saturation = top > 0.0 ? range / top : 0.0;
    return vec3(hue, saturation, top);
}

vec3 hsvToRgb(vec3 hsv)
{
    float s = hsv.y;
    float v = hsv.z;
    if (s == 0.0)
        return vec3(v, v, v);
    float sector = floor(hsv.x / 60.0);
    float f = hsv.x / 60.0 - sector;
    float a = v * (1.0 - s);
    float b = v * (1.0 - s * f);
    float c = v * (1.0 - s * (1.0 - f));
    if (sector == 0.0)
        return vec3(v, c, a);
    if (sector == 1.0)
        return vec3(b, v, a);
    if (sector == 2.0)
        return vec3(a, v, c);
    if (sector == 3.0)
        return vec3(a, b, v);
    if (sector == 4.0)
        return vec3(c, a, v);
    return vec3(v, a, b);
}

void main()
{
    vec4 texel = texture2D(ENG_Texture0, v_texCoord);
    vec3 hsv = rgbToHsv(texel.rgb);
    hsv.x = mod(hsv.x + u_hue, 360.0);
    hsv.y *= u_saturation;
    hsv.z *= u_brightness;
    vec3 rgb = hsvToRgb(hsv);
    rgb = (rgb - 0.5) * max(u_contrast + 1.0, 0.0) + 0.5;
    gl_FragColor = v_fragmentColor * vec4(rgb, texel.a);
}
)";

// The test looks at the texel's alpha before the vertex colour, so a fade does not change the
// shape. A texel equal to the limit goes too: at 0, the fully transparent ones are dropped.
// Discarded fragments leave depth and stencil untouched.
const char* const alphaTestFrag = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform float ENG_alpha_value;
void main()
{
    vec4 texel = texture2D(ENG_Texture0, v_texCoord);
    if (texel.a <= ENG_alpha_value)
        discard;
    gl_FragColor = texel * v_fragmentColor;
}
)";

const char* const colorFrag = R"(
varying vec4 v_fragmentColor;
void main()
{
    gl_FragColor = v_fragmentColor;
}
)";

const char* const textureFrag = R"(
varying vec2 v_texCoord;
void main()
{
    gl_FragColor = texture2D(ENG_Texture0, v_texCoord);
}
)";

// u_color scales all four channels, so for a premultiplied texture a fade must lower red, green
// and blue along with alpha.
const char* const textureUColorFrag = R"(
uniform vec4 u_color;
varying vec2 v_texCoord;
void main()
{
    gl_FragColor = texture2D(ENG_Texture0, v_texCoord) * u_color;
}
)";

// An alpha-only texture samples as black with alpha, so multiplying by the whole texel would
// blacken the colour. The result is not premultiplied, which suits a SRC_ALPHA source factor.
const char* const a8Frag = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main()
{
    gl_FragColor = vec4(v_fragmentColor.rgb, v_fragmentColor.a * texture2D(ENG_Texture0, v_texCoord).a);
}
)";

// One call for pictures, text and plain colour over up to eight textures:
// each vertex names its unit (8: no texture), whether only the texture's
// alpha counts (font pages) and whether its colour is straight, not
// premultiplied. Straight colours are rounded to bytes, as an 8-bit target
// would take them, and then premultiplied, so that the single blend
// (ONE, ONE_MINUS_SRC_ALPHA) gives what (SRC_ALPHA, ONE_MINUS_SRC_ALPHA)
// gave them. Samplers are picked by constant names: every language level
// takes that.
const char* const textureSlotsFrag = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
varying vec3 v_slot;
vec4 slotTexel(float slot)
{
    if (slot < 0.5)
        return texture2D(ENG_Texture0, v_texCoord);
    else if (slot < 1.5)
        return texture2D(ENG_Texture1, v_texCoord);
    else if (slot < 2.5)
        return texture2D(ENG_Texture2, v_texCoord);
    else if (slot < 3.5)
        return texture2D(ENG_Texture3, v_texCoord);
    else if (slot < 4.5)
        return texture2D(ENG_Texture4, v_texCoord);
    else if (slot < 5.5)
        return texture2D(ENG_Texture5, v_texCoord);
    else if (slot < 6.5)
        return texture2D(ENG_Texture6, v_texCoord);
    else if (slot < 7.5)
        return texture2D(ENG_Texture7, v_texCoord);
    return vec4(1.0);
}
void main()
{
    vec4 texel = slotTexel(v_slot.x);
    if (v_slot.y > 0.5)
        texel = vec4(1.0, 1.0, 1.0, texel.a);
    vec4 color = v_fragmentColor * texel;
    if (v_slot.z > 0.5) {
        color = floor(color * 255.0 + 0.5) / 255.0;
        color.rgb *= color.a;
    }
    gl_FragColor = color;
}
)";

// A round point: full inside the unit circle, nothing outside.
const char* const lengthFrag = R"(
varying vec4 v_color;
varying vec2 v_texcoord;
void main()
{
    gl_FragColor = v_color * step(0.0, 1.0 - length(v_texcoord));
}
)";

// The texture's alpha holds a distance with the glyph's edge at 0.5. Up to 0.46 is outside, from
// 0.54 on is inside, and smoothstep softens what lies between: 0.48 is a quarter of the way and
// gives about 0.16.
const char* const labelDistanceFieldNormalFrag = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform vec4 u_textColor;
void main()
{
    float distance = texture2D(ENG_Texture0, v_texCoord).a;
    float alpha = smoothstep(0.46, 0.54, distance) * u_textColor.a;
    gl_FragColor = v_fragmentColor * vec4(u_textColor.rgb, alpha);
}
)";

// The glow reaches out to a distance of 0.25, whose root is 0.5; at 0.36 the root is 0.6 and the
// glow about 0.1 in the effect colour, while alpha is still 0. Taking the larger of the two keeps
// the glyph solid where the glow is below 1.
const char* const labelDistanceFieldGlowFrag = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform vec4 u_effectColor;
uniform vec4 u_textColor;
void main()
{
    float distance = texture2D(ENG_Texture0, v_texCoord).a;
    float alpha = smoothstep(0.46, 0.54, distance);
    float glow = smoothstep(0.5, 1.0, sqrt(distance));
    vec4 color = u_effectColor * (1.0 - alpha) + u_textColor * alpha;
    gl_FragColor = v_fragmentColor * vec4(color.rgb, max(alpha, glow) * color.a);
}
)";

// Grey is taken after the vertex colour, so a tint changes the brightness. The weights add up to
// 1, which keeps white at white; pure red becomes 0.2126.
const char* const grayFrag = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main()
{
    vec4 c = v_fragmentColor * texture2D(ENG_Texture0, v_texCoord);
    float grey = 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
    gl_FragColor = vec4(grey, grey, grey, c.a);
}
)";

// Only the texture's alpha is read, as coverage: at half coverage an opaque white text gives alpha
// 0.5 with its colour still full.
const char* const labelNormalFrag = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform vec4 u_textColor;
void main()
{
    gl_FragColor = v_fragmentColor * vec4(u_textColor.rgb, u_textColor.a * texture2D(ENG_Texture0, v_texCoord).a);
}
)";

// The glyph's coverage is in alpha, its outline's in red; the label draws
// the text (0), the outline (1) or the shadow (other) with this program.
const char* const labelOutlineFrag = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform vec4 u_effectColor;
uniform vec4 u_textColor;
uniform int u_effectType;
void main()
{
    vec4 texel = texture2D(ENG_Texture0, v_texCoord);
    float fontAlpha = texel.a;
    float outlineAlpha = texel.r;
    if (u_effectType == 0)
        gl_FragColor = v_fragmentColor * vec4(u_textColor.rgb, u_textColor.a * fontAlpha);
    else if (u_effectType == 1)
        gl_FragColor = v_fragmentColor * vec4(u_effectColor.rgb, u_effectColor.a * outlineAlpha * (1.0 - fontAlpha));
    else
        gl_FragColor = v_fragmentColor * vec4(u_effectColor.rgb, u_effectColor.a * outlineAlpha);
}
)";

const char* const cameraClearFrag = R"(
varying vec2 v_texCoord;
varying vec3 v_color;
void main()
{
    gl_FragColor = vec4(v_color, 1.0);
}
)";

// Colour from the first texture, alpha from the red of the second.
#define ETC1_TEXEL \
    "varying vec4 v_fragmentColor;\n" \
    "varying vec2 v_texCoord;\n" \
    "vec4 etc1Texel()\n" \
    "{\n" \
    "    vec4 texel = vec4(texture2D(ENG_Texture0, v_texCoord).rgb, texture2D(ENG_Texture1, v_texCoord).r);\n" \
    "    texel.rgb *= texel.a;\n" \
    "    return texel;\n" \
    "}\n"

// The ETC1 format has no alpha channel, hence the second texture, which must share the first one's
// layout because both are read at v_texCoord. The texel is premultiplied: 0.8 at alpha 0.5 becomes
// 0.4.
const char* const etc1Frag = ETC1_TEXEL R"(
void main()
{
    gl_FragColor = v_fragmentColor * etc1Texel();
}
)";

// The weighted sum is linear, so premultiplied colour gives premultiplied grey: a texel of 0.8 at
// alpha 0.5 ends as 0.4 under white.
const char* const etc1GrayFrag = ETC1_TEXEL R"(
void main()
{
    vec4 texel = etc1Texel();
    vec4 c = v_fragmentColor * texel;
    float grey = 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
    gl_FragColor = vec4(grey, grey, grey, texel.a);
}
)";

// ------------------------------------------------------------------ 3D

const char* const position3DVert = R"(
attribute vec4 a_position;
void main()
{
    gl_Position = ENG_MVPMatrix * a_position;
}
)";

const char* const position3DFrag = R"(
uniform vec4 u_color;
void main()
{
    gl_FragColor = u_color;
}
)";

// v is turned over, so 0.25 samples at 0.75; mesh data already flipped when loaded would come out
// upside down.
const char* const positionTexture3DVert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
varying vec2 v_texCoord;
void main()
{
    gl_Position = ENG_MVPMatrix * a_position;
    v_texCoord = vec2(a_texCoord.x, 1.0 - a_texCoord.y);
}
)";

const char* const positionTexture3DFrag = R"(
uniform vec4 u_color;
varying vec2 v_texCoord;
void main()
{
    gl_FragColor = texture2D(ENG_Texture0, v_texCoord) * u_color;
}
)";

// Up to four joints per vertex; each joint is a 3 x 4 matrix stored as three
// rows in the palette.
#define SKINNING_FUNCTIONS \
    "const int JOINT_COUNT = 60;\n" \
    "attribute vec4 a_blendWeight;\n" \
    "attribute vec4 a_blendIndex;\n" \
    "uniform vec4 u_matrixPalette[JOINT_COUNT * 3];\n" \
    "\n" \
    "void addJoint(float joint, float weight, inout vec4 row0, inout vec4 row1, inout vec4 row2)\n" \
    "{\n" \
    "    int first = int(joint) * 3;\n" \
    "    row0 += u_matrixPalette[first] * weight;\n" \
    "    row1 += u_matrixPalette[first + 1] * weight;\n" \
    "    row2 += u_matrixPalette[first + 2] * weight;\n" \
    "}\n" \
    "\n" \
    "void skinRows(out vec4 row0, out vec4 row1, out vec4 row2)\n" \
    "{\n" \
    "    row0 = vec4(0.0);\n" \
    "    row1 = vec4(0.0);\n" \
    "    row2 = vec4(0.0);\n" \
    "    addJoint(a_blendIndex.x, a_blendWeight.x, row0, row1, row2);\n" \
    "    addJoint(a_blendIndex.y, a_blendWeight.y, row0, row1, row2);\n" \
    "    addJoint(a_blendIndex.z, a_blendWeight.z, row0, row1, row2);\n" \
    "    addJoint(a_blendIndex.w, a_blendWeight.w, row0, row1, row2);\n" \
    "}\n" \
    "\n" \
    "vec4 skinPoint(vec4 p, vec4 row0, vec4 row1, vec4 row2)\n" \
    "{\n" \
    "    return vec4(dot(p, row0), dot(p, row1), dot(p, row2), p.w);\n" \
    "}\n" \
    "\n" \
    "vec3 skinDirection(vec3 d, vec4 row0, vec4 row1, vec4 row2)\n" \
    "{\n" \
    "    return vec3(dot(d, row0.xyz), dot(d, row1.xyz), dot(d, row2.xyz));\n" \
    "}\n"

// The joints are blended row by row, then the point is transformed once; joint 5 uses palette rows
// 15 to 17. Weights should add up to 1: at 0.75 a point would shrink towards the origin, since w
// is kept. All four joints are read even at weight 0, so an unused slot still needs an index from
// 0 to 59.
const char* const skinPositionTexture3DVert = SKINNING_FUNCTIONS R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
varying vec2 v_texCoord;
void main()
{
    vec4 row0;
    vec4 row1;
    vec4 row2;
    skinRows(row0, row1, row2);
    gl_Position = ENG_MVPMatrix * skinPoint(a_position, row0, row1, row2);
    v_texCoord = vec2(a_texCoord.x, 1.0 - a_texCoord.y);
}
)";

// Lit programs: light positions and directions are given in view space; a
// light kind whose maximum is 0 drops out.
#define LIGHT_UNIFORMS \
    "#if MAX_DIRECTIONAL_LIGHT_NUM\n" \
    "uniform vec3 u_dirLightColor[MAX_DIRECTIONAL_LIGHT_NUM];\n" \
    "uniform vec3 u_dirLightDirection[MAX_DIRECTIONAL_LIGHT_NUM];\n" \
    "#endif\n" \
    "#if MAX_POINT_LIGHT_NUM\n" \
    "uniform vec3 u_pointLightColor[MAX_POINT_LIGHT_NUM];\n" \
    "uniform vec3 u_pointLightPosition[MAX_POINT_LIGHT_NUM];\n" \
    "uniform float u_pointLightRangeInverse[MAX_POINT_LIGHT_NUM];\n" \
    "#endif\n" \
    "#if MAX_SPOT_LIGHT_NUM\n" \
    "uniform vec3 u_spotLightColor[MAX_SPOT_LIGHT_NUM];\n" \
    "uniform vec3 u_spotLightPosition[MAX_SPOT_LIGHT_NUM];\n" \
    "uniform vec3 u_spotLightDirection[MAX_SPOT_LIGHT_NUM];\n" \
    "uniform float u_spotLightInnerCos[MAX_SPOT_LIGHT_NUM];\n" \
    "uniform float u_spotLightOuterCos[MAX_SPOT_LIGHT_NUM];\n" \
    "uniform float u_spotLightRangeInverse[MAX_SPOT_LIGHT_NUM];\n" \
    "#endif\n" \
    "uniform vec3 u_ambientLightColor;\n"

// Both stages of a lit program include this. USE_NORMAL_MAPPING has to be defined for both or
// neither: a fragment text that reads v_tangent does not link with a vertex text that lacks it.
#define LIT_VARYINGS \
    "varying vec3 v_viewPosition;\n" \
    "varying vec3 v_normal;\n" \
    "varying vec2 v_texCoord;\n" \
    "#ifdef USE_NORMAL_MAPPING\n" \
    "varying vec3 v_tangent;\n" \
    "varying vec3 v_binormal;\n" \
    "#endif\n"

// Tangent and binormal are declared only for normal mapping, so meshes without them can use the
// texts when it is off.
#define LIT_VERTEX_INPUTS \
    "attribute vec4 a_position;\n" \
    "attribute vec3 a_normal;\n" \
    "attribute vec2 a_texCoord;\n" \
    "#ifdef USE_NORMAL_MAPPING\n" \
    "attribute vec3 a_tangent;\n" \
    "attribute vec3 a_binormal;\n" \
    "#endif\n"

// The position goes by way of view space because the lights are given there, and the normal must
// end in the same space. Setting w back to 1 assumes an affine model-view matrix. The mesh has no
// texture coordinates, so v_texCoord gets a fixed value.
const char* const positionNormal3DVert = LIT_VARYINGS R"(
attribute vec4 a_position;
attribute vec3 a_normal;
void main()
{
    v_viewPosition = (ENG_MVMatrix * a_position).xyz;
    v_normal = ENG_NormalMatrix * a_normal;
    v_texCoord = vec2(0.0);
    gl_Position = ENG_PMatrix * vec4(v_viewPosition, 1.0);
}
)";

// Tangent, binormal and normal take the same matrix, so that they stay one frame in view space.
// Interpolation would change their lengths again, so normalizing is left to the fragment text.
const char* const positionNormalTexture3DVert = LIT_VARYINGS LIT_VERTEX_INPUTS R"(
void main()
{
    v_viewPosition = (ENG_MVMatrix * a_position).xyz;
    v_normal = ENG_NormalMatrix * a_normal;
#ifdef USE_NORMAL_MAPPING
    v_tangent = ENG_NormalMatrix * a_tangent;
    v_binormal = ENG_NormalMatrix * a_binormal;
#endif
    v_texCoord = vec2(a_texCoord.x, 1.0 - a_texCoord.y);
    gl_Position = ENG_PMatrix * vec4(v_viewPosition, 1.0);
}
)";

// Skinning comes before the model-view matrix, and the blended rows serve position and directions
// alike. Directions leave out the fourth column: a joint shifted by 10 along x moves the point by
// 10 but leaves the normal alone.
const char* const skinPositionNormalTexture3DVert = SKINNING_FUNCTIONS LIT_VARYINGS LIT_VERTEX_INPUTS R"(
void main()
{
    vec4 row0;
    vec4 row1;
    vec4 row2;
    skinRows(row0, row1, row2);
    v_viewPosition = (ENG_MVMatrix * skinPoint(a_position, row0, row1, row2)).xyz;
    v_normal = ENG_NormalMatrix * skinDirection(a_normal, row0, row1, row2);
#ifdef USE_NORMAL_MAPPING
    v_tangent = ENG_NormalMatrix * skinDirection(a_tangent, row0, row1, row2);
    v_binormal = ENG_NormalMatrix * skinDirection(a_binormal, row0, row1, row2);
#endif
    v_texCoord = vec2(a_texCoord.x, 1.0 - a_texCoord.y);
    gl_Position = ENG_PMatrix * vec4(v_viewPosition, 1.0);
}
)";

// Adds up the light at a point; the normal must have length 1 and share view space with the
// position. Dot products are held at 0, so a light behind the surface takes nothing away. Fading
// is linear: a range of 200 is given as 0.005 and leaves 0.75 at distance 50, nothing from 200 on.
// A spot's outer cosine must be below its inner one, as smoothstep is undefined otherwise; with
// 0.8 and 0.9, a cosine of 0.85 gives half.
#define LIGHTING_FUNCTION \
    "vec3 lighting(vec3 normal, vec3 position)\n" \
    "{\n" \
    "    vec3 total = u_ambientLightColor;\n" \
    "#if MAX_DIRECTIONAL_LIGHT_NUM\n" \
    "    for (int i = 0; i < MAX_DIRECTIONAL_LIGHT_NUM; ++i)\n" \
    "        total += u_dirLightColor[i] * max(dot(normal, -normalize(u_dirLightDirection[i])), 0.0);\n" \
    "#endif\n" \
    "#if MAX_POINT_LIGHT_NUM\n" \
    "    for (int i = 0; i < MAX_POINT_LIGHT_NUM; ++i) {\n" \
    "        vec3 toLight = u_pointLightPosition[i] - position;\n" \
    "        float fade = clamp(1.0 - length(toLight) * u_pointLightRangeInverse[i], 0.0, 1.0);\n" \
    "        total += u_pointLightColor[i] * max(dot(normal, normalize(toLight)), 0.0) * fade;\n" \
    "    }\n" \
    "#endif\n" \
    "#if MAX_SPOT_LIGHT_NUM\n" \
    "    for (int i = 0; i < MAX_SPOT_LIGHT_NUM; ++i) {\n" \
    "        vec3 toLight = u_spotLightPosition[i] - position;\n" \
    "        vec3 direction = normalize(toLight);\n" \
    "        float fade = clamp(1.0 - length(toLight) * u_spotLightRangeInverse[i], 0.0, 1.0);\n" \
    "        float cone = smoothstep(u_spotLightOuterCos[i], u_spotLightInnerCos[i],\n" \
    "                                dot(direction, -normalize(u_spotLightDirection[i])));\n" \
    "        total += u_spotLightColor[i] * max(dot(normal, direction), 0.0) * fade * cone;\n" \
    "    }\n" \
    "#endif\n" \
    "    return total;\n" \
    "}\n"

// lighting() reads the uniforms, so their macro comes first. The 1.0 beside the light leaves
// u_color's alpha alone.
const char* const positionNormal3DFrag = LIGHT_UNIFORMS LIT_VARYINGS LIGHTING_FUNCTION R"(
uniform vec4 u_color;
void main()
{
    gl_FragColor = u_color * vec4(lighting(normalize(v_normal), v_viewPosition), 1.0);
}
)";

// A normal map stores -1 to 1 as 0 to 1, so (0.5, 0.5, 1) unpacks to (0, 0, 1), the surface's own
// normal. The matrix has tangent, binormal and normal as its columns and so carries the map's
// vector into view space, where the lights are.
const char* const positionNormalTexture3DFrag = LIGHT_UNIFORMS LIT_VARYINGS LIGHTING_FUNCTION R"(
uniform vec4 u_color;
#ifdef USE_NORMAL_MAPPING
uniform sampler2D u_normalTexture;
#endif
void main()
{
#ifdef USE_NORMAL_MAPPING
    vec3 bump = texture2D(u_normalTexture, v_texCoord).xyz * 2.0 - 1.0;
    vec3 normal = normalize(mat3(normalize(v_tangent), normalize(v_binormal), normalize(v_normal)) * bump);
#else
    vec3 normal = normalize(v_normal);
#endif
    vec4 texel = texture2D(ENG_Texture0, v_texCoord);
    gl_FragColor = u_color * texel * vec4(lighting(normal, v_viewPosition), 1.0);
}
)";

// Unlike the mesh texts it leaves v as it is. The colour goes out as v_color, so textureColorFrag
// does not fit.
const char* const particleTexture3DVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
varying vec4 v_color;
varying vec2 v_texCoord;
void main()
{
    v_color = a_color;
    v_texCoord = a_texCoord;
    gl_Position = ENG_MVPMatrix * a_position;
}
)";

// The vertex colour can vary within a draw, u_color cannot; alpha 0.5 in both leaves a quarter of
// the texel's.
const char* const particleTexture3DFrag = R"(
uniform vec4 u_color;
varying vec4 v_color;
varying vec2 v_texCoord;
void main()
{
    gl_FragColor = texture2D(ENG_Texture0, v_texCoord) * v_color * u_color;
}
)";

const char* const particleColor3DVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
varying vec4 v_color;
void main()
{
    v_color = a_color;
    gl_Position = ENG_MVPMatrix * a_position;
}
)";

const char* const particleColor3DFrag = R"(
uniform vec4 u_color;
varying vec4 v_color;
void main()
{
    gl_FragColor = v_color * u_color;
}
)";

// The box is drawn at the far plane around the eye.
const char* const skybox3DVert = R"(
attribute vec4 a_position;
varying vec3 v_direction;
void main()
{
    v_direction = a_position.xyz;
    vec4 position = ENG_MVPMatrix * a_position;
    gl_Position = position.xyww;
}
)";

// A cube map lookup depends only on the vector's direction, so (2, 1, 0) and (4, 2, 0) hit the
// same texel and nothing is normalized. The vertex text puts w into z, which makes the depth 1;
// over a depth buffer cleared to 1, the test has to accept equal values, as GL_LEQUAL does.
const char* const skybox3DFrag = R"(
uniform samplerCube u_environment;
uniform vec4 u_color;
varying vec3 v_direction;
void main()
{
    gl_FragColor = textureCube(u_environment, v_direction) * u_color;
}
)";

// Four detail textures mixed by the channels of an alpha map, lit by one
// directional light.
const char* const terrain3DVert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec3 a_normal;
varying vec2 v_texCoord;
varying vec3 v_normal;
void main()
{
    gl_Position = ENG_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
    v_normal = a_normal;
}
)";

// The weights should add up to 1, as the sum is not normalized; (0.5, 0.5, 0, 0) mixes the first
// two textures evenly. A detail size of 32 repeats a texture 32 times across the map, which needs
// repeat wrapping. The normal arrives untransformed, so the light direction must be in model space
// too.
const char* const terrain3DFrag = R"(
uniform sampler2D u_alphaMap;
uniform sampler2D u_detail0;
uniform sampler2D u_detail1;
uniform sampler2D u_detail2;
uniform sampler2D u_detail3;
uniform vec4 u_detailSize;
uniform vec3 u_lightDirection;
varying vec2 v_texCoord;
varying vec3 v_normal;
void main()
{
    vec4 weights = texture2D(u_alphaMap, v_texCoord);
    vec4 color = texture2D(u_detail0, v_texCoord * u_detailSize.x) * weights.r +
                 texture2D(u_detail1, v_texCoord * u_detailSize.y) * weights.g +
                 texture2D(u_detail2, v_texCoord * u_detailSize.z) * weights.b +
                 texture2D(u_detail3, v_texCoord * u_detailSize.w) * weights.a;
    float light = max(dot(normalize(v_normal), -normalize(u_lightDirection)), 0.0);
    gl_FragColor = vec4(color.rgb * light, 1.0);
}
)";

}  // namespace shaders
}  // namespace engine
