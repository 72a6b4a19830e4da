/*
 * Tests the SVG renderer at three levels: the parsing of its argument words into jobs, the
 * rendering of one job to a PNG, and the built program run as a separate process. The drawings are
 * written to a temporary folder, and the results are read back with readPng and compared pixel by
 * pixel or by size. The program's tests rely on its exit code as well as on the files it leaves.
 */
#include "tools/svgrender/SvgRender.h"

#include "tests/support/SpawnedProgram.h"
#include "tests/support/TempFolder.h"
#include "tools/sheetpacker/PngFiles.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// 10 x 7 pixels: the left half opaque red, the right half empty.
const char* const kHalfRed =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"7\">"
    "<rect x=\"0\" y=\"0\" width=\"5\" height=\"7\" fill=\"#ff0000\"/></svg>";

// Reads one pixel as RGBA so that it can be compared whole; x and y must lie within the picture,
// as nothing checks them.
std::array<uint8_t, 4> pixel(const SheetPicture& picture, int x, int y)
{
    const uint8_t* p = &picture.rgba[size_t(y * picture.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

const std::array<uint8_t, 4> kRed = {255, 0, 0, 255};
const std::array<uint8_t, 4> kEmpty = {0, 0, 0, 0};

}  // namespace

TEST(SvgRenderJobs, ReadsTriplesAndRefusesWhatIsNotOne)
{
    struct Case {
        std::vector<std::string> words;
        bool ok;
    };
    // Words come in threes: zoom, SVG, PNG. The zoom must be a finite number above 0 that uses up
    // the whole word, so "1.5x", "inf" and "nan" fail. The last case shows that one bad triple
    // refuses the list even after a good one.
    const Case cases[] = {
        {{"1", "a.svg", "a.png"}, true},
        {{"1.5", "a.svg", "a.png", "2", "b.svg", "b.png"}, true},
        {{"0.25", "a.svg", "a.png"}, true},
        {{}, false},
        {{"1", "a.svg"}, false},
        {{"1", "a.svg", "a.png", "2"}, false},
        {{"0", "a.svg", "a.png"}, false},
        {{"-1", "a.svg", "a.png"}, false},
        {{"x", "a.svg", "a.png"}, false},
        {{"1.5x", "a.svg", "a.png"}, false},
        {{"", "a.svg", "a.png"}, false},
        {{"inf", "a.svg", "a.png"}, false},
        {{"nan", "a.svg", "a.png"}, false},
        {{"1", "a.svg", "a.png", "0", "b.svg", "b.png"}, false},
    };
    for (const Case& c : cases) {
        // Starts with a job already in the list, to tell the two outcomes apart: success replaces
        // it, so the size is exactly a third of the words, while refusal must leave it alone.
        std::vector<SvgRenderJob> jobs = {{"kept.svg", 3, "kept.png"}};
        std::string error;
        EXPECT_EQ(parseSvgRenderJobs(c.words, jobs, error), c.ok) << ::testing::PrintToString(c.words);
        if (c.ok) {
            ASSERT_EQ(jobs.size(), c.words.size() / 3);
            EXPECT_EQ(jobs.back().svg, c.words[c.words.size() - 2]);
            EXPECT_EQ(jobs.back().png, c.words.back());
        } else {
            EXPECT_FALSE(error.empty());
            ASSERT_EQ(jobs.size(), 1u) << "a refused list leaves the jobs as they were";
            EXPECT_EQ(jobs[0].svg, "kept.svg");
        }
    }
    std::vector<SvgRenderJob> jobs;
    std::string error;
    ASSERT_TRUE(parseSvgRenderJobs({"1.5", "a.svg", "a.png", "2", "b.svg", "b.png"}, jobs, error));
    EXPECT_DOUBLE_EQ(jobs[0].zoom, 1.5);
    EXPECT_DOUBLE_EQ(jobs[1].zoom, 2);
}

// The picture's size is the SVG's times the zoom, a part pixel rounded up,
// and what the SVG draws lands where the zoom puts it.
TEST(SvgRender, DrawsAtTheZoomOnATransparentPicture)
{
    struct Case {
        double zoom;
        int width, height;
    };
    TempFolder temp;
    const std::string svg = temp.write("half.svg", kHalfRed);
    // At 1.5 the height is 10.5, which becomes 11; at 1.1 it is 7.7, which becomes 8.
    for (const Case& c : {Case{1, 10, 7}, Case{1.5, 15, 11}, Case{2, 20, 14}, Case{1.1, 11, 8}}) {
        SCOPED_TRACE(c.zoom);
        const std::string png = temp.path("half.png");
        std::string error;
        ASSERT_TRUE(renderSvgToPng({svg, c.zoom, png}, error)) << error;
        SheetPicture picture;
        ASSERT_TRUE(readPng(png, picture));
        EXPECT_EQ(picture.width, c.width);
        EXPECT_EQ(picture.height, c.height);
        // The red ends at 5 times the zoom, which may fall inside a column. At 1.5 that is 7.5, so
        // edge is 7: column 6 is fully red, column 8 is empty, and column 7, half covered, is left
        // unchecked.
        const int edge = int(5 * c.zoom);
        EXPECT_EQ(pixel(picture, 0, 0), kRed);
        EXPECT_EQ(pixel(picture, edge - 1, c.height / 2), kRed);
        EXPECT_EQ(pixel(picture, edge + 1, c.height / 2), kEmpty);
        EXPECT_EQ(pixel(picture, c.width - 1, c.height - 1), kEmpty);
        // No partial file may stay beside the finished picture.
        EXPECT_FALSE(std::filesystem::exists(png + ".part"));
    }
}

TEST(SvgRender, FailsWithTheReasonAndWritesNothing)
{
    TempFolder temp;
    struct Case {
        const char* name;
        std::string svg;
        std::string png;
        const char* reason;
    };
    // A drawing that renders well, so that the case using it can fail only because of the output
    // folder, which the renderer is not expected to make.
    const std::string good = temp.write("good.svg", kHalfRed);
    const Case cases[] = {
        {"missing", temp.path("missing.svg"), temp.path("missing.png"), "missing.svg"},
        {"not an SVG", temp.write("text.svg", "just words"), temp.path("text.png"), "text.svg"},
        {"no size", temp.write("nosize.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 7\"/>"),
         temp.path("nosize.png"), "no size in pixels"},
        {"size in percent",
         temp.write("percent.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"50%\" height=\"50%\"/>"),
         temp.path("percent.png"), "no size in pixels"},
        {"no such folder", good, temp.path("absent/good.png"), "absent/good.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(renderSvgToPng({c.svg, 1, c.png}, error));
        // Trouble with a file must name that file, while an SVG without a usable size must say so.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_FALSE(std::filesystem::exists(c.png));
        EXPECT_FALSE(std::filesystem::exists(c.png + ".part"));
    }
}

// The build runs one program for many pictures: one bad picture is reported
// and fails the step, and every other picture of the step is still made.
TEST(SvgRenderProgram, MakesEveryPictureItCanAndFailsForTheRest)
{
    TempFolder temp;
    const std::string svg = temp.write("half.svg", kHalfRed);
    // Runs the program to its end and gives its exit code. The checks inside are EXPECTs because a
    // fatal ASSERT returns nothing and cannot stand in a lambda that returns a value.
    auto run = [](const std::vector<std::string>& words, std::string& output) {
        // The spawn does not search PATH, so the macro has to hold a path to the program.
        std::vector<std::string> args = {SVGRENDER_PROGRAM};
        args.insert(args.end(), words.begin(), words.end());
        // Standard error is collected too, so the messages are found whichever stream they go to.
        // A program killed by a signal gives -1, which matches none of the codes expected below.
        SpawnedProgram program(args, true);
        EXPECT_TRUE(program.started());
        EXPECT_TRUE(program.waitServing([] {}));
        output = program.output();
        return program.exitCode();
    };
    std::string output;
    EXPECT_EQ(run({"1", svg, temp.path("a.png"), "2", svg, temp.path("b.png")}, output), 0) << output;
    SheetPicture a, b;
    ASSERT_TRUE(readPng(temp.path("a.png"), a));
    ASSERT_TRUE(readPng(temp.path("b.png"), b));
    // The same drawing at zooms 1 and 2: each triple's own zoom was used.
    EXPECT_EQ(b.width, 2 * a.width);

    // The bad picture comes first, so d.png can exist only if the program went on after the
    // failure.
    EXPECT_EQ(run({"1", temp.path("missing.svg"), temp.path("c.png"), "1", svg, temp.path("d.png")}, output), 1);
    EXPECT_NE(output.find("missing.svg"), std::string::npos) << output;
    EXPECT_FALSE(std::filesystem::exists(temp.path("c.png")));
    EXPECT_TRUE(std::filesystem::exists(temp.path("d.png")));

    // Exit code 2 is for arguments that form no valid list, as opposed to 1 for a picture that
    // failed; nothing is drawn then.
    EXPECT_EQ(run({"1", svg}, output), 2);
    EXPECT_NE(output.find("usage"), std::string::npos) << output;
    EXPECT_EQ(run({"zero", svg, temp.path("e.png")}, output), 2);
    EXPECT_FALSE(std::filesystem::exists(temp.path("e.png")));
}
