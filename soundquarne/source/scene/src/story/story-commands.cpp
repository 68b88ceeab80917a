// The drama commands: each line's target and action, the layers, clips,
// texts and sounds it touches, and whether the next line runs on the next
// frame (the zero-frame wait Setup leaves), at once, or after a trigger.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "gamedata-music-info.h"
#include "gamehelper-charts.h"
#include "gamehelper-story.h"
#include "kzm-thread.h"
#include "scene-story.h"
#include "tl2d-guide-text.h"
#include "tl2d-movie-clip.h"
#include "tl2d-package-table.h"
#include "tlsound-ctrl.h"

namespace {

using TLSoundLib2017::CtrlSound;

// Besides the drama layers themselves, this package supplies the text boxes, the end banner and
// the backgrounds bg01 to bg17.
constexpr char kDramaPackage[] = "ver03/drama.ifs";
constexpr char kCharaPackage[] = "ver03/drama_chara01.ifs";
constexpr char kMissionPackage[] = "ver03/mission_flame.ifs";
// The same package that the background table gives for bg70 to bg73. DramaBigText takes its
// "drama_box2" from here whichever background is showing.
constexpr char kBigBoxPackage[] = "ver03/drama_bg_14wa.ifs";
constexpr int32_t kLoadLevel = 6;
constexpr int32_t kSystemBank = 3;
constexpr int32_t kMenuBank = 8;
constexpr int32_t kTrackBank = 2;
constexpr int32_t kPreviewBank = 5;
constexpr int32_t kTextWaitFrames = 300;
// Handed to AddLayerComponent where the other layers pass a package path; MsMission therefore has
// no load call of its own.
constexpr int32_t kMusicSelectPackageId = 35;
// Upper limit for the polling loop of "music_start", counted in tries, with one
// kzm_thread_delay(1) between them.
constexpr int32_t kBank2ReadyTries = 1000;
constexpr float kWhite[4] = {1, 1, 1, 1};

// Voice indices in the system bank, played through voice(). They share their number range with the
// voices of the drama sound table, so a new value should be checked against both lists.
enum Voice { kVoiceDramaIn = 142, kVoiceDramaOut = 143, kVoiceText = 144, kVoiceBanner = 145,
             kVoiceResult = 146, kVoiceBannerOut = 34 };

void voice(int32_t index) { CtrlSound::Get().PlayVoice(kSystemBank, index, false); }
void load(const char *path) { C2DComponent::FindPackage(path, kLoadLevel); }
// Makes a terminated copy, because a string_view gives no promise of a closing zero and the calls
// below need a C string. The copy lives only to the end of the full expression, so its c_str() may
// be passed on in the same call but not stored.
std::string str(std::string_view text) { return std::string(text); }

// atoi: blanks, a sign and digits, clamped to the int range.
int32_t number(std::string_view text) {
  // Text without leading digits, including empty text, gives 0; "12abc" gives 12. A value like
  // "3000000000" comes out as 2147483647 whether long has 32 or 64 bits, since strtol stops at the
  // limits of long and the clamp covers the wider case.
  long value = std::strtol(str(text).c_str(), nullptr, 10);
  return (int32_t)std::clamp<long>(value, INT32_MIN, INT32_MAX);
}

// Volume 1 or 0 on the 0..127 scale, then a fade in or out.
void fade(int32_t bank, int32_t index, float volume, bool in) {
  // The volume is the level from which the fade starts, so it must be set first. The callers pair
  // 0 with a fade in and 1 with a fade out.
  CtrlSound &sound = CtrlSound::Get();
  sound.SetVoiceVolume(bank, index, volume);
  if (in) sound.FadeInVoice(bank, index);
  else sound.FadeOutVoice(bank, index);
}

}  // namespace

