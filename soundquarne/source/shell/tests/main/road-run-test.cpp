// The roads of a play in the module booted as the cabinet boots, with its
// peers (support/road-walk.h); every play is auto-played whole unless the
// road holds the automatic input to a part of the play. Each program boots
// the module once and walks its roads one after the other: the first,
// drawn with GL on Mesa, pictures the road's frames (the README's strip)
// and checks where their manifests put the named parts.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app-debug-trace.h"
#include "app-main.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-catalog.h"
#include "gamedata-manager.h"
#include "gamedata-records.h"
#include "gamehelper-player.h"
#include "gameserver-records.h"
#include "musicselect-scene.h"
#include "network-entry.h"
#include "network-pcb-event.h"
#include "ovm-serv.h"
#include "picture-check.h"
#include "play-auto-play.h"
#include "pwio-host.h"
#include "support/headless-run-folder.h"
#include "support/payment-plates.h"
#include "support/platform-fixture.h"
#include "support/region-checks.h"
#include "support/road-walk.h"
#include "ui-menu-frame.h"
#include "wbq.h"

namespace {

using app_test::Road;

std::vector<std::string> g_roadEvents;
int32_t RecordRoadEvent(uint32_t, const char *path) {
  g_roadEvents.push_back(path);
  return 0;
}

// A frame pictured along the road: after the first log line (or crash
// trace line) holding `after_text`, `frames` later.
struct RoadPicture {
  const char *after_text;
  int frames;
  const char *file;
};

const std::vector<RoadPicture> kRoadPictures = {
    // The walker's START ends the title some 64 frames on.
    {"CTitleSceneQuarne::OnAttach", 48, "1-title.png"},
    {"CCardEntryJoinScene::OnAttach", 120, "2-card-entry.png"},
    // Once the player-data screen has come in.
    {"CE.PlayerData location", 20, "2b-player-data.png"},
    {"CoinConsume plates up", 1, "3-mode-select.png"},
    {"MusicSelect: browsing", 60, "4-music-select.png"},
    {"CGameScene::DataLoad", 900, "5-play.png"},
    {"CResultScene::OnLoaded", 150, "6-result.png"},
    {"CTotalResultScene: event save", 90, "7-total-result.png"},
    {"CCardOutContinue: yes shown", 2, "8a-continue.png"},
    {"CCardOutScene: the save", 20, "8-card-out.png"},
    {"CGameoverScene: shown at count", 100, "9-game-over.png"}};

int Count(const std::string &text, const std::string &what) {
  int count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}


// The footer's count as the cabinet's credits make it: "(credits/price)",
// the credits shown up to 99, the price of a play one more than its
// setting's index.
std::string CountedCredits() {
  wbq_credit_status status = {};
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  if (wbq_credit_get_status(kCreditKindPlay, &status) != WBQ_OK || settings == nullptr) return "(none)";
  return "(" + std::to_string(std::clamp(status.credits, 0, 99)) + "/" +
         std::to_string(settings->GetCoinSettings()->startCredits + 1) + ")";
}

// A stage as the play stored it, with the chart the music select handed
// over.
struct RoadStage {
  int64_t music_id, music_type, score, clear_mark, errors;
};

std::vector<RoadStage> PlayedStages(const std::string &log) {
  std::vector<RoadStage> stages;
  const std::regex handOver("MusicSelect: hand-over mid([0-9]+)-([0-9]+)");
  const std::regex stored(
      "CGameScene: stage [0-9]+: mid([0-9]+) score ([0-9]+) near [0-9]+ error ([0-9]+)[^\n]* clear mark ([0-9]+)");
  std::vector<int64_t> types;
  for (std::sregex_iterator it(log.begin(), log.end(), handOver), none; it != none; ++it)
    types.push_back(std::stoll((*it)[2]));
  size_t index = 0;
  for (std::sregex_iterator it(log.begin(), log.end(), stored), none; it != none; ++it, ++index)
    stages.push_back({std::stoll((*it)[1]), index < types.size() ? types[index] : -1, std::stoll((*it)[2]),
                      std::stoll((*it)[4]), std::stoll((*it)[3])});
  return stages;
}

int64_t Member(const JsonValue &record, const char *name) {
  const JsonValue &value = JsonValue_Member(record, name);
  if (JsonValue_IsString(value)) return std::stoll(JsonValue_GetString(value));
  return JsonValue_IsInteger(value) ? JsonValue_GetInteger(value) : -1;
}

// The chart records the server keeps are the stages' results: per chart
// the best score and clear mark, and one play per kept save.
void ExpectChartRecordsOf(const std::vector<JsonValue> &records, const std::vector<RoadStage> &stages) {
  std::map<std::pair<int64_t, int64_t>, RoadStage> expected;
  std::map<std::pair<int64_t, int64_t>, int64_t> plays;
  for (const RoadStage &stage : stages) {
    RoadStage &best = expected.try_emplace({stage.music_id, stage.music_type}, stage).first->second;
    best.score = std::max(best.score, stage.score);
    best.clear_mark = std::max(best.clear_mark, stage.clear_mark);
    ++plays[{stage.music_id, stage.music_type}];
  }
  ASSERT_EQ(records.size(), expected.size());
  for (const JsonValue &record : records) {
    const std::pair<int64_t, int64_t> chart = {Member(record, "music_id"), Member(record, "music_type")};
    ASSERT_EQ(expected.count(chart), 1u) << "mid" << chart.first << "-" << chart.second;
    EXPECT_EQ(Member(record, "score"), expected[chart].score);
    EXPECT_EQ(Member(record, "clear_mark"), expected[chart].clear_mark);
    EXPECT_EQ(Member(record, "play_count"), plays[chart]);
  }
}

// The player names the track saves since the road began carried.
std::vector<std::string> TrackSaveNames(const std::vector<std::string> &requests, size_t from) {
  std::vector<std::string> names;
  const std::regex name(R"re(player_name\\?"\s*:\s*\\?"([^"\\]*))re");
  std::smatch match;
  for (size_t i = from; i < requests.size(); ++i)
    if (requests[i].find("\"qn5_save_m\"") != std::string::npos)
      names.push_back(std::regex_search(requests[i], match, name) ? match[1].str() : "(none)");
  return names;
}

// A jacket whose music the database lacks is warned of once, not each
// frame it is asked for.
void ExpectJacketWarningsOnce(const std::string &log) {
  std::map<std::string, int> warned;
  const std::regex warning("Failed to get music info mid=([0-9-]+)");
  for (std::sregex_iterator it(log.begin(), log.end(), warning), none; it != none; ++it) ++warned[(*it)[1]];
  for (const auto &[music, count] : warned) EXPECT_LE(count, 1) << "mid" << music;
}

// The request names the transport answers in place.
const char *const kAnsweredInPlace[] = {"qn5_save_e", "qn5_play_s", "qn5_play_e", "qn5_exception", "qn5_load_r",
                                        "qn5_frozen", "qn5_lounge", "qn5_entry_s", "qn5_entry_e", "qn5_save_ap"};

