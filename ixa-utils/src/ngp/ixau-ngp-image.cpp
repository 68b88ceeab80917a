#include "ngp/ixau-ngp-image.h"

#include <string.h>

#include "boot/ixau-texture-calls.h"
#include "kzm-fs.h"
#include "kzm-vfs.h"
#include "log/ixau-log.h"
#include "lz/ixau-orglz.h"
#include "package/ixau-records.h"
#include "texture/ixau-texture-format.h"

namespace {


enum { LZ_HEADER = 8 };
constexpr uint32_t HALF = IXAU_NGP_WORK_BUFFER / 2;

// One image's placement and what its file must hold.
struct placement {
  ixau_texture_record *texture;
  int32_t format;
  uint32_t x, y, width, height, lsize;
  uint32_t strip_lines;  // full strips carry this many rows
  uint32_t done;         // rows placed (or counted) so far
  bool upload;
  bool swap;
  uint8_t *keep;  // when set, the rows go here instead (height * lsize bytes)
};

// Rows decoded into `strip`: whole rows only, never past the image.
bool emit(placement &p, uint8_t *strip, uint32_t bytes) {
  if (bytes == 0) return true;
  if (bytes % p.lsize) return false;
  uint32_t lines = bytes / p.lsize;
  if (lines > p.height - p.done) return false;
  if (p.keep) {
    uint8_t *rows = p.keep + (size_t)p.done * p.lsize;
    memcpy(rows, strip, bytes);
    if (p.swap) ixau_swap_pixels(rows, p.format, (int32_t)bytes);
  } else if (p.upload) {
    if (p.swap) ixau_swap_pixels(strip, p.format, (int32_t)bytes);
    ixau_set_current_texture(p.texture);
    ixau_render_set_texture_image(p.texture->handle, p.format, (int32_t)p.texture->width,
                                  (int32_t)p.texture->height, (int32_t)p.x, (int32_t)(p.y + p.done),
                                  (int32_t)p.width, (int32_t)lines, strip);
    ixau_set_current_texture(nullptr);
  }
  p.done += lines;
  return true;
}

bool read_exact(int32_t fd, uint8_t *into, uint32_t bytes) {
  return bytes == 0 || kzm_fs_read(fd, into, bytes) == (int32_t)bytes;
}

// Rows as stored, `lines` to a strip and the rest in the last one.
bool stream_plain(placement &p, int32_t fd, uint8_t *buffer, uint32_t lines) {
  for (uint32_t left = p.height; left > 0;) {
    uint32_t now = lines < left ? lines : left;
    if (!read_exact(fd, buffer, now * p.lsize) || !emit(p, buffer, now * p.lsize)) return false;
    left -= now;
  }
  return p.done == p.height;
}

bool stream_orglz(placement &p, int32_t fd, uint8_t *buffer, uint32_t compressed) {
  uint8_t *input = buffer, *strip = buffer + HALF;
  uint32_t capacity = p.strip_lines * p.lsize;
  orglz_reset();
  orglz_set_output(strip, capacity);
  while (compressed > 0) {
    uint32_t chunk = compressed < HALF ? compressed : HALF;
    if (!read_exact(fd, input, chunk)) return false;
    compressed -= chunk;
    orglz_set_input(input, chunk);
    while (orglz_decode_mem() == IXAU_E_LZ_FULL) {
      if (!emit(p, strip, capacity)) return false;
      orglz_set_output(strip, capacity);
    }
  }
  return emit(p, strip, capacity - orglz_output_space()) && p.done == p.height;
}

bool stream_kzmlz(placement &p, int32_t fd, uint8_t *buffer, uint32_t compressed, cstream *s) {
  uint8_t *input = buffer, *strip = buffer + HALF;
  int32_t capacity = (int32_t)(p.strip_lines * p.lsize);
  cstream_reset(s);
  s->out = strip;
  s->out_left = capacity;
  s->in_left = 0;
  for (;;) {
    if (s->in_left == 0) {
      uint32_t chunk = compressed < HALF ? compressed : HALF;
      if (chunk && !read_exact(fd, input, chunk)) return false;
      compressed -= chunk;
      s->in = chunk ? input : nullptr;
      s->in_left = chunk ? (int32_t)chunk : -1;
    }
    uint8_t ended = cstream_operate(s);
    if (!ended && s->in_left != 0 && s->out_left != 0) return false;  // stuck: broken stream
    if (ended || s->out_left == 0) {
      if (!emit(p, strip, (uint32_t)(capacity - s->out_left))) return false;
      s->out = strip;
      s->out_left = capacity;
    }
    if (ended) return s->status == CSTREAM_STATUS_END && p.done == p.height;
  }
}

uint32_t big_endian(const uint8_t *at) {
  return (uint32_t)at[0] << 24 | (uint32_t)at[1] << 16 | (uint32_t)at[2] << 8 | at[3];
}

// One pass over the file: counting rows, or placing them. The file is
// opened first and its size then read from the open file.
bool stream_pass(placement &p, ixau_image_stream *stream, const char *path) {
  int32_t fd = kzm_fs_open(path, KZM_O_RDONLY, 0644);
  // Rows decoded beforehand fail quietly: the read decodes them again and
  // says why.
  if (fd <= 0) {
    if (!p.keep) ixau_log_warning(ixau_module_ngp, "binary file[%s] open failed[%#x].", path, (unsigned)fd);
    return false;
  }
  kzm_stat st;
  if (kzm_fs_fstat(fd, &st) <= 0) {
    if (!p.keep) ixau_log_warning(ixau_module_ngp, "binary file[%s] get stat failed.", path);
    kzm_fs_close(fd);
    return false;
  }
  uint64_t file_size = st.st_size, expected = (uint64_t)p.height * p.lsize;
  bool ok;
  if (stream->compress == IXAU_COMPRESS_NONE) {
    ok = file_size == expected &&
         stream_plain(p, fd, stream->buffer, calc_line(IXAU_NGP_WORK_BUFFER, p.format, p.height, p.lsize));
  } else {
    uint8_t header[LZ_HEADER];
    ok = read_exact(fd, header, LZ_HEADER) && big_endian(header) == expected;
    uint32_t compressed = ok ? big_endian(header + 4) : 0;
    // Stored data go with twice the lines of a decoded strip, which is half
    // the buffer.
    uint32_t stored_lines = 2 * p.strip_lines < p.height ? 2 * p.strip_lines : p.height;
    if (ok && compressed == 0)
      ok = file_size - LZ_HEADER == expected && stream_plain(p, fd, stream->buffer, stored_lines);
    else if (ok)
      ok = compressed == file_size - LZ_HEADER &&
           (stream->compress == IXAU_COMPRESS_ORGLZ ? stream_orglz(p, fd, stream->buffer, compressed)
                                                   : stream_kzmlz(p, fd, stream->buffer, compressed, stream->kzmlz));
  }
  kzm_fs_close(fd);
  if (!ok && !p.keep) ixau_log_warning(ixau_module_ngp, "binary file[%s] read failed[%#x].", path, (unsigned)p.done);
  return ok;
}

}  // namespace

