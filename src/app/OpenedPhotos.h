#pragma once
#include <functional>
#include <optional>
#include <string>

namespace qv {

// Tells a listener (the window's recent-photo list) of every photo that Open took in: chosen in
// the dialog, dropped, given on the command line, or the photo the assistant framed.
using PhotoOpenedListener = std::function<void(const std::string& path)>;
void SetPhotoOpenedListener(PhotoOpenedListener listener);
// Returns the photo as reported.
std::string NotePhotoOpened(const std::string& path);

// While one lives, an Open is reported as this photo: the assistant opens a framed copy of it
// from the work folder, which is not what the user chose.
class ReportOpenAs {
public:
    explicit ReportOpenAs(std::string photo);
    ~ReportOpenAs();
    ReportOpenAs(const ReportOpenAs&) = delete;
    ReportOpenAs& operator=(const ReportOpenAs&) = delete;

private:
    std::optional<std::string> saved_;
};

}  // namespace qv