// The requests of a player's load and save.
bool IsPlayerRequest(const std::string &method) {
  return method == "qn5_load" || method == "qn5_load_m" || method == "qn5_save" || method == "qn5_save_m";
}

// What a road leaves that the soak and the picture checks go by: its
// frames, the processes the main flow went through, the player's requests
// the server received, the records it keeps and the pictures taken. The
// identified road, drawn only where it is pictured, and the same road drawn
// whole on a boot of its own each write theirs under KZM_ROAD_FIGURES
// (ctest runs both before the test that compares them), a line a figure.
struct RoadFigures {
  int32_t frames = 0;
  std::vector<std::string> processes, methods, records, pictures;
};

std::vector<std::string> FlowLines(const std::string &log) {
  std::vector<std::string> lines;
  for (size_t at = log.find("Flow: "); at != std::string::npos; at = log.find("Flow: ", at + 1))
    lines.push_back(log.substr(at, log.find('\n', at) - at));
  return lines;
}

// The lists of a figures file, by the word that starts each of their lines.
const struct {
  const char *kind;
  std::vector<std::string> RoadFigures::*lines;
} kFigureLists[] = {{"process", &RoadFigures::processes},
                    {"method", &RoadFigures::methods},
                    {"record", &RoadFigures::records},
                    {"picture", &RoadFigures::pictures}};

std::string FiguresPath(const char *drawing) { return std::string(KZM_ROAD_FIGURES) + "/" + drawing + ".txt"; }

void WriteRoadFigures(const char *drawing, const RoadFigures &figures) {
  std::filesystem::create_directories(KZM_ROAD_FIGURES);
  const std::string path = FiguresPath(drawing);
  std::ofstream out(path + ".part");
  out << "frames " << figures.frames << "\n";
  for (const auto &list : kFigureLists)
    for (const std::string &line : figures.*list.lines) out << list.kind << " " << line << "\n";
  out.close();
  ASSERT_TRUE(out) << path;
  std::filesystem::rename(path + ".part", path);
}

RoadFigures ReadRoadFigures(const char *drawing) {
  RoadFigures figures;
  std::ifstream in(FiguresPath(drawing));
  EXPECT_TRUE(in) << FiguresPath(drawing) << ": not written";
  for (std::string line; std::getline(in, line);) {
    const size_t space = line.find(' ');
    if (space == std::string::npos) {
      ADD_FAILURE() << FiguresPath(drawing) << ": a line without a figure: " << line;
      continue;
    }
    const std::string kind = line.substr(0, space), rest = line.substr(space + 1);
    if (kind == "frames") figures.frames = std::atoi(rest.c_str());
    for (const auto &list : kFigureLists)
      if (kind == list.kind) (figures.*list.lines).push_back(rest);
  }
  return figures;
}

class RoadRunTest : public app_test::PlatformTest {
 protected:
  void SetUp() override {
    app_test::PlatformTest::SetUp();
    walker_ = std::make_unique<app_test::RoadWalker>(root_, KZM_DEMO_ANSWERS);
    ASSERT_TRUE(walker_->PeersStarted());
  }
  void TearDown() override {
    walker_.reset();
    SetPcbEventReporter(nullptr);
    app_test::PlatformTest::TearDown();
  }

  // The module booted once for the program's roads.
  void Boot(bool pictures) {
    pictures_wanted_ = pictures;
    g_roadEvents.clear();
    SetPcbEventReporter(RecordRoadEvent);
    std::string error;
    ASSERT_TRUE(walker_->Boot(pictures, {[this] { return Logged(); }, [this] { ResetLogged(); }}, &error)) << error;
  }

  // Walks one road, from the attract loop until the main flow leaves the
  // credit, picturing the frames when the program pictures; the road's
  // log.
  std::string Walk(const Road &road, const std::vector<RoadPicture> &frames = kRoadPictures) {
    const int32_t firstFrame = walker_->App().GetFrameCount();
    std::vector<bool> pictured(frames.size(), !pictures_wanted_);
    Road walked = road;
    walked.watch = [&](const std::string &log) {
      if (road.watch) road.watch(log);
      for (size_t i = 0; i < frames.size(); ++i) {
        const RoadPicture &picture = frames[i];
        if (pictured[i] || (log.find(picture.after_text) == std::string::npos && !TracesHold(picture.after_text)))
          continue;
        walker_->Config().png_at.push_back({walker_->App().GetFrameCount() + picture.frames, picture.file});
        pictures_.push_back(picture.file);
        pictured[i] = true;
      }
    };
    // The credits as each picture's frame is drawn.
    auto noteCredits = [this] {
      for (const GameConfig::PngAt &at : walker_->Config().png_at)
        if (at.frame <= walker_->App().GetFrameCount() && !credits_at_.count(at.path))
          credits_at_[at.path] = CountedCredits();
    };
    std::string log;
    EXPECT_TRUE(walker_->Walk(walked, &log, noteCredits)) << log;
    walked_frames_ = walker_->App().GetFrameCount() - firstFrame;
    return log;
  }

  // Runs the cabinet with no input until `done` holds.
  void RunFramesUntil(const std::function<bool()> &done) { EXPECT_TRUE(walker_->RunFramesUntil(done)) << Logged(); }

  // The demo table with rows that answer first.
  void LoadAnswersBefore(const std::string &rows) {
    std::ifstream in(KZM_DEMO_ANSWERS);
    std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    table.insert(table.find("<answers>") + 9, rows);
    const std::string path = root_ + "/answers-" + std::to_string(++tables_) + ".xml";
    std::ofstream(path) << table;
    ASSERT_TRUE(walker_->Server().LoadAnswers(path));
  }

  // The methods of the requests the server received since the road began.
  std::vector<std::string> ReceivedMethods() const {
    std::vector<std::string> methods;
    std::regex method("\"method\":\"([a-z0-9_]+)\"");
    std::smatch match;
    const std::vector<std::string> lines = walker_->Server().RequestLog();
    for (size_t i = walker_->RequestsBefore(); i < lines.size(); ++i)
      if (std::regex_search(lines[i], match, method)) methods.push_back(match[1]);
    return methods;
  }

  // The records the server keeps of the demo player under `name`.
  std::vector<JsonValue> StoredRecords(const std::string &name) const {
    kzm_gameserver::RecordStore store;
    std::string error;
    std::vector<JsonValue> records;
    EXPECT_TRUE(store.Open(root_ + "/records.sqlite", &error)) << error;
    JsonObject key;
    key["player_id"] = JsonValue_FromInt64(app_test::kRoadPlayerId);
    EXPECT_TRUE(store.Find(name, {"player_id"}, JsonValue_FromObject(key), &records, &error)) << error;
    return records;
  }

