// Request documents ("call" with the module node) and the checks of answer
// documents ("response" and its first child) before the receiver runs.
#include <cstdlib>
#include <cstring>

#include "ov3-core.h"
#include "wtrp.h"

namespace {

constexpr char kModule[] = "wtrp";
constexpr uint32_t kOutputBits = PROP_FLAG_BINARY | PROP_FLAG_JSON;
constexpr uint32_t kOpenFlags = PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE;

bool attribute(property_node node, const char *name, const char *value) {
  return property_node_create(nullptr, node, PROP_TYPE_ATTR, name, value) != nullptr;
}

// The skeleton "call" / module node with "method@"; null after a warning.
property_node make_skeleton(property doc, wtrp_context *ctx, const char *module,
                            const char *method) {
  property_node root = property_node_create(doc, nullptr, PROP_TYPE_VOID, "call");
  if (!root) return log_warning(kModule, "node_create(%s) failed", "call"), nullptr;
  char tag[9];
  wtrp_tag_get(tag, sizeof tag);
  attribute(root, "srcid@", ctx->srcid);
  attribute(root, "model@", ctx->model);
  attribute(root, "tag@", tag);
  property_node node = property_node_create(doc, root, PROP_TYPE_VOID, module);
  if (!node) return log_warning(kModule, "node_create(%s) failed", "module"), nullptr;
  attribute(node, "method@", method);
  if (property_get_error(doc))
    return log_warning(kModule, "property create error %x", (unsigned)property_get_error(doc)),
           nullptr;
  return node;
}

property create_in_data_half(wtrp_context *ctx, bool text) {
  property doc = property_create(ctx->doc_flags | kOpenFlags, wtrp_buf_data(ctx->buf),
                                 (uint32_t)ctx->buf->capacity);
  if (doc && text) property_set_flag(doc, 0, kOutputBits);
  return doc;
}

// Parses an attribute of node as a decimal number; 0 when absent.
int16_t number_attribute(property_node node, const char *name) {
  char text[32];
  if (property_node_refer(nullptr, node, name, PROP_TYPE_ATTR, text, sizeof text) < 0) return 0;
  return (int16_t)std::strtol(text, nullptr, 10);
}

property_node wrap_esign(wtrp_call *call, property doc, property_node node) {
  wtrp_context *ctx = call->ctx;
  wtrp_buf *buf = ctx->buf;
  if (!call->esign_sender) return log_misc(kModule, "esign.request sender not exists"), nullptr;
  int32_t length = wtrp_text_write(doc, wtrp_buf_work(buf), buf->capacity);
  if (length < 0) return log_warning(kModule, "esign.request buffer(wtrp_buf) too small"), nullptr;
  property_destroy(doc);
  doc = create_in_data_half(ctx, false);
  node = doc ? make_skeleton(doc, ctx, "esign", "request") : nullptr;
  if (!node) {
    if (doc) property_destroy(doc);
    return log_warning(kModule, "esign.request document not create"), nullptr;
  }
  if (!call->esign_sender(call->esign_ctx, node, wtrp_buf_work(buf), length)) {
    property_destroy(doc);
    return log_misc(kModule, "esign.request sender returns failure"), nullptr;
  }
  if (call->verbose) wtrp_doc_dump(doc, "esign", "request", false, wtrp_buf_work(buf), buf->capacity);
  return node;
}

}  // namespace

int32_t wtrp_text_write(property doc, void *memory, int32_t size) {
  uint32_t kept = property_set_flag(doc, 0, 0) & kOutputBits;
  property_set_flag(doc, 0, kOutputBits);
  int32_t written = property_mem_write(doc, memory, (uint32_t)size);
  property_set_flag(doc, kept, 0);
  return written;
}

