// Stand-in for the printed-card data's print side until it is built: it
// keeps each job's result as the printer reports it and does nothing else.
#ifndef DEVICE_STAND_INS_PRINT_RESULTS_H
#define DEVICE_STAND_INS_PRINT_RESULTS_H

// A print job ended.
void OnRealGeneratorPrintFinished(int job, bool failed, int code);
// The result of that job; false when none was reported.
bool GetRealGeneratorPrintResult(int job, bool *failed, int *code);
void EnsurePrintPlaceholder();
void ResetRealGeneratorSlotsOf(int value);
void MarkRealGeneratorSeen(int value);
void UpdateRealGenerator();

#endif