  // The player's plays the server counts, 0 with no player record.
  int64_t StoredPlays() const {
    const std::vector<JsonValue> players = StoredRecords("player");
    return players.empty() ? 0 : Member(players[0], "play_count");
  }

  // What the server keeps of the demo player, a line a record.
  std::vector<std::string> StoredRecordLines() const {
    std::vector<std::string> lines = {"player plays " + std::to_string(StoredPlays())};
    for (const JsonValue &record : StoredRecords("music"))
      lines.push_back("mid" + std::to_string(Member(record, "music_id")) + "-" +
                      std::to_string(Member(record, "music_type")) + " score " +
                      std::to_string(Member(record, "score")) + " clear mark " +
                      std::to_string(Member(record, "clear_mark")) + " plays " +
                      std::to_string(Member(record, "play_count")));
    std::sort(lines.begin(), lines.end());
    return lines;
  }

  // The figures of the road just walked (see RoadFigures).
  RoadFigures FiguresOf(const std::string &log) const {
    RoadFigures figures;
    figures.frames = walked_frames_;
    figures.processes = FlowLines(log);
    for (const std::string &method : ReceivedMethods())
      if (IsPlayerRequest(method)) figures.methods.push_back(method);
    figures.records = StoredRecordLines();
    figures.pictures = pictures_;
    EXPECT_EQ(log.find("Drawing left out"), std::string::npos) << "a read met drawing that was left out";
    return figures;
  }

  std::unique_ptr<app_test::RoadWalker> walker_;
  // Whether the roads' frames are pictured.
  bool pictures_wanted_ = false;
  int32_t walked_frames_ = 0;  // the last road's
  std::vector<std::string> pictures_;
  // The footer's count when each picture was taken, by its file.
  std::map<std::string, std::string> credits_at_;
  int tables_ = 0;
};

void ExpectSubsequence(const std::vector<std::string> &all, const std::vector<std::string> &wanted) {
  size_t at = 0;
  for (const std::string &name : all)
    if (at < wanted.size() && name == wanted[at]) ++at;
  std::string got;
  for (const std::string &name : all) got += name + " ";
  EXPECT_EQ(at, wanted.size()) << "received: " << got;
}

// A road picture and the layouts that place its parts.
void ReadShot(const std::string &png, picture_check::Picture *picture, picture_check::Layout *layout) {
  std::string error;
  ASSERT_TRUE(picture_check::ReadPng(png, picture, &error)) << error;
  ASSERT_TRUE(picture_check::ReadLayout(APP_CONTENT_GRAPHICS_SOURCES, layout, &error)) << error;
}

// The named parts of a road picture drawn in their layout regions.
void ExpectPictureParts(const std::string &png, const std::vector<picture_check::Check> &checks) {
  picture_check::Picture picture;
  picture_check::Layout layout;
  ASSERT_NO_FATAL_FAILURE(ReadShot(png, &picture, &layout));
  for (const std::string &failure : picture_check::CheckRegions(picture, layout, checks))
    ADD_FAILURE() << png << ": " << failure;
}

// The figures a track save sent the server: the first qn5_save_m's.
struct TrackTallies {
  int64_t max_chain = -1, critical = -1, near = -1, error = -1;
};

int64_t SentFigure(const std::string &line, const std::string &name) {
  // The envelope's business content may be a JSON text of its own, its
  // quotes escaped.
  const std::regex figure("[^a-z_]" + name + "\\\\*\"\\s*:\\s*\\\\*\"?([0-9]+)");
  std::smatch match;
  return std::regex_search(line, match, figure) ? std::stoll(match[1]) : -1;
}

TrackTallies FirstTrackTallies(const std::vector<std::string> &requests) {
  for (const std::string &line : requests) {
    if (line.find("qn5_save_m") == std::string::npos) continue;
    return {SentFigure(line, "max_chain"), SentFigure(line, "critical"), SentFigure(line, "near"),
            SentFigure(line, "error")};
  }
  return {};
}

// A figure as the result's cells show it: the value zero-padded to them.
std::string Padded(int64_t value, size_t cells) {
  std::string text = std::to_string(value);
  return text.size() < cells ? std::string(cells - text.size(), '0') + text : text;
}

// The figure the cells "MOVIE/BASE1_usr" to "MOVIE/BASE{count}_usr"
// show in the number set, read with the glyphs the generator drew.
std::string ShownFigure(const picture_check::Picture &picture, const picture_check::Layout &layout,
                        const std::string &base, int first, int count, const std::string &set) {
  std::vector<std::string> cells;
  for (int i = first; i < first + count; ++i) cells.push_back(base + std::to_string(i) + "_usr");
  std::string text, error;
  EXPECT_TRUE(picture_check::ReadRegionGlyphs(picture, layout, set, cells, {}, &text, &error)) << error;
  return text;
}

// The track result shows the stage's score on its simple page and the
// tallies the save sent on its detail page.
void ExpectResultFigures(const std::string &png, int64_t score, const TrackTallies &tallies) {
  picture_check::Picture picture;
  picture_check::Layout layout;
  std::string error;
  ASSERT_NO_FATAL_FAILURE(ReadShot(png, &picture, &layout));
  const std::string simple = "result_all3/kantan_usr/score_usr/score_n_";
  EXPECT_EQ(ShownFigure(picture, layout, simple, 1, 4, "score_n_#") + ShownFigure(picture, layout, simple, 5, 4, "score_ns_#"),
            Padded(score, 8))
      << png << ": the score";
  const struct {
    const char *base;
    int64_t value;
  } counts[] = {{"chain_", tallies.max_chain}, {"critical_", tallies.critical}, {"near_", tallies.near},
                {"error_", tallies.error}};
  for (const auto &count : counts) {
    ASSERT_GE(count.value, 0) << count.base << ": the save sent no tally";
    EXPECT_EQ(ShownFigure(picture, layout, std::string("result_all3/syousai_usr/chain_usr/") + count.base, 1, 4, "num_s_#"),
              Padded(count.value, 4))
        << png << ": " << count.base;
  }
}

// The side monitor's appeal card, a face larger than its place, is drawn
// scaled into it: below the place the result's page shows as it does
// beside it, at the same rows.
void ExpectSideCardInItsPlace(const std::string &png) {
  constexpr int kGap = 8, kBand = 40, kTolerance = 16;
  picture_check::Picture picture;
  picture_check::Layout layout;
  std::string error;
  ASSERT_NO_FATAL_FAILURE(ReadShot(png, &picture, &layout));
  picture_check::Rect monitor, card;
  ASSERT_TRUE(picture_check::FindRegion(layout, "result_all3/moni_side_result_usr", &monitor, &error)) << error;
  ASSERT_TRUE(picture_check::FindRegion(layout, "moni_side_result/card_usr", &card, &error)) << error;
  const int left = monitor.x + card.x, top = monitor.y + card.y + card.height + kGap;
  const uint32_t below = picture_check::MeanColour(picture, {left, top, card.width, kBand});
  const uint32_t beside = picture_check::MeanColour(picture, {left - card.width - kGap, top, card.width, kBand});
  for (int shift = 0; shift < 24; shift += 8)
    EXPECT_NEAR(int(below >> shift & 0xFF), int(beside >> shift & 0xFF), kTolerance)
        << png << ": below the side monitor's card, " << std::hex << below << " beside " << beside;
}