// Routes one script line by its target; the meaning of action, argument and value is left to each
// handler. Each handler also decides how the script goes on, so nothing may be added after these
// returns that is meant to run for every command.
void CStoryComponent::ExecuteCommand(std::string_view target, std::string_view action, std::string_view argument,
                                     std::string_view value) {
  if (target == "drama") return Drama(action, argument, value);
  // Both sides share one handler. The flag tells it which box speaks and, by that, which one is
  // dimmed.
  if (target == "drama_top" || target == "drama_btm") return DramaSide(target == "drama_top", action, argument, value);
  if (target == "drama_big") return DramaBig(action, argument, value);
  if (target == "drama_big_text") return DramaBigText(action, argument, value);
  if (target == "mission_start") return MissionStart(action);
  if (target == "mission_result") return MissionResult(action, argument);
  if (target == "mission_message") return MissionMessage(action, argument, value);
  if (target == "mission_end") return MissionEnd(action);
  if (target == "ms_mission") return MsMission(action);
  // Music gets the target as well, since the four names differ only there. Its last branch takes
  // whatever is not one of the first three, so a fifth name added here would act as "music_stop".
  if (target == "preview_start" || target == "preview_stop" || target == "music_start" || target == "music_stop")
    return Music(target, action);
  if (target == "sound") return Sound(action, argument);
  if (target == "system") return System(action, argument, value);
  // An unknown target is no error: it ends like an empty step and the script moves on.
  Setup();
}

// ---- helpers ----

void CStoryComponent::TextWait() {
  voice(kVoiceText);
  // Amounts to the script line "system wait frame 300": System also passes true for "wait" and
  // false for "falsewait".
  StartWait(kTextWaitFrames, true);
}

// Needs the "drama" layer to exist already; without it nothing is shown and no error is reported.
// By the attach flag, bg03 becomes a movie inside the clip "bg", while bg01 is set as its texture.
void CStoryComponent::PutBackground(const DramaBackgroundRow &row) {
  CLayerComponent *drama = GetLayerComponent("drama");
  if (!drama) return;
  if (row.attach) drama->AttachClipMovie("bg", row.package, row.movie);
  else drama->SetClipTexture("bg", row.package, row.movie);
}

void CStoryComponent::SetText(const char *font, std::string_view text) {
  // The text goes through "%s" instead of being the format itself, so a percent sign in a script
  // line is shown and not read as a conversion.
  if (CFontComponent *component = GetFontComponent(font)) component->SetText("%s", str(text).c_str());
}

// The result alone cannot tell a hidden clip from a missing one, so exists reports that
// separately. It is written on every call and must not be null. The clip is only asked for its
// visibility after Init has succeeded.
bool CStoryComponent::IsClipVisible(const char *layer, const char *clip, bool *exists) {
  CLayerComponent *component = GetLayerComponent(layer);
  TL2D::CMovieClip movie_clip;
  *exists = component && component->GetLayer() && movie_clip.Init(component->GetLayer()->GetLayerId(), clip);
  return *exists && movie_clip.IsVisible();
}

// A missing layer, clip or label counts as reached.
bool CStoryComponent::IsClipPast(const char *layer, const char *clip, const char *label) {
  CLayerComponent *component = GetLayerComponent(layer);
  return !component || component->IsClipPastLabel(clip, label, 0);
}

// The first playing voice of the menu background music, -1 for none; the
// music probe asks bank 3 for the third voice.
void CStoryComponent::ProbeBackgroundVoice(bool music_probe) {
  CtrlSound &sound = CtrlSound::Get();
  // Cleared first, so an index from an earlier command cannot survive a probe that finds nothing.
  // The member outlives the command, and "bgm_out" relies on that.
  background_voice_ = -1;
  // Tries voices 0 to 3 in order and stops at the first one playing. If voice 1 and voice 3 both
  // play, the result is 1.
  for (int32_t i = 0; i < 4 && background_voice_ < 0; ++i)
    if (sound.IsVoicePlaying(music_probe && i == 2 ? kSystemBank : kMenuBank, i)) background_voice_ = i;
}

