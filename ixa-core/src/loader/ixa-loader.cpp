// Loader: a display object that loads an image or a movie by name into a
// content child. "load" only records the request on the LoaderInfo; the
// next frame begin runs it, loads the content and sends the load events.
#include <string.h>

#include "ixa-abc-script.h"
#include "ixa-bitmap-data.h"
#include "ixa-display.h"
#include "ixa-event-listener.h"
#include "ixa-event.h"
#include "ixa-graphics.h"
#include "ixa-heap.h"
#include "ixa-image-record.h"
#include "ixa-loader.h"
#include "ixa-log.h"
#include "ixa-movie-work.h"
#include "ixa-play-events.h"
#include "ixa-shape-bitmap.h"
#include "ixa-sprite.h"
#include "ixa-str32.h"
#include "ixa-xml.h"
#include "kzm-printf.h"

// A load moves through three stages joined by the LoaderInfo. request_load checks the arguments,
// stores the URL under IXA_LOADER_PENDING_KEY and takes a share on the Loader;
// ixa_loader_run_pending later removes the key, finds or makes the content child and gives the
// share back; ixa_loader_load_step fills the child through ixa_loader_load_into, records the facts
// and sends the events. The pending key and the share belong together, so code that removes one
// must give back the other, as ixa_loader_cancel_pending does. Unloading starts from the "content"
// member and ends in ixa_loader_unload_content.
static const char kModule[] = "ixa-loader";
static const char kLoaderClass[] = "Loader";

enum { kMessageSize = 128 };

static ixa_name_key key(const char *name) { return ixa_builtin_name_key(name); }

// The value is used up either way, moved into the member or freed when no member could be made, so
// the caller must not free it afterwards.
void ixa_loader_store_value(ixa_object *o, const char *name, ixa_variant *v) {
  ixa_name_key k = key(name);
  ixa_member *m = ixa_object_add_member(o, &k, true);
  if (m) ixa_variant_move(&m->value, v);
  else variant_object_free(v);
}

static void store_text(ixa_object *o, const char *name, const char *text) {
  ixa_variant v = {};
  ixa_variant_set_text(&v, text);
  ixa_loader_store_value(o, name, &v);
}

static void set_key_text(ixa_object *o, uint8_t k, const char *text) {
  if (ixa_member *m = ixa_object_add_key(o, k, true)) ixa_variant_set_text(&m->value, text);
}

static void remove_member(ixa_object *o, const char *name) {
  ixa_name_key k = key(name);
  ixa_object_delete_member(o, &k);
}

bool ixa_loader_is_image_name(const char *name) {
  size_t length = name ? strlen(name) : 0;
  // Guards the subtraction below, which would otherwise point before the start of the text. A null
  // name has length 0 and ends here too. The case of the ending does not matter: "a.JPG" is an
  // image name.
  if (length < 4) return false;
  return strcasecmp(name + length - 4, ".jpg") == 0 || strcasecmp(name + length - 4, ".png") == 0;
}

int32_t ixa_loader_construct(ixa_native_call *call) {
  // Surplus arguments are only reported; the Loader is still made.
  if (call->argc > 0) ixa_report_new_argc(kLoaderClass, call->argc);
  ixa_movie_work *m = ixa_layer_current();
  ixa_play_work *w = m ? ixa_play_work_alloc(m->data) : nullptr;
  if (!w) return -18;
  w->header.type = IXA_TYPE_LOADER;
  w->header.class_index = IXA_CLASS_LOADER;
  w->play_flags |= IXA_PLAY_NEWER | IXA_PLAY_BY_SCRIPT;
  ixa_play_work_update_clip_event_mask(w);
  ixa_play_work_register_unparented(w);
  // The caller's value holds it: a parked object nobody holds goes.
  ixa_play_work_share(w);
  ixa_variant_set_pointer(call->result, w, IXA_TYPE_LOADER);
  // The object tag marks the value as counted, matching the share taken just above.
  call->result->tag = IXA_TAG_OBJECT;
  return 0;
}

