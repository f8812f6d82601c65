#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "FreshStart.h"
#include "assist/FaceGeometry.h"
#include "assist/FeatureDetector.h"
#include "assist/PartLooks.h"
#include "platform/Form.h"

namespace qv {

class TForm1;
class TForm2;
class TGalleryForm;

// The windows the assistant drives.
struct AssistedWindows {
    TForm1& main;
    TForm2& composition;
    TGalleryForm& eyes;
    TGalleryForm& eyebrows;
    TGalleryForm& mouths;
    TGalleryForm& bodies;
};

// What the assistant did on the way to a cartoon, for a report: photo pixels for the frame and
// the face, working-picture pixels for the rest.
struct AssistReport {
    struct Part {
        std::string gallery;  // "eye", "eyebrow", "mouth", "body"
        std::string name;
        int cx, cy;           // centre of the stamp
    };
    std::string photo;
    vcl::TRect frame;  // the opened rectangle of the photo (the whole photo when not framed)
    vcl::TRect face;   // the detector's face box
    std::optional<int> threshold;
    std::optional<vcl::TPoint> seed;
    std::vector<vcl::TPoint> outline;
    std::vector<Part> parts;
    std::optional<assist::FaceLook> look;  // what the parts were chosen by
};

// The assistant behind the menu "自動": proposes each input of the road from a photo to a cartoon
// and feeds it to the ordinary commands through the windows' own dispatch, so every result is
// what a user giving those events would get. A step that cannot find what it needs says so
// and changes nothing; a command that stops with a message ends the step there.
class Assistant {
public:
    // detector: the one the run's context hands in; without one, the detector's slot at each use.
    Assistant(const AssistedWindows& windows, assist::FeatureDetector* detector)
        : windows_(windows), form_(windows.main), detector_(detector) {}

    // Each returns true when the step went through.
    bool Frame();      // asks for a photo, opens the crop round its face
    bool Threshold();  // moves the threshold scroll bar
    bool Seed();       // clicks the seed on the binarised picture
    bool Outline();    // clears the outline, clicks round the face, closes it
    bool Parts();      // shows the composition window, drags and stamps eyes, brows, mouth
    bool Cartoon();    // the whole road, from the panes, boxes and state of a fresh start

    // What the one-step cartoon starts from: the given windows as they are now (start-up).
    void NoteFreshStart(const std::vector<vcl::TForm*>& forms) { fresh_.Take(forms); }

    // When set, every event fed is appended as a quorvale-batch line (the framed open as the
    // answer and the click on its menu item).
    void SetRecording(std::vector<std::string>* lines) { recording_ = lines; }
    const AssistReport& Report() const { return report_; }

private:
    // The face of the source pane's picture, in its pixels, found once per picture.
    bool Frame(bool cleanRoad);
    // Back to a fresh start's panes, boxes and shared state, as if no photo had been opened.
    void CleanRoad();
    const assist::FaceGeometry* SourceFace();
    // The same face in working-picture pixels (the source pane resampled to 212 x 160).
    // The outline's face instead when the framed open fitted one to the skin.
    std::optional<assist::FaceGeometry> WorkFace(bool outline = false);
    bool Say(const std::string& text);  // a plain message; returns false
    vcl::TForm& Form(const std::string& name);

    // Feeding events: each returns false when the command stopped with a message.
    bool Click(const std::string& form, const std::string& item);
    bool Scroll(int position);
    bool MouseDown(const std::string& form, const std::string& control, int x, int y);
    bool Drag(TGalleryForm& gallery, const std::string& caption, int x, int y);
    // The line is built only when recording: a name no script line can hold stops nothing else.
    template <class Line>
    void Record(const Line& line) {
        if (recording_) recording_->push_back(line());
    }
    bool Quiet(std::uint64_t before) const;

    AssistedWindows windows_;
    TForm1& form_;
    assist::FeatureDetector* detector_;
    assist::FeatureDetector* Detector() const { return detector_ ? detector_ : assist::Detector(); }
    std::vector<std::string>* recording_ = nullptr;
    AssistReport report_;
    std::uint64_t faceRevision_ = 0;  // source pane revision the cached face belongs to
    bool faceCached_ = false;
    std::optional<assist::FaceGeometry> face_;
    std::optional<assist::FaceGeometry> outline_;  // face_ as wide as its skin, from the framed open
    std::optional<assist::FaceLook> look_;  // of the photo the cached face was found in
    std::optional<int> hairThreshold_;  // parts the hair from the rest in the framed open's picture
    FreshStart fresh_;
};

// Message texts.
inline constexpr const char* kNoFaceMessage = "No face found in the picture";
inline constexpr const char* kNoDetectorMessage = "No face detector is available";
inline constexpr const char* kNoPhotoMessage = "Open a photo first";
inline constexpr const char* kNoBinarisationMessage = "Binarise the picture first";
inline constexpr const char* kNoHairRoomMessage = "No room above the face to look for hair";

}  // namespace qv
