// Changing what a clip is: empty clips made under a clip, removal, a
// library symbol or a whole stream's movie attached in place of its
// content, a bitmap shown in it, and class lookups.
#include <string.h>

#include "ixa-abc-script.h"
#include "ixa-abc-symbols.h"
#include "ixa-data-lookup.h"
#include "ixa-display.h"
#include "ixa-image-record.h"
#include "ixa-loader.h"
#include "ixa-log.h"
#include "ixa-mask-path.h"
#include "ixa-matrix-internal.h"
#include "ixa-mc-param.h"
#include "ixa-render-table.h"
#include "ixa-shape-bitmap.h"
#include "ixa-stream-table.h"
#include "ixa-tag.h"

namespace {

enum { kPathPart = 128 };

bool newer(const ixa_play_work *w) { return (w->play_flags & IXA_PLAY_NEWER) != 0; }

int32_t live_children(const ixa_play_work *w) {
  int32_t n = 0;
  for (const ixa_play_work *c = w->first_child; c; c = c->next_sibling) n += !(c->play_flags & IXA_PLAY_DEAD);
  return n;
}

// A newer-dialect child goes in at a child index: it is linked past every
// depth, then moved there.
ixa_play_work *add_at_index(ixa_play_work *parent, int32_t index) {
  int32_t past = IXA_DEPTH_SCRIPT;
  for (const ixa_play_work *c = parent->first_child; c; c = c->next_sibling)
    if (c->depth >= past) past = c->depth + 1;
  ixa_play_work *w = ixa_play_work_add_child_by_depth(parent, past);
  if (w) ixa_play_work_insert_at(w, index);
  return w;
}

ixa_play_work *create(ixa_play_work *parent, const char *path, int32_t depth) {
  const char *op = "ixa_play_work_create";
  if (*path == '/') path++;
  const char *name = path;
  if (const char *last = strrchr(path, '/')) {
    char head[kPathPart];
    size_t length = (size_t)(last - path);
    if (length >= sizeof head) length = sizeof head - 1;
    memcpy(head, path, length);
    head[length] = 0;
    parent = ixa_mc_resolve_path(parent, head, false);
    if (!parent) {
      ixa_log_error(IXA_MC_MODULE, "%s path[%s] parent is not exist.", op, path);
      return nullptr;
    }
    name = last + 1;
  }
  ixa_play_work *w;
  if (newer(parent)) {
    if (depth < 0 || depth > live_children(parent)) {
      ixa_log_error(IXA_MC_MODULE, "%s depth value[%d] error.", op, depth);
      return nullptr;
    }
    w = add_at_index(parent, depth);
  } else {
    w = ixa_play_work_add_child_by_depth(parent, depth + IXA_DEPTH_SCRIPT);
  }
  if (!w) return nullptr;
  w->play_flags |= IXA_PLAY_BY_SCRIPT;
  w->play_flags &= ~(uint32_t)IXA_PLAY_ROOT_TIMELINE;
  w->data = parent->data;
  ixa_play_work_set_name(w, name);
  return w;
}

// Clears the clip and shows a library symbol of the data from frame 0.
void show_symbol(ixa_play_work *w, ixa_data *data, ixa_tag *tag) {
  ixa_play_work_unload(w);
  w->data = data;
  w->src_tag = tag;
  w->self_events = 0;
  ixa_play_work_eval_src_tag(w);
}

// The content of a library symbol of the clip's data in place of its own.
int32_t attach_movie_as2(ixa_play_work *w, const char *name) {
  uint16_t id = w->data ? ixa_data_find_character_by_name(w->data, name) : (uint16_t)IXA_NO_CHARACTER;
  ixa_tag *tag = id != IXA_NO_CHARACTER ? ixa_data_find_character(&w->data->index, id) : nullptr;
  if (!tag) {
    ixa_log_error(IXA_MC_MODULE, "%s no %s.", "ixa_play_work_attach_movie_as2", name);
    return IXA_E_ID;
  }
  show_symbol(w, w->data, tag);
  return IXA_OK;
}

// A class of the clip's data's domain chain: the clip becomes an instance
// of it, showing the class's library symbol when it has one.
int32_t attach_movie_as3(ixa_play_work *w, const char *name) {
  ixa_abc_class *c = w->data ? ixa_domain_find_class(ixa_domain_of_data(w->data), name) : nullptr;
  if (!c) {
    ixa_log_error(IXA_MC_MODULE, "%s no %s.", "ixa_mc_attach_movie_as3", name);
    return IXA_E_ID;
  }
  // Only a display class can take the clip; it stays as it was otherwise.
  if (ixa_abc_clip_class_base(c) < 0) return IXA_E_ID;
  if (const ixa_tag *linked = ixa_abc_class_linked_character(c)) show_symbol(w, c->data, const_cast<ixa_tag *>(linked));
  else ixa_play_work_unload(w);
  ixa_class_instantiate_on(c, w);
  ixa_movie_work *m = ixa_layer_current();
  if (m && m->draw_list_count) ixa_layer_process_draw_list(m);
  return IXA_OK;
}

int32_t attach_library(ixa_play_work *w, const char *name) {
  return newer(w) ? attach_movie_as3(w, name) : attach_movie_as2(w, name);
}

ixa_data *stream_data(int32_t stream, const char *op) {
  ixa_data *d = ixa_stream_data_by_id(stream, nullptr, true);
  if (!d) ixa_log_warning(IXA_MC_MODULE, "%s %s[%#x] is invalid.", op, "stream_id", (unsigned)stream);
  return d;
}

// The newer dialect loads the movie the way a Loader does, into the clip
// itself. Clearing the clip drops its members, its "contentLoaderInfo"
// among them, so the information is held over the load and kept after.
int32_t load_stream(ixa_play_work *w, ixa_data *data) {
  ixa_object *info = ixa_loader_content_info(w);
  if (!info) return IXA_E_REFUSED;
  info->share_count++;
  ixa_variant domain = {};
  ixa_domain_set_value(&domain, ixa_domain_for_attached_data(w->data, data));
  ixa_name_key dk = ixa_builtin_name_key("applicationDomain");
  if (ixa_member *m = ixa_object_add_member(info, &dk, true)) ixa_variant_move(&m->value, &domain);
  else variant_object_free(&domain);
  ixa_loader_load_step(info, nullptr, data, nullptr, w);
  ixa_name_key ik = ixa_builtin_name_key("contentLoaderInfo");
  if (ixa_object_get_object(&w->header, &ik, IXA_TYPE_LOADER_INFO) == info) ixa_object_delete(info);
  else ixa_object_set_object(&w->header, &ik, info);
  return IXA_OK;
}

int32_t attach_stream(ixa_play_work *w, ixa_data *data) {
  ixa_layer_register_stream(data, true);
  int32_t result = IXA_OK;
  if (newer(w)) {
    result = load_stream(w, data);
  } else {
    ixa_play_work_unload(w);
    ixa_play_work_attach_data(w, data);
  }
  ixa_movie_work *m = ixa_layer_current();
  if (m && m->script_queue.total > 0) ixa_layer_run_actions(m);
  return result;
}

// Bitmaps: the host's record of a bitmap, compared by id and texture
// coordinates.
struct bitmap_info {
  uint32_t id;
  uint16_t width, height;
  int16_t coords[4];
};

bool same_bitmap(const ixa_play_work *w, const bitmap_info &b) {
  const ixa_image_record *r = w->image;
  return r && r->image_id == b.id && memcmp(r->rect, b.coords, sizeof b.coords) == 0;
}

// Base name: after the last "/" or "\", up to the last ".".
void base_name(char *out, const char *name) {
  const char *start = name;
  for (const char *c = name; *c; c++)
    if (*c == '/' || *c == '\\') start = c + 1;
  const char *dot = strrchr(start, '.');
  size_t length = dot ? (size_t)(dot - start) : strlen(start);
  if (length >= kPathPart) length = kPathPart - 1;
  memcpy(out, start, length);
  out[length] = 0;
}

int32_t show_bitmap(ixa_play_work *w, const bitmap_info &b, bool attach, const char *op, const char *bitmap) {
  ixa_rect content;
  if (attach) {
    ixa_play_work_local_bounds(&content, w, false);
    float width = content.xmax - content.xmin, height = content.ymax - content.ymin;
    if (width == 0 || height == 0) {
      if (bitmap)
        ixa_log_warning(IXA_MC_MODULE, "%s(MovieClip=%s, bitmap=%s, attach=TRUE) MovieClip size error(%gx%g)", op,
                        ixa_mc_display_name(w), bitmap, (double)width, (double)height);
      else
        ixa_log_warning(IXA_MC_MODULE, "%s(MovieClip=%s, attach=TRUE) MovieClip size error(%gx%g)", op,
                        ixa_mc_display_name(w), (double)width, (double)height);
      return IXA_E_REFUSED;
    }
  }
  if (same_bitmap(w, b)) return IXA_OK;
  ixa_image_record *r = ixa_image_record_new();
  if (!r) return IXA_E_ID;
  r->image_id = r->alpha_id = b.id;
  r->width = b.width, r->height = b.height;
  memcpy(r->rect, b.coords, sizeof b.coords);
  ixa_play_work_unload(w);
  if (w->image) ixa_image_record_release(w->image);
  w->image = r;
  w->play_flags |= IXA_PLAY_INHERIT_DATA;
  w->data = nullptr;
  if (attach) ixa_play_work_set_bitmap_rect(w, r, &content);
  else ixa_play_work_set_bitmap(w, r);
  if ((w->display_flags & IXA_DISPLAY_PATH_MASK) && w->path_mask) {
    uint8_t info[16];
    ixa_image_record_to_info(r, info);
    ixa_play_work_change_aep_masked_get_bitmap_info(w, w->path_mask, info);
  }
  return IXA_OK;
}

int16_t half_pixels(float fraction, uint32_t side) { return (int16_t)(int32_t)(fraction * (float)(uint16_t)side * 2); }

}  // namespace

