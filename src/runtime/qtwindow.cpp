// Builds a window's widgets from its declaration, lays them out, fits the
// window to the screen and places it.

#include "runtime/qtwindow.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTranslator>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <functional>

#include "runtime/picture.h"
#include "runtime/qtlayout.h"
#include "runtime/qtwidgets.h"
#include "runtime/text.h"

namespace rt {

using namespace qtw;

bool takesInput(ControlKind k) {
  switch (k) {
    case ControlKind::Entry:
    case ControlKind::Spin:
    case ControlKind::Text:
    case ControlKind::DropList:
    case ControlKind::DropCombo:
    case ControlKind::Combo:
      return true;
    default:
      return false;
  }
}

void setUpScreen() {
  static bool done = false;
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (done || !app) return;
  done = true;
  // The windows' font for everything, menus and message boxes included.
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPointSize(8);
  QApplication::setFont(font);
  // Qt's own texts (dialogs, context menus, the calendar's names) in Spanish.
  QLocale spanish(QLocale::Spanish, QLocale::Mexico);
  QLocale::setDefault(spanish);
  auto* translator = new QTranslator(app);
  if (translator->load(spanish, QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(translator);
  else
    delete translator;
}

// ---------------------------------------------------------------------------

namespace {
// The program's application object, made on first use.
QApplication* ensureApplication() {
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return app;
  static int argc = 1;
  static char name[] = "vovazozovava";
  static char* argv[] = {name, nullptr};
  auto* app = new QApplication(argc, argv);
  setUpScreen();
  return app;
}

// Calls back on each event of a type the object it watches takes.
class Watch : public QObject {
 public:
  Watch(QObject* parent, QEvent::Type type, std::function<void(QEvent*)> call)
      : QObject(parent), type_(type), call_(std::move(call)) {}

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == type_) call_(e);
    return false;
  }

 private:
  QEvent::Type type_;
  std::function<void(QEvent*)> call_;
};
}  // namespace

QtWindow::QtWindow(Window& model) : model_(model) {
  ensureApplication();
  setUpScreen();
  idle_.setSingleShot(true);
  connect(&idle_, &QTimer::timeout, this, [this] { wake(); });
  connect(&timer_, &QTimer::timeout, this, [this] { model_.screenTimer(); });
}

QtWindow::~QtWindow() {
  if (qApp) qApp->removeEventFilter(this);
  if (top_) {
    static_cast<TopWidget*>(top_.data())->allowClose = true;
    delete top_.data();
  }
}

QWidget* QtWindow::widget() const { return top_.data(); }

QWidget* QtWindow::controlWidget(int control) const {
  if (control < 1 || control > static_cast<int>(slots_.size())) return nullptr;
  return slots_[control - 1].widget;
}

int QtWindow::px(int dlu, bool vertical) const {
  return static_cast<int>(std::lround(dlu * (vertical ? dluY_ : dluX_)));
}

void QtWindow::buildWidgets() {
  const WindowDecl& d = model_.decl();
  auto* top = new TopWidget(model_, d.dialog);
  top_ = top;
  placement_.attach(top, resizable());
  top->moved = [this] { placement_.framed(); };
  // A message box or dialog over the window as it opens: the window comes
  // on the screen first, under it.
  top->installEventFilter(new Watch(this, QEvent::ChildPolished, [this](QEvent* e) {
    auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(e)->child());
    if (child && child->isWindow()) present();
  }));
  top->setWindowModality(Qt::ApplicationModal);
  if (!d.systemMenu)
    top->setWindowFlags(top->windowFlags() & ~Qt::WindowCloseButtonHint &
                        ~Qt::WindowSystemMenuHint);
  QFont font(fontFamily(d.fontName));
  font.setPointSize(d.fontSize > 0 ? d.fontSize : 8);
  top->setFont(font);
  QFontMetricsF fm(font);
  // Dialog units: a quarter of the average letter, an eighth of the height.
  dluX_ =
      fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
      52.0 / 4.0;
  dluY_ = fm.height() / 8.0;

