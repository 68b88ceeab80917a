// Drawing path data: the source's colour, then every path's triangles as
// triangle lists, with a colour change before each path of another colour
// when the paths carry many colours.
#include <string.h>

#include "ixa-display.h"
#include "ixa-log.h"
#include "ixa-mask-path.h"
#include "ixa-render-state.h"

// Sends path data to the renderer as triangles. The fill colour is set by
// ixa_aep_path_data_apply_fill_style, a separate step that ixa_aep_path_data_draw does not call
// itself; drawing changes the colour only between paths of different colours.
static const char kModule[] = "ixa-mask";
enum { kTriangles = 4, kFormatXY = 1, kFormatUVXY = 9 };

// False means the source type is unknown and no colour was set.
bool ixa_aep_path_data_apply_fill_style(ixa_aep_path_data *d) {
  switch (d->source) {
    case IXA_AEP_SOURCE_SOLID: ixa_draw_set_colour(d->colours[0]); return true;
    case IXA_AEP_SOURCE_BITMAP: ixa_draw_set_white(); return true;
    default:
      ixa_log_error(kModule, "%s unknown src type(%d)", "ixa_aep_path_data_apply_fill_style", (int)d->source);
      return false;
  }
}

static void draw_mesh(const ixa_aep_path_data *d, const float *vertices, int32_t count) {
  if (!vertices || count <= 0) return;
  ixa_render_draw_primitive(vertices, count, kTriangles, d->layout == IXA_AEP_LAYOUT_UVXY ? kFormatUVXY : kFormatXY);
}

static void draw_coloured(ixa_aep_path_data *d) {
  // Starts from the assumption that colour 0 is already set. Indices 0, 0, 2, 0 cause two changes,
  // one to 2 and one back to 0.
  uint16_t colour = 0;
  for (int32_t i = 0; i < d->path_count; i++) {
    const ixa_aep_path *p = &d->paths[i];
    if (!p->drawn || p->drawn_count <= 0) continue;
    if (p->colour_index >= d->colour_count) {
      ixa_log_error(kModule, "%s colour %d of %d colours", "ixa_aep_path_data_draw", (int)p->colour_index,
                    (int)d->colour_count);
      // A bad index skips the path and leaves `colour` matching what is really set.
      continue;
    }
    if (p->colour_index != colour) ixa_draw_set_colour(d->colours[p->colour_index]);
    colour = p->colour_index;
    draw_mesh(d, p->drawn, p->drawn_count);
  }
}

static void draw_paths(ixa_aep_path_data *d) {
  if (d->colour_count > 1) {
    draw_coloured(d);
  } else if (d->path_count == 1) {
    draw_mesh(d, d->paths[0].drawn, d->paths[0].drawn_count);
  } else {
    // Paths that share the slot area go out in one draw; those whose triangles lie elsewhere
    // follow one by one.
    draw_mesh(d, d->slot_area, d->slot_count);
    for (int32_t i = 0; i < d->path_count; i++) {
      const ixa_aep_path *p = &d->paths[i];
      if (p->drawn != p->slots) draw_mesh(d, p->drawn, p->drawn_count);
    }
  }
}

void ixa_aep_path_data_draw(ixa_aep_path_data *d) {
  // Comes first because pending changes have to be in place before the triangles are read.
  ixa_aep_path_data_apply_pending(d);
  // A bitmap source paints its texture through the vertices' coordinates.
  const ixa_render_texture_state was = ixa_render_texture_save();
  // Texturing needs all three: a bitmap source, vertices that carry coordinates, and a texture.
  bool textured = d->source == IXA_AEP_SOURCE_BITMAP && d->layout == IXA_AEP_LAYOUT_UVXY && d->texture;
  ixa_render_set_texture(textured, d->texture, 0);
  draw_paths(d);
  ixa_render_texture_restore(&was);
}
