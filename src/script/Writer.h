#pragma once
#include <optional>
#include <string>

#include "platform/Controls.h"

namespace qv::script {

// The lines of the script language, each built word by word through QuoteWord, so whatever
// writes a script (the session recorder, the assistant, the cartoon batch) writes what the
// reader takes back. A name with a line break is refused (vcl::EPlatformError).
// ref is FORM.CONTROL; a form is named alone in show and close.
std::string ClickLine(const std::string& ref);
std::string ScrollLine(const std::string& ref, int position);
// what: down, move or up; the left button is the one a line leaves unnamed.
std::string MouseLine(const std::string& what, const std::string& ref, int x, int y,
                      vcl::TMouseButton button = vcl::TMouseButton::Left);
std::string DragLine(const std::string& sourceRef, const std::string& caption, const std::string& targetRef, int x,
                     int y);
std::string TypeLine(const std::string& ref, const std::string& text);
std::string EnterLine(const std::string& ref);
// A cancelled dialog, or the path it returned (a file called "cancel" named with its folder).
std::string AnswerLine(const std::optional<std::string>& path);
std::string ShowLine(const std::string& form);
std::string CloseLine(const std::string& form);
std::string ExportLine(const std::string& ref, const std::string& path);

}  // namespace qv::script
