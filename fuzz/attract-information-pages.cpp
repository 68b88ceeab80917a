// A common answer from outside, its extend entries read as the shop's
// information pages and run through the information board with the knobs
// turning at random: the board always ends within its total time, shows
// only pages it has, and nothing reads memory it does not own.
#include <string>
#include <vector>

#include "attract/information-board.h"
#include "fuzz-game-data.h"
#include "fuzz-support.h"
#include "gamehelper-extend.h"
#include "ovm-serv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool booted = (fuzz_boot_game_data(), true);
  (void)booted;
  static std::vector<uint64_t> memory((1u << 20) / 8);
  property prop = fuzz_read_document(data, size, &memory);
  if (!prop) return 0;
  if (property_node top = fuzz_top_node(prop)) {
    OvmServ::OnCommonAnswer(top);
    std::vector<InformationPage> pages;
    int64_t total = 0;
    for (int32_t i = 0; const ExtendData *entry = GetExtendType5Entry(i); ++i) {
      pages.push_back(ReadInformationPage(*entry));
      // Short pages only, so that a run stays fast.
      pages.back().frames = pages.back().frames % 600;
      total += pages.back().frames + 31;
    }
    InformationBoard board;
    board.SetPages(pages);
    int64_t frames = 0;
    for (; !board.IsFinished() && frames <= total + 1; ++frames) {
      if (size > 0 && data[frames % size] % 7 == 0) board.SetPage(board.GetPage() + (data[frames % size] & 8 ? 1 : -1));
      board.Update();
      for (int32_t slot = 0; slot < 2; ++slot) check(board.SlotPage(slot) < board.GetCount());
    }
    check(board.IsFinished());
  }
  property_destroy(prop);
  return 0;
}
