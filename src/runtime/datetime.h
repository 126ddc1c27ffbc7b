#pragma once
// Dates as the runtime's day numbers (28 December 1800 is day 0) and times
// as hundredths of a second since midnight plus one (0 = no time).

#include <cstdint>
#include <optional>

namespace rt {

using DayNumber = std::int32_t;
using TimeValue = std::int32_t;

struct Ymd {
  int year = 0;
  int month = 0;
  int day = 0;
};

// Day number of a valid calendar date from 1801 on; nullopt otherwise.
std::optional<DayNumber> dateFromYmd(int year, int month, int day);
// Calendar date of a day number >= 4; nullopt for 0 and other non-dates.
std::optional<Ymd> ymdFromDay(DayNumber day);
int yearOf(DayNumber day);   // 0 for a non-date
int monthOf(DayNumber day);  // 0 for a non-date
int dayOf(DayNumber day);    // 0 for a non-date
// 0 Sunday .. 6 Saturday.
inline int weekday(DayNumber day) { return ((day % 7) + 7) % 7; }
bool isLeapYear(int year);
int daysInMonth(int year, int month);

DayNumber today();
TimeValue clockNow();
// Makes today() and clockNow() answer fixed values (tests), until cleared.
void setTestClock(DayNumber day, TimeValue time);
void clearTestClock();

// Storage forms of the table files: year*65536 + month*256 + day, and
// hours, minutes, seconds, hundredths from the most significant byte. 0
// stands for no date and no time (midnight, time 1, also packs to 0).
std::int32_t packDate(DayNumber day);
DayNumber unpackDate(std::int32_t packed);
std::int32_t packTime(TimeValue t);
TimeValue unpackTime(std::int32_t packed);

// Time of day from its parts; nullopt when out of range.
std::optional<TimeValue> timeFromHms(int hours, int minutes, int seconds = 0, int hundredths = 0);

}  // namespace rt
