/*
 * Turns sheet descriptions, given as dictionaries in formats 0 to 3, into named sprite frames and
 * finds them again by name or alias. Each described frame goes through readFrame, which collects
 * typed values with a SheetReader, and then checkFrame, which tests them against each other and
 * the texture. Sprite frames are created only in a second pass, once the whole sheet has passed,
 * so a refused sheet leaves the cache as it was. The shared cache holds one reference to each
 * frame until it is destroyed.
 */
#include "engine/scene/SpriteFrameCache.h"

#include "engine/core/DirectorServices.h"
#include "engine/core/FileUtils.h"
#include "engine/core/GeometryText.h"
#include "engine/core/Image.h"
#include "engine/core/Log.h"
#include "engine/core/NinePatchImageParser.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/renderer/Vertex.h"
#include "engine/scene/SpriteFrame.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace engine {

namespace {

SpriteFrameCache* s_sharedSpriteFrameCache = nullptr;

// One frame of a sheet as its description gives it, in pixels.
struct SheetFrame {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
    // Further names under which the frame can be looked up; only format 3 fills them.
    std::vector<std::string> aliases;
    bool hasAnchor = false;
    Vec2 anchor;
    // Format 3 polygons: vertex and texture coordinate pairs, and the
    // vertex indices of the triangles.
    std::vector<int> vertices;
    // Positions in the sheet in pixels, one pair for each vertex pair above; makePolygon turns
    // them into fractions of the sheet size.
    std::vector<int> verticesUV;
    std::vector<int> triangles;
};

// Reads a sheet's description and says what is wrong with it: the first
// fault makes the whole sheet unusable.
class SheetReader {
public:
    // Both arguments are kept as references, so the dictionary and the name must outlive the
    // reader.
    SheetReader(const ValueMap& frame, const std::string& name) : m_frame(frame), m_name(name) {}

    // The message doubles as the flag: an empty one means no fault so far.
    bool failed() const { return !m_error.empty(); }
    const std::string& error() const { return m_error; }

    // A number (or a text that is one), finite.
    float number(const char* key)
    {
        // When find gives nothing it has already recorded or kept a fault, so the 0 returned is a
        // filler. Callers ask failed() before relying on values.
        const Value* value = find(key);
        if (!value)
            return 0;
        double result = 0;
        switch (value->getType()) {
        case Value::Type::BYTE:
        case Value::Type::INTEGER:
        case Value::Type::UNSIGNED:
        case Value::Type::FLOAT:
        case Value::Type::DOUBLE:
            result = value->asDouble();
            break;
        case Value::Type::STRING: {
            const std::string text = value->asString();
            char* end = nullptr;
            // strtod reports a range error through errno but does not clear it on success, so an
            // old error would be taken for a new one.
            errno = 0;
            result = std::strtod(text.c_str(), &end);
            // The empty text needs its own test, since strtod then returns 0 with end at the
            // terminator, as after a full match. A text such as "12px" stops at the p and is
            // refused.
            if (text.empty() || *end != '\0' || errno != 0)
                return fail(key, "is not a number"), 0.0f;
            break;
        }
        default:
            return fail(key, "is not a number"), 0.0f;
        }
        // strtod also accepts "nan" and "inf", and a double such as 1e39 exceeds the largest
        // float, about 3.4e38. Both have to be caught before the cast.
        if (!std::isfinite(result) || std::fabs(result) > double(std::numeric_limits<float>::max()))
            return fail(key, "is out of range"), 0.0f;
        return float(result);
    }

    // Strict about the type: the text "true" or the number 1 is a fault, unlike number, which
    // accepts texts.
    bool boolean(const char* key)
    {
        const Value* value = find(key);
        if (!value)
            return false;
        if (value->getType() != Value::Type::BOOLEAN)
            return fail(key, "is not true or false"), false;
        return value->asBool();
    }

    Vec2 point(const char* key)
    {
        const std::string* text = string(key);
        return text ? finite(key, PointFromString(*text)) : Vec2::ZERO;
    }

    // Both sides must be above 0. The rect method makes no such demand and leaves that to
    // checkFrame.
    Size size(const char* key)
    {
        const std::string* text = string(key);
        if (!text)
            return Size::ZERO;
        const Size size(finite(key, Vec2(SizeFromString(*text))));
        if (!failed() && (size.width <= 0 || size.height <= 0))
            fail(key, "is not a size");
        return size;
    }