uint32_t calc_lsize(int32_t format, uint32_t width) {
  int32_t unit = ixau_texture_get_width_unit(format), bits = ixau_texture_get_bit_per_pixel(format);
  uint64_t row_bits = (uint64_t)width * (uint32_t)bits;
  if (width % (uint32_t)unit || row_bits % 8) return 0;
  return (uint32_t)(row_bits / 8);
}

uint32_t calc_line(uint32_t buffer, int32_t format, uint32_t height, uint32_t lsize) {
  uint32_t unit = (uint32_t)ixau_texture_get_height_unit(format);
  uint32_t lines = unit * (buffer / (lsize * unit));
  return lines < height ? lines : height;
}

namespace {

// The image's rectangle (half pixels: left, right, top, bottom) inside a
// texture of the format and size; false when it does not fit.
bool place(placement &p, int32_t format, uint32_t texture_width, uint32_t texture_height, const uint16_t rect[4]) {
  p.format = format;
  p.x = rect[0] / 2u;
  p.y = rect[2] / 2u;
  p.width = rect[1] > rect[0] ? (rect[1] - rect[0]) / 2u : 0;
  p.height = rect[3] > rect[2] ? (rect[3] - rect[2]) / 2u : 0;
  p.lsize = p.width ? calc_lsize(p.format, p.width) : 0;
  uint32_t unit = (uint32_t)ixau_texture_get_height_unit(p.format);
  bool fits = p.lsize && p.height && p.x + p.width <= texture_width && p.y + p.height <= texture_height &&
              p.height % unit == 0 && p.x % unit == 0 && p.y % unit == 0 && (uint64_t)p.lsize * unit <= HALF;
  p.strip_lines = fits ? calc_line(HALF, p.format, p.height, p.lsize) : 0;
  return fits;
}

}  // namespace

uint32_t ixau_ngp_image_area(int32_t format, uint32_t texture_width, uint32_t texture_height, const uint16_t rect[4],
                             uint32_t area[4]) {
  placement p = {};
  if (!place(p, format, texture_width, texture_height, rect)) return 0;
  area[0] = p.x;
  area[1] = p.y;
  area[2] = p.width;
  area[3] = p.height;
  return p.height * p.lsize;
}

bool ixau_ngp_decode_image(ixau_image_stream *stream, int32_t format, uint32_t texture_width,
                           uint32_t texture_height, const char *path, const uint16_t rect[4], uint8_t *rows) {
  placement p = {};
  if (!place(p, format, texture_width, texture_height, rect)) return false;
  p.swap = stream->swap;
  p.keep = rows;
  // A file that decodes to more rows than the image fails in emit; one
  // with fewer here.
  return stream_pass(p, stream, path);
}

bool ixau_ngp_stream_image(ixau_image_stream *stream, ixau_texture_record *texture, const char *path,
                           const char *name, const uint16_t rect[4]) {
  placement p = {};
  p.texture = texture;
  bool fits = place(p, (int32_t)texture->format, texture->width, texture->height, rect) && texture->handle;
  if (!fits) {
    ixau_log_warning(ixau_module_ngp, "image[%s] rect(%d, %d, %d, %d) does not fit texture[%s]", name, rect[0], rect[1],
                     rect[2], rect[3], texture->text);
    return false;
  }
  p.upload = true;
  // Rows decoded beforehand (swapped already) go out in one strip.
  if (const uint8_t *rows = ixau_ngp_find_prepared(path, p.height * p.lsize))
    return emit(p, const_cast<uint8_t *>(rows), p.height * p.lsize);
  p.upload = false;
  p.swap = stream->swap;
  // Compressed data are decoded once to see that they fill the image
  // exactly before any row goes to the host.
  if (stream->compress != IXAU_COMPRESS_NONE && !stream_pass(p, stream, path)) return false;
  p.done = 0;
  p.upload = true;
  return stream_pass(p, stream, path);
}
