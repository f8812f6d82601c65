#pragma once

namespace qv::script {

// The script language in brief, one verb a line, for a program's --help (indented two blanks,
// no trailing line break).
const char* LanguageHelp();

}  // namespace qv::script
