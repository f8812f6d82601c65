#pragma once
#include <string>

#include "assist/FeatureDetector.h"

namespace qv::cli {

// What both programs set up before their windows are built, undone at the end of the run: the
// toolkit's picture readers and writers and its text drawing (in a build with Qt) and the
// assistant's face detector (in a build with detection).
class ProgramStart {
public:
    ProgramStart();
    ~ProgramStart();
    ProgramStart(const ProgramStart&) = delete;
    ProgramStart& operator=(const ProgramStart&) = delete;

    // An installed program's first start lays out the default data root (see FirstStart.h).
    // Gives why the root could not be prepared when that was due, else nothing.
    static std::string PrepareDataRoot();

    // What each worker forked from this process would read at its first photo, read once here.
    static void ReadAheadForWorkers();

    // The detector set up (nullptr in a build without detection), for the run's context.
    assist::FeatureDetector* Detector() const { return assist::Detector(); }
};

}  // namespace qv::cli