// ---- "drama" ----

void CStoryComponent::Drama(std::string_view action, std::string_view argument, std::string_view value) {
  if (action == "in" || action == "in2") return DramaIn(action == "in2", argument, value);
  if (action == "fadein") return DramaFadeIn(argument, value);
  if (action == "fadeout") return StartFadeOut("drama", "bg");
  if (action == "out") return DramaOut();
  if (action == "move") {
    CLayerComponent *drama = GetLayerComponent("drama");
    // argument is x and value is y: "40" and "-12" place the layer at (40, -12). An empty or
    // non-numeric coordinate counts as 0.
    if (drama && drama->GetLayer()) drama->GetLayer()->SetPosition(number(argument), number(value));
    return;
  }
  Setup();
}

// Builds the whole conversation screen: packages, then layers, then the clips inside them, then
// the fonts bound to those clips, and Show last. Keep that order, because each step names things
// the step before has put in place.
void CStoryComponent::DramaIn(bool second_place, std::string_view argument, std::string_view value) {
  const DramaBackgroundRow &row = FindDramaBackground(argument);
  load(kDramaPackage);
  load(kCharaPackage);
  // Needed for backgrounds outside the common package; bg18, for example, lies in
  // ver03/drama_bg_01.ifs.
  load(row.package);
  AddLayerComponent("drama_gray", kDramaPackage, "drama_gray", 31, 0, "in");
  AddLayerComponent("drama", kDramaPackage, "drama", 30, 0, "in");
  if (CLayerComponent *drama = GetLayerComponent("drama")) {
    drama->AttachClipMovie("top", kDramaPackage, "drama_box_l");
    drama->AttachClipMovie("btm", kDramaPackage, "drama_box_r");
    // Both boxes start hidden. DramaSide makes a side visible when it gets its first line, so a
    // conversation can open with one speaker alone.
    drama->SetClipVisible("top", false);
    drama->SetClipVisible("btm", false);
    PutBackground(row);
    // Exactly one of the two place clips is left visible. DramaFadeIn later reads this visibility
    // to learn which one is in use, so it serves as state and not just as display.
    drama->SetClipVisible("place01", !second_place);
    drama->SetClipVisible("place02", second_place);
  }
  AddFontComponent("place", 29, "drama", second_place ? "place02/place_name" : "place01/place_name", kWhite, false,
                   5, "%s", str(value).c_str());
  // Names and texts start empty and are filled by DramaSide. Their paths lead through the boxes
  // attached above.
  AddFontComponent("top_name", 29, "drama", "top/name", kWhite, false, 4, "%s", "");
  AddFontComponent("btm_name", 29, "drama", "btm/name", kWhite, false, 6, "%s", "");
  AddFontComponent("top_text", 29, "drama", "top/tx", kWhite, false, 4, "%s", "");
  AddFontComponent("btm_text", 29, "drama", "btm/tx", kWhite, false, 5, "%s", "");
  voice(kVoiceDramaIn);
  if (CLayerComponent *gray = GetLayerComponent("drama_gray")) gray->Show();
  if (CLayerComponent *drama = GetLayerComponent("drama")) drama->Show();
  SetLabelTrigger("drama", "loop");
}