// The footer shows the credits counted when the picture was taken, read
// at its right end in the face and size the footer prints its count in
// (the game's first font file, whose em its cell height of 20 makes 16
// pixels), among the counts of up to nine credits at the same price.
void ExpectFooterCredits(const std::string &png, const std::string &counted) {
  constexpr int kFooterEm = 16;
  const char kFooterFont[] = "data/graphics/font/0000";
  const picture_check::Rect kFooterEnd = {950, 1860, 100, 45};
  picture_check::Picture picture;
  std::string error, shown;
  ASSERT_TRUE(picture_check::ReadPng(png, &picture, &error)) << error;
  const std::string price = counted.substr(counted.find('/'));
  std::vector<std::string> counts;
  for (int credits = 0; credits <= 9; ++credits) counts.push_back("(" + std::to_string(credits) + price);
  ASSERT_TRUE(picture_check::ReadPrintedText(picture, kFooterEnd, kFooterFont, kFooterEm, counts, &shown,
                                             &error))
      << error;
  EXPECT_EQ(shown, counted) << png << ": the footer's credits";
}

// The player-data screen draws its code line as its markup says: the
// partner's name "DEMO" in black letters, four letters wide, not the tags
// as letters of the plain print's white.
void ExpectCodeLineMarkupDrawn(const std::string &png) {
  picture_check::Picture picture;
  picture_check::Layout layout;
  picture_check::Rect code;
  std::string error;
  ASSERT_NO_FATAL_FAILURE(ReadShot(png, &picture, &layout));
  ASSERT_TRUE(picture_check::FindRegion(layout, "entry_02_id/code_usr", &code, &error)) << error;
  constexpr int kInkTolerance = 48, kLetterSize = 48;
  int dark = 0, left = picture.width, right = -1;
  for (int y = code.y; y < code.y + code.height + kLetterSize / 2; ++y)
    for (int x = code.x - kLetterSize / 2; x < code.x + code.width + kLetterSize / 2; ++x) {
      if (picture_check::Coverage(picture, {x, y, 1, 1}, app_test::kBlack, kInkTolerance) != 0) continue;
      ++dark;
      left = std::min(left, x);
      right = std::max(right, x);
    }
  EXPECT_GT(dark, 400) << png << ": the name in its markup's black";
  EXPECT_LT(right - left, 4 * kLetterSize) << png << ": four letters, no tags";
}

// The first payment plate's title and price, in front of the plate: each
// line's band differs from a strip of the plate beside it where no text
// lies (the plate's gradient changes little over those rows).
void ExpectFirstPlateLetters(const std::string &png) {
  constexpr int kLineHeight = 30, kStripHeight = 8;
  struct Line {
    const char *region;
    int strip_from_band;  // where the empty strip starts, from the band's top
  };
  const Line lines[] = {{"tessum_credit/fuda_01_usr/text_title_usr", kLineHeight + 5},
                        {"tessum_credit/fuda_01_usr/credit_usr", -kStripHeight - 7}};
  picture_check::Picture picture;
  picture_check::Layout layout;
  std::string error;
  ASSERT_NO_FATAL_FAILURE(ReadShot(png, &picture, &layout));
  picture_check::Rect plates;
  ASSERT_TRUE(app_test::FirstPanelPlatesOrigin(layout, &plates, &error)) << error;
  for (const Line &line : lines) {
    picture_check::Rect rect;
    ASSERT_TRUE(picture_check::FindRegion(layout, line.region, &rect, &error)) << error;
    // The lines are centred on their boxes' tops.
    const picture_check::Rect band = {plates.x + rect.x, plates.y + rect.y - kLineHeight / 2, rect.width, kLineHeight};
    const picture_check::Rect strip = {band.x, band.y + line.strip_from_band, band.width, kStripHeight};
    const uint32_t plate = picture_check::MeanColour(picture, strip);
    EXPECT_GT(picture_check::Coverage(picture, band, plate, 40), 0.05) << png << ": " << line.region;
  }
}

// The information panel's names stand in the middles of their boxes, on
// the panel's dark ground: the title clear of the mini jackets left of it,
// the effector and the illustrator above the grid. Each text's ink lies
// in both halves of its box, across and down.
void ExpectPanelNamesInTheirBoxes(const std::string &png) {
  constexpr int kInkTolerance = 8;
  constexpr double kInk = 0.01;
  picture_check::Picture picture;
  picture_check::Layout layout;
  std::string error;
  ASSERT_NO_FATAL_FAILURE(ReadShot(png, &picture, &layout));
  for (const char *name : {"title_selected_usr", "artist_selected_usr", "effect_usr", "illust_usr"}) {
    picture_check::Rect box;
    ASSERT_TRUE(picture_check::FindRegion(layout, std::string("ms_sel/ms_sel_usr/") + name, &box, &error)) << error;
    for (const std::string &half : picture_check::InklessHalves(picture, box, app_test::kBlack, kInkTolerance, kInk))
      ADD_FAILURE() << png << ": " << name << ": no ink in its box's " << half << " half";
  }
}

// Nothing the screens over the menus' backdrop draw is plain white wider
// than a text's strokes: such an area is a backdrop or a picture gone
// glaring, under which the texts are lost.
void ExpectNoPlainWhite(const std::vector<std::string> &pngs) {
  constexpr int kSide = 48, kTolerance = 8;
  for (const std::string &png : pngs) {
    picture_check::Picture picture;
    std::string error;
    ASSERT_TRUE(picture_check::ReadPng(png, &picture, &error)) << error;
    picture_check::Rect white;
    if (picture_check::FindSolidSquare(picture, app_test::kWhite, kTolerance, kSide, &white))
      ADD_FAILURE() << png << ": plain white at " << white.x << "," << white.y;
  }
}

// The panel's clear mark and grade show their words, whose letters stand
// taller than the 16 pixels a picture's name label has at most: rows of
// the region that hold light letter pixels.
void ExpectMarksAsWords(const std::string &png, const std::vector<std::string> &regions) {
  constexpr int kNameLabelHeight = 16, kLetterTolerance = 55;
  picture_check::Picture picture;
  picture_check::Layout layout;
  std::string error;
  ASSERT_NO_FATAL_FAILURE(ReadShot(png, &picture, &layout));
  for (const std::string &region : regions) {
    picture_check::Rect box;
    ASSERT_TRUE(picture_check::FindRegion(layout, region, &box, &error)) << error;
    int lettered = 0;
    for (int y = box.y; y < box.y + box.height; ++y)
      lettered += picture_check::Coverage(picture, {box.x, y, box.width, 1}, app_test::kWhite, kLetterTolerance) < 1;
    EXPECT_GT(lettered, kNameLabelHeight) << png << ": " << region << ": letters " << lettered << " rows high";
  }
}

