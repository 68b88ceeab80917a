// An RPC answer from outside: header values, then the body through the
// cipher and LZ77 filters, the document reader, the response checks and a
// receiver. Every path ends with a status of the protocol's table.
#include <string>

#include "kzm-heap.h"
#include "ov3-core.h"
#include "ov3-fuzz-boot.h"
#include "wtrp.h"

namespace {

uint8_t receive(void *user, property_node node) {
  char name[32];
  property_node_name(node, name, sizeof name);
  return *static_cast<bool *>(user);
}

bool known_status(int16_t s) {
  return s == 0 || s == -10 || s == -15 || s == -16 || s == -17 || s == -18 || s == -19 ||
         s == -20 || s == -21 || s == -22 || s == -23 || s == -12 || s == -13;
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
  call.module = "sidmgr";
  call.method = "open";
  call.receiver = receive;
  call.user = &accept;
  call.cipher_level = (data[0] >> 1) & 3;
  call.st.status = -15;
  wtrp_xfer_state state{};
  wtrp_xfer_reset(&state, &call);
  wtrp_answer_headers h{};
  if (data[0] & 0x10) h.info = values[0].c_str(), h.info_length = (int32_t)values[0].size();
  if (data[0] & 0x20) h.compress = values[1].c_str(), h.compress_length = (int32_t)values[1].size();
  if (data[0] & 0x40) h.rpcmeta = values[2].c_str();
  if (!wtrp_check_answer_headers(&call, &state, h)) {
    check(known_status(call.st.status));
    return 0;
  }
  int32_t n = (int32_t)std::min<size_t>(rest.size(), (size_t)ctx.buf->capacity);
  std::memcpy(wtrp_buf_data(ctx.buf), rest.data(), (size_t)n);
  ctx.buf->data_length = n;
  if (ov3_wtrp_document_response_filter_pre(ctx.buf, 0, "sidmgr", "open", &call.st.status, &state)) {
    check(ctx.buf->data_length >= 0 && ctx.buf->data_length <= ctx.buf->capacity);
    if (property doc = document_read_response(&call)) document_apply_response(&call, &state, doc);
  }
  check(known_status(call.st.status));
  return 0;
}
