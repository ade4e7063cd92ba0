// The framework demo program, driven through the event queue: in this
// process (offscreen, real Qt windows) through its menus, a modal dialog,
// an open request and a quit with a document that refuses once; and as a
// program of its own: documents on its command line and from a second
// start, SIGTERM as a quit with the chance to refuse, a missing resource
// file, and a screenshot under Xvfb.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Core/ShellTestSupport.h"
#include "Core/Platform/QtApplication.h"
#include "DemoApplication.h"
#include "support/TempHome.h"
#include "support/Xvfb.h"

using namespace NSRavlin;
using demo::CDemoApplication;

namespace {

// GoogleTest takes ownership of the environment and sets it up before the first test runs. The
// pointer is kept just so that the registration can happen in an initializer.
const auto* const gQt = ::testing::AddGlobalTestEnvironment(new shelltest::QtEnvironment);

constexpr uint16_t kCommand = CModifierKeyStatus::kMacCommandKeyBit;

// --- in this process

class DemoInProcess : public ::testing::Test {
 protected:
  // A failed assertion here makes GoogleTest skip the test body, though TearDown still runs. The
  // resource file has to be open before a test builds the application, whose menus come from it,
  // and the queue is emptied so that no event from an earlier test is read as input.
  void SetUp() override {
    ASSERT_TRUE(MacOpenApplicationResourceFile());
    CEventQueue::Reset();
    MacInstallQtPlatform();
  }
  // Windows go first, while the Qt platform is still installed. The queue is emptied last, so
  // events posted during the tidying up are dropped too.
  void TearDown() override {
    shelltest::DeleteAllWindows();
    MacRemoveQtPlatform();
    CEventQueue::Reset();
  }
};

TEST_F(DemoInProcess, MenusDialogOpenRequestAndARefusedQuit) {
  testsupport::TempDir dir;
  const auto file = dir / "dropped.pch";
  std::ofstream(file) << "x";
  // canonical() needs an existing file, so the file is written first. The request is posted with
  // the plain path, while the transcript is checked for the canonical one.
  const std::string canonical = std::filesystem::canonical(file).string();

  const CApplicationStartupInfo info("Framework Demo", shelltest::ProgramFile());
  demo::SDemoOptions options;
  options.fRefuseOnce = true;
  options.fSplashTicks = 0;
  CDemoApplication app(&info, options);

  int step = 0;
  int windowsAtStart = 0;
  int menusAtStart = 0;
  CNativeMenuManager::TMenuChooser previousChooser;
  // A state machine run on each idle pass. A step first looks for the transcript line that the
  // previous step's input should cause. If it is missing, the step breaks without advancing and
  // looks again on the next pass, so nothing depends on how many passes an event takes.
  app.fIdleScript = [&](CDemoApplication& a) {
    if (a.GetIdlePasses() > 3000) {  // a scenario that hangs ends anyway
      ADD_FAILURE() << "stuck at step " << step;
      // The document may refuse the first request, so a later pass asks again. The run state check
      // keeps it from asking once the event loop is no longer in its running state.
      if (a.GetRunState() == CApplication::kRunningEventLoop) a.RequestQuit();
      return;
    }
    switch (step) {
      case 0:
        // Counted on the first pass, before any input is posted, and compared after Run has
        // returned.
        windowsAtStart = CABCWindow::CountWindows();
        menusAtStart = a.GetMenuBar()->CountMenus();
        shelltest::PostKey(kKeyDown, CKeySpec::kF, 'f', kCommand);  // Fill: the view
        ++step;
        break;
      case 1:
        if (!a.TranscriptHas("view: command 301")) break;
        shelltest::PostKey(kKeyDown, CKeySpec::kK, 'k', kCommand);  // Clear: the window
        ++step;
        break;
      case 2:
        if (!a.TranscriptHas("window: command 302")) break;
        shelltest::PostKey(kKeyDown, CKeySpec::kM, 'm', kCommand);  // the dialog...
        // Queued right behind the shortcut, so it is already waiting when the dialog opens and the
        // script needs no step inside the dialog.
        shelltest::PostKey(kKeyDown, CKeySpec::kReturn, '\r');       // ...and its OK
        ++step;
        break;
      case 3:
        if (!a.TranscriptHas("dialog: OK")) break;
        shelltest::PostKey(kKeyDown, CKeySpec::kM, 'm', kCommand);
        shelltest::PostKey(kKeyDown, CKeySpec::kEscape, 0x1B);
        ++step;
        break;
      case 4:
        if (!a.TranscriptHas("dialog: Cancel")) break;
        MacPostHighLevelEvent(kOpenDocumentsEvent, {file.string()});
        ++step;
        break;
      case 5: {
        if (!a.TranscriptHas("document opened: dropped.pch")) break;
        // The user chooses Window > Floater in the menu bar.
        const int32_t floaterItem = (static_cast<int32_t>(a.GetMenuBar()->GetMenu(3)->MacGetMenuID()) << 16) | 1;
        // The chooser answers for the user: menu ID in the high 16 bits, item 1 in the low ones,
        // so a menu ID of 5 would give 5 * 65536 + 1 = 327681. The item is captured by value
        // because the chooser is called after this pass has ended. The old chooser is kept outside
        // the script for the next step to put back.
        previousChooser = CNativeMenuManager::SetMenuChooser([floaterItem](CNativeMenu*, CGlobalPoint) { return floaterItem; });
        EventRecord click;
        click.what = kMouseDown;
        // The part is set directly, so the click needs no screen position.
        click.fPart = kInMenuBar;
        CEventQueue::Post(click);
        ++step;
        break;
      }
      case 6:
        // The floater was open from the start, so the toggle command closes it.
        if (!a.TranscriptHas("floater closed")) break;
        CNativeMenuManager::SetMenuChooser(previousChooser);
        shelltest::PostKey(kKeyDown, CKeySpec::kQ, 'q', kCommand);
        ++step;
        break;
      case 7:
        if (!a.TranscriptHas("document refuses to close")) break;
        // The refusal must leave the event loop running. The same shortcut then quits, because the
        // document refuses just once.
        EXPECT_EQ(a.GetRunState(), CApplication::kRunningEventLoop);
        shelltest::PostKey(kKeyDown, CKeySpec::kQ, 'q', kCommand);
        ++step;
        break;
      default:
        break;
    }
  };
  app.Run();

  // The step reaches 8 only after every awaited line up to the refusal has appeared and the second
  // quit has been posted.
  EXPECT_EQ(step, 8);
  EXPECT_EQ(windowsAtStart, 2);  // the document and the floater; the splash has gone
  EXPECT_EQ(menusAtStart, 4);
  const auto& transcript = app.GetTranscript();
  const auto has = [&](const std::string& line) { return app.TranscriptHas(line); };
  EXPECT_TRUE(has("splash shown"));
  EXPECT_TRUE(has("splash closed"));
  EXPECT_TRUE(has("open: default"));  // launched without documents
  EXPECT_TRUE(has("open: " + canonical));
  // The last link of the command chain: 301 stopped at the view, 302 at the window, and 105
  // reaches the application.
  EXPECT_TRUE(has("application: command 105"));
  EXPECT_TRUE(has("cleaned up"));
  // One for each quit attempt, the refused one and the one that succeeds.
  EXPECT_EQ(std::count(transcript.begin(), transcript.end(), "save all asked"), 2);
  EXPECT_EQ(std::count(transcript.begin(), transcript.end(), "document refuses to close"), 1);
  // Checked before TearDown, which would delete leftover windows and hide them.
  EXPECT_EQ(CABCWindow::CountWindows(), 0);
}

// --- as a program

class DemoProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    fRuntime = std::make_unique<testsupport::TempDir>();
    testsupport::MakePrivateFolder(fRuntime->Path());
  }

  // Tests may insert a variable again to replace a value set here, as the screenshot test does
  // with the Qt platform.
  QProcessEnvironment Environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(fRuntime->Path().string()));
    return environment;
  }

  void Start(QProcess* process, const QStringList& arguments) const {
    process->setProcessEnvironment(Environment());
    process->start(QStringLiteral(QUORVEX_DEMO_PROGRAM), arguments);
    ASSERT_TRUE(process->waitForStarted(10000));
  }

  // Reads the program's output until a line appears.
  static bool WaitForLine(QProcess* process, QString* output, const QString& line, int timeoutMS = 30000) {
    // The output grows across calls, so a line that arrived during an earlier wait is still found.
    // Whole lines are compared, not parts of them.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMS);
    while (std::chrono::steady_clock::now() < deadline) {
      *output += QString::fromUtf8(process->readAllStandardOutput());
      if (output->split('\n').contains(line)) return true;
      // Tested after the output has been read and searched, so the last lines of a program that
      // has just ended still count.
      if (process->state() == QProcess::NotRunning) return false;
      // No Qt event loop runs here, so this wait is what brings in new output and updates the
      // process state.
      process->waitForReadyRead(200);
    }
    return false;
  }

  std::unique_ptr<testsupport::TempDir> fRuntime;
};

