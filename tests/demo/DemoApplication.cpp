/*
 * Runs a small desktop program with menus, document windows, a tool palette and a modal dialog,
 * and records what happens as lines of text. Initialize builds the menus and opens the first
 * document and the palette behind a splash screen; CleanUp takes the menus down again. The canvas,
 * the document and the application each handle their own menu commands and hand the rest to their
 * base class. The windows keep a pointer to the application and log through it, so it must outlive
 * them. The transcript also steers the program: the screenshot sequence waits for a certain line
 * before it quits.
 */
#include "DemoApplication.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstring>

#include "Core/Graphics/Canvas.h"
#include "Core/Interface/DialogResource.h"
#include "Core/Graphics/GraphicManager.h"
#include "Core/Interface/PushButtonView.h"
#include "Core/Interface/StaticTextView.h"

using namespace NSRavlin;

namespace demo {

namespace {

// Each channel repeats one byte to fill 16 bits: 0xF4 * 257 = 0xF4F4, and full intensity is
// 0xFFFF.
const CRGBColor kPaper(0xF4F4, 0xF0F0, 0xE6E6);
const CRGBColor kInk(0x2020, 0x2020, 0x3030);
const CRGBColor kFill(0x3030, 0x7070, 0xC0C0);
// Both drawing loops run to a literal 3, so they have to change together with the number of
// entries here.
const CRGBColor kStripes[] = {CRGBColor(0xD0D0, 0x4040, 0x3030), CRGBColor(0xE0E0, 0xA0A0, 0x2020),
                              CRGBColor(0x4040, 0x9090, 0x4040)};

// The dialog of the layout resource: OK and Cancel close it with their
// answer.
class CDemoDialog : public CModalDialog {
 public:
  // The result pointer is borrowed and written when a button is pressed, so the caller's variable
  // must live until the dialog has finished. The numbers passed to GetDialogItemInfo pick the
  // items out of the layout resource.
  CDemoDialog(CApplication* application, int* result)
      : CModalDialog(application, kNoContextHelp, kDialogLayoutID), fResult(result) {
    fOK = new CPushButtonView(GetRootView(), GetDialogItemInfo(1));
    fCancel = new CPushButtonView(GetRootView(), GetDialogItemInfo(2));
    fIcon = new CIconView(GetRootView(), GetDialogItemInfo(3));
    fIcon->SetIcon(CIconView::kNoteIcon);
    fText = new CStaticTextView(GetRootView(), GetDialogItemInfo(4));
    SetDefaultItem(fOK);
    SetCancelItem(fCancel);
  }
  ~CDemoDialog() override {
    delete fOK;
    delete fCancel;
    delete fIcon;
    delete fText;
  }
  // If neither button was pressed, the caller's result keeps the value it started with.
  void HandleChangeRequests() override {
    if (fOK->IsActionRequested()) Answer(1);
    if (fCancel->IsActionRequested()) Answer(2);
    CModalDialog::HandleChangeRequests();
  }

 private:
  void Answer(int answer) {
    *fResult = answer;
    // The answer is stored before closing begins, so it does not depend on the dialog still
    // existing afterwards.
    TryClosing();
  }

