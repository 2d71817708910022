// Any bytes into the BMP reader: a picture or QuiltError, never a crash.
#include "platform/error.h"
#include "skin/bmp_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const QImage image = decode_bmp(bytes);
        if (image.isNull() || image.format() != QImage::Format_RGB32 || image.width() <= 0 || image.height() <= 0)
            std::abort();
        // The picture cannot be bigger than the data could describe at 1 bit per pixel.
        if (static_cast<std::uint64_t>(image.width()) * image.height() > std::uint64_t(size) * 8 + 64)
            std::abort();
    } catch (const QuiltError&) {
    }
    return 0;
}
