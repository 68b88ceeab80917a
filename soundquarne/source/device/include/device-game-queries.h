// What the devices ask of the game's state. The answers belong to the
// game helpers, a floor above the devices, so the devices only declare the
// questions here and the application shell installs the answers at
// start-up. Until then (and for a question left null) each question has
// the answer of a cabinet without game data: no game end saved, no event
// active, an ordinary location, partner interface version 0.0.
#ifndef DEVICE_GAME_QUERIES_H
#define DEVICE_GAME_QUERIES_H

#include <cstdint>

struct DeviceGameQueries {
  // The last game end was saved already (the card's texts stay as they are).
  bool (*is_game_end_saved)();
  // An event flag of the service's common data is on.
  bool (*is_event_active)(const char *name);
  // The location's special kind (0 for an ordinary location).
  int32_t (*special_location_kind)();
  // The partner interface version read at start-up. The boot thread asks
  // it when it links the partner board, so it must be known before the
  // boot starts; the other questions come from the main thread.
  int32_t (*partner_version_major)();
  int32_t (*partner_version_minor)();
};

// Keeps the table (which must outlive its use); null puts the answers
// back to those above. Main thread, before the devices start.
void SetDeviceGameQueries(const DeviceGameQueries *queries);

bool DeviceIsGameEndSaved();
bool DeviceIsEventActive(const char *name);
int32_t DeviceSpecialLocationKind();

#endif
