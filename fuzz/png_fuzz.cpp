// PNG decoding of untrusted images (downloaded icons): any bytes end in an image or an error.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/files/PngDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto image = platform::decode_png(std::span<const uint8_t>(data, size), error);
    if (image) {
        // What callers rely on: the pixel buffer matches the size it reports.
        if (image->width <= 0 || image->height <= 0 ||
            image->rgba.size() != size_t(image->width) * size_t(image->height) * 4)
            std::abort();
    } else if (error.empty()) {
        std::abort();  // a refusal always says why
    }
    return 0;
}
