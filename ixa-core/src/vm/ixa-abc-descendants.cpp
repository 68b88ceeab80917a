// getdescendants (the `..` of XML values): the name, constant or taken off
// the stack, selects the matching nodes below an XML object, a node object
// or every item of an XMLList.
#include "ixa-abc-member.h"
#include "ixa-abc-ops.h"
#include "ixa-log.h"
#include "ixa-xml.h"

static const char kModule[] = "ixa-abc";

int32_t ixa_abc_getdescendants(ixa_abc_frame *f, int32_t multiname) {
  ixa_abc_name name;
  ixa_abc_name_resolve(f, multiname, 0, &name);
  ixa_variant *object = ixa_abc_top(f, name.parts);
  if (!object) return ixa_abc_name_release(&name), 0;
  ixa_variant result = {};
  if (ixa_xml_descendants(object, ixa_abc_name_text(&name), &result) != 0)
    ixa_log_error(kModule, "%s..%s target unknown", ixa_variant_get_debug_string(object), ixa_abc_name_text(&name));
  ixa_abc_pop(f, name.parts);
  ixa_variant_move(ixa_value_stack_at(&f->operands, 0), &result);
  ixa_abc_name_release(&name);
  return 0;
}

void ixa_abcop_getdescendants(ixa_abc_frame *f) {
  int32_t multiname = ixa_abc_read_u30(f);
  if (!f->done) ixa_abc_check_status(f, ixa_abc_getdescendants(f, multiname));
}