extern "C" ixa_mc_id ixa_mc_create(ixa_mc_id parent, const char *path, int32_t depth) {
  if (ixa_action_null_arguments("ixa_mc_create", 1, "path", (const void *)path)) return IXA_E_ARG;
  ixa_mc_scope scope;
  ixa_play_work *p = ixa_mc_enter((uint32_t)parent, &scope);
  if (!p) return IXA_E_ID;
  ixa_play_work *w = create(p, path, depth);
  ixa_mc_stamp();
  ixa_mc_leave(&scope);
  return ixa_mc_refer(w);
}

extern "C" int32_t ixa_mc_remove(ixa_mc_id clip) {
  ixa_mc_scope scope;
  ixa_play_work *w = ixa_mc_enter((uint32_t)clip, &scope);
  if (!w) return IXA_E_ID;
  ixa_play_work_kill(w);
  ixa_mc_stamp();
  ixa_mc_leave(&scope);
  return IXA_OK;
}

extern "C" int32_t ixa_mc_attach_library(ixa_mc_id clip, const char *name) {
  if (ixa_action_null_arguments("ixa_mc_attach_library", 1, "lib", (const void *)name)) return IXA_E_ARG;
  ixa_mc_scope scope;
  ixa_play_work *w = ixa_mc_enter((uint32_t)clip, &scope);
  if (!w) return IXA_E_ID;
  int32_t result = attach_library(w, name);
  ixa_mc_stamp();
  ixa_mc_leave(&scope);
  return result;
}

