/*
 * Builds small GIF files in memory, writes them to a temporary folder and checks how GIFMovie
 * times and composes their frames. A test describes its file as a GifSpec, load turns it into
 * bytes and a movie, and canvasAt sets a time and copies the canvas that belongs to it. The
 * expected colours follow from frame order, transparency and disposal, since each canvas builds on
 * the frames before it. Other cases feed in short, damaged or oversized files and expect either
 * clipped drawing or a refusal with a null movie.
 */
#include "GifBytes.h"

#include "Classes/Gif/GIFMovie.h"
#include "Classes/Gif/GifFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// All four channels are 0, so a pixel that was left undrawn differs from opaque black, whose alpha
// is 255.
constexpr uint32_t kTransparent = 0;
// Packed by the same Bitmap::pixel for all four colours, so the comparisons don't depend on the
// order of the channels in memory.
const uint32_t kRedPixel = Bitmap::pixel(255, 0, 0, 255);
const uint32_t kGreenPixel = Bitmap::pixel(0, 255, 0, 255);
const uint32_t kBluePixel = Bitmap::pixel(0, 0, 255, 255);
const uint32_t kBlackPixel = Bitmap::pixel(0, 0, 0, 255);

class GIFMovieTest : public ::testing::Test {
protected:
    // The counter gives each file a name of its own, so a test that loads several movies doesn't
    // overwrite an earlier file.
    std::string write(const std::string& bytes)
    {
        return folder.write("movie" + std::to_string(++files) + ".gif", bytes);
    }

    // EXPECT is used because an ASSERT can't return from a function that has a result. A null
    // movie therefore reaches the caller, which has to assert again before using it.
    std::unique_ptr<GIFMovie> load(const GifSpec& spec)
    {
        std::unique_ptr<GIFMovie> movie(GIFMovie::create(openBinaryFile(write(gifBytes(spec)))));
        EXPECT_NE(movie, nullptr);
        return movie;
    }

    // The canvas at the time; every pixel, row by row from the top.
    static std::vector<uint32_t> canvasAt(GIFMovie& movie, uint32_t time)
    {
        // The time must be set before the bitmap is asked for, because it selects the frame that
        // the canvas shows.
        movie.setTime(time);
        const Bitmap* canvas = movie.bitmap();
        if (!canvas)
            return {};
        // getSize counts pixels, not bytes: 16 for a 4 x 4 canvas. The copy keeps its values when
        // the movie later moves to another frame.
        return std::vector<uint32_t>(canvas->pixels(), canvas->pixels() + canvas->getSize());
    }

    TempFolder folder;
    int files = 0;
};

// A 4 x 4 screen whose first frame is all red, with blue as the background.
GifSpec redScreen()
{
    GifSpec spec;
    spec.width = 4;
    spec.height = 4;
    // The position in this map is the index given to solidFrame: 0 black, 1 red, 2 green, 3 blue.
    // Tests that add frames rely on this order.
    spec.globalMap = {kBlack, kRed, kGreen, kBlue};
    spec.background = 3;
    // The frame keeps the default delay of 10 hundredths, or 100 ms. With further frames of the
    // same delay, time 150 falls in frame 1 and time 250 in frame 2.
    spec.frames.push_back(solidFrame(0, 0, 4, 4, 1));
    return spec;
}

TEST_F(GIFMovieTest, TheSignatureTestReadsSixBytesAndPutsThePositionBack)
{
    // The test starts at the current position: "xxGIF89a" passes from offset 2, while "GIF89a"
    // from offset 1 has only five bytes left and fails. The three letters after "GIF" may be 89a,
    // 87a or VER, but not 88a.
    const struct {
        std::string bytes;
        long offset;
        bool gif;
    } cases[] = {
        {"GIF89a-rest", 0, true}, {"GIF87a-rest", 0, true}, {"GIFVER-rest", 0, true}, {"GIF88a-rest", 0, false},
        {"GIF89", 0, false},      {"", 0, false},           {"xxGIF89a", 2, true},    {"GIF89a", 1, false},
    };
    for (const auto& c : cases) {
        std::FILE* file = openBinaryFile(write(c.bytes));
        ASSERT_NE(file, nullptr);
        std::fseek(file, c.offset, SEEK_SET);
        EXPECT_EQ(isGifFile(file), c.gif) << c.bytes;
        // The position must come back after a failed or short read too, so that a caller can go on
        // reading from where it stood.
        EXPECT_EQ(std::ftell(file), c.offset) << c.bytes;
        std::fclose(file);
    }
    EXPECT_FALSE(isGifFile(nullptr));
    EXPECT_EQ(openBinaryFile(folder.path("absent.gif")), nullptr);
}

