// The platform half of menus over Qt: platform menu records, their QMenus,
// the menu bar window, menu keys and the nested wait while a menu is open.

#include "Core/Interface/QtMenu.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <algorithm>
#include <cctype>

#include "Core/Foundation/Debug.h"
#include "Core/Interface/EventQueue.h"
#include "Core/Graphics/GraphicManager.h"
#include "Core/Foundation/LowApplication.h"
#include "Core/Foundation/PortString.h"
#include "Core/Interface/PortUserio.h"
#include "Core/Platform/QtApplication.h"
#include "Core/Platform/QtKeyMap.h"
#include "Core/Platform/QtMacRoman.h"
#include "Core/Platform/QtX11Desktop.h"
#include "Core/Foundation/StringResource.h"
#include "Core/Foundation/Timer.h"

namespace NSRavlin {

namespace {

// Every platform menu the program made, and those shown in the bar.
std::vector<CNativeMenu*>& KnownMenus() {
  static std::vector<CNativeMenu*> menus;
  return menus;
}
std::vector<CNativeMenu*>& BarMenus() {
  static std::vector<CNativeMenu*> menus;
  return menus;
}

CNativeMenuManager::TMenuChooser& Chooser() {
  static CNativeMenuManager::TMenuChooser chooser;
  return chooser;
}

// What the user chose in the menu open now; written by Qt's signal only.
int32_t gChosenResult = 0;

bool HaveWidgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

// Nothing can be chosen where nobody can see a menu.
bool CanShowMenus() {
  return HaveWidgets() && QGuiApplication::platformName() != QLatin1String("offscreen");
}

QString MenuText(const std::string& macRoman) {
  QString text = MacRomanToQString(macRoman.c_str(), static_cast<int>(macRoman.size()));
  return text.replace(QLatin1Char('&'), QLatin1String("&&"));  // no mnemonics
}

QString FirstMenuTitle() {
  if (CLowLevelApplication::IsCreated()) {
    char name[kMaxApplicationNameLength + 1];
    CLowLevelApplication::Get()->GetName(name);
    if (name[0] != 0) return MenuText(name);
  }
  return QStringLiteral("Application");
}

// Ends every open menu, sub-menus first; nothing is chosen.
void CloseMenus() {
  for (int depth = 0; depth < 64; ++depth) {
    QWidget* popUp = QApplication::activePopupWidget();
    if (popUp == nullptr) return;
    popUp->close();
  }
}

// Clicks on the bar are the application's: they become mouse-down events
// of the menu-bar part, and the application opens the menu after setting
// it up.
class CMenuBarClickFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A click on the bar while a menu is open ends the menu; on another
        // title it opens that one next.
        if (QApplication::activePopupWidget() != nullptr) {
          auto* bar = qobject_cast<QMenuBar*>(watched);
          const bool ownTitle = bar != nullptr && bar->activeAction() != nullptr &&
                                bar->actionAt(mouse->position().toPoint()) == bar->activeAction();
          CloseMenus();
          if (ownTitle) return true;
        }
        EventRecord record;
        record.what = kMouseDown;
        record.when = CTimer::GetSystemTick();
        record.where = CGlobalPoint(mouse->globalPosition().toPoint());
        record.fPart = kInMenuBar;
        CEventQueue::Post(record);
        return true;
      }
      case QEvent::MouseMove:
        // With a menu of the bar open, the pointer on another title opens
        // that one, as in every menu bar; otherwise the bar stays as drawn.
        return QApplication::activePopupWidget() == nullptr;
      case QEvent::MouseButtonRelease:
        return true;
      default:
        return QObject::eventFilter(watched, event);
    }
  }
};

QMenuBar* gMenuBarWidget = nullptr;

QMenuBar* MenuBarWidget() {
  if (gMenuBarWidget != nullptr || !HaveWidgets()) return gMenuBarWidget;
  gMenuBarWidget = new QMenuBar();
  gMenuBarWidget->setNativeMenuBar(false);
  gMenuBarWidget->installEventFilter(new CMenuBarClickFilter(gMenuBarWidget));
  MacSetUpDesktopToolbar(gMenuBarWidget, QGuiApplication::applicationDisplayName() + QStringLiteral(" menu bar"));
  return gMenuBarWidget;
}

void PlaceMenuBar(QMenuBar* bar) {
  QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = screen != nullptr ? screen->geometry() : QRect(0, 0, 1280, 1024);
  bar->setGeometry(area.left(), area.top(), area.width(), CGraphicManager::MacGetMenuBarHeight());
}

