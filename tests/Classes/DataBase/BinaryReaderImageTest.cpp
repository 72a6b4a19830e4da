/*
 * Checks that an image counts as loaded only when its bytes were decoded in full, against a cut
 * picture, plain text, an image given no data and a null pointer.
 */
#include "Classes/DataBase/BinaryReader.h"

#include "engine/core/Image.h"
#include "support/PictureBytes.h"

#include <gtest/gtest.h>

namespace {

// The image of the bytes, decoded or not.
engine::Image* imageOf(const Bytes& bytes)
{
    auto* image = new engine::Image();
    image->initWithImageData(bytes.data(), ptrdiff_t(bytes.size()));
    return image;
}

TEST(BinaryReaderImage, OnlyADecodedPictureIsLoaded)
{
    PngPicture png;
    png.width = 2;
    png.height = 2;
    png.rows.assign(12, 100);
    const Bytes picture = pngBytes(png);

    engine::Image* decoded = imageOf(picture);
    EXPECT_TRUE(BinaryReader::IsImageLoaded(decoded));
    // The header of a picture is not yet a picture.
    engine::Image* cut = imageOf(Bytes(picture.begin(), picture.begin() + 40));
    // Forty bytes hold the 8-byte PNG signature, the 25-byte IHDR chunk and 7 bytes more. The
    // format can be told from that, but no pixels decoded, so a known file type does not prove a
    // loaded image.
    EXPECT_EQ(cut->getFileType(), engine::Image::Format::PNG);
    EXPECT_FALSE(BinaryReader::IsImageLoaded(cut));
    engine::Image* text = imageOf(Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'});
    EXPECT_FALSE(BinaryReader::IsImageLoaded(text));
    engine::Image* empty = new engine::Image();
    EXPECT_FALSE(BinaryReader::IsImageLoaded(empty));
    EXPECT_FALSE(BinaryReader::IsImageLoaded(nullptr));
    for (engine::Image* image : {decoded, cut, text, empty})
        image->release();
}

}  // namespace
