// The game-server request machine as the game data store meets it, until
// the requests themselves are built: requests are answered from a script
// (request kind -> answer document, or failure). An unscripted request is
// not queued: its Start answers false and its status reads 0xffff. Answers
// go into the data objects only through the answer handlers, in the order
// the real handlers use.
#ifndef NETWORK_STANDIN_OVM_SERV_H
#define NETWORK_STANDIN_OVM_SERV_H

#include <cstdint>
#include <string>
#include <vector>

#include <vector>

#include "gamedata-buy.h"
#include "gamedata-report-records.h"
#include "gamedata-skill.h"
#include "kzm-property.h"

// The test-menu entries the cabinet state report carries: one more at
// every entry of the MAIN MENU.
void CountTestModeEntry();
int32_t GetTestModeEntryCount();

class OvmServ {
 public:
  static constexpr int32_t kRequestCommon = 6;
  // The play-start request's key in the script (the stand-in's own number).
  static constexpr int32_t kRequestPlayStart = 3;
  static constexpr int32_t kRequestHiscore = 8;
  static constexpr int32_t kRequestBuy = 10;
  static constexpr int32_t kRequestSavePolicyBreak = 16;
  static constexpr int32_t kRequestPrint = 23;
  static constexpr int32_t kRequestPrintHistory = 24;

  // One step: the queued request, if any, gets its scripted answer.
  static void Update();
  static bool StartCommon();
  static int32_t GetCommonState();
  static bool StartPlayStart();
  static int32_t GetPlayStartState();
  // The high-score request (its body only "ver@" "0").
  static bool StartHiscore();
  static int32_t GetHiscoreState();
  // The purchase request: the record is kept as sent (GetLastBuyRecord);
  // the answer's "result", "gamecoin_packet" and "gamecoin_block" become
  // GetBuyResult's answer. Null before the first answer.
  static bool StartBuy(const BuyRecord *record);
  static int32_t GetBuyState();
  static const BuyAnswer *GetBuyResult();
  static bool OnBuyAnswer(property_node answer);
  static const BuyRecord *GetLastBuyRecord();
  // The policy-break save: values {event id, energy} are kept as sent
  // (GetLastSavePolicyBreakRecord); the answer's "result" and "after" become
  // GetSavePolicyBreakResult's {result, after}. Null before an answer.
  static bool StartSavePolicyBreak(const int32_t values[2]);
  static int32_t GetSavePolicyBreakState();
  static const int32_t *GetSavePolicyBreakResult();
  static const int32_t *GetLastSavePolicyBreakRecord();
  static bool OnSavePolicyBreakAnswer(property_node answer);
  // The common answer: the common data is reset and reads the node, then
  // the music database takes the day's overrides from it, and the appeal
  // cards, the skill courses, the extend entries, the festival and the
  // generated-music tracks are reset and read; last the bonus and rank setting lines apply
  // through the installed appliers.
  static bool OnCommonAnswer(property_node answer);
  // The music-record answer: the music records and the generated-music
  // records are reset, then each reads the node.
  static bool OnLoadMusicAnswer(property_node answer);
  // The player-load answer: the profile is reset and reads the node; only
  // for a full profile (result 0) the play settings and items follow, the
  // creator items and the skill results (without a reset), the story
  // (reset first), the floor-infection events (reset, and read only
  // outside the tournament operation), then the parameter lists and the
  // generated-music tracks, each reset first, the battle members from
  // what was read, and last the policy-break events (reset first).
  static bool OnLoadAnswer(property_node answer);
  // The high-score answer: the high scores are reset and read the node.
  static bool OnHiscoreAnswer(property_node answer);
  // The rival-load answer: the rivals are reset and read the node.
  static bool OnLoadRivalAnswer(property_node answer);
  // The save request's body below request: identity, then the profile,
  // play settings, items, changed parameter lists and stages, the printed
  // cards and the start option. False without an entered player (nothing
  // is written) or when a node cannot be made.
  static bool FillSaveRequest(property doc, property_node request);
  // What the play-event request carries of a credit, as the card-out flow
  // fills it.
  struct PlayInfoRecord {
    char card_number[44];
    int32_t play_id;
    int32_t campaign_id;
    int32_t campaign_count;
    int32_t emoney;  // its low byte says the credit was paid with e-money
    int32_t online_num, local_num, start_option, print_num;
    char location_id[9];  // the shop's location id as the online client gave it
  };
  // The play-event request's body below request: the credit's record, then
  // the player's ranking values. False when a node cannot be made.
  static bool FillPlayInfoRequest(property doc, property_node request, const PlayInfoRecord &record);
  // Where the start option of the play comes from (the game helpers'
  // GetPlayStartOption); the shell installs it, null sends 0.
  static void SetStartOptionSource(int32_t (*source)());
  // The identity the save request carries, as the card entry gave it.
  static void SetPlayerIdentity(const char *refid, uint32_t player_id);
  // The play-start answer: its "play_id" goes to the installed receiver.
  static bool OnPlayStartAnswer(property_node answer);
  // Who keeps the play id (the game helpers' SetPlayId); the shell installs
  // it, null drops the id.
  static void SetPlayIdReceiver(void (*receiver)(int32_t play_id));
  // What applies the server's setting lines at the end of a common answer
  // (the game helpers' ApplyBonusSettings and ApplyRankSettings); the shell
  // installs them, null applies nothing.
  static void SetSettingLineAppliers(void (*bonus)(), void (*rank)());

