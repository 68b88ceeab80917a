// The cabinet state report's counters.
#include "network-report-counters.h"

#include "gamehelper-player.h"
#include "ovm-serv.h"

namespace {

// The three counters start at zero with the process and only go up; nothing here resets or stores
// them.
int32_t g_report_test_menu_entries = 0;
int32_t g_report_play_ends = 0;
int32_t g_report_credit_services = 0;

// A null pointer means that the caller does not want this value.
void StoreCounter(int32_t *out, int32_t value) {
  if (out) *out = value;
}

}  // namespace

void CountTestModeEntry() { ++g_report_test_menu_entries; }
int32_t GetTestModeEntryCount() { return g_report_test_menu_entries; }
void RaiseReportPlayEnd() { ++g_report_play_ends; }
void RaiseReportCreditService() { ++g_report_credit_services; }

// The two visit counts are asked for at the time of the call; only the play ends are counted here.
void GetReportPlayCounters(int32_t *card_visits, int32_t *guest_visits, int32_t *play_ends) {
  StoreCounter(card_visits, GetEnteredPlayCount());
  StoreCounter(guest_visits, GetGuestPlayCount());
  StoreCounter(play_ends, g_report_play_ends);
}

void GetReportServiceCounters(int32_t *test_menu_entries, int32_t *credit_services) {
  StoreCounter(test_menu_entries, g_report_test_menu_entries);
  StoreCounter(credit_services, g_report_credit_services);
}