void CStoryComponent::DramaFadeIn(std::string_view argument, std::string_view value) {
  const DramaBackgroundRow &row = FindDramaBackground(argument);
  load(row.package);
  PutBackground(row);
  CLayerComponent *drama = GetLayerComponent("drama");
  if (drama && row.attach) {
    // Only a background attached as a movie is set back to frame 0 before the fade; one set as a
    // texture skips this.
    TL2D::CMovieClip bg;
    if (drama->GetLayer() && bg.Init(drama->GetLayer()->GetLayerId(), "bg")) bg.SetFrame(0, true, true);
  }
  // An empty value leaves the place name as it is, so a background can change within the same
  // place.
  if (!value.empty()) {
    bool first_exists = false, second_exists = false;
    bool first_visible = IsClipVisible("drama", "place01", &first_exists);
    bool second_visible = IsClipVisible("drama", "place02", &second_exists);
    const char *place = "place01";
    // After "in2", place01 exists but is hidden, so the name goes to place02. If only place02
    // exists, it is used when visible; in the remaining cases the name goes to place01.
    if (first_exists) place = first_visible ? "place01" : "place02";
    else if (second_exists) place = second_visible ? "place02" : "place01";
    AddFontComponent("place", 29, "drama", (std::string(place) + "/place_name").c_str(), kWhite, false, 5, "%s",
                     str(value).c_str());
  }
  StartFadeIn("drama", "bg");
}

void CStoryComponent::DramaOut() {
  voice(kVoiceDramaOut);
  for (const char *name : {"drama_gray", "drama"})
    if (CLayerComponent *layer = GetLayerComponent(name)) layer->GotoRootLabelAt("out", false, true, 0, true);
  if (CLayerComponent *drama = GetLayerComponent("drama")) {
    // Both place clips are sent out, so this command need not find out which of them "in" or "in2"
    // has left visible.
    drama->GotoLabel("place01", "out", true, true);
    drama->GotoLabel("place02", "out", true, true);
  }
  SetLabelTrigger("drama", "out_end");
}

// ---- "drama_top", "drama_btm" ----

void CStoryComponent::DramaSide(bool top, std::string_view action, std::string_view argument,
                                std::string_view value) {
  const char *side = top ? "top" : "btm", *other = top ? "btm" : "top";
  // argument is the speaker, action a label of the portrait or "out", and value the text. An empty
  // argument means the same speaker goes on; the lookup then yields row 0, and the common speaker
  // package is loaded.
  const DramaCharacterRow &speaker = FindDramaCharacter(argument);
  load(speaker.package);
  CLayerComponent *drama = GetLayerComponent("drama");
  std::string self_path(side);
  if (drama) {
    if (action == "out") {
      // Only the box animation differs for "out". The colours, the text and the wait further down
      // apply to it as well.
      drama->GotoLabel(side, "out", false, true);
    } else {
      if (!argument.empty()) {
        // "none" is a box without portrait or name and looks the same on both sides. Otherwise the
        // top side uses drama_box_l and the bottom side drama_box_r.
        const char *box = argument == "none" ? "drama_box_none" : top ? "drama_box_l" : "drama_box_r";
        drama->AttachClipMovie(side, kDramaPackage, box);
        drama->GotoLabel(side, "in", false, true);
        // The portrait clip is addressed inside the box, so the box has to be attached first.
        // "none" has no row in the speaker table and brings no portrait.
        if (argument != "none") drama->AttachClipMovie((self_path + "/chara").c_str(), speaker.package, speaker.movie);
        SetText(top ? "top_name" : "btm_name", argument == "none" ? "" : speaker.name);
      } else {
        // With the same speaker the box, portrait and name stay, and only the box's change
        // animation runs.
        drama->GotoLabel(side, "change", false, true);
      }
      // Comes after the attach, so that the label applies to the new portrait. It also runs for an
      // empty argument, which lets a line change the expression of the current speaker.
      if (!action.empty()) drama->GotoLabel((self_path + "/chara").c_str(), str(action).c_str(), true, true);
    }
    drama->SetClipVisible(side, true);
    if (!drama->IsClipPastLabel(side, "out_end", 0)) drama->SetClipVisible((self_path + "/gray").c_str(), false);
  }
  if (CFontComponent *text = GetFontComponent(top ? "top_text" : "btm_text")) text->SetColor(1, 1, 1, 1);
  // The silent side's text drops to half brightness while the speaking side is set back to white.
  // Both are set on each line, so the two swap whenever the speaker changes sides.
  if (CFontComponent *text = GetFontComponent(top ? "btm_text" : "top_text")) text->SetColor(0.5f, 0.5f, 0.5f, 1);
  // The other box is greyed only while it has not passed "out_end"; a box that has already left is
  // not touched.
  if (drama && !drama->IsClipPastLabel(other, "out_end", 0))
    drama->SetClipVisible((std::string(other) + "/gray").c_str(), true);
  SetText(top ? "top_text" : "btm_text", value);
  TextWait();
}

