// The parts of the option drawing routine, one file each.
#ifndef MUSICSELECT_OPTIONS_OPTION_DRAW_H
#define MUSICSELECT_OPTIONS_OPTION_DRAW_H

#include <string>
#include <vector>

#include "gamedata-music-info.h"

#include "musicselect-options.h"

namespace MusicSelectComponent {

void DrawOptionIcon(COptionPanel *panel, int32_t item, int32_t mode);
// The window clip of the item, "" when no window shows it.
std::string PutOptionWindow(COptionPanel *panel, int32_t item, int32_t mode);
void DrawOptionWindow(COptionPanel *panel, int32_t item, const std::string &window);
void PlaceLevelWindow(COptionPanel *panel, int32_t mode, const std::string &window);
void DrawLevelWindow(COptionPanel *panel, const std::string &window);
// The difficulties the window's cells show, in cell order.
std::vector<int32_t> OptionLevelCells(const MusicInfoData *music);
void PlaceMixWindow(COptionPanel *panel, const std::string &window);
void DrawMixWindow(COptionPanel *panel, const std::string &window);
// The speed from the lane speed over the music's highest tempo when one
// is set, clamped into 0.5..8.0 and stored as hispeed.
void WriteBackHiSpeed(COptionPanel *panel, PlayerSettingData *settings);
int32_t SelectedBpmMax(const COptionPanel *panel);

}  // namespace MusicSelectComponent

#endif
