/*
 * Converts between calendar dates, day numbers, times of day and their packed storage forms. Dates
 * pass through a count of days from 1970, shifted by kEpoch so that 1 January 1801 becomes day 4.
 * Checks sit at the edges: the two civil helpers trust their input, while the public functions
 * reject bad values with nullopt or 0. today() and clockNow() share the test clock's state.
 */
#include "runtime/datetime.h"

#include <QDateTime>

namespace rt {

namespace {

constexpr int kFirstYear = 1801;
constexpr int kLastYear = 9999;

// Days since 1 January 1970 of a proleptic Gregorian date.
long long daysFromCivil(long long y, int m, int d) {
  // Years are counted from March, which puts a leap day at the very end and keeps it from shifting
  // other months.
  y -= m <= 2;
  long long era = (y >= 0 ? y : y - 399) / 400;
  long long yoe = y - era * 400;
  // March counts as month 0; April is 1, giving (153 + 2) / 5 = 31 days before it.
  long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

Ymd civilFromDays(long long z) {
  z += 719468;
  long long era = (z >= 0 ? z : z - 146096) / 146097;
  long long doe = z - era * 146097;
  // The corrections cancel leap days before dividing: day 1460 gives (1460 - 1) / 365 = 3, keeping
  // 29 February in year 3 rather than starting year 4.
  long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long y = yoe + era * 400;
  long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long long mp = (5 * doy + 2) / 153;
  int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return Ymd{static_cast<int>(y + (m <= 2)), m, d};
}

const long long kEpoch = daysFromCivil(1800, 12, 28);
const DayNumber kFirstDay = static_cast<DayNumber>(daysFromCivil(kFirstYear, 1, 1) - kEpoch);
const DayNumber kLastDay = static_cast<DayNumber>(daysFromCivil(kLastYear, 12, 31) - kEpoch);

bool testClockSet = false;
DayNumber testDay = 0;
TimeValue testTime = 0;

}  // namespace

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

std::optional<DayNumber> dateFromYmd(int year, int month, int day) {
  if (year < kFirstYear || year > kLastYear) return std::nullopt;
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return std::nullopt;
  return static_cast<DayNumber>(daysFromCivil(year, month, day) - kEpoch);
}

std::optional<Ymd> ymdFromDay(DayNumber day) {
  // Day numbers 1 to 3 are refused too, since they fall in 1800.
  if (day < kFirstDay || day > kLastDay) return std::nullopt;
  return civilFromDays(kEpoch + day);
}

int yearOf(DayNumber day) {
  auto ymd = ymdFromDay(day);
  return ymd ? ymd->year : 0;
}

int monthOf(DayNumber day) {
  auto ymd = ymdFromDay(day);
  return ymd ? ymd->month : 0;
}

int dayOf(DayNumber day) {
  auto ymd = ymdFromDay(day);
  return ymd ? ymd->day : 0;
}

// The values are not validated; today() and clockNow() return them as given.
void setTestClock(DayNumber day, TimeValue time) {
  testClockSet = true;
  testDay = day;
  testTime = time;
}

void clearTestClock() { testClockSet = false; }

DayNumber today() {
  if (testClockSet) return testDay;
  QDate d = QDate::currentDate();
  return dateFromYmd(d.year(), d.month(), d.day()).value_or(0);
}

TimeValue clockNow() {
  if (testClockSet) return testTime;
  QTime t = QTime::currentTime();
  return timeFromHms(t.hour(), t.minute(), t.second(), t.msec() / 10).value_or(0);
}

std::int32_t packDate(DayNumber day) {
  auto ymd = ymdFromDay(day);
  if (!ymd) return 0;
  return ymd->year * 65536 + ymd->month * 256 + ymd->day;
}

DayNumber unpackDate(std::int32_t packed) {
  if (packed <= 0) return 0;
  int year = packed >> 16, month = (packed >> 8) & 0xFF, day = packed & 0xFF;
  return dateFromYmd(year, month, day).value_or(0);
}

std::int32_t packTime(TimeValue t) {
  if (t < 1 || t > 8640000) return 0;
  // Removes the plus one: 12:30 is 4500001, and 4500000 splits into 12, 30, 0, 0.
  int h = t - 1;
  int cc = h % 100, ss = h / 100 % 60, mm = h / 6000 % 60, hh = h / 360000;
  return static_cast<std::int32_t>(
      (static_cast<std::uint32_t>(hh) << 24) | (static_cast<std::uint32_t>(mm) << 16) |
      (static_cast<std::uint32_t>(ss) << 8) | static_cast<std::uint32_t>(cc));
}

TimeValue unpackTime(std::int32_t packed) {
  auto u = static_cast<std::uint32_t>(packed);
  int hh = static_cast<int>(u >> 24), mm = static_cast<int>((u >> 16) & 0xFF),
      ss = static_cast<int>((u >> 8) & 0xFF), cc = static_cast<int>(u & 0xFF);
  // Zero must be caught here, or it would decode as midnight, time 1.
  if (u == 0) return 0;
  return timeFromHms(hh, mm, ss, cc).value_or(0);
}

std::optional<TimeValue> timeFromHms(int hours, int minutes, int seconds, int hundredths) {
  if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59 ||
      hundredths < 0 || hundredths > 99)
    return std::nullopt;
  // The last hundredth of the day gives 8640000, the upper limit packTime accepts.
  return hours * 360000 + minutes * 6000 + seconds * 100 + hundredths + 1;
}

}  // namespace rt
