// Score-holder stars: a player code ranks 0..9 by how many area high
// scores it holds in each difficulty tier against the other holders, and
// the rank shows as star markup after a name. Beside them the monitor
// gauge clip of a gauge kind and the shared font set of the HUD texts.
#ifndef UI_HOLDER_STARS_H
#define UI_HOLDER_STARS_H

#include <cstdint>

#include "ui-fontset.h"

// 0 for an absent or empty code and for "NOCARD".
int32_t HolderRank(const char *code);
// The markup of a rank; "" for 0 and for a rank outside 0..9.
const char *HolderStars(int32_t rank);
// prefix is a printf format; the name (and its stars) follow once, or
// twice separated by a space. The text lives in one shared buffer until
// the next call.
const char *FormatWithStars(const char *prefix, const char *name, int32_t rank, bool twice);
const char *GaugeClipName(int32_t gauge_kind);
// Made on the first call, kept until released; its glyph texture belongs
// to the device, so the shell releases it before the device goes.
FontSetHandle *GetHudFontSet();
void ReleaseHudFontSet();

#endif