extern "C" int32_t ixa_mc_attach_stream(ixa_mc_id clip, int32_t stream) {
  ixa_data *data = stream_data(stream, "ixa_mc_attach_stream");
  if (!data) return IXA_E_REFUSED;
  ixa_mc_scope scope;
  ixa_play_work *w = ixa_mc_enter((uint32_t)clip, &scope);
  if (!w) return IXA_E_ID;
  int32_t result = attach_stream(w, data);
  ixa_mc_stamp();
  ixa_mc_leave(&scope);
  return result;
}

extern "C" int32_t ixa_mc_attach_stream2(ixa_mc_id clip, int32_t stream, const char *name) {
  ixa_data *data = stream_data(stream, "ixa_mc_attach_stream2");
  if (!data) return IXA_E_REFUSED;
  if (ixa_action_null_arguments("ixa_mc_attach_stream2", 1, "lib", (const void *)name)) return IXA_E_ARG;
  ixa_mc_scope scope;
  ixa_play_work *w = ixa_mc_enter((uint32_t)clip, &scope);
  if (!w) return IXA_E_ID;
  ixa_data *before = w->data;
  if (newer(w)) {
    // The stream's classes come first, then those of the clip's chain.
    ixa_domain_for_attached_data(w->data, data);
    ixa_abc_data_register(data);
  }
  w->data = data;
  int32_t result = attach_library(w, name);
  if (result < 0) w->data = before;  // a failing attach leaves the clip as it was
  ixa_mc_stamp();
  ixa_mc_leave(&scope);
  return result;
}

