// The service tests' answer lines. Counts from a peer are bounded by the
// record they index, so an answer claiming more entries than it holds
// prints the entries it has.
#include <algorithm>
#include <cstring>

#include "app-formatted-text.h"
#include "devtest-service-lines.h"

namespace {

constexpr int32_t kServiceStateY = 30, kServiceSecondY = 50, kServicePitch = 20;
// The goods' names come in code page 932, which the print's font 6 reads;
// the serial code's lines are drawn with font 4.
constexpr int32_t kGoodsFont = 6, kSerialFont = 4;

// A fixed text field that a peer's answer may fill to the brim.
template <size_t N>
std::string FieldText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

}  // namespace

ServiceLines FormatServiceState(int32_t state) { return {{kServiceStateY, FormattedText("E_OVM_RES = %d", state)}}; }

ServiceLines FormatCardResult(int32_t result) { return {{kServiceStateY, FormattedText("result = %d", result)}}; }

ServiceLines FormatCardInquiry(int32_t result, const wbq_card_info &answer) {
  ServiceLines lines = FormatCardResult(result);
  lines.push_back({kServiceSecondY, FormattedText("inquire_result \n binded = %d, expired = %d, ecflag = %d",
                                                answer.registered, answer.card_type, answer.ovcoin_state)});
  return lines;
}

ServiceLines FormatOvcoinAnswer(int32_t status, int32_t balance) {
  return {{kServiceStateY, FormattedText("OVCOIN_RES = %d", status)},
          {kServiceSecondY, FormattedText("BALANCE = %d", balance)}};
}

ServiceLines FormatBuyAnswer(int32_t state, const BuyAnswer &answer) {
  ServiceLines lines = FormatServiceState(state);
  lines.push_back({50, FormattedText("result = %d", answer.result)});
  lines.push_back({70, FormattedText("PACKET = %u", answer.packets)});
  lines.push_back({90, FormattedText("BLOCK = %u", answer.blocks)});
  return lines;
}

ServiceLines FormatEntryStartAnswer(int32_t state, const MatchingAnswer &answer) {
  ServiceLines lines = FormatServiceState(state);
  lines.push_back({kServiceSecondY, FormattedText("entry_count = %u", answer.count)});
  const uint32_t shown = std::min<uint32_t>(answer.count, kOvmMatchingPeers);
  for (uint32_t i = 0; i < shown; ++i) {
    const MatchingPeer &peer = answer.peers[i];
    lines.push_back({70 + kServicePitch * (int32_t)i,
                     FormattedText("gip = %d,%d,%d,%d lip = %d,%d,%d,%d", peer.gip[0], peer.gip[1], peer.gip[2],
                                 peer.gip[3], peer.lip[0], peer.lip[1], peer.lip[2], peer.lip[3])});
  }
  return lines;
}

ServiceLines FormatLoungeAnswer(int32_t state, const LoungeAnswer &answer) {
  ServiceLines lines = FormatServiceState(state);
  lines.push_back({50, FormattedText("count = %d", answer.count)});
  lines.push_back({70, FormattedText("id[0] = %d", answer.music_ids[0])});
  lines.push_back({90, FormattedText("interval = %u", answer.interval)});
  return lines;
}

ServiceLines FormatEnergyAnswer(int32_t state, const EventEnergyAnswer &answer) {
  ServiceLines lines = FormatServiceState(state);
  lines.push_back({50, FormattedText("result = %d", answer.result)});
  lines.push_back({70, FormattedText("after = %d", answer.after)});
  return lines;
}

ServiceLines FormatValueAnswer(int32_t state, const char *label, int64_t value) {
  ServiceLines lines = FormatServiceState(state);
  lines.push_back({kServiceSecondY, FormattedText("%s%lld", label, (long long)value)});
  return lines;
}

