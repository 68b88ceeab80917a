/*
 * Boots the core, its store drivers and the 2D engine once, then builds a separate cabinet for
 * each case on top of them. The print and log callbacks collect into shared state, prints_ and
 * program(), which SetUp empties between cases. A case calls StartCabinet for the scripted
 * devices, credit library and game data, then StartMenu for the process table and dispatcher.
 * RunFrames then drives both, keeping the last frame's prints for Find and At. TearDown undoes
 * this from the dispatcher down to the store mount, so whatever is ended still has beneath it what
 * it was built on.
 */
#include "support/menu-fixture.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app-debug-config.h"
#include "app-property-strings.h"
#include "app-sequence.h"
#include "d3d9lite/host_device.h"
#include "device-card-unit.h"
#include "device-table.h"
#include "gamedata-manager.h"
#include "gamehelper-cabinet.h"
#include "kzm-boot.h"
#include "kzm-log.h"
#include "kzm-property.h"
#include "kzm-std.h"
#include "kzm-vfs.h"
#include "pwio-host.h"
#include "pwio.h"
#include "testmenu-menus.h"
#include "tl2d-engine.h"
#include "tl2d-memory.h"
#include "tl2d-print.h"
#include "tl2d-render.h"
#include "tl2d-texture.h"
#include "wbq-host.h"
#include "wbq.h"

namespace testmenu_test {

// Static because KeepPrint is a plain callback with no fixture object to write to.
std::vector<Print> MenuTest::prints_;

namespace {

// 32 << 20 is 33,554,432 bytes, which still fits the int32_t the boot call takes.
constexpr size_t kHeapBytes = 32u << 20;

// What lasts for the whole program rather than one case; MenuEnvironment fills it and the fixture
// reads it.
struct Program {
  void *heap = nullptr;
  std::string root;
  std::string logged;
  IDirect3DDevice9 *device = nullptr;
  TL2D::SystemPrintContext context = {};
  // Raised before use, so the first SetUp works in store-1 and credit-1.
  int32_t case_number = 0;
};

// A static inside the function is built on first use, so the callbacks can reach it whatever the
// order of static initialization.
Program &program() {
  static Program p;
  return p;
}

// Appends by size, so the data needs no terminator.
void KeepLog(const void *data, uint32_t size, void *) {
  program().logged.append(static_cast<const char *>(data), size);
}

// The print draws code page 932; the cases read what it drew as UTF-8.
void KeepPrint(TL2D::SystemPrintContext *context, const char *text) {
  // Allows four output bytes for each input byte plus one: a 5-byte text gets 21. A failed
  // conversion gives a negative length and is kept as an empty text, so the print still counts
  // with its place and colour.
  std::string readable(4 * std::strlen(text) + 1, '\0');
  int32_t length = ConvertTextEncoding("CP932", "UTF-8", text, readable.data(), (uint32_t)readable.size());
  readable.resize(length < 0 ? 0 : (size_t)length);
  MenuTest::prints_.push_back({context->x, context->y, context->font, context->alignH,
                               context->color[0], context->color[1], context->color[2], readable});
}

void IgnoreLine(const char *) {}

// The core, its store drivers and the engine, once for the program.
class MenuEnvironment : public ::testing::Environment {
 public:
  // The order matters: the heap before the core that runs on it, the drivers before the mounts,
  // and the device before the engine that draws on it.
  void SetUp() override {
    Program &p = program();
    std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string pattern = base + "/testmenu-XXXXXX";
    // mkdtemp replaces the X's in the string itself, so the root is copied from pattern only after
    // this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    p.root = pattern;
    std::filesystem::create_directories(p.root + "/data");
    p.heap = std::malloc(kHeapBytes);
    kzm_boot_mini(nullptr, p.heap, (int32_t)kHeapBytes, nullptr, KeepLog, nullptr);
    for (const kzm_filesys *driver : {kzm_fs_old_nvramfs_driver(), kzm_fs_mirrorfs_driver(),
                                      kzm_fs_cryptfs_driver(), kzm_fs_nvram2fs_driver()})
      ASSERT_GT(kzm_fs_addfs(driver), 0);
    // Makes the temporary folder visible to the core as "/host"; MountStore's paths start there.
    ASSERT_GT(kzm_fs_mount("/host", p.root.c_str(), "fs", "posix=1"), 0);
    ASSERT_GT(kzm_fs_mount("/data", (p.root + "/data").c_str(), "fs", "posix=1"), 0);
    d3d9lite::DeviceConfig config;
    ASSERT_EQ(d3d9lite::CreateDevice(config, &p.device), D3D_OK);
    TL2D::SetTextureDevice(p.device);
    TL2D::InitializeAllocator();
    TL2D::SetNearFar(1.0f, 1000.0f);
    ASSERT_EQ(TL2D::SystemInitialize(p.device), 1);
    p.context.enabled = true;
    TL2D::SystemPrintLink link = {&p.context, KeepPrint, nullptr, 0};
    TL2D::SetSystemPrintLink(&link);
  }
  // Undoes SetUp from the top: the print link, the engine, its allocator and the device, then the
  // mounts and the core.
  void TearDown() override {
    Program &p = program();
    TL2D::SetSystemPrintLink(nullptr);
    TL2D::SystemTerminate();
    TL2D::TerminateAllocator();
    TL2D::SetTextureDevice(nullptr);
    p.device->Release();
    kzm_fs_umount("/data");
    kzm_fs_umount("/host");
    kzm_shutdown();
    log_boot_early(nullptr, nullptr, LOG_LEVEL_ALL);
    // Freed only after kzm_shutdown, since the core was booted on this memory.
    std::free(p.heap);
    // With an error code remove_all reports a failed deletion instead of throwing out of the
    // teardown.
    std::error_code ec;
    std::filesystem::remove_all(p.root, ec);
  }
};

// Registered during static initialization, before the tests run. GoogleTest owns the environment
// and deletes it, so nothing here may.
const ::testing::Environment *const g_environment =
    ::testing::AddGlobalTestEnvironment(new MenuEnvironment);

// What a menu calls that the case does not build: it returns at once.
class ReturningScene : public CSequence {
 public:
  void OnMove(bool, intptr_t) override { ReturnProcess(0); }
};

CProcess *MakeReturningScene() { return new ReturningScene; }

// The attract demo behind the QC board: it plays for a while and ends.
class DemoScene : public CSequence {
 public:
  void OnMove(bool, intptr_t) override {
    // Counts before comparing, so with kDemoFrames at 100 the hundredth OnMove is the one that
    // returns.
    if (++frames_ >= MenuTest::kDemoFrames) ReturnProcess(0);
  }

