// The difficulty kinds' bitmaps, one table each.
#include "model/difficulty-kinds.h"

namespace {

// Turns a difficulty kind from 0 to 7 into a bitmap name through parallel tables that share one
// order. A new kind needs a larger count and an entry at the same position in each table. Outside
// the range, the plate, cover and fourth text give an empty name, while the others fall back to
// kind 0.
constexpr int32_t kKinds = 8;
const char *const kPlates[kKinds] = {"sel_nov_i_eab", "sel_adv_i_eab", "sel_exh_i_eab", "sel_tal_i_eab",
                                     "sel_bek_i_eab", "sel_dor_i_eab", "sel_max_i_eab", "sel_fen_i_eab"};
// Kind 7 has no cover name of its own here and shares that of kind 3.
const char *const kCovers[kKinds] = {"sel_nov_cover", "sel_adv_cover", "sel_exh_cover", "sel_tal_cover",
                                     "sel_bek_cover", "sel_dor_cover", "sel_max_cover", "sel_tal_cover"};
const char *const kFourthTexts[kKinds] = {"sel_nov_b", "sel_adv_b", "sel_exh_b", "sel_tal_b",
                                          "sel_bek_b", "sel_dor_b", "sel_max_b", "sel_fen_b"};
// Kinds 3 to 7 share the number 04 and differ only in the ending, so a name cannot be built from
// the kind's number.
const char *const kMonitorLabels[kKinds] = {"moni_s_01_nov", "moni_s_02_adv", "moni_s_03_exh", "moni_s_04_tal",
                                            "moni_s_04_bek", "moni_s_04_dor", "moni_s_04_max", "moni_s_04_fendo"};
const char *const kRowLabels[kKinds] = {"moni_01_nov", "moni_02_adv", "moni_03_exh", "moni_04_tal",
                                        "moni_04_bek", "moni_04_dor", "moni_04_max", "moni_04_fendo"};
const char *const kCandidatePlates[kKinds] = {"ib_bt_nov_i_eab", "ib_bt_adv_i_eab", "ib_bt_exh_i_eab",
                                              "ib_bt_tal_i_eab", "ib_bt_bek_i_eab", "ib_bt_dor_i_eab",
                                              "ib_bt_max_i_eab", "ib_bt_fen_i_eab"};

// Negative kinds are refused too, which keeps each table access in bounds.
bool is_kind(int32_t kind) { return kind >= 0 && kind < kKinds; }

}  // namespace

// Kind 8 or -1 gives "", not null, so the result can be used as a string.
const char *DifficultyKindPlate(int32_t kind) { return is_kind(kind) ? kPlates[kind] : ""; }

const char *DifficultyKindCover(int32_t kind) { return is_kind(kind) ? kCovers[kind] : ""; }

const char *DifficultyKindFourthText(int32_t kind) { return is_kind(kind) ? kFourthTexts[kind] : ""; }

// Kind 8 or -1 gives moni_s_01_nov, so a caller has a real bitmap name in each case.
const char *DifficultyKindMonitorLabel(int32_t kind) { return kMonitorLabels[is_kind(kind) ? kind : 0]; }

const char *DifficultyKindRowLabel(int32_t kind) { return kRowLabels[is_kind(kind) ? kind : 0]; }

const char *DifficultyKindCandidatePlate(int32_t kind) { return kCandidatePlates[is_kind(kind) ? kind : 0]; }
