// The footer's module state, shared by its coin counting and its lines.
#ifndef UI_OVERLAY_FOOTER_INTERNAL_H
#define UI_OVERLAY_FOOTER_INTERNAL_H

#include <cstdint>

namespace ui_footer {

// Attaching: nothing counted, no credit mode, the aging blink from 0.
void ResetFooterState();
void ResetCreditMode();
void ResetAgingBlink();
// Once a frame: coins into credits, SERVICE into a service credit.
void CountCoins();
void CountServiceCredit();
void DrawFooter();

}  // namespace ui_footer

#endif
