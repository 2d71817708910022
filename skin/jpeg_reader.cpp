#include "skin/jpeg_reader.h"

#include "platform/error.h"
#include "platform/heap_policy.h"
#include "skin/bmp_reader.h"
#include "skin/picture_file.h"

#include <QRgb>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>
// jerror.h lists the message codes; only the premature-end warning is needed.
#include <jerror.h>

namespace quiltmark {

namespace {

// libjpeg reports errors through error_exit, which must not return. It jumps
// back to the decoding frame; no C++ object lives in the frames it leaves.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] void on_error(j_common_ptr cinfo)
{
    auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
    std::longjmp(manager->jump, 1);
}

void on_message(j_common_ptr cinfo, int level)
{
    // level -1 is a warning. Data that ends early is an error for us: the end of
    // the input, or the end marker met while picture data was still needed.
    const int code = cinfo->err->msg_code;
    if (level == -1 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER))
        on_error(cinfo);
}

void on_output_message(j_common_ptr) { }

// What the decoding frame hands out; lives in the caller's frame.
struct Decoded {
    QImage image;
    bool too_large = false;
};

// Converts one CMYK row (Adobe's inverted storage) to 0xFFRRGGBB.
void cmyk_row_to_rgb(const JSAMPLE* src, int width, QRgb* out)
{
    for (int x = 0; x < width; ++x) {
        const int c = src[4 * x];
        const int m = src[4 * x + 1];
        const int y = src[4 * x + 2];
        const int k = src[4 * x + 3];
        out[x] = qRgb(c * k / 255, m * k / 255, y * k / 255);
    }
}

// Runs libjpeg. Returns false when libjpeg raised an error (cinfo->err->msg_code
// holds its code). Only trivially destructible locals live in this frame.
bool run_decoder(jpeg_decompress_struct* cinfo, ErrorManager* err, const unsigned char* data, unsigned long size,
    Decoded* out, std::vector<JSAMPLE>* row_buffer)
{
    if (setjmp(err->jump))
        return false;
    jpeg_create_decompress(cinfo);
    jpeg_mem_src(cinfo, data, size);
    jpeg_read_header(cinfo, TRUE);
    const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    jpeg_calc_output_dimensions(cinfo);
    if (static_cast<long long>(cinfo->output_width) * cinfo->output_height > kMaxPicturePixels) {
        out->too_large = true;
        return true;
    }
    jpeg_start_decompress(cinfo);
    const auto width = static_cast<int>(cinfo->output_width);
    const auto height = static_cast<int>(cinfo->output_height);
    out->image = QImage(width, height, QImage::Format_RGB32);
    if (out->image.isNull()) {
        out->too_large = true;
        return true;
    }
    prefault_for_writing(out->image.bits(), static_cast<std::size_t>(out->image.sizeInBytes()));
    if (cmyk)
        row_buffer->resize(static_cast<std::size_t>(width) * 4);
    while (cinfo->output_scanline < cinfo->output_height) {
        const auto y = static_cast<int>(cinfo->output_scanline);
        auto* line = reinterpret_cast<QRgb*>(out->image.scanLine(y));
        JSAMPROW row = cmyk ? row_buffer->data() : reinterpret_cast<JSAMPROW>(line);
        if (jpeg_read_scanlines(cinfo, &row, 1) != 1)
            break;
        if (cmyk)
            cmyk_row_to_rgb(row, width, line);
    }
    // jpeg_destroy follows without jpeg_finish_decompress: nothing after the
    // picture is needed.
    return true;
}

} // namespace

QImage decode_jpeg(const QByteArray& input)
{
    // A file that lacks only its end marker gives its whole picture: the marker is
    // supplied. Cut picture data then meets that marker too early and fails.
    QByteArray data = input;
    if (!data.endsWith("\xFF\xD9"))
        data.append("\xFF\xD9", 2);
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = on_error;
    err.pub.emit_message = on_message;
    err.pub.output_message = on_output_message;
    Decoded decoded;
    std::vector<JSAMPLE> row_buffer;
    const bool ok = run_decoder(&cinfo, &err, reinterpret_cast<const unsigned char*>(data.constData()),
        static_cast<unsigned long>(data.size()), &decoded, &row_buffer);
    const int code = err.pub.msg_code;
    jpeg_destroy_decompress(&cinfo);
    if (!ok)
        throw QuiltError(QStringLiteral("JPEG error #%1").arg(code));
    if (decoded.too_large)
        throw QuiltError(QStringLiteral("Out of memory"));
    return decoded.image;
}

QImage load_jpeg_file(const QString& path) { return decode_jpeg(read_picture_file(path)); }

} // namespace quiltmark
