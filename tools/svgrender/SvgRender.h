#pragma once

#include <string>
#include <vector>

// One picture the build makes: an SVG file drawn at a zoom factor into a PNG.
struct SvgRenderJob {
    std::string svg;
    double zoom = 1;
    std::string png;
};

// Reads the jobs from "<zoom> <svg> <png>" triples, in order. False, with the
// reason, when the words do not make whole triples or a zoom is not a finite
// number above zero.
bool parseSvgRenderJobs(const std::vector<std::string>& words, std::vector<SvgRenderJob>& jobs, std::string& error);

// Draws the SVG at its size in pixels times the zoom (a part pixel rounds
// up to a whole one) on a transparent picture and writes it as PNG. The file
// appears whole or not at all. False, with the reason, when the SVG cannot
// be read, has no size in pixels, or the PNG cannot be written.
bool renderSvgToPng(const SvgRenderJob& job, std::string& error);
