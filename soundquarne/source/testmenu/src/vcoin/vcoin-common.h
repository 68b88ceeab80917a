// What the virtual-coin operation settings share: the blinking attention
// marker, the service time and price drawing, the note on participation
// fees, and the store of an edited virtual-coin record.
#ifndef TESTMENU_VCOIN_COMMON_H
#define TESTMENU_VCOIN_COMMON_H

#include <cstdint>

#include "gamedata-cabinet-setting.h"
#include "testmenu-base.h"

constexpr PrintColor kVcoinYellow = {1, 1, 0, 1};
constexpr int32_t kVcoinFontValue = 1;
// The factory service time: 07:00 to 11:00.
constexpr int32_t kVcoinFactoryServiceStart = 420;
constexpr int32_t kVcoinFactoryServiceEnd = 660;

// The local time of the cabinet clock, in seconds.
uint32_t VcoinNowSeconds();

// ">>> ... <<<<<< - PLEASE SET" (its Japanese form in region J) at (64, y)
// while frames / 40 is even.
void DrawVcoinAttentionMarker(int32_t y, int32_t frames);

// The service time from x: start, "～", "翌" when the end is not later,
// end. edited_piece (0..3, -1 none) is drawn half transparent while
// blink_lit.
void DrawVcoinServiceTime(int32_t x, int32_t y, int32_t start, int32_t end, PrintColor colour,
                          int32_t edited_piece, bool blink_lit);

// A price at (x, y): "OFF" grey when negative, "FREE" red for 0, else the
// amount, yellow when adjusted.
void DrawVcoinPrice(int32_t x, int32_t y, int32_t price, bool adjusted);

// The participation fee note centred at (540, y); japanese: the region J
// text given, else the English one.
void DrawVcoinParticipationNote(int32_t y, const char *japanese);

// The edited record over the store's, saved and handed to the e-money
// library; a failed save puts the store's record and file back. After a
// save that changed the service limit in force now, *remain takes the
// edited limit.
bool StoreVirtualCoinRecord(const CabinetVirtualCoinSettings &working,
                            const CabinetVirtualCoinSettings &attached, int32_t *remain);

#endif
