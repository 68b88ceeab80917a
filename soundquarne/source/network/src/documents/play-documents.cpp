// The play's start and end, the card freeze, the online matching, the
// purchase, the serial code, the crash report and the printed cards.
#include <cstring>

#include "app-property-strings.h"
#include "documents/document-nodes.h"
#include "documents/documents.h"
#include "documents/hooks.h"
#include "gamedata-manager.h"
#include "gamedata-property-file.h"
#include "gamedata-readers.h"
#include "kinds/kind-table.h"
#include "kzm-log.h"

namespace {

using namespace OvmServ;

// Writes the requests for play end, card freeze, matching, purchase, serial code, crash report and
// printed cards, and reads their answers. Each builder is one && chain evaluated left to right, so
// nodes appear in source order and the first failure ends the document with false. Readers store
// small results in their kind's answer data, hand the play id to the installed receiver, or pass
// the node on to the serial code or card store.
constexpr uint32_t kExceptionUtf8Bytes = 16384;

// Writes four parallel arrays below one "item" node, where the same index in each array belongs to
// the same purchase line. Two items give four arrays of two values. The caller must have checked
// itemCount, because it is used here as the length of every array.
bool WriteItems(property_node body, const BuyRecord &p) {
  property_node item = CreatePropertyChild(nullptr, body, "item");
  const int32_t *arrays[] = {p.itemTypes, p.itemIds, p.itemParams, p.itemPrices};
  static const char *const kNames[] = {"item_type", "item_id", "param", "price"};
  for (int i = 0; item && i < 4; ++i)
    if (!property_node_create(nullptr, item, PROP_TYPE_ARRAY, kNames[i], (int)PROP_TYPE_U32, arrays[i],
                              (int)p.itemCount))
      return false;
  return item != nullptr;
}

// The next "entry" peer of the matching answer; false once the answer
// area is full.
bool ReadPeer(property_node entry, MatchingAnswer *a) {
  // Tested before a slot is taken, so the count never passes kOvmMatchingPeers. The slot is
  // counted before its fields are read; a field that is not read keeps the zeros ReadEntryStart
  // put there.
  if (a->count >= kOvmMatchingPeers) return false;
  MatchingPeer &peer = a->peers[a->count++];
  ReadPropertyU16(nullptr, entry, "port", &peer.port);
  ReadProperty4U8(nullptr, entry, "gip", peer.gip);
  ReadProperty4U8(nullptr, entry, "lip", peer.lip);
  return true;
}

}  // namespace