TEST_F(DemoProgram, DocumentsFromTheCommandLineAndASecondStartAndQuitBySignal) {
  testsupport::TempDir dir;
  const auto first = dir / "first.pch";
  const auto second = dir / "second.pch";
  std::ofstream(first) << "x";
  std::ofstream(second) << "y";

  QProcess running;
  Start(&running, {QStringLiteral("--refuse-once"), QStringLiteral("--splash-ticks=0"),
                   QString::fromStdString(first.string())});
  QString output;
  ASSERT_TRUE(WaitForLine(&running, &output, QStringLiteral("started"))) << output.toStdString();
  ASSERT_TRUE(WaitForLine(&running, &output,
                          QStringLiteral("open: ") + QString::fromStdString(std::filesystem::canonical(first).string())))
      << output.toStdString();

  // A second start hands its document over and ends at once.
  QProcess secondStart;
  Start(&secondStart, {QString::fromStdString(second.string())});
  ASSERT_TRUE(secondStart.waitForFinished(30000));
  EXPECT_EQ(secondStart.exitCode(), 0);
  // A start that hands its document over must not come up as a second application.
  EXPECT_FALSE(QString::fromUtf8(secondStart.readAllStandardOutput()).contains(QStringLiteral("started")));
  EXPECT_TRUE(WaitForLine(&running, &output,
                          QStringLiteral("open: ") + QString::fromStdString(std::filesystem::canonical(second).string())))
      << output.toStdString();

  // SIGTERM asks to quit the normal way: a document may refuse.
  kill(static_cast<pid_t>(running.processId()), SIGTERM);
  ASSERT_TRUE(WaitForLine(&running, &output, QStringLiteral("document refuses to close"))) << output.toStdString();
  EXPECT_FALSE(running.waitForFinished(500));
  // Sent only after the refusal has been seen: a signal sent while the same one is still pending
  // would merge with it and count once.
  kill(static_cast<pid_t>(running.processId()), SIGTERM);
  ASSERT_TRUE(running.waitForFinished(30000));
  output += QString::fromUtf8(running.readAllStandardOutput());
  // QProcess reports a process killed by a signal as a crash, so a normal exit shows that SIGTERM
  // was handled.
  EXPECT_EQ(running.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(running.exitCode(), 0);
  EXPECT_TRUE(output.split('\n').contains(QStringLiteral("cleaned up"))) << output.toStdString();
}

TEST_F(DemoProgram, AMissingResourceFileStopsStartUpWithAClearMessage) {
  testsupport::TempDir dir;
  // The copy stands alone in its folder and the resource variable names an empty one, so neither
  // place holds a resource file.
  const auto program = dir / "quorvex-demo";
  std::filesystem::copy_file(QUORVEX_DEMO_PROGRAM, program);
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  testsupport::TempDir empty;
  QProcess process;
  QProcessEnvironment environment = Environment();
  environment.insert(QStringLiteral("QUORVEX_RESOURCE_DIR"), QString::fromStdString(empty.Path().string()));
  process.setProcessEnvironment(environment);
  process.start(QString::fromStdString(program.string()), {});
  ASSERT_TRUE(process.waitForFinished(30000));
  EXPECT_EQ(process.exitCode(), 1);
  const QString errors = QString::fromUtf8(process.readAllStandardError());
  EXPECT_TRUE(errors.contains(QStringLiteral("QuorvexEditor.rsrc"))) << errors.toStdString();
  EXPECT_FALSE(QString::fromUtf8(process.readAllStandardOutput()).contains(QStringLiteral("started")));
}

// --- a real display

TEST_F(DemoProgram, AScreenshotUnderXvfb) {
  const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
  ASSERT_FALSE(xvfb.isEmpty()) << "Xvfb must be installed (scripts/install-deps): no real display to take a screenshot on";
  testsupport::CXvfb server;
  ASSERT_TRUE(server.Start(xvfb.toStdString())) << "Xvfb did not start";
  const QString picture = QFileInfo(QStringLiteral(QUORVEX_DEMO_PROGRAM)).absolutePath() + "/demo-screenshot.png";
  // The picture is kept beside the program, so one from an earlier run is removed first and cannot
  // pass for this run's.
  QFile::remove(picture);
  QProcess process;
  QProcessEnvironment environment = Environment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(server.Display()));
  process.setProcessEnvironment(environment);
  process.start(QStringLiteral(QUORVEX_DEMO_PROGRAM), {QStringLiteral("--screenshot=") + picture});
  ASSERT_TRUE(process.waitForFinished(60000));
  const QString output = QString::fromUtf8(process.readAllStandardOutput());
  EXPECT_EQ(process.exitCode(), 0) << output.toStdString() << process.readAllStandardError().toStdString();
  EXPECT_TRUE(output.contains(QStringLiteral("screenshot saved"))) << output.toStdString();
  const QImage image(picture);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(1024, 768));
  // The document window's paper colour is on the screen.
  int paper = 0;
  // Every fourth pixel both ways gives 256 * 192 = 49152 samples. The colour must match exactly,
  // and more than 100 hits stands for roughly 1600 pixels of paper.
  for (int y = 0; y < image.height(); y += 4)
    for (int x = 0; x < image.width(); x += 4) paper += image.pixel(x, y) == qRgb(0xF4, 0xF0, 0xE6) ? 1 : 0;
  EXPECT_GT(paper, 100);
}

}  // namespace