 private:
  int32_t frames_ = 0;
};

CProcess *MakeDemoScene() { return new DemoScene; }

// An empty id list, holding just the end mark; the rows StartMenu builds share it for both of
// their lists.
const int32_t kNoIds[] = {kProcessTableEnd};

}  // namespace

// Press(3, b, 80) writes a down line at frame 3 and an up line at frame 83. Lines stay in the
// order of the calls, not sorted by frame.
InputScript &InputScript::Press(int32_t frame, int32_t button, int32_t frames) {
  text_ += std::to_string(frame) + " button " + std::to_string(button) + " down\n";
  text_ += std::to_string(frame + frames) + " button " + std::to_string(button) + " up\n";
  return *this;
}

InputScript &InputScript::Keypad(int32_t frame, const char *key, int32_t frames) {
  text_ += std::to_string(frame) + " keypad " + key + " down\n";
  text_ += std::to_string(frame + frames) + " keypad " + key + " up\n";
  return *this;
}

InputScript &InputScript::Knob(int32_t frame, int32_t knob, int32_t position) {
  text_ += std::to_string(frame) + " knob " + std::to_string(knob) + " " + std::to_string(position) +
           "\n";
  return *this;
}

InputScript &InputScript::Card(int32_t frame, const char *uid, bool felica) {
  text_ += std::to_string(frame) + " card " + uid + (felica ? " felica\n" : "\n");
  return *this;
}

InputScript &InputScript::Coin(int32_t frame, int32_t coins) {
  text_ += std::to_string(frame) + " coin " + std::to_string(coins) + "\n";
  return *this;
}

// Gives the case folders under a new number, so nothing an earlier case stored is found. A case
// may call TearDown and SetUp itself to get a second cabinet.
void MenuTest::SetUp() {
  Program &p = program();
  std::string name = std::to_string(++p.case_number);
  // The same folder has two names: the core reaches it through "/host", while the host calls below
  // use the real root path.
  store_folder_ = "/host/store-" + name;
  std::filesystem::create_directories(p.root + "/store-" + name + "/a");
  std::filesystem::create_directories(p.root + "/store-" + name + "/b");
  credit_folder_ = p.root + "/credit-" + name;
  std::filesystem::create_directories(credit_folder_);
  MountStore();
  GetApplicationConfig().Clear();
  prints_.clear();
  // The last case's lines may still wait in the log's queue: they are
  // flushed before the log is emptied, never into this case's log.
  log_ctl(nullptr, LOG_CTL_FLUSH);
  p.logged.clear();
}

// Folder a holds the store and folder b its mirror. RemountStore comes here too, so both mounts
// use the same options.
void MenuTest::MountStore() {
  ASSERT_GT(kzm_fs_mount("/dev/nvram", (store_folder_ + "/a").c_str(), "nvram2",
                         ("mirror_device=" + store_folder_ + "/b").c_str()),
            0);
}

// The child reports each finished call with one byte through a pipe, and the parent kills it after
// reading the number asked for. With writes at 3, calls 0, 1 and 2 are complete and the child is
// free to be inside call 3 or a later one.
void MenuTest::KillWriterAfter(int32_t writes, void (*write_once)(int32_t call)) {
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipe_fds[0]);
    for (int32_t call = 0;; ++call) {
      write_once(call);
      if (write(pipe_fds[1], "w", 1) != 1) _exit(1);
    }
  }
  // The parent gives up its own write end, so if the child dies early the read returns 0 and the
  // assertion fails instead of blocking for ever.
  close(pipe_fds[1]);
  char byte;
  for (int32_t i = 0; i < writes; ++i) ASSERT_EQ(read(pipe_fds[0], &byte, 1), 1);
  // SIGKILL cannot be caught, so the child gets no chance to finish or tidy up its write.
  kill(child, SIGKILL);
  int status = 0;
  // Once the child is reaped it can no longer touch the store folders, and the case may mount them
  // again.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  close(pipe_fds[0]);
}