namespace OvmServ {

// The game's texts are code page 932; the server reads UTF-8. One call at
// a time runs on the worker, so one work buffer serves every report.
bool BuildException(property_node body) {
  static char utf8[kExceptionUtf8Bytes];
  const ExceptionFields &f = DataOf<COvmServGameException>(kRequestException)->request;
  // If the conversion fails, no text node is written and the whole report fails.
  if (ConvertTextEncoding("CP932", "UTF-8", f.text, utf8, sizeof utf8) < 0) return false;
  return property_node_create(nullptr, body, PROP_TYPE_STR, "text", utf8) != nullptr;
}

bool BuildBuy(property_node body) {
  const BuyFields &f = DataOf<COvmServGameBuy>(kRequestBuy)->request;
  const BuyRecord &p = f.purchase;
  // Checked before the first node is written, because WriteItems reads itemCount entries from each
  // array of the record. A count equal to kBuyItemLines is still accepted, and so is 0.
  if (p.itemCount < 0 || p.itemCount > kBuyItemLines) return false;
  // The casts keep only the low bits, so catalogType has to lie within 0 to 255 to arrive
  // unchanged. The items come last, after all single values.
  return WriteVersion(body) && WriteText(body, "refid", f.refid) &&
         WritePropertyU32(nullptr, body, "player_id", f.player_id) > 0 &&
         WritePropertyU8(nullptr, body, "catalog_type", (uint8_t)p.catalogType) > 0 &&
         WritePropertyU32(nullptr, body, "catalog_id", (uint32_t)p.catalogId) > 0 &&
         WritePropertyU32(nullptr, body, "earned_gamecoin_packet", (uint32_t)p.earnedPackets) > 0 &&
         WritePropertyU32(nullptr, body, "earned_gamecoin_block", (uint32_t)p.earnedBlocks) > 0 &&
         WritePropertyU32(nullptr, body, "currency_type", (uint32_t)p.currencyType) > 0 && WriteItems(body, p);
}

bool BuildEntryStart(property_node body) {
  const MatchingEntryRecord &e = DataOf<COvmServGameEntryStart>(kRequestEntryStart)->request.entry;
  // The two addresses go out as four-byte nodes named "gip" and "lip", the same names ReadPeer
  // looks for in the entries of the answer.
  return WriteVersion(body) && WritePropertyU8(nullptr, body, "c_ver", e.c_ver) > 0 &&
         WritePropertyU8(nullptr, body, "p_num", e.p_num) > 0 &&
         WritePropertyU8(nullptr, body, "p_rest", e.p_rest) > 0 &&
         WritePropertyU8(nullptr, body, "filter", (uint8_t)e.filter) > 0 &&
         WritePropertyU32(nullptr, body, "mid", e.mid) > 0 && WritePropertyU32(nullptr, body, "sec", e.sec) > 0 &&
         WritePropertyU16(nullptr, body, "port", e.port) > 0 && Write4U8(body, "gip", e.gip) &&
         Write4U8(body, "lip", e.lip) && WritePropertyU8(nullptr, body, "claim", (uint8_t)e.claim) > 0;
}

bool BuildEntryEnd(property_node body) {
  return WriteVersion(body) &&
         WritePropertyU32(nullptr, body, "eid", DataOf<COvmServGameEntryEnd>(kRequestEntryEnd)->request.entry_id) > 0;
}

bool BuildFrozen(property_node body) {
  const FrozenFields &f = DataOf<COvmServGameFrozen>(kRequestFrozen)->request;
  return WriteVersion(body) && WriteText(body, "refid", f.refid) &&
         WritePropertyU32(nullptr, body, "sec", f.seconds) > 0;
}

bool BuildPlayEnd(property_node body) {
  const PlayEndFields &f = DataOf<COvmServGamePlayEnd>(kRequestPlayEnd)->request;
  const PlayEndRecord &p = f.play_end;
  // Names and values are matched by position: index 2 pairs "blaster_num" with p.blaster_num. A
  // new pair must go to the same place in both lists, and the count of 7 passed to WriteU32s must
  // grow with them.
  static const char *const kNames[] = {"print_card", "print_result", "blaster_num", "today_cnt",
                                       "play_chain", "week_play_cnt", "week_chain"};
  const uint32_t values[] = {p.print_card, p.print_result, p.blaster_num, p.today_cnt,
                             p.play_chain, p.week_play_cnt, p.week_chain};
  char location[9] = {};
  // The location is queried inside the chain, just before it is written, so a failed query makes
  // the whole document fail. An empty refid only leaves its node out.
  return WriteVersion(body) && WriteTextIfAny(body, "refid", f.refid) &&
         WritePropertyU32(nullptr, body, "play_id", p.play_id) > 0 &&
         WritePropertyS8(nullptr, body, "start_type", (int8_t)p.start_type) > 0 &&
         WritePropertyS8(nullptr, body, "mode", (int8_t)p.mode) > 0 &&
         WritePropertyS16(nullptr, body, "track_num", (int16_t)p.track_num) > 0 &&
         WritePropertyS32(nullptr, body, "s_coin", p.s_coin) > 0 &&
         WritePropertyS32(nullptr, body, "s_tessum", p.s_tessum) > 0 && WriteU32s(body, kNames, values, 7) &&
         QueryLocationId(location) && WriteText(body, "locid", location) &&
         WriteDropFramesOf(body, p.drop_frame, p.drop_frame_max, p.drop_count) && WriteText(body, "etc", p.etc);
}

bool BuildSerialCode(property_node body) {
  const SerialFields &f = DataOf<COvmServGameSerialCode>(kRequestSerialCode)->request;
  return WriteText(body, "refid", f.refid) && WriteText(body, "code", f.code);
}

bool BuildPrint(property_node body) {
  const RefidFields &f = DataOf<COvmServGamePrint>(kRequestPrint)->request;
  char location[9] = {};
  CRealGeneratorGameData *cards = GetRealGeneratorGameData();
  // The play id is 0 when no source is installed. The card store is tested only at the end, so
  // without one the other nodes are already written when the builder returns false.
  return WriteVersion(body) && WritePropertyU32(nullptr, body, "play_id", (uint32_t)CurrentPlayId()) > 0 &&
         WriteTextIfAny(body, "refid", f.refid) && QueryLocationId(location) &&
         WriteText(body, "locid", location) && cards && cards->WritePrintRequest(nullptr, body);
}

bool BuildPrintHistory(property_node body) {
  const RefidFields &f = DataOf<COvmServGamePrintHistory>(kRequestPrintHistory)->request;
  char location[9] = {};
  return WriteVersion(body) && WriteTextIfAny(body, "refid", f.refid) && QueryLocationId(location) &&
         WriteText(body, "locid", location);
}

void ReadBuy(property_node data) {
  BuyAnswer &a = DataOf<COvmServGameBuy>(kRequestBuy)->answer;
  // Starts from the stored result and is copied back only after a successful read, so an answer
  // without "result" keeps the earlier value. The byte is signed, so negative results survive the
  // widening.
  int8_t result = (int8_t)a.result;
  ReadPropertyU32(nullptr, data, "gamecoin_packet", &a.packets);
  ReadPropertyU32(nullptr, data, "gamecoin_block", &a.blocks);
  if (ReadPropertyS8(nullptr, data, "result", &result) > 0) a.result = result;
}

void ReadEntryStart(property_node data) {
  MatchingAnswer &a = DataOf<COvmServGameEntryStart>(kRequestEntryStart)->answer;
  // Sets the peer count to 0 and clears old peers before ReadPeer fills the slots from the start.
  std::memset(&a, 0, sizeof a);
  ReadPropertyU32(nullptr, data, "entry_id", &a.entry_id);
  property_node entry = FindPropertyNode(data, "entry");
  // The loop ends with entry null when the list runs out, or still set when ReadPeer refused it.
  // The warning below therefore appears only if there was at least one entry too many; a list that
  // exactly fills the area gives none.
  for (; entry && ReadPeer(entry, &a); entry = NextSameNameNode(entry)) {
  }
  if (entry) log_warning("APP", "matching answer: only the first %d entries are kept.", (int)kOvmMatchingPeers);
}

void ReadFrozen(property_node data) {
  uint8_t result = 0;
  if (ReadPropertyU8(nullptr, data, "result", &result) > 0)
    DataOf<COvmServGameFrozen>(kRequestFrozen)->answer.result = result;
}

void ReadPlayStart(property_node data) {
  uint32_t play_id = 0;
  // The receiver is called only when the node was really read, so it is not handed the initial 0.
  if (ReadPropertyU32(nullptr, data, "play_id", &play_id) > 0) GivePlayId((int32_t)play_id);
}

void ReadSerialCode(property_node data) { OnSerialCodeAnswer(data); }
void ReadPrint(property_node data) { OnPrintAnswer(data); }
void ReadPrintHistory(property_node data) { OnPrintHistoryAnswer(data); }

// A missing store is passed over and still gives true, unlike the two print answers below.
bool OnSerialCodeAnswer(property_node answer) {
  if (CSerialCodeGameData *serial = GetSerialCodeGameData()) {
    serial->Reset();
    serial->ReadSerialCode(answer);
  }
  return true;
}

// False when there is no card store or when its reader fails; ReadPrint drops this result.
bool OnPrintAnswer(property_node answer) {
  CRealGeneratorGameData *cards = GetRealGeneratorGameData();
  return cards && cards->ReadPrintAnswer(answer);
}

bool OnPrintHistoryAnswer(property_node answer) {
  CRealGeneratorGameData *cards = GetRealGeneratorGameData();
  return cards && cards->ReadPrintHistoryAnswer(answer);
}

}  // namespace OvmServ
