#pragma once
#include <memory>
#include <string>
#include <vector>

#include "TForm1.h"
#include "compose/GalleryForm.h"
#include "compose/TForm2.h"
#include "image/SharedState.h"

namespace qv {

// The six windows, created once at start-up and kept until the end of the run.
extern TForm1* Form1;
extern TForm2* Form2;
extern TForm3* Form3;
extern TForm4* Form4;
extern TForm5* Form5;
extern TForm6* Form6;

// What a run's context hands the windows (Services.h); without a context, the slots in use.
struct WindowParts {
    StateStore* state = nullptr;                  // nullptr: the store in use
    assist::FeatureDetector* detector = nullptr;  // nullptr: the detector's slot, at each use
};

class WindowSet {
public:
    ~WindowSet();
    std::vector<vcl::TForm*> All() const;
    vcl::TForm* Find(const std::string& name) const;
    TForm1* Main() const { return form1_.get(); }
    // The session the windows' session commands go to (nullptr: none).
    void AttachSession(SessionCommands* session) { form1_->SetSession(session); }

private:
    friend std::unique_ptr<WindowSet> StartUp(const std::string& executablePath, WindowParts parts);
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TForm2> form2_;
    std::unique_ptr<TForm3> form3_;
    std::unique_ptr<TForm4> form4_;
    std::unique_ptr<TForm5> form5_;
    std::unique_ptr<TForm6> form6_;
    std::unique_ptr<Assistant> assistant_;  // drives the windows above, so it goes first
};

// Initialises the application object and creates the windows in order Form1 ... Form6, running
// each creation handler under the default error handler (an error there is shown and start-up
// goes on). Only the main window is made visible. The main window's handlers work on the
// shared state handed in, the assistant with the detector handed in.
std::unique_ptr<WindowSet> StartUp(const std::string& executablePath, WindowParts parts = {});

// Opens a photograph named outside the open dialog (on the command line, dropped on the main
// window) as File > Open would when its dialog returns that file (made absolute, as the
// dialog gives it): same panes, work file, messages and dialog memory, in the main window given.
void OpenPhotoAsIfChosen(TForm1& main, const std::string& photo);

}  // namespace qv
