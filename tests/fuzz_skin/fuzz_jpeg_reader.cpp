// Any bytes into the JPEG reader: a picture or QuiltError, never a crash.
#include "platform/error.h"
#include "skin/jpeg_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace quiltmark;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const QImage image = decode_jpeg(bytes);
        if (image.isNull() || image.format() != QImage::Format_RGB32)
            std::abort();
    } catch (const QuiltError&) {
    }
    return 0;
}
