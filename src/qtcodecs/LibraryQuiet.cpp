/*
 * Points descriptor 2 at /dev/null while the outermost guard lives, then restores it from a saved
 * copy.
 */
#include "LibraryQuiet.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include <QLoggingCategory>

namespace qv {

namespace {
int depth = 0;  // nested guards restore once, at the outermost
}

LibraryQuiet::LibraryQuiet() {
    if (depth++ > 0) return;
    // Earlier buffered text must go out before the descriptor is switched.
    std::fflush(stderr);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) return;
    saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (saved_ >= 0 && ::dup2(null, STDERR_FILENO) < 0) {
        ::close(saved_);
        saved_ = -1;
    }
    ::close(null);
}

LibraryQuiet::~LibraryQuiet() {
    --depth;
    // Nested guards and failed redirections saved nothing to restore.
    if (saved_ < 0) return;
    // Text still buffered drains into /dev/null before the switch back.
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
}

void SilenceImageLibraryLogging() { QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio*=false")); }

}  // namespace qv