ixa_object *ixa_loader_content_info(ixa_play_work *loader) {
  ixa_name_key k = key("contentLoaderInfo");
  if (ixa_object *info = ixa_object_get_object(&loader->header, &k, IXA_TYPE_LOADER_INFO)) return info;
  ixa_object *info = ixa_object_new(IXA_TYPE_LOADER_INFO);
  if (!info) return nullptr;
  ixa_name_key owner = key("loader");
  // The link back to the Loader is weak because the Loader itself keeps this information; two
  // counted links would hold each other forever. The clip id stored next lets
  // ixa_loader_info_loader notice that the Loader has gone.
  ixa_object_set_weak_object(info, &owner, &loader->header);
  ixa_object_key_set_integer(info, IXA_LOADER_OWNER_KEY, (int32_t)loader->mc_id);
  ixa_loader_info_list_add(info);
  ixa_object_set_object(&loader->header, &k, info);
  return info;
}

int32_t ixa_loader_get_member(ixa_play_work *loader, ixa_native_call *call) {
  if (ixa_native_call_named(call, "contentLoaderInfo")) {
    ixa_object *info = ixa_loader_content_info(loader);
    if (!info) return -18;
    ixa_loader_info_value(call->result, info);
    return 0;
  }
  if (!ixa_native_call_named(call, "content")) return -4;
  // Null is the fallback for a Loader that has no "content" member yet.
  ixa_variant none = {};
  ixa_variant_set_null(&none);
  ixa_name_key k = key("content");
  ixa_object_read_value(&loader->header, &k, call->result, &none);
  return 0;
}

// The domain a load puts its definitions in: a given context's domain (a
// new one sharing its definitions when it already holds data), else a new
// child of the caller's domain. Handed over with one reference.
static ixa_domain *load_domain(const ixa_native_call *call) {
  const ixa_variant *value = call->argc >= 2 ? ixa_native_call_arg(call, 1) : nullptr;
  ixa_loader_context *context = ixa_loader_context_of_value(value);
  if (!context && ixa_loader_value_given(value)) ixa_report_member_arg_class(kLoaderClass, "load", "context", "LoaderContext", value);
  ixa_domain *d = context ? context->domain : nullptr;
  // ixa_loader_load_into writes the loaded data into the domain it is given. A domain that already
  // has data is therefore not passed on itself, or its data would be replaced.
  if (d && d->data) return ixa_domain_new_sharing(d);
  if (d) {
    // The caller hands the result over as its own reference, so a domain borrowed from the context
    // needs one more.
    d->share_count++;
    return d;
  }
  return ixa_domain_new(ixa_domain_of_caller(call));
}

static int32_t request_load(ixa_play_work *loader, ixa_native_call *call) {
  if (call->argc < 1 || call->argc > 2) ixa_report_method_argc_of(kLoaderClass, call);
  ixa_variant undefined = {};
  const ixa_variant *value = call->argc >= 1 ? ixa_native_call_arg(call, 0) : nullptr;
  auto *request = (ixa_object *)ixa_loader_record_of(value, IXA_TYPE_URL_REQUEST);
  // Bad requests are reported and still return 0. These checks come before the first change to the
  // LoaderInfo, so a bad call leaves an earlier pending load as it was.
  if (!request) {
    ixa_report_member_arg_class(kLoaderClass, "load", "request", "URLRequest", value ? value : &undefined);
    return 0;
  }
  const char *url = ixa_url_request_url(request);
  if (!url) {
    ixa_log_error(kModule, "%s %s is not set.", "Loader.load", "request");
    return 0;
  }
  ixa_object *info = ixa_loader_content_info(loader);
  if (!info) return -18;
  ixa_movie_work *m = ixa_layer_current();
  store_text(info, "loaderURL", m && m->data && m->data->name ? m->data->name : "");
  // A second request before the next frame replaces the first.
  if (!ixa_object_find_key(info, IXA_LOADER_PENDING_KEY)) ixa_play_work_share(loader);
  // Set only after the test above, since the key's presence tells that the share is already taken.
  // Loading "a.swf" and then "b.swf" within one frame takes one share, and only "b.swf" is loaded.
  set_key_text(info, IXA_LOADER_PENDING_KEY, url);
  // Clears the loaded mark and the URL of the previous load, so that scripts do not read them as
  // belonging to the new request.
  ixa_object_delete_key(info, IXA_EVENT_LOADED_SLOT);
  remove_member(info, "url");
  ixa_variant domain = {};
  ixa_domain_hand_over(&domain, load_domain(call));
  ixa_loader_store_value(info, "applicationDomain", &domain);
  return 0;
}