// ---- "drama_big", "drama_big_text" ----

void CStoryComponent::DramaBig(std::string_view action, std::string_view argument, std::string_view value) {
  if (action == "in") {
    const DramaBackgroundRow &row = FindDramaBackground(argument);
    load(row.package);
    // The background's movie is the layer itself here and not a clip inside one, so the attach
    // flag of the row plays no part. The package must also hold a "drama_box", which is attached
    // next.
    AddLayerComponent("drama_big", row.package, row.movie, 31, 0, "in");
    if (CLayerComponent *big = GetLayerComponent("drama_big")) {
      big->AttachClipMovie("tx_box", row.package, "drama_box");
      // BigText chooses between the "in" and "change" animation by whether the box is already
      // visible, so it has to start hidden.
      big->SetClipVisible("tx_box", false);
    }
    AddFontComponent("big_name", 29, "drama_big", "tx_box/name", kWhite, false, 4, "%s", "");
    AddFontComponent("big_text", 29, "drama_big", "tx_box/tx", kWhite, false, 4, "%s", "");
    if (CLayerComponent *big = GetLayerComponent("drama_big")) big->Show();
    return;
  }
  if (action == "text") return BigText(argument, value);
  if (action == "out") {
    if (CLayerComponent *big = GetLayerComponent("drama_big")) {
      big->GotoRootLabel("out", true);
      big->GotoLabel("tx_box", "change", true, true);
      big->SetClipVisible("tx_box", false);
    }
    // Emptied so that the last speaker and line are not left in the fonts when the picture goes.
    SetText("big_name", "");
    SetText("big_text", "");
    SetLabelTrigger("drama_big", "out_end");
    return;
  }
  Setup();
}

void CStoryComponent::BigText(std::string_view argument, std::string_view value) {
  if (CLayerComponent *big = GetLayerComponent("drama_big")) {
    if (!big->IsTextBoxVisible()) {
      big->SetClipVisible("tx_box", true);
      big->GotoLabel("tx_box", "in", true, true);
    } else {
      big->GotoLabel("tx_box", "change", true, true);
    }
  }
  voice(kVoiceText);
  int32_t row = 0;
  const DramaCharacterRow &speaker = FindDramaCharacter(argument, &row);
  // Row 0 stands for an empty, unknown or "none" speaker and leaves the former name standing:
  // after a line by "left", a line without speaker still shows "Left".
  if (row != 0) SetText("big_name", speaker.name);
  SetText("big_text", value);
  StartWait(kTextWaitFrames, true);
}

void CStoryComponent::DramaBigText(std::string_view action, std::string_view argument, std::string_view value) {
  // "noface" is a reserved action and not a portrait label; it keeps the plain box and never
  // reaches the portrait code below.
  if (action == "noface") return BigText(argument, value);
  int32_t row = 0;
  const DramaCharacterRow &speaker = FindDramaCharacter(argument, &row);
  load(speaker.package);
  CLayerComponent *big = GetLayerComponent("drama_big");
  if (!argument.empty()) {
    load(kDramaPackage);
    if (big) {
      big->AttachClipMovie("tx_box", kBigBoxPackage, "drama_box2");
      big->GotoLabel("tx_box", "in", false, true);
      if (argument != "none") big->AttachClipMovie("tx_box/chara", speaker.package, speaker.movie);
    }
    // Any given speaker replaces the name at once, so "none" or an unknown key blanks it. This
    // differs from BigText, which keeps the old name in that case.
    SetText("big_name", speaker.name);
  } else if (big) {
    big->GotoLabel("tx_box", "change", false, true);
  }
  // The label goes to the portrait inside the box, so it has to follow the attach above. Without a
  // new speaker it acts on the portrait already there.
  if (big && !action.empty()) big->GotoLabel("tx_box/chara", str(action).c_str(), true, true);
  if (big) big->SetClipVisible("tx_box", true);
  voice(kVoiceText);
  if (row != 0) SetText("big_name", speaker.name);
  SetText("big_text", value);
  StartWait(kTextWaitFrames, true);
}