// What ends an open menu besides Qt's own handling of Escape, of clicks
// elsewhere and of the focus leaving: a command key, posted to the program
// and handled once the menu is gone (so that the Quit key quits), and a
// request from outside, which the program answers only once the menu's
// wait is over: a quit request whenever it came, any other (open files)
// when it came while the menu was open (one waiting under a modal dialog
// would end every pop-up menu of the dialog at once).
class CMenuWatch : public QObject {
 public:
  CMenuWatch() : fRequestWaited(CEventQueue::IsPending(kHighLevelEventMask)) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~CMenuWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
  CMenuWatch(const CMenuWatch&) = delete;
  CMenuWatch& operator=(const CMenuWatch&) = delete;

  bool KeepsOpen() const {
    return !fEnd && !CEventQueue::IsRequestPending(kQuitApplicationEvent) &&
           (fRequestWaited || !CEventQueue::IsPending(kHighLevelEventMask));
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || fEnd) return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    EventRecord record;
    if ((key->modifiers() & Qt::ControlModifier) == 0 ||
        !KeyEventRecordFromQt(key, false, QGuiApplication::platformName() == QLatin1String("xcb"), &record))
      return QObject::eventFilter(watched, event);
    CEventQueue::Post(record);
    fEnd = true;
    return true;
  }

 private:
  bool fRequestWaited;
  bool fEnd = false;
};