static void unload(ixa_play_work *loader, ixa_native_call *call) {
  if (call->argc != 0) ixa_report_method_argc_of(kLoaderClass, call);
  ixa_name_key k = key("content");
  ixa_member *m = ixa_object_find_member(&loader->header, &k);
  bool display = m && (m->value.tag == IXA_TAG_POINTER || m->value.tag == IXA_TAG_OBJECT) &&
                 ixa_type_is_display(m->value.sub) && m->value.v.p;
  // Without display content there is nothing to unload, and no event is sent.
  if (!display) return;
  auto *content = (ixa_play_work *)m->value.v.p;
  ixa_loader_unload_content(content);
  ixa_variant_set_null(&m->value);
  ixa_name_key i = key("contentLoaderInfo");
  // Looks the information up instead of making it: if it was never created, no unload event is
  // sent.
  if (ixa_object *info = ixa_object_get_object(&loader->header, &i, IXA_TYPE_LOADER_INFO))
    ixa_object_set_abc_property_event(info, IXA_LOADER_EV_UNLOAD, IXA_LOADER_ROW_OPEN, nullptr);
}

int32_t ixa_loader_method(ixa_play_work *loader, ixa_native_call *call) {
  if (ixa_native_call_named(call, "load")) return request_load(loader, call);
  if (!ixa_native_call_named(call, "unload") && !ixa_native_call_named(call, "unloadAndStop")) return -4;
  unload(loader, call);
  return 0;
}

// The Loader's live child, or a new one: a bitmap for an image name, an
// empty movie clip otherwise.
static ixa_play_work *content_child(ixa_play_work *loader, const char *url) {
  // Repeated loads go into the same child as long as it is alive, so the Loader does not gather a
  // new child per load.
  for (ixa_play_work *c = loader->first_child; c; c = c->next_sibling)
    if (!(c->play_flags & IXA_PLAY_DEAD)) return c;
  ixa_play_work *c = ixa_play_work_alloc(loader->data);
  if (!c) return nullptr;
  if (ixa_loader_is_image_name(url)) {
    c->header.type = IXA_TYPE_BITMAP;
    c->header.class_index = (int16_t)((int32_t)IXA_TYPE_BITMAP + (int32_t)IXA_CLASS_OFFSET);
  }
  c->play_flags |= IXA_PLAY_NEWER | IXA_PLAY_BY_SCRIPT;
  ixa_container_append_child(loader, c);
  return c;
}