  topLayout_ = new QVBoxLayout(top);
  // The layout keeps the window no smaller than its controls need, unless the
  // program fixes a minimum size of its own (the resizer).
  topLayout_->setSizeConstraint(QLayout::SetDefaultConstraint);
  topLayout_->setContentsMargins(6, 6, 6, 6);
  auto* area = new ContentArea(top);
  area_ = area;
  content_ = new QWidget;
  windowSlot_.widget = content_;
  windowSlot_.form = new FlowForm(content_);
  windowSlot_.form->setContentsMargins(0, 0, 0, 0);
  area->setWidget(content_);
  topLayout_->addWidget(area, 1);
  buttonRow_ = new QHBoxLayout;
  buttonRow_->addStretch(1);
  topLayout_->addLayout(buttonRow_);
  // The status line: one line under the buttons, never widening the window.
  top->status = new QLabel(top);
  top->status->setObjectName(QStringLiteral("statusText"));
  top->status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  top->status->setFrameShape(QFrame::StyledPanel);
  top->status->setFrameShadow(QFrame::Sunken);
  // One line high also before it has a text: the window takes its room once.
  top->status->setFixedHeight(QFontMetrics(font).height() + 2 * top->status->frameWidth() + 4);
  topLayout_->addWidget(top->status);

  slots_.assign(model_.controlCount(), Slot{});
  for (int c = 1; c <= model_.controlCount(); ++c) {
    // A prompt declared with its control is placed with it.
    if (model_.kind(c) == ControlKind::Prompt && model_.promptOf(c + 1) == c) continue;
    int parent = model_.parentOf(c);
    QWidget* parentWidget = parent ? slots_[parent - 1].widget : content_;
    if (parent && slots_[parent - 1].shared) parentWidget = slots_[parent - 1].shared;
    if (model_.kind(c) == ControlKind::Tab && parent && model_.kind(parent) == ControlKind::Sheet)
      parentWidget = nullptr;  // added to its sheet
    QWidget* w = create(c, parentWidget);
    slots_[c - 1].widget = w;
    if (int p = model_.promptOf(c)) {
      auto* label = new QLabel(qs(model_.prop(p, Prop::Text).toText()), parentWidget);
      label->setBuddy(w);
      slots_[p - 1].widget = label;
      slots_[p - 1].label = label;
    }
    place(c);
  }

  // The tabs' own controls of a sheet whose pane holds shared ones stand
  // under those.
  for (Slot& s : slots_)
    if (s.pages) {
      auto* row = new QHBoxLayout;
      row->setContentsMargins(0, 0, 0, 0);
      row->addWidget(s.pages, 1);
      s.form->addRow(nullptr, row, true);
    }

  // A sheet grows with the window only where a list or region on its tabs
  // does: empty tabs keep their size.
  for (int c = 1; c <= model_.controlCount(); ++c) {
    if (model_.kind(c) != ControlKind::Sheet) continue;
    bool grows = false;
    for (int o = 1; o <= model_.controlCount() && !grows; ++o) {
      ControlKind k = model_.kind(o);
      if (k != ControlKind::List && k != ControlKind::Region) continue;
      for (int p = model_.parentOf(o); p && !grows; p = model_.parentOf(p)) grows = p == c;
    }
    QSizePolicy::Policy policy = grows ? QSizePolicy::Expanding : QSizePolicy::Preferred;
    slots_[c - 1].widget->setSizePolicy(policy, policy);
  }

  // Tab order follows the declaration.
  QWidget* prev = nullptr;
  for (int c = 1; c <= model_.controlCount(); ++c) {
    QWidget* w = slots_[c - 1].widget;
    if (!w || w->focusPolicy() == Qt::NoFocus) continue;
    if (prev) QWidget::setTabOrder(prev, w);
    prev = w;
  }
}

void QtWindow::finishBuild() {
  const WindowDecl& d = model_.decl();
  // A steady window keeps the room of what it hides (but in its own row of
  // buttons).
  if (d.layout.steady)
    for (Slot& s : slots_)
      if (s.widget && s.widget->parentWidget() != top_ && s.tabIndex < 0) {
        QSizePolicy p = s.widget->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        s.widget->setSizePolicy(p);
      }
  evenRows();
}

