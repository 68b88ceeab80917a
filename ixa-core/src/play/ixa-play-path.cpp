// Path strings of play works ("/a/b", "_level0.a.b") and the resolution of
// target paths: slash- and dot-separated, absolute and relative, with the
// names "this", "_root", "_parent", ".." and "/".
#include <string.h>

#include "ixa-log.h"
#include "ixa-play-work.h"
#include "kzm-printf.h"

static const char kModule[] = "ixa-play";
enum { kHeadLimit = 254, kBuffer = 256 };

static bool gone(const ixa_play_work *w) { return (w->play_flags & (IXA_PLAY_DEAD | IXA_PLAY_UNLOADED)) != 0; }

// Appends `text` to out at *n within `size`; false when it did not fit.
static bool put(char *out, int32_t size, int32_t *n, const char *text) {
  int32_t length = (int32_t)strlen(text);
  if (*n + length >= size) return false;
  memcpy(out + *n, text, (size_t)length + 1);
  *n += length;
  return true;
}

static bool path_of(const ixa_play_work *w, char *out, int32_t size, int32_t *n, const char *sep) {
  if (w->parent) {
    if (!path_of(w->parent, out, size, n, sep)) return false;
    if (!(*n == 1 && out[0] == '/') && !put(out, size, n, sep)) return false;
    return put(out, size, n, ixa_play_work_name_text(w));
  }
  if ((w->play_flags & IXA_PLAY_NEWER) && w->depth != 0) return put(out, size, n, ixa_play_work_name_text(w));
  if (w->depth == 0 && strcmp(sep, "/") == 0) return put(out, size, n, "/");
  char level[24];
  std_snprintf(level, sizeof level, "_level%d", (int)w->depth);
  return put(out, size, n, level);
}

bool ixa_play_work_path(const ixa_play_work *w, char *out, int32_t size, const char *sep) {
  int32_t n = 0;
  out[0] = 0;
  if (!w) return put(out, size, &n, "null");
  if (gone(w)) return true;
  if (w->level < 0) return put(out, size, &n, "[object Object]");
  return path_of(w, out, size, &n, sep);
}

bool ixa_play_work_target_path(const ixa_play_work *w, char *out, int32_t size) {
  if (ixa_play_work_path(w, out, size, "/")) return true;
  ixa_log_error(kModule, "path name is too long to make[%s]", out);
  return false;
}

ixa_play_work *ixa_play_work_root(ixa_play_work *w) {
  while (w && w->parent && !(w->play_flags & IXA_PLAY_LOCKED_ROOT)) w = w->parent;
  return w;
}

ixa_play_work *ixa_play_work_top(ixa_play_work *w) {
  while (w->parent) w = w->parent;
  return w;
}

ixa_play_work *ixa_play_work_child_by_name(ixa_play_work *w, const char *name) {
  if (!w) return nullptr;
  for (ixa_play_work *c = w->first_child; c; c = c->next_sibling)
    if (!gone(c) && strcmp(ixa_play_work_name_text(c), name) == 0) return c;
  return nullptr;
}

// One name without separators.
static ixa_play_work *resolve_name(ixa_play_work *t, ixa_play_work *o, const char *name, uint32_t flags) {
  if (!*name) return (flags & 0x2) ? o : nullptr;
  if (strcmp(name, "this") == 0) return (flags & 0x1) ? t : nullptr;
  if (strcmp(name, "_root") == 0 || strcmp(name, "/") == 0) return ixa_play_work_root(o);
  if (strcmp(name, "_parent") == 0 || strcmp(name, "..") == 0) return t ? t->parent : nullptr;
  return ixa_play_work_child_by_name(o, name);
}

static ixa_play_work *resolve(ixa_play_work *t, ixa_play_work *o, const char *path, uint32_t flags) {
  char text[kBuffer];
  size_t length = strlen(path);
  if (length >= sizeof text) return nullptr;
  memcpy(text, path, length + 1);
  if (length >= 2 && text[length - 1] == '/') text[--length] = 0;
  if (text[0] == '/') {
    ixa_play_work *root = ixa_play_work_root(o);
    return text[1] ? resolve(root, root, text + 1, flags) : root;
  }
  char *split = strrchr(text, '/');
  if (!split) split = strrchr(text, '.');
  if (!split || split == text || strcmp(text, "..") == 0) return resolve_name(t, o, text, flags);
  *split = 0;
  if (split - text > kHeadLimit) {
    ixa_log_error(kModule, "path name[%s] is too long to get target", text);
    return nullptr;
  }
  ixa_play_work *head = resolve(t, o, text, flags);
  if (!head) return nullptr;
  return resolve_name(head, head, split + 1, flags);
}

ixa_play_work *ixa_play_work_resolve_path(ixa_play_work *t, ixa_play_work *o, const char *path, uint32_t flags) {
  if (!path) return nullptr;
  if (strlen(path) >= kBuffer) {
    ixa_log_error(kModule, "path name[%.32s...] is too long to get target", path);
    return nullptr;
  }
  return resolve(t, o, path, flags);
}

ixa_play_work *ixa_play_work_resolve_target(const ixa_variant *target, ixa_play_work *t, ixa_play_work *o,
                                            const char *name) {
  ixa_play_work *found = nullptr;
  const char *text = ixa_variant_get_text(target);
  if (text) {
    found = ixa_play_work_resolve_path(t, o, text, 0x1);
  } else if (target->tag == IXA_TAG_POINTER || target->tag == IXA_TAG_OBJECT) {
    auto *w = static_cast<ixa_play_work *>(ixa_variant_get_object(target));
    if (w && ixa_play_work_display_type(w->header.type)) found = w;
  }
  if (!found) ixa_log_error(kModule, "%s target[%s] error", name ? name : "???", text ? text : "???");
  return found;
}