// The footer's guide buttons a screen shows, each at its place of the
// bottom bar, saying which control it stands for: read at the size its
// picture's word is drawn, among the words of all of them.
struct FooterButton {
  const char *place, *image, *word;
};
constexpr FooterButton kFooterStart = {"_btm_tarsyl/_sel_start_usr", "button_start", "START"};
constexpr FooterButton kFooterLeft = {"_btm_tarsyl/_sel_level_sel_usr", "button_left", "LEFT"};
constexpr FooterButton kFooterRight = {"_btm_tarsyl/_sel_ms_sel_usr", "button_right", "RIGHT"};
constexpr FooterButton kFooterKnobs = {"_btm_tarsyl/_sel_vol_start_usr", "button_knobs", "VOL-L  VOL-R"};

void ExpectFooterButtons(const std::string &png, const std::vector<FooterButton> &buttons) {
  constexpr int kEdge = 4;
  const std::vector<std::string> words = {"START", "SKIP", "LEFT", "RIGHT", "VOL-L  VOL-R"};
  picture_check::Picture picture;
  picture_check::Layout layout;
  std::string error;
  ASSERT_NO_FATAL_FAILURE(ReadShot(png, &picture, &layout));
  for (const FooterButton &button : buttons) {
    picture_check::Rect box;
    ASSERT_TRUE(picture_check::FindRegion(layout, button.place, &box, &error)) << error;
    const picture_check::Rect band = {box.x - kEdge, box.y - kEdge, box.width + 2 * kEdge, box.height + 2 * kEdge};
    std::string shown;
    ASSERT_TRUE(picture_check::ReadCaptionWord(picture, layout, button.image, band, words,
                                               picture_check::Options().font, &shown, &error))
        << error;
    EXPECT_EQ(shown, button.word) << png << ": " << button.place;
  }
}

// Under the knobs' pair a side shows the icon of what its knob does: the
// guides' first row, where the screen's turn that way changes its choice.
struct KnobIcon {
  const char *place, *icon;
};
constexpr KnobIcon kLeftKnobIcon = {"_sel_volonly/tx_l", "select_08_i_eab"};
constexpr KnobIcon kRightKnobIcon = {"_sel_volonly/tx_r", "select_07_i_eab"};

void ExpectKnobIcons(const std::string &png, const std::vector<KnobIcon> &icons) {
  picture_check::Picture picture;
  picture_check::Layout layout;
  std::string error;
  ASSERT_NO_FATAL_FAILURE(ReadShot(png, &picture, &layout));
  picture_check::Rect pair;
  ASSERT_TRUE(picture_check::FindRegion(layout, kFooterKnobs.place, &pair, &error)) << error;
  picture_check::Options options;
  options.origin_x = pair.x;
  options.origin_y = pair.y;
  std::vector<picture_check::Check> checks;
  for (const KnobIcon &icon : icons) {
    uint32_t mean = 0;
    ASSERT_TRUE(picture_check::NamedImageMean(layout, icon.icon, options.font, &mean, &error)) << error;
    checks.push_back(app_test::DrawnAsMade(icon.place));
    checks.back().colour = mean;
  }
  for (const std::string &failure : picture_check::CheckRegions(picture, layout, checks, options))
    ADD_FAILURE() << png << ": " << failure;
}

// The road's pictures, for the README's strip, when KZM_ROAD_PICTURES
// names a folder.
void KeepRoadPictures(const std::vector<std::string> &pictures) {
  const char *folder = std::getenv("KZM_ROAD_PICTURES");
  if (folder == nullptr || *folder == '\0') return;
  std::filesystem::create_directories(folder);
  for (const std::string &picture : pictures)
    std::filesystem::copy_file(picture, std::string(folder) + "/" + picture,
                               std::filesystem::copy_options::overwrite_existing);
}

// The processes of a credit the main flow ran, from the card entry's end
// on: every stage's music select, play and result, then the total result
// and the card out.
std::vector<std::string> CreditProcesses(int stages) {
  std::vector<std::string> lines = {"Flow: 2: 21 returned"};
  for (int stage = 0; stage < stages; ++stage) {
    lines.insert(lines.end(), {"-> 17", "MusicSelect: hand-over mid", "CGameScene: stage " + std::to_string(stage) + ":",
                               "Flow: 2: 18 returned 0 -> 15", "CResultScene::OnLoaded"});
    lines.push_back(stage + 1 < stages ? "Flow: 2: 15 returned 0 -> 17" : "Flow: 2: 15 returned 0 -> 5");
  }
  lines.insert(lines.end(), {"Flow: 5: -1 returned 0 -> 16", "Flow: 5: 16 returned 0 -> 33"});
  return lines;
}

// The best score the music select's panel reads for the demo's first
// chart, -1 before the records are there.
int64_t ShownBest() {
  CMusicRecordGameData *records = GetMusicRecordGameData();
  const MusicRecordData *record = records ? records->GetRecord(101, 0) : nullptr;
  return record ? static_cast<int64_t>(record->score) : -1;
}

// The first result's line.
std::string FirstResult(const std::string &log) {
  const size_t at = log.find("CResultScene::OnLoaded");
  return at == std::string::npos ? "" : log.substr(at, log.find('\n', at) - at);
}

constexpr int kStandardStages = 3;
constexpr int64_t kPerfectScore = 10000000;
// The information panel's place of the score's ten-millions digit.
const char kBestDigit[] = "ms_sel/ms_sel_usr/data_usr/score_1_usr";
// Past the requests' 30 s time-out; then the connection is dropped, so that
// no answer ever comes.
constexpr int kSilentMs = 35000;
// A request queued or on its way.
constexpr int32_t kRequestRunning = 1;

