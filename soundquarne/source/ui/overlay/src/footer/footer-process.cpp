/*
 * Resets the footer on attach, counts coins before the service credit in each Move, and draws only
 * in Render.
 */
#include "footer/footer-internal.h"
#include "ui-credit-footer.h"

bool CCreditInfoDisplayProcess::Attach() {
  ui_footer::ResetFooterState();
  return true;
}

void CCreditInfoDisplayProcess::Move() {
  ui_footer::CountCoins();
  ui_footer::CountServiceCredit();
}

void CCreditInfoDisplayProcess::Render() { ui_footer::DrawFooter(); }

CProcess *CreateCreditInfoDisplayProcess() { return new CCreditInfoDisplayProcess; }
