#pragma once
#include <memory>

#include "Assistant.h"
#include "SessionCommands.h"
#include "image/SharedState.h"
#include "platform/Form.h"

namespace qv {

class TForm2;

// The main window: panes, inspector labels, threshold, seed and outline controls, and the
// menu bar with every command. Handlers are thin: the work lives in ops::, region::, face::.
class TForm1 : public vcl::TForm {
public:
    // state: the shared state the handlers hand to the commands that read or write it.
    explicit TForm1(StateStore& state);

    // Controls (named as in the stored layout).
    vcl::TLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10,
        *Label11, *Label12, *Label13, *Label14, *Label15, *Label16, *Label17, *Label18, *Label19;
    vcl::TScrollBar* ScrollBar1;
    vcl::TEdit *Edit1, *Edit6, *Edit7;
    vcl::TButton *Button1, *Button2, *Button3;
    vcl::TListBox* ListBox1;
    vcl::TGroupBox *GroupBox3, *GroupBox4, *GroupBox5, *GroupBox6;
    vcl::TScrollBox* ScrollBox1;
    vcl::TImage *Image1, *Image2, *Image3, *Image4, *Image5, *Image6;
    vcl::TOpenPictureDialog OpenPictureDialog1;
    vcl::TSavePictureDialog SavePictureDialog1;
    vcl::TSavePictureDialog SavePictureDialog2;

    // File menu.
    void Open1Click();
    void Save1Click();
    void Exit1Click();
    void N1Click();
    // Action menu.
    void ColorReverse1Click();
    void GrayScale1Click();
    void LPF1Click();
    void Undo1Click();
    void N3Click();
    // Skin segmentation and edge menus.
    void SkinColorSegmentation1Click();
    void YCbCr1Click();
    void SobelsEdgeSetection1Click();
    // Second-stage menu.
    void OpenFormClick();
    void N2Click();
    void N4Click();
    // Assistant menu.
    void AutoFrame1Click();
    void AutoThreshold1Click();
    void AutoSeed1Click();
    void AutoOutline1Click();
    void AutoParts1Click();
    void AutoCartoon1Click();
    // The assistant is made when all the windows it drives are (see StartUp); until then the
    // assistant's menu items do nothing.
    void SetAssistant(Assistant* assistant) { assistant_ = assistant; }
    // The composition window the second-stage commands show and draw into (see StartUp).
    void SetComposition(TForm2* composition) { composition_ = composition; }
    Assistant& Assist() { return *assistant_; }
    StateStore& State() const { return state_; }
    // Edit menu and session scripts (File menu): they act on the session handed in, if any.
    void SetSession(SessionCommands* session) { session_ = session; }
    SessionCommands* AttachedSession() const { return session_; }
    void EditUndo1Click();
    void EditRedo1Click();
    void RecordSession1Click();
    void StopRecording1Click();
    void RunScript1Click();
    // Controls.
    void ScrollBar1Change();
    void Edit1Enter();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Image1MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int X, int Y);
    void Image1MouseMove(vcl::TShiftState shift, int X, int Y);
    void Image1MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int X, int Y);
    void Image2MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int X, int Y);
    void pos(vcl::TMouseButton button, vcl::TShiftState shift, int X, int Y);

    // 3 x 3 mean of FilterGrid around (x, y) over the picture filtered last.
    int Mean3x3(int x, int y) const;

    // What the window keeps beside its controls and later commands read: the size of the
    // filtered picture and the file Reload opens again. Undo takes and puts it back.
    struct Memo {
        int filterWidth = 0;
        int filterHeight = 0;
        std::string openFileName;
        friend bool operator==(const Memo&, const Memo&) = default;
    };
    Memo Remembered() const { return {filterWidth_, filterHeight_, OpenPictureDialog1.FileName}; }
    bool Remembers(const Memo& m) const {  // Remembered() == m, without the copy
        return filterWidth_ == m.filterWidth && filterHeight_ == m.filterHeight && OpenPictureDialog1.FileName == m.openFileName;
    }
    void Restore(const Memo& memo) {
        filterWidth_ = memo.filterWidth;
        filterHeight_ = memo.filterHeight;
        OpenPictureDialog1.FileName = memo.openFileName;
    }

private:
    void BuildLayout();
    void BuildReadout();
    void BuildRegionControls();
    void BuildPanes();
    void BuildMenu();
    void Route();
    StateStore& state_;
    int filterWidth_ = 0;   // size of the picture held in FilterGrid
    int filterHeight_ = 0;
    Assistant* assistant_ = nullptr;
    TForm2* composition_ = nullptr;
    SessionCommands* session_ = nullptr;
    friend class TForm1Access;
};

}  // namespace qv
