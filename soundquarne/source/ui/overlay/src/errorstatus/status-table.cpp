// The fixed status table. Rows are written as UTF-16 and drawn in the
// Japanese code page, which both languages' texts use ("・" and the
// ideographic space start the English advice lines too).
#include "errorstatus/status-table.h"

#include <array>

#include "tl2d-guide-text.h"

namespace ui_overlay {
namespace {

// One row as typed. The list of lines may be shorter than the array: the language fills the rest
// with null, and FillTexts stops at the first null.
struct RawRow {
  int32_t status;
  const char16_t *title;
  // SetStatus prints it with a single int, so a format holds one integer conversion. Null leaves
  // out the code line, and the partner is then not told of the status.
  const char *codeFormat;
  const char16_t *lines[kErrorStatusDetailLines];
  // The hints also decide what the buttons do in the boot scene: TEST works there only with a
  // first hint of kHintTest, SERVICE only with an offline or standby second hint. In row 4, with
  // both at 0, neither button leaves the error.
  int32_t layout, firstHint, secondHint;
};

// These macros expand to several array elements, so they stand inside a row's line list and can be
// mixed with other lines. This one gives five.
#define SERVER_LINES_EN                                                                 \
  u"・Check that power is reaching ", u"　all network devices between the router",        \
      u"　and the Internet cable.", u"・Please check all connections on devices",           \
      u"　between the router and the Internet cable."
// Six elements, the longest list in the tables, so kErrorStatusDetailLines cannot go below 6
// without breaking the build.
#define SERVER_LINES_JA                                                                 \
  u"・ルーターからインターネット回線までの、", u"　全ての接続機器の電源が入っているか",   \
      u"　確認してください。", u"・ルーターからインターネット回線までの、",                 \
      u"　全ての接続機器が正しく接続されているか", u"　確認してください。"
#define UNAVAILABLE_EN u"Orvane pass/Orvane service", u"is currently unavailable."
#define UNAVAILABLE_JA u"只今、Orvane pass及び", u"Orvaneサービスがご利用頂けません。"
#define NOT_REGISTERED_EN u"・Please register for", u"　the Orvane Service."
#define CANNOT_PLAY_EN u"・Unable to play at this time.", u"・Contact the after service window."
#define POWER_CYCLE_EN u"Please wait at least 10 seconds ", u"after turning off the power, then restart."
// Three elements where the English has two, so row 33 has three lines in English and four in
// Japanese.
#define POWER_CYCLE_JA                                                                  \
  u"電源をOFFにしたのち 10 秒以上待ってから、", u"再起動してください。",                 \
      u"それでも解決しない場合は、機器の故障です。"

constexpr const char16_t *kServerTitleEn = u"Unable to connect to central server";
constexpr const char16_t *kServerTitleJa = u"センターサーバーと通信できません";

// The first number places a row in the table; the order here does not matter. Status 2 has no row
// in either language and keeps the blank entry that BuildEnglish starts from.
const RawRow kEnglishRows[] = {
    {1, u"USB I/O ERROR", "5-1501-%04d", {u"USB I/O ERROR"}, kErrorLayout, 0, 0},
    {3, u"TOUCH PANEL ERROR", "5-1503-%04d", {u"TOUCH PANEL ERROR"}, kErrorLayout, 0, 0},
    {4, u"BACKUP DATA ERROR", "5-1504-%04d", {u"BACKUP DATA ERROR"}, kErrorLayout, 0, 0},
    {5, u"IC CARD UNIT ERROR", "5-1505-%04d", {u"IC CARD UNIT ERROR"}, kErrorLayout, 0, 0},
    {6, u"PWIO ERROR", "5-1506-%04d", {u"PWIO ERROR"}, kErrorLayout, 0, 0},
    {7, u"Unable to connect to the router", "5-2000-%04d",
     {u"・Ensure that power is reaching", u"　the router and/or the hub."}, kErrorLayout, kHintTest, 0},
    {8, kServerTitleEn, "5-2002-%04d", {SERVER_LINES_EN}, kErrorLayout, kHintTest, kHintStandby},
    {9, kServerTitleEn, "5-2003-%04d", {SERVER_LINES_EN}, kErrorLayout, kHintTest, kHintStandby},
    {10, u"This game machine is not registered", "5-2004-%04d", {NOT_REGISTERED_EN}, kErrorLayout,
     kHintTest, 0},
    {11, u"This game machine is not registered", "5-2005-%04d", {NOT_REGISTERED_EN}, kErrorLayout,
     kHintTest, 0},
    {12, u"Online service has finished", "5-2006-%04d", {u"・Online service has finished."},
     kErrorLayout, kHintTest, 0},
    {13, kServerTitleEn, "5-2007-%04d", {SERVER_LINES_EN}, kErrorLayout, kHintTest, kHintStandby},
    {14, kServerTitleEn, "5-2008-%04d", {SERVER_LINES_EN}, kErrorLayout, kHintTest, kHintStandby},
    {15, kServerTitleEn, "5-2009-%04d", {SERVER_LINES_EN}, kErrorLayout, kHintTest, kHintStandby},
    {16, nullptr, nullptr, {}, kErrorLayout, 0, 0},
    {17, kServerTitleEn, "5-2013-%04d", {SERVER_LINES_EN}, kErrorLayout, kHintTest, 0},
    {18, u"Unable to operate at this software version", "5-2014-%04d",
     {u"・Update latest soft version.", u"・In case of doing online update download, ",
      u"　update after showing complete message."},
     kErrorLayout, kHintTest, 0},
    {19, u"Unable to operate this machine", "5-2015-%04d", {CANNOT_PLAY_EN}, kErrorLayout, kHintTest, 0},
    {20, kServerTitleEn, "5-2016-%04d", {SERVER_LINES_EN}, kErrorLayout, kHintTest, kHintStandby},
    {21, u"Unable to operate this machine", "5-2017-%04d", {CANNOT_PLAY_EN}, kErrorLayout, kHintTest, 0},
    {22, u"Unable to operate this machine", "5-2018-%04d",
     {u"・Unable to play at this time.", u"・be lacking in the point balance."}, kErrorLayout,
     kHintTest, kHintStandby},
    {23, kServerTitleEn, "5-2019-%04d", {SERVER_LINES_EN}, kErrorLayout, kHintTest, kHintStandby},
    {24, u"Offline for server maintenance", "5-2020-%04d", {CANNOT_PLAY_EN}, kErrorLayout, kHintTest,
     kHintStandby},
    {25, u"Checking network connection", nullptr, {UNAVAILABLE_EN}, kNoticeLayout, 0, 0},
    {26, u"Offline for server maintenance", nullptr, {UNAVAILABLE_EN}, kNoticeLayout, 0, 0},
    {27, u"Offline Mode", nullptr, {UNAVAILABLE_EN}, kNoticeLayout, 0, 0},
    {28, u"Local Mode", nullptr, {UNAVAILABLE_EN}, kNoticeLayout, 0, 0},
    {29, u"Checking Orvane availability", nullptr,
     {u"Sorry but the Orvane pass and", u"Orvane service are not available",
      u"at this time. Please ask a member of", u"the staff reboot the machine."},
     kNoticeLayout, 0, 0},
    {30, u"Printer initialization failed", "5-1507-%04d", {POWER_CYCLE_EN}, kErrorLayout, 0, 0},
    {31, u"RGB Camera initialization failed", "5-1508-%04d",
     {u"Please confirm connection.", POWER_CYCLE_EN}, kErrorLayout, 0, 0},
    {32, u"NETWORK DEVICE ERROR", "5-1509-%04d", {u"NETWORK DEVICE ERROR"}, kErrorLayout, 0, 0},
    {33, u"SYSTEM ERROR", "5-1510-%04d", {u"A part of the program cannot start.", POWER_CYCLE_EN}, kErrorLayout,
     kHintTest, 0},
};

// The Japanese wording; rows 16 and 20 to 24 keep the English rows' texts,
// and every row keeps the English code, layout and hints except row 19,
// which has no hint.
struct JapaneseText {
  int32_t status;
  const char16_t *title;
  const char16_t *lines[kErrorStatusDetailLines];
};

// Holds wording only. A status left out here shows its English row in region J, so a new English
// row works before its translation exists.
const JapaneseText kJapaneseTexts[] = {
    {1, u"ＵＳＢＩＯエラー", {u"ＵＳＢＩＯのエラーです。"}},
    {3, u"タッチパネルエラー", {u"タッチパネルのエラーです。"}},
    {4, u"バックアップデータエラー", {u"バックアップデータのエラーです。"}},
    {5, u"カードリーダーエラー", {u"カードリーダーのエラーです。"}},
    {6, u"ＰＷＩＯエラー", {u"ＰＷＩＯのエラーです。"}},
    {7, u"ルーターと通信できません", {u"・ルーター、及びハブの電源が入っているか", u"　確認してください。"}},
    {8, kServerTitleJa, {SERVER_LINES_JA}},
    {9, kServerTitleJa, {SERVER_LINES_JA}},
    {10, u"このゲーム機は登録されていません", {u"・Orvaneサービスの利用手続きを", u"　行ってください。"}},
    {11, u"このゲーム機は登録されていません", {u"・Orvaneサービスの利用手続きを", u"　行ってください。"}},
    {12, u"オンラインサービス期間は終了しました",
     {u"・このゲームのオンラインサービス期間は", u"　終了しました。"}},
    {13, kServerTitleJa, {SERVER_LINES_JA}},
    {14, kServerTitleJa, {SERVER_LINES_JA}},
    {15, kServerTitleJa, {SERVER_LINES_JA}},
    {17, kServerTitleJa, {SERVER_LINES_JA}},
    {18, u"このバージョンのソフトは稼働できません",
     {u"・最新のソフトバージョンにしてください。", u"・オンラインアップデートダウンロード中の場合は、",
      u"　完了メッセージが出た後、再起動してください。"}},
    {19, u"このゲーム機は稼働できません",
     {u"・只今プレーは出来ません。", u"・アフターサービス窓口までご連絡ください。"}},
    {25, u"ネットワーク接続状況確認中", {UNAVAILABLE_JA}},
    {26, u"サーバーメンテナンス中", {UNAVAILABLE_JA}},
    {27, u"オフラインモードで運営中", {UNAVAILABLE_JA}},
    {28, u"ローカルモードで運営中", {UNAVAILABLE_JA}},
    {29, u"Orvane利用確認が必要です", {UNAVAILABLE_JA, u"お店の人を呼んでください。", u"再起動が必要です。"}},
    {30, u"プリンタの初期化に失敗しました", {POWER_CYCLE_JA}},
    {31, u"カメラの初期化に失敗しました", {u"カメラの接続を確認してください。", POWER_CYCLE_JA}},
    {32, u"NETWORK DEVICE ERROR", {u"NETWORK DEVICE ERROR"}},
    {33, u"システムエラー", {u"プログラムの一部が起動できません。", POWER_CYCLE_JA}},
};

// Status values index the table directly, entry 0 included, so a last status of 33 needs 34
// entries. Raise kLastStatus before adding a higher row: operator[] does not check, and the row
// would be written past the array.
constexpr int32_t kRowCount = kLastStatus + 1;
using StatusTable = std::array<StatusRow, kRowCount>;

std::string Convert(const char16_t *text) {
  std::string out;
  return GraphicUtility::MakeCodePageText(out, GraphicUtility::kLanguageJapanese, text);
}

// lineCount ends as the number of lines before the first null, two for status 7, and Draw goes by
// it. The bound is tested before lines[i], which keeps a completely filled list from being read
// past its end.
void FillTexts(StatusRow &row, const char16_t *title, const char16_t *const *lines) {
  row.title = Convert(title);
  row.lineCount = 0;
  for (int32_t i = 0; i < kErrorStatusDetailLines && lines[i]; ++i) row.lines[row.lineCount++] = Convert(lines[i]);
}

StatusTable BuildEnglish() {
  // The braces zero the whole table, so a status without a row has an empty title, a null code
  // format and no lines.
  StatusTable table{};
  for (const RawRow &raw : kEnglishRows) {
    StatusRow &row = table[raw.status];
    FillTexts(row, raw.title, raw.lines);
    row.codeFormat = raw.codeFormat;
    row.layout = raw.layout;
    row.firstHint = raw.firstHint;
    row.secondHint = raw.secondHint;
  }
  return table;
}

StatusTable BuildJapanese(const StatusTable &english) {
  // Copying first carries over the codes, layouts and hints, which JapaneseText lacks, along with
  // the rows that have no Japanese wording.
  StatusTable table = english;
  for (const JapaneseText &text : kJapaneseTexts) {
    StatusRow &row = table[text.status];
    // FillTexts writes only the lines it is given, so without this a Japanese text shorter than
    // the English one would leave English strings behind it.
    for (std::string &line : row.lines) line.clear();
    FillTexts(row, text.title, text.lines);
  }
  // Has to come after the copy, which brings in the English kHintTest. In region J the boot scene
  // therefore does not answer TEST while status 19 is shown.
  table[19].firstHint = table[19].secondHint = kHintNone;
  return table;
}

const StatusTable &EnglishTable() {
  // Built at the first call and kept to the end of the program, so the row references and pointers
  // that CErrorStatus works with stay valid.
  static const StatusTable table = BuildEnglish();
  return table;
}

const StatusTable &JapaneseTable() {
  static const StatusTable table = BuildJapanese(EnglishTable());
  return table;
}

}  // namespace

const StatusRow &GetStatusRow(bool japanese, int32_t status) {
  const StatusTable &table = japanese ? JapaneseTable() : EnglishTable();
  // Out-of-range values fall back to the blank entry 0: both -1 and 34 give a row with no title,
  // code or lines.
  return table[status < 0 || status >= kRowCount ? 0 : status];
}

const std::string &GetHintText(bool japanese, int32_t hint) {
  // The position in each array is the hint value, so a new hint needs a text in both and a wider
  // bound below. Both arrays are built at the first call, whichever language is asked for.
  static const std::array<std::string, 4> english = {
      "", "TEST BUTTON    = TEST MODE", "SERVICE BUTTON = GAME MODE (OFFLINE)",
      "SERVICE BUTTON = GAME MODE (STANDBY)"};
  static const std::array<std::string, 4> japaneseTexts = {
      "", Convert(u"テストボタンを押すとテストモードに移行します"),
      Convert(u"サービスボタンを押すとオフラインモードでゲームを開始します"),
      Convert(u"サービスボタンを押すとスタンバイモードでゲームを開始します")};
  const std::array<std::string, 4> &texts = japanese ? japaneseTexts : english;
  return texts[hint < 0 || hint > kHintStandby ? 0 : hint];
}

}  // namespace ui_overlay