QWidget* QtWindow::create(int c, QWidget* parent) {
  const ControlDecl& d = model_.controlDecl(c);
  QString text = qs(model_.prop(c, Prop::Text).toText());
  Slot& slot = slots_[c - 1];
  switch (d.kind) {
    case ControlKind::Prompt:
    case ControlKind::String: {
      auto* l = new QLabel(text, parent);
      // A text given later has its line already, and a value shown through
      // a picture the room of the widest one.
      if (!d.height) l->setMinimumHeight(QFontMetrics(top_->font()).height());
      if (d.kind == ControlKind::String && !d.picture.empty())
        l->setMinimumWidth(widestText(d.picture, QFontMetrics(top_->font())));
      if (d.kind == ControlKind::String && numericPicture(d.picture))
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      return l;
    }
    case ControlKind::Entry: {
      auto* e = new QLineEdit(parent);
      std::string pic = d.picture;
      if (auto p = Picture::parse(pic)) {
        if (p->isNumeric()) e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        int chars = std::clamp(p->width() + 2, 6, 40);
        e->setMinimumWidth(static_cast<int>(chars * dluX_ * 4));
      } else if (Field* f = d.bind.field()) {
        if (!f->isText()) e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      }
      if (d.flags & FlagPassword) e->setEchoMode(QLineEdit::Password);
      e->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
      return e;
    }
    case ControlKind::Text: {
      auto* t = new TextBox(parent);
      if (auto* f = dynamic_cast<TextField*>(d.bind.field())) t->setMaxChars(f->capacity());
      t->setTabChangesFocus(true);
      t->setMinimumHeight(static_cast<int>(dluY_ * 8 * 4));
      t->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
      return t;
    }
    case ControlKind::Spin: {
      auto* s = new SpinBox(model_, c, parent);
      s->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      if (auto p = Picture::parse(d.picture))
        s->setMinimumWidth(static_cast<int>(std::clamp(p->width() + 4, 8, 40) * dluX_ * 4));
      return s;
    }
    case ControlKind::Button: {
      auto* b = new QPushButton(text, parent);
      b->setAutoDefault(false);
      sizeIcon(b);
      connect(b, &QPushButton::clicked, this, [this, c] {
        if (!quiet_) model_.screenClick(c);
      });
      return b;
    }
    case ControlKind::Check: {
      auto* b = new QCheckBox(text, parent);
      connect(b, &QCheckBox::clicked, this, [this, c] {
        if (!quiet_) model_.screenToggled(c);
      });
      return b;
    }
    case ControlKind::Option: {
      auto* g = new QGroupBox(groupTitle(text), parent);
      slot.column = new QVBoxLayout(g);
      slot.radios = new QButtonGroup(g);
      return g;
    }
    case ControlKind::Radio: {
      auto* r = new QRadioButton(text, parent);
      int opt = model_.parentOf(c);
      if (opt && slots_[opt - 1].radios) slots_[opt - 1].radios->addButton(r);
      connect(r, &QRadioButton::clicked, this, [this, c] {
        if (!quiet_) model_.screenToggled(c);
      });
      return r;
    }
    case ControlKind::Group: {
      auto* g = new QGroupBox(groupTitle(text), parent);
      slot.form = new FlowForm(g);
      return g;
    }
    case ControlKind::Sheet: {
      bool own = false;
      for (int o = c + 1; o <= model_.controlCount() && !own; ++o)
        own = model_.parentOf(o) == c && model_.kind(o) != ControlKind::Tab;
      QWidget* sheet = nullptr;
      QTabWidget* t = nullptr;
      if (own) {
        // Its own controls stand on every tab: the strip of tabs over one
        // pane that holds them.
        sheet = new QWidget(parent);
        auto* column = new QVBoxLayout(sheet);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        t = new QTabWidget(sheet);
        t->setDocumentMode(true);
        t->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        column->addWidget(t);
        auto* pane = new QFrame(sheet);
        pane->setFrameShape(QFrame::StyledPanel);
        slot.shared = pane;
        slot.form = new FlowForm(pane);
        slot.form->setContentsMargins(8, 8, 8, 8);
        column->addWidget(pane, 1);
      } else {
        sheet = t = new QTabWidget(parent);
      }
      connect(t, &QTabWidget::currentChanged, this, [this, c](int index) {
        if (!quiet_) model_.screenTab(c, index + 1);
      });
      return sheet;
    }
    case ControlKind::Tab: {
      auto* page = new QWidget;
      int sheet = model_.parentOf(c);
      slot.form = new FlowForm(page);
      slot.form->setContentsMargins(8, 8, 8, 8);
      QWidget* onTabs = page;
      if (sheet && slots_[sheet - 1].shared) {
        // The sheet's pane shows what the tabs share, then the current
        // tab's own controls: the strip holds an empty page for it.
        Slot& s = slots_[sheet - 1];
        if (!s.pages) {
          s.pages = new QStackedWidget(s.shared);
          connect(tabsOf(s.widget), &QTabWidget::currentChanged, s.pages,
                  &QStackedWidget::setCurrentIndex);
        }
        slot.form->setContentsMargins(0, 0, 0, 0);
        s.pages->addWidget(page);
        onTabs = new QWidget;
        onTabs->setFixedHeight(0);
      }
      if (sheet && model_.kind(sheet) == ControlKind::Sheet) {
        auto* tabs = tabsOf(slots_[sheet - 1].widget);
        ++quiet_;
        slot.tabIndex = tabs->addTab(onTabs, text);
        --quiet_;
      } else {
        page->setParent(parent);
      }
      return page;
    }
    case ControlKind::List: {
      auto* l = new ListBox(model_, c, parent);
      l->widthLimit = windowRoom().width() - 40;
      connect(l, &QTreeWidget::currentItemChanged, this,
              [this, c, l](QTreeWidgetItem* now, QTreeWidgetItem*) {
                if (quiet_ || !now) return;
                model_.screenListSelect(c, l->indexOfTopLevelItem(now) + 1);
              });
      l->header()->setSectionsClickable(true);
      connect(l->header(), &QHeaderView::sectionClicked, this, [this, c](int section) {
        if (!quiet_) model_.screenListHeader(c, section + 1);
      });
      connect(l, &QTreeWidget::itemDoubleClicked, this, [this, c](QTreeWidgetItem*, int) {
        if (!quiet_) model_.screenListMouse(c, KeyMouseLeft2);
      });
      if (d.flags & FlagImmediate) {
        // A list fed a page at a time shows its scroll bar; stepping past the
        // rows it holds asks the program for the rows before or after.
        l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        connect(l->verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
                [this, c, l](int action) {
                  QScrollBar* bar = l->verticalScrollBar();
                  bool top = bar->value() <= bar->minimum(), end = bar->value() >= bar->maximum();
                  if (quiet_) return;
                  if (action == QAbstractSlider::SliderSingleStepSub && top)
                    model_.post(EventScrollUp, c);
                  else if (action == QAbstractSlider::SliderSingleStepAdd && end)
                    model_.post(EventScrollDown, c);
                  else if (action == QAbstractSlider::SliderPageStepSub && top)
                    model_.post(EventPageUp, c);
                  else if (action == QAbstractSlider::SliderPageStepAdd && end)
                    model_.post(EventPageDown, c);
                });
      }
      connect(l, &QWidget::customContextMenuRequested, this, [this, c, l](const QPoint& pos) {
        if (quiet_) return;
        if (QTreeWidgetItem* item = l->itemAt(pos)) l->setCurrentItem(item);
        model_.screenListMouse(c, KeyMouseRight);
      });
      return l;
    }
    case ControlKind::DropList:
    case ControlKind::DropCombo:
    case ControlKind::Combo: {
      auto* b = new QComboBox(parent);
      bool editable = d.kind != ControlKind::DropList;
      b->setEditable(editable);
      // As wide as its picture (or its field) and its arrow, and as its
      // longest row.
      int chars = 0;
      std::optional<Picture> p = Picture::parse(d.picture);
      if (p)
        chars = p->width();
      else if (Field* f = d.bind.field())
        chars = f->isText() ? f->size() : f->digits() + 2;
      if (editable) {
        b->setInsertPolicy(QComboBox::NoInsert);
        if (p && p->isNumeric()) b->lineEdit()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      }
      b->setSizeAdjustPolicy(QComboBox::AdjustToContents);
      b->setMinimumWidth(static_cast<int>(std::clamp(chars + 4, 12, 48) * dluX_ * 4));
      b->setModel(new QStandardItemModel(b));
      connect(b, &QComboBox::activated, this, [this, c](int index) {
        if (!quiet_) model_.screenChoice(c, index + 1);
      });
      return b;
    }
    case ControlKind::Image:
      return new ImageBox(parent);
    case ControlKind::Region: {
      auto* r = new QWidget(parent);
      r->setMinimumSize(static_cast<int>(dluX_ * 16), static_cast<int>(dluY_ * 8));
      r->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
      return r;
    }
    case ControlKind::Progress: {
      auto* p = new QProgressBar(parent);
      p->setRange(0, 100);
      p->setValue(0);
      return p;
    }
  }
  return new QWidget(parent);
}

