// Loading by name: the Loader display object and its LoaderInfo, the
// request and variable classes, application domains and loader contexts,
// URLLoader, and the two player-wide lists whose objects are stepped once
// a frame. Nothing reaches a network or a file: a URL names an image the
// host knows or animation data that is loaded or that the host supplies.
#ifndef IXA_LOADER_H
#define IXA_LOADER_H

#include <stdint.h>

#include "ixa-data.h"
#include "ixa-native-call.h"
#include "ixa-object.h"
#include "ixa-play-work.h"

enum {
  IXA_TYPE_URL_REQUEST = 62,
  IXA_TYPE_LOADER_INFO = 66,
  IXA_TYPE_URL_LOADER = 69,
  IXA_TYPE_XML_SOCKET = 78,
  IXA_TYPE_XMLNODE = 79,
  IXA_TYPE_URL_VARIABLES = 87,
  IXA_TYPE_LOADER = 131,
  IXA_TYPE_APPLICATION_DOMAIN = 164,
  IXA_TYPE_LOADER_CONTEXT = 165,
  IXA_CLASS_LOADER = 267,
  // Internal keys: the URL of a pending load, a request's (or a decoded
  // source's) text, the loaded data record.
  IXA_LOADER_PENDING_KEY = 16,
  IXA_LOADER_TEXT_KEY = 39,
  IXA_LOADER_DATA_KEY = 56,
  // The clip id of the Loader a LoaderInfo belongs to.
  IXA_LOADER_OWNER_KEY = 17,
  // The "URL Not Found" error of a failed load.
  IXA_LOADER_NOT_FOUND = 2035
};

// The load events (player event numbers) and the queue rows they go in.
enum {
  IXA_LOADER_EV_PROGRESS = 24,
  IXA_LOADER_EV_COMPLETE = 27,
  IXA_LOADER_EV_INIT = 28,
  IXA_LOADER_EV_OPEN = 29,
  IXA_LOADER_EV_IO_ERROR = 30,
  IXA_LOADER_EV_UNLOAD = 41,
  IXA_LOADER_ROW_OPEN = 1,
  IXA_LOADER_ROW_INIT = 10,
  IXA_LOADER_ROW_COMPLETE = 11
};

// A scope of definitions: the data whose classes it holds, its place in
// the tree, and the chain of domains sharing the same definitions (a
// domain without head is its own head). Counted: 0 is one holder.
typedef struct ixa_domain {
  int16_t share_count;
  ixa_data *data;
  struct ixa_domain *parent, *first_child, *next_child;
  struct ixa_domain *next_shared, *shared_head;
} ixa_domain;

typedef struct ixa_loader_context {
  int16_t share_count;
  ixa_domain *domain;
} ixa_loader_context;

// Domains. A new domain with a parent is one of its children, held by the
// parent as well as by the caller; a sharing domain is held by its chain.
ixa_domain *ixa_domain_new(ixa_domain *parent);
ixa_domain *ixa_domain_new_sharing(ixa_domain *of);
// Class releases of types 164 and 165: -6 while still held, else 0 and
// the caller frees the record.
int32_t ixa_domain_release(void *record);
int32_t ixa_loader_context_release(void *record);
// The current layer's root domain (made on first use over its data) and
// its release when the layer goes.
ixa_domain *ixa_layer_root_domain(void);
void ixa_domain_release_layer(struct ixa_domain **root);
// The domain whose data is the record in the current layer's tree.
ixa_domain *ixa_domain_of_data(const ixa_data *data);
// The domain holding a stream's data attached to a clip of `owner` data:
// the data's own domain in the current layer's tree, else a new child of
// the owner's domain (or of the layer's root) kept by the tree. One
// domain per data, however often the stream is attached.
ixa_domain *ixa_domain_for_attached_data(const ixa_data *owner, ixa_data *data);
// The class of a name through the domain, its sharing chain and parents:
// 0 with the class in `result`, else -4.
int32_t ixa_domain_find_definition(ixa_domain *d, const char *name, ixa_variant *result);
// The same for a class only: the class (kept by the layer's scripts), or
// null for none and for definitions that are no class.
struct ixa_abc_class *ixa_domain_find_class(ixa_domain *d, const char *name);
// A domain value with one more reference, or (hand over) with the
// reference the caller held.
void ixa_domain_set_value(ixa_variant *v, ixa_domain *d);
void ixa_domain_hand_over(ixa_variant *v, ixa_domain *d);
// The domain of the calling code's data, else the layer's root.
ixa_domain *ixa_domain_of_caller(const ixa_native_call *call);
ixa_domain *ixa_domain_of_value(const ixa_variant *v);
// The record of an object value of the type (null for others and null).
void *ixa_loader_record_of(const ixa_variant *v, int32_t type);
// Whether an optional argument was given: neither undefined nor null.
bool ixa_loader_value_given(const ixa_variant *v);
ixa_loader_context *ixa_loader_context_of_value(const ixa_variant *v);

