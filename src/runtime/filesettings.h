#pragma once
// Settings of the table files that hold for the whole program, kept by the
// parts of the driver that act on them: the format written, the check of a
// file's pages, the wait for other programs' locks and the user's steps, the
// idle connections. Declared for callers in tablefile.h, which includes this.

#include <cstddef>
#include <cstdint>

namespace rt {

// The version of the table files' format this program writes and reads
// (PRAGMA user_version; 0 for files older than the version). A file of a
// newer version is refused (Failed, saying so).
inline constexpr int kFormatVersion = 1;

// Each table file's pages are checked once per run of the program (PRAGMA
// quick_check): when it first opens if it is no larger than this (a check
// of about 30 ms, within what a window may take to open), otherwise before
// its first write. A damaged file is refused (Damaged) and never written.
inline constexpr long long kCheckedAtOpen = 8ll << 20;
void setOpenCheckLimit(long long bytes);  // default kCheckedAtOpen

// How long an operation waits for a lock held by another program (ms).
void setLockWait(int milliseconds);  // default 2000
int lockWait();
// Times an operation began to wait for another program's lock.
std::uint64_t lockWaits();
// The windows call this each time they wait for the user: a file found held
// by another program is waited for once in a step of the user's; later
// operations on it in the same step fail at once.
void beginUserStep();
// The last window stopped waiting for the user: from here on a file found
// held is not waited for again only within the wait that found it held.
void endUserSteps();
// The user asked to try again (a retry question answered yes): a file found
// held in this step is waited for again.
void retryHeldFiles();
// Changes with each step of the user's and each retry.
std::uint64_t userStep();

// The connection of a file whose last handle closed stays open, idle (no
// statement, transaction or lock held), for the next open of the same file,
// which keeps its prepared statements and page cache; at most kIdleFiles of
// them, the longest idle closed first. It is taken back only while the path
// still names the file it opened. closeIdleFiles() really closes them: at
// shut-down and before table files are deleted, moved or replaced.
inline constexpr std::size_t kIdleFiles = 16;
void closeIdleFiles();
std::size_t idleFiles();

}  // namespace rt
