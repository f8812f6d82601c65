#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace qv {

// quorvale-batch op NAME [ARGS] IN OUT: one whole-picture command of the main window run by
// name on the working picture File > Open makes of IN, without building the windows; OUT is
// written in the format its extension names, with the same pixels the window's pane shows.
// quorvale-batch op --list lists the commands with their arguments. args are those after "op".
// Exit status: 0 done, 1 the command or a picture file failed (said on err), 2 a wrong call.
int RunOpCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace qv
