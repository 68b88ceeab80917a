// The one text line that the network information ticker shares. Its
// format comes from the online service, so it passes the checked
// formatter: "%%" and at most one "%s", or the format shows as it stands.
#include "kzm-log.h"
#include "ui-checked-format.h"
#include "ui-text-line.h"

static InlineTextLine *g_sharedTextLine = nullptr;

InlineTextLine *GetSharedInlineText() {
  if (g_sharedTextLine == nullptr) g_sharedTextLine = new InlineTextLine();
  return g_sharedTextLine;
}

void ReleaseSharedInlineText() {
  delete g_sharedTextLine;
  g_sharedTextLine = nullptr;
}

void SetSharedInlineText(const char *format, const char *argumentA, const char *argumentB) {
  char textA[kTextLineBytes];
  char textB[kTextLineBytes];
  const char *safeFormat = format != nullptr ? format : "";
  CheckedFormatArg a = {kCheckedFormatString, argumentA, 0};
  CheckedFormatArg b = {kCheckedFormatString, argumentB, 0};
  int rc = FormatChecked(textA, sizeof(textA), safeFormat, &a);
  FormatChecked(textB, sizeof(textB), safeFormat, &b);
  if (rc == kCheckedFormatLiteral) {
    log_warning(kTextLineLogTag, "service text format refused, shown as it stands: %.64s", safeFormat);
  }
  InlineTextLine *line = GetSharedInlineText();
  line->SetFontText(textB);
  line->SetText(textA);
}