// ---- the mission banners ----

void CStoryComponent::MissionStart(std::string_view action) {
  if (action == "in") {
    load(kDramaPackage);
    load(kMissionPackage);
    AddLayerComponent("mission", kMissionPackage, "mission_start", 30, 0, "in");
    if (CLayerComponent *mission = GetLayerComponent("mission"))
      mission->AttachClipMovie("mission_usr/mission_haitei_usr", kMissionPackage, "mission_hassei");
    AddFontComponent("mission_text", 29, "mission", "mission_usr/mission_font_usr", kWhite, false, 5, "%s",
                     GetStoryMissionText());
    voice(kVoiceBanner);
    InsertWaitLine();
    if (CLayerComponent *mission = GetLayerComponent("mission")) mission->Show();
    SetLabelTrigger("mission", "loop");
    return;
  }
  if (action == "out") {
    voice(kVoiceBannerOut);
    if (CLayerComponent *mission = GetLayerComponent("mission")) {
      mission->GotoRootLabelAt("out", false, true, 0, true);
      // These nested clips are given their own "out" in addition to the jump of the layer's root.
      for (const char *clip : {"mission_usr", "circle_usr", "big_circle_usr"}) mission->GotoLabel(clip, "out", false, true);
    }
    SetEndTrigger("mission");
    return;
  }
  Setup();
}

void CStoryComponent::MissionResult(std::string_view action, std::string_view argument) {
  if (action == "in") {
    load(kDramaPackage);
    load(kCharaPackage);
    load(kMissionPackage);
    AddLayerComponent("mission", kMissionPackage, "mission_result", 30, 0, "in");
    if (CLayerComponent *mission = GetLayerComponent("mission")) {
      mission->AttachClipMovie("mission_usr/mission_haitei_usr", kMissionPackage, "mission_complete");
      const char *monitor = "monitor_usr/chara_clip_usr/monitor_bg_usr";
      // The argument is used directly and not looked up in the background table: "bg03" is
      // attached as a movie, and any other name is taken as a texture of the common drama package.
      if (argument == "bg03") mission->AttachClipMovie(monitor, kDramaPackage, "bg03");
      else mission->SetClipTexture(monitor, kDramaPackage, str(argument).c_str());
    }
    AddFontComponent("mission_next", 29, "mission", "next_mission_usr/mission_usr", kWhite, false, 5, "%s",
                     GraphicUtility::JapaneseText(u"次のミッションを探知中です・・・"));
    AddFontComponent("mission_text", 29, "mission", "mission_usr/mission_font_usr", kWhite, false, 5, "%s",
                     GetStoryMissionText());
    // Starts empty; MissionMessage fills it line by line while the result banner stays up.
    AddFontComponent("mission_serifu", 29, "mission", "serifu_usr/serihu_usr", kWhite, false, 5, "%s", "");
    voice(kVoiceResult);
    if (CLayerComponent *mission = GetLayerComponent("mission")) mission->Show();
    // Unlike the start banner this sets no label trigger, so the script does not wait for the
    // movie to reach "loop" before it goes on.
    Setup();
    return;
  }
  if (action == "out") {
    voice(kVoiceBannerOut);
    if (CLayerComponent *mission = GetLayerComponent("mission")) {
      mission->GotoRootLabelAt("out", false, true, 0, true);
      for (const char *clip : {"monitor_usr", "next_mission_usr", "mission_usr", "serifu_usr", "circle_usr",
                               "big_circle_usr"})
        mission->GotoLabel(clip, "out", false, true);
    }
    SetEndTrigger("mission");
  }
  // Any other action waits one frame.
}

