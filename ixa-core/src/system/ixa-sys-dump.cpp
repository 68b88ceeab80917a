// Layer reports on request: the layers at or above a create level, and
// the layer table in columns (system command 16).
#include "ixa-log.h"
#include "ixa-movie-work.h"
#include "ixa-stream-table.h"
#include "ixa-sys.h"

// Writes the layer table to the log in two forms, each by handing ixa_layer_for_each a callback
// that prints one line. The create level report passes a level_walk as the user pointer to carry
// the limit in and the count out. Null names are replaced before they reach a %s.
static const char *name_or_none(const char *name) { return name ? name : "(no name)"; }

typedef struct level_walk {
  int8_t level;
  int32_t count;
} level_walk;

static void list_at_level(ixa_movie_work *m, void *user) {
  auto *walk = static_cast<level_walk *>(user);
  // Both sides compare as int8_t; ixa_set_create_level accepts 0 to 127, which that type holds.
  // With limit 5, a layer of level 5 is listed and one of level 4 is not.
  if ((int8_t)m->create_level < walk->level) return;
  ixa_log_info("ixa-info", "layer id=%d:%#08x %s[stream id=%d:%s]", m->id, m->own_flags, name_or_none(m->name),
               m->stream, name_or_none(ixa_stream_name_of(m->stream)));
  walk->count++;
}

extern "C" int32_t ixa_system_dump_layers(int32_t level) {
  ixa_log_info("ixa-info", "ixa system layer info(level %d or over)", level);
  level_walk walk = {(int8_t)level, 0};
  ixa_layer_for_each(list_at_level, &walk);
  ixa_log_info("ixa-info", "total %d layer%s", walk.count, walk.count > 1 ? "s" : "");
  return walk.count;
}

static void list_row(ixa_movie_work *m, void *) {
  ixa_log_info("ixa", "%#x %16s  %#x %16s", (unsigned)m->id, name_or_none(m->name), (unsigned)m->stream,
               name_or_none(ixa_stream_name_of(m->stream)));
}

void ixa_layer_dump_info(void) {
  ixa_log_info("ixa", "=====%s=========================", "ixa_system_dump_layer_info");
  ixa_log_info("ixa", "%10s %16s %11s %16s", "layerID", "LayerName", "SrcStreamID", "SrcStreamName");
  ixa_layer_for_each(list_row, nullptr);
  ixa_log_info("ixa", "========================================================");
}
