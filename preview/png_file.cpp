/*
 * Encodes a picture as an RGB PNG in memory: libpng hands its output to a callback that appends to
 * a string, and no file is touched. Errors jump back into PngBytes, which frees libpng's
 * structures and returns an empty string.
 */
#include "preview/png_file.h"

#include <png.h>

#include <csetjmp>

namespace lumivex {

namespace {

void Append(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))
      ->append(reinterpret_cast<const char*>(data), length);
}

// Memory needs no flushing, but with a null pointer libpng may use its own flush, which takes the
// string for a FILE.
void Flush(png_structp) {}

// libpng reports errors by a long jump back to the encoder.
[[noreturn]] void Fail(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

void Warn(png_structp, png_const_charp) {}

}  // namespace

std::string PngBytes(const QImage& picture) {
  const QImage image = picture.convertToFormat(QImage::Format_RGB32);
  if (image.isNull()) return {};
  std::string bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Warn);
  if (!png) return {};
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return {};
  }
  // Reached a second time when Fail jumps. `image` and `bytes` are made before this point, so the
  // jump skips no destructor.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &bytes, Append, Flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()),
               static_cast<png_uint_32>(image.height()), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Each byte is stored as its difference from the pixel to the left, so runs of one colour become
  // zeros.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_compression_level(png, 1);
  png_write_info(png, info);
  // Format_RGB32 holds 0xffRRGGBB words: blue first in memory on little-endian machines, and a
  // filler byte to drop.
  if (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
  } else {
    png_set_filler(png, 0, PNG_FILLER_BEFORE);
  }
  for (int y = 0; y < image.height(); ++y) {
    png_write_row(png, const_cast<png_bytep>(image.constScanLine(y)));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

}  // namespace lumivex
