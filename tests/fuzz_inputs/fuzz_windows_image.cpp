// Any bytes as a Windows program or library, as the packer reads a Windows
// player and its music library: the headers are read or refused without a read
// outside the bytes, and whatever a file exports is a name of its own.
#include "tools/pack/windows_image.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace quiltmark;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<WindowsImage> image = read_windows_image(bytes);
    if (!image)
        return 0;
    if (!bytes.startsWith("MZ") || image->exports.size() > 65536)
        std::abort();
    for (const QString& name : image->exports)
        if (name.size() >= static_cast<qsizetype>(size))
            std::abort();
    return 0;
}