bool QtWindow::textual(int c) const {
  const ControlDecl& d = model_.controlDecl(c);
  if (d.kind == ControlKind::Text) return true;
  if (auto p = Picture::parse(d.picture)) return p->kind() == Picture::Kind::Text;
  Field* f = d.bind.field();
  return !f || f->isText();
}

void QtWindow::place(int c) {
  const ControlDecl& d = model_.controlDecl(c);
  QWidget* w = slots_[c - 1].widget;
  int parent = model_.parentOf(c);
  Slot& box = parent ? slots_[parent - 1] : windowSlot_;
  if (d.kind == ControlKind::Tab && parent && model_.kind(parent) == ControlKind::Sheet) return;
  if (d.kind == ControlKind::Radio && box.column) {
    box.column->addWidget(w);
    return;
  }
  if (!box.form) {
    // Children of a control that holds no layout (a region, an image).
    return;
  }
  QLabel* label = nullptr;
  if (int p = model_.promptOf(c)) label = slots_[p - 1].label;
  bool isButton = d.kind == ControlKind::Button;
  // A list's record buttons stand in one row directly under it.
  if (isButton && (d.flags & FlagUnderList)) {
    const int list = model_.control(model_.decl().layout.recordList);
    QWidget* under = list > 0 ? slots_[list - 1].widget : nullptr;
    if (!underListRow_) {
      underListRow_ = new QHBoxLayout;
      underListRow_->setContentsMargins(0, 0, 0, 0);
      underListRow_->addWidget(w);
      underListRow_->addStretch(1);
      FlowForm::RowKind kind;
      kind.buttons = true;
      box.form->addRowUnder(under, underListRow_, kind);
    } else {
      underListRow_->insertWidget(underListRow_->count() - 1, w);
      if (std::find(buttonRows_.begin(), buttonRows_.end(), underListRow_) == buttonRows_.end())
        buttonRows_.push_back(underListRow_);
    }
    return;
  }
  // The window's own buttons stand in a row at the bottom, each group of
  // buttons side by side a little apart from the group before.
  if (isButton && !parent && ((d.flags & FlagRow) || !(d.flags & FlagBeside) || lastInButtonRow_)) {
    if (!(d.flags & FlagBeside) && buttonRow_->count() > 1) buttonRow_->addSpacing(16);
    buttonRow_->addWidget(w);
    if (buttonRows_.empty()) buttonRows_.push_back(buttonRow_);
    lastInButtonRow_ = true;
    return;
  }
  if (!parent) lastInButtonRow_ = false;
  if (box.lastRow && ((d.flags & FlagBeside) || (isButton && box.lastWasButton))) {
    QHBoxLayout* row = box.lastRow;
    int at = row->count();
    // Before the row's closing stretch.
    bool closed = at > 0 && row->itemAt(at - 1)->spacerItem();
    if (closed) --at;
    if (label) {
      row->insertItem(at++, new BesideGap);
      row->insertWidget(at++, label);
    }
    int stretch = 0;
    if (d.kind == ControlKind::List) {
      // Lists side by side: those before keep their columns' width, the last
      // takes the rest of the row.
      for (int i = 0; i < row->count(); ++i)
        if (QWidget* before = row->itemAt(i)->widget(); before && dynamic_cast<ListBox*>(before))
          row->setStretchFactor(before, 0);
      stretch = 1;
    }
    row->insertWidget(at, w, stretch);
    if (isButton && box.lastWasButton &&
        std::find(buttonRows_.begin(), buttonRows_.end(), row) == buttonRows_.end())
      buttonRows_.push_back(row);
    box.lastWasButton = isButton;
    // A row of several fields with a text field ends at its column's edge:
    // its last text field takes the room the stretch held. Numbers and
    // dates keep the width of their pictures.
    if ((closed || box.lastRowFlush) && takesInput(d.kind) && textual(c)) {
      if (closed) delete row->takeAt(at + 1);
      box.rowGrower = c;
      for (int i = 0; i < row->count(); ++i)
        row->setStretch(i, row->itemAt(i)->widget() == slots_[box.rowGrower - 1].widget ? 1 : 0);
      box.lastRowFlush = true;
    }
    return;
  }
  bool wide = false;
  switch (d.kind) {
    case ControlKind::List:
    case ControlKind::Sheet:
    case ControlKind::Group:
    case ControlKind::Option:
    case ControlKind::Text:
    case ControlKind::Progress:
    case ControlKind::Region:
    case ControlKind::Image:
      wide = true;
      break;
    default:
      wide = d.flags & FlagFullWidth;
  }
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(w, wide ? 1 : 0);
  if (!wide) row->addStretch(1);
  box.lastRow = row;
  box.lastWasButton = isButton;
  box.lastRowFlush = false;
  box.rowGrower = takesInput(d.kind) ? c : 0;
  FlowForm::RowKind kind;
  kind.caption = d.kind == ControlKind::String && !label && !wide;
  kind.buttons = isButton;
  kind.samePlace = d.flags & FlagSamePlace;
  box.form->addRow(label, row, !label && (wide || isButton), kind);
}

