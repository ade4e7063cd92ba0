// The platform half of the application shell over Qt.

#include "Core/Platform/QtApplication.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QMimeData>
#include <QSessionManager>
#include <cstdio>
#include <cstring>
#include <memory>

#include "Core/Foundation/Debug.h"
#include "Core/Foundation/Exceptions.h"
#include "Core/Foundation/Timer.h"
#include "Core/Interface/PortAlert.h"
#include "Core/Interface/PortApplication.h"
#include "Core/Interface/QtWindow.h"
#include "Core/Platform/QtMacRoman.h"
#include "Core/Platform/QtModalKeyRedirect.h"
#include "Core/Platform/QtUserio.h"

namespace NSRavlin {

namespace {

std::vector<std::string>& LaunchDocuments() {
  static std::vector<std::string> documents;
  return documents;
}

struct SQtPlatform {
  CQtEventSource fEventSource;
  CQtWindowSystem fWindowSystem;
  CEventSource* fPreviousSource = nullptr;
  CWindowSystem* fPreviousWindowSystem = nullptr;
  // The foreground state last reported to the application, and the short
  // delay that lets the focus pass between our own windows unreported.
  bool fReportedActive = true;
  QTimer fStateSettleTimer;
  QMetaObject::Connection fStateConnection;
  QMetaObject::Connection fSessionConnection;
};

std::unique_ptr<SQtPlatform> gPlatform;

constexpr int kStateSettleMS = 150;

void PostSuspendResume(bool resume) {
  EventRecord record;
  record.what = kOSEvent;
  record.when = CTimer::GetSystemTick();
  record.message = (kSuspendResumeMessage << 24) | (resume ? kResumeFlag : 0);
  CEventQueue::Post(record);
}

// The program takes in at once that it came to the foreground or went to
// the background, where its own loop does not turn meanwhile: the toolbar
// and the floaters show, drawn, or hide.
void TakeInSuspendResumeNow() {
  auto* application = CLowLevelApplication::IsCreated()
                          ? dynamic_cast<CApplication*>(CLowLevelApplication::Get())
                          : nullptr;
  if (application == nullptr) return;
  EventRecord event;
  while (CEventQueue::Get(EventMaskBit(kOSEvent), &event)) application->MacHandleNativeEvent(&event);
  MacFollowWindowCoverage();
}

// The application hears of the foreground state the window system shows
// now, where it last heard another.
void ReportState() {
  const bool active = QGuiApplication::applicationState() == Qt::ApplicationActive;
  if (gPlatform == nullptr || active == gPlatform->fReportedActive) return;
  gPlatform->fReportedActive = active;
  PostSuspendResume(active);
  // A dialog of Qt's own (the file dialog) waits in a loop of Qt's.
  if (qobject_cast<QDialog*>(QApplication::activeModalWidget()) != nullptr) TakeInSuspendResumeNow();
}

QClipboard* Clipboard() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr
             ? QGuiApplication::clipboard()
             : nullptr;
}

bool IsText(const char* type) { return type != nullptr && std::strncmp(type, "TEXT", 4) == 0; }

void Report(const char* kind, int16_t alertID, const char* text) {
  std::string message = text != nullptr ? text : "";
  for (char& c : message) {
    if (c == '\r') c = '\n';
  }
  std::fprintf(stderr, "%s %d: %s\n", kind, alertID, message.c_str());
  _Trace("%s %d", kind, alertID);
}

}  // namespace

// ---------------------------------------------------------------- event source

CQtEventSource::CQtEventSource() {
  fWakeUpTimer.setSingleShot(true);
  fWakeUpTimer.setTimerType(Qt::PreciseTimer);
  if (QCoreApplication::instance() != nullptr)
    fDispatcher = QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread());
}

CQtEventSource::~CQtEventSource() = default;

void CQtEventSource::Pump() {
  MacFollowWindowCoverage();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // Objects Qt deletes later go now: no Qt loop of its own ever runs.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  MacForgetLiveInputState();
}

