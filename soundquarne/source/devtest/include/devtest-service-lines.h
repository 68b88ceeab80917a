// What the developer service tests print of an answer: lines at x 400 from
// y 30 down, made from the answer records alone so that any bytes a peer
// sends come out as text and nothing else.
#ifndef DEVTEST_SERVICE_LINES_H
#define DEVTEST_SERVICE_LINES_H

#include <cstdint>
#include <string>
#include <vector>

#include "gamedata-buy.h"
#include "gamedata-hit-chart.h"
#include "gamedata-player.h"
#include "ovm-serv-records.h"
#include "wbq.h"

struct ServiceLine {
  int32_t y;
  std::string text;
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

// The state line, then "NODATA" for a card the server does not know, else
// the profile's code, name, blaster values and identity.
ServiceLines FormatProfileAnswer(int32_t state, const PlayerInfoData &profile);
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