    Rect rect(const char* key)
    {
        const std::string* text = string(key);
        if (!text)
            return Rect::ZERO;
        const Rect rect = RectFromString(*text);
        finite(key, rect.origin);
        finite(key, Vec2(rect.size));
        return rect;
    }

    // Decimal integers separated by single spaces.
    std::vector<int> integers(const char* key)
    {
        std::vector<int> numbers;
        const std::string* text = string(key);
        if (!text)
            return numbers;
        size_t start = 0;
        // Each pass takes the piece up to the next space, so "10 20 -5" gives 10, 20 and -5. Two
        // spaces in a row, a space at the end or an empty text produce an empty piece, which is a
        // fault.
        while (!failed()) {
            const size_t space = text->find(' ', start);
            const std::string piece = text->substr(start, space == std::string::npos ? std::string::npos : space - start);
            char* end = nullptr;
            errno = 0;
            const long value = std::strtol(piece.c_str(), &end, 10);
            // Where long is wider than int, the two limits stop a value such as 3000000000 from
            // being cut down by the cast; where they are equally wide, errno reports it.
            if (piece.empty() || *end != '\0' || errno != 0 || value < std::numeric_limits<int>::min() ||
                value > std::numeric_limits<int>::max())
                fail(key, "is not a list of integers");
            else
                numbers.push_back(int(value));
            if (space == std::string::npos)
                break;
            start = space + 1;
        }
        return numbers;
    }

    // After a fault the list may be partly filled, so it counts only while failed() is false.
    std::vector<std::string> texts(const char* key)
    {
        std::vector<std::string> result;
        const Value* value = find(key);
        if (!value)
            return result;
        if (value->getType() != Value::Type::VECTOR)
            return fail(key, "is not a list"), result;
        for (const Value& item : value->asValueVector()) {
            if (item.getType() != Value::Type::STRING)
                return fail(key, "holds something other than names"), result;
            result.push_back(item.asString());
        }
        return result;
    }

    bool has(const char* key) const { return m_frame.count(key) != 0; }

    // Only the first fault is kept; a later one may merely follow from it.
    void fail(const std::string& key, const char* problem)
    {
        if (!failed())
            m_error = "\"" + key + "\" of frame \"" + m_name + "\" " + problem;
    }

    void failFrame(const std::string& problem)
    {
        if (!failed())
            m_error = "frame \"" + m_name + "\" " + problem;
    }

private:
    // Once a fault is recorded, nothing more is looked up, which lets callers read key after key
    // without testing each result. A missing key is itself a fault, so optional keys must be asked
    // for with has first.
    const Value* find(const char* key)
    {
        if (failed())
            return nullptr;
        auto it = m_frame.find(key);
        if (it == m_frame.end()) {
            fail(key, "is missing");
            return nullptr;
        }
        return &it->second;
    }

    // The result points to m_text, which the next call overwrites, so a caller has to finish with
    // one text before reading another.
    const std::string* string(const char* key)
    {
        const Value* value = find(key);
        if (!value)
            return nullptr;
        if (value->getType() != Value::Type::STRING) {
            fail(key, "is not a text");
            return nullptr;
        }
        m_text = value->asString();
        return &m_text;
    }

    // Hands the value back unchanged, even after a fault, so that it can wrap a parsing call.
    Vec2 finite(const char* key, const Vec2& value)
    {
        if (!std::isfinite(value.x) || !std::isfinite(value.y))
            fail(key, "is out of range");
        return value;
    }

