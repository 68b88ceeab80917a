// The station's outside bytes. An even first byte: the rest is the Buy
// answer's "data" as the game server's JSON, read by the request machine's
// reader and finished by the purchase poll; only a paid purchase may
// change the cards, only an answered one the packets, and the draw's grant
// counts the batch. An odd one: the rest is a common answer, whose
// station messages the menu's ticker walks.
#include <string>
#include <vector>

#include "fuzz-game-data.h"
#include "fuzz-json-answer.h"
#include "fuzz-support.h"
#include "gamedata-common.h"
#include "gamehelper-appeal.h"
#include "gamehelper-appeal-draw.h"
#include "gamehelper-player.h"
#include "ovm-serv.h"
#include "scene-station.h"

namespace {

constexpr uint32_t kStationFuzzPackets = 700;

bool StationFuzzStart(const BuyRecord *) { return true; }
int32_t StationFuzzState() { return kRequestDone; }

void StationFuzzBoot() {
  fuzz_boot_game_data();
  static const BuyRequestHooks hooks = {StationFuzzStart, StationFuzzState, OvmServ::GetBuyResult};
  SetBuyRequestHooks(&hooks);
  GetPlayerInfoRecord()->entered = 1;
}

void StationFuzzBuy(const std::string &text) {
  fuzz_with_json_answer(text, [](property_node answer) {
    SetPlayerPackets(kStationFuzzPackets);
    DrawAppealCardBatch(GetGeneratorOfRow(1), 3, true);
    const int32_t ids[3] = {GetBatchCard(0), GetBatchCard(1), GetBatchCard(2)};
    OvmServ::ReadAnswer(OvmServ::kRequestBuy, answer);
    StartAppealCardPurchase(1, ids, 3);
    int32_t state = 0;
    check(PollAppealCardPurchase(&state));
    check(state == kPurchaseDone || state == kPurchaseRefused || state == kPurchaseFailed);
    const BuyAnswer *read = OvmServ::GetBuyResult();
    check(state == kPurchaseFailed ? GetPlayerPackets() == kStationFuzzPackets : GetPlayerPackets() == read->packets);
    if (StationSelectedKind(1, state) != -1)
      for (int32_t j = 0; j < GetBatchCount(); ++j) CountAppealCardItem(GetBatchCard(j));
  });
}

void StationFuzzTicker(const uint8_t *data, size_t size) {
  static std::vector<uint64_t> memory((1u << 20) / 8);
  property prop = fuzz_read_document(data, size, &memory);
  if (!prop) return;
  if (property_node top = fuzz_top_node(prop)) {
    OvmServ::OnCommonAnswer(top);
    LoadStationTexts();
    const int32_t messages = GetStationTextCount();
    for (int32_t counter = 0; messages > 0 && counter < 300 * messages; counter += 37) {
      const StationTickerFrame frame = StationTickerAt(counter, messages);
      check(GetStationText(frame.current) != nullptr && GetStationText(frame.incoming) != nullptr);
      check(frame.incomingX - frame.currentX == 800);
    }
  }
  property_destroy(prop);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool booted = (StationFuzzBoot(), true);
  (void)booted;
  if (size < 1) return 0;
  if (data[0] % 2 == 0) StationFuzzBuy(std::string(reinterpret_cast<const char *>(data + 1), size - 1));
  else StationFuzzTicker(data + 1, size - 1);
  return 0;
}
