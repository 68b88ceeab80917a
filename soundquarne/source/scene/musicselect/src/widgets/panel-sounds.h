// The bank of the system voices the information panel plays.
#ifndef MUSICSELECT_WIDGETS_PANEL_SOUNDS_H
#define MUSICSELECT_WIDGETS_PANEL_SOUNDS_H

#include <cstdint>

constexpr int32_t kSystemVoiceBank = 3;

#endif
