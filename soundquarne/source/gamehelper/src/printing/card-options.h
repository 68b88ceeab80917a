// The option blocks of the result and course faces, packed from the records
// a scene hands over when it queues the card, and the graph alphabet their
// gauge points are written in.
#ifndef GAMEHELPER_CARD_OPTIONS_H
#define GAMEHELPER_CARD_OPTIONS_H

#include <cstdint>

#include "gamedata-records.h"

// The play-result record: 16 ints (the third one 16 bits), the 9-byte name,
// 150 graph values.
enum { kPlayResultRecordBytes = 223, kCourseResultRecordBytes = 592 };

// v-th character of the 101-character alphabet, 0 outside 0..100.
uint8_t EncodeGraphValue(int32_t value);
// The index of c in the alphabet, -1 when it is not in it.
int32_t DecodeGraphValue(uint8_t c);
void BuildResultOptions(const uint8_t *record, PrintOptions *options);
void PackCourseResultOptions(const uint8_t *record, PrintOptions *options);

#endif