TEST_F(GIFMovieTest, ShortDelaysPlayAtFiftyMilliseconds)
{
    GifSpec spec = redScreen();
    spec.frames.clear();
    // Delays are in hundredths of a second: 0, 3 and 5 give 0, 30 and 50 ms and all play at 50,
    // while 6 gives 60 ms and 100 gives 1000 ms.
    for (int delay : {0, 3, 5, 6, 100}) {
        spec.frames.push_back(solidFrame(0, 0, 4, 4, 1));
        spec.frames.back().delay = delay;
    }
    spec.frames.push_back(solidFrame(0, 0, 4, 4, 1));
    // Without a control block the file holds no delay for this frame, and it gets the same 50 ms.
    spec.frames.back().control = false;
    std::unique_ptr<GIFMovie> movie = load(spec);
    ASSERT_NE(movie, nullptr);

    const uint32_t expected[] = {50, 50, 50, 60, 1000, 50};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(movie->frameDuration(i), expected[i]) << i;
    // 50 + 50 + 50 + 60 + 1000 + 50 = 1260.
    EXPECT_EQ(movie->duration(), 1260u);
    EXPECT_EQ(movie->width(), 4);
    EXPECT_EQ(movie->height(), 4);
}

TEST_F(GIFMovieTest, TheTimePicksTheFrameAndWrapsAtTheDuration)
{
    GifSpec spec = redScreen();
    spec.frames = {solidFrame(0, 0, 4, 4, 1), solidFrame(0, 0, 4, 4, 2), solidFrame(0, 0, 4, 4, 3)};
    std::unique_ptr<GIFMovie> movie = load(spec);
    ASSERT_NE(movie, nullptr);
    ASSERT_EQ(movie->duration(), 300u);

    // A frame still owns the millisecond at which it ends: 100 belongs to frame 0 and 101 to frame
    // 1. Likewise 300, the full duration, stays on frame 2, and only 301 wraps. The steps also run
    // backwards in time, from 300 to 301 wrapped to 1.
    const struct {
        uint32_t time;
        int frame;
        uint32_t pixel;
    } steps[] = {{0, 0, kRedPixel},    {100, 0, kRedPixel}, {101, 1, kGreenPixel},
                 {300, 2, kBluePixel}, {301, 0, kRedPixel}, {250, 2, kBluePixel}};
    for (const auto& step : steps) {
        const std::vector<uint32_t> canvas = canvasAt(*movie, step.time);
        EXPECT_EQ(movie->getCurrentIndex(), step.frame) << step.time;
        ASSERT_EQ(canvas.size(), 16u);
        // Index 5 is the pixel at (1, 1) of the 4-wide canvas.
        EXPECT_EQ(canvas[5], step.pixel) << step.time;
    }
    // Time 301 wrapped to 1.
    movie->setTime(301);
    EXPECT_EQ(movie->currentTime(), 1u);
}

TEST_F(GIFMovieTest, OnlyAChangeOfFrameAsksForANewCanvas)
{
    GifSpec spec = redScreen();
    spec.frames = {solidFrame(0, 0, 4, 4, 1), solidFrame(0, 0, 4, 4, 2)};
    std::unique_ptr<GIFMovie> movie = load(spec);
    ASSERT_NE(movie, nullptr);

    // The first call answers true although the time stays 0, because no frame has been shown yet.
    EXPECT_TRUE(movie->setTime(0));
    ASSERT_NE(movie->bitmap(), nullptr);
    EXPECT_FALSE(movie->appendTime(50));
    EXPECT_FALSE(movie->setTime(50));
    // The time is now 50 + 50 = 100, the last millisecond of frame 0, so one more is needed to
    // change the frame.
    EXPECT_FALSE(movie->appendTime(50));
    EXPECT_TRUE(movie->appendTime(1));
    EXPECT_EQ(movie->currentTime(), 101u);
    EXPECT_EQ(movie->bitmap()->pixels()[0], kGreenPixel);
    EXPECT_EQ(movie->getLastDrawnIndex(), 1);
}

