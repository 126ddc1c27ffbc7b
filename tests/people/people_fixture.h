#pragma once
// A working folder with the dictionary, the shipped code lists and helpers
// for the people and catalogue windows: code-list entries, file dialogs and
// the desktop opener answered in place of the user.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <optional>
#include <string>
#include <vector>

#include "classlib/calendar.h"
#include "dictionary/codelists.h"
#include "dictionary/shipped.h"
#include "runtime/decimal.h"
#include "runtime/desktop.h"
#include "runtime/testdriver.h"
#include "testutil/formtest.h"

namespace peopletest {

class PeopleTest : public testutil::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    oldDialog_ = pf::setFileDialogResponder([this](const pf::FileDialogRequest& r) {
      dialogs.push_back(r);
      std::optional<std::string> answer;
      if (!dialogAnswers.empty()) {
        answer = dialogAnswers.front();
        dialogAnswers.erase(dialogAnswers.begin());
      }
      return answer;
    });
    oldOpen_ = pf::setOpenHook([this](const std::string& what) {
      opened.push_back(what);
      return true;
    });
    oldCalendar_ = cl::setCalendarResponder(
        [this](const std::string&, rt::DayNumber) -> std::optional<rt::DayNumber> {
          std::optional<rt::DayNumber> d;
          if (!calendarAnswers.empty()) {
            d = calendarAnswers.front();
            calendarAnswers.erase(calendarAnswers.begin());
          }
          return d;
        });
    writeCodeLists();
  }

  void TearDown() override {
    pf::setFileDialogResponder(oldDialog_);
    pf::setOpenHook(oldOpen_);
    cl::setCalendarResponder(oldCalendar_);
    FormTest::TearDown();
  }

  // The code lists as they ship.
  void writeCodeLists() {
    const dict::ShippedTable* m = dict::shippedRowsOf("mtablas");
    ASSERT_NE(m, nullptr);
    cl::FileManager& fm = cl::access(dict::mtablas);
    ASSERT_EQ(fm.Open(), cl::LevelBenign);
    ASSERT_EQ(fm.ensureOpen(), cl::LevelBenign);
    for (const auto& row : m->rows) {
      ASSERT_TRUE(dict::LoadShippedRow(row, dict::MTA));
      ASSERT_NE(fm.handle()->add(), 0);
    }
    fm.Close();
    dict::MTA.clear();
  }

  // An entry of code list `tipo`.
  void addEntry(int tipo, const std::string& text) {
    add(dict::chtablas, [&] {
      dict::CHT.TIPO = rt::Decimal(tipo);
      dict::CHT.CONCEPTO = text;
    });
  }

  // A picture file of w x h pixels in the working folder.
  std::string picture(const std::string& name, int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(200, 30, 30));
    std::string p = path(name);
    EXPECT_TRUE(img.save(QString::fromStdString(p)));
    return p;
  }

  // A driver-run procedure called as a list would call it.
  static std::function<void()> call(void (*procedure)(), int request) {
    return [procedure, request] {
      cl::RequestCode = request;
      procedure();
    };
  }

  // The first cell of every row a list shows, joined by ",".
  static std::string column(rt::Window& w, const std::string& list, std::size_t col = 0) {
    std::string out;
    for (const rt::ListRow& r : w.listRows(w.control(list))) {
      if (!out.empty()) out += ",";
      out += col < r.size() ? r[col].text : "?";
    }
    return out;
  }

  std::vector<pf::FileDialogRequest> dialogs;
  std::vector<std::optional<std::string>> dialogAnswers;  // nullopt: cancelled
  std::vector<std::string> opened;
  std::vector<rt::DayNumber> calendarAnswers;

 private:
  pf::FileDialogResponder oldDialog_;
  pf::OpenHook oldOpen_;
  cl::CalendarResponder oldCalendar_;
};

}  // namespace peopletest