void QtWindow::show() {
  if (!top_) return;
  if (placement_.onScreen()) {
    top_->raise();
    top_->activateWindow();
    return;
  }
  // The window it opens over: the innermost one running as it opens (this
  // one runs only once it is on the screen), which comes on the screen
  // first.
  if (Window* opener = Window::active(); opener && opener != &model_ && of(*opener)) {
    placement_.setOpener(&of(*opener)->placement_);
    of(*opener)->present();
  }
  if (!shownOnce_) {
    shownOnce_ = true;
    fit();
  }
  placement_.showOffScreen();
}

void QtWindow::present() {
  if (!placement_.pending() || !top_) return;
  placement_.place(model_.decl().maximize);
  // The keys are the window's while it is on the screen (qtkeys.cpp).
  qApp->installEventFilter(this);
  placement_.show();
}

int QtWindow::keyCodeOf(int key, Qt::KeyboardModifiers m) {
  int vk = virtualKeyOf(key);
  if (!vk) return 0;
  if (key == Qt::Key_Backtab) m |= Qt::ShiftModifier;
  if (m & Qt::ShiftModifier) vk += KeyShift;
  if (m & Qt::ControlModifier) vk += KeyCtrl;
  if (m & Qt::AltModifier) vk += KeyAlt;
  return vk;
}

