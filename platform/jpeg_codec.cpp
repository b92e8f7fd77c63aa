// JPEG pictures through libjpeg. libjpeg reports a fatal error by calling error_exit, whose
// default ends the process; ours jumps back to the step that called into the library, which
// then raises EInvalidGraphic with libjpeg's reason. Warnings (a truncated file, stray bytes)
// are kept quiet and the picture is shown as far as it could be decoded.
#include <csetjmp>
#include <cstddef>
#include <cstdio>

// libjpeg's header needs size_t and FILE declared before it.
#include <jpeglib.h>

#include "platform/picture_codecs.h"
#include "platform/ustring.h"

namespace zortf {

namespace {

struct JpegErrors {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void JpegErrorExit(j_common_ptr cinfo) {
  JpegErrors* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, errors->message);
  std::longjmp(errors->jump, 1);
}

void JpegQuietMessage(j_common_ptr) {}

// The decompressor of one picture; the steps below run inside setjmp, so they keep no object
// with a destructor of its own in their frames.
struct JpegDecoder {
  jpeg_decompress_struct cinfo{};
  JpegErrors errors{};
  bool created = false;
  ~JpegDecoder() {
    if (created) jpeg_destroy_decompress(&cinfo);
  }
};

bool ReadHeader(JpegDecoder& s, std::span<const uint8_t> data) {
  s.cinfo.err = jpeg_std_error(&s.errors.pub);
  s.errors.pub.error_exit = JpegErrorExit;
  s.errors.pub.output_message = JpegQuietMessage;
  if (setjmp(s.errors.jump)) return false;
  jpeg_create_decompress(&s.cinfo);
  s.created = true;
  jpeg_mem_src(&s.cinfo, data.data(), static_cast<unsigned long>(data.size()));
  jpeg_read_header(&s.cinfo, TRUE);
  return true;
}

bool ReadPixels(JpegDecoder& s, TBitmap& bitmap) {
  if (setjmp(s.errors.jump)) return false;
  jpeg_decompress_struct& c = s.cinfo;
  const bool cmyk = c.jpeg_color_space == JCS_CMYK || c.jpeg_color_space == JCS_YCCK;
  c.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(&c);
  JSAMPARRAY row = (*c.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&c), JPOOL_IMAGE,
                                          c.output_width * static_cast<JDIMENSION>(c.output_components), 1);
  // Adobe's CMYK pictures store every ink inverted.
  const bool inverted = c.saw_Adobe_marker;
  while (c.output_scanline < c.output_height) {
    const int y = static_cast<int>(c.output_scanline);
    jpeg_read_scanlines(&c, row, 1);
    uint8_t* out = bitmap.ScanLine(y);
    const JSAMPLE* in = row[0];
    for (JDIMENSION x = 0; x < c.output_width; ++x, out += 3) {
      if (cmyk) {
        int ink[4];
        for (int i = 0; i < 4; ++i)
          ink[i] = inverted ? in[x * 4 + static_cast<JDIMENSION>(i)] : 255 - in[x * 4 + static_cast<JDIMENSION>(i)];
        out[2] = static_cast<uint8_t>(ink[0] * ink[3] / 255);
        out[1] = static_cast<uint8_t>(ink[1] * ink[3] / 255);
        out[0] = static_cast<uint8_t>(ink[2] * ink[3] / 255);
      } else {
        out[2] = in[x * 3];
        out[1] = in[x * 3 + 1];
        out[0] = in[x * 3 + 2];
      }
    }
  }
  jpeg_finish_decompress(&c);
  return true;
}

[[noreturn]] void Fail(const JpegDecoder& s) {
  throw EInvalidGraphic(u"Invalid JPEG picture: " + Utf8ToString(s.errors.message));
}

}  // namespace

std::unique_ptr<TBitmap> DecodeJpeg(std::span<const uint8_t> data) {
  JpegDecoder s;
  if (!ReadHeader(s, data)) Fail(s);
  CheckPictureSize(s.cinfo.image_width, s.cinfo.image_height);
  auto bitmap =
      std::make_unique<TBitmap>(static_cast<int>(s.cinfo.image_width), static_cast<int>(s.cinfo.image_height));
  if (!ReadPixels(s, *bitmap)) Fail(s);
  return bitmap;
}

}  // namespace zortf
