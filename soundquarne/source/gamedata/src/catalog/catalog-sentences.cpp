// Condition sentences. Each shape has one pattern per language; the
// Japanese patterns are kept in UTF-8 here and converted to code page 932,
// the Chinese ones are wide templates converted to code page 936. A title
// is quoted in the Japanese and English forms and set in font 0 in the
// Chinese one. Every sentence ends with the note on which records count,
// except the extra-track charts, which say where they are played.
#include "catalog/catalog-sentences.h"

#include <cstdio>
#include <cwchar>
#include <string>

#include "app-property-strings.h"
#include "catalog/cp936-text.h"
#include "gamedata-cp936.h"

namespace gamedata_catalog {

namespace {

const char kNoteJapanese[] = "\n[c:FFFF78][sz:14]※ KORALINE での成績のみカウントの対象となります。";
const char kNoteEnglish[] = "\n[c:FFFF78][sz:14]* Only records in KORALINE can be counted.";
const wchar_t kNoteChinese[] = L"\n[c:FFFF78][sz:14]※ 只计算在KORALINE游玩的成绩。";
const char kExtraJapanese[] = "\n[c:FFFF78][sz:14]※ EXTRA TRACK でプレーできます。";
const char kExtraEnglish[] = "\n[c:FFFF78][sz:14]* This chart can be played at the EXTRA TRACK.";
const wchar_t kExtraChinese[] = L"\n[c:FFFF78][sz:14]※ 可在EXTRA TRACK游玩。";

// One pattern per language; "%s" takes the titles, "%d" the play count.
struct Pattern {
  const char *japanese;
  const char *english;
  const wchar_t *chinese;
};

const Pattern *pattern_of(Shape shape) {
  static const Pattern kExhaustAOrPlaysText = {
      "[sz:16]「%s」の EXHAUST を A以上 でクリア\nまたは %d回以上 プレー",
      "[sz:16]\"%s\" EXHAUST over A CLEAR OR over %d PLAY",
      L"把\"%s\"的 EXHAUST 以 A 或以上过关 或者 游玩%d次或以上"};
  static const Pattern kExhaustAText = {"[sz:16]「%s」の EXHAUST を A以上 でクリア",
                                        "[sz:16]\"%s\" EXHAUST over A CLEAR",
                                        L"把\"%s\"的 EXHAUST 以 A 或以上过关"};
  static const Pattern kExhaustAaaText = {
      "[sz:16]「%s」の EXHAUST を AAA でクリア\nまたは %d回以上 プレー",
      "[sz:16]\"%s\" EXHAUST AAA CLEAR OR \"%s\" over %d PLAY",
      L"把\"%s\"的 EXHAUST 以 AAA 过关 或者 游玩%d次或以上"};
  static const Pattern kExhaustClearText = {"[sz:16]「%s」の EXHAUST をクリア",
                                            "[sz:16]\"%s\" EXHAUST CLEAR",
                                            L"把\"%s\"的 EXHAUST 过关"};
  static const Pattern kOverExhaustText = {"[sz:16]「%s」の EXHAUST 以上をクリア",
                                           "[sz:16]\"%s\" over EXHAUST CLEAR",
                                           L"把\"%s\"的 EXHAUST 或以上难度过关"};
  static const Pattern kMaximumText = {"[sz:16]「%s」の MAXIMUM をクリア",
                                       "[sz:16]\"%s\" MAXIMUM CLEAR",
                                       L"把\"%s\"的 MAXIMUM 过关"};
  static const Pattern kGroupText = {
      "[sz:16]%s の EXHAUST 3曲を AA以上 でクリア\nまたは %d回以上 プレー",
      "[sz:16]%s EXHAUST 3tracks over AA CLEAR OR over %d PLAY",
      L"把%s的 EXHAUST 3首 以 AA 或以上过关 或者 游玩%d次或以上"};
  static const Pattern kUnlockText = {
      "[sz:16]「%s」を解禁した後\nその EXHAUST をクリア",
      "[sz:16]Unlock \"%s\" first, then its EXHAUST CLEAR",
      L"先解禁\"%s\" 然后把它的 EXHAUST 过关"};
  static const Pattern kLevelText = {"[sz:16]Lv16以上 の譜面を 40曲以上 A以上 でクリア",
                                     "[sz:16]over Lv16 more than 40 tracks over A CLEAR",
                                     L"把 Lv16 或以上的谱面 40首或以上 以 A 或以上过关"};
  switch (shape) {
    case kExhaustAOrPlays: return &kExhaustAOrPlaysText;
    case kExhaustA: return &kExhaustAText;
    case kExhaustAaaOrPlays: return &kExhaustAaaText;
    case kExhaustClear: return &kExhaustClearText;
    case kOverExhaust: return &kOverExhaustText;
    case kMaximumClear:
    case kExtraTrack: return &kMaximumText;
    case kGroupAa: return &kGroupText;
    case kUnlockFirst: return &kUnlockText;
    case kLevelCount: return &kLevelText;
    default: return nullptr;
  }
}

// The titles of a row, each quoted with the given marks, joined by a space.
std::string titles_of(const BuiltInEntry &row, const char *open, const char *close) {
  std::string joined;
  for (int16_t id : row.titles) {
    if (id <= 0) break;
    if (!joined.empty()) joined += " ";
    joined += std::string(open) + BuiltInTitle(id) + close;
  }
  return joined;
}

std::string to_cp932(const std::string &utf8) {
  char out[kCatalogTextSize * 2];
  return ConvertTextEncoding("UTF-8", "CP932", utf8.c_str(), out, sizeof out) < 0 ? "" : out;
}

void write_japanese(CatalogEntry *entry, const BuiltInEntry &row, const Pattern &p) {
  char text[kCatalogTextSize * 2];
  bool group = row.shape == kGroupAa;
  std::string titles = group ? titles_of(row, "「", "」") : BuiltInTitle(row.titles[0]);
  std::snprintf(text, sizeof text, p.japanese, titles.c_str(), row.plays);
  std::string note = row.shape == kExtraTrack ? kExtraJapanese : kNoteJapanese;
  entry->SetConditionText(kCatalogTextJapanese, to_cp932(text + note).c_str());
}

void write_english(CatalogEntry *entry, const BuiltInEntry &row, const Pattern &p) {
  char text[kCatalogTextSize * 2];
  const char *title = BuiltInTitle(row.titles[0]);
  if (row.shape == kGroupAa)
    std::snprintf(text, sizeof text, p.english, titles_of(row, "\"", "\"").c_str(), row.plays);
  else if (row.shape == kExhaustAaaOrPlays)
    std::snprintf(text, sizeof text, p.english, title, title, row.plays);
  else
    std::snprintf(text, sizeof text, p.english, title, row.plays);
  std::string note = row.shape == kExtraTrack ? kExtraEnglish : kNoteEnglish;
  entry->SetConditionText(kCatalogTextEnglish, (text + note).c_str());
}

void write_chinese(CatalogEntry *entry, const BuiltInEntry &row, const Pattern &p) {
  // The play count goes into the template first, so that only the titles
  // remain for the conversion's one argument.
  wchar_t format[kCatalogTextSize];
  std::swprintf(format, kCatalogTextSize, L"%ls%ls", p.chinese,
                row.shape == kExtraTrack ? kExtraChinese : kNoteChinese);
  std::wstring with_count(format);
  size_t at = with_count.find(L"%d");
  if (at != std::wstring::npos) with_count.replace(at, 2, std::to_wstring(row.plays));
  std::string titles = row.shape == kGroupAa ? titles_of(row, "\"", "\"") : BuiltInTitle(row.titles[0]);
  SetCatalogChineseText(entry, with_count.c_str(), titles.c_str());
}

}  // namespace

void WriteConditionTexts(CatalogEntry *entry, const BuiltInEntry &row) {
  const Pattern *p = pattern_of(row.shape);
  if (!p) return;
  write_japanese(entry, row, *p);
  write_english(entry, row, *p);
  if (!row.no_chinese) write_chinese(entry, row, *p);
}

}  // namespace gamedata_catalog
