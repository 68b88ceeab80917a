// Characters of key codes as a US keyboard types them, plain and shifted.
#include "ixa-key.h"

// Gives the character a key code types: letters are computed, and the other keys come from a table
// searched in order, with one column for the plain and one for the shifted character.
typedef struct key_char_row {
  uint8_t key;
  uint8_t plain;
  uint8_t shifted;
} key_char_row;

static const key_char_row kRows[] = {
    {8, 8, 8},       {9, 9, 9},       {13, 13, 13},    {32, ' ', ' '},   {48, '0', ')'},
    {49, '1', '!'},  {50, '2', '@'},  {51, '3', '#'},  {52, '4', '$'},   {53, '5', '%'},
    {54, '6', '^'},  {55, '7', '&'},  {56, '8', '*'},  {57, '9', '('},   {96, '0', 0},
    {97, '1', 0},    {98, '2', 0},    {99, '3', 0},    {100, '4', 0},    {101, '5', 0},
    {102, '6', 0},   {103, '7', 0},   {104, '8', 0},   {105, '9', 0},    {106, '*', '*'},
    {107, ';', '+'}, {108, 13, 13},   {109, '-', '-'}, {110, '.', 127},  {111, '/', '/'},
    {186, ':', ':'}, {187, ';', ':'}, {188, ',', '<'}, {189, '-', '_'},  {190, '.', '>'},
    {191, '/', '?'}, {192, '@', '@'}, {219, '[', '{'}, {220, '\\', '|'}, {221, ']', '}'},
    {222, '^', '^'}, {226, '\\', '|'}};

// Code 65 gives 'a' (97) plain and 65 shifted. 0 means no character, both for codes outside the
// table and for keypad digits with shift.
int32_t ixa_key_char(int32_t key, int32_t shifted) {
  if (key >= 'A' && key <= 'Z') return shifted ? key : key - 'A' + 'a';
  for (const key_char_row &row : kRows)
    if (row.key == key) return shifted ? row.shifted : row.plain;
  return 0;
}