int titleBarWidth(const QString& title) {
  QFont face = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  face.setBold(true);
  return QFontMetrics(face).horizontalAdvance(title) + 4 * 24 + 16;
}

int QtWindow::captionWidth() const { return titleBarWidth(top_->windowTitle()); }

QSize windowRoom() {
  QSize room(1280, 720);
  if (QScreen* s = QGuiApplication::primaryScreen())
    room = room.expandedTo(s->availableGeometry().size());
  // The frame: borders and the title bar.
  return room - QSize(8, 36);
}

namespace {
void invalidateItem(QLayoutItem* item) {
  item->invalidate();
  if (QLayout* l = item->layout())
    for (int i = 0; i < l->count(); ++i) invalidateItem(l->itemAt(i));
}

// Every size the layouts hold, nested rows included, is asked again.
void invalidateLayouts(QWidget* top) {
  const QList<QWidget*> all = top->findChildren<QWidget*>();
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    if ((*it)->layout()) invalidateItem((*it)->layout());
    (*it)->updateGeometry();
  }
  if (top->layout()) invalidateItem(top->layout());
}
}  // namespace

void QtWindow::setColumnHeights(int pixels) {
  // The window's own rows flow only when no sheet or list stands among
  // them: those keep the window's rows one above the other.
  bool flows = true;
  for (int c = 1; c <= model_.controlCount(); ++c) {
    ControlKind k = model_.kind(c);
    if (!model_.parentOf(c) && (k == ControlKind::Sheet || k == ControlKind::List)) flows = false;
  }
  windowSlot_.form->setColumnHeight(flows ? pixels : 0);
  for (Slot& s : slots_)
    if (s.form) s.form->setColumnHeight(pixels);
}

