// The option blocks of the result and course faces, packed from the records
// a scene hands over when it queues the card, and the graph alphabet their
// gauge points are written in.
#ifndef GAMEHELPER_CARD_OPTIONS_H
#define GAMEHELPER_CARD_OPTIONS_H

#include <cstdint>

#include "gamedata-records.h"
#include "gamehelper-printed-cards.h"

// The play-result record: 16 ints (the third one 16 bits), the 9-byte name,
// 150 graph values.
enum { kPlayResultRecordBytes = 223, kCourseResultRecordBytes = 592 };

void BuildResultOptions(const uint8_t *record, PrintOptions *options);

#endif