  int* fResult;
  CPushButtonView* fOK;
  CPushButtonView* fCancel;
  CIconView* fIcon;
  CStaticTextView* fText;
};

// Colour squares, as a tool palette would show.
class CPaletteView : public CView {
 public:
  explicit CPaletteView(CGroupView* parent) : CView(parent) {}
  // Squares are 28 pixels wide at a step of 34, which leaves gaps of 6: they span 8 to 36, 42 to
  // 70 and 76 to 104 from the left edge. That fits the client area of 110 by 44 that ToggleFloater
  // asks for.
  void Draw() override {
    CCanvas canvas(GetCanvasSpec());
    CLocalRect rect = GetRect();
    canvas.DrawRect(&rect, kPaper);
    for (int i = 0; i < 3; ++i) {
      CLocalRect square(static_cast<int16_t>(rect.fLeft + 8 + i * 34), static_cast<int16_t>(rect.fTop + 8),
                        static_cast<int16_t>(rect.fLeft + 36 + i * 34), static_cast<int16_t>(rect.fTop + 36));
      canvas.DrawRect(&square, kStripes[i]);
      canvas.DrawFrame(&square, kInk);
    }
  }
};

}  // namespace

// ---------------------------------------------------------------- options

SDemoOptions SDemoOptions::FromArguments(const std::vector<std::string>& arguments) {
  // Unknown arguments are ignored, and when an option is repeated the last one wins.
  SDemoOptions options;
  for (const std::string& argument : arguments) {
    if (argument == "--refuse-once") options.fRefuseOnce = true;
    if (argument == "--echo") options.fEcho = true;
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test. The 13 is the length of the prefix, so --screenshot=a.png gives a.png; the 15
    // below does the same for its option.
    if (argument.rfind("--screenshot=", 0) == 0) options.fScreenshotPath = argument.substr(13);
    // Text that is not a number gives 0 ticks.
    if (argument.rfind("--splash-ticks=", 0) == 0) options.fSplashTicks = std::atoi(argument.c_str() + 15);
  }
  return options;
}

// ---------------------------------------------------------------- canvas view

CDemoCanvasView::CDemoCanvasView(CGroupView* parent, CDemoApplication* application)
    : CView(parent), fApplication(application) {
  // NewDocument gives this view the focus, so it has to be able to take it.
  SetCanHaveFocus(true);
}

// The stripes are 20 high at a step of 26, covering 50 to 70, 76 to 96 and 102 to 122 below the
// top edge, with the title above them at 30. The title turns white on the filled background to
// stay readable.
void CDemoCanvasView::Draw() {
  CCanvas canvas(GetCanvasSpec());
  CLocalRect rect = GetRect();
  canvas.DrawRect(&rect, fFilled ? kFill : kPaper);
  for (int i = 0; i < 3; ++i) {
    CLocalRect stripe(static_cast<int16_t>(rect.fLeft + 20), static_cast<int16_t>(rect.fTop + 50 + i * 26),
                      static_cast<int16_t>(rect.fRight - 20), static_cast<int16_t>(rect.fTop + 70 + i * 26));
    canvas.DrawRect(&stripe, kStripes[i]);
  }
  char title[256];
  GetMotherWindow()->GetTitle(title);
  canvas.DrawText(static_cast<int16_t>(rect.fLeft + 20), static_cast<int16_t>(rect.fTop + 30), title,
                  CABCCanvas::GetDefaultFontSpec(), fFilled ? CRGBColor(0xFFFF, 0xFFFF, 0xFFFF) : kInk);
}

void CDemoCanvasView::SetupMenus(CMenuBar* menuBar) {
  menuBar->SetMenuItemEnable(kFillCommand, true);
  CView::SetupMenus(menuBar);
}

void CDemoCanvasView::HandleMenuSelection(CMenuBar* menuBar, uint32_t commandID) {
  if (commandID == kFillCommand) {
    // The command is a toggle: choosing it again restores the paper background. The state flips
    // before the view is invalidated, so the next Draw sees the new value.
    fFilled = !fFilled;
    fApplication->Log("view: command %u", static_cast<unsigned>(commandID));
    Invalidate(false);
    return;
  }
  CView::HandleMenuSelection(menuBar, commandID);
}

// ---------------------------------------------------------------- document

CDemoDocument::CDemoDocument(CDemoApplication* application, const char* title)
    : CDocumentWindow(kNonFreeSizeableDocument, title), fApplication(application),
      fCanvas(new CDemoCanvasView(GetRootView(), application)) {}

// The body runs before the base class is destroyed, so the title can still be read for the log.
// The canvas was created by this class and is deleted by it.
CDemoDocument::~CDemoDocument() {
  char title[256];
  GetTitle(title);
  fApplication->Log("document closed: %s", title);
  delete fCanvas;
}

void CDemoDocument::PositionSubViews() {
  // The base class lays out first; the canvas then fills the inner rectangle.
  CDocumentWindow::PositionSubViews();
  const CLocalRect inner = GetInnerRect();
  fCanvas->Position(&inner);
}

void CDemoDocument::SetupMenus(CMenuBar* menuBar) {
  // Clear is offered only while there is a fill to remove.
  menuBar->SetMenuItemEnable(kClearCommand, fCanvas->IsFilled());
  CDocumentWindow::SetupMenus(menuBar);
}

void CDemoDocument::HandleMenuSelection(CMenuBar* menuBar, uint32_t commandID) {
  if (commandID == kClearCommand) {
    fApplication->Log("window: command %u", static_cast<unsigned>(commandID));
    // Clearing reuses the canvas's fill toggle, so the check is essential: on an unfilled canvas
    // the same call would fill it. A successful clear therefore logs two lines, one from the
    // window and one from the view.
    if (fCanvas->IsFilled()) fCanvas->HandleMenuSelection(menuBar, kFillCommand);
    return;
  }
  CDocumentWindow::HandleMenuSelection(menuBar, commandID);
}

// The decision lies with the application, because the single refusal is counted across all
// documents.
bool CDemoDocument::IsCloseOK() { return fApplication->MayDocumentClose(); }

// ---------------------------------------------------------------- floater

CDemoFloater::CDemoFloater(CDemoApplication* application)
    : CFloaterWindow("Tools", false, false), fApplication(application), fPalette(new CPaletteView(GetRootView())) {
  SetTitle("Tools");
}

CDemoFloater::~CDemoFloater() {
  fApplication->Log("floater closed");
  delete fPalette;
}

void CDemoFloater::PositionSubViews() {
  CFloaterWindow::PositionSubViews();
  const CLocalRect inner = GetInnerRect();
  fPalette->Position(&inner);
}

// ---------------------------------------------------------------- application

CDemoApplication::CDemoApplication(const CApplicationStartupInfo* info, const SDemoOptions& options)
    : CApplication(info), fOptions(options) {}

CDemoApplication::~CDemoApplication() = default;

// Takes a printf format. Lines longer than 511 characters are cut to fit the buffer. The
// transcript is kept whether or not echo is on.
void CDemoApplication::Log(const char* format, ...) {
  char line[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  fTranscript.emplace_back(line);
  if (fOptions.fEcho) {
    std::printf("%s\n", line);
    // Flushed per line, so a program reading the output through a pipe sees each line as it
    // happens.
    std::fflush(stdout);
  }
}

// Compares whole lines, so part of a longer entry does not count as a match.
bool CDemoApplication::TranscriptHas(const std::string& line) const {
  for (const std::string& entry : fTranscript) {
    if (entry == line) return true;
  }
  return false;
}

void CDemoApplication::Initialize() {
  CApplication::Initialize();
  std::unique_ptr<CSplashScreen> splash =
      std::make_unique<CSplashScreen>(TBitmapID(kSplashBitmapID), fOptions.fSplashTicks, nullptr);
  splash->Open();
  Log("splash shown");

  SetCloseMenuCommandID(kCloseCommand);
  SetCutMenuCommandID(kCutCommand);
  SetCopyMenuCommandID(kCopyCommand);
  SetPasteMenuCommandID(kPasteCommand);
  // The bar is handed plain pointers while the application keeps ownership of the menus, so they
  // must stay alive as long as the bar uses them.
  fMenuBar = std::make_unique<CMenuBar>();
  fAppleMenu = std::make_unique<CMacAppleMenu>(kAboutStringID, kAboutCommand);
  fFileMenu = std::make_unique<CMenu>(kFileMenuID);
  fEditMenu = std::make_unique<CMenu>(kEditMenuID);
  fWindowMenu = std::make_unique<CMenu>(kWindowMenuID);
  fMenuBar->AppendMenu(fAppleMenu.get());
  fMenuBar->AppendMenu(fFileMenu.get());
  fMenuBar->AppendMenu(fEditMenu.get());
  fMenuBar->AppendMenu(fWindowMenu.get());
  fMenuBar->Enable();
  Log("menus: %u", static_cast<unsigned>(fMenuBar->CountMenus()));

  NewDocument("Untitled");
  ToggleFloater();
  // Destroyed explicitly so that the splash is gone before the next line says so; otherwise it
  // would last until the end of the function.
  splash.reset();
  Log("splash closed");
  Log("started");
}

void CDemoApplication::CleanUp() {
  Log("cleaning up");
  // The bar goes first because it refers to the menus, and all of them go before the base class
  // cleans up.
  fMenuBar.reset();
  fWindowMenu.reset();
  fEditMenu.reset();
  fFileMenu.reset();
  fAppleMenu.reset();
  CApplication::CleanUp();
  Log("cleaned up");
}

void CDemoApplication::Idle() {
  CApplication::Idle();
  // Counted before the script and the screenshot step run, so both see 1 on the first pass.
  ++fIdlePasses;
  if (fIdleScript) fIdleScript(*this);
  if (!fOptions.fScreenshotPath.empty()) ScreenshotStep();
}

// The picture shows the dialog over the document and the floater: the
// dialog is asked for through its menu key, photographed from inside its
// modal loop, cancelled with Escape, and the program quits once it has
// gone.
void CDemoApplication::ScreenshotStep() {
  auto postKey = [](CKeySpec::EVirtualKey key, char character, uint16_t modifiers) {
    EventRecord event;
    event.what = kKeyDown;
    // The key code goes into bits 8 to 15 and the character into the low byte. Casting the
    // character to unsigned keeps a negative char from spreading ones over the key code.
    event.message = (static_cast<uint32_t>(key) << 8) | static_cast<uint8_t>(character);
    event.modifiers = modifiers;
    CEventQueue::Post(event);
  };
  if (fIdlePasses == 10) postKey(CKeySpec::kM, 'm', CModifierKeyStatus::kMacCommandKeyBit);
  // Thirty passes after the menu key, which gives the dialog time to open and draw. The counter
  // rises by one per pass, so each equality test matches a single pass.
  if (fIdlePasses == 40) {
    QScreen* screen = QGuiApplication::primaryScreen();
    const bool saved =
        screen != nullptr && screen->grabWindow(0).save(QString::fromStdString(fOptions.fScreenshotPath), "PNG");
    Log(saved ? "screenshot saved" : "screenshot failed");
    // Posted even when the picture failed, so the dialog is still cancelled and the run can end.
    postKey(CKeySpec::kEscape, 0x1B, 0);
  }
  // The line waited for is logged only after RunDialog has returned, so the quit is not requested
  // from inside the modal loop.
  if (fIdlePasses > 40 && GetRunState() == kRunningEventLoop && TranscriptHas("dialog: Cancel")) RequestQuit();
}

bool CDemoApplication::SaveAllPriorToCloseAll() {
  Log("save all asked");
  return true;
}

void CDemoApplication::SetupMenus(CMenuBar* menuBar) {
  for (uint32_t id : {kAboutCommand, kNewCommand, kQuitCommand, kDialogCommand, kFloaterCommand})
    menuBar->SetMenuItemEnable(id, true);
  // The last argument reflects whether a floater is present; one already marked for closing counts
  // as absent.
  menuBar->SetMenuItem(kFloaterCommand, true, GetFloater() != nullptr);
  // CountItems places the window list after the items already in the menu.
  fWindowMenu->InsertDividerAndWindowList(fWindowMenu->CountItems(), 0);
  CApplication::SetupMenus(menuBar);
}

void CDemoApplication::HandleMenuSelection(CMenuBar* menuBar, uint32_t commandID) {
  switch (commandID) {
    case kAboutCommand:
      Log("application: about");
      return;
    case kNewCommand:
      Log("application: command %u", static_cast<unsigned>(commandID));
      NewDocument("Untitled");
      return;
    case kQuitCommand:
      Log("application: command %u", static_cast<unsigned>(commandID));
      RequestQuit();
      return;
    case kDialogCommand: {
      Log("application: command %u", static_cast<unsigned>(commandID));
      const int answer = RunDialog();
      // An answer of 0 means that neither button was pressed. ScreenshotStep looks for the exact
      // text "dialog: Cancel", so the wording here and there must agree.
      Log("dialog: %s", answer == 1 ? "OK" : answer == 2 ? "Cancel" : "none");
      return;
    }
    case kFloaterCommand:
      Log("application: command %u", static_cast<unsigned>(commandID));
      ToggleFloater();
      return;
    default:
      CApplication::HandleMenuSelection(menuBar, commandID);
  }
}

void CDemoApplication::OpenDragNDropFile(const CFileSpec* file, const CUnknownFileType*, const CFileCreator*) {
  Log("open: %s", file->MacGetPath().c_str());
  // The extra byte leaves room for the terminating zero. The file itself is not read here; its
  // name becomes the title of a new document.
  char name[kMaxSpecNameLength + 1];
  file->GetFileNameWithExtension(name);
  NewDocument(name);
}

void CDemoApplication::OpenDefaultDocument() { Log("open: default"); }

CDemoDocument* CDemoApplication::NewDocument(const char* title) {
  auto* document = new CDemoDocument(this, title);
  // The client area asked for is 360 by 240.
  document->PrimeAtSuggestedStackedPositionClient(360, 240);
  document->GetCanvas()->SetFocus();
  ++fDocumentCount;
  Log("document opened: %s", title);
  return document;
}

CDemoFloater* CDemoApplication::GetFloater() const {
  // The order matters: fFloater is not cleared when its window is deleted, so IsWindow has to
  // vouch for the pointer before it is followed. A floater waiting for its deferred deletion
  // counts as gone, so a toggle at that moment opens a new one.
  return CABCWindow::IsWindow(fFloater) && !fFloater->IsMarkedForClosing() ? fFloater : nullptr;
}

void CDemoApplication::ToggleFloater() {
  if (CDemoFloater* floater = GetFloater()) {
    floater->TryClosing();
    return;
  }
  fFloater = new CDemoFloater(this);
  CGlobalRect screen;
  if (CGraphicManager::gGraphicMgr != nullptr) screen = CGraphicManager::gGraphicMgr->GetMainScreenRect();
  // Placed relative to the main screen's corner, or to the rectangle's default when there is no
  // graphic manager. The size is 530 - 420 = 110 by 104 - 60 = 44, just enough for the three
  // squares.
  const CGlobalRect client(static_cast<int16_t>(screen.fLeft + 420), static_cast<int16_t>(screen.fTop + 60),
                           static_cast<int16_t>(screen.fLeft + 530), static_cast<int16_t>(screen.fTop + 104));
  CGlobalRect frame;
  // The position is worked out for the client area, while PrimeAtPos is given the frame, so it is
  // converted first.
  fFloater->ClientToFrame(&client, &frame);
  fFloater->PrimeAtPos(&frame);
  Log("floater opened");
}

int CDemoApplication::RunDialog() {
  // Stays 0 unless a button handler overwrites it through the pointer given to the dialog.
  int answer = 0;
  auto* dialog = new CDemoDialog(this, &answer);
  dialog->PrimeAtCentre();
  Log("dialog opened");
  CModalDialog::DoModalDialog(dialog);
  return answer;
}

// With the refuse option set, the first request is turned down and later ones are granted. The
// flag belongs to the application, so closing a different document after the refusal also
// succeeds.
bool CDemoApplication::MayDocumentClose() {
  if (fOptions.fRefuseOnce && !fRefused) {
    fRefused = true;
    Log("document refuses to close");
    return false;
  }
  return true;
}

}  // namespace demo