void CStoryComponent::MissionMessage(std::string_view action, std::string_view argument, std::string_view value) {
  SetText("mission_serifu", value);
  CLayerComponent *mission = GetLayerComponent("mission");
  const char *picture = "monitor_usr/chara_clip_usr/chara_usr";
  if (mission) mission->GotoLabel("serifu_usr", "change", false, true);
  // An empty argument keeps the present picture and name plate, so one speaker can say several
  // lines.
  if (mission && !argument.empty()) {
    mission->AttachClipMovie(picture, kCharaPackage, str(argument).c_str());
    int32_t row = 0;
    FindDramaCharacter(argument, &row);
    // Only rows 1 to 3 (navi, left, right) have a name plate: "left" gives "monitor_name_left".
    // "chara04" is row 4 and an unknown key is row 0, so both get an empty texture name, which
    // also replaces the plate of the speaker before.
    std::string texture = row >= 1 && row <= 3 ? "monitor_name_" + str(argument) : "";
    mission->SetClipTexture("monitor_usr/monitor_name_usr", kMissionPackage, texture.c_str());
  }
  if (mission && !action.empty()) mission->GotoLabel(picture, str(action).c_str(), true, true);
  InsertWaitLine();
  SetLabelTrigger("mission", "loop");
}

void CStoryComponent::MissionEnd(std::string_view action) {
  if (action == "in") {
    load(kDramaPackage);
    AddLayerComponent("drama_end", kDramaPackage, "drama_end", 30, 0, "in");
    // May be null, so the call below puts an empty string in its place; a null pointer must not be
    // given to "%s".
    const char *title = GetStoryStageTitle();
    AddFontComponent("drama_title", 29, "drama_end", "title", kWhite, true, 5,
                     GraphicUtility::JapaneseText(u"%s　終了"), title ? title : "");
    voice(kVoiceBanner);
    InsertWaitLine();
    if (CLayerComponent *end = GetLayerComponent("drama_end")) end->Show();
    SetLabelTrigger("drama_end", "loop");
    return;
  }
  if (action == "out") {
    voice(kVoiceBannerOut);
    if (CLayerComponent *end = GetLayerComponent("drama_end")) end->GotoRootLabelAt("out", false, true, 0, true);
    SetEndTrigger("drama_end");
    return;
  }
  Setup();
}

void CStoryComponent::MsMission(std::string_view action) {
  // With progress id 0 or a mission already achieved, every action ends here and the layer is left
  // untouched.
  if (GetStoryProgressId() == 0 || IsStoryMissionAchieved()) return Setup();
  // Looked up before "in" adds the layer, so that branch must fetch it again for Show. For the
  // other actions it may be null.
  CLayerComponent *layer = GetLayerComponent("ms_mission");
  if (action == "in") {
    AddLayerComponent("ms_mission", kMusicSelectPackageId, "mission", 39, 0, "in");
    AddFontComponent("ms_mission_text", 38, "ms_mission", "mission", kWhite, true, 5, "[sz:12]%s",
                     GetStoryMissionText());
    AddFontComponent("ms_mission_prog", 38, "ms_mission", "progress", kWhite, true, 5, "[sz:12]%s",
                     GetStoryMissionProgressText());
    AddFontComponent("ms_mission_kore", 38, "ms_mission", "active_tx", kWhite, true, 5, "%s",
                     GraphicUtility::JapaneseText(u"[c:373737][dsc:33666666:88666666][ds:1][sz:12]この曲ダゼッ！"));
    if (CLayerComponent *shown = GetLayerComponent("ms_mission")) shown->Show();
    SetLabelTrigger("ms_mission", "loop");
    return;
  }
  if (action == "loop" || action == "active") {
    // The label is changed only when the state really differs: "loop" acts once the root is past
    // "active", and "active" acts only before that. Repeating the same command therefore does not
    // restart the animation.
    bool past_active = layer && layer->IsRootPastActive();
    if (layer && action == "loop" && past_active) layer->GotoRootLabel("loop", false);
    if (layer && action == "active" && !past_active) layer->GotoRootLabel("active", false);
    SetIdleState();
    return;
  }
  if (action == "out") {
    // The highlighted state has its own exit, so the label depends on where the root stands now.
    if (layer) layer->GotoRootLabel(layer->IsRootPastActive() ? "active_out" : "out", true);
    SetEndTrigger("ms_mission");
    return;
  }
  Setup();
}

