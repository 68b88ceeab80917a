// The footer's lines: credits with the price of a play (or the free-play,
// event or tournament mode) on the right, the partner member on the left,
// and the aging notice in the middle of auto-start cabinets.
#include <cstdio>

#include "app-debug-config.h"
#include "footer/footer-internal.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-manager.h"
#include "gamehelper-cabinet.h"
#include "ui-credit-footer.h"
#include "ui-default-font-set.h"
#include "partner-service.h"
#include "ui-print.h"
#include "wbq.h"

namespace {

constexpr int32_t kFooterPriority = 20;
constexpr int32_t kFooterY = 1875;
constexpr int32_t kShownCreditsMax = 99;
constexpr int32_t kFramesPerSecond = 60;
constexpr float kWhite[4] = {1, 1, 1, 1};
constexpr float kNoAdd[4] = {0, 0, 0, 0};

#define FOOTER_STYLE "[c:FFFFFF][sz:16][ol:2][olc:000000]"
// The Chinese texts in code page 936: "free play" and "insert coins".
#define FREE_PLAY_TEXT "\xc3\xe2\xb7\xd1\xd3\xce\xcf\xb7"
#define INSERT_COIN_TEXT "\xc7\xeb\xcd\xb6\xb1\xd2 "
// In code page 932: the cabinet ages since %s; the test menu's key
// sequence ends it.
#define AGING_NOTICE_FORMAT                                                                      \
  "\x83\x47\x81\x5b\x83\x57\x83\x93\x83\x4f\x92\x86\x82\xc5\x82\xb7(%s\x81\x60)\x89\xf0\x8f\x9c" \
  "\x82\xb7\x82\xe9\x82\xc9\x82\xcd\x83\x65\x83\x58\x83\x67\x83\x81\x83\x6a\x83\x85\x81\x5b\x82" \
  "\xc9\x93\xfc\x82\xe8\x81\x41\x83\x65\x83\x93\x83\x4c\x81\x5b\x82\xf0 9, 4, 00, 7, 1 \x82\xcc" \
  "\x8f\x87\x82\xc5\x89\x9f\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81\x42"

int32_t g_agingFrames = 0;

int32_t ShownCredits() {
  wbq_credit_status status = {};
  if (wbq_credit_get_status(1, &status) != WBQ_OK) return 0;
  if (status.credits < 0) return 0;
  return status.credits > kShownCreditsMax ? kShownCreditsMax : status.credits;
}

// The credits-per-play setting is an index: one play costs index + 1.
int32_t CreditsPerPlay() {
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  return settings ? settings->GetCoinSettings()->startCredits + 1 : 1;
}

bool IsAgingNoticeDue() { return GetAutoStartMode() > 0 && IsSpecialLocation(); }

void DrawFooterText(int32_t x, const char *text, int32_t anchor) {
  DrawFontSetText(GetDefaultFontSet(), (float)x, (float)kFooterY, kFooterPriority, text, nullptr,
                  1.0f, 1.0f, kWhite, kNoAdd, 0.0f, anchor, kAnchorStart);
}

void DrawAgingNotice() {
  if (!IsAgingNoticeDue()) return;
  int32_t frames = g_agingFrames++;
  if (!IsAgingNoticeFrameShown(frames)) return;
  const char *since = GetDebugStartTimeText();
  PrintTextExPriority(541, 1442, {0, 0, 0, 1}, 4, 5, 10, AGING_NOTICE_FORMAT, since);
  PrintTextExPriority(540, 1440, {1, 0, 0, 1}, 4, 5, 10, AGING_NOTICE_FORMAT, since);
}

}  // namespace

bool FormatCreditLine(char *out, size_t size) {
  if (GetCreditOption() == kCreditModeNone) return false;
  if (IsVorsenMode())
    std::snprintf(out, size, "%s", FOOTER_STYLE "VORSEN MODE");
  else if (IsCreditFreePlay())
    std::snprintf(out, size, "%s",
                  IsEventOperationMode() ? FOOTER_STYLE "EVENT MODE" : FOOTER_STYLE FREE_PLAY_TEXT);
  else
    std::snprintf(out, size, FOOTER_STYLE INSERT_COIN_TEXT "[sz:20](%d/%d)", (int)ShownCredits(),
                  (int)CreditsPerPlay());
  return true;
}

bool FormatPartnerLine(char *out, size_t size) {
  if (GetCreditOption() != kCreditModePartner || !PartnerService_GetPaymentFlag()) return false;
  std::snprintf(out, size, "[c:FFFFFF][ol:2][olc:000000][sz:20]%d %s", (int)PartnerService_GetAmount(),
                PartnerService_GetPlayerNameUtf8());
  return true;
}

bool IsAgingNoticeFrameShown(int32_t frames) { return (frames / kFramesPerSecond) % 3 != 0; }

namespace ui_footer {

void ResetAgingBlink() { g_agingFrames = 0; }

void DrawFooter() {
  SetPrintFont(1);
  SetPrintPriority(kFooterPriority);
  SetPrintColor(1, 1, 1, 1);
  char line[256];
  if (FormatCreditLine(line, sizeof line)) DrawFooterText(1040, line, kAnchorEnd);
  if (FormatPartnerLine(line, sizeof line)) DrawFooterText(60, line, kAnchorStart);
  DrawAgingNotice();
}

}  // namespace ui_footer
