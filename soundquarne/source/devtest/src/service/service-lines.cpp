// The service tests' answer lines. Counts from a peer are bounded by the
// record they index, so an answer claiming more entries than it holds
// prints the entries it has.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "devtest-service-lines.h"

namespace {

constexpr int32_t kServiceStateY = 30, kServiceSecondY = 50, kServicePitch = 20;

std::string ServiceText(const char *format, ...) __attribute__((format(printf, 1, 2)));
std::string ServiceText(const char *format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

}  // namespace

ServiceLines FormatServiceState(int32_t state) { return {{kServiceStateY, ServiceText("E_OVM_RES = %d", state)}}; }

ServiceLines FormatCardResult(int32_t result) { return {{kServiceStateY, ServiceText("result = %d", result)}}; }

ServiceLines FormatCardInquiry(int32_t result, const wbq_card_info &answer) {
  ServiceLines lines = FormatCardResult(result);
  lines.push_back({kServiceSecondY, ServiceText("inquire_result \n binded = %d, expired = %d, ecflag = %d",
                                                answer.registered, answer.card_type, answer.ovcoin_state)});
  return lines;
}

ServiceLines FormatOvcoinAnswer(int32_t status, int32_t balance) {
  return {{kServiceStateY, ServiceText("OVCOIN_RES = %d", status)},
          {kServiceSecondY, ServiceText("BALANCE = %d", balance)}};
}

ServiceLines FormatBuyAnswer(int32_t state, const BuyAnswer &answer) {
  ServiceLines lines = FormatServiceState(state);
  lines.push_back({50, ServiceText("result = %d", answer.result)});
  lines.push_back({70, ServiceText("PACKET = %u", answer.packets)});
  lines.push_back({90, ServiceText("BLOCK = %u", answer.blocks)});
  return lines;
}

ServiceLines FormatEntryStartAnswer(int32_t state, const MatchingAnswer &answer) {
  ServiceLines lines = FormatServiceState(state);
  lines.push_back({kServiceSecondY, ServiceText("entry_count = %u", answer.count)});
  const uint32_t shown = std::min<uint32_t>(answer.count, kOvmMatchingPeers);
  for (uint32_t i = 0; i < shown; ++i) {
    const MatchingPeer &peer = answer.peers[i];
    lines.push_back({70 + kServicePitch * (int32_t)i,
                     ServiceText("gip = %d,%d,%d,%d lip = %d,%d,%d,%d", peer.gip[0], peer.gip[1], peer.gip[2],
                                 peer.gip[3], peer.lip[0], peer.lip[1], peer.lip[2], peer.lip[3])});
  }
  return lines;
}

ServiceLines FormatLoungeAnswer(int32_t state, const LoungeAnswer &answer) {
  ServiceLines lines = FormatServiceState(state);
  lines.push_back({50, ServiceText("count = %d", answer.count)});
  lines.push_back({70, ServiceText("id[0] = %d", answer.music_ids[0])});
  lines.push_back({90, ServiceText("interval = %u", answer.interval)});
  return lines;
}

ServiceLines FormatEnergyAnswer(int32_t state, const EventEnergyAnswer &answer) {
  ServiceLines lines = FormatServiceState(state);
  lines.push_back({50, ServiceText("result = %d", answer.result)});
  lines.push_back({70, ServiceText("after = %d", answer.after)});
  return lines;
}

ServiceLines FormatValueAnswer(int32_t state, const char *label, int64_t value) {
  ServiceLines lines = FormatServiceState(state);
  lines.push_back({kServiceSecondY, ServiceText("%s%lld", label, (long long)value)});
  return lines;
}

ServiceLines FormatHitChart(const HitChartTable &table) {
  const int32_t shown = std::clamp<int32_t>(table.entryCount, 0, kHitChartEntries);
  ServiceLines lines = {{kServiceStateY, ServiceText("HITCHART = %d", table.entryCount)}};
  for (int32_t i = 0; i < shown; ++i) {
    const HitChartEntry &entry = table.entries[i];
    lines.push_back({kServiceSecondY + kServicePitch * i,
                     ServiceText("MUSICID = %d, COUNT=%d", entry.musicId, entry.count)});
  }
  return lines;
}

ServiceLines FormatSerialCodeAnswer(int32_t state, const SerialCodeAnswer &answer) {
  ServiceLines lines = FormatServiceState(state);
  lines.push_back({50, ServiceText("result = %d", answer.result)});
  lines.push_back({70, ServiceText("name = %s", answer.name ? answer.name : "")});
  lines.push_back({90, ServiceText("count = %d", answer.count)});
  lines.push_back({110, ServiceText("gamecoin_packet = %u", answer.packet)});
  lines.push_back({130, ServiceText("gamecoin_block = %u", answer.block)});
  return lines;
}

ServiceLines FormatProfileAnswer(int32_t state, const PlayerInfoData &profile) {
  ServiceLines lines = FormatServiceState(state);
  if (profile.result == 1) {
    lines.push_back({50, "NODATA"});
    return lines;
  }
  // The texts are fixed fields that a peer's answer may fill to the brim.
  const std::string code(profile.code, strnlen(profile.code, sizeof profile.code));
  const std::string name(profile.name, strnlen(profile.name, sizeof profile.name));
  const std::string vqt(profile.vqt_id, strnlen(profile.vqt_id, sizeof profile.vqt_id));
  lines.push_back({50, ServiceText("Code:%s", code.c_str())});
  lines.push_back({70, ServiceText("Name:%s", name.c_str())});
  lines.push_back({170, ServiceText("BlasterEnergy:%u", profile.blaster_energy)});
  lines.push_back({190, ServiceText("BlasterCount:%u", profile.blaster_count)});
  lines.push_back({350, ServiceText("VQT ID:%s", vqt.c_str())});
  return lines;
}