// The identified player walks every stage of the standard mode: each
// stage's play, result and track save under the name the partner board
// gave, the total result, the card out's save and the game over, back to
// the attract loop; the server keeps the stages' results. The screens
// draw their markup texts as markup, the music select's panel its names
// in the middles of their boxes, the footer's guide buttons the controls
// they stand for, and a jacket without its music is warned of once. The same player's second road finds the best kept on
// the music select's panel, its clear mark and grade in words.
TEST_F(RoadRunTest, AnIdentifiedPlayerWalksEveryStageAndTheStagesAreKept) {
  std::filesystem::remove(FiguresPath("pictured"));
  Boot(true);
  Road first;
  int64_t bestOnFirstSelect = -2;
  first.watch = [&](const std::string &log) {
    if (bestOnFirstSelect == -2 && log.find("MusicSelect: browsing") != std::string::npos)
      bestOnFirstSelect = ShownBest();
  };
  const std::string log = Walk(first);
  std::vector<std::string> inOrder = {"CTitleSceneQuarne: start: card entry follows",
                                      "Flow: 2: 4 returned 2147483647 -> 21"};
  for (const std::string &line : CreditProcesses(kStandardStages)) inOrder.push_back(line);
  inOrder.insert(inOrder.end(), {"CCardOutScene: the save was answered", "Flow: 5: 33 returned 0 -> 9",
                                 "Flow: 5: 9 returned 0 -> 2147483647", "Flow: 2: 5 returned 0 -> 4"});
  app_test::ExpectLoggedInOrder(log, inOrder);
  EXPECT_NE(log.find("Flow: 2: 21 returned 0 -> 8"), std::string::npos) << "the card entry went on to the caution";
  EXPECT_EQ(Count(log, "CGameScene: stage "), kStandardStages);
  EXPECT_EQ(Count(log, "CResultScene: music save queued"), kStandardStages);
  EXPECT_EQ(Count(log, "-> 36"), 0) << "the player said no to the tutorial";
  EXPECT_EQ(Count(log, "StubScene: process "), 0) << "every screen of the road is the real one";
  EXPECT_LE(bestOnFirstSelect, 0) << "no best before the first play";
  EXPECT_NE(log.find("CResultScene::OnLoaded mid101 score 10000000 grade 10 clear mark"), std::string::npos);
  EXPECT_NE(FirstResult(log).find(" best 0"), std::string::npos) << "no best before the first play";
  std::vector<std::string> methods = ReceivedMethods();
  ExpectSubsequence(methods, {"qn5_common", "qn5_load", "qn5_load_m", "qn5_save_m", "qn5_save_m", "qn5_save_m",
                              "qn5_save"});
  EXPECT_EQ(std::count(methods.begin(), methods.end(), "qn5_save_m"), kStandardStages);
  EXPECT_EQ(std::count(methods.begin(), methods.end(), "qn5_save"), 1);
  for (const char *name : kAnsweredInPlace)
    EXPECT_EQ(std::count(methods.begin(), methods.end(), name), 0) << name << " reached the server";
  EXPECT_EQ(std::count(g_roadEvents.begin(), g_roadEvents.end(), "/coin/jrm_game_s_light"), 1);
  const std::vector<RoadStage> stages = PlayedStages(log);
  ASSERT_EQ(stages.size(), static_cast<size_t>(kStandardStages));
  ExpectChartRecordsOf(StoredRecords("music"), stages);
  EXPECT_EQ(StoredPlays(), 1);
  EXPECT_EQ(TrackSaveNames(walker_->Server().RequestLog(), 0), std::vector<std::string>(kStandardStages, "DEMO"))
      << "the partner board's name for the player";
  ExpectJacketWarningsOnce(log);
  ASSERT_EQ(pictures_.size(), kRoadPictures.size());
  ExpectCodeLineMarkupDrawn("2b-player-data.png");
  ExpectPictureParts("3-mode-select.png", {app_test::Lit("mode_select/panel_01_usr", app_test::kModePanelLit)});
  ExpectFirstPlateLetters("3-mode-select.png");
  ExpectFooterButtons("3-mode-select.png", {kFooterStart, kFooterLeft, kFooterKnobs});
  ExpectKnobIcons("3-mode-select.png", {kLeftKnobIcon});
  for (const char *png : {"8a-continue.png", "8-card-out.png"}) {
    ExpectFooterButtons(png, {kFooterLeft, kFooterRight, kFooterKnobs});
    ExpectKnobIcons(png, {kLeftKnobIcon, kRightKnobIcon});
  }
  // No best yet: the score's ten-millions digit stays empty.
  ExpectPictureParts("4-music-select.png", {app_test::Differing(kBestDigit, app_test::kBlack, 0, 0.05)});
  ExpectPanelNamesInTheirBoxes("4-music-select.png");
  ExpectPictureParts("9-game-over.png", {app_test::DrawnAsMade("game_over_all/go_floor_pic")});
  ExpectResultFigures("6-result.png", stages[0].score, FirstTrackTallies(walker_->Server().RequestLog()));
  ExpectSideCardInItsPlace("6-result.png");
  ExpectNoPlainWhite({"2-card-entry.png", "2b-player-data.png", "3-mode-select.png", "6-result.png",
                      "7-total-result.png", "8a-continue.png", "8-card-out.png"});
  // The coins' credits, then what the credit's price left.
  for (const char *png : {"1-title.png", "2-card-entry.png", "4-music-select.png"})
    ExpectFooterCredits(png, credits_at_[png]);
  // This road drawn only where it is pictured, against the road drawn whole.
  if (!HasFailure()) WriteRoadFigures("pictured", FiguresOf(log));

  // The same player's second road: the music select's panel shows the
  // best the first kept, digits drawn.
  Road second;
  int64_t bestOnSecondSelect = -2;
  second.watch = [&](const std::string &log) {
    if (bestOnSecondSelect == -2 && log.find("MusicSelect: browsing") != std::string::npos)
      bestOnSecondSelect = ShownBest();
  };
  const std::string again = Walk(second, {{"MusicSelect: browsing", 60, "4b-music-select-again.png"}});
  EXPECT_EQ(bestOnSecondSelect, kPerfectScore);
  EXPECT_EQ(TrackSaveNames(walker_->Server().RequestLog(), walker_->RequestsBefore()),
            std::vector<std::string>(kStandardStages, "DEMO"));
  ExpectJacketWarningsOnce(again);
  ExpectPictureParts("4b-music-select-again.png", {app_test::Differing(kBestDigit, app_test::kBlack, 0.3, 1)});
  ExpectMarksAsWords("4b-music-select-again.png",
                     {"ms_sel/ms_sel_usr/data_usr/medal_usr", "ms_sel/ms_sel_usr/data_usr/grade_usr"});
  ExpectFooterCredits("4b-music-select-again.png", credits_at_["4b-music-select-again.png"]);
  KeepRoadPictures(pictures_);
}

// The road drawn whole: the identified road once more, on a boot of its
// own in a fresh folder with a fresh server, drawing every frame, at the
// smallest scale the device draws at: what is drawn, not how finely, is
// what may change the road, and a sixteenth of the pixels spares the
// software rasterizer most of its work.
TEST_F(RoadRunTest, TheIdentifiedRoadDrawnWholeLeavesItsFigures) {
  std::filesystem::remove(FiguresPath("whole"));
  walker_->Config().draw_pictured_only = false;
  walker_->Config().render_scale = 0.25f;
  Boot(true);
  const std::string log = Walk(Road{});
  ASSERT_EQ(pictures_.size(), kRoadPictures.size());
  ExpectPictureParts("3-mode-select.png", {app_test::Lit("mode_select/panel_01_usr", app_test::kModePanelLit)});
  ExpectPictureParts("9-game-over.png", {app_test::DrawnAsMade("game_over_all/go_floor_pic")});
  ASSERT_FALSE(HasFailure());
  WriteRoadFigures("whole", FiguresOf(log));
}

