// What the developer service tests print of an answer: lines at x 400 from
// y 30 down, made from the answer records alone so that any bytes a peer
// sends come out as text and nothing else.
#ifndef DEVTEST_SERVICE_LINES_H
#define DEVTEST_SERVICE_LINES_H

#include <cstdint>
#include <string>
#include <vector>

#include "gamedata-buy.h"
#include "gamedata-common.h"
#include "gamedata-fixed-tables.h"
#include "gamedata-hit-chart.h"
#include "gamedata-player.h"
#include "gamedata-records.h"
#include "gamedata-rivals.h"
#include "ovm-serv-records.h"
#include "wbq.h"

struct ServiceLine {
  int32_t y;
  std::string text;
  int32_t font = 0;
};
using ServiceLines = std::vector<ServiceLine>;

// "E_OVM_RES = %d" at y 30.
ServiceLines FormatServiceState(int32_t state);
ServiceLines FormatCardInquiry(int32_t result, const wbq_card_info &answer);
ServiceLines FormatCardResult(int32_t result);
ServiceLines FormatOvcoinAnswer(int32_t status, int32_t balance);
// The state line, then the answer's own lines.
ServiceLines FormatBuyAnswer(int32_t state, const BuyAnswer &answer);
ServiceLines FormatEntryStartAnswer(int32_t state, const MatchingAnswer &answer);
ServiceLines FormatLoungeAnswer(int32_t state, const LoungeAnswer &answer);
ServiceLines FormatEnergyAnswer(int32_t state, const EventEnergyAnswer &answer);
// The state line, then label and value ("ret = 7") at y 50.
ServiceLines FormatValueAnswer(int32_t state, const char *label, int64_t value);

// What the player load filled beside the profile: the play settings, the
// musics and appeal cards the player holds, the floor-infection and
// policy-break entries.
struct ProfileSideValues {
  PlayerSettingData settings;
  int32_t musics, appeal_cards, infections, policy_breaks;
};
// The state line, then "NODATA" for a card the server does not know, else
// the profile's code and name, the last play's settings, the blaster
// values, the counts and the identity.
ServiceLines FormatProfileAnswer(int32_t state, const PlayerInfoData &profile, const ProfileSideValues &side);
// The music record's id, grade, score and play count, from y 30.
ServiceLines FormatMusicRecord(const MusicRecordData &record);
// The state line, a heading and one line a goods entry of the common data
// (id, name, stock) in the goods' font.
ServiceLines FormatCommonGoods(int32_t state, const CCommonGameData &common);
// The state line, then the ranking slot's rank, name and score (none
// without a slot).
ServiceLines FormatRivalSlot(int32_t state, const RankingSlot *slot);
// "HITCHART = %d", then one line an entry the table holds.
ServiceLines FormatHitChart(const HitChartTable &table);
// What a serial code gave: the state line, the result, the name, the item
// count and the game coins.
struct SerialCodeAnswer {
  int32_t result;
  const char *name;
  int32_t count;
  uint32_t packet, block;
};
ServiceLines FormatSerialCodeAnswer(int32_t state, const SerialCodeAnswer &answer);

#endif
