/*
 * Builds the main window in three steps: the controls, the menu bar, then the table that leads
 * each event to its handler. The steps are tied together by name: Route attaches handlers by the
 * same strings under which controls and menu items were added, so a name changed in one place must
 * change in the other. The assistant also addresses forms, controls and items by such strings.
 */
#include "TForm1.h"

namespace qv {

using namespace vcl;

// The control pointers have no initial value and become valid only as BuildLayout runs, so nothing
// ahead of it may use one. The state is kept by reference and must outlive the window.
TForm1::TForm1(StateStore& state) : TForm("Form1", "Quorvale ", 200, 146, 797, 596), state_(state) {
    BuildLayout();
    BuildMenu();
    Route();
}

namespace {
// Adds a label of fixed height 13 with no parent control. Callers keep the address of the returned
// label in a member, so the form must hold its controls at fixed addresses.
TLabel& AddLabel(TForm& f, const char* name, int l, int t, int w, const char* caption, TColor color = 0xFF000008u) {
    TLabel& label = f.Add<TLabel>(name, nullptr, l, t, w, 13);
    label.SetCaption(caption);
    label.Font.Color = color;
    return label;
}
}  // namespace

// In creation order, which is the controls' order in the window.
void TForm1::BuildLayout() {
    BuildReadout();
    BuildRegionControls();
    BuildPanes();
}

// The pixel inspector's labels.
void TForm1::BuildReadout() {
    // Captions stand at left 24 and their values at left 64 on the same top, in rows 16 pixels
    // apart: Red= and its 0 at 80, Green= at 96, Blue= at 112.
    Label2 = &AddLabel(*this, "Label2", 24, 80, 26, "Red=");
    Label3 = &AddLabel(*this, "Label3", 24, 96, 35, "Green=");
    Label4 = &AddLabel(*this, "Label4", 24, 112, 27, "Blue=");
    Label5 = &AddLabel(*this, "Label5", 64, 80, 6, "0", clRed);
    Label6 = &AddLabel(*this, "Label6", 64, 96, 6, "0", clGreen);
    Label7 = &AddLabel(*this, "Label7", 64, 112, 6, "0", clBlue);
    Label1 = &AddLabel(*this, "Label1", 24, 136, 13, "Y=");
    Label14 = &AddLabel(*this, "Label14", 24, 152, 19, "Cb=");
    Label15 = &AddLabel(*this, "Label15", 24, 168, 16, "Cr=");
    Label16 = &AddLabel(*this, "Label16", 48, 136, 6, "0", clHotLight);
    Label17 = &AddLabel(*this, "Label17", 48, 152, 6, "0", clBlue);
    Label18 = &AddLabel(*this, "Label18", 48, 168, 6, "0", clMaroon);
    // The position is pieced together from six labels: this caption, the brackets at 59 and 121,
    // the comma at 88, and two number fields at 64 and 99. The first number thus has 24 pixels
    // before the comma and the second 22 before the closing bracket; a wider text would run into
    // its neighbour.
    Label8 = &AddLabel(*this, "Label8", 24, 192, 29, "(X,Y)=");
    Label11 = &AddLabel(*this, "Label11", 59, 192, 3, "(");
    Label9 = &AddLabel(*this, "Label9", 64, 192, 3, " ");
    Label13 = &AddLabel(*this, "Label13", 88, 192, 3, ",");
    Label10 = &AddLabel(*this, "Label10", 99, 193, 3, " ");
    Label12 = &AddLabel(*this, "Label12", 121, 192, 3, ")");
}

// Threshold, seed, region grow and the outline points.
void TForm1::BuildRegionControls() {
    ScrollBar1 = &Add<TScrollBar>("ScrollBar1", nullptr, 24, 224, 121, 17);
    // 0 to 255 covers the values of an 8-bit sample, 256 positions in all.
    ScrollBar1->Min = 0;
    ScrollBar1->Max = 255;
    // In the VCL a page size of 0 lets the thumb reach Max itself, so 255 can be chosen.
    ScrollBar1->PageSize = 0;
    ScrollBar1->SmallChange = 1;
    ScrollBar1->LargeChange = 1;
    // Tab order is independent of creation order. The controls placed directly on the form share
    // the numbers 0 to 11 between this method and BuildPanes, each used once, so a new control
    // needs a free number or a renumbering.
    ScrollBar1->TabOrder = 0;
    ScrollBar1->Hint = "binarisation threshold";

    Edit1 = &Add<TEdit>("Edit1", nullptr, 32, 248, 57, 21);
    Edit1->SetText("0");
    Edit1->TabOrder = 1;
    Label19 = &AddLabel(*this, "Label19", 96, 256, 60, "二值化閥值");
    Label19->Hint = "binarisation threshold";

    Edit6 = &Add<TEdit>("Edit6", nullptr, 112, 144, 41, 21);
    // Both seed boxes start with their own names as text, so they hold no coordinates until
    // something writes them.
    Edit6->SetText("Edit6");
    Edit6->TabOrder = 8;
    Edit6->Hint = "seed x";
    Edit7 = &Add<TEdit>("Edit7", nullptr, 168, 144, 33, 21);
    Edit7->SetText("Edit7");
    Edit7->TabOrder = 9;
    Edit7->Hint = "seed y";

    Button2 = &Add<TButton>("Button2", nullptr, 136, 184, 73, 33);
    Button2->SetCaption("Region Grow");
    Button2->TabOrder = 10;

    ListBox1 = &Add<TListBox>("ListBox1", nullptr, 16, 280, 161, 177);
    ListBox1->ItemHeight = 13;
    ListBox1->TabOrder = 3;
    ListBox1->Hint = "outline points";

    Button1 = &Add<TButton>("Button1", nullptr, 64, 464, 73, 25);
    Button1->SetCaption("清除陣列");
    Button1->Hint = "clear arrays";
    Button1->TabOrder = 4;
    Button3 = &Add<TButton>("Button3", nullptr, 64, 505, 73, 25);
    Button3->SetCaption("連回原點");
    Button3->Hint = "connect back to the first point";
    Button3->TabOrder = 11;
}

// The picture panes and the group boxes round them.
void TForm1::BuildPanes() {
    // The group boxes come first because the scroll box and three of the panes below take them as
    // parents, and a parent pointer must be set before it is passed on. The lower three boxes are
    // 257 wide and start 264 apart (216, 480, 744), which leaves gaps of 7 pixels.
    GroupBox5 = &Add<TGroupBox>("GroupBox5", nullptr, 216, 24, 337, 265);
    GroupBox5->SetCaption("原始圖檔載入區");
    GroupBox5->Hint = "source picture loading area";
    GroupBox5->TabOrder = 6;
    GroupBox4 = &Add<TGroupBox>("GroupBox4", nullptr, 216, 304, 257, 345);
    GroupBox4->SetCaption("臉部五官選取區域");
    GroupBox4->Hint = "facial-feature selection area";
    GroupBox4->TabOrder = 5;
    GroupBox3 = &Add<TGroupBox>("GroupBox3", nullptr, 480, 304, 257, 345);
    GroupBox3->SetCaption("臉部五官選取結果");
    GroupBox3->Hint = "facial-feature selection result";
    GroupBox3->TabOrder = 2;
    GroupBox6 = &Add<TGroupBox>("GroupBox6", nullptr, 744, 304, 257, 345);
    GroupBox6->SetCaption("手動二值化結果");
    GroupBox6->Hint = "manual binarisation result";
    GroupBox6->TabOrder = 7;

    // The one pane on which AutoSize is not set here. In the VCL that property makes a pane take
    // its picture's size, so the sizes given to the other five are only starting sizes.
    Image6 = &Add<TImage>("Image6", nullptr, 584, 32, 169, 249);
    Image6->Hint = "crop";
    Image5 = &Add<TImage>("Image5", nullptr, 776, -8, 240, 320);
    Image5->AutoSize = true;
    Image5->Transparent = true;
    Image5->Hint = "work image";

    // Image1 can grow with the photo, so it sits in a scroll box, which keeps a large one within
    // GroupBox5.
    ScrollBox1 = &Add<TScrollBox>("ScrollBox1", GroupBox5, 0, 16, 329, 241);
    ScrollBox1->TabOrder = 0;
    Image1 = &Add<TImage>("Image1", ScrollBox1, 2, 2, 119, 111);
    Image1->AutoSize = true;
    // Child positions count from the parent: (5, 17) inside GroupBox4 at (216, 304) is about (221,
    // 321) in the window.
    Image2 = &Add<TImage>("Image2", GroupBox4, 5, 17, 240, 320);
    Image2->AutoSize = true;
    Image4 = &Add<TImage>("Image4", GroupBox3, 8, 16, 240, 320);
    Image4->AutoSize = true;
    Image3 = &Add<TImage>("Image3", GroupBox6, 8, 17, 240, 320);
    Image3->AutoSize = true;
}

// Each Add takes the name that Route uses, the caption shown and an English gloss. Renaming an
// item here without changing Route would part it from its handler.
void TForm1::BuildMenu() {
    TMenuItem& bar = CreateMenu("MainMenu1");
    TMenuItem& file = bar.Add("File1", "檔案", "file");
    file.Add("Open1", "開啟影像", "open image");
    file.Add("Save1", "儲存影像", "save image (the binarisation result)");
    file.Add("Exit1", "結束程式", "exit program");
    file.Add("N1", "儲存選取範圍", "save selection (the feature-selection result)");
    file.Add("RecordSession1", "錄製操作...", "record session...");
    // Starts disabled, like EditUndo1 and EditRedo1 below: a new window has no recording to stop
    // and no step to undo or redo.
    file.Add("StopRecording1", "停止錄製", "stop recording").Enabled = false;
    file.Add("RunScript1", "執行腳本...", "run script...");
    TMenuItem& action = bar.Add("Action1", "動作", "action");
    action.Add("ColorReverse1", "色彩反轉", "colour reverse");
    action.Add("GrayScale1", "灰階化", "grayscale");
    action.Add("LPF1", "LPF", "low-pass filter");
    // Not the same command as EditUndo1: this one recalls the source picture, while that one acts
    // on the session.
    action.Add("Undo1", "重新呼叫", "recall (reload the source picture)");
    action.Add("N3", "填滿膚色", "fill with skin colour");
    TMenuItem& skin = bar.Add("SkinSegmentation1", "膚色分離", "skin-colour separation");
    skin.Add("SkinColorSegmentation1", "以HSV為基準", "based on HSV");
    skin.Add("YCbCr1", "以YCbCr為基準", "based on YCbCr");
    TMenuItem& edge = bar.Add("Edge1", "邊緣偵測", "edge detection");
    edge.Add("SobelsEdgeSetection1", "Sobel 邊緣偵測", "Sobel edge detection");
    TMenuItem& feature = bar.Add("Feature1", "二次處理", "second-stage processing");
    feature.Add("OpenForm", "開啟Form2", "open the composition window");
    feature.Add("N2", "貝茲曲線", "Bezier curve");
    feature.Add("N4", "臉部結合髮型", "combine face with hair style");
    TMenuItem& assist = bar.Add("Auto1", "自動", "auto");
    assist.Add("AutoFrame1", "取臉開檔", "open framed on the face");
    assist.Add("AutoThreshold1", "自動閥值", "threshold");
    assist.Add("AutoSeed1", "自動種子", "seed");
    assist.Add("AutoOutline1", "自動輪廓", "outline");
    assist.Add("AutoParts1", "自動五官", "parts");
    assist.Add("AutoCartoon1", "一鍵卡通", "cartoon in one step");
    TMenuItem& edit = bar.Add("EditMenu1", "編輯", "edit");
    edit.Add("EditUndo1", "復原", "undo").Enabled = false;
    edit.Add("EditRedo1", "重做", "redo").Enabled = false;
}

void TForm1::Route() {
    auto click = [this](const char* item, void (TForm1::*handler)()) {
        // Both captures are copies, since the handler parameter is gone by the time the event
        // fires. The stored this ties the callbacks to the window at its present address.
        On(item, TEventKind::Click, [this, handler](TEventArgs&) { (this->*handler)(); });
    };
    click("Open1", &TForm1::Open1Click);
    click("Save1", &TForm1::Save1Click);
    click("Exit1", &TForm1::Exit1Click);
    click("N1", &TForm1::N1Click);
    click("ColorReverse1", &TForm1::ColorReverse1Click);
    click("GrayScale1", &TForm1::GrayScale1Click);
    click("LPF1", &TForm1::LPF1Click);
    click("Undo1", &TForm1::Undo1Click);
    click("N3", &TForm1::N3Click);
    click("SkinColorSegmentation1", &TForm1::SkinColorSegmentation1Click);
    click("YCbCr1", &TForm1::YCbCr1Click);
    click("SobelsEdgeSetection1", &TForm1::SobelsEdgeSetection1Click);
    click("OpenForm", &TForm1::OpenFormClick);
    click("N2", &TForm1::N2Click);
    click("N4", &TForm1::N4Click);
    click("AutoFrame1", &TForm1::AutoFrame1Click);
    click("AutoThreshold1", &TForm1::AutoThreshold1Click);
    click("AutoSeed1", &TForm1::AutoSeed1Click);
    click("AutoOutline1", &TForm1::AutoOutline1Click);
    click("AutoParts1", &TForm1::AutoParts1Click);
    click("AutoCartoon1", &TForm1::AutoCartoon1Click);
    click("EditUndo1", &TForm1::EditUndo1Click);
    click("EditRedo1", &TForm1::EditRedo1Click);
    click("RecordSession1", &TForm1::RecordSession1Click);
    click("StopRecording1", &TForm1::StopRecording1Click);
    click("RunScript1", &TForm1::RunScript1Click);
    // Buttons go through the same helper as menu items, because a route needs only the name and
    // these handlers take no arguments.
    click("Button1", &TForm1::Button1Click);
    click("Button2", &TForm1::Button2Click);
    click("Button3", &TForm1::Button3Click);
    // FreshStart puts the bar back with RestorePosition, which does not fire this event, so a
    // restore does not run the handler.
    On("ScrollBar1", TEventKind::Change, [this](TEventArgs&) { ScrollBar1Change(); });
    // The thumb's press and release do nothing of their own: they frame a drag, so a session
    // makes the positions passed between them one step, whichever shell or script fires them.
    On("ScrollBar1", TEventKind::MouseDown, [](TEventArgs&) {});
    On("ScrollBar1", TEventKind::MouseUp, [](TEventArgs&) {});
    On("Edit1", TEventKind::Enter, [this](TEventArgs&) { Edit1Enter(); });
    // Image1 has press, move and release routed, so its handlers can follow a drag; Image2 and
    // Image3 have only the press.
    On("Image1", TEventKind::MouseDown, [this](TEventArgs& a) { Image1MouseDown(a.Button, a.Shift, a.X, a.Y); });
    On("Image1", TEventKind::MouseMove, [this](TEventArgs& a) { Image1MouseMove(a.Shift, a.X, a.Y); });
    On("Image1", TEventKind::MouseUp, [this](TEventArgs& a) { Image1MouseUp(a.Button, a.Shift, a.X, a.Y); });
    On("Image2", TEventKind::MouseDown, [this](TEventArgs& a) { Image2MouseDown(a.Button, a.Shift, a.X, a.Y); });
    // The handler for Image3 is called pos, outside the control-and-event naming of the others.
    On("Image3", TEventKind::MouseDown, [this](TEventArgs& a) { pos(a.Button, a.Shift, a.X, a.Y); });
}

}  // namespace qv
