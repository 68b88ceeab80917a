// The cabinet state report: a summary of the cabinet's settings and
// counters sent to the game server as the shop request while the attract
// loop runs, again at the time its answer names (300 s after a failure).
#ifndef PARTNER_FRONT_CABINET_STATE_REPORT_H
#define PARTNER_FRONT_CABINET_STATE_REPORT_H

#include <cstdint>
#include <functional>
#include <string>

#include "online-updater-front.h"
#include "ovm-serv-records.h"

// The shop request as the step sees it.
struct ShopRequestPort {
  bool (*start)(const PcbStateReport &report);
  // 1 running, 0xffff failed, anything else answered.
  int32_t (*state)();
  // The next-report time of the answer, or null.
  const uint32_t *(*result)();
};

class PcbStateReportStep {
 public:
  static constexpr uint32_t kRetrySeconds = 300;
  static constexpr uint32_t kRefusedRetrySeconds = 1;

  // build fills a record; answered_before is the step's own.
  void Run(uint32_t now_seconds, const ShopRequestPort &shop,
           const std::function<void(PcbStateReport *, bool answered_before)> &build);

 private:
  bool begun_ = false, waiting_ = false, answered_ = false;
  uint32_t next_ = 0;
};

// The coins and credits of a 1-based play-price index; 0 and 0 outside
// 1..32.
void PriceIndexCoins(int32_t index, uint8_t *coins, uint8_t *credits);
// "Moni:NAME", with "(DETECTED,CONFIGURED)" when the two differ.
std::string MonitorPiece(const char *name, int32_t detected, int32_t configured);

struct RomCheckStore {
  bool read = false;
  int32_t date = 0;
  uint8_t result = 0;
};
// The store at path: read only when it opened and both nodes are there.
RomCheckStore ReadRomCheckStore(const char *path, int32_t (*read_date)(property document, int32_t *value));

// The record from the cabinet's settings, counters and devices.
void BuildPcbStateReport(PcbStateReport *report, bool answered_before, const OnlineUpdaterReportSources &sources);

#endif
