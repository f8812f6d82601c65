/*
 * Passes the path of an opened photo to one process-wide listener, under another name while a
 * ReportOpenAs lives.
 */
#include "OpenedPhotos.h"

#include <utility>

namespace qv {

namespace {

PhotoOpenedListener& Listener() {
    static PhotoOpenedListener listener;
    return listener;
}

std::optional<std::string>& ReportedAs() {
    static std::optional<std::string> photo;
    return photo;
}

}  // namespace

void SetPhotoOpenedListener(PhotoOpenedListener listener) { Listener() = std::move(listener); }

std::string NotePhotoOpened(const std::string& path) {
    const std::string photo = ReportedAs() ? *ReportedAs() : path;
    if (Listener()) Listener()(photo);
    return photo;
}

// Keeps the name in force before it for the destructor to put back, so nested ones must end in
// reverse order.
ReportOpenAs::ReportOpenAs(std::string photo) : saved_(std::move(ReportedAs())) { ReportedAs() = std::move(photo); }

ReportOpenAs::~ReportOpenAs() { ReportedAs() = std::move(saved_); }

}  // namespace qv
