// Outside bytes for the player's side of the game data: the first byte
// picks what the rest is. 0: the appeal-card file; 1: the title parts
// file; 2: a common answer's appeal-card corrections over the demo-sized
// card list. Afterwards every card text is terminated, the file's titles
// hold no line-break tags, the index and id lookups agree, and every part
// text is found again by its id.
#include <cstring>
#include <vector>

#include "fuzz-game-data.h"
#include "fuzz-support.h"
#include "gamedata-akaname.h"
#include "gamedata-appeal-card.h"
#include "gamedata-automation.h"
#include "gamedata-manager.h"
#include "gamedata-readers.h"
#include "ovm-serv.h"

namespace {

// The ids are out of ascending order, and the cards differ in which of title, generator_no and
// rarity they carry. card_answer expects exactly three cards, so a card added here changes its
// count check.
const char kDemoCards[] =
    "<appeal_card_data>"
    "<card id=\"4001\"><info><title __type=\"str\">Welcome</title></info></card>"
    "<card id=\"1001\"><info><title __type=\"str\">First</title>"
    "<generator_no __type=\"u8\">5</generator_no></info></card>"
    "<card id=\"2005\"><info><rarity __type=\"u8\">2</rarity></info></card>"
    "</appeal_card_data>";

// The search stops at size, so a field without a terminator gives false rather than a read past
// its end.
bool terminated(const char *field, size_t size) { return std::memchr(field, 0, size) != nullptr; }

void ask_card(const AppealCardInfo *card) {
  check(terminated(card->texture, sizeof card->texture) && terminated(card->title, sizeof card->title) &&
        terminated(card->illustrator, sizeof card->illustrator));
  for (const auto &message : card->messages) check(terminated(message, sizeof message));
  // Holds for both callers: even after an answer's corrections, the date and the generator bits
  // must equal their loaded copies.
  check(card->is_default <= 1 && card->date == card->loaded_date);
  check(card->generator_bits == card->loaded_generator_bits);
  // 0 and 6 must be refused as generator numbers whatever bits the input set.
  check(!card->IsFromGenerator(0) && !card->IsFromGenerator(6));
  check(card->GetSeries() >= 0 && card->GetSeries() <= 9);
}

void ask_cards(const CAppealCardInfoGameData &cards, bool from_file) {
  for (int32_t i = 0; i < cards.GetCount(); ++i) {
    const AppealCardInfo *card = cards.GetByIndex(i);
    // Comparing pointers also rules out duplicate ids: were one id held at indexes 0 and 1, Find
    // could return only one of the two cards and the check would fail at the other.
    check(card != nullptr && cards.Find(card->card_id) == card);
    ask_card(card);
    if (from_file)
      check(!std::strstr(card->title, "[br:0]") && !std::strstr(card->illustrator, "[br:0]"));
  }
  // One past the end gives null; for an empty list that is index 0.
  check(cards.GetByIndex(cards.GetCount()) == nullptr);
}

void card_file(property doc) {
  CAppealCardInfoGameData cards;
  // The result is not checked, because arbitrary bytes may be refused; whatever the list then
  // holds must still pass.
  cards.ReadAppealCardDocument(doc);
  ask_cards(cards, true);
}

void card_answer(property doc) {
  std::vector<uint64_t> memory(1 << 12);
  property demo = fuzz_read_document(kDemoCards, sizeof kDemoCards - 1, &memory);
  check(demo != nullptr);
  CAppealCardInfoGameData cards;
  check(cards.ReadAppealCardDocument(demo));
  // The demo document goes before the answer is applied, so the list has to stand without its
  // nodes.
  property_destroy(demo);
  check(cards.ReadAppealCardAnswer(fuzz_top_node(doc)));
  ask_cards(cards, false);
  // Corrections may change cards but neither add nor remove one.
  check(cards.GetCount() == 3);
}

void parts_file(property doc) {
  CAkaNameGameData titles;
  titles.UpdateFromDocument(doc);
  for (int32_t id : titles.DefaultPartIds()) {
    const char *text = titles.FindPartText(id);
    check(text != nullptr && std::strlen(text) < 256);
    // Parts may share a text, so the lookup may give a lower id: if 3 and 9 have the same text,
    // asking with the text of 9 may give 3, which passes as long as the texts match.
    int32_t first = titles.FindPartIdByText(text);
    check(first <= id && std::strcmp(titles.GetPartText(first), text) == 0);
  }
}

void check_saved_items(property_node request) {
  for (property_node info = property_search(nullptr, request, "item/info"); info;
       info = property_node_traversal(info, PROP_TRAVERSE_NEXT_SAME)) {
    // Starting at 99 keeps a type that was never read from passing as item type 0, which
    // load_and_save really uses.
    uint32_t type = 99, id = 0;
    ReadPropertyU32(nullptr, info, "type", &type);
    ReadPropertyU32(nullptr, info, "id", &id);
    check(GetPlayerItemGameData()->FindItem((int32_t)type, (int32_t)id) != nullptr);
  }
}

void load_and_save(property doc) {
  // The player data is shared by the whole process, so without the reset the result would depend
  // on earlier inputs.
  ResetPlayerGameData();
  check(OvmServ::OnLoadAnswer(fuzz_top_node(doc)));
  PlayerInfoData *profile = GetPlayerInfoGameData()->GetPlayerInfoRecord();
  check(terminated(profile->name, sizeof profile->name) && terminated(profile->code, sizeof profile->code));
  check(terminated(profile->qrne_id, sizeof profile->qrne_id) &&
        terminated(profile->vqt_id, sizeof profile->vqt_id));
  // These edits follow the load, so the request is filled from the loaded data plus a known item
  // and param value.
  profile->entered = 1;
  GetPlayerItemGameData()->SetItemParam(0, 101, 8, true);
  GetPlayerParamGameData()->GetList(5, 0)->SetValue(10, 3);
  // 1 << 17 words of 8 bytes make 1 MiB; the size is passed in bytes, hence the factor 8 below.
  // The buffer must outlive the request.
  std::vector<uint64_t> memory(1 << 17);
  property request = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                                     memory.data(), (uint32_t)(memory.size() * 8));
  check(request != nullptr);
  property_node save = property_node_create(request, nullptr, PROP_TYPE_VOID, "save");
  check(OvmServ::FillSaveRequest(request, save));
  check_saved_items(save);
  property_destroy(request);
}

