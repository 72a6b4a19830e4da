/*
 * Asks the system for the screen's resolution and turns text into RGBA pixels. Both keep
 * function-local statics: the resolution is read once, and one bitmap context serves every text.
 * The coverage drawn there is copied into a malloc'd buffer before the Data is handed back.
 */
#include "engine/platform/Device.h"

#include "engine/core/FontDefinition.h"
#include "engine/core/Log.h"
#include "engine/platform/BitmapDC.h"
#include "os/ScreenMetrics.h"

#include <cstdlib>

namespace engine {

namespace {

BitmapDC& sharedBitmapDC()
{
    static BitmapDC dc;
    return dc;
}

}  // namespace

int Device::getDPI()
{
    static const int dpi = os::screenDotsPerInch();
    return dpi;
}

Data Device::getTextureDataForText(const char* text, const FontDefinition& textDefinition, TextAlign align,
                                   int& width, int& height, bool& hasPremultipliedAlpha)
{
    BitmapDC& dc = sharedBitmapDC();
    if (!dc.setFont(textDefinition.fontName, int(textDefinition.fontSize)))
        log("Can't found font(%s), use system default", textDefinition.fontName.c_str());
    Size box(float(int(textDefinition.dimensions.width)), float(int(textDefinition.dimensions.height)));
    if (!text || dc.drawText(text, box, align) == 0)
        return Data();
    const int boxWidth = dc.getBitmapWidth();
    const int boxHeight = dc.getBitmapHeight();
    const size_t pixels = size_t(boxWidth) * size_t(boxHeight);
    auto* bytes = static_cast<unsigned char*>(malloc(pixels * 4));
    // malloc(0) may give null or a pointer, so both cases end here; free accepts null.
    if (!bytes || pixels == 0) {
        free(bytes);
        return Data();
    }
    const unsigned char* coverage = dc.getBitmap();
    const double alpha = textDefinition.fontAlpha;
    for (size_t i = 0; i < pixels; ++i) {
        unsigned char* pixel = bytes + i * 4;
        pixel[0] = textDefinition.fontFillColor.r;
        pixel[1] = textDefinition.fontFillColor.g;
        pixel[2] = textDefinition.fontFillColor.b;
        // Coverage 128 at alpha 128 gives 64.25, stored as 64.
        pixel[3] = static_cast<unsigned char>(coverage[i] * alpha / 255.0);
    }
    // The outputs are written only on success; a failure leaves the caller's values as they were.
    width = boxWidth;
    height = boxHeight;
    hasPremultipliedAlpha = false;
    Data data;
    data.fastSet(bytes, ptrdiff_t(pixels * 4));
    return data;
}

}  // namespace engine
