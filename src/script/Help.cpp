/*
 * Holds the usage text for the verbs that Runner::Line dispatches, as one constant string. Nothing
 * here parses or checks a command, so a changed verb or argument in the runner reaches this text
 * only by hand.
 */
#include "Help.h"

namespace qv::script {

// Beside the reader, so a verb added there is added here too.
const char* LanguageHelp() {
    // Adjacent literals join into a single one with static storage, so the pointer stays valid for
    // the whole run and the caller frees nothing.
    return "  answer PATH | answer cancel        next file dialog returns PATH / is cancelled\n"
           "  click FORM.CONTROL                 a menu item or button click\n"
           "  scroll FORM.CONTROL POS            set a scroll bar's position\n"
           "  type FORM.CONTROL TEXT             replace an edit box's text\n"
           "  enter FORM.CONTROL                 press Enter in an edit box\n"
           "  mouse down|move|up FORM.CONTROL X Y [left|right|middle]\n"
           "  drag FORM.CONTROL CAPTION FORM.CONTROL X Y\n"
           "  show FORM | close FORM\n"
           "  export FORM.CONTROL PATH           write the pane's picture, format by extension\n"
           "  print FORM.CONTROL [X Y]           a control's value, or a pane pixel as R G B\n"
           "  print state                        outline count, mask size, selection rectangle\n"
           "  # starts a comment\n"
           "  TEXT is the rest of the line after the blank behind FORM.CONTROL, as it stands;\n"
           "  a text that starts and ends with \" and has every \" between them doubled stands\n"
           "  for what lies between them, each \"\" read as one \" (\"a b\" types a b).";
}

}  // namespace qv::script
