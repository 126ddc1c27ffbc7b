#pragma once
// The screen the window model asks of (screen.h), over a built window
// (QtWindow, qtwindow.h): qtscreen.cpp shows what the model sets on the
// controls (values, lists, the cell editor, images, properties) and reads
// them back; qtkeys.cpp follows the focus and turns keys into the model's
// key codes. makeScreen() makes one for each window that opens.

#include <QLineEdit>
#include <QPointer>
#include <string>
#include <utility>

#include "runtime/qtwindow.h"

namespace rt {

class QtScreen final : public QtWindow {
 public:
  explicit QtScreen(Window& model);
  ~QtScreen() override;

  // The widgets, then what the model holds of each control.
  void build() override;

  std::string text(int control) const override;
  void setText(int control, const std::string& text) override;
  void insertText(int control, const std::string& text) override;
  void backspace(int control) override;
  bool checked(int control) const override;
  void setChecked(int control, bool on) override;
  int currentTab(int sheet) const override;
  void setCurrentTab(int sheet, int index) override;

  void setColumns(int control) override;
  void setRows(int control) override;
  void setSelectedRow(int control, int row) override;
  void setSortMark(int control) override;
  int visibleRows(int control) const override;

  // A line edit over one cell of a list, in its viewport.
  void openCellEditor(int list, int row, int column, const std::string& text,
                      bool alignRight) override;
  void closeCellEditor() override;
  std::string cellEditorText() const override;
  void setCellEditorText(const std::string& text) override;
  void cellEditorInsert(const std::string& text) override;
  void cellEditorBackspace() override;
  Rect cellEditorGeometry() const override;

  bool setImageFile(int control, const std::string& path) override;
  bool setImageData(int control, const std::string& bytes) override;
  std::pair<int, int> imageSize(int control) const override;

  void apply(int control, Prop p) override;
  void applyPicture(int control) override;
  void applyWindow(Prop p, const Value& v) override;
  bool minimized() const override;
  bool maximized() const override;
  bool activeWindow() const override;
  std::pair<int, int> windowSize() const override;

  void focus(int control, FocusReason why) override;
  void selectWholeText(int control) override;
  bool sendKey(int keyCode, const std::string& character = {}) override;

  bool shown(int control) const override;
  Rect geometry(int control) const override;
  bool grab(const std::string& path) const override;

 protected:
  // The keys of the window while it is on the screen (qtkeys.cpp).
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void focusChanged(QWidget* old, QWidget* now);
  int controlOf(QWidget* w) const;
  void applyColor(int control);
  void applyFont(int control);
  // Puts the cell editor on its cell again (rows, scrolling, column widths).
  void placeCellEditor();

  QMetaObject::Connection focusConnection_;
  QPointer<QLineEdit> cellEditor_;
  QPointer<QWidget> focusMark_;
  // Why the toolkit gave the focus last (its FocusIn), for focusChanged.
  Qt::FocusReason arrival_ = Qt::OtherFocusReason;
  int editorList_ = 0, editorRow_ = 0, editorColumn_ = 0;
};

}  // namespace rt