void CQtEventSource::Sleep(int32_t ms) {
  MacFollowWindowCoverage();
  fWakeUpTimer.start(ms);
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  fWakeUpTimer.stop();
  MacForgetLiveInputState();
}

void CQtEventSource::Wake() {
  if (fDispatcher != nullptr) fDispatcher->wakeUp();
}

// ---------------------------------------------------------------- installation

void MacInstallQtPlatform() {
  if (gPlatform != nullptr) return;
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
    _Assert(__FILE__, __LINE__);  // needs a Qt widget application
    return;
  }
  gPlatform = std::make_unique<SQtPlatform>();
  gPlatform->fPreviousSource = CEventQueue::SetEventSource(&gPlatform->fEventSource);
  gPlatform->fPreviousWindowSystem = CWindowSystem::Install(&gPlatform->fWindowSystem);
  MacWatchInputEvents(true);
  MacRedirectKeysUnderModalDialogs(true);

  // Foreground and background. Without a display nothing is ever in the
  // background.
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
    SQtPlatform* platform = gPlatform.get();
    platform->fStateSettleTimer.setSingleShot(true);
    QObject::connect(&platform->fStateSettleTimer, &QTimer::timeout, ReportState);
    platform->fStateConnection =
        QObject::connect(qApp, &QGuiApplication::applicationStateChanged, [platform](Qt::ApplicationState) {
          platform->fStateSettleTimer.start(kStateSettleMS);
        });
  }
  // The desktop session ends: the quit request, with the chance to save,
  // as SIGTERM's (an open menu or dialog ends as Cancel would first).
  gPlatform->fSessionConnection =
      QObject::connect(qApp, &QGuiApplication::commitDataRequest, [] { MacPostQuitRequestFromOutside(); });
}

void MacRemoveQtPlatform() {
  if (gPlatform == nullptr) return;
  QObject::disconnect(gPlatform->fStateConnection);
  QObject::disconnect(gPlatform->fSessionConnection);
  CEventQueue::SetEventSource(gPlatform->fPreviousSource);
  CWindowSystem::Install(gPlatform->fPreviousWindowSystem);
  MacWatchInputEvents(false);
  MacRedirectKeysUnderModalDialogs(false);
  gPlatform.reset();
}

bool MacIsQtPlatformInstalled() { return gPlatform != nullptr; }

void MacComeForwardForUser() {
  if (gPlatform == nullptr || gPlatform->fReportedActive) return;
  gPlatform->fReportedActive = true;
  PostSuspendResume(true);
  TakeInSuspendResumeNow();
}

void MacNoteInBackground() {
  // Where the window system shows none of the program's windows active
  // (a start in the background), it reports no change when the user
  // comes.
  if (QGuiApplication::applicationState() != Qt::ApplicationActive) ReportState();
}

// ---------------------------------------------------------------- high-level events

void MacSetLaunchDocuments(const std::vector<std::string>& paths) { LaunchDocuments() = paths; }

void MacPostHighLevelEvent(uint32_t eventID, const std::vector<std::string>& paths) {
  auto request = std::make_shared<CHighLevelEvent>();
  request->fEventClass = kCoreEventClass;
  request->fEventID = eventID;
  request->fPaths = paths;
  EventRecord record;
  record.what = kHighLevelEvent;
  record.when = CTimer::GetSystemTick();
  record.fHighLevel = std::move(request);
  CEventQueue::Post(record);
}

void MacPostQuitRequestFromOutside() {
  MacPostHighLevelEvent(kQuitApplicationEvent);
  // Qt's own dialogs (the file dialog, its questions, the colour dialog)
  // run a loop of Qt's that the request would wait behind: they end as
  // their Cancel would, innermost first. The framework's own dialogs and
  // menus end in their own loops when they see the request.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
  while (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
    if (!dialog->isVisible()) break;
    dialog->reject();
  }
}

