// A folder's name as the breadcrumb and the scroll bar's label show it:
// the font mark of its code page (936 for names marked "[f:8]", else 932),
// then the name as it is, since each font reads its own code page.
#ifndef MUSICSELECT_LIST_FOLDER_DISPLAY_NAME_H
#define MUSICSELECT_LIST_FOLDER_DISPLAY_NAME_H

#include <string>

std::string FolderDisplayName(const std::string &name);

#endif
