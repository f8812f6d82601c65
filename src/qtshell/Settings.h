#pragma once

namespace qv {

// The names QSettings files its choices under (the language, the zoom, the recent photos).
// Called once at start-up, before any QSettings is made.
void NameProgramSettings();

}  // namespace qv