TEST_F(GIFMovieTest, AnOpaqueFirstFrameMakesTheBackgroundTheFillAndTransparencyKeepsWhatIsUnder)
{
    GifSpec spec = redScreen();
    // Frame 1: green with a transparent hole at (1, 1).
    GifFrameSpec hole = solidFrame(0, 0, 2, 2, 2);
    // Pixel 3 of a 2 x 2 frame is (1, 1). Its index 0 is black in the map, so without the
    // transparent index on the next line the hole would be drawn black.
    hole.pixels[3] = 0;
    hole.transparent = 0;
    spec.frames.push_back(hole);
    std::unique_ptr<GIFMovie> movie = load(spec);
    ASSERT_NE(movie, nullptr);

    const std::vector<uint32_t> canvas = canvasAt(*movie, 101);
    ASSERT_EQ(canvas.size(), 16u);
    EXPECT_EQ(canvas[0], kGreenPixel);
    EXPECT_EQ(canvas[1 * 4 + 1], kRedPixel);
    EXPECT_EQ(canvas[3 * 4 + 3], kRedPixel);
}

TEST_F(GIFMovieTest, DisposalToTheBackgroundClearsOnlyTheFramesRectangleInsideTheCanvas)
{
    // Frame 1 (green) touches the right and bottom edges and asks to be
    // cleared; frame 2 (black at the top left) does not cover it.
    GifSpec spec = redScreen();
    spec.frames.push_back(solidFrame(2, 2, 2, 2, 2));
    spec.frames.back().disposal = 2;
    spec.frames.push_back(solidFrame(0, 0, 1, 1, 0));
    std::unique_ptr<GIFMovie> movie = load(spec);
    ASSERT_NE(movie, nullptr);

    // Disposal takes effect when the next frame comes, so at 150 frame 1 is still green.
    std::vector<uint32_t> canvas = canvasAt(*movie, 150);
    ASSERT_EQ(canvas.size(), 16u);
    EXPECT_EQ(canvas[3 * 4 + 3], kGreenPixel);

    canvas = canvasAt(*movie, 250);
    ASSERT_EQ(canvas.size(), 16u);
    std::vector<uint32_t> expected(16, kRedPixel);
    expected[0] = kBlackPixel;
    // Frame 1 covered columns 2 and 3 of rows 2 and 3. Only those four pixels turn to the blue
    // background; the red around them must stay.
    for (int y : {2, 3})
        for (int x : {2, 3})
            expected[size_t(y * 4 + x)] = kBluePixel;
    EXPECT_EQ(canvas, expected);
}

TEST_F(GIFMovieTest, DisposalToThePreviousPictureBringsBackWhatWasUnderTheFrame)
{
    GifSpec spec = redScreen();
    spec.frames.push_back(solidFrame(0, 0, 2, 2, 2));
    spec.frames.back().disposal = 3;
    spec.frames.push_back(solidFrame(3, 3, 1, 1, 3));
    // Frame 1 leaves no trace: its corner is red again, and only frame 2's single pixel at (3, 3),
    // index 15, differs.
    std::vector<uint32_t> expected(16, kRedPixel);
    expected[15] = kBluePixel;

    // Frame by frame, and straight to the last frame (the cleared frame is
    // then never drawn).
    std::unique_ptr<GIFMovie> stepped = load(spec);
    ASSERT_NE(stepped, nullptr);
    EXPECT_EQ(canvasAt(*stepped, 150)[0], kGreenPixel);
    EXPECT_EQ(canvasAt(*stepped, 250), expected);

    std::unique_ptr<GIFMovie> jumped = load(spec);
    ASSERT_NE(jumped, nullptr);
    EXPECT_EQ(canvasAt(*jumped, 250), expected);
}

TEST_F(GIFMovieTest, AFrameThatCoversTheClearedOneLeavesNothingToDispose)
{
    // Frame 1 asks for the background but frame 2, opaque, covers it whole.
    GifSpec spec = redScreen();
    spec.frames.push_back(solidFrame(1, 1, 2, 2, 2));
    spec.frames.back().disposal = 2;
    spec.frames.push_back(solidFrame(0, 0, 4, 4, 0));
    std::unique_ptr<GIFMovie> movie = load(spec);
    ASSERT_NE(movie, nullptr);
    // One blue pixel here would mean that the clearing of frame 1 ran after frame 2 was drawn.
    EXPECT_EQ(canvasAt(*movie, 250), std::vector<uint32_t>(16, kBlackPixel));
}