void MenuTest::RemountStore() {
  kzm_fs_umount("/dev/nvram");
  MountStore();
}

void MenuTest::TearDown() {
  SetCommonRequestHooks(nullptr);
  // The menus go first, while the game data, credit library and devices they use still exist.
  dispatcher_.reset();
  // False when the case never reached the end of StartCabinet; there is then no game data to
  // destroy.
  if (game_data_) DestroyAllGameData();
  wbq_term();
  DestroyIODevices();
  pwio_host_config none = {};
  none.backend = PWIO_BACKEND_ABSENT;
  pwio_host_configure(&none);
  kzm_fs_umount("/dev/nvram");
}

// Brings the parts up in order: the input script and devices, the credit library, then the region
// code and the game data. A failed ASSERT returns from this method only, so the case itself
// carries on.
void MenuTest::StartCabinet(const InputScript &script, const Cabinet &cabinet) {
  std::string path = credit_folder_ + "/script.txt";
  FILE *out = std::fopen(path.c_str(), "w");
  ASSERT_NE(out, nullptr);
  std::fputs(script.Text().c_str(), out);
  // Closed before libpwio is configured, so the whole script is in the file that the path names.
  std::fclose(out);
  pwio_host_config config = {};
  config.backend = PWIO_BACKEND_SCRIPT;
  config.script_path = path.c_str();
  config.log = IgnoreLine;
  std::string trace = credit_folder_ + "/trace.txt";
  // Without the trace option the path stays null from the zeroed config; Trace() then finds no
  // file and returns an empty string.
  if (cabinet.trace) config.trace_path = trace.c_str();
  config.uid_answer_delay = cabinet.uid_answer_delay;
  ASSERT_EQ(pwio_host_configure(&config), PWIO_OK);
  int status = 0;
  ASSERT_TRUE(pw_io_begin(2, "1.50.0", &status, 16384, 0, 57600, 0));
  for (int poll = 0; poll < 3; ++poll) pw_io_is_active2(1, &status, 0);
  ASSERT_TRUE(CreateIODevices());
  // The card unit enabled, as the cabinet's device boot leaves it.
  for (int calls = 0; !GetCardUnitDevice()->EnableCardUnit(); ++calls) ASSERT_LT(calls, 10);

  wbq_host_config credit = {};
  credit.folder = credit_folder_.c_str();
  credit.log = IgnoreLine;
  credit.update_pending = cabinet.update_pending;
  credit.update_state = cabinet.update_state;
  credit.update_percent = cabinet.update_percent;
  credit.abort_busy_queries = cabinet.abort_busy;
  credit.fail_calls = cabinet.wbq_fail;
  credit.ovcoin_status = cabinet.ovcoin_status;
  credit.ovcoin_maintenance = cabinet.ovcoin_maintenance;
  credit.ovcoin_supply_limit = cabinet.supply_limit;
  credit.ovcoin_start_balance = cabinet.start_balance;
  credit.operator_password = cabinet.operator_password;
  credit.busy_polls = cabinet.busy_polls;
  for (int i = 0; i < 3; ++i) credit.keepalive_targets[i] = cabinet.keepalive[i];
  ASSERT_EQ(wbq_host_configure(&credit), WBQ_OK);
  ASSERT_EQ(wbq_init(0), WBQ_OK);
  // Leaves the loop on failure as well as success, which is why wbq_is_active is checked after it.
  while (wbq_init_wait(nullptr) == WBQ_INIT_STARTING) {
  }
  ASSERT_TRUE(wbq_is_active());

  // Region "J" gives "TMENJ"; it is set before the game data is created.
  std::string code = std::string("TMEN") + cabinet.region;
  ASSERT_GE(std_setenv("/env/profile/soft_id_code", code.c_str()), 0);
  *ProcessCabinetQueryCache() = CabinetQueryCache();
  CreateAllGameData();
  game_data_ = true;
  // Taken and dropped, so the case's first TakeCreditCalls does not show the calls made while
  // starting.
  TakeCreditCalls();
}

