/*
 * Connects the optional Qt and OpenCV parts when the object is built, and at its end takes off the
 * detector first, then the text drawing. A build without them leaves these steps empty.
 */
#include "ProgramStart.h"

#include "FirstStart.h"
#include "assist/FeatureDetector.h"
#if QUORVALE_WITH_QT_CODECS
#include "qtcodecs/QtCanvasText.h"
#include "qtcodecs/QtImageDecoders.h"
#include "qtcodecs/QtImageEncoders.h"
#endif
#if QUORVALE_WITH_OPENCV
#include "assist/opencv/OpenCvDetector.h"
#endif

namespace qv::cli {

ProgramStart::ProgramStart() {
#if QUORVALE_WITH_QT_CODECS
    RegisterQtImageDecoders();
    RegisterQtImageEncoders();
    RegisterQtCanvasText();
#endif
#if QUORVALE_WITH_OPENCV
    assist::SetDetector(assist::MakeOpenCvDetector());
#endif
}

ProgramStart::~ProgramStart() {
#if QUORVALE_WITH_OPENCV
    assist::SetDetector(nullptr);
#endif
#if QUORVALE_WITH_QT_CODECS
    ReleaseQtCanvasText();
#endif
}

std::string ProgramStart::PrepareDataRoot() {
    std::string problem;
    // The result is not needed: problem stays empty both when the root was prepared and when
    // nothing was due.
    PrepareDataRootOnFirstStart(ProgramFolder(), &problem);
    return problem;
}

void ProgramStart::ReadAheadForWorkers() {
#if QUORVALE_WITH_QT_CODECS
    LoadQtImageReaders();
#endif
    if (assist::FeatureDetector* d = assist::Detector()) d->Prepare();
}

}  // namespace qv::cli
