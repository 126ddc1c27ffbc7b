#pragma once
// Where a window stands on the screen. It is laid out off the screen as it
// opens and comes on it once it waits for the user, centred over the window
// it opened from (the screen when none) within the screen, for the frame
// the window manager said it would give, so that the window manager frames
// it once, where it was placed. Until it has stood where it was put, a
// place elsewhere is the window manager's and the window asks for its own
// again; after, a move is the user's. It is placed again when it takes
// another size before the user moves it: size and place in one request,
// sent only once the window manager has framed it, and a fixed size changed
// without ever offering the window manager a range of sizes.

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <optional>
#include <vector>

class QWidget;
class QWindow;

namespace rt {

class Placement : public QObject {
 public:
  Placement() = default;

  // The window it places; resizable: the user may resize it (else it keeps
  // the size it is given, and the window manager draws it no handle).
  void attach(QWidget* top, bool resizable);
  // The window it opened over (nullptr: none), which it is centred over.
  void setOpener(Placement* opener) { opener_ = opener; }

  // Shown off the screen: laid out as it will be, and sized again as its
  // controls change, with nothing asked of the window manager yet.
  void showOffScreen();
  // Shown off the screen, to come on it once it waits for the user.
  bool pending() const { return pending_; }
  // Shown, and on the screen rather than laid out off it.
  bool onScreen() const;
  // The window comes on the screen: place() puts it where it stands (the
  // whole screen for a window that maximises), show() shows it there.
  void place(bool maximize);
  void show();
  // The window left the screen.
  void hidden();

  // The window takes the size; on the screen, in one request with its
  // place, and only once the window manager has framed it.
  void resizeTo(QSize size);
  // The size it has, or waits to take once the window manager has framed it.
  QSize size() const;
  // Moved, activated or exposed: once framed, it takes the size it waited
  // with, or is placed again where its frame is not the one it was placed
  // for, or where the window manager put it elsewhere before it stood
  // where it was placed.
  void framed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Centred over the window it opens from (the screen when none), within
  // the screen, at the given size.
  void placeOverOpener(QSize size);
  // The frame the window manager gave the last window it framed, of a
  // fixed size or not.
  static QMargins& frameSeen(bool fixed);
  // The frame around the window; none until the window manager frames it.
  QMargins frameMargins() const;
  // Where the window and its frame are on the screen, or will be once framed.
  QRect frameOnScreen() const;
  // On the screen and exposed: the window manager has framed it (or there
  // is none), and answers its requests in their order.
  bool framedNow() const;

  QPointer<QWidget> top_;
  bool resizable_ = false;
  bool pending_ = false;          // shown off the screen, and on it once it waits for the user
  std::optional<QSize> waiting_;  // a size asked for before the window was framed
  std::optional<QMargins> placedWith_;   // the frame it was placed for, until it is framed
  std::optional<QMargins> frameToCome_;  // the frame the window manager said it will give
  // It has stood where it put itself, framed as it was placed for: a place
  // elsewhere from then on is the user's, before then the window
  // manager's, and corrected (a few times at most).
  bool settled_ = false;
  int corrections_ = 0;
  QPointer<QWindow> watched_;  // the toolkit's window it watches the exposure of
  bool placed_ = false, userPlaced_ = false;
  QPointer<Placement> opener_;    // the window it opened over
  std::vector<QPoint> placedAt_;  // where it put itself
  QRect lastPlaced_;              // the place and size it asked for last
};

}  // namespace rt
