// Feeds arbitrary outlines (raw floats: huge, infinite and NaN included)
// through shape building: stroking with every cap and join, tessellation
// by both rules at any curve tolerance, clipping, fill and fan. Nothing
// may hang, crash or leak, and every triangle list holds whole triangles.
#include <cstring>

#include "fuzz-support.h"
#include "ixa-fuzz-support.h"
#include "ixa-shape-build.h"
#include "ixa-system.h"
#include "ixa-tesselate.h"

namespace {

// Reads the input front to back; past its end everything reads as 0.
struct reader {
  const uint8_t *at;
  size_t left;
  uint8_t byte() {
    if (!left) return 0;
    left--;
    return *at++;
  }
  float number() {
    float f = 0;
    // The commas keep all three steps under the if. With one to three bytes left the tail is
    // dropped, so the result is 0 and the loop in build_paths ends.
    if (left >= sizeof f) std::memcpy(&f, at, sizeof f), at += sizeof f, left -= sizeof f;
    else left = 0;
    return f;
  }
};

enum { kMaxCommands = 48 };

void check_meshes(const ixa_mesh_list *l) {
  for (int32_t i = 0; i < l->count; i++)
    if (l->meshes[i].kind == IXA_MESH_TRIANGLES) check(l->meshes[i].vertex_count % 3 == 0);
}

ixa_shape_style *one_style(void) {
  auto *s = static_cast<ixa_shape_style *>(ixa_alloc(sizeof(ixa_shape_style)));
  ixa_shape_style_init(s);
  return s;
}

// The low two bits of a command pick move, line, curve or cubic, and 0x10 on a move gives the path
// a line style. Until a path has begun, which a nonzero fill0 marks, any command counts as a move:
// 0x12 as the first command starts a lined path, while later it draws a curve.
void build_paths(reader *in, ixa_path_group *group) {
  ixa_path p = {};
  for (int n = 0; n < kMaxCommands && in->left; n++) {
    uint8_t op = in->byte();
    if (op % 4 == 0 || !p.fill0) {
      if (p.fill0) ixa_path_group_append(group, &p);
      p = {};
      p.start[0] = p.current[0] = in->number(), p.start[1] = p.current[1] = in->number();
      p.fill0 = 1, p.line = (op & 0x10) ? 1 : 0;
      p.flags = IXA_PATH_MOVED | (p.line ? IXA_PATH_LINED : 0);
      continue;
    }
    // Six numbers are read whichever segment follows, so a drawing command takes 25 bytes of input
    // and a line ignores the last four values.
    float v[6];
    for (float &f : v) f = in->number();
    if (op % 4 == 1) ixa_path_line_to(&p, v[0], v[1]);
    else if (op % 4 == 2) ixa_path_curve_to(&p, v[0], v[1], v[2], v[3]);
    else ixa_path_cubic_to(&p, v[0], v[1], v[2], v[3], v[4], v[5]);
  }
  if (p.fill0) ixa_path_group_append(group, &p);
  ixa_path_release(&p);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  boot_player_heap();
  reader in = {data, size};
  // This byte is used several times over: 0x47 (71) gives cap 71 % 3 = 2, join 23 % 3 = 2 and the
  // nonzero rule, with the default tolerance and no clipping.
  uint8_t setup = in.byte();
  float tolerance = (setup & 0x80) ? in.number() : 0.5f;
  ixa_system_set_float_value(tolerance);

  ixa_shape shape = {};
  shape.host_shape = 0xFFFFFFFF;
  ixa_geometry *g = &shape.geometry;
  g->fills = one_style(), g->fill_count = 1;
  g->lines = one_style(), g->line_count = 1;
  g->lines->width = in.number();
  g->lines->cap = setup % 3, g->lines->join = (setup / 3) % 3;
  g->lines->miter_limit = in.number();
  g->groups = static_cast<ixa_path_group *>(ixa_alloc(sizeof(ixa_path_group)));
  // build_paths appends to this group, so it has to start with no paths.
  std::memset(g->groups, 0, sizeof(ixa_path_group));
  g->group_count = 1;
  g->groups->mesh_group = g->groups->stroke_group = 2;
  g->groups->flags = IXA_GROUP_CHANGED | ((setup & 0x40) ? IXA_GROUP_NONZERO : 0);
  build_paths(&in, g->groups);
  ixa_shape_rebuild(&shape);
  check_meshes(&g->meshes);

  // The same outline straight into the tessellator's other builds.
  for (int build = 0; build < 2 && g->group_count; build++) {
    ixa_tess_begin(nullptr);
    if (setup & 0x40) ixa_tess_set_nonzero();
    const ixa_path_group *group = g->groups;
    for (int32_t i = 0; i < group->path_count; i++) {
      const ixa_path *p = &group->paths[i];
      ixa_tess_move_to(0, -1, p->start[0], p->start[1]);
      for (int32_t k = 0; k < p->point_count; k++) ixa_tess_line_to(p->points[2 * k], p->points[2 * k + 1]);
    }
    // Each round takes its own four numbers, which are 0 once the input is used up.
    if (setup & 0x20) ixa_tess_clip_rect(in.number(), in.number(), in.number(), in.number());
    ixa_mesh m;
    // Only a return of 0 counts as a built mesh; otherwise m, which starts uninitialized, is
    // neither read nor released.
    if ((build ? ixa_tess_fan_mesh(&m, nullptr) : ixa_tess_fill_mesh(&m, nullptr)) == 0) {
      check(m.vertex_count % 3 == 0);
      ixa_mesh_release(&m);
    }
    ixa_tess_end();
  }
  ixa_shape_release(&shape);
  return 0;
}
