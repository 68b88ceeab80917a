// Answers of the services from outside (XML or binary documents): the
// response checks and the receivers of pcbevent.put, message.get,
// facility.get, apsmanager.getstat, services.get and pcbtracker.alive, then
// message lookups, every facility query, the service URL lookup and the
// mode queries on names and paths from the input. The message set and the
// URL table may only change on a whole accepted answer.
#include <algorithm>
#include <string>
#include <vector>

#include "kzm-property.h"
#include "msgbuf.h"
#include "net/net-addrinfo.h"
#include "ov3-core.h"
#include "ov3-fuzz-boot.h"
#include "services.h"
#include "servurl.h"
#include "wtrp.h"

namespace {

const char *const kMethods[6] = {"pcbevent.put",       "message.get",  "facility.get",
                                 "apsmanager.getstat", "services.get", "pcbtracker.alive"};

// The minimal boot has no network: dotted addresses in answered URLs still
// parse, host names stay unresolved.
int32_t no_lookup_by_name(const char *, uint32_t *) { return -1; }
int32_t no_lookup_by_address(uint32_t, char *, uint32_t) { return -1; }
uint64_t no_clock() { return 0; }
int32_t network_up() { return 1; }
const addrinfo_system kNoNetwork = {no_lookup_by_name, no_lookup_by_address, no_clock, network_up};

bool boot_services() {
  addrinfo_set_system(&kNoNetwork);
  wtrp_module_boot(nullptr);
  servurl_boot("http://127.0.0.1/service/services/services/", 8);
  return ov3_pcbevent_add() == 0 && ov3_message_add() == 0 && ov3_facility_add() == 0 &&
         ov3_apsmanager_add() == 0 && ov3_services_add() == 0 && ov3_pcbtracker_add() == 0 &&
         ov3_msgbuf_create(4096) == 0 && ov3_facility_boot("ascii") > 0;
}

std::string g_written;

int32_t collect(uint32_t, const void *bytes, uint32_t size, void *) {
  g_written.append(static_cast<const char *>(bytes), size);
  return (int32_t)size;
}

// A dump as text: the part under path (everything when null).
std::string dump_text(int32_t (*dump)(property_node), const char *path) {
  static std::vector<uint8_t> memory(1 << 16);
  property doc = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                                 memory.data(), (uint32_t)memory.size());
  check(doc != nullptr);
  property_node root = property_node_create(doc, nullptr, PROP_TYPE_VOID, "dump");
  check(dump(root) == 0);
  property_node part = path ? property_search(doc, nullptr, path) : nullptr;
  check(!path || part);
  g_written.clear();
  property_part_write(doc, part, collect, 0);
  property_destroy(doc);
  return g_written;
}

// The front half's messages and the active URL page (without the swap counter).
std::string messages() { return dump_text(ov3_msgbuf_dump, nullptr); }
std::string urls() { return dump_text(servurl_dump, "/dump/servurl/page_active"); }

}  // namespace

// Input: control byte (its value modulo 6 the method), a NUL-ended name or
// path for the lookups and queries, then the answer document.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  ov3_fuzz_boot();
  static bool booted = boot_services();
  check(booted);
  std::string rest(reinterpret_cast<const char *>(data + 1), size - 1);
  size_t end = rest.find('\0');
  const std::string name = rest.substr(0, end);
  rest = end == std::string::npos ? "" : rest.substr(end + 1);

  static wtrp_context ctx;
  if (!ctx.buf) ctx.buf = ov3_wtrp_buffer_create(4096);
  ctx.doc_flags = 0x18;
  const int which = data[0] % 6;
  wtrp_call call{};
  call.ctx = &ctx;
  check(wtrp_module_get(kMethods[which], &call) == 1);
  // Every call record of the six is smaller than this.
  alignas(16) static uint8_t user[256];
  std::memset(user, 0, sizeof user);
  call.user = user;
  call.st.status = -15;

  const bool message = which == 1;
  const std::string messages_before = messages(), urls_before = urls();
  if (message) check(ov3_msgbuf_begin() == 0);
  int32_t n = (int32_t)std::min<size_t>(rest.size(), (size_t)ctx.buf->capacity);
  std::memcpy(wtrp_buf_data(ctx.buf), rest.data(), (size_t)n);
  ctx.buf->data_length = n;
  wtrp_xfer_state state{};
  wtrp_xfer_reset(&state, &call);
  if (property doc = document_read_response(&call)) document_apply_response(&call, &state, doc);
  if (message) ov3_msgbuf_end(call.st.status == 0);
  if (call.st.status != 0) check(messages() == messages_before && urls() == urls_before);
  wtrp_module_release(call.record);

  int32_t until_start = 0, until_end = 0, chain_end = 0, length = 0;
  char text[64];
  ov3_msgbuf_lookup(name.c_str(), 1000, (int32_t)(data[0] >> 2) - 32, &until_start, &until_end, &chain_end,
                    text, sizeof text, &length);
  check(length >= 0 && length < (int32_t)sizeof text);
  alignas(8) uint8_t out[128];
  for (uint32_t cmd = 4; cmd <= 10; ++cmd)
    for (int32_t room : {1, 2, 4, 128}) {
      int32_t got = ov3_facility_query(cmd, name.c_str(), out, room);
      check(got == -1 || (got > 0 && got <= room));
    }
  const int32_t routed = servurl_lookup(name.c_str(), nullptr);
  check(routed == 0 || routed == 1);
  for (uint32_t cmd : {11u, 12u}) {
    uint8_t value = 0xff;
    check(ov3_services_query(cmd, nullptr, &value, 1) == 1);
    check(cmd != 11 || value <= 4);
  }
  return 0;
}