void CApplication::MacInitAppleEvents() {
  // The launch request: the documents given at start, or none.
  if (LaunchDocuments().empty())
    MacPostHighLevelEvent(kOpenApplicationEvent);
  else
    MacPostHighLevelEvent(kOpenDocumentsEvent, LaunchDocuments());
  LaunchDocuments().clear();
}

CFileSpec CApplication::GetFileSpecForCurrentApplication() {
  const CFileSpec program = CLowLevelApplication::MacGetProgramFileSpec();
  if (program.MacGetPath().empty()) throw XInternalError();
  return program;
}

// ---------------------------------------------------------------- alerts

int16_t MacStopAlert(int16_t alertID, const char* text) {
  Report("Stop alert", alertID, text);
  return DoResourceAlert(alertID, CIconView::kStopIcon, text);
}

int16_t MacCautionAlert(int16_t alertID) {
  Report("Caution alert", alertID,
         alertID == kLowMemoryAlertID ? "Memory is running low. Please save your work, close some windows "
                                        "and quit other programs."
                                      : "");
  return DoResourceAlert(alertID, CIconView::kWarnIcon, nullptr);
}

// ---------------------------------------------------------------- clipboard

std::string MacClipboardMimeType(const char* type) {
  if (IsText(type)) return "text/plain";
  char hex[9];
  uint32_t code = 0;
  for (int i = 0; i < 4; ++i)
    code = (code << 8) | static_cast<uint8_t>(type != nullptr && std::strlen(type) > size_t(i) ? type[i] : ' ');
  std::snprintf(hex, sizeof hex, "%08X", code);
  return std::string("application/x-ravlin-clipping-") + hex;
}

bool CApplication::DoesClippingExist(const char* type) {
  QClipboard* clipboard = Clipboard();
  if (clipboard == nullptr) return false;
  const QMimeData* mime = clipboard->mimeData();
  if (mime == nullptr) return false;
  if (IsText(type)) return mime->hasText();
  return mime->hasFormat(QString::fromStdString(MacClipboardMimeType(type)));
}

CClipping CApplication::GetClipping(const char* type) {
  QClipboard* clipboard = Clipboard();
  const QMimeData* mime = clipboard != nullptr ? clipboard->mimeData() : nullptr;
  if (mime == nullptr) {
    _Assert(__FILE__, __LINE__);
    return CClipping(type, 0, nullptr);
  }
  if (IsText(type)) {
    // Text is a C string: its terminating zero comes along.
    std::string text = QStringToMacRoman(mime->text());
    text.push_back('\0');
    return CClipping(type, static_cast<int32_t>(text.size()),
                     reinterpret_cast<const unsigned char*>(text.data()));
  }
  const QByteArray data = mime->data(QString::fromStdString(MacClipboardMimeType(type)));
  return CClipping(type, static_cast<int32_t>(data.size()),
                   reinterpret_cast<const unsigned char*>(data.constData()));
}

void CApplication::ZeroClipboard() {
  if (QClipboard* clipboard = Clipboard()) clipboard->clear();
}

void CApplication::AddClipping(const char* type, int32_t size, const unsigned char* data) {
  QClipboard* clipboard = Clipboard();
  if (clipboard == nullptr || size < 0 || (size > 0 && data == nullptr)) {
    _Assert(__FILE__, __LINE__);
    return;
  }
  // Another type joins what the clipboard holds already.
  auto* mime = new QMimeData;
  if (const QMimeData* current = clipboard->mimeData()) {
    for (const QString& format : current->formats()) mime->setData(format, current->data(format));
  }
  const char* bytes = reinterpret_cast<const char*>(data);
  if (IsText(type)) {
    const int length = static_cast<int>(strnlen(bytes != nullptr ? bytes : "", static_cast<size_t>(size)));
    mime->setText(MacRomanToQString(bytes, length));
  } else {
    mime->setData(QString::fromStdString(MacClipboardMimeType(type)), QByteArray(bytes, size));
  }
  clipboard->setMimeData(mime);
}

}  // namespace NSRavlin
