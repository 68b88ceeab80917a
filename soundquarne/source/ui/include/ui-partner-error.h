// Where an error the operator must see is reported to the partner board:
// its code text as the fault code and player state 5 at position 0.
#ifndef UI_PARTNER_ERROR_H
#define UI_PARTNER_ERROR_H

using PartnerErrorSink = void (*)(const char *code_text);

void TellPartnerOfError(const char *code_text);
// Another receiver (tools and tests run without the board); null puts the
// partner board back. Returns the previous one.
PartnerErrorSink SetPartnerErrorSink(PartnerErrorSink sink);

#endif
