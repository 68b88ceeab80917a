// LoaderInfo: what scripts read about loaded content (its URL, domain,
// parameters, size, type and the facts of the movie or image), and the
// listener methods its load events are heard through.
#include <string.h>

#include "ixa-display.h"
#include "ixa-event-listener.h"
#include "ixa-image-record.h"
#include "ixa-loader.h"
#include "ixa-log.h"
#include "ixa-movie-work.h"

static const char kModule[] = "ixa-loader";
static const char kInfoClass[] = "LoaderInfo";
static const char kFlashType[] = "application/x-shockwave-flash";
enum { kMovieClip = IXA_TYPE_MOVIECLIP, kNewerScripts = 3, kOlderScripts = 2 };

static ixa_name_key key(const char *name) { return ixa_builtin_name_key(name); }

// The "loader" member holds no count: the owner's clip id tells whether
// it is still the one the information was made for. The owner is a
// Loader, or a clip that a stream's movie was loaded into.
ixa_play_work *ixa_loader_info_loader(ixa_object *info) {
  ixa_name_key k = key("loader");
  auto *owner = (ixa_play_work *)ixa_object_get_object(info, &k, -1);
  uint32_t id = (uint32_t)ixa_object_key_get_integer(info, IXA_LOADER_OWNER_KEY, nullptr);
  return owner && ixa_play_work_by_id(id) == owner ? owner : nullptr;
}

static void read_member(ixa_object *info, const char *name, ixa_variant *result) {
  ixa_variant undefined = {};
  ixa_name_key k = key(name);
  ixa_object_read_value(info, &k, result, &undefined);
}

ixa_object *ixa_loader_info_parameters(ixa_object *info) {
  ixa_name_key k = key("parameters");
  if (!ixa_object_find_member(info, &k)) ixa_object_set_object(info, &k, ixa_object_new(IXA_TYPE_OBJECT));
  return ixa_object_get_object(info, &k, IXA_TYPE_OBJECT);
}

static void read_parameters(ixa_object *info, ixa_variant *result) {
  ixa_loader_info_parameters(info);
  read_member(info, "parameters", result);
}

// The loader's content, the clip a stream's movie was loaded into, or
// (without either) the layer's root.
static void read_content(ixa_object *info, ixa_variant *result) {
  ixa_play_work *loader = ixa_loader_info_loader(info);
  if (loader && loader->header.type != IXA_TYPE_LOADER) return ixa_variant_set_pointer(result, loader, loader->header.type);
  if (loader) {
    ixa_variant none = {};
    ixa_variant_set_null(&none);
    ixa_name_key k = key("content");
    ixa_object_read_value(&loader->header, &k, result, &none);
    return;
  }
  ixa_movie_work *m = ixa_layer_current();
  if (m && m->roots) ixa_variant_set_pointer(result, m->roots, m->roots->header.type);
  else ixa_variant_set_null(result);
}

static const ixa_data *loaded_data(ixa_object *info) {
  ixa_member *m = ixa_object_find_key(info, IXA_LOADER_DATA_KEY);
  return m ? (const ixa_data *)m->value.v.p : nullptr;
}

static void read_content_type(ixa_object *info, ixa_variant *result) {
  char url[256] = "";
  ixa_name_key k = key("url");
  ixa_object_get_string(info, &k, url, sizeof url);
  size_t length = strlen(url);
  const char *ending = length >= 4 ? url + length - 4 : "";
  if (strcasecmp(ending, ".swf") == 0) ixa_variant_set_text(result, kFlashType);
  else if (strcasecmp(ending, ".png") == 0) ixa_variant_set_text(result, "image/png");
  else if (strcasecmp(ending, ".jpg") == 0) ixa_variant_set_text(result, "image/jpeg");
  else if (!ixa_loader_info_loader(info)) ixa_variant_set_text(result, kFlashType);
  else ixa_log_error(kModule, "%s.%s unknwon url[%s]", kInfoClass, "contentType", url);
}

// Width and height of an image in whole texels from its packed texture
// coordinates (half-texel units).
static int32_t image_extent(const ixa_image_record *r, int32_t axis) {
  int32_t b = r->rect[2 * axis], e = r->rect[2 * axis + 1];
  return (e - b) / 2 + (e & 1);
}

static int32_t image_fact(ixa_object *info, const char *fact, const ixa_play_work *content, ixa_variant *result) {
  bool width = strcmp(fact, "width") == 0;
  if (!width && strcmp(fact, "height") != 0) {
    ixa_log_error(kModule, "%s.%s content(%s) has no data.", kInfoClass, fact,
                  ixa_object_type_class_name(content->header.type));
    return -4;
  }
  char url[256] = "";
  ixa_name_key k = key("url");
  ixa_object_get_string(info, &k, url, sizeof url);
  ixa_image_record *r = ixa_image_lookup(url, 0, 0);
  if (!r) return -4;
  ixa_variant_set_integer(result, image_extent(r, width ? 0 : 1));
  ixa_image_record_release(r);
  return 0;
}