void tracks_answer(property doc) {
  CAutomationTrackGameData tracks;
  check(tracks.ReadAnswer(fuzz_top_node(doc)));
  check(tracks.GetTrackCount() >= 0);
  // The hex escape ends at the "n", so the code starts with a byte of value 1.
  check(!tracks.HasTrackWithCode("\x01no such code"));
}

void records_answer(property doc) {
  CAutomationRecordGameData records;
  check(records.ReadAnswer(fuzz_top_node(doc)));
  // An empty mix id must still yield a record, one that carries no id.
  std::shared_ptr<AutomaRecordData> record = records.GetOrCreateRecord(MixId{});
  check(record != nullptr && !record->mix_id.has_value());
}

void rivals_answer(property doc) {
  CRivalGameData *rivals = GetRivalGameData();
  rivals->Reset();
  rivals->ReadRivals(fuzz_top_node(doc));
  check(rivals->GetRivalCount() >= 0 && rivals->GetRivalCount() <= kRivalCount);
  for (int32_t k = 0; k < rivals->GetRivalCount(); ++k) {
    const RivalRecord *rival = rivals->GetRival(k);
    check(terminated(rival->name, sizeof rival->name) && terminated(rival->seq, sizeof rival->seq));
  }
  // Nothing is compared here; the ranking just has to cope with any count read, zero included.
  rivals->BuildRanking();
}

void hiscore_answer(property doc) {
  CMusicHiscoreGameData *hiscores = GetMusicHiscoreGameData();
  hiscores->Reset();
  check(hiscores->ReadHiscoreAnswer(fuzz_top_node(doc)));
  for (int32_t d = 0; d < kDifficultyCount; ++d)
    for (int32_t m = 0; m < kMusicIdCount; m += 37) {
      const MusicHiscoreData *r = GetMusicHiscoreRecord(m, d);
      check(r->music_id == m && r->difficulty == d);
      check(terminated(r->area_code, sizeof r->area_code) && terminated(r->local_name, sizeof r->local_name));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // The static initialiser boots the game data once, on the first input; later inputs reuse it.
  static bool booted = (fuzz_boot_game_data(), true);
  (void)booted;
  // Without this, data[0] would be read from an empty input and size - 1 would wrap around.
  if (size < 1) return 0;
  std::vector<uint64_t> memory(1 << 16);
  property doc = fuzz_read_document(data + 1, size - 1, &memory);
  if (!doc) return 0;
  // The remainder lets every byte value pick a handler: 10 gives 2, the card answer, and only
  // remainder 7 reaches the default.
  switch (data[0] % 8) {
    case 0: card_file(doc); break;
    case 1: parts_file(doc); break;
    case 2: card_answer(doc); break;
    case 3: load_and_save(doc); break;
    case 4: tracks_answer(doc); break;
    case 5: records_answer(doc); break;
    case 6: rivals_answer(doc); break;
    default: hiscore_answer(doc); break;
  }
  property_destroy(doc);
  return 0;
}
