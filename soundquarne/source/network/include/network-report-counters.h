// The counters the cabinet state report carries, each since start: card
// player and guest visits (the my room's play counters), play ends (card-
// out save steps and game over exits), test menu entries and service
// credits. Main thread only.
#ifndef NETWORK_REPORT_COUNTERS_H
#define NETWORK_REPORT_COUNTERS_H

#include <cstdint>

void GetReportPlayCounters(int32_t *card_visits, int32_t *guest_visits, int32_t *play_ends);
void GetReportServiceCounters(int32_t *test_menu_entries, int32_t *credit_services);

// The raises the visits and the test menu have are the my room's
// CountEnteredPlay and CountGuestPlay and the main menu's CountTestModeEntry.
void RaiseReportPlayEnd();
void RaiseReportCreditService();

#endif
