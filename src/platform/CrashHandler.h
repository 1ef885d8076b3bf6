#pragma once

#include <string>

namespace Platform
{
// The fatal-signal handler of the program (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT): it writes the
// fault's lines to standard error and, when reports are on, a text crash report (signal, address,
// process, thread, backtrace) into the report folder, named
// "<version>-YYYYMMDD-HHMMSS-<process>-<thread>.dmp" by the local time of the crash; then the
// signal's default action ends the process. A second fault while the handler runs ends the
// process at once. Only async-signal-safe calls run inside the handler.
struct CrashReportSettings
{
    // Where the reports go ("<user folder>CRASHDUMP"); empty: no report file.
    std::string folder;
    std::string version = "v1.0";
    // False: the fault's lines only, then "Crash Dump was turned off (ini-file setting minidumpType)".
    bool writeReports = false;
};

// Installs the handler on first use (with an alternative stack, so a stack overflow is caught
// too) and sets what it does; may be called again with new settings. Main thread.
void InstallCrashHandler(const CrashReportSettings& settings);

// The report's file name for a moment and ids: "v1.0-20261226-231502-4242-4243.dmp".
std::string CrashReportName(const std::string& version, int year, int month, int day, int hour, int minute, int second,
                            long processId, long threadId);
} // namespace Platform
