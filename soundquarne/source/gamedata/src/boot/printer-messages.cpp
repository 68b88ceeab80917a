// The card printer's texts: device states, and the operator message and
// fault kind of each status code. The Japanese messages are written in
// UTF-8 here and converted to code page 932 once, on first use.
#include <mutex>
#include <string>

#include "app-property-strings.h"
#include "gamedata-boot-check.h"
#include "gamedata-game-rules.h"
#include "gamedata-manager.h"

namespace {

// Maps a printer status code to a fault kind and an operator message, and tells whether the
// printer is busy. A code is looked up in kStatusRows, whose message column indexes kMessageTexts;
// message() then picks the language by the current region, going through the converted copy for
// Japanese. Codes and texts are separate tables because many codes share one message. The busy
// test is independent of them and asks a poll function that must be installed first.
enum { kNoFault = 0, kFault = 1, kSupplies = 2 };

struct StatusRow {
  int32_t code;
  int32_t message;
  int32_t kind;
};

// For example, code 1001 leads to message 7, the used-up ink ribbon, with kind kSupplies. Rows are
// found by a linear search on the code, so gaps do no harm, but the message column must stay below
// kMessages and must follow if the message table is reordered.
const StatusRow kStatusRows[] = {
    {0, 0, kNoFault},     {1, 1, kFault},       {100, 4, kFault},     {101, 5, kFault},
    {102, 6, kNoFault},   {104, 6, kNoFault},   {105, 1, kFault},     {201, 1, kFault},
    {202, 1, kFault},     {203, 1, kFault},     {1000, 1, kFault},    {1001, 7, kSupplies},
    {1002, 12, kSupplies}, {1003, 13, kSupplies}, {1004, 8, kFault},  {1006, 15, kSupplies},
    {1008, 14, kSupplies}, {1011, 16, kFault},  {1013, 18, kFault},   {1014, 9, kSupplies},
    {1015, 10, kSupplies}, {1016, 12, kSupplies}, {1017, 7, kSupplies}, {1018, 3, kFault},
    {1101, 11, kFault},   {1102, 13, kSupplies}, {1103, 3, kFault},   {1104, 2, kFault},
    {1105, 17, kFault},   {1106, 20, kFault},   {1109, 1, kFault},    {1111, 21, kFault},
    {1112, 19, kFault},   {1113, 11, kFault},   {1300, 3, kFault},    {1301, 3, kFault},
    {1310, 3, kFault},    {1311, 3, kFault},    {1320, 3, kFault},    {1321, 3, kFault},
    {1322, 3, kFault},    {2000, 22, kFault},
};

// The supply guide is the last message and belongs to no status code; GetPrinterSupplyGuide
// fetches it directly. A message inserted before it moves both numbers up.
enum { kSupplyGuide = 23, kMessages = 24 };

struct Message {
  const char *japanese;  // UTF-8
  const char *english;
};

const Message kMessageTexts[kMessages] = {
    {"",
     ""},
    {"何らかのエラーが発生しました。\nプリンターの電源を切り、10秒以上たってから再起動してください。",
     "An error was occurred. \nTurn the printer power off. Leave it more than 10 seconds. Then restart it."},
    {"何らかのエラーが発生しました。\nプリンターのドアを一度開いてから再度閉じてください。\nその後プリンターの電源を切り、10秒以上たってから再起動してください。",
     "An error was occurred. \nOpen the door of the printer. Close it again. \n Turn the printer power off. \nLeave it more than 10 seconds. Then restart it."},
    {"プリント中に何らかのエラーが発生しました。\nプリンターの電源を切り、10秒以上たってから再起動してください。",
     "An error was occurred. \nTurn the printer power off. Leave it more than 10 seconds. Then restart it."},
    {"プリンターが見つかりません。\nプリンターケーブルの接続を確認してください。",
     "No printer was found. \nCheck printer cables are plugged correctly."},
    {"プリンターが反応しません\nプリンターの電源を切り、10秒以上たってから再起動してください。",
     "Printer does not respond. \nTurn the printer power off. Leave it more than 10 seconds. Then restart it."},
    {"プリント中です。完了までお待ちください。",
     "Now printing. Wait until finished."},
    {"インクリボンがなくなりました。\nロール紙とインクリボンを補充してください。",
     "Ink ribbon runs out. \nSupply a new roll paper and ink ribbon."},
    {"インクリボンが詰まりました。\nインクリボンをセットし直してください。",
     "Ink ribbon was stuffed. \nReset the ink ribbon to the correct position."},
    {"使用できないインクリボンがセットされています。\n専用のインクリボンに交換してください。",
     "Unsupported ink ribbon was detected. \nUse an dedicated ink ribbon."},
    {"指定品以外のインクリボンがセットされています。\n専用のインクリボンに交換してください。",
     "Undedicated ink ribbon was detected. \nUse an dedicated ink ribbon."},
    {"インクリボンに何らかのエラーが発生しました。\nインクリボンをセットし直してください。",
     "An error was occurred in the ink ribbon. \nReset it to the correct position."},
    {"ロール紙がなくなりました。\nロール紙とインクリボンを補充してください。",
     "Roll paper runs out. \nSupply a new roll paper and ink ribbon."},
    {"ロール紙が詰まりました。\nロール紙をセットし直してください。",
     "Roll paper was stuffed. \nReset the roll paper to the correct position."},
    {"本製品以外のロール紙がセットされています。\n専用のロール紙とインクリボンに交換してください。",
     "Current roll paper is not made for this game. \nUse dedicated roll paper and ink ribbon."},
    {"ロール紙とインクリボンの組合せが違います。\n専用のロール紙とインクリボンに交換してください。",
     "Current roll paper mismatches the ink ribbon. \nUse dedicated roll paper and ink ribbon."},
    {"プリンター内で高温異常が発生しました。\nプリンターの電源を切り、10秒以上たってから再起動してください。",
     "High temperature was reported in the printer. \nTurn the printer power off. Leave it more than 10 seconds. Then restart it."},
    {"プリンターの初期化が必要です。\nプリンターの電源を切り、10秒以上たってから再起動してください。",
     "Printer needs to be initialized to a factory setting. \nTurn the printer power off. \nLeave it more than 10 seconds. Then restart it."},
    {"プリンタードアが開いています。\nプリンタードアを閉めてください。",
     "Printer door is open. \nMake it close."},
    {"プリント中にプリンタードアが開きました。\nロール紙をセットし直してください。",
     "Printer door is open while printing. \nReset the roll paper to the correct position."},
    {"プリント中に電源が切れました。\nプリンターを再起動してください。",
     "Printer was shut down while printing. \nRestart the printer."},
    {"マージンカットボックスがありません。\n正しいプリンターに交換してください。",
     "No margin cut box is found. \nReplace with an official printer. "},
    {"サーマルヘッドの耐久印刷枚数を超えました。\nサーマルヘッドを交換してください。",
     "Thermal head had outlived its usefulness. \nPlease change thermal head."},
    {"取扱説明書「ロール紙とインクリボンの補充」の手順に沿って\nロール紙とインクリボンを一緒に補充してください。",
     "Supply both roll paper and ink ribbon, \naccording to the chapter \"How to supply roll paper and ink ribbon\"\nin the operation manual."},
};

const StatusRow *find_row(int32_t code) {
  for (const StatusRow &row : kStatusRows)
    if (row.code == code) return &row;
  return nullptr;
}

const char *japanese_message(int32_t index) {
  // call_once makes other threads wait until all the texts are converted. Nothing writes to them
  // afterwards, so they can be read without a lock.
  static std::once_flag converted;
  static std::string texts[kMessages];
  std::call_once(converted, [] {
    for (int32_t i = 0; i < kMessages; ++i) {
      char out[1024];
      // A negative result means the conversion failed. That message alone becomes empty and the
      // loop goes on with the others.
      texts[i] = ConvertTextEncoding("UTF-8", "CP932", kMessageTexts[i].japanese, out, sizeof out) < 0
                     ? ""
                     : out;
    }
  });
  // The strings are static, so the pointer stays valid after the return and callers need not free
  // or copy it. The index is not checked here: it comes either from a status row or from
  // kSupplyGuide, and both lie within the table.
  return texts[index].c_str();
}

const char *message(int32_t index) {
  // The region is asked on every call. Region 0 gets code page 932 bytes, all others the plain
  // English text, so the caller has to draw the result with the matching encoding.
  return GameRules()->soft_region() == 0 ? japanese_message(index) : kMessageTexts[index].english;
}

bool (*g_poll_busy)();

}  // namespace

