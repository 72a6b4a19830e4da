// svgrender <zoom> <svg> <png> [<zoom> <svg> <png>...]
// Renders each SVG at its zoom into its PNG, all in one process: the build
// makes its many pictures in a few steps instead of starting a program for
// each. Every picture is tried; each failure is reported.
#include "tools/svgrender/SvgRender.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<SvgRenderJob> jobs;
    std::string error;
    if (!parseSvgRenderJobs(std::vector<std::string>(argv + 1, argv + argc), jobs, error)) {
        std::fprintf(stderr, "svgrender: %s\nusage: svgrender <zoom> <svg> <png> [<zoom> <svg> <png>...]\n",
                     error.c_str());
        return 2;
    }
    int failed = 0;
    for (const SvgRenderJob& job : jobs) {
        if (!renderSvgToPng(job, error)) {
            std::fprintf(stderr, "svgrender: %s\n", error.c_str());
            ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}
