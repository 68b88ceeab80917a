// The world matrix and the vertex transform. Every vertex is carried to
// screen space here, so the host draws what it receives as it is; the
// transform is specialised by matrix type so that the common cases cost an
// addition or a multiply per coordinate.
#include <string.h>

#include "log/ixau-log.h"
#include "render/ixau-render-state.h"

namespace {


// Types are decided on bit patterns, so -0.0 counts as non-zero.
bool bits_zero(float value) {
  uint32_t bits;
  memcpy(&bits, &value, sizeof bits);
  return bits == 0;
}

bool bits_one(float value) {
  uint32_t bits;
  memcpy(&bits, &value, sizeof bits);
  // This is the bit pattern of 1.0f; a value that is merely close to one counts as a scale.
  return bits == 0x3F800000u;
}

uint8_t matrix_type_of(const float *m) {
  // The tests run from the most general shape to the least. Any entry in m[1] or m[4] means
  // rotation or skew, and with m[0] and m[5] both zero it is a quarter turn. SCALE still adds the
  // translation, so m[12] and m[13] matter only when both factors are exactly one.
  bool a_or_d = !bits_zero(m[0]) || !bits_zero(m[5]);
  if (!bits_zero(m[1]) || !bits_zero(m[4])) return a_or_d ? IXAU_MATRIX_2D : IXAU_MATRIX_QUARTER;
  if (!bits_one(m[0]) || !bits_one(m[5])) return IXAU_MATRIX_SCALE;
  return !bits_zero(m[12]) || !bits_zero(m[13]) ? IXAU_MATRIX_TRANSLATE : IXAU_MATRIX_IDENTITY;
}

// The 2D transform of a type 0 to 4 matrix.
void transform_2d(float *dst, int32_t dst_stride, const float *src, int32_t src_stride, int32_t count,
                  const char *combination) {
  const float *m = ixau_render.world;
  for (int32_t i = 0; i < count; i++, dst += dst_stride, src += src_stride) {
    // Both coordinates are read before either is written, so a vertex may be transformed onto
    // itself. Strides count floats, not bytes.
    float x = src[0], y = src[1];
    switch (ixau_render.matrix_type) {
      case IXAU_MATRIX_IDENTITY:
        dst[0] = x, dst[1] = y;
        break;
      case IXAU_MATRIX_TRANSLATE:
        dst[0] = x + m[12], dst[1] = y + m[13];
        break;
      case IXAU_MATRIX_SCALE:
        dst[0] = m[0] * x + m[12], dst[1] = m[5] * y + m[13];
        break;
      case IXAU_MATRIX_QUARTER:
        dst[0] = m[4] * y + m[12], dst[1] = m[1] * x + m[13];
        break;
      case IXAU_MATRIX_2D:
        dst[0] = m[0] * x + m[4] * y + m[12], dst[1] = m[1] * x + m[5] * y + m[13];
        break;
      default:
        ixau_log_fatal(ixau_module_render, "calc world mat type(%d) error in %s", ixau_render.matrix_type,
                       combination);
    }
  }
}

// The full matrix; z is 0 for a 2D source.
void transform_3d(float *dst, int32_t dst_stride, const float *src, int32_t src_stride, bool source_3d,
                  int32_t count) {
  const float *m = ixau_render.world;
  for (int32_t i = 0; i < count; i++, dst += dst_stride, src += src_stride) {
    float x = src[0], y = src[1], z = source_3d ? src[2] : 0.0f;
    // The matrix is stored by columns, with the translation in m[12] to m[14]. The fourth row is
    // not applied and no division by w takes place.
    dst[0] = m[0] * x + m[4] * y + m[8] * z + m[12];
    dst[1] = m[1] * x + m[5] * y + m[9] * z + m[13];
    dst[2] = m[2] * x + m[6] * y + m[10] * z + m[14];
    // The offset from the projection enters the depth statistics only; the stored z stays without
    // it.
    ixau_render_count_depth(dst[2] + ixau_render.depth_offset);
  }
}

}  // namespace

void ixau_render_load_matrix(const float *six) {
  float *m = ixau_render.world;
  memset(m, 0, sizeof ixau_render.world);
  // The six values fill the first two columns and then the translation. {0, 1, -1, 0, 50, 0} gives
  // m[1] = 1 and m[4] = -1, a quarter turn that carries (10, 20) to (30, 10).
  m[0] = six[0], m[1] = six[1], m[4] = six[2], m[5] = six[3], m[12] = six[4], m[13] = six[5];
  m[10] = m[15] = 1.0f;
  ixau_render.matrix_type = matrix_type_of(m);
}

void ixau_render_load_matrix44(const float *sixteen) {
  memcpy(ixau_render.world, sixteen, sizeof ixau_render.world);
  // The values are not examined, so even an identity loaded this way takes the full transform.
  ixau_render.matrix_type = IXAU_MATRIX_3D;
}

// The formats and the matrix type choose the transform. A 2D source with a 3D destination needs a
// 3D matrix, a 3D source needs a 3D destination, and a source with neither position format is left
// alone.
void ixau_render_calc_world(float *dst, int32_t dst_stride, uint32_t dst_format, const float *src,
                            int32_t src_stride, uint32_t src_format, int32_t count) {
  bool type_3d = ixau_render.matrix_type == IXAU_MATRIX_3D;
  if (src_format & IXAU_FORMAT_XY) {
    // A 3D matrix has no 2D result: it ends in the fatal default case of transform_2d.
    if (dst_format & IXAU_FORMAT_XY) return transform_2d(dst, dst_stride, src, src_stride, count, "2d 2d");
    IXAU_ASSERT(dst_format & IXAU_FORMAT_XYZ);
    if (!type_3d)
      ixau_log_fatal(ixau_module_render, "calc world mat type(%d) error in 2d 3d", ixau_render.matrix_type);
    return transform_3d(dst, dst_stride, src, src_stride, false, count);
  }
  if (!(src_format & IXAU_FORMAT_XYZ)) return;
  IXAU_ASSERT(dst_format & IXAU_FORMAT_XYZ);
  if (type_3d) return transform_3d(dst, dst_stride, src, src_stride, true, count);
  if (ixau_render.matrix_type > IXAU_MATRIX_3D)
    ixau_log_fatal(ixau_module_render, "calc world mat type(%d) error in 3d 3d", ixau_render.matrix_type);
  transform_2d(dst, dst_stride, src, src_stride, count, "3d 3d");
  // transform_2d writes x and y only, so z is set here and any depth in the source is discarded.
  for (int32_t i = 0; i < count; i++) dst[i * dst_stride + 2] = 0.0f;
}

void ixau_render_send_model_view(void) {
  auto fn = ixau_host_fn<ixa_render_load_matrix_fn>(IXA_RENDER_LOAD_MATRIX44);
  if (!fn) return;
  fn(ixau_render.world);
  // Set only when the host took the matrix, so the flag tells whether it still holds one other
  // than the identity that ixau_render_clean_once_matrix44 restores.
  ixau_render.matrix_sent = true;
}

void ixau_render_clean_once_matrix44(void) {
  auto fn = ixau_host_fn<ixa_render_load_matrix_fn>(IXA_RENDER_LOAD_MATRIX44);
  IXAU_ASSERT(fn);
  static const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  fn(identity);
  ixau_render.matrix_sent = false;
}
