// The cabinet's input numbers, as the game I/O board numbers them: buttons
// 0..16 and knobs 0..3 (positions 0..1023).
#ifndef DEVICE_BUTTONS_H
#define DEVICE_BUTTONS_H

enum {
  kInputTest = 0,
  kInputService = 1,
  kInputCoinMech = 2,
  kInputStart = 3,
  kInputBtA = 4,  // BT-B..D follow
  kInputBtD = 7,
  kInputFxL = 8,
  kInputFxR = 9,
  kInputHeadphone = 10,
  kInputRecorder = 11,
  kInputExButton1 = 12,  // EX BUTTON 2..4 follow
  kInputSpare = 16,
  kInputCount = 17,
  kKnobVolL = 0,
  kKnobVolR = 1,
  kKnobCount = 4,  // 2 and 3: the extra analogue inputs
  kKnobRange = 1024
};

#endif
