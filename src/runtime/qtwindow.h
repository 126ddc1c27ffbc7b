#pragma once
// Qt back end of the runtime's windows: builds the widgets of a declared
// window, lays them out (tabs as pages, groups as boxes, each prompt beside
// its control, rows flowing into further columns where the screen is not
// high enough, buttons of the window in a row at the bottom, lists as wide
// as their columns, narrowing them in proportion where the room is less,
// the vertical scroll bar's room kept), fits and places it on the screen,
// and tells the window model what the user does.
//
// qtwindow.cpp builds a window from its declaration, lays it out and fits
// it, its place on the screen in qtplacement.h; QtScreen (qtscreen.h) completes it as the screen
// the model asks of: what the model sets on the controls and reads back, the focus and the keys.
// The widgets' own classes are in qtwidgets.h and the flowing rows in qtlayout.h.
//
// The platform layer may draw into a control through qtControlWidget() (a
// chart in a region); everything else goes through rt::Window.

#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QTimer>
#include <string>
#include <utility>
#include <vector>

#include "runtime/qtplacement.h"
#include "runtime/screen.h"
#include "runtime/window.h"

class QWidget;
class QLabel;
class QHBoxLayout;
class QVBoxLayout;
class QButtonGroup;
class QTabWidget;
class QScrollArea;
class QStackedWidget;

namespace rt {

class FlowForm;

// The program's look, once: one font for every window, menu and message
// box, Qt's own dialogs and texts in Spanish. Windows do it when the first
// one is built; the program's main code calls it at start-up.
void setUpScreen();

// The room a window may take on the screen: the available screen, never
// less than the smallest supported (1280 x 720), less the window frame.
QSize windowRoom();

// The width a title bar needs to show `title` whole: its text in the
// desktop's face in bold, as window managers draw it, with the window's
// icon and its three buttons beside.
int titleBarWidth(const QString& title);

class QtWindow : public QObject, public Screen {
  Q_OBJECT
 public:
  explicit QtWindow(Window& model);
  ~QtWindow() override;
  // The screen of a window that has opened; nullptr before.
  static QtWindow* of(const Window& window) { return static_cast<QtWindow*>(window.screen()); }

  void show() override;
  void hide() override;
  void waitForInput(int ms) override;
  void wake() override;
  void setTimer(int hundredths) override;
  void flush() override;
  double dluX() const override { return dluX_; }
  double dluY() const override { return dluY_; }

  // The window and the main widget of a control (nullptr when none).
  QWidget* widget() const;
  QWidget* controlWidget(int control) const;
  // The control (a sum) stands under a column (1-based) of a list.
  void placeUnder(int control, int list, int column);

  // Key code of a Qt key event (0 when it has none).
  static int keyCodeOf(int qtKey, Qt::KeyboardModifiers modifiers);

 protected:
  struct Slot {
    QWidget* widget = nullptr;       // main widget
    QLabel* label = nullptr;         // a prompt's label
    FlowForm* form = nullptr;        // containers: where children go
    QVBoxLayout* column = nullptr;   // option groups: radios in a column
    QButtonGroup* radios = nullptr;  // option groups
    QHBoxLayout* lastRow = nullptr;  // containers: the row last added
    bool lastWasButton = false;
    bool lastRowFlush = false;  // a field of the row takes its room
    int rowGrower = 0;          // the row's field that does
    int tabIndex = -1;          // tabs: index on their sheet
    // Sheets with controls of their own: the page that holds them, shown
    // on whichever tab is current, and under them the current tab's own.
    QWidget* shared = nullptr;
    QStackedWidget* pages = nullptr;
  };

  // Builds the widgets of the declaration, in rows, with their tab order;
  // then, once the screen has shown the model's state on them, finishBuild()
  // keeps the room of what a steady window hides and evens the rows of
  // buttons.
  void buildWidgets();
  void finishBuild();
  // A hidden or shown control changes what the window needs.
  void refit();
  // The buttons of each row of buttons one width: the widest one's.
  void evenRows();
  // The width its caption needs in the window's title bar.
  int captionWidth() const;
  int px(int dlu, bool vertical) const;

  Window& model_;
  QPointer<QWidget> top_;
  std::vector<Slot> slots_;  // index = control - 1
  bool shownOnce_ = false;
  int quiet_ = 0;  // > 0 while the program changes widgets
  Placement placement_;

 private:
  QWidget* create(int control, QWidget* parent);
  void place(int control);
  // A field that holds words (not a number, date or time).
  bool textual(int control) const;
  // Puts a shown window on the screen where it was not yet.
  void present();
  // Sizes the window to its controls within the screen: rows flow into
  // columns, lists shorten, and what still does not fit scrolls.
  void fit();
  // The user may resize it: a window that maximises, or a plain one with a
  // list or a region, which take the growth.
  bool resizable() const;
  // Rows of a container flow into more than one column.
  bool flowed() const;
  void setColumnHeights(int pixels);
  QSize naturalSize() const;
  void alignPrompts() const;

  QVBoxLayout* topLayout_ = nullptr;
  QWidget* content_ = nullptr;  // holds the window's own rows, in a scroll area
  QScrollArea* area_ = nullptr;
  QHBoxLayout* buttonRow_ = nullptr;
  bool lastInButtonRow_ = false;
  QHBoxLayout* underListRow_ = nullptr;   // the record buttons under the window's list
  std::vector<QHBoxLayout*> buttonRows_;  // rows of two buttons or more, the window's own first
  QSize rowHint_;                         // the window's row when fit() sized the window
  QSize fitted_;                          // the size fit() gave, while the window keeps it
  Slot windowSlot_;
  QEventLoop loop_;
  QTimer idle_;
  QTimer timer_;
  double dluX_ = 1.5;
  double dluY_ = 1.625;
};

// The control's widget of a running window (for the platform layer).
QWidget* qtControlWidget(Window& window, int control);
QWidget* qtWindowWidget(Window& window);
// An open window shows the control (a sum) under a column (1-based) of a
// list, following it as the columns change width or scroll sideways.
void placeUnder(Window& window, int control, int list, int column);

// The kinds of control a user types or chooses a value in: those that stand
// in a tab's field column.
bool takesInput(ControlKind k);

}  // namespace rt
