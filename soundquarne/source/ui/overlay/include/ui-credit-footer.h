// The credit footer: process 99, beside every scene while the main flow
// runs. Each frame it turns the I/O board's coins into credits of the
// credit library, grants a service credit on SERVICE, and draws the credit
// line (and, for a partner member, the partner line) at the bottom of the
// screen, with the aging notice on auto-start cabinets. Main thread only.
#ifndef UI_CREDIT_FOOTER_H
#define UI_CREDIT_FOOTER_H

#include <cstddef>
#include <cstdint>

#include "app-process.h"

enum { kCreditFooterProcessId = 99, kCreditFooterProcessList = 6 };

// 0: credits reset, no footer; 2: credits apply; 4: a partner member plays.
enum { kCreditModeNone = 0, kCreditModeCredits = 2, kCreditModePartner = 4 };

// Mode 0 also resets the library's credits; mode 2 reads its credit
// options again (the free-play flag among them).
void SetCreditOption(int32_t mode);
int32_t GetCreditOption();
// The free-play flag of the credit options last read.
bool IsCreditFreePlay();

class CCreditInfoDisplayProcess : public CProcess {
 public:
  // Credit mode 0, nothing counted yet.
  bool Attach() override;
  void Move() override;
  void Render() override;
};

CProcess *CreateCreditInfoDisplayProcess();

// Where coins and service credits are told and heard; the partner board
// and sound bank 0 unless replaced (tools and tests run without them).
struct CreditFooterOutputs {
  void (*send_coins)(int32_t coins);
  void (*send_service_credit)();
  void (*play_coin_sound)();
};
// Null puts the board and the sound back.
void SetCreditFooterOutputs(const CreditFooterOutputs *outputs);

// The texts the footer draws this frame; false when the line is not drawn.
bool FormatCreditLine(char *out, size_t size);
bool FormatPartnerLine(char *out, size_t size);
// Frames counted since the aging notice started: hidden in the first
// second of every three.
bool IsAgingNoticeFrameShown(int32_t frames);

#endif
