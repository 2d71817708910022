// Any bytes into the BMP reader: a picture or QuiltError, never a crash.
#include "platform/error.h"
#include "skin/bmp_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace quiltmark;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const QImage image = decode_bmp(bytes);
        if (image.isNull() || image.format() != QImage::Format_RGB32 || image.width() <= 0 || image.height() <= 0)
            std::abort();
        // Uncompressed, the picture cannot be bigger than the data could describe at
        // 1 bit per pixel. Run-length encoded (compression 1 or 2), two bytes can end
        // the picture, so only the readers' limit bounds it.
        const bool run_length =
            size >= 34 && (data[30] == 1 || data[30] == 2) && data[31] == 0 && data[32] == 0 && data[33] == 0;
        const std::uint64_t most = run_length ? std::uint64_t(kMaxPicturePixels) : std::uint64_t(size) * 8 + 64;
        if (static_cast<std::uint64_t>(image.width()) * image.height() > most)
            std::abort();
    } catch (const QuiltError&) {
    }
    return 0;
}
