// Ids whose queries the cabinet answers with its figures: 1 machine
// parameters, 2 states, 3 highest and 4 current scores, 5 coins, 9 fault
// code, 11 level times, 12 level pass scores, 13 play counts, 19 model code.
#include "board/board-handlers.h"

namespace mirt {

namespace {

using Figures = std::vector<uint8_t> (*)(const DeviceDataStore &store);

// Answers each query with the whole table of figures, whichever position was asked for. A write to
// one of these ids changes nothing and gets the inherited acknowledgement.
class QueryHandler : public CAccDataTp {
 public:
  QueryHandler(uint8_t id, SerialLink &link, DeviceDataStore &store, Figures figures)
      : CAccDataTp(id, link, store), figures_(figures) {}

 protected:
  // The payload is built from the store at the moment of the query, so the board sees the latest
  // refresh.
  void ReplyQuery(const FrameView &frame) override { Reply(frame, figures_(store_)); }

 private:
  Figures figures_;
};

// Low byte first: 1000, which is 0x03E8, goes out as E8 03. Bits above the lowest 16 are not
// carried.
void AppendLow16(std::vector<uint8_t> &out, int value) {
  out.push_back((uint8_t)value);
  out.push_back((uint8_t)(value >> 8));
}

// The board finds an entry by its place in the answer, two bytes each, so the array order must
// stay the index order.
std::vector<uint8_t> Low16Each(const AtomicArray<int> &values) {
  std::vector<uint8_t> out;
  for (int i = 0; i < values.Size(); ++i) AppendLow16(out, values.Get(i));
  return out;
}

// CADT_MachParams
std::vector<uint8_t> MachParams(const DeviceDataStore &store) {
  std::vector<uint8_t> out = store.MachineParams();
  // Fixes the answer at 24 bytes: shorter parameters are filled with zeros, longer ones cut.
  out.resize(24, 0);
  return out;
}

// CADT_MachState
std::vector<uint8_t> MachState(const DeviceDataStore &store) {
  std::vector<uint8_t> out;
  // One byte per player in position order; an answer for 4 players is 4 bytes long.
  for (int i = 0; i < store.PlayerCount(); ++i) out.push_back(store.BoardState(i));
  return out;
}

// CADT_MaxScore
std::vector<uint8_t> MaxScore(const DeviceDataStore &store) { return Low16Each(store.playerHighestScore); }

// CADT_CurScore
std::vector<uint8_t> CurScore(const DeviceDataStore &store) { return Low16Each(store.playerScore); }

// CADT_CurCoins
std::vector<uint8_t> CurCoins(const DeviceDataStore &store) {
  std::vector<uint8_t> out;
  // The cap comes before the cast to a byte, so 300 coins read as 255 and not as 44.
  for (int i = 0; i < store.playerCoins.Size(); ++i)
    out.push_back((uint8_t)std::min(store.playerCoins.Get(i), 255));
  return out;
}

// CADT_FaultCode
std::vector<uint8_t> FaultCode(const DeviceDataStore &store) { return store.FaultCode(); }

// CADT_LevelTime
std::vector<uint8_t> LevelTime(const DeviceDataStore &store) { return Low16Each(store.levelTime); }

// CADT_LevelGoal
std::vector<uint8_t> LevelGoal(const DeviceDataStore &store) { return Low16Each(store.levelPassScore); }

// CADT_PlayNum
std::vector<uint8_t> PlayNum(const DeviceDataStore &store) {
  std::vector<uint8_t> out;
  for (int i = 0; i < store.gamePlayTimes.Size(); ++i) {
    // Shifted as an unsigned number and sent low byte first, four bytes per game: 258 becomes 02
    // 01 00 00.
    uint32_t count = (uint32_t)store.gamePlayTimes.Get(i);
    for (int shift = 0; shift < 32; shift += 8) out.push_back((uint8_t)(count >> shift));
  }
  return out;
}

// CADT_ReadType
std::vector<uint8_t> ReadType(const DeviceDataStore &store) { return store.ModelCodeField(); }

}  // namespace

void AddQueryHandlers(HandlerList &handlers, SerialLink &link, DeviceDataStore &store) {
  // Each row ties an id to the function that builds its answer; the position in this table has no
  // effect, as the full list is sorted later.
  const struct {
    uint8_t id;
    Figures figures;
  } queries[] = {{1, MachParams}, {2, MachState},  {3, MaxScore},   {4, CurScore},
                 {5, CurCoins},   {9, FaultCode},  {11, LevelTime}, {12, LevelGoal},
                 {13, PlayNum},   {19, ReadType}};
  for (const auto &query : queries)
    handlers.push_back(std::make_unique<QueryHandler>(query.id, link, store, query.figures));
}

}  // namespace mirt
