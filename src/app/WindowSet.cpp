/*
 * Builds the six windows and the assistant, wires them together and looks windows up by name.
 * StartUp fills a WindowSet that owns them, while the globals Form1 to Form6 are plain pointers to
 * the same windows, so the set has to outlive their use. A photo named outside the open dialog
 * goes through the main window's ordinary Open1 event.
 */
#include "WindowSet.h"

#include <filesystem>
#include <system_error>

#include "platform/Application.h"
#include "platform/Paths.h"
#include "platform/WindowSystem.h"

namespace qv {

TForm1* Form1 = nullptr;
TForm2* Form2 = nullptr;
TForm3* Form3 = nullptr;
TForm4* Form4 = nullptr;
TForm5* Form5 = nullptr;
TForm6* Form6 = nullptr;

WindowSet::~WindowSet() {
    // This body runs before the members are destroyed, so the globals are already null while the
    // windows go.
    Form1 = nullptr;
    Form2 = nullptr;
    Form3 = nullptr;
    Form4 = nullptr;
    Form5 = nullptr;
    Form6 = nullptr;
    if (vcl::Application().MainForm == form1_.get()) vcl::Application().MainForm = nullptr;
}

std::vector<vcl::TForm*> WindowSet::All() const {
    return {form1_.get(), form2_.get(), form3_.get(), form4_.get(), form5_.get(), form6_.get()};
}

vcl::TForm* WindowSet::Find(const std::string& name) const {
    // Asked on every event: no list built for it.
    vcl::TForm* const all[] = {form1_.get(), form2_.get(), form3_.get(), form4_.get(), form5_.get(), form6_.get()};
    for (vcl::TForm* f : all)
        if (f && f->Name() == name) return f;
    return nullptr;
}

void OpenPhotoAsIfChosen(TForm1& main, const std::string& photo) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(photo, ec);
    // If the path cannot be made absolute, the name is used as given; otherwise normalising works
    // on the text alone, so /a/b/../c.jpg becomes /a/c.jpg.
    const std::string file = ec ? photo : absolute.lexically_normal().string();
    // Answered like a person's choice, so a session notes it and a recording holds it as an
    // `answer` line.
    const vcl::DialogAnswers::Next chosen(vcl::Ws().Answers(), file);
    main.Fire("Open1", vcl::TEventKind::Click);
}

std::unique_ptr<WindowSet> StartUp(const std::string& executablePath, WindowParts parts) {
    vcl::TApplication& app = vcl::Application();
    app.Initialize(executablePath);
    vcl::SettleDataRoot();  // before any gallery scan changes the current folder
    auto set = std::unique_ptr<WindowSet>(new WindowSet());
    set->form1_ = std::make_unique<TForm1>(parts.state ? *parts.state : SharedStore());
    Form1 = set->form1_.get();
    app.MainForm = Form1;
    set->form2_ = std::make_unique<TForm2>();
    Form2 = set->form2_.get();
    // The lambda captures nothing and reaches its window through the global, so Form2 is assigned
    // first; the later windows keep the same order.
    app.Run([] { Form2->FormCreate(); });
    set->form3_ = std::make_unique<TForm3>();
    Form3 = set->form3_.get();
    app.Run([] { Form3->FormCreate(); });
    set->form4_ = std::make_unique<TForm4>();
    Form4 = set->form4_.get();
    app.Run([] { Form4->FormCreate(); });
    set->form5_ = std::make_unique<TForm5>();
    Form5 = set->form5_.get();
    app.Run([] { Form5->FormCreate(); });
    set->form6_ = std::make_unique<TForm6>();
    Form6 = set->form6_.get();
    app.Run([] { Form6->FormCreate(); });
    Form2->SetGalleries(Form3, Form4, Form5, Form6);
    // Dereferences all six pointers, so every window must exist by now.
    set->assistant_ =
        std::make_unique<Assistant>(AssistedWindows{*Form1, *Form2, *Form3, *Form4, *Form5, *Form6}, parts.detector);
    Form1->SetAssistant(set->assistant_.get());
    Form1->SetComposition(Form2);
    set->assistant_->NoteFreshStart({Form1, Form2});
    // Shown last, once the main window has the assistant and the composition window its handlers
    // use.
    Form1->Show();
    return set;
}

}  // namespace qv
