// The demo mode's record forms: how a save the game sends becomes the
// record kept, and how the kept records become the data a load answers
// with. The form "" keeps each save as it was sent and gives a load the
// array of the records under the record's name. The form "player" keeps
// the player-load answer of the player (the last play settings, items and
// parameter lists as the saves sent them, currencies and blaster energy
// added up from what each save earned, plays counted) and gives it as the
// whole data. The form "music" keeps one chart's best (score, clear mark
// and grade each the highest a save sent, plays counted) and gives a load
// the music-record answer of every chart found.
#ifndef KZM_GAMESERVER_FORMS_H
#define KZM_GAMESERVER_FORMS_H

#include <string>
#include <vector>

#include "nanojson.h"

namespace kzm_gameserver {

// The forms an answer row may name.
bool IsRecordForm(const std::string &form);
// Whether every number the form reads of a save is a whole number of 64
// bits; false naming the first that is not, for the save to be refused.
bool SaveHolds(const std::string &form, const JsonValue &sent, std::string *reason);
// The record that replaces previous (null when none is kept) once sent is
// saved.
JsonValue MergeSave(const std::string &form, const JsonValue *previous, const JsonValue &sent);
// The data of a load answer (data: what the row's data file gives) with
// the records found.
JsonValue LoadData(const std::string &form, const std::string &name, const std::vector<JsonValue> &records,
                   JsonValue data);

}  // namespace kzm_gameserver

#endif
