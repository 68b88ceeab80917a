// Appeal cards: the static description of every card, from the local card
// file and from the list the service's common answer delivers. Every
// lookup prefers the service's record of a card.
#ifndef GAMEDATA_APPEAL_CARD_H
#define GAMEDATA_APPEAL_CARD_H

#include <cstdint>
#include <map>
#include <vector>

#include "gamedata-base.h"
#include "kzm-property.h"

extern const char kAppealCardPath[];  // "/data/others/appeal_card.xml"
constexpr uint32_t kAppealCardReadFlags = 17;
constexpr int32_t kAppealCardMessageCount = 8;
constexpr uint32_t kAppealCardTextSize = 256;

struct AppealCardInfo {
  uint16_t card_id;  // 0: an empty record
  uint8_t reserved0[2];
  uint32_t date;         // in force; the appeal-card rules may move it
  uint32_t loaded_date;  // as read
  uint8_t generator_bits;         // in force
  uint8_t loaded_generator_bits;  // bit g-1: the card can come from generator g
  uint8_t rarity;
  uint8_t genre;  // a bit set
  uint16_t sort_no;
  char texture[kAppealCardTextSize];
  char title[kAppealCardTextSize];
  char illustrator[kAppealCardTextSize];
  char messages[kAppealCardMessageCount][kAppealCardTextSize];
  uint8_t is_default;  // 0 or 1
  uint8_t reserved1;

  // The mask is 0..7 and shares a bit with the genre.
  bool HasGenre(int32_t mask) const;
  // Generator g (1..5) is among the bits in force.
  bool IsFromGenerator(int32_t generator) const;
  int32_t GetSeries() const { return card_id / 1000 % 10; }
  // The guide text of a message slot (row 0..1, column 0..3), or null; the
  // card's own messages are kept but not shown.
  const char *GetMessage(int32_t row, int32_t column) const;
};

class CAppealCardInfoGameData : public CBaseGameData {
 public:
  CAppealCardInfoGameData() = default;
  void Initialize() override { Reset(); }
  // Empties the local list.
  void Finalize() override;
  void Reset() override;
  bool IsValid() override { return true; }

  // The local list from the card file; true when the file's document and
  // its root were found.
  bool ReadAppealCardFile();
  // The same from a document already read.
  bool ReadAppealCardDocument(property doc);
  // The service list from the common answer: corrections of cards a record
  // already holds. Replaces the previous answer's list.
  bool ReadAppealCardAnswer(property_node answer);

  // The service's record of the id, else the local one, else null.
  const AppealCardInfo *Find(int32_t card_id) const;
  // The same record, for the rules that move its date and bits in force.
  AppealCardInfo *FindForUpdate(int32_t card_id) { return const_cast<AppealCardInfo *>(Find(card_id)); }
  // The card at a local index, in the service's version where there is one.
  const AppealCardInfo *GetByIndex(int32_t index) const;
  int32_t GetCount() const { return (int32_t)local_.size(); }

 private:
  std::vector<AppealCardInfo> local_;
  std::map<int32_t, size_t> localIndex_;
  std::vector<AppealCardInfo> service_;
  std::map<int32_t, size_t> serviceIndex_;
};

#endif