// ApplicationDomain and LoaderContext classes.
int32_t ixa_application_domain_construct(ixa_native_call *call);
int32_t ixa_application_domain_static(ixa_native_call *call);
int32_t ixa_application_domain_get(ixa_domain *d, ixa_native_call *call);
int32_t ixa_application_domain_method(ixa_domain *d, ixa_native_call *call);
int32_t ixa_loader_context_construct(ixa_native_call *call);
int32_t ixa_loader_context_get(ixa_loader_context *c, ixa_native_call *call);
int32_t ixa_loader_context_set(ixa_loader_context *c, ixa_native_call *call);

// Loader: constructor, member reads and methods of the display object.
int32_t ixa_loader_construct(ixa_native_call *call);
int32_t ixa_loader_get_member(ixa_play_work *loader, ixa_native_call *call);
int32_t ixa_loader_method(ixa_play_work *loader, ixa_native_call *call);
// The LoaderInfo of a Loader, or of a clip a stream's movie is loaded
// into, made and listed on first use and kept as its "contentLoaderInfo".
ixa_object *ixa_loader_content_info(ixa_play_work *loader);
// LoaderInfo member reads (all read-only) and its listener methods.
int32_t ixa_loader_info_get(ixa_object *info, ixa_native_call *call);
int32_t ixa_loader_info_method(ixa_object *info, ixa_native_call *call);
// The information that loaded the data: the current layer's own for its
// data, else the listed one whose loaded data it is; null otherwise.
ixa_object *ixa_loader_info_find_by_data(const ixa_data *data);
// The current layer's own information, made on first use and released
// with the layer (null without a layer).
ixa_object *ixa_layer_own_loader_info(void);
// The information's "parameters" object, made empty on first use (null
// when memory ran out).
ixa_object *ixa_loader_info_parameters(ixa_object *info);
// A counted object value of the information, or null without one.
void ixa_loader_info_value(ixa_variant *out, ixa_object *info);
// DisplayObject "loaderInfo": the information of the display object's
// loaded movie (counted), or null.
void ixa_display_loader_info(ixa_play_work *w, int32_t unused, ixa_variant *out);
// The Loader (or clip) an information object belongs to while it lives
// (none for a layer's own information).
ixa_play_work *ixa_loader_info_loader(ixa_object *info);

// Loading.
bool ixa_loader_is_image_name(const char *name);
int32_t ixa_loader_load_into(ixa_play_work *content, ixa_domain *domain, const char *name, ixa_data *data);
int32_t ixa_loader_load_step(ixa_object *info, const char *url, ixa_data *data, ixa_play_work *loader,
                             ixa_play_work *content);
void ixa_loader_run_pending(ixa_object *info);
// The events of a finished load, "open" first when `opened`.
void ixa_loader_info_send_loaded(ixa_object *info, bool opened);
// Stores a value the caller gives up under a name.
void ixa_loader_store_value(ixa_object *o, const char *name, ixa_variant *v);
// Drops a pending load and the Loader's hold for it (the layer goes).
void ixa_loader_cancel_pending(ixa_object *info);
void ixa_loader_unload_content(ixa_play_work *content);

// URLRequest, URLRequestMethod, URLVariables.
int32_t ixa_url_request_construct(ixa_native_call *call);
int32_t ixa_url_request_get(ixa_object *request, ixa_native_call *call);
int32_t ixa_url_request_set(ixa_object *request, ixa_native_call *call);
int32_t ixa_url_request_method_static(ixa_native_call *call);
// The request's URL text, or null.
const char *ixa_url_request_url(ixa_object *request);
int32_t ixa_url_variables_construct(ixa_native_call *call);
int32_t ixa_url_variables_method(ixa_object *variables, ixa_native_call *call);
void ixa_url_variables_decode(ixa_object *variables, const char *source);

// URLLoader: constructor, members, methods, and the frame step that
// completes a pending load.
int32_t ixa_url_loader_construct(ixa_native_call *call);
int32_t ixa_url_loader_get(ixa_object *loader, ixa_native_call *call);
int32_t ixa_url_loader_set(ixa_object *loader, ixa_native_call *call);
int32_t ixa_url_loader_method(ixa_object *loader, ixa_native_call *call);
int32_t ixa_url_loader_data_format_static(ixa_native_call *call);
void ixa_url_loader_step(ixa_object *loader);
// XMLNode (attributes, appendChild) and XMLSocket (connect): no work.
int32_t ixa_xml_node_class_construct(ixa_native_call *call);
int32_t ixa_xml_node_class_get(ixa_object *node, ixa_native_call *call);
int32_t ixa_xml_node_class_method(ixa_object *node, ixa_native_call *call);
int32_t ixa_xml_socket_construct(ixa_native_call *call);
int32_t ixa_xml_socket_method(ixa_object *socket, ixa_native_call *call);

// The two player-wide lists: LoaderInfo objects (held by nobody here) and
// URLLoader objects (one reference each).
void ixa_loader_list_reset(void);
void ixa_loader_info_list_add(ixa_object *info);
void ixa_url_loader_list_add(ixa_object *loader);
void ixa_loader_list_remove_object(ixa_object *o);
int32_t ixa_loader_list_remove_layer(int32_t layer_id);
int32_t ixa_loader_list_term(void);
void ixa_loader_list_frame_begin(void);
void ixa_loader_list_dump(void);
int32_t ixa_loader_list_count(int32_t type);

#endif