  // ---- Play reports and event saves ----
  // The queue's kinds of the requests below.
  static constexpr int32_t kRequestSaveMusic = 5;
  static constexpr int32_t kRequestSaveCourse = 17;
  static constexpr int32_t kRequestPlayEnd = 19;
  static constexpr int32_t kRequestSerialCode = 20;
  static constexpr int32_t kRequestSaveFloorInfection = 21;
  // The save-music, play-end and course-save requests are queued unless
  // the script says their kind fails; their documents are recorded, their
  // answers are not read.
  static bool StartSaveMusic(const TrackResultRecord &record);
  static bool StartPlayEnd(const PlayEndRecord &record);
  static bool StartSaveCourse(const SkillCourseSaveRecord &record);
  // The floor-infection save is recorded and answered from the script like
  // the other scripted requests; its answer's {result, after} is kept.
  static bool StartSaveFloorInfection(int32_t event_id, int32_t energy);
  static int32_t GetSaveFloorInfectionState();
  static void GetSaveFloorInfectionResult(int32_t *result, int32_t *after);
  static bool OnSaveFloorInfectionAnswer(property_node answer);
  // The lounge request ("qn5_lounge"): the server's current matching
  // target musics. Its answer's "interval" (seconds) and "music_id" nodes
  // (at most "count" of them when given) become GetLoungeResult's answer.
  static constexpr int32_t kRequestLounge = 14;
  struct LoungeAnswer {
    int32_t interval_seconds = 0;
    std::vector<int32_t> music_ids;
  };
  static bool StartLounge();
  static int32_t GetLoungeState();
  static const LoungeAnswer &GetLoungeResult();
  static bool OnLoungeAnswer(property_node answer);
  // The serial-code answer: the serial code is reset and reads the node.
  static bool OnSerialCodeAnswer(property_node answer);
  // The request documents started so far, oldest first, as XML text.
  struct RecordedRequest {
    int32_t kind;
    std::string document;
  };
  static std::vector<RecordedRequest> TakeRecordedRequests();

  // The print request: its body below "genesis_card_print" is the printed
  // cards' request as they are when it is sent at the next Update (kept,
  // GetLastPrintRequest, XML); a body that cannot be built fails the
  // request. The answer goes
  // to the printed cards. The print-history request's answer fills the
  // player's print history.
  static bool StartPrint();
  static int32_t GetPrintState();
  static const std::string &GetLastPrintRequest();
  static bool OnPrintAnswer(property_node answer);
  static bool StartPrintHistory();
  static int32_t GetPrintHistoryState();
  static bool OnPrintHistoryAnswer(property_node answer);
  // An operator event ("/coin/..."): recorded in order, nothing is sent.
  static void SendPcbEvent(const char *path);
  static const std::vector<std::string> &GetSentPcbEvents();
  static void ClearPcbEvents();

  // Scripting. document: a property document whose top node is the answer.
  static void ScriptAnswer(int32_t kind, const std::string &document);
  static void ScriptFailure(int32_t kind);
  static void ClearScript();
  // Lets the common data start and poll its request through this machine,
  // and the music-record reset drive it while it waits.
  static void InstallCommonHooks();
};

#endif
