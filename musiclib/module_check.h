#pragma once
// Structure checks that libopenmpt leaves out: it plays MOD and XM files whose
// pattern or sample data is cut off, with the missing part silent. The library
// refuses such files as truncated. Plain functions; no state.
#include <cstddef>
#include <cstdint>

// True when `data` is a MOD (with a channel tag at offset 1080: "M.K.", "FLT8",
// "6CHN", "12CH", ...) or an XM (version 1.04) whose headers promise more
// pattern or sample data than `size` bytes hold. False for complete files, for
// other formats and for headers too unusual to judge (libopenmpt judges those).
bool module_is_truncated(const std::uint8_t* data, std::size_t size);
