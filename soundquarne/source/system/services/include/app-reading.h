// The order of the readings (half-width katakana in code page 932) that
// the song lists sort titles and artists by.
#ifndef APP_READING_H
#define APP_READING_H

#include <cstdint>

// Negative when reading a sorts before b, 0 for identical texts, positive
// after. Kana compare in syllabary order (small as large, the long-vowel
// mark as the vowel before it, voicing marks skipped, ｦ and ﾝ behind ﾜ);
// texts equal in that order are told apart by the first raw difference
// (unvoiced, voiced, semi-voiced; small before large). Other bytes compare
// as signed values, so every kana sorts before ASCII. Null reads as "".
int32_t CompareReading(const char *a, const char *b);

#endif