void QtWindow::alignPrompts() const {
  // The window's own rows and each tab: one field column, groups included.
  windowSlot_.form->alignPrompts(windowSlot_.form->promptReach());
  for (int c = 1; c <= model_.controlCount(); ++c)
    if (FlowForm* f = slots_[c - 1].form;
        f && (model_.kind(c) == ControlKind::Tab || model_.kind(c) == ControlKind::Sheet))
      f->alignPrompts(f->promptReach());
}

QSize QtWindow::naturalSize() const {
  alignPrompts();
  invalidateLayouts(top_.data());
  const WindowDecl& d = model_.decl();
  QSize want = top_->sizeHint().expandedTo(top_->minimumSizeHint());
  want.setWidth(std::max(want.width(), captionWidth()));
  if (d.width > 0) want.setWidth(std::max(want.width(), px(d.width, false)));
  if (d.height > 0) want.setHeight(std::max(want.height(), px(d.height, true)));
  return want;
}

void QtWindow::fit() {
  const QSize room = windowRoom();
  std::vector<ListBox*> lists;
  std::vector<ImageBox*> images;
  for (Slot& s : slots_) {
    if (auto* l = dynamic_cast<ListBox*>(s.widget); l && l->declared.height() <= 0)
      lists.push_back(l);
    if (auto* i = dynamic_cast<ImageBox*>(s.widget)) images.push_back(i);
  }
  // Lists shorten before the window scrolls.
  QSize want;
  int rows = 12;
  for (ListBox* l : lists) l->widthLimit = room.width() - 40;
  for (int step = 0; step < 9; ++step) {
    // Then, the window as wide as the screen, they scroll their columns.
    if (step >= 3 && want.width() > room.width()) {
      int all = 0;
      for (ListBox* l : lists) all += l->sizeHint().width();
      int excess = want.width() - room.width();
      for (ListBox* l : lists) {
        int w = l->sizeHint().width();
        l->widthLimit = std::max({150, l->leastWidth(), w - excess * w / std::max(1, all) - 4});
      }
    }
    // Twelve rows, eight, five; fewer only where the window is still too
    // high, or too wide for the columns its rows flow into.
    if (step <= 2)
      rows = step == 0 ? 12 : step == 1 ? 8 : 5;
    else if (rows > 3 && (want.height() > room.height() || flowed()))
      --rows;
    for (ListBox* l : lists) l->rows = rows;
    // Last, images take a smaller box.
    for (ImageBox* i : images) {
      i->percent = step < 5 ? 100 : 100 - 10 * (step - 4);
      i->applyBox();
    }
    int limit = room.height();
    for (int pass = 0; pass < 8; ++pass) {
      setColumnHeights(limit);
      want = naturalSize();
      if (want.height() <= room.height() || limit < 100) break;
      limit -= want.height() - room.height();
    }
    if (want.width() <= room.width() && want.height() <= room.height()) break;
  }
  // A list that shows less than its columns takes the screen's whole width.
  for (ListBox* l : lists)
    if (l->isVisibleTo(top_) && l->narrowed()) want.setWidth(room.width());
  fitted_ = want.boundedTo(room);
  placement_.resizeTo(fitted_);
  rowHint_ = buttonRow_->sizeHint();
}

bool QtWindow::flowed() const {
  if (windowSlot_.form->columnCount() > 1) return true;
  return std::any_of(slots_.begin(), slots_.end(),
                     [](const Slot& s) { return s.form && s.form->columnCount() > 1; });
}

bool QtWindow::resizable() const {
  const WindowDecl& d = model_.decl();
  if (d.maximize) return true;
  if (d.dialog) return false;
  for (int c = 1; c <= model_.controlCount(); ++c)
    if (model_.kind(c) == ControlKind::List || model_.kind(c) == ControlKind::Region) return true;
  return false;
}