ServiceLines FormatHitChart(const HitChartTable &table) {
  const int32_t shown = std::clamp<int32_t>(table.entryCount, 0, kHitChartEntries);
  ServiceLines lines = {{kServiceStateY, FormattedText("HITCHART = %d", table.entryCount)}};
  for (int32_t i = 0; i < shown; ++i) {
    const HitChartEntry &entry = table.entries[i];
    lines.push_back({kServiceSecondY + kServicePitch * i,
                     FormattedText("MUSICID = %d, COUNT=%d", entry.musicId, entry.count)});
  }
  return lines;
}

ServiceLines FormatSerialCodeAnswer(int32_t state, const SerialCodeAnswer &answer) {
  ServiceLines lines = FormatServiceState(state);
  lines.push_back({50, FormattedText("result = %d", answer.result)});
  lines.push_back({70, FormattedText("name = %s", answer.name ? answer.name : "")});
  lines.push_back({90, FormattedText("count = %d", answer.count)});
  lines.push_back({110, FormattedText("gamecoin_packet = %u", answer.packet)});
  lines.push_back({130, FormattedText("gamecoin_block = %u", answer.block)});
  for (ServiceLine &line : lines) line.font = kSerialFont;
  return lines;
}

ServiceLines FormatProfileAnswer(int32_t state, const PlayerInfoData &profile, const ProfileSideValues &side) {
  ServiceLines lines = FormatServiceState(state);
  if (profile.result == 1) {
    lines.push_back({50, "NODATA"});
    return lines;
  }
  lines.push_back({50, FormattedText("Code:%s", FieldText(profile.code).c_str())});
  lines.push_back({70, FormattedText("Name:%s", FieldText(profile.name).c_str())});
  lines.push_back({90, FormattedText("LastPlayMusic:%d", side.settings.last_music_id)});
  lines.push_back({110, FormattedText("LastPlayType:%d", side.settings.last_music_type)});
  lines.push_back({130, FormattedText("HeadphonePower:%d", side.settings.headphone)});
  lines.push_back({150, FormattedText("LastGaugeOption:%d", side.settings.gauge_option)});
  lines.push_back({170, FormattedText("BlasterEnergy:%u", profile.blaster_energy)});
  lines.push_back({190, FormattedText("BlasterCount:%u", profile.blaster_count)});
  lines.push_back({230, FormattedText("Music:%d", side.musics)});
  lines.push_back({250, FormattedText("appealcard:%d", side.appeal_cards)});
  lines.push_back({290, FormattedText("InfectionCount:%d", side.infections)});
  lines.push_back({310, FormattedText("PolicyCount:%d", side.policy_breaks)});
  lines.push_back({350, FormattedText("VQT ID:%s", FieldText(profile.vqt_id).c_str())});
  return lines;
}

ServiceLines FormatMusicRecord(const MusicRecordData &record) {
  return {{kServiceStateY, FormattedText("music_id:%d", record.music_id)},
          {50, FormattedText("noteGrade:%d", record.grade)},
          {70, FormattedText("Score:%u", record.score)},
          {90, FormattedText("Count:%d", record.play_count)}};
}

ServiceLines FormatCommonGoods(int32_t state, const CCommonGameData &common) {
  ServiceLines lines = FormatServiceState(state);
  lines.push_back({70, "GOODS_ID, NAME, STOCK_NUM"});
  for (int32_t i = 0; i < common.GetFactoryGoodsCount(); ++i) {
    const FactoryGoods &goods = *common.GetFactoryGoods(i);
    lines.push_back({90 + kServicePitch * i,
                     FormattedText("%d, %s, %d", goods.goods_id, goods.name.c_str(), goods.stock_num), kGoodsFont});
  }
  return lines;
}

ServiceLines FormatRivalSlot(int32_t state, const RankingSlot *slot) {
  ServiceLines lines = FormatServiceState(state);
  if (slot)
    lines.push_back({kServiceSecondY, FormattedText("rank=%d\nname=%s\nscore=%d\n", slot->rank,
                                                    FieldText(slot->name).c_str(), slot->score)});
  return lines;
}