    const ValueMap& m_frame;
    const std::string& m_name;
    std::string m_text;
    std::string m_error;
};

// Fills the frame from the keys of its format. It reports nothing itself: after a fault the
// remaining fields hold fillers, and the reader knows why.
void readFrame(SheetReader& reader, int format, SheetFrame& frame)
{
    switch (format) {
    case 0: {
        const float x = reader.number("x");
        const float y = reader.number("y");
        const float width = reader.number("width");
        const float height = reader.number("height");
        frame.rect = Rect(x, y, width, height);
        frame.offset = Vec2(reader.number("offsetX"), reader.number("offsetY"));
        // The sign of an untrimmed size is dropped, so -64 counts as 64.
        frame.originalSize = Size(std::fabs(reader.number("originalWidth")), std::fabs(reader.number("originalHeight")));
        break;
    }
    case 1:
    case 2:
        frame.rect = reader.rect("frame");
        // Format 1 stops at the first operand and may lack "rotated"; format 2 must have it.
        frame.rotated = format == 2 && reader.boolean("rotated");
        frame.offset = reader.point("offset");
        frame.originalSize = reader.size("sourceSize");
        break;
    case 3: {
        const Size spriteSize = reader.size("spriteSize");
        frame.offset = reader.point("spriteOffset");
        frame.originalSize = reader.size("spriteSourceSize");
        const Rect textureRect = reader.rect("textureRect");
        // Only the origin comes from "textureRect". The size is "spriteSize", measured before any
        // turning, which is why checkFrame exchanges the sides of a rotated frame.
        frame.rect = Rect(textureRect.origin.x, textureRect.origin.y, spriteSize.width, spriteSize.height);
        frame.rotated = reader.boolean("textureRotated");
        if (reader.has("aliases"))
            frame.aliases = reader.texts("aliases");
        // The key "vertices" decides for all three: with it the other two are required, without it
        // they are ignored.
        if (reader.has("vertices")) {
            frame.vertices = reader.integers("vertices");
            frame.verticesUV = reader.integers("verticesUV");
            frame.triangles = reader.integers("triangles");
        }
        if (reader.has("anchor")) {
            frame.hasAnchor = true;
            frame.anchor = reader.point("anchor");
        }
        break;
    }
    default:
        break;
    }
}

// The faults that no reading of single keys finds.
void checkFrame(SheetReader& reader, const SheetFrame& frame, const Size& textureSize, const Size& sheetSize)
{
    // After a reading fault the fields may be fillers, and testing them would tell nothing new.
    if (reader.failed())
        return;
    const Rect& r = frame.rect;
    if (r.size.width <= 0 || r.size.height <= 0)
        return reader.failFrame("has no size");
    // A trimmed frame of 30 x 50 fits an untrimmed size of 30 x 60 but not one of 40 x 40.
    if (frame.originalSize.width < r.size.width || frame.originalSize.height < r.size.height)
        return reader.failFrame("is larger than its untrimmed size");
    // A rotated frame lies turned by a quarter in the texture.
    const float wide = frame.rotated ? r.size.height : r.size.width;
    // A rotated 30 x 50 frame covers 50 across and 30 down. At x = 90 in a texture 128 wide it
    // reaches 140 and is refused, though unrotated it would end at 120.
    const float high = frame.rotated ? r.size.width : r.size.height;
    if (r.origin.x < 0 || r.origin.y < 0 || r.origin.x + wide > textureSize.width ||
        r.origin.y + high > textureSize.height)
        return reader.failFrame("lies outside its texture");

    if (frame.vertices.empty())
        return;
    const size_t vertexCount = frame.vertices.size() / 2;
    // Coordinates come as x and y in turn, so 8 numbers make 4 vertices, and each position needs
    // one texture coordinate.
    if (frame.vertices.size() % 2 != 0 || frame.verticesUV.size() != frame.vertices.size())
        return reader.failFrame("has vertices and texture coordinates that do not pair up");
    // makePolygon stores indices as unsigned short. With a largest value of 65535, counted from 0,
    // that reaches 65536 vertices.
    if (vertexCount > std::numeric_limits<unsigned short>::max() + size_t(1))
        return reader.failFrame("has too many vertices");
    if (frame.triangles.empty() || frame.triangles.size() % 3 != 0)
        return reader.failFrame("has triangles that are not three indices each");
    // makePolygon casts these indices without a test of its own, so any that would point past the
    // vertex array must be stopped here.
    for (int index : frame.triangles) {
        if (index < 0 || size_t(index) >= vertexCount)
            return reader.failFrame("has a triangle with a vertex it does not have");
    }
    // The sheet size is the divisor for the texture coordinates. It is optional in the metadata,
    // so a polygon has to insist on it.
    if (sheetSize.width <= 0 || sheetSize.height <= 0)
        return reader.failFrame("has a polygon but the sheet has no size");
    // The far edge itself is allowed: a coordinate equal to the sheet's width becomes exactly 1.
    for (size_t i = 0; i < frame.verticesUV.size(); i += 2) {
        if (frame.verticesUV[i] < 0 || float(frame.verticesUV[i]) > sheetSize.width || frame.verticesUV[i + 1] < 0 ||
            float(frame.verticesUV[i + 1]) > sheetSize.height)
            return reader.failFrame("has a polygon outside its texture");
    }
}

// Builds the triangles from numbers that checkFrame has accepted; it repeats none of those tests
// and needs a scale other than 0.
PolygonInfo makePolygon(const SheetFrame& frame, const Size& sheetSize, float scale)
{
    const size_t vertexCount = frame.vertices.size() / 2;
    auto* vertices = new Vertex[vertexCount];
    for (size_t i = 0; i < vertexCount; ++i) {
        const float x = float(frame.vertices[2 * i]);
        const float y = float(frame.vertices[2 * i + 1]);
        // Turns y over, as the description counts it from the top edge: with an untrimmed height
        // of 100, y = 30 and a scale of 2, the result is (100 - 30) / 2 = 35 points.
        vertices[i].vertices = Vec3(x / scale, (frame.originalSize.height - y) / scale, 0);
        vertices[i].colors = Color4B(255, 255, 255, 255);
        // Pixel 256 in a sheet 512 wide becomes 0.5. The scale factor plays no part, since both
        // numbers are pixels.
        vertices[i].texCoords.u = float(frame.verticesUV[2 * i]) / sheetSize.width;
        vertices[i].texCoords.v = float(frame.verticesUV[2 * i + 1]) / sheetSize.height;
    }
    auto* indices = new unsigned short[frame.triangles.size()];
    for (size_t i = 0; i < frame.triangles.size(); ++i)
        indices[i] = static_cast<unsigned short>(frame.triangles[i]);
    PolygonInfo polygon;
    polygon.setTriangles(vertices, int(vertexCount), indices, int(frame.triangles.size()));
    polygon.setRect(Rect(0, 0, frame.originalSize.width, frame.originalSize.height));
    return polygon;
}

}  // namespace