// The drawing left out changes nothing the road goes by: drawn only where
// it is pictured and drawn whole, its processes, the player's requests and
// the records kept are the same, and so are its pictures, which passed the
// same checks. A road's frames and the attract loop's requests go by the
// clock as well (the boot's waits, the loads, the loop's timers), which a
// frame drawn whole takes more of: they are told, not compared.
TEST(RoadFiguresTest, ARoadDrawnOnlyWhereItIsPicturedGoesAsOneDrawnWhole) {
  const RoadFigures pictured = ReadRoadFigures("pictured"), whole = ReadRoadFigures("whole");
  RecordProperty("frames_pictured_only", pictured.frames);
  RecordProperty("frames_drawn_whole", whole.frames);
  EXPECT_FALSE(pictured.processes.empty());
  EXPECT_EQ(pictured.processes, whole.processes);
  EXPECT_EQ(pictured.methods, whole.methods);
  EXPECT_EQ(pictured.records, whole.records);
  EXPECT_EQ(pictured.pictures, whole.pictures);
}

// The chart a player's load leaves under the music select's cursor: the
// demo's Dense, whose fourth chart the music database prices and the
// shop's common data puts under the catalog's unlock, with blocks enough;
// the open chart below it.
constexpr int32_t kSaleMusic = 104, kSaleDifficulty = 3;
const char kSaleCommon[] =
    "<answer method=\"qn5_common\" body=\"{&quot;code&quot;:0,&quot;data&quot;:{&quot;music_limited&quot;:"
    "{&quot;info&quot;:[{&quot;music_id&quot;:104,&quot;music_type&quot;:3,&quot;limited&quot;:2}]}}}\" times=\"0\"/>";
const char kSaleLoad[] =
    "<answer method=\"qn5_load\" body=\"{&quot;code&quot;:0,&quot;data&quot;:{&quot;result&quot;:0,"
    "&quot;play_count&quot;:3,&quot;gamecoin_block&quot;:20000,&quot;last_music_id&quot;:104,"
    "&quot;last_music_type&quot;:3}}\"/>";
const char kSaleRefused[] =
    "<answer method=\"qn5_buy\" body=\"{&quot;code&quot;:0,&quot;data&quot;:{&quot;result&quot;:1,"
    "&quot;gamecoin_block&quot;:5}}\"/>";
constexpr int32_t kMusicSelectProcess = 17;

// What a purchase may change: the blocks held, the catalog record's state
// and its items' ownership, and the chart's lock word.
struct SaleHoldings {
  uint32_t blocks = 0;
  int32_t state = -1;
  std::vector<int32_t> ownership;
  uint32_t lock = 0;
  bool operator==(const SaleHoldings &) const = default;
};

SaleHoldings TakeSaleHoldings() {
  SaleHoldings h;
  h.blocks = GetPlayerBlocks();
  if (const CatalogEntry *entry = FindCatalogEntryWithChart(kSaleMusic, kSaleDifficulty)) {
    h.state = entry->state;
    for (const CatalogItem &item : entry->items) h.ownership.push_back(item.ownership);
  }
  if (const MusicRecordData *record = GetMusicRecordGameData()->GetRecord(kSaleMusic, kSaleDifficulty))
    h.lock = record->status_word;
  return h;
}

// The first music select of a road buys the chart under its cursor, which
// the server refuses, and is then left to its countdown: from the scene's
// attach to its hand-over the walker gives no input. START (again, until
// the countdown's first seconds let it through) offers the chart, a left
// turn says yes and START buys; the failure animation is looked for every
// time the road is looked at until the scene tells the player; then the
// countdown is run out.
class PurchaseStep {
 public:
  bool Holds(const std::string &log) const {
    return log.find("CMusicSelectScene::OnAttach") != std::string::npos &&
           log.find("MusicSelect: hand-over") == std::string::npos;
  }
  void Watch(const std::string &log) {
    if (!Holds(log)) return;
    ++calls_;
    switch (step_) {
      case kOffer:
        if (log.find("offered for sale") != std::string::npos) {
          before = TakeSaleHoldings();
          step_ = kYes;
          at_ = calls_;
        } else if (log.find("MusicSelect: browsing") != std::string::npos && calls_ % 4 == 0) {
          Script("0 button 3 down\n1 button 3 up\n");
        }
        return;
      case kYes:
        if (calls_ - at_ == 8) Script("0 knob 0 412\n");
        if (calls_ - at_ < 16) return;
        Script("0 button 3 down\n1 button 3 up\n");
        step_ = kAnswer;
        return;
      case kAnswer:
        failureShown = failureShown || FailureShown();
        if (log.find("not bought") == std::string::npos) return;
        after = TakeSaleHoldings();
        GetMenuFrame()->SetRemaining(1);
        step_ = kTimeUp;
        return;
      default:
        return;
    }
  }

  SaleHoldings before, after;
  bool failureShown = false;

 private:
  enum Step { kOffer, kYes, kAnswer, kTimeUp };
  static void Script(const std::string &lines) { EXPECT_EQ(pwio_host_script_add(lines.c_str()), PWIO_OK); }
  static bool FailureShown() {
    const auto *scene = dynamic_cast<const CMusicSelectScene *>(GetApp()->GetDispatcher()->Find(kMusicSelectProcess));
    const MusicSelectComponent::CMusicSelectInput *window = scene ? scene->GetPurchaseWindow() : nullptr;
    TL2D::CLayer *connect = window ? window->GetLayer(2) : nullptr;
    return connect && connect->IsVisible() && connect->IsPastLabel("out") && !window->IsSuccessShown();
  }

  Step step_ = kOffer;
  int calls_ = 0, at_ = 0;
};

// The roads that go wrong, each keeping what was stored, a test and a boot
// a road (so that they run side by side), but the road after the silence,
// which loads what the silent road kept.