TEST_F(GIFMovieTest, ATransparentFirstFrameStartsFromTransparentBlackAndWrapsAround)
{
    GifSpec spec = redScreen();
    spec.frames[0] = solidFrame(0, 0, 2, 2, 1);
    // Index 0 doesn't occur among the frame's pixels; it is only declared transparent. What the 2
    // x 2 frame leaves uncovered must then be 0, not the blue background.
    spec.frames[0].transparent = 0;
    spec.frames.push_back(solidFrame(2, 2, 2, 2, 2));
    std::unique_ptr<GIFMovie> movie = load(spec);
    ASSERT_NE(movie, nullptr);

    std::vector<uint32_t> canvas = canvasAt(*movie, 0);
    EXPECT_EQ(canvas[0], kRedPixel);
    EXPECT_EQ(canvas[15], kTransparent);
    EXPECT_EQ(canvasAt(*movie, 150)[15], kGreenPixel);
    // After the wrap the canvas starts again from frame 0.
    canvas = canvasAt(*movie, 201);
    // The duration is 200, so 201 wraps to 1. Pixel 15 was green at 150 and would stay so if the
    // old canvas were kept.
    EXPECT_EQ(canvas[0], kRedPixel);
    EXPECT_EQ(canvas[15], kTransparent);
}

TEST_F(GIFMovieTest, InterlacedAndLocallyColouredFramesDrawTheirRows)
{
    GifSpec spec = redScreen();
    GifFrameSpec frame;
    frame.width = 1;
    // Nine rows put rows in all four passes: 0 and 8, then 4, then 2 and 6, then 1, 3, 5 and 7.
    // Rows drawn in stored order would break the alternating colours.
    frame.height = 9;
    frame.interlaced = true;
    for (int row = 0; row < 9; ++row)
        frame.pixels.push_back(uint8_t(row % 2));
    // The same indices 0 and 1 would be black and red in the global map, so a wrong choice of map
    // shows.
    frame.localMap = {kGreen, kBlue};
    spec.height = 9;
    spec.frames = {frame};
    std::unique_ptr<GIFMovie> movie = load(spec);
    ASSERT_NE(movie, nullptr);

    // The canvas is the one column the frame draws.
    const std::vector<uint32_t> canvas = canvasAt(*movie, 0);
    ASSERT_EQ(canvas.size(), 9u);
    for (int row = 0; row < 9; ++row)
        EXPECT_EQ(canvas[size_t(row)], row % 2 ? kBluePixel : kGreenPixel) << row;
}

// Files damaged on purpose: whatever they hold, nothing is read or written
// outside the canvas and the colour maps (the sanitizer build checks).
TEST_F(GIFMovieTest, IndicesPastTheColourMapAreSkipped)
{
    GifSpec spec;
    spec.width = 2;
    spec.height = 1;
    spec.globalMap = {kRed, kGreen};
    spec.background = 200;
    GifFrameSpec frame = solidFrame(0, 0, 2, 1, 1);
    // The map has two colours. Index 255 draws nothing and leaves the fill visible, while index 1
    // next to it is still drawn green.
    frame.pixels = {255, 1};
    spec.frames = {frame};
    std::unique_ptr<GIFMovie> movie = load(spec);
    ASSERT_NE(movie, nullptr);
    // A background index past the map is transparent black.
    EXPECT_EQ(canvasAt(*movie, 0), (std::vector<uint32_t>{kTransparent, kGreenPixel}));
}

TEST_F(GIFMovieTest, FramesOutsideTheScreenAreClippedToTheCanvas)
{
    GifSpec spec = redScreen();
    // Partly outside, wholly outside, and far outside with disposal 2.
    spec.frames.push_back(solidFrame(3, 2, 5, 5, 2));
    spec.frames.back().disposal = 2;
    spec.frames.push_back(solidFrame(4, 0, 3, 3, 0));
    spec.frames.back().disposal = 2;
    spec.frames.push_back(solidFrame(60000, 60000, 2, 2, 0));
    spec.frames.back().disposal = 2;
    spec.frames.push_back(solidFrame(0, 0, 1, 1, 0));
    std::unique_ptr<GIFMovie> movie = load(spec);
    ASSERT_NE(movie, nullptr);

    std::vector<uint32_t> canvas = canvasAt(*movie, 150);
    // Of the 5 x 5 frame at (3, 2) only column 3 in rows 2 and 3 lies on the canvas.
    EXPECT_EQ(canvas[2 * 4 + 3], kGreenPixel);
    EXPECT_EQ(canvas[2 * 4 + 2], kRedPixel);
    canvas = canvasAt(*movie, 250);
    // Frame 2 starts at column 4, just past the edge, and draws nothing, but its turn still clears
    // the visible part of frame 1 to blue.
    EXPECT_EQ(canvas[2 * 4 + 3], kBluePixel);
    EXPECT_EQ(canvasAt(*movie, 450)[0], kBlackPixel);
}

