#include "FolderScan.h"

#include <vector>

#include "TileFit.h"
#include "platform/Application.h"
#include "platform/FolderListing.h"
#include "platform/Paths.h"
#include "platform/WindowSystem.h"

namespace qv {

using namespace vcl;

namespace {

// From the last dot of the name, dot included, upper-cased; "" when there is no dot.
std::string UpperExtension(const std::string& name) {
    const auto dot = name.find_last_of('.');
    if (dot == std::string::npos) return "";
    std::string ext = name.substr(dot);
    for (char& c : ext)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return ext;
}

// The scan works inside the gallery's folder; the folder the process was in comes back
// afterwards so paths given relative to where the program started keep working.
class EnterFolder {
public:
    explicit EnterFolder(const std::string& hostFolder) : previous_(CurrentFolder()) {
        entered_ = ChangeCurrentFolder(hostFolder);
    }
    ~EnterFolder() {
        if (entered_ && !previous_.empty()) ChangeCurrentFolder(previous_);
    }
    EnterFolder(const EnterFolder&) = delete;
    EnterFolder& operator=(const EnterFolder&) = delete;
    bool Entered() const { return entered_; }

private:
    std::string previous_;
    bool entered_ = false;
};

// The hourglass while the scan runs; the default cursor afterwards, also when the scan stops
// on an unreadable picture.
class HourGlass {
public:
    HourGlass() { Application().SetCursor(crHourGlass); }
    ~HourGlass() {
        try {
            Application().SetCursor(crDefault);
        } catch (...) {
            // the window system could not change the cursor; nothing more to restore
        }
    }
    HourGlass(const HourGlass&) = delete;
    HourGlass& operator=(const HourGlass&) = delete;
};

// The list's deferred repaint, ended on every path.
class DeferredUpdate {
public:
    explicit DeferredUpdate(TListView& list) : list_(list) { list_.BeginUpdate(); }
    ~DeferredUpdate() { list_.EndUpdate(); }
    DeferredUpdate(const DeferredUpdate&) = delete;
    DeferredUpdate& operator=(const DeferredUpdate&) = delete;

private:
    TListView& list_;
};

}  // namespace

bool IsGalleryPartName(const std::string& name) {
    const std::string ext = UpperExtension(name);
    return ext == ".BMP" || ext == ".JPG" || ext == ".JPEG" || ext == ".GIF";
}

void ScanGalleryFolder(const std::string& folder, TListView& list, TImageList& images, int tileW, int tileH) {
    const HourGlass hourGlass;
    const std::string hostFolder = HostPath(folder);
    const EnterFolder inFolder(hostFolder);
    list.ClearItems();
    const DeferredUpdate deferred(list);
    images.Clear();
    images.Width = tileW;
    images.Height = tileH;
    if (!inFolder.Entered()) return;

    std::vector<TFolderEntry> entries;
    ListFolder(hostFolder, entries);
    for (const TFolderEntry& entry : entries) {
        Application().ProcessMessages();
        if (entry.IsDirectory) continue;
        if (!IsGalleryPartName(entry.Name)) continue;
        list.AddItem(entry.Name);
        const int item = int(list.Items().size()) - 1;
        TBitmap picture;  // JPEG and GIF parts are not read: their tile stays plain silver
        if (UpperExtension(entry.Name) == ".BMP") {
            // The current folder is the gallery's; the full path names the file in messages.
            // A name the listing did not show as a file is looked at again, and refused.
            const KnownAs known = entry.IsRegularFile ? KnownAs::RegularFile : KnownAs::Unknown;
            picture = LoadPictureFile(hostFolder + entry.Name, known);
            picture.ConvertTo24Bit();
        }
        list.SetImageIndex(item, images.Add(MakeTile(picture, tileW, tileH)));
    }
}

}  // namespace qv
