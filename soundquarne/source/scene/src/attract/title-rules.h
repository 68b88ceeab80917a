// The title's rules that are plain values: the developer auto start of a
// mode, the coin prompt's lamp speed and the printer's part of the corner
// line.
#ifndef SCENE_ATTRACT_TITLE_RULES_H
#define SCENE_ATTRACT_TITLE_RULES_H

#include <cstdint>
#include <string>

// The START countdown the developer auto start caps (0: none) and the
// bound of the auto-coin's random delay (0: not armed).
struct TitleAutoStartPlan {
  int32_t countdown;
  bool randomise;
  int32_t coinDelay;
};
TitleAutoStartPlan GetTitleAutoStartPlan(int32_t mode);
void ApplyTitleAutoStart(int32_t mode);

// The coin prompt's lamp pattern speeds up from 1 to 6 over the prompt's
// 1920 frames.
float GetTitleCoinLampSpeed(int32_t frames);

// The credit covers a play (or free play) while the partner board allows
// play, or under the developer's auto-play; once ready it stays ready.
bool IsTitleCreditReady(bool wasReady, bool covered, bool autoPlay, bool playAllowed);

// The coin prompt's label on the insert-coin state's first frame and when
// the credit became ready or not; null: the prompt plays on.
const char *GetTitlePromptLabel(bool firstFrame, bool creditReady, bool creditReadyBefore);

// Where the insert-coin state goes this frame: START (or the auto-play's
// start) with the credit ready and play allowed, and the time-out 1921
// frames after the attach, which wins over a START of the same frame.
enum class TitleNext { kStay, kStart, kTimeout };
TitleNext GetTitleInsertCoinNext(bool creditReady, bool playAllowed, bool start, int32_t framesSinceAttach);

// "  P<error>" with an error, else "  <paper left>" (never below 0), only
// when the cabinet shows the printer and its settings show the paper
// left; otherwise empty.
std::string MakeTitlePrinterText(bool shown, int32_t showRemaining, int32_t error, int32_t count);

#endif
