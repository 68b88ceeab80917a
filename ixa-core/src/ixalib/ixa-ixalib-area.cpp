// The read-only area name tables behind areacode2str: countries by code,
// Japanese prefectures by their two-digit number and US states by code.
#include <string.h>

#include "ixa-ixalib.h"

// Turns an area code such as "JP-13", "US-CA" or "FR-*" into a Japanese display name and a suffix
// for it. The lookup splits the code at its first dash: a "*" after it asks for the country
// itself, otherwise the part before it picks the prefecture or the state table. Names and suffixes
// point into static data, so callers must not free or change them, and a null name means the code
// was not found.
struct coded_name {
  const char *code;
  const char *name;
};

static const coded_name kCountries[] = {
    {"US", "アメリカ"}, {"GB", "イギリス"},   {"IT", "イタリア"},   {"SG", "シンガポール"},
    {"ES", "スペイン"}, {"KR", "韓国"},       {"TW", "台湾"},       {"CN", "中国"},
    {"DE", "ドイツ"},   {"JP", "日本"},       {"FR", "フランス"},   {"PT", "ポルトガル"},
    {"HK", "香港"},     {"MO", "マカオ"},
};

// Row n is prefecture number n; row 0 is empty.
static const char *const kPrefectures[48] = {
    "",       "北海道", "青森", "岩手",   "宮城",   "秋田", "山形",   "福島", "茨城", "栃木",
    "群馬",   "埼玉",   "千葉", "東京",   "神奈川", "新潟", "富山",   "石川", "福井", "山梨",
    "長野",   "岐阜",   "静岡", "愛知",   "三重",   "滋賀", "京都",   "大阪", "兵庫", "奈良",
    "和歌山", "鳥取",   "島根", "岡山",   "広島",   "山口", "徳島",   "香川", "愛媛", "高知",
    "福岡",   "佐賀",   "長崎", "熊本",   "大分",   "宮崎", "鹿児島", "沖縄",
};

static const coded_name kStates[] = {
    {"AK", "アラスカ"},         {"AL", "アラバマ"},           {"AR", "アーカンソー"},
    {"AZ", "アリゾナ"},         {"CA", "カリフォルニア"},     {"CO", "コロラド"},
    {"CT", "コネチカット"},     {"DC", "ワシントンD.C."},     {"DE", "デラウェア"},
    {"FL", "フロリダ"},         {"GA", "ジョージア"},         {"HI", "ハワイ"},
    {"IA", "アイオワ"},         {"ID", "アイダホ"},           {"IL", "イリノイ"},
    {"IN", "インディアナ"},     {"KS", "カンザス"},           {"KY", "ケンタッキー"},
    {"LA", "ルイジアナ"},       {"MA", "マサチューセッツ"},   {"MD", "メリーランド"},
    {"ME", "メイン"},           {"MI", "ミシガン"},           {"MN", "ミネソタ"},
    {"MO", "ミズーリ"},         {"MS", "ミシシッピ"},         {"MT", "モンタナ"},
    {"NC", "ノースカロライナ"}, {"ND", "ノースダコタ"},       {"NE", "ネブラスカ"},
    {"NH", "ニューハンプシャー"}, {"NJ", "ニュージャージー"}, {"NM", "ニューメキシコ"},
    {"NV", "ネバダ"},           {"NY", "ニューヨーク"},       {"OH", "オハイオ"},
    {"OK", "オクラホマ"},       {"OR", "オレゴン"},           {"PA", "ペンシルベニア"},
    {"RI", "ロードアイランド"}, {"SC", "サウスカロライナ"},   {"SD", "サウスダコタ"},
    {"TN", "テネシー"},         {"TX", "テキサス"},           {"UT", "ユタ"},
    {"VA", "バージニア"},       {"VT", "バーモント"},         {"WA", "ワシントン"},
    {"WI", "ウィスコンシン"},   {"WV", "ウェストバージニア"}, {"WY", "ワイオミング"},
};

static const char kStateSuffix[] = "州";

// Takes a length because a country code ends at the dash, not at a terminator: for "FR-*" it is 2.
// Equal lengths are required first, so memcmp stays inside both texts and a mere prefix such as
// "F" finds nothing.
template <size_t N>
static const char *find_coded(const coded_name (&table)[N], const char *code, size_t length) {
  for (const coded_name &row : table) {
    if (strlen(row.code) == length && memcmp(row.code, code, length) == 0) return row.name;
  }
  return nullptr;
}

// Hokkaido's name already holds its ending, so number 1 adds nothing; 13 is Tokyo, 26 Kyoto and 27
// Osaka.
static const char *prefecture_suffix(int32_t number) {
  if (number == 1) return "";
  if (number == 13) return "都";
  if (number == 26 || number == 27) return "府";
  return "県";
}

static const char *prefecture(const char *digits, const char **suffix) {
  // Exactly two digits are needed: "7" and "007" fail, "07" gives 7.
  if (strlen(digits) != 2 || digits[0] < '0' || digits[0] > '9' || digits[1] < '0' || digits[1] > '9') {
    return nullptr;
  }
  int32_t number = (digits[0] - '0') * 10 + (digits[1] - '0');
  // Keeps the index inside the 48 rows and the empty row 0 out of reach.
  if (number < 1 || number > 47) return nullptr;
  *suffix = prefecture_suffix(number);
  return kPrefectures[number];
}

// The suffix is set before the first return, so the caller can read it even when the name is null.
const char *ixa_ixalib_area_name(const char *code, const char **suffix) {
  *suffix = "";
  const char *dash = strchr(code, '-');
  if (!dash) return nullptr;
  size_t length = (size_t)(dash - code);
  const char *rest = dash + 1;
  // Tested before the JP and US branches, so "JP-*" names the country instead of failing as a
  // prefecture.
  if (strcmp(rest, "*") == 0) return find_coded(kCountries, code, length);
  if (length == 2 && memcmp(code, "JP", 2) == 0) return prefecture(rest, suffix);
  if (length == 2 && memcmp(code, "US", 2) == 0) {
    *suffix = kStateSuffix;
    return find_coded(kStates, rest, strlen(rest));
  }
  return nullptr;
}
