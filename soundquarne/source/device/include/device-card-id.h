// The card-ID code: the 16-letter text that stands for an IC card's 8-byte
// UID on screen and towards the services. The UID is enciphered with
// Triple DES (EDE, three keys), cut into 5-bit groups, marked, chained and
// checksummed, and written in a 32-letter alphabet (digits, then A to Z
// without I, O, Q and V).
//
// The key is the game configuration's card-ID key; its default keeps the
// codes every cabinet has printed so far. The key is never logged.
#ifndef DEVICE_CARD_ID_H
#define DEVICE_CARD_ID_H

#include <cstdint>

enum {
  kCardIdCodeSize = 17,
  // Kinds: 1 ISO 15693 ("E004..."), 2 FeliCa (first byte below 0x10),
  // 4 a card whose UID begins "40"; 0 asks for the converter's version.
  kCardIdKindVersion = 0,
  kCardIdKindIso15693 = 1,
  kCardIdKindFelica = 2,
  kCardIdKindOther = 4
};

enum {
  kCardIdOk = 0,
  kCardIdNullRecord = 1,
  kCardIdUnknownKind = 2,
  kCardIdBadUid = 3,
  kCardIdVersionWritten = 99
};

extern const char kCardIdDefaultKey[];

// uid holds the bytes in reverse order of their text: the first two digits
// are uid[7], the last two uid[0].
struct CardIdRecord {
  int32_t kind;
  uint8_t uid[8];
  char code[kCardIdCodeSize];
};

// Exactly 16 hexadecimal digits, either case: kCardIdOk; else kCardIdBadUid
// and uid untouched.
int32_t ParseCardUid(uint8_t uid[8], const char *text);
// Writes record->code; answers a kCardId* value. On failure code is empty.
int32_t CardIdEncode(CardIdRecord *record);
// The inverse of CardIdEncode: 0 and uid filled, or -1.
int32_t CardIdDecode(uint8_t uid[8], const char *code);
// Installs the key (null: the default). An empty key, a key whose first
// and second or second and third 8-byte parts are equal, or one with a
// weak DES part is refused with -1, and the key before stays in force.
int32_t SetCardIdKey(const char *key);

#endif
