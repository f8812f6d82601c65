/*
 * Holds the process's one detector in a function-local static; SetDetector destroys the previous
 * one, which ends pointers obtained from Detector().
 */
#include "FeatureDetector.h"

namespace qv::assist {

namespace {
std::unique_ptr<FeatureDetector>& Installed() {
    static std::unique_ptr<FeatureDetector> detector;
    return detector;
}
}  // namespace

FeatureDetector* Detector() { return Installed().get(); }

void SetDetector(std::unique_ptr<FeatureDetector> detector) { Installed() = std::move(detector); }

}  // namespace qv::assist