void ixa_loader_run_pending(ixa_object *info) {
  // ixa_loader_load_step sets this mark when a load succeeds, so it lasts until the next pass. It
  // is removed before the early return because most passes find nothing pending.
  ixa_object_delete_key(info, IXA_EVENT_LOADED_SLOT);
  const char *pending = ixa_object_key_get_text(info, IXA_LOADER_PENDING_KEY);
  ixa_play_work *loader = ixa_loader_info_loader(info);
  if (!pending || !loader) return;
  // The stored text goes with its key, which is removed before the load starts, so the load works
  // on a copy.
  char *url = ixa_str32_dup(pending);
  // Removed before loading, so that a new request made while this load runs takes its own share
  // and waits for a later pass, instead of being wiped out here.
  ixa_object_delete_key(info, IXA_LOADER_PENDING_KEY);
  if (ixa_play_work *content = url ? content_child(loader, url) : nullptr)
    ixa_loader_load_step(info, url, nullptr, loader, content);
  ixa_free(url);
  // Gives back the share taken by request_load, also when the copy or the child could not be made.
  // It may be the last one, so the Loader must not be used below.
  ixa_play_work_delete(loader);
  ixa_movie_work *m = ixa_layer_current();
  if (m && m->draw_list_count) ixa_layer_process_draw_list(m);
}

void ixa_loader_cancel_pending(ixa_object *info) {
  // Without the key no share is held, and a release here would take away someone else's.
  if (!ixa_object_find_key(info, IXA_LOADER_PENDING_KEY)) return;
  ixa_object_delete_key(info, IXA_LOADER_PENDING_KEY);
  // The Loader may go with this release and take the information along, so the caller must not
  // rely on info afterwards.
  ixa_play_work_delete(ixa_loader_info_loader(info));
}

static int32_t report_not_found(ixa_object *info, const char *url) {
  char text[kMessageSize];
  // For "missing.swf" the text is "Error #2035: URL Not Found. URL: missing.swf". A long URL is
  // cut to fit the buffer.
  std_snprintf(text, sizeof text, "Error #%d: URL Not Found. URL: %s", IXA_LOADER_NOT_FOUND, url ? url : "");
  ixa_event_error_data error = {IXA_LOADER_NOT_FOUND, text};
  return ixa_object_set_abc_property_event(info, IXA_LOADER_EV_IO_ERROR, IXA_LOADER_ROW_OPEN, &error);
}

// The order is open, progress, init, complete. Open and progress share row 1, while init goes in
// row 10 and complete in row 11.
void ixa_loader_info_send_loaded(ixa_object *info, bool opened) {
  if (opened) ixa_object_set_abc_property_event(info, IXA_LOADER_EV_OPEN, IXA_LOADER_ROW_OPEN, nullptr);
  ixa_object_set_abc_property_event(info, IXA_LOADER_EV_PROGRESS, IXA_LOADER_ROW_OPEN, nullptr);
  ixa_object_set_abc_property_event(info, IXA_LOADER_EV_INIT, IXA_LOADER_ROW_INIT, nullptr);
  ixa_object_set_abc_property_event(info, IXA_LOADER_EV_COMPLETE, IXA_LOADER_ROW_COMPLETE, nullptr);
}

int32_t ixa_loader_load_step(ixa_object *info, const char *url, ixa_data *data, ixa_play_work *loader,
                             ixa_play_work *content) {
  ixa_name_key dk = key("applicationDomain");
  ixa_member *dm = ixa_object_find_member(info, &dk);
  ixa_domain *domain = dm ? ixa_domain_of_value(&dm->value) : nullptr;
  // On failure the function leaves before it records a URL, data or content, and the error event
  // is the only one sent.
  if (ixa_loader_load_into(content, domain, url, data) != 0) return report_not_found(info, url);
  // ixa_display_loader_info walks up the parents to this flag to find which loaded movie a display
  // object belongs to.
  content->display_flags |= IXA_DISPLAY_LOADED_ROOT;
  if (!ixa_loader_is_image_name(url)) ixa_class_instantiate_symbol(content, 0);
  // Through this key ixa_loader_info_find_by_data gets from loaded data back to its information,
  // and the byte counts are read from it.
  if (ixa_member *m = ixa_object_add_key(info, IXA_LOADER_DATA_KEY, true))
    ixa_variant_set_pointer(&m->value, content->data, 0);
  if (url) store_text(info, "url", url);
  ixa_name_key ck = key("content");
  // Weak, since the child list already keeps the content. Without a Loader the step is skipped,
  // and the information reports its owning clip as the content.
  if (loader) ixa_object_set_weak_object(&loader->header, &ck, &content->header);
  // Sent once data, URL and content are stored, so that listeners can read them.
  ixa_loader_info_send_loaded(info, true);
  ixa_object_key_set_integer(info, IXA_EVENT_LOADED_SLOT, 1);
  return 0;
}