// Keeps the folder, and with it the library's stored state, but sets no other option than the log.
// Cabinet values such as the supply limit or the operator password are back at zero or null
// afterwards.
void MenuTest::RestartCreditLibrary() {
  wbq_term();
  wbq_host_config credit = {};
  credit.folder = credit_folder_.c_str();
  credit.log = IgnoreLine;
  ASSERT_EQ(wbq_host_configure(&credit), WBQ_OK);
  ASSERT_EQ(wbq_init(0), WBQ_OK);
  while (wbq_init_wait(nullptr) == WBQ_INIT_STARTING) {
  }
  ASSERT_TRUE(wbq_is_active());
}

namespace {

bool StartAnsweredCommon() { return true; }
int32_t AnsweredCommonState() { return kRequestDone; }
const CommonRequestHooks kAnsweredCommonHooks = {StartAnsweredCommon, AnsweredCommonState};

}  // namespace

// Feeds the XML straight to the common game data, then installs hooks that report the request as
// started and done. TearDown removes the hooks again.
void MenuTest::AnswerCommon(const std::string &inner) {
  std::string xml = "<qn5_common>" + inner + "</qn5_common>";
  // 65,536 words of 8 bytes give the property 524,288 bytes, aligned for 64-bit values.
  std::vector<uint64_t> memory(1 << 16);
  property doc = property_mem_read(xml.data(), (uint32_t)xml.size(),
                                   PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                                   memory.data(), (uint32_t)(memory.size() * 8));
  ASSERT_NE(doc, nullptr);
  property_node top = property_node_traversal(property_search(doc, nullptr, "/"), PROP_TRAVERSE_FIRST);
  GetCommonGameData()->Reset();
  // The result is kept until the property is destroyed, because a failing ASSERT returns at once
  // and would skip the destroy.
  bool read = GetCommonGameData()->ReadCommonAnswer(top);
  property_destroy(doc);
  ASSERT_TRUE(read);
  SetCommonRequestHooks(&kAnsweredCommonHooks);
}

// Ends the menus before the data they use. No dispatcher is left, so StartMenu must come before
// the next RunFrames.
void MenuTest::RestartGameData() {
  dispatcher_.reset();
  DestroyAllGameData();
  CreateAllGameData();
}

