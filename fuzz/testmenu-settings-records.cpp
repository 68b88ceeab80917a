// Any bytes as the settings the test menus show: the coin file
// "/dev/nvram/qn_coin.xml" as it is, then the "clock", "game", "game2",
// "eco", "printer", "net" and "monitor" records and the coin record, read
// through the store's loaders; the rest are button presses. Each menu then attaches, runs 120 frames of those
// presses and renders.
#include <cstring>
#include <memory>
#include <string>

#include "app-dispatcher.h"
#include "app-process-table.h"
#include "app-sequence.h"
#include "fuzz-testmenu.h"
#include "gamedata-cabinet-blob.h"
#include "gamedata-manager.h"
#include "kzm-fs.h"
#include "kzm-vfs.h"
#include "testmenu-menus.h"

namespace {

// The input is cut in a fixed order: one length byte, the coin file, these three records, the coin
// record, the rows of kWholeRecords, then the presses. Changing a size here shifts every later
// slice, so a saved input then means something else.
constexpr size_t kClockBytes = 8, kGameBytes = 8, kGame2Bytes = 4;
// The records the menus edit whole, by their stored names.
struct WholeRecord {
  const char *name;
  size_t size;
};
// The rows are read from the input in this order, each through a 64-byte buffer in the entry
// function, so a record larger than that needs a larger buffer there.
const WholeRecord kWholeRecords[] = {{"eco", sizeof(CabinetEcoSettings)},
                                     {"printer", sizeof(CabinetPrinterSettings)},
                                     {"net", sizeof(CabinetNetSettings)},
                                     {"monitor", sizeof(CabinetMonitorSettings)}};
constexpr int32_t kFrames = 120;
// Picked by the low three bits of an input byte, so the list has to keep eight entries.
const int32_t kButtons[] = {0, 1, 3, 4, 5, 6, 7, 12};
const int32_t kNoIds[] = {kProcessTableEnd};

// Takes up to n bytes (zero-padded) from the input.
struct Reader {
  const uint8_t *data;
  size_t size;
  // Clears all of out before copying, so a short input gives zeros and not stale stack bytes:
  // asked for 8 with 3 left, it copies 3, leaves five zeros and ends with size 0.
  void Take(void *out, size_t n) {
    std::memset(out, 0, n);
    size_t k = n < size ? n : size;
    std::memcpy(out, data, k);
    data += k;
    size -= k;
  }
};

void WriteCoinFile(const uint8_t *bytes, size_t n) {
  // Truncating matters because the file outlives one input: a 10-byte file written over a 200-byte
  // one would otherwise keep 190 old bytes.
  int32_t fd = kzm_fs_open("/dev/nvram/qn_coin.xml", KZM_O_WRONLY | KZM_O_CREAT | KZM_O_TRUNC, 0644);
  if (fd < 0) return;
  kzm_fs_write(fd, bytes, (int32_t)n);
  kzm_fs_close(fd);
}

// Gives control back on its first OnMove, so a menu that moves on to another process is not left
// waiting on a scene with no end of its own.
class ReturningScene : public CSequence {
 public:
  void OnMove(bool, intptr_t) override { ReturnProcess(0); }
};
CProcess *MakeReturningScene() { return new ReturningScene; }

void RunMenu(int32_t id, CProcess *(*factory)()) {
  const CProcessTable table[] = {{id, 4, factory, "MENU", kNoIds, kNoIds},
                                 {kProcessTableEnd, 0, nullptr, nullptr, nullptr, nullptr}};
  std::vector<CProcessTable> rows(table, table + 1);
  // Ids 44 to 79 each get a row, so a jump to one of them finds a scene; the tested id is skipped
  // because its row is already first.
  for (int32_t other = 44; other <= 79; ++other)
    if (other != id) rows.push_back({other, 4, MakeReturningScene, "OTHER", kNoIds, kNoIds});
  rows.push_back(table[1]);
  // Takes a pointer into rows, so the table is complete, end row included, before this; a later
  // push_back could move the array.
  CDispatcher dispatcher(rows.data());
  dispatcher.PostCreate(id, 0);
  dispatcher.EndFrame();
  for (int32_t frame = 0; frame < kFrames; ++frame) {
    UpdateIODevices();
    dispatcher.RunFrame();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const std::string root = fuzz_boot_test_menus();
  if (root.empty() || size < 2 || size > 4096) return 0;
  Reader in = {data, size};
  uint8_t file_size = 0;
  in.Take(&file_size, 1);
  // The length byte is capped by what is left: 200 with 50 bytes remaining writes those 50, and
  // every record after it is then zeros.
  size_t file_bytes = file_size < in.size ? file_size : in.size;
  WriteCoinFile(in.data, file_bytes);
  in.data += file_bytes;
  in.size -= file_bytes;
  uint8_t clock[kClockBytes], game[kGameBytes], game2[kGame2Bytes];
  CabinetCoinSettings coin;
  in.Take(clock, sizeof clock);
  in.Take(game, sizeof game);
  in.Take(game2, sizeof game2);
  in.Take(&coin, sizeof coin);
  SaveCabinetBlob("clock", clock, sizeof clock);
  SaveCabinetBlob("game", game, sizeof game);
  SaveCabinetBlob("game2", game2, sizeof game2);
  for (const WholeRecord &record : kWholeRecords) {
    uint8_t bytes[64];
    in.Take(bytes, record.size);
    SaveCabinetBlob(record.name, bytes, record.size);
  }
  std::string script;
  for (size_t i = 0; i < in.size && i < (size_t)kFrames; ++i) {
    // One byte is one frame's press: 0x0A as the first gives index 2, button 3, with bit 3 set, so
    // the line is "0 button 3 down".
    int32_t button = kButtons[in.data[i] & 7];
    const char *state = (in.data[i] & 8) ? "down" : "up";
    script += std::to_string(i) + " button " + std::to_string(button) + " " + state + "\n";
  }
  if (!fuzz_start_cabinet(root, script)) __builtin_trap();
  // Runs after the coin file and the blobs are stored, so that loading finds this input's data.
  // The coin record is not saved as a blob but assigned into the live settings, which exist only
  // from here on.
  CreateAllGameData();
  *GetCabinetSettingGameData()->GetCoinSettings() = coin;
  RunMenu(kMainTestMenuId, CreateMainTestMenuScene);
  RunMenu(kCoinTestMenuId, CreateCoinTestMenuScene);
  RunMenu(kClockTestMenuId, CreateClockTestMenuScene);
  RunMenu(kGameTestMenuId, CreateGameOptionTestMenuScene);
  RunMenu(kAllFactorySettingsId, CreateAllFactorySettingsTestMenuScene);
  RunMenu(kEcoModeTestMenuId, CreateEcoModeTestMenuScene);
  RunMenu(kPrinterTestMenuId, CreatePrinterOptionTestMenuScene);
  RunMenu(kNetworkTestMenuId, CreateNetworkTestMenuScene);
  RunMenu(kColorTestMenuId, CreateColorTestMenuScene);
  DestroyAllGameData();
  fuzz_stop_cabinet();
  return 0;
}
