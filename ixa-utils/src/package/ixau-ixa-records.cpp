// Animation-data records: the data a package holds, entered into the
// player as streams named after the records, and released with the
// package. While the player creates a record's stream the record is the
// one being entered, so the renderer's shape queries made during creation
// find its shapes.
#include <string.h>

#include "boot/ixau-settings.h"
#include "heap/ixau-heap.h"
#include "ixa-layer.h"
#include "log/ixau-log.h"
#include "package/ixau-package-module.h"
#include "package/ixau-records.h"
#include "package/ixau-shape.h"

namespace {

// Keeps each package's animation data and ties every record to a player stream. Records are added
// first, ixau_package_entry_streams then creates their streams, and ixau_ixas_release destroys the
// streams before it frees the data. This pointer is the state shared between entry and the
// renderer's shape lookup: it is set just around an unshared stream creation and is null
// otherwise.
ixau_ixa *entering;

ixau_ixa *ixas_of(const ixau_package *package) { return static_cast<ixau_ixa *>(package->ixas.records); }

// Makes the table on first use with the default capacity unless ixau_ixas_reserve has sized it.
// The table does not grow, so record addresses stay valid until the release; running past the
// capacity is a fatal log.
ixau_ixa *new_ixa(ixau_package *package) {
  ixau_table &table = package->ixas;
  if (!table.records) {
    int32_t capacity = ixau_package_default_capacity(IXAU_CAPACITY_IXAS);
    table.records = ixau_malloc(capacity * (int32_t)sizeof(ixau_ixa));
    table.capacity = (uint16_t)capacity;
  }
  if (table.count >= table.capacity)
    ixau_log_fatal(ixau_package_module_name, "ixautils ixas nr overflow(%d/%d)", table.count + 1, table.capacity);
  ixau_ixa *ixa = &ixas_of(package)[table.count];
  memset(ixa, 0, sizeof *ixa);
  // The id carries the record's index, which is the count before it is raised. Lookups by id
  // depend on this match.
  ixa->id = ixau_make_id(IXAU_KIND_IXA, ixau_id_slot(package->id), table.count);
  table.count++;
  return ixa;
}

// Zero is the value of a record not yet entered, so it is ruled out before the player is asked
// whether the stream could be destroyed.
bool stream_valid(int32_t stream) { return stream > 0 && ixa_stream_query(IXA_STREAM_DESTROY, stream) == 0; }

int32_t fill_info(ixau_ixa_info *info, const ixau_ixa *ixa) {
  if (!ixa) return IXAU_E_NOT_FOUND;
  // The data and name pointers are the record's own and end with the package's release. A null
  // info turns the call into an existence test.
  if (info) *info = {(uint32_t)ixa->id, ixa->size, ixa->data, ixa->name, (uint32_t)ixa->stream};
  return IXAU_OK;
}

// The package whose first record of a name is it.
const char *package_of_stream_name(const char *name) {
  for (int32_t i = 0; i < ixau_package_table_size(); i++) {
    const ixau_package *package = ixau_package_at(i);
    if (ixau_package_live(package) && ixau_ixa_w_find(package, name)) return package->name;
  }
  return "";
}

// The shape of a name within one record's shapes: the record's name, '_',
// "shape" or "vg" and the number.
int32_t ixauloc_get_shape_id_at_ixa_w(const ixau_ixa *ixa, const char *name) {
  size_t length = strlen(ixa->name);
  // The prefix comparison comes first: a name shorter than the record's fails it, so name[length]
  // is not read past the end.
  if (strncmp(name, ixa->name, length) != 0 || name[length] != '_') return IXAU_E_NOT_FOUND;
  char base[IXAU_SHAPE_BASE_MAX + 1];
  uint16_t number;
  // The base must be as long as the record's name. For the record "walk", "walk_shape12" has the
  // base "walk" and the number 12, while "walk_run_shape3" also starts with "walk_" but has the
  // longer base "walk_run" and is refused.
  if (!ixauloc_ngp_geo_analize_name(name, base, sizeof base, &number) || strlen(base) != length)
    return IXAU_E_NOT_FOUND;
  const ixau_package *package = ixau_record_package(ixa->id);
  auto *shapes = static_cast<const ixau_shape *>(package->shapes.records);
  // The record's shapes are expected in one run of the package's table. The index is still checked
  // against the table, and each shape's owner against this record, before its number counts.
  for (int32_t i = ixa->first_shape; ixa->nr_shapes > 0 && i < ixa->first_shape + ixa->nr_shapes; i++)
    if (i < package->shapes.count && shapes[i].ixa_id == ixa->id && shapes[i].number == number) return shapes[i].id;
  return IXAU_E_NOT_FOUND;
}

// Finds the record behind a stream by scanning all live packages. Records without data are passed
// over, as are stream values of zero or less.
const ixau_ixa *ixa_of_stream(int32_t stream) {
  for (int32_t i = 0; stream > 0 && i < ixau_package_table_size(); i++) {
    const ixau_package *package = ixau_package_at(i);
    if (!ixau_package_live(package)) continue;
    for (uint16_t j = 0; j < package->ixas.count; j++)
      if (ixas_of(package)[j].data && ixas_of(package)[j].stream == stream) return &ixas_of(package)[j];
  }
  return nullptr;
}

}  // namespace

