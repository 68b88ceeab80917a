// The e-money window: four colour variants of one window, its message text
// following the variant shown. The messages are the game's own texts in
// the Japanese code page, the partner payment's guide texts, and the unit
// name of the partner's points. Each message the player is shown goes to
// the log once, so a charge the player was told about can be traced.
#include <cstdio>

#include "entry-coin-consume.h"
#include "entry-component.h"
#include "kzm-log.h"
#include "partner-service.h"
#include "tl2d-guide-text.h"
#include "tl2d-movie-clip.h"

namespace CoinConsumeComponents {

namespace {

constexpr int32_t kWindowPackage = 48;
// The variant number indexes this list: BuildLayers() creates the layers in this order and
// GetLayer(variant_) picks by the same number, so the names must stay in the order of the kTessum
// constants.
const char *const kVariantMovies[kTessumVariants] = {"entry_08tessum_gray", "entry_08tessum_green",
                                                     "entry_08tessum_red", "entry_08tessum_yellow"};
const char kTextClip[] = "tessum_usr";
const char kMarkClip[] = "tessum_mark_usr";
constexpr int32_t kTextAlignment = 1 + 4;
// Marks a message that keeps the colour already shown. SetMessage() has to filter it out, since
// SetVariant() would take -1 as out of range and turn the window gray.
constexpr int32_t kKeepVariant = -1;
constexpr int32_t kPayingText = 84, kPaidText = 85, kPayFailedText = 86, kShortText = 87;

#define TESSUM_HEAD u"[ds:2][dsc:44333333][sz:32][c:707070]"
#define TESSUM_PIN u"[br:12][br:12][f:4][sz:48]　　[[ "
const char16_t kChecking[] = TESSUM_HEAD u"TESSUM確認中。";
const char16_t kNotice[] = TESSUM_HEAD
    u"[sz:48]※ご注意※[/sz][br:12]画面の下部に残高が表示されている間は[br:12]TESSUMを使用できますので[br:12]"
    u"[c:e84180]ゲーム機を離れる前に、必ずゲームを終了して[br:12]Orvane passをお持ち帰りください。[/c][br:12][br:12]"
    u"[sz:32][c:707070]スタートボタンを押してください。";
const char16_t kUnusable[] = TESSUM_HEAD u"TESSUMを利用できません。[br:12][br:12][br:12]スタートボタンを押してください。";
const char16_t kMaintenance[] = TESSUM_HEAD
    u"TESSUMを利用できません。[br:12]ただいまサーバーメンテナンス中です。[br:12][br:12][br:12]"
    u"スタートボタンを押してください。";
// Takes, in order, the number, the unit, the noun to continue and the yes/no line.
// OverLimitQuestion() passes its arguments in that order, and %6d pads the number to six places.
const char16_t kOverLimitAsk[] = TESSUM_HEAD
    u"TESSUMの使用が[br:12][br:12][c:00DD33,009400][f:4][sx:140][sz:48]%6d[f:0][sz:28][sx:120] %s[sx:100][sz:32]"
    u"[c:707070] を超えています。[br:12][br:12]　　　　%sを継続しますか？[br:12][br:12]　　　[sz:24]アナログデバイスで"
    u"選択。STARTで決定[br:12][br:12][f:4][sz:48]%s";
const char16_t kOverLimit[] = TESSUM_HEAD
    u"TESSUMの使用が[br:12][br:12][c:00DD33,009400][f:4][sx:140][sz:48] %6d[f:0][sz:28][sx:120] %s[sx:100][sz:32]"
    u"[c:707070] を超えています。[br:12][br:12]これ以降、追加料金の発生するメニューを[br:12]お選びいただけません。"
    u"[br:12][br:12]";
const char16_t kCancelled[] = TESSUM_HEAD
    u"TESSUMの使用をキャンセルしました。[br:12][br:12]これ以降、追加料金の発生するメニューを[br:12]"
    u"お選びいただけません。[br:12][br:12]";
const char16_t kPinEntry[] = TESSUM_HEAD u"　[br:12]暗証番号を入力してください。" TESSUM_PIN u"%s %s %s %s ]　　[br:12]　";
const char16_t kPinWait[] = TESSUM_HEAD u"　[br:12]しばらくお待ちください" TESSUM_PIN u"* * * * ]　　[br:12]　";
const char16_t kPinAccepted[] = TESSUM_HEAD u"　[br:12]確認しました" TESSUM_PIN u"* * * * ]　　[br:12]　";
const char16_t kPinWrong[] = TESSUM_HEAD
    u"暗証番号が違います！[br:12]もう一度入力してください" TESSUM_PIN u"X X X X ]　　[br:12]　";
const char16_t kPinFailed[] = TESSUM_HEAD u"　[br:12]暗証番号の確認に失敗しました" TESSUM_PIN u"X X X X ]　　[br:12]　";
const char16_t *const kYesNoLines[] = {u" 　はい   <-> 　いいえ　", u" 【はい】 <-> 　いいえ　",
                                        u" 　はい   <-> 【いいえ】"};
#undef TESSUM_HEAD
#undef TESSUM_PIN

std::string Japanese(const char16_t *text) {
  std::string out;
  return GraphicUtility::MakeCodePageText(out, GraphicUtility::kLanguageJapanese, text);
}

std::string Guide(int32_t id) { return GraphicUtility::GetGuideText(id, GraphicUtility::kLanguageChinese); }

// The templates are the window's own texts and guide texts, never outside
// input.
template <class... Args>
std::string Format(const std::string &format, Args... args) {
  // snprintf cuts a result longer than the buffer and still terminates it. The arguments go
  // through C varargs, so strings must come as char pointers and match the template's placeholders
  // in order and type.
  char text[kPlaceholderTextBytes];
  std::snprintf(text, sizeof text, format.c_str(), args...);
  return text;
}

// Shows how many digits are typed, not which: 2 gives "* * _ _". A count below 0 shows four
// blanks, one above 4 four stars.
std::string PinMarks(int32_t digits) {
  const char *marks[4];
  for (int32_t i = 0; i < 4; ++i) marks[i] = i < digits ? "*" : "_";
  return Format(Japanese(kPinEntry), marks[0], marks[1], marks[2], marks[3]);
}

// The value a is the cursor: 0 marks neither answer, 1 marks yes and any other value no. With a =
// 1 and b = 500 the number is printed as "   500" and the brackets stand around the yes.
std::string OverLimitQuestion(int32_t a, int32_t b, const char *unit, const char16_t *what) {
  const std::string yesNo = Japanese(kYesNoLines[a == 0 ? 0 : a == 1 ? 1 : 2]);
  return Format(Japanese(kOverLimitAsk), b, unit, Japanese(what).c_str(), yesNo.c_str());
}

// A message whose text and colour depend on nothing but its number. The text is not run through
// Format(), so one with placeholders belongs in the switch of MakeTessumMessage() instead.
struct FixedMessage {
  int32_t message, variant;
  const char16_t *text;
};
const FixedMessage kFixedMessages[] = {
    {1, kTessumGray, kChecking},     {2, kTessumYellow, kNotice},    {3, kTessumRed, kUnusable},
    {4, kTessumRed, kMaintenance},   {12, kTessumYellow, kCancelled}, {14, kTessumGray, kPinWait},
    {15, kTessumGreen, kPinAccepted}, {16, kTessumRed, kPinWrong},   {17, kTessumRed, kPinFailed},
};

}  // namespace

// The partner's board names the unit of its points in the name reply; it
// is kept in the code page the window's texts use beside it.
const char *GetPartnerUnitName() { return PartnerService_GetPlayerNameCp936(); }

// Turns a message number into text and colour without touching the window. The fixed table is
// searched first, so a number listed there never reaches the switch; together they cover 0 to 18.
// The meaning of a and b depends on the message: a is the count of typed digits for 13, but the
// cursor for 10 and 18.
bool MakeTessumMessage(int32_t message, int32_t a, int32_t b, const char *unit, std::string *text,
                       int32_t *variant) {
  for (const FixedMessage &fixed : kFixedMessages)
    if (fixed.message == message) {
      *variant = fixed.variant;
      *text = Japanese(fixed.text);
      return true;
    }
  *variant = kKeepVariant;
  switch (message) {
    case 0:
      text->clear();
      return true;
    case 5:
      *variant = kTessumYellow;
      *text = Guide(kPayingText);
      return true;
    case 6:
      *variant = kTessumGreen;
      *text = Format(Guide(kPaidText), a, unit, b, unit);
      return true;
    case 7:
    // Both numbers leave the variant alone, so the text appears on whatever colour the window
    // already has.
    case 9:
      *text = Format(Guide(kPayFailedText), unit, unit);
      return true;
    case 8:
      *variant = kTessumRed;
      *text = Format(Guide(kShortText), unit, b, unit);
      return true;
    case 10:
    case 18:
      *variant = kTessumYellow;
      *text = OverLimitQuestion(a, b, unit, message == 10 ? u"ゲーム" : u"印刷");
      return true;
    case 11:
      *variant = kTessumYellow;
      *text = Format(Japanese(kOverLimit), b, unit);
      return true;
    case 13:
      *variant = kTessumGray;
      *text = PinMarks(a);
      return true;
    // An unknown number leaves the text as it was, and the false makes SetMessage() change
    // nothing.
    default:
      return false;
  }
}

// Sets up only the base and the state machine; the layers wait for the first Open().
bool CTessumWindow::Create(int32_t priority) {
  CMenuComponentBase::Create(priority);
  state_.Init(this, &CTessumWindow::StateClosed);
  return true;
}

void CTessumWindow::BuildLayers() {
  GraphicUtility::LayerDefinition definitions[kTessumVariants];
  for (int32_t i = 0; i < kTessumVariants; ++i) definitions[i] = {kWindowPackage, kVariantMovies[i], 1, 0, false};
  layers_.Create(definitions, kTessumVariants, GetPriority());
  // One step in front of the window's layers.
  CardEntryComponent::SetupMarkupText(&text_, layers_.GetLayer(variant_), kTextClip, kTextAlignment, GetPriority() - 1,
                                      "");
  built_ = true;
  SetVisible(false);
}

void CTessumWindow::SetVariant(int32_t variant) {
  if (variant < kTessumGreen || variant > kTessumYellow) variant = kTessumGray;
  // Asking for the current variant must not restart its loop: the PIN prompt sets the same yellow
  // or gray again with each update of its text.
  if (variant == variant_) return;
  if (TL2D::CLayer *old = layers_.GetLayer(variant_)) {
    old->SetPlaySpeed(0.0f);
    old->SetVisible(false);
  }
  TL2D::CLayer *shown = layers_.GetLayer(variant);
  // A hidden window only notes the new variant, and SetVisible(true) shows it later. A visible one
  // is past its opening, so the new layer starts at "loop" instead of playing "in".
  if (shown != nullptr && IsVisible()) {
    shown->SetPlaySpeed(1.0f);
    shown->SetVisible(true);
    shown->SetFrameLabel("loop", true, true);
  }
  variant_ = variant;
  // The text is attached to one layer at a time and has to move with the variant, or it would stay
  // on the layer just hidden.
  text_.SetLayer(shown);
}

void CTessumWindow::Open(int32_t message, int32_t a, int32_t b) {
  if (!built_) BuildLayers();
  // Forgetting the last message makes SetMessage() log this one even when the window showed the
  // same number before.
  message_ = 0;
  SetMessage(message, a, b);
  // The message comes first, so that StateIn() plays "in" on the layer of the message's colour.
  state_.SetNextState(&CTessumWindow::StateIn);
}

void CTessumWindow::SetMessage(int32_t message, int32_t a, int32_t b) {
  std::string text;
  int32_t variant = kKeepVariant;
  if (!MakeTessumMessage(message, a, b, GetPartnerUnitName(), &text, &variant)) return;
  // Only a change of number is logged. Message 13 comes again with a new digit count and still
  // gives one line, while its text below is renewed each time.
  if (message != message_) log_info("CoinConsume", "window message %d", message);
  message_ = message;
  if (variant != kKeepVariant) SetVariant(variant);
  CardEntryComponent::SetMarkupText(&text_, text.c_str());
}

// Hiding stops and hides all four layers, whereas showing touches only the current variant, so two
// colours never appear through this call.
void CTessumWindow::SetVisible(bool visible) {
  CMenuComponentBase::SetVisible(visible);
  if (!visible) {
    layers_.StopAll();
    layers_.SetVisibleAll(false);
    return;
  }
  if (TL2D::CLayer *layer = layers_.GetLayer(variant_)) {
    layer->SetPlaySpeed(1.0f);
    layer->SetVisible(true);
  }
}

bool CTessumWindow::Update() {
  if (TL2D::CLayer *layer = layers_.GetLayer(variant_)) GraphicUtility::SetMovieClipVisible(layer, kMarkClip, false);
  // The state may change the layer or its visibility, so the text is refreshed after the step.
  state_.Step();
  text_.Refresh();
  return IsActive();
}

void CTessumWindow::Draw() {
  TL2D::CLayer *layer = layers_.GetLayer(variant_);
  if (IsShown() && layer != nullptr && layer->IsVisible()) text_.Draw();
}

void CTessumWindow::StateIn() {
  TL2D::CLayer *layer = layers_.GetLayer(variant_);
  if (state_.IsFirstFrame()) {
    SetVisible(true);
    CardEntryComponent::PlayRootFrom(layer, "in");
  }
  // The layer is fetched anew each frame, so a variant changed during the opening is followed.
  // Without a layer there is no label to wait for, and the window counts as shown at once.
  if (layer == nullptr || CardEntryComponent::IsRootPastLabel(layer, "loop"))
    state_.SetNextState(&CTessumWindow::StateShown);
}

void CTessumWindow::StateOut() {
  TL2D::CLayer *layer = layers_.GetLayer(variant_);
  if (state_.IsFirstFrame()) {
    SetVisible(true);
    CardEntryComponent::PlayRootFrom(layer, "out");
  }
  // The window stays visible until "out" has run to its end label; a missing layer closes it at
  // once.
  if (layer != nullptr && !CardEntryComponent::IsRootPastLabel(layer, "out_end")) return;
  SetVisible(false);
  state_.SetNextState(&CTessumWindow::StateClosed);
}

}  // namespace CoinConsumeComponents