// Names reach the host only when they are plain relative paths.
static ixa_image_record *host_image(const char *name) {
  return ixa_xml_path_allowed(name) ? ixa_image_lookup(name, 0, 0) : nullptr;
}

static ixa_data *host_data(const char *name) {
  return ixa_xml_path_allowed(name) ? ixa_data_by_name(name, true) : nullptr;
}

static int32_t load_image(ixa_play_work *content, const char *name) {
  ixa_image_record *image = host_image(name);
  if (!image) {
    ixa_log_warning(kModule, "loadMovie(texture) \"%s\" failed.", name);
    return -4;
  }
  // The new image was looked up first, so its reference is already held when the old one is
  // released, even if both are the same record. The lookup's reference then passes to
  // content->image.
  if (content->image) ixa_image_record_release(content->image);
  content->image = image;
  content->play_flags |= IXA_PLAY_BY_SCRIPT;
  ixa_play_work_set_bitmap(content, image);
  content->play_flags |= IXA_PLAY_INHERIT_DATA;
  if (!(content->play_flags & IXA_PLAY_NEWER)) return 0;
  // Stays undefined if the bitmap data cannot be made. It is stored even then, so "bitmapData"
  // does not go on showing an earlier image.
  ixa_variant bitmap = {};
  if (ixa_bitmap_data *b = ixa_bitmap_data_new(nullptr, 0, name)) {
    ixa_variant_set_pointer(&bitmap, b, IXA_TYPE_BITMAP_DATA);
    bitmap.tag = IXA_TAG_OBJECT;
  }
  ixa_loader_store_value(&content->header, "bitmapData", &bitmap);
  return 0;
}

int32_t ixa_loader_load_into(ixa_play_work *content, ixa_domain *domain, const char *name, ixa_data *data) {
  bool named = name && *name;
  // With neither a name nor data the call serves as an unload, yet it returns -4 because nothing
  // was loaded.
  if (!named && !data) {
    ixa_loader_unload_content(content);
    return -4;
  }
  // The old content goes before the new one is looked up, so a failed load leaves the clip empty.
  ixa_play_work_unload(content);
  // An image name decides the path even when data was passed along.
  if (named && ixa_loader_is_image_name(name)) return load_image(content, name);
  ixa_data *loaded = data ? data : host_data(name);
  if (!loaded) {
    ixa_log_warning(kModule, "loadMovie \"%s\" failed.", name ? name : "");
    return -4;
  }
  // Set before the data is registered and attached, so that a domain lookup made during either
  // call already finds it.
  if (domain) domain->data = loaded;
  if (loaded->flags & IXA_DATA_NEWER_DIALECT) ixa_abc_data_register(loaded);
  ixa_play_work_attach_data(content, loaded);
  return 0;
}

// Content inside a tree is unloaded at the next tick; a level goes now.
void ixa_loader_unload_content(ixa_play_work *content) {
  ixa_play_work_removed_from_stage(content);
  // Nesting 0 marks a level, which is killed at once. Live content inside a tree is only marked
  // and gets its unload event; content there that is already dead skips the event and is killed
  // here.
  bool level = ixa_play_work_nesting(content) == 0;
  if (!level && !(content->play_flags & IXA_PLAY_DEAD)) {
    content->play_flags |= IXA_PLAY_UNLOAD_REQUESTED;
    content->self_events |= IXA_EVENT_UNLOAD;
    ixa_play_work_raise_events(content, IXA_EVENT_UNLOAD);
    return;
  }
  if (level) ixa_set_complete("play");
  ixa_play_work_kill(content);
}