static void movie_fact(const char *fact, const ixa_play_work *content, ixa_variant *result) {
  ixa_data_info d = {};
  const ixa_data *data = content->data;
  if (data) ixa_data_fill_info(&d, data->header, data->limit);
  if (strcmp(fact, "width") == 0) ixa_variant_set_integer(result, d.width);
  else if (strcmp(fact, "height") == 0) ixa_variant_set_integer(result, d.height);
  else if (strcmp(fact, "frameRate") == 0) ixa_variant_set_double(result, d.frame_rate);
  else if (strcmp(fact, "swfVersion") == 0) ixa_variant_set_integer(result, d.content_version);
  else
    ixa_variant_set_integer(result,
                            !data || (data->flags & IXA_DATA_NEWER_DIALECT) ? kNewerScripts : kOlderScripts);
}

static int32_t content_fact(ixa_object *info, const char *fact, ixa_variant *result) {
  ixa_variant content = {};
  read_content(info, &content);
  bool object = (content.tag == IXA_TAG_POINTER || content.tag == IXA_TAG_OBJECT) && content.v.p;
  if (!object) {
    ixa_log_error(kModule, "%s.%s content is not loaded.", kInfoClass, fact);
    return -4;
  }
  auto *w = (const ixa_play_work *)content.v.p;
  int32_t status = -4;
  if (content.sub == kMovieClip) {
    movie_fact(fact, w, result);
    status = 0;
  } else if (content.sub == IXA_TYPE_BITMAP) {
    status = image_fact(info, fact, w, result);
  }
  variant_object_free(&content);
  return status;
}

int32_t ixa_loader_info_get(ixa_object *info, ixa_native_call *call) {
  static const char *const kStored[] = {"url", "loaderURL", "applicationDomain"};
  static const char *const kFacts[] = {"width", "height", "frameRate", "swfVersion", "actionScriptVersion"};
  for (const char *name : kStored)
    if (ixa_native_call_named(call, name)) return read_member(info, name, call->result), 0;
  for (const char *name : kFacts)
    if (ixa_native_call_named(call, name)) return content_fact(info, name, call->result);
  if (ixa_native_call_named(call, "loader")) {
    ixa_play_work *loader = ixa_loader_info_loader(info);
    if (loader) ixa_variant_set_pointer(call->result, loader, loader->header.type);
    else ixa_value_clear(call->result);
  } else if (ixa_native_call_named(call, "parameters")) {
    read_parameters(info, call->result);
  } else if (ixa_native_call_named(call, "content")) {
    read_content(info, call->result);
  } else if (ixa_native_call_named(call, "bytesLoaded") || ixa_native_call_named(call, "bytesTotal")) {
    const ixa_data *data = loaded_data(info);
    ixa_variant_set_integer(call->result, data ? (int32_t)data->data_size : 0);
  } else if (ixa_native_call_named(call, "contentType")) {
    read_content_type(info, call->result);
  } else {
    return -4;
  }
  return 0;
}

void ixa_loader_info_value(ixa_variant *out, ixa_object *info) {
  if (!info) return ixa_variant_set_null(out);
  ixa_variant_set_pointer(out, info, info->type);
  info->share_count++;
  out->tag = IXA_TAG_OBJECT;
}

// Bound to the layer's data: its name is both URLs, its domain the data's.
// A layer on its way out makes none (it would outlive the layer).
ixa_object *ixa_layer_own_loader_info(void) {
  ixa_movie_work *m = ixa_layer_current();
  if (!m || m->loader_info || (m->state & IXA_LAYER_FREEING)) return m ? m->loader_info : nullptr;
  ixa_object *info = ixa_object_new(IXA_TYPE_LOADER_INFO);
  if (!info) return nullptr;
  if (ixa_member *data = ixa_object_add_key(info, IXA_LOADER_DATA_KEY, true))
    ixa_variant_set_pointer(&data->value, m->data, 0);
  static const char *const kUrls[] = {"loaderURL", "url"};
  if (m->data && m->data->name)
    for (const char *name : kUrls) {
      ixa_name_key k = key(name);
      ixa_object_set_string_copy(info, &k, m->data->name);
    }
  ixa_variant domain = {};
  ixa_domain_set_value(&domain, ixa_domain_of_data(m->data));
  ixa_loader_store_value(info, "applicationDomain", &domain);
  m->loader_info = info;
  return info;
}

// The information of the movie a display object belongs to: that of the
// nearest loaded root's data; a tree on the stage without one belongs to
// the layer's own movie; off the stage it has none.
void ixa_display_loader_info(ixa_play_work *w, int32_t, ixa_variant *out) {
  ixa_play_work *root = w;
  while (root && !(root->display_flags & IXA_DISPLAY_LOADED_ROOT)) root = root->parent;
  if (root) return ixa_loader_info_value(out, ixa_loader_info_find_by_data(root->data));
  ixa_play_work *top = ixa_play_work_top(w);
  bool staged = !(top->display_flags & IXA_DISPLAY_OFF_STAGE) && top->depth != 0;
  ixa_loader_info_value(out, staged ? ixa_layer_own_loader_info() : nullptr);
}

int32_t ixa_loader_info_method(ixa_object *info, ixa_native_call *call) {
  return ixa_event_dispatcher_method(info, call);
}