// ---- music and sounds ----

void CStoryComponent::Music(std::string_view target, std::string_view action) {
  CtrlSound &sound = CtrlSound::Get();
  if (target == "preview_start") {
    ProbeBackgroundVoice(false);
    // For the starting targets, action holds the music id as digits; text without digits becomes
    // id 0.
    sound.PlayMusicPreview(number(action), 0, false);
    fade(kPreviewBank, 0, 0, true);
    fade(kSystemBank, background_voice_, 1, false);
  } else if (target == "preview_stop") {
    ProbeBackgroundVoice(false);
    fade(kSystemBank, background_voice_, 0, true);
    fade(kPreviewBank, 0, 1, false);
  } else if (target == "music_start") {
    ProbeBackgroundVoice(true);
    const MusicInfoData *music = FindMusicInfo(number(action));
    // An unknown id leaves the path null. The bank is then neither replaced nor played, but the
    // fade after this block still runs.
    const char *path = music ? GetSoundFilePath(music, 0) : nullptr;
    if (path && sound.ReplaceBank2(path)) {
      // A bank that never gets ready must not hold the frame for ever.
      for (int32_t tries = 0; !sound.IsBank2Ready() && tries < kBank2ReadyTries; ++tries) kzm_thread_delay(1);
      sound.PlayVoice(kTrackBank, 0, false);
      fade(kTrackBank, 0, 0, true);
    }
    fade(kSystemBank, background_voice_, 1, false);
  } else {
    ProbeBackgroundVoice(true);
    fade(kSystemBank, background_voice_, 0, true);
    fade(kTrackBank, 0, 1, false);
  }
}

void CStoryComponent::Sound(std::string_view action, std::string_view argument) {
  int32_t named = FindDramaSound(argument);
  // An unknown name ends the command before any volume or voice has been touched, whatever the
  // action is.
  if (named < 0) return Setup();
  if (action == "bgm_in") {
    // Remembers what is playing before the named music comes in, so that "bgm_out" can bring the
    // same voice back.
    ProbeBackgroundVoice(true);
    if (background_voice_ != -1) fade(kSystemBank, background_voice_, 1, false);
    fade(kSystemBank, named, 0, true);
    CtrlSound::Get().PlayVoice(kSystemBank, named, true);
  } else if (action == "bgm_out") {
    fade(kSystemBank, named, 1, false);
    // Uses the index stored by the last probe and does not probe again. If "bgm_in" stored 1,
    // voice 1 is faded in here; -1 means there is nothing to restore.
    if (background_voice_ != -1) fade(kSystemBank, background_voice_, 0, true);
  } else if (action == "se") {
    voice(named);
  } else {
    Setup();
  }
}

void CStoryComponent::System(std::string_view action, std::string_view argument, std::string_view value) {
  // The unit must be the word "frame"; a wait with any other argument falls through to Setup.
  // "wait", "frame", "60" becomes StartWait(60, true), and an empty value gives a wait of 0
  // frames.
  if ((action == "wait" || action == "falsewait") && argument == "frame")
    return StartWait(number(value), action == "wait");
  if (action == "idle") return SetIdleState();
  Setup();
}