TEST_F(GIFMovieTest, TheCanvasIsTheScreenCutToItsFramesAndAnAbsurdPictureIsRefused)
{
    // A few dozen bytes that declare a screen of 65535 x 65535: the canvas
    // is the one pixel its frame draws.
    GifSpec huge = redScreen();
    huge.width = huge.height = 65535;
    huge.frames = {solidFrame(0, 0, 1, 1, 2)};
    ASSERT_LT(gifBytes(huge).size(), 100u);
    std::unique_ptr<GIFMovie> movie = load(huge);
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->width(), 1);
    EXPECT_EQ(movie->height(), 1);
    // The comma operator makes sure that the time is set before the bitmap is fetched.
    const Bitmap* canvas = (movie->setTime(0), movie->bitmap());
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->width(), 1);
    EXPECT_EQ(canvas->height(), 1);
    EXPECT_EQ(canvas->pixels()[0], kGreenPixel);

    // The frames reach right and down to (5, 6) of a 10 x 10 screen; a frame
    // wholly outside the screen reaches nothing.
    GifSpec margins = redScreen();
    margins.width = margins.height = 10;
    margins.frames = {solidFrame(3, 4, 2, 2, 1), solidFrame(1, 0, 1, 1, 2), solidFrame(12, 12, 1, 1, 2)};
    movie = load(margins);
    ASSERT_NE(movie, nullptr);
    // The right edge is 3 + 2 = 5 and the bottom 4 + 2 = 6. The size counts from the screen's
    // origin, so empty columns and rows on the left and top remain.
    EXPECT_EQ(movie->width(), 5);
    EXPECT_EQ(movie->height(), 6);

    // A tiny frame far inside a huge screen would need a canvas larger than
    // any picture is shown.
    GifSpec far = huge;
    far.frames = {solidFrame(60000, 60000, 1, 1, 2)};
    EXPECT_EQ(GIFMovie::create(openBinaryFile(write(gifBytes(far)))), nullptr);
    // The limit itself is allowed: a one-pixel frame at MAX_CANVAS_SIDE reaches one column too
    // far, and one column further left it just fits.
    far.frames = {solidFrame(0, 0, 1, 1, 2), solidFrame(GIFMovie::MAX_CANVAS_SIDE, 0, 1, 1, 2)};
    EXPECT_EQ(GIFMovie::create(openBinaryFile(write(gifBytes(far)))), nullptr);
    far.frames.back().left = GIFMovie::MAX_CANVAS_SIDE - 1;
    movie = load(far);
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->width(), GIFMovie::MAX_CANVAS_SIDE);

    // A frame of 65535 x 65535 whose data stops after a few pixels.
    GifSpec absurd = redScreen();
    absurd.frames = {solidFrame(0, 0, 1, 1, 1)};
    std::string bytes = gifBytes(absurd);
    // The first 0x2C byte must be the one that opens the frame's descriptor. A screen side or
    // delay of 44 in the spec would put the same byte earlier and the patch would hit the wrong
    // place.
    const size_t descriptor = bytes.find('\x2C');
    ASSERT_NE(descriptor, std::string::npos);
    // Five bytes on, past the opening byte and the two-byte left and top, stand the width and
    // height; both become 65535.
    bytes.replace(descriptor + 5, 4, "\xFF\xFF\xFF\xFF");
    EXPECT_EQ(GIFMovie::create(openBinaryFile(write(bytes))), nullptr);
}

TEST_F(GIFMovieTest, FilesThatCannotBeDecodedAreRefused)
{
    const std::string whole = gifBytes(redScreen());
    GifSpec noFrames = redScreen();
    noFrames.frames.clear();
    // In turn: a signature cut short, a file that ends halfway, a complete file without frames,
    // and plain text.
    const std::string cases[] = {"GIF89", whole.substr(0, whole.size() / 2), gifBytes(noFrames), "not a gif at all"};
    for (const std::string& bytes : cases)
        EXPECT_EQ(GIFMovie::create(openBinaryFile(write(bytes))), nullptr) << bytes.size();
    EXPECT_EQ(GIFMovie::create(nullptr), nullptr);

    // A movie whose file failed to open must still answer calls: the duration is 0, no time
    // selects a frame and there is no bitmap.
    GIFMovie movie;
    EXPECT_FALSE(movie.initWithFile(folder.path("absent.gif")));
    EXPECT_EQ(movie.duration(), 0u);
    EXPECT_FALSE(movie.setTime(10));
    EXPECT_EQ(movie.bitmap(), nullptr);
}

}  // namespace
