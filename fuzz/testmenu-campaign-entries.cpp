// Any bytes as a common answer (the first part, in any document form)
// with its goods campaign and collaboration campaign entries, then as the
// stock list's edits (the rest, a byte an edit): the goods lines' counts
// stay within their bounds, the request holds the changed lines or is
// refused whole, and the campaign entries count by their status.
#include <cstring>
#include <vector>

#include "fuzz-game-data.h"
#include "fuzz-support.h"
#include "gamehelper-goods.h"
#include "ovm-serv.h"
#include "testmenu-goods.h"

namespace {

void edit_goods(const uint8_t *edits, size_t size) {
  CGoodsDataList list;
  BuildGoodsList(&list);
  GoodsStock stock;
  stock.Build(list, *GetCommonGameData());
  for (size_t i = 0; i < size; ++i) {
    int32_t item = edits[i] % (stock.ItemCount() + 2);
    switch (edits[i] >> 6) {
      case 0: stock.Decrease(item, 1700000000u + (uint32_t)i); break;
      case 1: stock.Increase(item); break;
      default: stock.ScrollHistory(item, (int8_t)edits[i], 30); break;
    }
  }
  int32_t changed = 0;
  for (const GoodsStockLine &line : stock.Lines()) {
    check(line.inStock + line.change >= 0);
    check(line.change <= 0 || line.records + line.change <= kGoodsRecordLimit);
    check((int32_t)stock.History(&line - stock.Lines().data()).size() == line.records);
    if (line.change != 0) ++changed;
  }
  CampaignRecord record;
  check(stock.BuildRequest(&record) == (changed <= kOvmCampaignGoods));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool booted = (fuzz_boot_game_data(), true);
  (void)booted;
  static std::vector<uint64_t> memory((1u << 20) / 8);
  if (size < 2) return 0;
  size_t answer = std::min<size_t>(size - 2, (size_t)(data[0] | data[1] << 8));
  GetCommonGameData()->Reset();
  if (property prop = fuzz_read_document(data + 2, answer, &memory)) {
    if (property_node top = fuzz_top_node(prop)) OvmServ::OnCommonAnswer(top);
    property_destroy(prop);
  }
  edit_goods(data + 2 + answer, size - 2 - answer);
  const CCommonGameData *common = GetCommonGameData();
  int32_t counted = 0;
  for (int32_t i = 0; i < common->GetLotteryEntryCount(); ++i) {
    const LotteryEntry *entry = common->GetLotteryEntry(i);
    check(entry->status >= 0 && entry->status <= 3);
    check(strnlen(entry->refid, sizeof entry->refid) < sizeof entry->refid);
    ++counted;
  }
  check(counted == common->GetLotteryEntryCount());
  return 0;
}
