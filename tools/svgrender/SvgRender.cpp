/*
 * Turns word triples into render jobs and draws a job with librsvg onto a cairo image surface,
 * which is then saved as PNG. A caller first runs parseSvgRenderJobs, which hands out jobs only
 * when all the words are valid, and then calls renderSvgToPng once per job. The jobs share no
 * state here, so one that fails does not disturb the next. Failures come back as false with a text
 * in error.
 */
#include "tools/svgrender/SvgRender.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

bool parseZoom(const std::string& word, double& zoom)
{
    if (word.empty())
        return false;
    char* end = nullptr;
    zoom = std::strtod(word.c_str(), &end);
    // The number must use up the whole word, so "2x" fails at the 'x'. "1e999" overflows to
    // infinity and is refused by isfinite.
    return *end == '\0' && std::isfinite(zoom) && zoom > 0;
}

// Takes the message of a failed library call and frees it.
std::string takeMessage(GError* failure)
{
    std::string message = failure ? failure->message : "unknown failure";
    if (failure)
        g_error_free(failure);
    return message;
}

// Sizes are whole pixels: 22.5 becomes 23. A product that lands a rounding
// error above a whole number (7 * 1.1) stays that number.
int wholePixels(double size)
{
    // 110 * 1.1 comes out as 121.00000000000001, which a bare ceil would turn into 122.
    return int(std::ceil(size - 1e-9));
}

bool writePng(cairo_surface_t* surface, const std::string& path, std::string& error)
{
    // The partial file lies beside the target, so the rename stays within one directory. Until
    // then a picture already at the path keeps its old content.
    const std::string partial = path + ".part";
    const cairo_status_t status = cairo_surface_write_to_png(surface, partial.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        std::remove(partial.c_str());
        error = "cannot write " + path + ": " + cairo_status_to_string(status);
        return false;
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        std::remove(partial.c_str());
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace

bool parseSvgRenderJobs(const std::vector<std::string>& words, std::vector<SvgRenderJob>& jobs, std::string& error)
{
    if (words.empty() || words.size() % 3 != 0) {
        error = "expected <zoom> <svg> <png> triples, got " + std::to_string(words.size()) + " words";
        return false;
    }
    std::vector<SvgRenderJob> parsed;
    for (size_t i = 0; i < words.size(); i += 3) {
        SvgRenderJob job;
        if (!parseZoom(words[i], job.zoom)) {
            error = "zoom \"" + words[i] + "\" for " + words[i + 1] + " is not a number above zero";
            return false;
        }
        job.svg = words[i + 1];
        job.png = words[i + 2];
        parsed.push_back(std::move(job));
    }
    // The caller's list changes only here, after the last triple has passed.
    jobs = std::move(parsed);
    return true;
}

bool renderSvgToPng(const SvgRenderJob& job, std::string& error)
{
    GError* failure = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(job.svg.c_str(), &failure);
    if (!handle) {
        error = "cannot read " + job.svg + ": " + takeMessage(failure);
        return false;
    }
    double width = 0;
    double height = 0;
    bool ok = false;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height) || width <= 0 || height <= 0) {
        error = job.svg + " has no size in pixels (width and height)";
    } else {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, wholePixels(width * job.zoom),
                                                              wholePixels(height * job.zoom));
        // If the surface could not be created, the context starts out in an error state, and the
        // cairo_status test after drawing reports it.
        cairo_t* cairo = cairo_create(surface);
        // The viewport keeps the unrounded size, so the drawing is not stretched: at 22.5 wide it
        // covers half of the 23rd column.
        const RsvgRectangle viewport = {0, 0, width * job.zoom, height * job.zoom};
        if (!rsvg_handle_render_document(handle, cairo, &viewport, &failure))
            error = "cannot draw " + job.svg + ": " + takeMessage(failure);
        else if (cairo_status(cairo) != CAIRO_STATUS_SUCCESS)
            error = "cannot draw " + job.svg + ": " + cairo_status_to_string(cairo_status(cairo));
        else
            ok = writePng(surface, job.png, error);
        cairo_destroy(cairo);
        cairo_surface_destroy(surface);
    }
    g_object_unref(handle);
    return ok;
}