const char *GetPrinterDeviceStateText(int32_t state) {
  static const char *const kTexts[5] = {"NOT AVAILABLE", "AVAILABLE", "PRINTING", "INITIALIZING",
                                        "SENDING"};
  // A state outside the table gives an empty text, never null.
  return state >= 0 && state < 5 ? kTexts[state] : "";
}

bool IsPrinterSupplyError(int32_t status_code) {
  const StatusRow *row = find_row(status_code);
  // Codes missing from the table are not supply errors. The kind decides here, not the wording:
  // 1004, a stuck ribbon, is a plain fault, while 1003, stuck paper, counts as supplies.
  return row && row->kind == kSupplies;
}

const char *GetPrinterErrorMessage(int32_t status_code) {
  const StatusRow *row = find_row(status_code);
  // An unknown code gives an empty string instead of null, so the result can be printed without a
  // test.
  return row ? message(row->message) : "";
}

const char *GetPrinterSupplyGuide() { return message(kSupplyGuide); }

void SetCardPrinterPoll(bool (*poll_busy)()) { g_poll_busy = poll_busy; }

bool IsCardPrinterBusy() {
  const CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  // The poll is only called when the cabinet settings exist and say that the printer is in use. In
  // all other cases, and while no poll is installed, the printer counts as not busy.
  if (!settings || !settings->IsCardPrinterInUse() || !g_poll_busy) return false;
  return g_poll_busy();
}