extern "C" int32_t ixa_mc_set_bitmap(ixa_mc_id clip, const char *bitmap, int32_t attach) {
  const char *op = "ixa_mc_set_bitmap";
  if (ixa_action_null_arguments(op, 1, "bitmap", (const void *)bitmap)) return IXA_E_ARG;
  ixa_mc_scope scope;
  ixa_play_work *w = ixa_mc_enter((uint32_t)clip, &scope);
  if (!w) return IXA_E_ID;
  char name[kPathPart];
  base_name(name, bitmap);
  uint8_t info[16] = {};
  int32_t result;
  if (!ixa_render_live.get_bitmap_info(info, name)) {
    ixa_log_error(IXA_MC_MODULE, "%s no %s.", "ixa_play_work_load_bitmap", bitmap);
    result = IXA_E_ID;
  } else {
    bitmap_info b;
    memcpy(&b, info, sizeof b);
    result = show_bitmap(w, b, (uint8_t)attach != 0, op, bitmap);
  }
  ixa_mc_stamp();
  ixa_mc_leave(&scope);
  return result;
}

extern "C" int32_t ixa_mc_set_bitmap_info(ixa_mc_id clip, const ixa_mc_bitmap_info *info, int32_t attach) {
  const char *op = "ixa_mc_set_bitmap_info";
  if (ixa_action_null_arguments(op, 1, "info", (const void *)info)) return IXA_E_ARG;
  ixa_mc_scope scope;
  ixa_play_work *w = ixa_mc_enter((uint32_t)clip, &scope);
  if (!w) return IXA_E_ID;
  bitmap_info b = {info->bitmap_id, (uint16_t)info->width, (uint16_t)info->height,
                   {half_pixels(info->left, info->width), half_pixels(info->right, info->width),
                    half_pixels(info->top, info->height), half_pixels(info->bottom, info->height)}};
  int32_t result = show_bitmap(w, b, (uint8_t)attach != 0, op, nullptr);
  ixa_mc_stamp();
  ixa_mc_leave(&scope);
  return result;
}

extern "C" int32_t ixa_mc_path_query(int32_t layer, const char *name, int32_t *result) {
  if (ixa_action_null_arguments("ixa_mc_path_query", 2, "name", (const void *)name, "result", (const void *)result))
    return IXA_E_ARG;
  ixa_movie_work *saved = ixa_layer_select(ixa_layer_lookup(layer, nullptr));
  ixa_abc_class *c = ixa_layer_current() ? ixa_domain_find_class(ixa_layer_root_domain(), name) : nullptr;
  int32_t character = c && c->data ? ixa_symbol_class_find_id(c->data, name) : -1;
  ixa_layer_select(saved);
  if (character <= 0) return IXA_E_ID;
  result[0] = (int32_t)c->data->stream_id;
  result[1] = character;
  return IXA_OK;
}