// The server refuses the player's save with a canned error (the card out
// tells the player and still ends, the track saves before it were kept, no
// player record is), and, on the road's first music select, the server
// refuses the purchase of the chart the load left under the cursor (one
// request; the failure animation shows, the blocks, the record and the
// lock stay, and the countdown's end still decides the open chart below
// and hands it over).
TEST_F(RoadRunTest, ARefusedSaveAndARefusedPurchaseKeepWhatWasStored) {
  Boot(false);
  LoadAnswersBefore(std::string("<answer method=\"qn5_save\" code=\"102\" message=\"refused\" times=\"0\"/>") +
                    kSaleCommon + kSaleLoad + kSaleRefused);
  PurchaseStep purchase;
  Road buying;
  buying.hold = [&](const std::string &log) { return purchase.Holds(log); };
  buying.watch = [&](const std::string &log) { purchase.Watch(log); };
  const std::string refused = Walk(buying);
  const std::vector<std::string> bought = ReceivedMethods();
  EXPECT_EQ(std::count(bought.begin(), bought.end(), "qn5_buy"), 1);
  EXPECT_TRUE(purchase.failureShown) << "the purchase failure animation did not play";
  EXPECT_TRUE(purchase.after == purchase.before) << "the refused purchase changed the blocks, the record or the lock";
  EXPECT_EQ(purchase.before.blocks, 20000u);
  EXPECT_NE(purchase.before.state, -1) << "the chart has no catalog record";
  app_test::ExpectLoggedInOrder(refused, {"mid104-3 offered for sale", "the purchase was refused",
                                          "mid104-3 not bought", "mid104-3 offered for sale",
                                          "option panel on mid104-2", "MusicSelect: hand-over mid104-2"});
  app_test::ExpectLoggedInOrder(refused, CreditProcesses(kStandardStages));
  app_test::ExpectLoggedInOrder(refused, {"Flow: 5: 16 returned 0 -> 33", "CCardOutScene: the save failed",
                                          "Flow: 5: 33 returned 0 -> 9", "Flow: 5: 9 returned 0 -> 2147483647",
                                          "Flow: 2: 5 returned 0 -> 4"});
  ExpectSubsequence(ReceivedMethods(), {"qn5_load", "qn5_save_m", "qn5_save_m", "qn5_save_m", "qn5_save"});
  EXPECT_TRUE(StoredRecords("player").empty());
  ExpectChartRecordsOf(StoredRecords("music"), PlayedStages(refused));
}

// The server falls silent from the last stage's play on, past the request
// time-outs (the play ends as ever, the track save and the card out's save
// fail, the card out tells the player, nothing stored changes); once it
// answers again the same player's next card is loaded (its music select
// and first result show the best kept before) and saved.
TEST_F(RoadRunTest, ASilentServerKeepsWhatWasStoredAndTheNextCardLoadsIt) {
  Boot(false);
  Road silent;
  bool quiet = false;
  silent.watch = [&](const std::string &log) {
    if (quiet || Count(log, "CGameScene::DataLoad") < kStandardStages) return;
    quiet = true;
    std::string rows;
    for (const char *method : {"qn5_common", "qn5_hiscore", "qn5_load", "qn5_load_m", "qn5_save", "qn5_save_m"})
      rows += std::string("<answer method=\"") + method + "\" delay_ms=\"" + std::to_string(kSilentMs) +
              "\" close=\"1\" times=\"0\"/>";
    LoadAnswersBefore(rows);
  };
  const std::string silence = Walk(silent);
  ASSERT_TRUE(quiet);
  // The card out gives up on its save after a minute of frames, which run
  // faster here than the request's time-out: the server stays silent until
  // the save's request has timed out too, so that no late answer keeps it.
  RunFramesUntil([] { return OvmServ::GetSaveState() != kRequestRunning; });
  app_test::ExpectLoggedInOrder(silence, CreditProcesses(kStandardStages));
  app_test::ExpectLoggedInOrder(silence, {"CGameScene: stage 2:", "Flow: 5: 16 returned 0 -> 33",
                                          "CCardOutScene: the save failed", "Flow: 5: 33 returned 0 -> 9",
                                          "Flow: 2: 5 returned 0 -> 4"});
  EXPECT_TRUE(StoredRecords("player").empty());
  // The two track saves before the silence were kept, the last was not.
  const std::vector<RoadStage> silentStages = PlayedStages(silence);
  ASSERT_EQ(silentStages.size(), static_cast<size_t>(kStandardStages));
  std::vector<RoadStage> kept(silentStages.begin(), silentStages.end() - 1);
  ExpectChartRecordsOf(StoredRecords("music"), kept);

  LoadAnswersBefore("");
  Road again;
  int64_t bestOnSelect = -2;
  again.watch = [&](const std::string &log) {
    if (bestOnSelect == -2 && log.find("MusicSelect: browsing") != std::string::npos) bestOnSelect = ShownBest();
  };
  const std::string back = Walk(again);
  EXPECT_EQ(bestOnSelect, kept[0].score) << "the load brought the silent road's best";
  EXPECT_NE(FirstResult(back).find(" best " + std::to_string(kept[0].score)), std::string::npos)
      << "the first result shows the silent road's best";
  app_test::ExpectLoggedInOrder(back, CreditProcesses(kStandardStages));
  app_test::ExpectLoggedInOrder(back, {"CCardOutScene: the save was answered", "Flow: 2: 5 returned 0 -> 4"});
  ExpectSubsequence(ReceivedMethods(), {"qn5_load", "qn5_load_m", "qn5_save_m", "qn5_save_m", "qn5_save_m",
                                        "qn5_save"});
  EXPECT_EQ(TrackSaveNames(walker_->Server().RequestLog(), walker_->RequestsBefore()),
            std::vector<std::string>(kStandardStages, "DEMO"));
  EXPECT_EQ(StoredPlays(), 1);
  for (const RoadStage &stage : PlayedStages(back)) kept.push_back(stage);
  ExpectChartRecordsOf(StoredRecords("music"), kept);
}

// A guest, who plays the buttons alone and misses every laser and FX hold,
// sends no load and no save, and nothing is stored.
TEST_F(RoadRunTest, AGuestsMissedRoadSendsNoLoadOrSave) {
  Boot(false);
  Road guest;
  guest.identified = false;
  HoldAutoPlay(kAutoPlayButtons);
  const std::string guestLog = Walk(guest);
  HoldAutoPlay(kAutoPlayAll);
  app_test::ExpectLoggedInOrder(guestLog, CreditProcesses(kStandardStages));
  // A missed stage of this level is forgiven: the credit still plays
  // every stage, and each result is the missed play's.
  const std::vector<RoadStage> missed = PlayedStages(guestLog);
  ASSERT_EQ(missed.size(), static_cast<size_t>(kStandardStages));
  for (const RoadStage &stage : missed) {
    EXPECT_GT(stage.errors, 0) << "mid" << stage.music_id;
    EXPECT_LT(stage.score, kPerfectScore) << "mid" << stage.music_id;
  }
  EXPECT_NE(FirstResult(guestLog).find("score " + std::to_string(missed[0].score) + " "), std::string::npos)
      << "the result shows the missed play's score";
  app_test::ExpectLoggedInOrder(guestLog, {"CResultScene: music save not sent for a guest",
                                           "Flow: 5: 33 returned 0 -> 9", "Flow: 5: 9 returned 0 -> 2147483647"});
  for (const std::string &method : ReceivedMethods()) EXPECT_FALSE(IsPlayerRequest(method)) << method;
  EXPECT_EQ(StoredPlays(), 0);
  EXPECT_TRUE(StoredRecords("music").empty());
}

}  // namespace