void ixau_ixas_reserve(ixau_package *package, int32_t count) {
  // Works only before the table exists; once there is one, its capacity stays as it is.
  if (package->ixas.records || count <= 0) return;
  if (count > 32767) {
    ixau_log_warning(ixau_package_module_name, "%s in %s overflow", "ngp_ixa_read", package->name);
    count = 32767;
  }
  package->ixas.records = ixau_malloc(count * (int32_t)sizeof(ixau_ixa));
  package->ixas.capacity = (uint16_t)count;
}

// Takes over the data buffer, which the release later frees with ixau_free, so it must come from
// the matching heap and the caller must not free it. The name is copied.
int32_t ixau_ixa_w_add_owned(ixau_package *package, uint8_t *data, uint32_t size, const char *name) {
  ixau_ixa *ixa = new_ixa(package);
  ixa->data = data;
  ixa->size = size;
  ixa->name = ixau_strdup(name);
  return ixa->id;
}

ixau_ixa *ixau_ixa_w_get(const char *operation, int32_t id) {
  if (id <= 0 || ixau_id_kind(id) != IXAU_KIND_IXA) {
    ixau_log_warning(ixau_package_module_name, "%s ixa id invalid(%#x)", operation, (unsigned)id);
    return nullptr;
  }
  ixau_package *package = ixau_package_w_get_by_slot(operation, id);
  if (!ixau_package_live(package)) return nullptr;
  int32_t index = ixau_id_index(id);
  // The index test must stay on the left, since it keeps the id comparison from reading beyond the
  // filled records.
  if (index >= package->ixas.count || ixas_of(package)[index].id != id) {
    ixau_log_warning(ixau_package_module_name, "%s ixa id is old?(%#x)", operation, (unsigned)id);
    return nullptr;
  }
  return &ixas_of(package)[index];
}

// With a package given, the loop makes one pass over it and breaks. With null it walks all live
// packages and returns the first match.
ixau_ixa *ixau_ixa_w_find(const ixau_package *package, const char *name) {
  for (int32_t i = 0; name && i < ixau_package_table_size(); i++) {
    const ixau_package *each = package ? package : ixau_package_at(i);
    if (ixau_package_live(each))
      for (uint16_t j = 0; j < each->ixas.count; j++)
        if (strcmp(ixas_of(each)[j].name, name) == 0) return &ixas_of(each)[j];
    if (package) break;
  }
  return nullptr;
}

int32_t ixau_shape_id_for_renderer(const char *name) {
  if (!name) return IXAU_E_NOT_FOUND;
  // During creation the record's stream field is not yet set, so a lookup by stream could not find
  // it. The record being entered is therefore asked first.
  int32_t id = entering ? ixauloc_get_shape_id_at_ixa_w(entering, name) : IXAU_E_NOT_FOUND;
  if (id > 0) return id;
  // Outside creation, the player's current stream leads to the record, so equal shape names in
  // different packages resolve to the one being played.
  int32_t stream = ixa_get_current_stream();
  if (stream_valid(stream))
    if (const ixau_ixa *ixa = ixa_of_stream(stream)) id = ixauloc_get_shape_id_at_ixa_w(ixa, name);
  if (id > 0) return id;
  // The last resort is a lookup by name alone, not bound to any record.
  return ixau_shape_get_id(name);
}

void ixau_ixas_release(ixau_package *package) {
  bool shared = package->flags & IXAU_PACKAGE_SHARED_STREAMS;
  for (uint16_t i = 0; i < package->ixas.count; i++) {
    ixau_ixa &ixa = ixas_of(package)[i];
    if (ixa.data && stream_valid(ixa.stream)) {
      int32_t layer = 0;
      // A stream still used by a layer is a fatal error, because the data it plays from is about
      // to be freed.
      if (ixa_stream_is_used(ixa.stream, &layer) > 0)
        ixau_log_fatal(ixau_package_module_name, "destroy stream[%#x:%s] is used at layer[%#x:%s]",
                       (unsigned)ixa.stream, ixa.name, (unsigned)layer, ixa_layer_get_name(layer));
      // The destroy call gets the same shared setting the package was entered with, and it has to
      // come before the data and name are freed.
      int32_t rc = ixa_stream_control(IXA_STREAM_DESTROY, ixa.stream, shared);
      IXAU_ASSERT(rc == 0);
    }
    ixau_free(ixa.data);
    ixau_free(ixa.name);
  }
  ixau_free(package->ixas.records);
  package->ixas = {};
}