void MenuTest::StartMenu(int32_t id, intptr_t data) {
  // The same fixture object can start a menu again after a restart, so the old rows must go.
  table_.clear();
  table_.push_back({kMainTestMenuId, 4, CreateMainTestMenuScene, "MAIN_TEST_MENU", kNoIds, kNoIds});
  table_.push_back({kClockTestMenuId, 4, CreateClockTestMenuScene, "CLOCK_TEST_MENU", kNoIds, kNoIds});
  table_.push_back({kCoinTestMenuId, 4, CreateCoinTestMenuScene, "COIN_TEST_MENU", kNoIds, kNoIds});
  table_.push_back({kGameTestMenuId, 4, CreateGameOptionTestMenuScene, "GAME_TEST_MENU", kNoIds, kNoIds});
  table_.push_back({kColorTestMenuId, 4, CreateColorTestMenuScene, "COLOR_TEST_MENU", kNoIds,
                    kNoIds});
  table_.push_back({kShopNameEditTestMenuId, 4, CreateShopNameEditTestMenuScene,
                    "SHOP_NAME_EDIT_TEST_MENU", kNoIds, kNoIds});
  table_.push_back({kNetworkTestMenuId, 4, CreateNetworkTestMenuScene, "NETWORK_TEST_MENU",
                    kNoIds, kNoIds});
  table_.push_back({kNetworkCheckMenuId, 4, CreateNetworkCheckMenuScene, "NETWORK_CHECK_MENU",
                    kNoIds, kNoIds});
  table_.push_back({kPartnerCheckMenuId, 4, CreateMirtINTRDeviceCheckMenuScene, "ZLB_CHECK_MENU",
                    kNoIds, kNoIds});
  table_.push_back({kUpdateSettingsTestMenuId, 4, CreateUpdateSettingsTestMenuScene,
                    "UPDATE_SETTING_TEST_MENU", kNoIds, kNoIds});
  table_.push_back({kPrinterTestMenuId, 4, CreatePrinterOptionTestMenuScene, "PRINTER_TEST_MENU",
                    kNoIds, kNoIds});
  table_.push_back({kBookkeepingTestMenuId, 4, CreateBookkeepingTestMenuScene,
                    "BOOKKEEPING_TEST_MENU", kNoIds, kNoIds});
  table_.push_back({kSoundTestMenuId, 4, CreateSoundTestMenuScene, "SOUND_TEST_MENU", kNoIds,
                    kNoIds});
  table_.push_back({kEcoModeTestMenuId, 4, CreateEcoModeTestMenuScene, "ECO_MODE_TEST_MENU", kNoIds,
                    kNoIds});
  table_.push_back({kAllFactorySettingsId, 4, CreateAllFactorySettingsTestMenuScene,
                    "ALL_FACTORY_SETTINGS", kNoIds, kNoIds});
  const struct {
    int32_t id;
    CProcess *(*create)();
    const char *name;
  } checks[] = {
      {kIoTestMenuId, CreateIOTestMenuScene, "IO_TEST_MENU"},
      {kIoCalibrationMenuId, CreateIOCalibrationTestMenuScene, "IO_CALIBRATION_TEST_MENU"},
      {kIoInputCheckMenuId, CreateIOInputCheckTestMenuScene, "IO_INPUT_CHECK_TEST_MENU"},
      {kIoCameraCheckMenuId, CreateIOCameraCheckTestMenuScene, "IO_CAMERA_CHECK_TEST_MENU"},
      {kIoLampCheckMenuId, CreateIOLampCheckTestMenuScene, "IO_LAMP_CHECK_TEST_MENU"},
      {kIoMechanismCheckMenuId, CreateIOMechanismCheckTestMenuScene, "IO_MECHA_CHECK_TEST_MENU"},
      {kScreenTestMenuId, CreateScreenTestMenuScene, "SCREEN_TEST_MENU"},
      {kRomCheckTestMenuId, CreateRomCheckTestMenuScene, "ROM_CHECK_TEST_MENU"},
      {kIcCardCheckMenuId, CreateICCardCheckTestMenuScene, "IC_CARD_CHECK_TEST_MENU"},
      {kSystemInfoTestMenuId, CreateSystemInfoTestMenuScene, "SYSTEM_INFO_TEST_MENU"},
      {kQcTestMenuId, CreateQCTestMenuScene, "QC_TEST_MENU"},
      {kVcoinSettingTestMenuId, CreateVirtualCoinSettingTestMenuScene, "VR_SETTING_TEST_MENU"},
      {kVcoinTaxRateTestMenuId, CreateVirtualCoinTaxRateTestMenuScene, "VR_TAX_RATE_TEST_MENU"},
      {kVcoinScheduleTestMenuId, CreateVirtualCoinSettingScheduleTestMenuScene,
       "VR_SCHEDULE_TEST_MENU"},
      {kVcoinPriceTestMenuId, CreateVirtualCoinPriceTestMenuScene, "VR_PRICE_TEST_MENU"},
      {kVcoinMainTestMenuId, CreateVirtualCoinMainTestMenuScene, "VR_MAIN_TEST_MENU"},
      {kGoodsCampaignListTestMenuId, CreateGoodsCampaignListTestMenuScene, "GOODS_CAMPAIGN_LIST_TEST_MENU"},
      {kCampaignConfirmTestMenuId, CreateVeskCampaignConfirmTestMenuScene, "VESK_CAMPAIGN_CONFIRM_TEST_MENU"},
      {kCampaignListTestMenuId, CreateVeskCampaignListTestMenuScene, "VESK_CAMPAIGN_LIST_TEST_MENU"},
      {kVcoinSupplyTestMenuId, CreateVirtualCoinSupplyTestMenuScene, "VR_SUPPLY_TEST_MENU"},
      {kVcoinIncomeLogTestMenuId, CreateVirtualCoinIncomeLogTestMenuScene, "VR_INCOMELOG_TEST_MENU"},
      {kVcoinPlayerLogTestMenuId, CreateVirtualCoinPlayerLogTestMenuScene, "VR_PLAYERLOG_TEST_MENU"},
      {kDemoGameId, MakeDemoScene, "DEMO_GAME"},
  };
  for (const auto &check : checks)
    table_.push_back({check.id, 4, check.create, check.name, kNoIds, kNoIds});
  // Each id is looked up in the rows so far and gets a returning scene only if it has none, so a
  // real menu is never doubled. The demo's id, 19, lies outside this range and has its own row
  // above.
  for (int32_t other = 44; other <= 79; ++other) {
    bool built = false;
    for (const CProcessTable &record : table_) built = built || record.id == other;
    if (!built) table_.push_back({other, 4, MakeReturningScene, "MENU", kNoIds, kNoIds});
  }
  // Added before data() is taken below, as a later push_back could move the rows and leave that
  // pointer dangling.
  table_.push_back({kProcessTableEnd, 0, nullptr, nullptr, nullptr, nullptr});
  dispatcher_ = std::make_unique<CDispatcher>(table_.data());
  ASSERT_TRUE(dispatcher_->PostCreate(id, data));
  dispatcher_->EndFrame();
}