void QtWindow::evenRows() {
  for (QHBoxLayout* row : buttonRows_) {
    std::vector<QPushButton*> buttons;
    QSize size;
    for (int i = 0; i < row->count(); ++i) {
      auto* b = qobject_cast<QPushButton*>(row->itemAt(i)->widget());
      // Buttons of a picture or a few letters keep their own size.
      if (!b || b->text().isEmpty() || b->maximumWidth() < QWIDGETSIZE_MAX) continue;
      buttons.push_back(b);
      if (!b->isHidden()) size = size.expandedTo(b->sizeHint());
    }
    // A row of hidden buttons keeps them as they are.
    if (!size.isValid()) continue;
    for (QPushButton* b : buttons) {
      b->setMinimumWidth(size.width());
      if (b->maximumHeight() == QWIDGETSIZE_MAX) b->setMinimumHeight(size.height());
    }
  }
  // A row that grew after the window took its size takes its room.
  if (shownOnce_ && buttonRow_->sizeHint() != rowHint_) {
    rowHint_ = buttonRow_->sizeHint();
    refit();
  }
}

void QtWindow::refit() {
  if (!top_ || !shownOnce_) return;
  alignPrompts();
  if (top_->isMaximized() || top_->isMinimized()) return;
  const QSize now = placement_.size();
  if (now == fitted_) {
    fit();
    return;
  }
  // The user's size, grown where the controls need more.
  QSize want = now.expandedTo(naturalSize()).boundedTo(windowRoom());
  fitted_ = want;
  if (want != now) placement_.resizeTo(want);
}

void QtWindow::hide() {
  placement_.hidden();
  if (qApp) qApp->removeEventFilter(this);
  if (!top_) return;
  bool wasActive = top_->isActiveWindow();
  top_->hide();
  // The window under it takes the keyboard back, as a window manager has it.
  Window* under = Window::active();
  if (wasActive && under && under != &model_ && of(*under) && of(*under)->top_)
    of(*under)->top_->activateWindow();
}

void QtWindow::waitForInput(int ms) {
  present();
  if (ms >= 0) idle_.start(ms);
  loop_.exec();
  idle_.stop();
}

void QtWindow::wake() {
  if (loop_.isRunning()) loop_.quit();
}

void QtWindow::flush() {
  present();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtWindow::setTimer(int hundredths) {
  if (hundredths <= 0) {
    timer_.stop();
  } else {
    timer_.start(hundredths * 10);
  }
}

namespace {
// The row of a box that holds a widget (a row of its own, or one that
// places its controls under columns).
QLayout* rowOf(QLayout* in, QWidget* w) {
  if (!in) return nullptr;
  if ((qobject_cast<QHBoxLayout*>(in) || dynamic_cast<UnderColumns*>(in)) && in->indexOf(w) >= 0)
    return in;
  for (int i = 0; i < in->count(); ++i)
    if (QLayout* row = rowOf(in->itemAt(i)->layout(), w)) return row;
  return nullptr;
}
}  // namespace

void QtWindow::placeUnder(int c, int list, int column) {
  QWidget* w = controlWidget(c);
  auto* l = dynamic_cast<ListBox*>(controlWidget(list));
  if (!w || !l || column < 1 || !w->parentWidget()) return;
  QLayout* found = rowOf(w->parentWidget()->layout(), w);
  auto* row = qobject_cast<QHBoxLayout*>(found);
  auto* under = dynamic_cast<UnderColumns*>(found);
  if (!row && !under) return;
  // The row's controls move into one that places them under the columns,
  // the prompt of the row with them.
  if (!under) {
    under = new UnderColumns;
    under->setContentsMargins(0, 0, 0, 0);
    std::vector<QLayoutItem*> items;
    if (auto* form = dynamic_cast<FlowForm*>(row->parent()))
      if (QWidget* prompt = form->releaseLabel(row)) items.push_back(new QWidgetItem(prompt));
    while (QLayoutItem* item = row->takeAt(0)) {
      if (item->widget())
        items.push_back(item);
      else
        delete item;
    }
    row->addLayout(under, 1);
    for (QLayoutItem* item : items) under->addItem(item);
  }
  under->follow(w, l, column - 1);
}

QWidget* qtControlWidget(Window& window, int control) {
  QtWindow* screen = QtWindow::of(window);
  return screen ? screen->controlWidget(control) : nullptr;
}

QWidget* qtWindowWidget(Window& window) {
  QtWindow* screen = QtWindow::of(window);
  return screen ? screen->widget() : nullptr;
}

void placeUnder(Window& window, int control, int list, int column) {
  if (QtWindow* screen = QtWindow::of(window)) screen->placeUnder(control, list, column);
}

}  // namespace rt