extern "C" {

int32_t ixau_package_entry_streams(int32_t package_id, int32_t shared) {
  ixau_package *package = ixau_package_w_get("ixau_package_entry_streams", package_id);
  if (!package) return IXAU_E_NOT_FOUND;
  for (uint16_t i = 0; i < package->ixas.count; i++) {
    ixau_ixa &ixa = ixas_of(package)[i];
    // Records without data have nothing to enter, and those with a valid stream are skipped, so
    // calling again enters just the rest. A creation that gave no valid stream is tried again
    // then.
    if (!ixa.data || stream_valid(ixa.stream)) continue;
    // The search for an equal name has to come before the creation, or it would find the new
    // stream itself. A duplicate is logged but still entered.
    if (!(ixau_flags() & IXAU_FLAG_SAME_NAME_IXA) && ixa_stream_find(ixa.name) > 0)
      ixau_log_warning(ixau_package_module_name, "ixa[%s] multi entried in[%s] and [%s].", ixa.name,
                       package_of_stream_name(ixa.name), package->name);
    // Shared creation leaves the pointer null, so shape queries made during it go by the current
    // stream or the plain name.
    entering = shared ? nullptr : &ixa;
    ixa.stream = ixa_stream_create(ixa.data, ixa.size, shared ? 1 : 0);
    entering = nullptr;
    if (ixa.stream > 0) ixa_stream_set_user_data(ixa.stream, ixa.name, shared ? 1 : 0);
  }
  // The flag covers the whole package: the release applies it to every stream, whichever call
  // entered it.
  if (shared) package->flags |= IXAU_PACKAGE_SHARED_STREAMS;
  return IXAU_OK;
}

int32_t ixau_ixa_get_id(const char *name) {
  const ixau_ixa *ixa = ixau_ixa_w_find(nullptr, name);
  return ixa ? ixa->id : IXAU_E_NOT_FOUND;
}

int32_t ixau_ixa_get_id_in_package(int32_t package_id, const char *name) {
  const ixau_package *package = ixau_package_w_get("ixau_ixa_get_id_in_package", package_id);
  // An unresolved package must not reach the search as null, which would mean all packages.
  const ixau_ixa *ixa = package ? ixau_ixa_w_find(package, name) : nullptr;
  return ixa ? ixa->id : IXAU_E_NOT_FOUND;
}

int32_t ixau_ixa_get(ixau_ixa_info *info, const char *name) { return fill_info(info, ixau_ixa_w_find(nullptr, name)); }

int32_t ixau_ixa_get_in_package(ixau_ixa_info *info, int32_t package_id, const char *name) {
  const ixau_package *package = ixau_package_w_get("ixau_ixa_get_in_package", package_id);
  return fill_info(info, package ? ixau_ixa_w_find(package, name) : nullptr);
}

int32_t ixau_ixa_get_by_id(ixau_ixa_info *info, int32_t id) { return fill_info(info, ixau_ixa_w_get("ixau_ixa_get_by_id", id)); }

int32_t ixau_ixa_get_by_index(ixau_ixa_info *info, int32_t package_id, int32_t index) {
  const ixau_package *package = ixau_package_w_get("ixau_ixa_get_by_index", package_id);
  if (!package) return IXAU_E_NOT_FOUND;
  if (index < 0 || index >= package->ixas.count) {
    ixau_log_warning(ixau_package_module_name, "%s ixa index error(%d)", "ixau_ixa_get_by_index", index);
    return IXAU_E_NOT_FOUND;
  }
  return fill_info(info, &ixas_of(package)[index]);
}

int32_t ixau_ixa_get_data_info(ixa_data_info *info, int32_t id) {
  const ixau_ixa *ixa = ixau_ixa_w_get("ixau_ixa_get_data_info", id);
  // Information comes from the data itself, so a record without data counts as not found.
  if (!ixa || !ixa->data) return IXAU_E_NOT_FOUND;
  return ixa_data_get_info(info, ixa->data, ixa->size);
}

int32_t ixau_ixa_get_id_by_stream(int32_t stream) {
  const ixau_ixa *ixa = ixa_of_stream(stream);
  return ixa ? ixa->id : IXAU_E_NOT_FOUND;
}

// Copies the caller's data, unlike ixau_ixa_w_add_owned, so the caller's buffer may go afterwards.
// Empty or negative sizes are refused before a record is made. No stream is created here.
int32_t ixau_ixa_add(int32_t package_id, const void *data, int32_t size, const char *name) {
  ixau_package *package = ixau_package_w_get("ixau_ixa_add", package_id);
  if (!package || !data || size < 1) return IXAU_E_NOT_FOUND;
  ixau_ixa *ixa = new_ixa(package);
  ixa->data = static_cast<uint8_t *>(ixau_malloc(size));
  memcpy(ixa->data, data, (size_t)size);
  ixa->size = (uint32_t)size;
  ixa->name = ixau_strdup(name ? name : "");
  return ixa->id;
}

// Binds an existing stream to the record, whose release will then destroy it if it is still valid.
// A stream set earlier is replaced, not destroyed. The record must have data, as lookups by stream
// and the release both skip records without it.
int32_t ixau_ixa_set_stream(int32_t id, int32_t stream) {
  ixau_ixa *ixa = ixau_ixa_w_get("ixau_ixa_set_stream", id);
  if (!ixa) return IXAU_E_NOT_FOUND;
  IXAU_ASSERT(ixa->data);
  ixa->stream = stream;
  return IXAU_OK;
}

}  // extern "C"
