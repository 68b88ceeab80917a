// An RPC answer from outside: header values, then the body through the
// cipher and LZ77 filters, the document reader, the response checks and a
// receiver. Every path ends with a status of the protocol's table.
#include <string>

#include "kzm-heap.h"
#include "ov3-core.h"
#include "ov3-fuzz-boot.h"
#include "serv.h"
#include "wtrp.h"

namespace {

// Runs one input through the receive side of an RPC call: header checks first, then the body
// filter, the document reader and the response handling, with the status in `call.st` checked at
// each exit past the headers. Bit 7 of the control byte selects the receiver: a service module's
// own with a record from `prepare`, or `receive`, which returns the flag its user pointer leads
// to. The context, its buffer and the work record are static and carry over between inputs, so
// each run sets their state again before use.
uint8_t receive(void *user, property_node node) {
  char name[32];
  property_node_name(node, name, sizeof name);
  return *static_cast<bool *>(user);
}

// The accepted set has gaps: -11 and -14 fail although their neighbours pass.
bool known_status(int16_t s) {
  return s == 0 || s == -10 || s == -15 || s == -16 || s == -17 || s == -18 || s == -19 ||
         s == -20 || s == -21 || s == -22 || s == -23 || s == -12 || s == -13;
}

// Work records of the service modules' receivers, with the buffers their
// parameters lend.
struct body_work {
  char sid[129], refid[41];
  ov3serv_package_item items[3];
  ov3serv_cardmng_data list[3];
  // Members share one address, which lets `prepare` return `&w->create` for whichever method was
  // picked.
  union {
    ov3serv_sidmgr_create create;
    ov3serv_sidmgr_open open;
    ov3serv_package_list package_list;
    ov3serv_cardmng_inquire inquire;
    ov3serv_cardmng_getrefid getrefid;
    ov3serv_cardmng_bindmodel bindmodel;
    ov3serv_cardmng_getdatalist getdatalist;
  };
};

// The order must match the case numbers in `prepare`; eight entries cover every value of the
// three-bit index.
const char *const kBodies[8] = {"sidmgr.create",    "sidmgr.open",       "package.list",
                                "cardmng.inquire",  "cardmng.getrefid",  "cardmng.bindmodel",
                                "cardmng.getdatalist", "sidmgr.close"};

void *prepare(body_work *w, int which) {
  // Clears what the previous input left, including item slots that are released at the end even if
  // this run fills none.
  std::memset(w, 0, sizeof *w);
  switch (which) {
    case 0:
      w->create.sid = w->sid;
      w->create.refid = w->refid;
      w->create.sid_size = sizeof w->sid;
      w->create.refid_size = sizeof w->refid;
      break;
    case 1:
      w->open.refid = w->refid;
      w->open.refid_size = sizeof w->refid;
      break;
    case 2: w->package_list = {nullptr, "full", w->items, 3, 0}; break;
    case 6: w->getdatalist = {nullptr, "R", w->list, 3, 0}; break;
    default: break;
  }
  return &w->create;
}

bool boot_bodies() {
  wtrp_module_boot(nullptr);
  return ov3serv_sidmgr_add() == 0 && ov3serv_cardmng_add() == 0 && ov3serv_package_add() == 0;
}

}  // namespace

// Input: control byte, then three NUL-separated header values (info,
// X-Compress, X-RPCMeta), then the body.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  ov3_fuzz_boot();
  static bool ciphers = [] {
    wtrp_crypt_reset();
    return true;
  }();
  check(ciphers);
  std::string rest(reinterpret_cast<const char *>(data + 1), size - 1);
  std::string values[3];
  // "a\0b\0c\0body" gives a, b, c and leaves body in `rest`. Without a NUL the value takes
  // everything, and later values and the body are empty.
  for (std::string &v : values) {
    size_t end = rest.find('\0');
    v = rest.substr(0, end);
    rest = end == std::string::npos ? "" : rest.substr(end + 1);
  }
  static wtrp_context ctx;
  if (!ctx.buf) ctx.buf = ov3_wtrp_buffer_create(4096);
  ctx.doc_flags = 0x18;
  bool accept = data[0] & 1;
  wtrp_call call{};
  call.ctx = &ctx;
  // Bit 7: the answer goes to one of the service modules' receivers.
  static body_work work;
  static bool bodies = boot_bodies();
  check(bodies);
  if (data[0] & 0x80) {
    int which = (data[0] >> 1) & 7;
    check(wtrp_module_get(kBodies[which], &call) == 1);
    call.user = prepare(&work, which);
  } else {
    call.module = "sidmgr";
    call.method = "open";
    call.receiver = receive;
    call.user = &accept;
  }
  // Shares bits with the method index: 0x86 gives method 3, cardmng.inquire, and level 3.
  call.cipher_level = (data[0] >> 1) & 3;
  // A path that sets no status still ends on a listed one.
  call.st.status = -15;
  wtrp_xfer_state state{};
  wtrp_xfer_reset(&state, &call);
  wtrp_answer_headers h{};
  // A set bit with an empty value passes a non-null pointer and length 0, unlike an absent header.
  if (data[0] & 0x10) h.info = values[0].c_str(), h.info_length = (int32_t)values[0].size();
  if (data[0] & 0x20) h.compress = values[1].c_str(), h.compress_length = (int32_t)values[1].size();
  if (data[0] & 0x40) h.rpcmeta = values[2].c_str();
  if (!wtrp_check_answer_headers(&call, &state, h)) {
    check(known_status(call.st.status));
    return 0;
  }
  // A body longer than the buffer is cut, keeping the copy within capacity.
  int32_t n = (int32_t)std::min<size_t>(rest.size(), (size_t)ctx.buf->capacity);
  std::memcpy(wtrp_buf_data(ctx.buf), rest.data(), (size_t)n);
  ctx.buf->data_length = n;
  if (ov3_wtrp_document_response_filter_pre(ctx.buf, 0, "sidmgr", "open", &call.st.status, &state)) {
    check(ctx.buf->data_length >= 0 && ctx.buf->data_length <= ctx.buf->capacity);
    if (property doc = document_read_response(&call)) document_apply_response(&call, &state, doc);
  }
  check(known_status(call.st.status));
  if (call.record) {
    ov3serv_package_items_release(work.items, 3);
    wtrp_module_release(call.record);
  }
  return 0;
}
