// The cabinet event reports over the online-service client. The report's
// answer is not looked at: the client keeps the events and a refused one
// has nowhere else to go.
#include "network-pcb-event.h"
#include "ov3-control.h"

namespace {

constexpr uint32_t kReportPosEvent = 1;

const char *const kPaths[kPcbEventCount] = {
    "/coin/game_s_free_first",  "/coin/mode_s_game",         "/coin/mode_s_test",
    "/coin/read",               "/coin/write",               "/coin/match",
    "/coin/update_downloaded",  "/coin/update_ready",        "/coin/jrm_rec_start",
    "/coin/jrm_rec_upload",     "/coin/jrm_game_s_light",    "/coin/jrm_game_s_standard",
    "/coin/jrm_game_s_blaster", "/coin/jrm_game_s_paradise", "/coin/jrm_print_premium",
    "/coin/jrm_mode_s_online",  "/coin/jrm_mode_s_local",    "/coin/jrm_mode_s_skill",
    "/coin/jrm_print_o",        "/coin/jrm_print_o_change",  "/coin/jrm_print_o_test",
    "/coin/jrm_print_o_reprint", "/coin/jrm_print_error",    "/coin/jrm_print_card_1",
    "/coin/jrm_print_card_2",   "/coin/jrm_print_card_3",    "/coin/jrm_print_card_4",
    "/coin/jrm_print_card_5"};

PcbEventReporter g_reporter;

}  // namespace

const char *GetPcbEventPath(uint32_t event) { return event < kPcbEventCount ? kPaths[event] : nullptr; }

void SendPcbEvent(uint32_t event) {
  const char *path = GetPcbEventPath(event);
  if (!path) return;
  (g_reporter ? g_reporter : ov3_report_one)(kReportPosEvent, path);
}

void SetPcbEventReporter(PcbEventReporter reporter) { g_reporter = reporter; }
