// The memorial cards' links to the entry's payment rules, its e-money
// dialogue and the card-printing gate, installed with the other floor
// links.
#ifndef APP_MAIN_MEMORIAL_PAYMENT_LINKS_H
#define APP_MAIN_MEMORIAL_PAYMENT_LINKS_H

#include "result-memorial-payment.h"

class CoinConsumeFlow;

// printer_capacity: the cards the printer can still take.
MemorialPaymentHooks MakeMemorialPaymentLinks(int32_t (*printer_capacity)());
void InstallMemorialPaymentLinks();
// The e-money dialogue of the charge running, null when none runs.
CoinConsumeFlow *GetMemorialEmoneyFlow();

#endif