// The devices are updated first, so the menus see this frame's input. Clearing inside the loop
// drops the earlier frames' prints; with frames at 0 the old prints stay.
void MenuTest::RunFrames(int32_t frames) {
  for (int32_t i = 0; i < frames; ++i) {
    UpdateIODevices();
    prints_.clear();
    dispatcher_->RunFrame();
  }
}

// Runs a frame before each look, so a text already on screen does not count until it is drawn
// again. On success the prints are still those of the frame that matched.
bool MenuTest::RunUntilPrinted(const std::string &text, int32_t limit) {
  for (int32_t frame = 0; frame < limit; ++frame) {
    RunFrames(1);
    if (Find(text)) return true;
  }
  return false;
}

bool MenuTest::IsRunning(int32_t id) { return dispatcher_ && dispatcher_->Find(id) != nullptr; }

CProcess *MenuTest::Process(int32_t id) { return dispatcher_ ? dispatcher_->Find(id) : nullptr; }

void MenuTest::StopMenus() { dispatcher_.reset(); }

// Needs a live dispatcher, unlike IsRunning and Process, which accept none. The answer is the last
// id in the dispatcher's list.
int32_t MenuTest::RunningMenu() {
  std::vector<int32_t> ids = dispatcher_->GetProcessIds();
  return ids.empty() ? kNoProcess : ids.back();
}

// Compares the whole text, not a part, and gives the first match. The pointer is good only until
// the next frame clears the prints.
const Print *MenuTest::Find(const std::string &text) const {
  for (const Print &print : prints_)
    if (print.text == text) return &print;
  return nullptr;
}

const Print *MenuTest::At(int32_t x, int32_t y) const {
  for (const Print &print : prints_)
    if (print.x == x && print.y == y) return &print;
  return nullptr;
}

std::string MenuTest::DataFolder() { return program().root + "/data"; }

std::string MenuTest::Trace() const {
  std::ifstream in(credit_folder_ + "/trace.txt");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Splits at white space: "5 x 1 2 9" becomes frame 5, call x, argument 1 and value 2, and the 9 is
// dropped. Fields a line lacks stay empty.
std::vector<MenuTest::TraceLine> MenuTest::TraceLines() const {
  std::vector<TraceLine> lines;
  std::istringstream text(Trace());
  std::string line;
  while (std::getline(text, line)) {
    std::istringstream fields(line);
    TraceLine parsed = {};
    fields >> parsed.frame >> parsed.call >> parsed.argument >> parsed.value;
    lines.push_back(parsed);
  }
  return lines;
}

std::string MenuTest::TakeCreditCalls() {
  char buffer[8192];
  wbq_host_take_calls(buffer, sizeof buffer);
  return buffer;
}

// Flushes first, since lines just written may still be waiting in the log's queue.
std::string MenuTest::Logged() {
  log_ctl(nullptr, LOG_CTL_FLUSH);
  return program().logged;
}

}  // namespace testmenu_test