// Lets Qt run until no menu is open any more: the one wait of every menu
// the program opens.
void WaitWhileMenuOpen() {
  CMenuWatch watch;
  while (QApplication::activePopupWidget() != nullptr) {
    if (!watch.KeepsOpen()) {
      CloseMenus();
      break;
    }
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

int32_t MenuKeyIn(CNativeMenu* menu, int wanted, int depth) {
  if (menu == nullptr || !menu->IsEnabled() || depth > 16) return 0;
  for (int item = 1; item <= menu->CountItems(); ++item) {
    const CNativeMenu::SItem& entry = menu->GetItem(item);
    if (entry.fCommandChar == kHierarchicalMenuChar) {
      const int32_t found =
          MenuKeyIn(CNativeMenuManager::GetMenuHandle(entry.fMark), wanted, depth + 1);
      if (found != 0) return found;
      continue;
    }
    if (entry.fCommandChar == 0 || !entry.fEnabled) continue;
    if (std::toupper(static_cast<unsigned char>(entry.fCommandChar)) == wanted)
      return (static_cast<int32_t>(menu->GetID()) << 16) | item;
  }
  return 0;
}

}  // namespace

// ---------------------------------------------------------------- CNativeMenu

CNativeMenu::CNativeMenu(uint16_t menuID, const char* title)
    : fMenuID(menuID), fTitle(title != nullptr ? title : "") {}

CNativeMenu::~CNativeMenu() {
  CNativeMenuManager::DeleteMenu(fMenuID);
  delete fQMenu;
}

bool CNativeMenu::IsItem(int item) const {
  if (item >= 1 && item <= CountItems()) return true;
  _Assert(__FILE__, __LINE__);
  return false;
}

const CNativeMenu::SItem& CNativeMenu::GetItem(int item) const {
  static const SItem kNone;
  return IsItem(item) ? fItems[static_cast<size_t>(item - 1)] : kNone;
}

void CNativeMenu::Changed() { fQMenuStale = true; }

void CNativeMenu::InsertItem(const char* text, int after) {
  after = std::clamp(after, 0, CountItems());
  SItem item;
  item.fText = text != nullptr ? text : "";
  fItems.insert(fItems.begin() + after, item);
  Changed();
}

void CNativeMenu::DeleteItem(int item) {
  if (!IsItem(item)) return;
  fItems.erase(fItems.begin() + (item - 1));
  Changed();
}

void CNativeMenu::SetItemText(int item, const char* text) {
  if (!IsItem(item)) return;
  fItems[static_cast<size_t>(item - 1)].fText = text != nullptr ? text : "";
  Changed();
}

void CNativeMenu::SetItemCommandChar(int item, char character) {
  if (!IsItem(item)) return;
  fItems[static_cast<size_t>(item - 1)].fCommandChar = character;
  Changed();
}

void CNativeMenu::SetItemMark(int item, uint16_t mark) {
  if (!IsItem(item)) return;
  fItems[static_cast<size_t>(item - 1)].fMark = mark;
  Changed();
}

void CNativeMenu::SetItemEnabled(int item, bool enable) {
  if (item == 0) {
    fEnabled = enable;
  } else {
    if (!IsItem(item)) return;
    fItems[static_cast<size_t>(item - 1)].fEnabled = enable;
  }
  Changed();
}

QMenu* CNativeMenu::GetQMenu() {
  if (!HaveWidgets()) return nullptr;
  if (fQMenu == nullptr) {
    fQMenu = new QMenu();
    QObject::connect(fQMenu, &QMenu::triggered, [](QAction* action) {
      gChosenResult = action->data().toInt();
    });
  }
  if (!fQMenuStale) return fQMenu;
  fQMenuStale = false;
  const bool firstMenu = fTitle == std::string(1, kFirstMenuTitleChar);
  fQMenu->setTitle(firstMenu ? FirstMenuTitle() : MenuText(fTitle));
  fQMenu->menuAction()->setEnabled(fEnabled);
  fQMenu->clear();
  for (int item = 1; item <= CountItems(); ++item) {
    const SItem& entry = fItems[static_cast<size_t>(item - 1)];
    if (entry.fText == "-") {
      fQMenu->addSeparator();
      continue;
    }
    QAction* action = nullptr;
    if (entry.fCommandChar == kHierarchicalMenuChar) {
      CNativeMenu* sub = CNativeMenuManager::GetMenuHandle(entry.fMark);
      QMenu* subQMenu = sub != nullptr && sub != this ? sub->GetQMenu() : nullptr;
      action = fQMenu->addAction(MenuText(entry.fText));
      if (subQMenu != nullptr) action->setMenu(subQMenu);
    } else {
      QString text = MenuText(entry.fText);
      // The key is shown only: the framework matches menu keys itself.
      if (entry.fCommandChar != 0)
        text += QStringLiteral("\tCtrl+") + MacRomanToQString(&entry.fCommandChar, 1).toUpper();
      action = fQMenu->addAction(text);
      if (entry.fMark == kCheckMark) {
        action->setCheckable(true);
        action->setChecked(true);
      }
    }
    action->setEnabled(entry.fEnabled && fEnabled);
    action->setData((static_cast<int32_t>(fMenuID) << 16) | item);
  }
  return fQMenu;
}

// ---------------------------------------------------------------- CNativeMenuManager

void CNativeMenuManager::InsertMenu(CNativeMenu* menu) {
  if (menu == nullptr) return;
  auto& known = KnownMenus();
  if (std::find(known.begin(), known.end(), menu) == known.end()) known.push_back(menu);
}

void CNativeMenuManager::InsertMenuInBar(CNativeMenu* menu) {
  if (menu == nullptr) return;
  InsertMenu(menu);
  auto& bar = BarMenus();
  if (std::find(bar.begin(), bar.end(), menu) == bar.end()) bar.push_back(menu);
}

void CNativeMenuManager::DeleteMenu(uint16_t menuID) {
  auto byID = [menuID](const CNativeMenu* menu) { return menu->GetID() == menuID; };
  auto& known = KnownMenus();
  known.erase(std::remove_if(known.begin(), known.end(), byID), known.end());
  auto& bar = BarMenus();
  const size_t before = bar.size();
  bar.erase(std::remove_if(bar.begin(), bar.end(), byID), bar.end());
  if (bar.size() != before) DrawMenuBar();
}

CNativeMenu* CNativeMenuManager::GetMenuHandle(uint16_t menuID) {
  for (CNativeMenu* menu : KnownMenus()) {
    if (menu->GetID() == menuID) return menu;
  }
  return nullptr;
}

std::vector<CNativeMenu*> CNativeMenuManager::GetBarMenus() { return BarMenus(); }

void CNativeMenuManager::DrawMenuBar() {
  QMenuBar* bar = MenuBarWidget();
  if (bar == nullptr) return;
  bar->clear();
  for (CNativeMenu* menu : BarMenus()) {
    if (QMenu* qmenu = menu->GetQMenu()) bar->addMenu(qmenu);
  }
  if (BarMenus().empty()) {
    bar->hide();
    return;
  }
  PlaceMenuBar(bar);
  bar->show();
}

CGlobalRect CNativeMenuManager::GetMenuBarRect() {
  if (gMenuBarWidget == nullptr || !gMenuBarWidget->isVisible()) return CGlobalRect();
  return CGlobalRect(gMenuBarWidget->geometry());
}

int32_t CNativeMenuManager::MenuSelect(CGlobalPoint where) {
  if (Chooser()) return Chooser()(nullptr, where);
  if (!CanShowMenus() || gMenuBarWidget == nullptr || !gMenuBarWidget->isVisible()) return 0;
  DrawMenuBar();  // the titles as the set-up left them
  QAction* title = gMenuBarWidget->actionAt(gMenuBarWidget->mapFromGlobal(where.MacGetPoint()));
  // An empty menu shows nothing: there is nothing to choose.
  if (title == nullptr || title->menu() == nullptr || title->menu()->isEmpty()) return 0;
  // From another program: the toolbar and the floaters show before the menu.
  MacComeForwardForUser();
  gChosenResult = 0;
  gMenuBarWidget->setActiveAction(title);
  WaitWhileMenuOpen();
  return gChosenResult;
}

int32_t CNativeMenuManager::MenuKey(char character) {
  const int wanted = std::toupper(static_cast<unsigned char>(character));
  if (wanted == 0) return 0;
  for (CNativeMenu* menu : BarMenus()) {
    if (const int32_t found = MenuKeyIn(menu, wanted, 0)) return found;
  }
  return 0;
}

int32_t CNativeMenuManager::PopUpMenuSelect(CNativeMenu* menu, int16_t top, int16_t left) {
  if (menu == nullptr) {
    _Assert(__FILE__, __LINE__);
    return 0;
  }
  if (Chooser()) return Chooser()(menu, CGlobalPoint(left, top));
  if (!CanShowMenus()) return 0;
  QMenu* qmenu = menu->GetQMenu();
  if (qmenu == nullptr || qmenu->isEmpty()) return 0;
  gChosenResult = 0;
  MacPopUpMenuAndWait(qmenu, QPoint(left, top), nullptr);
  return gChosenResult;
}

QAction* MacPopUpMenuAndWait(QMenu* menu, const QPoint& where, QAction* under) {
  if (menu == nullptr) return nullptr;
  QAction* chosen = nullptr;
  const QMetaObject::Connection choice =
      QObject::connect(menu, &QMenu::triggered, [&chosen](QAction* action) { chosen = action; });
  menu->popup(where, under);
  WaitWhileMenuOpen();
  QObject::disconnect(choice);
  return chosen;
}

void CNativeMenuManager::HiliteMenu(int16_t) {}

CNativeMenuManager::TMenuChooser CNativeMenuManager::SetMenuChooser(TMenuChooser chooser) {
  TMenuChooser previous = std::move(Chooser());
  Chooser() = std::move(chooser);
  return previous;
}

// ---------------------------------------------------------------- CMacAppleMenu

CMacAppleMenu::CMacAppleMenu(int32_t aboutStringID, uint32_t aboutCommandID)
    : CMenu(std::string(1, kFirstMenuTitleChar).c_str(), 0, 0) {
  CMenuItemInfo about;
  char name[kMaxMenuItemNameLength + 1];
  GetMaxedResourceString(aboutStringID, name, kMaxMenuItemNameLength);
  about.SetName(name);
  about.fCommandID = aboutCommandID;
  InsertItem(0, &about);
  // The platform's own divider and items would follow; this platform adds
  // none, so the divider exists in the records only.
  CMenuItemInfo divider;
  divider.fItemType = CMenuItemInfo::kTypeDivider;
  InsertRecordOnly(1, &divider);
}

CMacAppleMenu::~CMacAppleMenu() = default;

void CMacAppleMenu::ResetAllItems() {
  for (uint16_t i = 0; i < CountItems(); ++i) {
    const CMenuItemInfo* record = GetRecord(i);
    if (record->fItemType == CMenuItemInfo::kTypeDivider ||
        record->fCommandID == kPlatformMenuItemCommandID)
      continue;
    EnableItem(i, false);
  }
}

void CMacAppleMenu::HandleSystemMenus(int32_t menuResult) {
  const int item = static_cast<int>(menuResult & 0xFFFF);
  if (item == 1 || item == 2) _Assert(__FILE__, __LINE__);  // About or the divider
}

// ---------------------------------------------------------------- CMacHelpMenu

CMacHelpMenu::CMacHelpMenu() : CMenu("Elp!", 0, 0) {}

CMacHelpMenu::~CMacHelpMenu() = default;

void CMacHelpMenu::ResetAllItems() {
  for (uint16_t i = fOSItems; i < CountItems(); ++i) EnableItem(i, false);
}

}  // namespace NSRavlin
