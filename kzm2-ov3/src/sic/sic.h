// Model identifiers ("GAM:J:A:A:2024010100X") and model filters.
#ifndef OV3_SIC_H
#define OV3_SIC_H

#include <cstdint>

struct sic_model {
  uint32_t word[4];
};

struct sic_condition {
  uint64_t destinations;
  uint64_t specifications;
  uint64_t revisions;
  uint64_t reserved[2];
  uint32_t games[8];
  uint32_t date_from; // 0: the condition is off and matches everything
  uint32_t date_to;
};

int32_t sic_read_field(uint32_t *value, const char *text, int bits, int classes, int minimum,
                       int maximum);
int32_t sic_model_parse(sic_model *model, const char *text);
int32_t sic_condition_parse(sic_condition *condition, const char *text);
bool sic_condition_match(const sic_condition *condition, const sic_model *model);

// Accessors over the packed model record.
uint32_t ov3_model_game(const sic_model *model);
uint32_t ov3_model_date(const sic_model *model);
uint32_t ov3_model_dest(const sic_model *model);
uint32_t ov3_model_spec(const sic_model *model);
uint32_t ov3_model_rev(const sic_model *model);

#endif