property_node document_make_request(wtrp_call *call) {
  wtrp_context *ctx = call->ctx;
  property doc = create_in_data_half(ctx, call->text_xml || call->plain);
  if (!doc) return log_warning(kModule, "cannot create property"), nullptr;
  property_node node = make_skeleton(doc, ctx, call->module, call->method);
  bool ok = node != nullptr;
  if (ok && !call->sender) {
    log_warning(kModule, "%s.%s sender not exists", call->module, call->method);
    ok = false;
  }
  if (ok && !call->sender(call->user, node)) {
    log_misc(kModule, "sender returns failure");
    ok = false;
  }
  if (ok && call->has_sid) attribute(node, "sid@", call->sid);
  if (ok && call->verbose)
    wtrp_doc_dump(doc, call->module, call->method, false, wtrp_buf_work(ctx->buf),
                  ctx->buf->capacity);
  if (ok && call->esign_ctx) {
    node = wrap_esign(call, doc, node);
    if (!node) return nullptr;  // the wrapper destroyed what it had
    doc = property_node_get_desc(node);
  }
  if (ok && property_get_error(doc)) {
    log_warning(kModule, "property has error(%x)", (unsigned)property_get_error(doc));
    ok = false;
  }
  if (!ok) {
    property_destroy(doc);
    return nullptr;
  }
  return node;
}

property document_read_response(wtrp_call *call) {
  wtrp_context *ctx = call->ctx;
  wtrp_buf *buf = ctx->buf;
  property doc = property_mem_read(wtrp_buf_data(buf), (uint32_t)buf->data_length,
                                   ctx->doc_flags | kOpenFlags, wtrp_buf_work(buf),
                                   (uint32_t)buf->capacity);
  if (!doc) {
    log_warning(kModule, "property_mem_read() failed");
    call->st.status = -16;
    return nullptr;
  }
  wtrp_buf_swap(buf);
  return doc;
}

property_node document_find_response(property doc, wtrp_status *st) {
  property_node response = property_search(doc, nullptr, "/response");
  if (!response) return log_misc(kModule, "<response> not found"), st->status = -10, nullptr;
  st->fault_code = number_attribute(response, "fault@");
  if (st->fault_code) return st->status = -17, nullptr;
  property_node child = property_node_traversal(response, PROP_TRAVERSE_CHILD);
  if (!child) return log_misc(kModule, "no child node"), st->status = -10, nullptr;
  st->fault_code = number_attribute(child, "fault@");
  if (st->fault_code) return st->status = -17, nullptr;
  st->status_code = number_attribute(child, "status@");
  if (st->status_code) return st->status = -18, nullptr;
  return child;
}

static property unwrap_esign(wtrp_call *call, property doc) {
  wtrp_buf *buf = call->ctx->buf;
  property_node outer = document_find_response(doc, &call->st);
  if (!outer) return doc;
  if (!call->esign_receiver) {
    log_warning(kModule, "esign.request receiver not exists");
    call->st.status = -19;
    return doc;
  }
  int32_t length = 0;
  if (!call->esign_receiver(call->esign_ctx, outer, wtrp_buf_work(buf), buf->capacity, &length)) {
    log_misc(kModule, "esign.request receiver returns failure");
    call->st.status = -10;
    return doc;
  }
  buf->work_length = length;
  property_destroy(doc);
  property inner = property_mem_read(wtrp_buf_work(buf), (uint32_t)length,
                                     call->ctx->doc_flags | kOpenFlags, wtrp_buf_data(buf),
                                     (uint32_t)buf->capacity);
  if (!inner) {
    log_warning(kModule, "property_mem_read() failed");
    call->st.status = -16;
  }
  return inner;
}

void document_apply_response(wtrp_call *call, wtrp_xfer_state *, property doc) {
  wtrp_buf *buf = call->ctx->buf;
  if (call->esign_ctx) {
    int16_t before = call->st.status;
    doc = unwrap_esign(call, doc);
    if (!doc) return;
    if (call->st.status != before) return property_destroy(doc);
  }
  if (call->verbose)
    wtrp_doc_dump(doc, call->module, call->method, true, wtrp_buf_work(buf), buf->capacity);
  property_node child = document_find_response(doc, &call->st);
  if (child) {
    property_clear_error(doc);
    if (!call->receiver) {
      log_warning(kModule, "%s.%s receiver not exists", call->module, call->method);
      call->st.status = -19;
    } else if (call->receiver(call->user, child)) {
      if (call->st.status == -15) call->st.status = 0;
    } else {
      log_misc(kModule, "receiver returns failure");
      if (call->st.status == -15) call->st.status = -10;
    }
  }
  property_destroy(doc);
}
