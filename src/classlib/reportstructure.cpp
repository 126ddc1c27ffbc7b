/*
 * Builds the controls that a report's bands are made of. Each function starts from make(), which
 * sets the kind and position, and then fills in what that kind needs. Values are given as
 * functions, so a control holds the way to get its value rather than the value itself.
 */
#include "classlib/reportstructure.h"

#include "runtime/picture.h"

namespace cl {

ValueFn valueOf(const rt::ValueSource& source) {
  // Captures the address, not the value, so each call reads what the source holds then. The source
  // must outlive the control.
  const rt::ValueSource* s = &source;
  return [s] { return s->value(); };
}

namespace {

ReportControl make(ReportControl::Kind kind, int x, int y) {
  ReportControl c;
  c.kind = kind;
  c.x = x;
  c.y = y;
  return c;
}

// A picture that cannot be parsed counts as not numeric, so rfield leaves the default alignment.
bool numberPicture(const std::string& picture) {
  auto p = rt::Picture::parse(picture);
  return p && (p->kind() == rt::Picture::Kind::Number || p->kind() == rt::Picture::Kind::Pattern);
}

}  // namespace

ReportControl rtext(int x, int y, std::string text) {
  ReportControl c = make(ReportControl::Kind::String, x, y);
  c.text = std::move(text);
  return c;
}

ReportControl rfield(int x, int y, std::string picture, ValueFn value) {
  ReportControl c = make(ReportControl::Kind::Field, x, y);
  // Has to be tested before the picture is moved into the control.
  if (numberPicture(picture)) c.align = HAlign::Right;
  c.picture = std::move(picture);
  c.value = std::move(value);
  return c;
}

ReportControl rsum(int x, int y, std::string picture, ValueFn value) {
  ReportControl c = make(ReportControl::Kind::Sum, x, y);
  c.align = HAlign::Right;
  c.picture = std::move(picture);
  c.value = std::move(value);
  return c;
}

ReportControl rcount(int x, int y, std::string picture) {
  ReportControl c = make(ReportControl::Kind::Count, x, y);
  c.align = HAlign::Right;
  c.picture = std::move(picture);
  return c;
}

ReportControl rpage(int x, int y, std::string picture) {
  ReportControl c = make(ReportControl::Kind::PageNumber, x, y);
  c.align = HAlign::Right;
  c.picture = std::move(picture);
  return c;
}

// Takes two end points but stores an offset: from (100, 50) to (900, 50) gives w 800 and h 0.
ReportControl rline(int x1, int y1, int x2, int y2) {
  ReportControl c = make(ReportControl::Kind::Line, x1, y1);
  c.w = x2 - x1;
  c.h = y2 - y1;
  return c;
}

ReportControl rhline(int x, int y, int length) { return rline(x, y, x + length, y); }

ReportControl rbox(int x, int y, int w, int h, int fill) {
  ReportControl c = make(ReportControl::Kind::Box, x, y);
  c.w = w;
  c.h = h;
  c.fill = fill;
  return c;
}

ReportControl rcheck(int x, int y, std::string caption, ValueFn value) {
  ReportControl c = make(ReportControl::Kind::Check, x, y);
  c.text = std::move(caption);
  c.value = std::move(value);
  return c;
}

// The picture's bytes come through the same value function that other controls use for their text
// or number.
ReportControl rimage(int x, int y, int w, int h, ValueFn bytes) {
  ReportControl c = make(ReportControl::Kind::Image, x, y);
  c.w = w;
  c.h = h;
  c.value = std::move(bytes);
  return c;
}

ReportControl rblock(int x, int y, int w, int h, ValueFn value) {
  return rfield(x, y, "", std::move(value)).size(w, h).grow();
}

// Starts one line high and grows from there, so the caller gives only the width.
ReportControl rnote(int x, int y, int w, ValueFn value) {
  return rblock(x, y, w, kBlockLinePitch, std::move(value)).grow();
}

}  // namespace cl