// Creates the cache on the first call. The pointer is good until destroyInstance, so it should be
// fetched anew rather than stored.
SpriteFrameCache* SpriteFrameCache::getInstance()
{
    if (!s_sharedSpriteFrameCache)
        s_sharedSpriteFrameCache = new SpriteFrameCache();
    return s_sharedSpriteFrameCache;
}

// Gives up the cache's reference and clears the pointer, so that the next getInstance starts with
// an empty cache. Without a cache it does nothing.
void SpriteFrameCache::destroyInstance()
{
    if (s_sharedSpriteFrameCache) {
        s_sharedSpriteFrameCache->release();
        s_sharedSpriteFrameCache = nullptr;
    }
}

SpriteFrameCache::SpriteFrameCache()
{
    m_spriteFrames.reserve(20);
    m_spriteFramesAliases.reserve(20);
}

SpriteFrameCache::~SpriteFrameCache()
{
    // Gives back the reference that was taken when each frame entered the map. Aliases are plain
    // names and own nothing.
    for (auto& entry : m_spriteFrames)
        entry.second->release();
}

// Parses the description from memory; the outcome is then judged by addSpriteFramesWithDictionary,
// including the refusal of a null texture.
bool SpriteFrameCache::addSpriteFramesWithFileContent(const std::string& plistContent, Texture2D* texture)
{
    FileUtils* files = FileUtils::getInstance();
    if (!files)
        return false;
    const ValueMap dictionary = files->getValueMapFromData(plistContent.data(), int(plistContent.size()));
    return addSpriteFramesWithDictionary(dictionary, texture);
}

