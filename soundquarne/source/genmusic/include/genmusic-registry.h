// Which source musics each wave-information version offers on this
// cabinet, whether generated music can be offered at all, and whether a
// parameter record from elsewhere can be generated here. Every function
// may be called from any thread.
#ifndef GENMUSIC_REGISTRY_H
#define GENMUSIC_REGISTRY_H

#include <cstdint>
#include <vector>

#include "genmusic-params.h"

// Drops every table and list and remakes version 8's; generated music is
// offered from then on when version 8 has at least 4 usable musics.
void RefreshAutomationSources();
// The ids of the version's table that have a playable difficulty, in
// ascending order; valid until the next refresh. A version whose file
// cannot be read has none, and its file is not read again until then.
const std::vector<int32_t> &GetUsableSourceMusics(int32_t version);
bool IsVavodovevoZizeruzuAvailable();
// The music's part may go into a MIX: it is one of version 8's usable
// source musics and its part is open to all (part value 3), or held (1)
// while the player holds the part's item (type 15, a parameter above 0).
bool IsGeneratedPartOpen(int32_t music_id);
bool ValidateAutomationParams(const AutomationParams &params);

inline bool IsGeneratedMusicPlayable(const AutomationParams &p) { return ValidateAutomationParams(p); }
inline bool IsAutomaMixPlayable(const AutomationParams &p) { return ValidateAutomationParams(p); }
inline void RefreshVavodovevoZizeruzu() { RefreshAutomationSources(); }
inline const std::vector<int32_t> &GetSourceMusicList(int32_t v) { return GetUsableSourceMusics(v); }
inline const std::vector<int32_t> &GetAutomationSourceList(int32_t v) { return GetUsableSourceMusics(v); }
inline const std::vector<int32_t> &GetAutomationSourceMusicList(int32_t v) {
  return GetUsableSourceMusics(v);
}

#endif
