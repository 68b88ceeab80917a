// Requests answered in place, never sent: each gets the same success text.
// Tests against a loopback game server may send them like the others.
#include <atomic>
#include <cstring>

#include "jrpc/jrpc-transport.h"

namespace {

constexpr const char kCannedText[] = "\n{\n\t\"code\": 1,\n\t\"message\": \"success\",\n\t\"data\": {}\n}";
static_assert(sizeof kCannedText - 1 == 51, "the canned text is 51 characters");

constexpr const char *kCannedNames[] = {"qn5_save_e",  "qn5_play_s",  "qn5_play_e", "qn5_exception",
                                        "qn5_load_r",  "qn5_frozen",  "qn5_lounge", "qn5_entry_s",
                                        "qn5_entry_e", "qn5_save_ap"};

std::atomic<bool> g_sendCanned{false};

}  // namespace

void ovu_jrpc_send_canned(bool on) { g_sendCanned.store(on, std::memory_order_release); }

std::optional<JrpcTransport::CannedReply> JrpcTransport::GetCannedReplies(const char *name) {
  if (g_sendCanned.load(std::memory_order_acquire)) return std::nullopt;
  for (const char *canned : kCannedNames)
    if (std::strcmp(canned, name) == 0) return CannedReply{kCannedText};
  return std::nullopt;
}