// Returns true when the whole sheet was accepted, even if each of its names was already present
// and nothing was added.
bool SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& dictionary, Texture2D* texture)
{
    if (!texture) {
        log("sprite frames: a sheet without a texture is refused");
        return false;
    }
    auto framesEntry = dictionary.find("frames");
    if (framesEntry == dictionary.end() || framesEntry->second.getType() != Value::Type::MAP) {
        log("sprite frames: a sheet without \"frames\" is refused");
        return false;
    }
    const ValueMap& framesDict = framesEntry->second.asValueMap();

    // A sheet without "metadata" is read as format 0; once there is metadata, it must name the
    // format.
    int format = 0;
    Size sheetSize;
    auto metadataEntry = dictionary.find("metadata");
    if (metadataEntry != dictionary.end()) {
        if (metadataEntry->second.getType() != Value::Type::MAP) {
            log("sprite frames: a sheet whose \"metadata\" is not a dictionary is refused");
            return false;
        }
        const ValueMap& metadata = metadataEntry->second.asValueMap();
        auto formatEntry = metadata.find("format");
        const Value::Type formatType = formatEntry != metadata.end() ? formatEntry->second.getType() : Value::Type::NONE;
        if (formatType != Value::Type::INTEGER && formatType != Value::Type::UNSIGNED) {
            log("sprite frames: a sheet without an integer \"format\" is refused");
            return false;
        }
        format = formatEntry->second.asInt();
        // The size may be absent, but if given it must equal the texture's pixel size exactly.
        auto sizeEntry = metadata.find("size");
        if (sizeEntry != metadata.end()) {
            sheetSize = SizeFromString(sizeEntry->second.asString());
            // Rectangles and texture coordinates are pixels of this size.
            if (sheetSize.width != float(texture->getPixelsWide()) ||
                sheetSize.height != float(texture->getPixelsHigh())) {
                log("sprite frames: a sheet of size \"%s\" for a texture of %d x %d is refused",
                    sizeEntry->second.asString().c_str(), texture->getPixelsWide(), texture->getPixelsHigh());
                return false;
            }
        }
    }
    if (format < 0 || format > 3) {
        log("sprite frames: a sheet of format %d is refused", format);
        return false;
    }

    const Size textureSize(float(texture->getPixelsWide()), float(texture->getPixelsHigh()));
    std::vector<SheetFrame> frames;
    frames.reserve(framesDict.size());
    // First pass: reads and checks each frame without touching the cache, so returning at a fault
    // leaves nothing half added.
    for (const auto& entry : framesDict) {
        SheetFrame frame;
        frame.name = entry.first;
        SheetReader reader(entry.second.asValueMap(), frame.name);
        if (entry.first.empty())
            reader.failFrame("has no name");
        else if (entry.second.getType() != Value::Type::MAP)
            reader.failFrame("is not a dictionary");
        else
            readFrame(reader, format, frame);
        checkFrame(reader, frame, textureSize, sheetSize);
        if (reader.failed()) {
            log("sprite frames: sheet refused: %s", reader.error().c_str());
            return false;
        }
        // The frame is moved away only now because the reader refers to its name until its last
        // use above.
        frames.push_back(std::move(frame));
    }

    const float scale = getDirectorServices() ? getDirectorServices()->getContentScaleFactor() : 1.0f;
    Image* sheetImage = nullptr;
    bool sheetImageTried = false;
    for (const SheetFrame& frame : frames) {
        // A name already in the cache keeps its frame, and the new one is skipped whole, aliases
        // included.
        if (m_spriteFrames.count(frame.name) != 0)
            continue;
        // An alias that is already known is redirected to this frame.
        for (const std::string& alias : frame.aliases)
            m_spriteFramesAliases[alias] = frame.name;
        SpriteFrame* spriteFrame =
            SpriteFrame::createWithTexture(texture, frame.rect, frame.rotated, frame.offset, frame.originalSize);
        if (!frame.vertices.empty())
            spriteFrame->setPolygonInfo(makePolygon(frame, sheetSize, scale));
        if (frame.hasAnchor)
            spriteFrame->setAnchorPoint(frame.anchor);

        if (NinePatchImageParser::isNinePatchImage(frame.name)) {
            // The sheet's picture is decoded once, for its marker pixels.
            if (!sheetImageTried) {
                // Set before the attempt, so a picture that cannot be loaded is not tried again
                // for each further nine-patch frame.
                sheetImageTried = true;
                TextureCache* textures = TextureCache::getInstance();
                const std::string path = textures ? textures->getTextureFilePath(texture) : std::string();
                sheetImage = new Image;
                if (path.empty() || !sheetImage->initWithImageFile(path)) {
                    sheetImage->release();
                    sheetImage = nullptr;
                }
            }
            // Without the picture the frame still enters the cache, only with no cap inset
            // registered at the texture.
            if (sheetImage) {
                NinePatchImageParser parser(sheetImage, frame.rect, frame.rotated);
                texture->addSpriteFrameCapInset(spriteFrame, parser.parseCapInset());
            }
        }

        // createWithTexture returns an autoreleased frame, so the cache needs a reference of its
        // own to keep it; the destructor gives it back.
        spriteFrame->retain();
        m_spriteFrames.emplace(frame.name, spriteFrame);
    }
    if (sheetImage)
        sheetImage->release();
    return true;
}

// A frame's own name wins over an equal alias, and an alias is followed for one step only. The
// result is the cache's pointer with no reference added, so a caller that keeps it beyond the
// cache must retain it.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const
{
    auto it = m_spriteFrames.find(name);
    if (it != m_spriteFrames.end())
        return it->second;
    auto alias = m_spriteFramesAliases.find(name);
    if (alias != m_spriteFramesAliases.end() && !alias->second.empty()) {
        it = m_spriteFrames.find(alias->second);
        if (it != m_spriteFrames.end())
            return it->second;
    }
    return nullptr;
}

}  // namespace engine
