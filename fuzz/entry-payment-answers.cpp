// Outside bytes as the partner board's answers to one play's payment (its
// payment flag, its prices, the payment's result and balance), with the
// coins and the type they choose, through the payment flow as the mode
// select runs it: every charge ends, its status is one the flow reports,
// and at most one play's credit is taken, only for a payment that
// reports paid.
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "entry-coin-consume.h"
#include "fuzz-game-data.h"
#include "fuzz-support.h"
#include "network-entry.h"
#include "partner-service.h"
#include "wbq-host.h"
#include "wbq.h"

namespace {

using Bytes = std::vector<uint8_t>;
std::vector<Bytes> g_replies;
std::vector<Bytes> g_answered;

const PartnerPayoutChannel kReplies = {
    [](const uint8_t *, int) -> int64_t {
      g_answered.push_back(g_replies.empty() ? Bytes{} : g_replies.front());
      if (!g_replies.empty()) g_replies.erase(g_replies.begin());
      return static_cast<int64_t>(g_answered.size());
    },
    [](int64_t id) { return id >= 1 && static_cast<size_t>(id) <= g_answered.size(); },
    [](int64_t id, uint8_t *buffer, int *length) {
      const Bytes &reply = g_answered[id - 1];
      if (reply.empty()) return false;
      std::copy(reply.begin(), reply.end(), buffer);
      *length = static_cast<int>(reply.size());
      return true;
    },
    [](int64_t) {}};

void boot() {
  fuzz_boot_game_data();
  char folder[] = "/tmp/fuzz-entry-payment-XXXXXX";
  check(mkdtemp(folder) != nullptr);
  static std::string kept = folder;
  wbq_host_config config = {};
  config.folder = kept.c_str();
  config.log = [](const char *) {};
  check(wbq_host_configure(&config) == WBQ_OK && wbq_init(0) == WBQ_OK);
  while (wbq_init_wait(nullptr) == WBQ_INIT_STARTING) {
  }
  wbq_credit_options options = {};
  options.bytes[kCreditKindPlay] = 1;
  check(wbq_credit_update_option_blocking(&options) == WBQ_OK);
  PartnerService_SetPayoutChannel(&kReplies);
}

int32_t credits() {
  wbq_credit_status status = {};
  check(wbq_credit_get_status(kCreditKindPlay, &status) == WBQ_OK);
  return status.credits;
}

// The next length-prefixed reply of the bytes (at most the payout size).
Bytes take(const uint8_t *&data, size_t &size) {
  if (size == 0) return {};
  size_t length = data[0] % 24;
  ++data, --size;
  if (length > size) length = size;
  Bytes reply(data, data + length);
  data += length, size -= length;
  return reply;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool booted = (boot(), true);
  (void)booted;
  if (size < 2) return 0;
  static const int32_t kTypes[] = {1, 2, 4, 6, 8, 9, 10, 0};
  const int32_t type = kTypes[data[0] % 8];
  const int32_t coins = data[1] % 3;
  data += 2, size -= 2;
  g_replies.clear();
  g_answered.clear();
  for (int i = 0; i < 3; ++i) g_replies.push_back(take(data, size));
  SetOvcoinDeclined(0);
  ResetConsumeRequest();
  PartnerService_Stop();
  check(PartnerService_Start());
  PartnerService_StartRequest1();
  PartnerService_Update();
  PartnerService_StartRequest3();
  PartnerService_Update();
  while (credits() > 0) check(wbq_credit_consume(kCreditKindPlay, 0, 0) == WBQ_OK);
  if (coins > 0) check(wbq_credit_coin_throw(kCreditKindPlay, coins) == WBQ_OK);
  const int32_t before = credits();

  static CoinConsumeFlow flow;
  static bool created = (flow.Create(35, nullptr), true);
  (void)created;
  flow.StartConsume(type);
  EntryFrameInput input = {};
  for (int frame = 0; frame < 1200 && !(frame > 0 && flow.IsIdle()); ++frame) {
    input.start = frame % 70 == 69;
    PartnerService_Update();
    flow.Update(input);
  }
  check(flow.IsIdle());
  const int32_t status = flow.GetStatus();
  check(status == kConsumePaid || status == kConsumeRefused || status == kConsumeFailed);
  const int32_t after = credits();
  check(after == before || (after == before - 1 && status == kConsumePaid));
  return 0;
}
