// A common answer from outside (any document in XML, JSON or binary form)
// through the answer handler, then the event queries over what it stored:
// every stored event text is terminated within its 128 bytes, every query
// answers without touching memory it does not own, the network settings'
// shop name fits its field and every sister-game link stored is linked.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz-game-data.h"
#include "fuzz-support.h"
#include "gamedata-manager.h"
#include "gamehelper-events.h"
#include "ovm-serv.h"

namespace {

void ask_everything(const CCommonGameData *common) {
  std::vector<int32_t> values;
  for (int32_t i = 0; i < common->GetEventCount(); ++i) {
    const char *text = common->GetEventText(i);
    check(text != nullptr && std::strlen(text) < 128);
    std::string name(text, std::strcspn(text, " \t\r\n"));
    int32_t value = 0;
    IsEventActive(name.c_str());
    GetEventParam(name.c_str(), &value);
    GetEventParamList(name.c_str(), values);
  }
  const CLirvenLinkGameData *links = GetLirvenLinkGameData();
  for (const LirvenLinkEntry &link : links->GetLinks())
    check(links->IsLirvenLinked(link.musicId, kLirvenAnyMusicType));
  const char *net = GetCabinetSettingGameData()->GetNetSettings()->GetShopName();
  check(std::strlen(net) <= 48);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool booted = (fuzz_boot_game_data(), true);
  (void)booted;
  static std::vector<uint64_t> memory((1u << 20) / 8);
  property prop = fuzz_read_document(data, size, &memory);
  if (!prop) return 0;
  property_node top = fuzz_top_node(prop);
  if (top) {
    OvmServ::OnCommonAnswer(top);
    ask_everything(GetCommonGameData());
  }
  property_destroy(prop);
  return 0;
}
