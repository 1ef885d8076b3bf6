/*
 * Turns a fatal signal into lines on standard error and, when reports are on, a text file, then
 * ends the process by that same signal. InstallCrashHandler copies the settings into fixed globals
 * and does beforehand what the handler must not do itself, such as asking for the time zone.
 * OnFatalSignal then builds its text in stack arrays through Buffer, writes it with plain write
 * calls and finishes in EndWithSignal, which does not return. AppendReportName and CrashReportName
 * must keep producing the same name pattern.
 */
#include "platform/CrashHandler.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

#if defined(BRINEMOOR_COVERAGE)
extern "C" void __gcov_dump(void);
#endif

namespace Platform
{
namespace
{
constexpr size_t PATH_CAPACITY = 4096;

// Everything the handler reads is prepared before a fault: fixed buffers, no allocation.
char g_folder[PATH_CAPACITY] = {};
char g_version[64] = "v1.0";
// sig_atomic_t can be read in a handler without meeting a half-finished store of the code it
// interrupted.
volatile sig_atomic_t g_writeReports = 0;
// Set when the handler starts and never cleared, because the handler does not return.
volatile sig_atomic_t g_busy = 0;
// Added to UTC to get local time, such as 3600 for one hour east of it.
long g_utcOffsetSeconds = 0;
bool g_installed = false;
// The kernel keeps the pointer given to sigaltstack, so this must not be resized once it is
// installed.
std::vector<char> g_alternateStack;

const int FATAL_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Bounded appends into a fixed buffer; the text is cut at its capacity, never overrun.
struct Buffer
{
    char* data;
    size_t capacity;
    size_t length = 0;

    // Capacity must be at least 1, as the last byte is kept for the zero: with capacity 4,
    // "abcdef" leaves "abc" and length 3.
    void Append(const char* text)
    {
        while (*text && length + 1 < capacity)
            data[length++] = *text++;
        data[length] = '\0';
    }

    // Digits are collected lowest first, padded with zeros up to width, then copied out backwards:
    // 7 with width 2 is held as '7', '0' and comes out as "07". Width 0 means no padding, and the
    // do loop makes a value of 0 print as "0".
    void AppendNumber(unsigned long value, int width)
    {
        char digits[24];
        int count = 0;
        do
        {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value && count < 24);
        while (count < width && count < 24)
            digits[count++] = '0';
        while (count > 0 && length + 1 < capacity)
            data[length++] = digits[--count];
        data[length] = '\0';
    }

    void AppendHex(unsigned long value)
    {
        Append("0x");
        char digits[20];
        int count = 0;
        do
        {
            digits[count++] = "0123456789abcdef"[value & 0xF];
            value >>= 4;
        } while (value && count < 20);
        while (count > 0 && length + 1 < capacity)
            data[length++] = digits[--count];
        data[length] = '\0';
    }
};

// A write may take only part of the text, so the loop goes on from where it stopped. An error or a
// zero count drops the rest, which keeps the handler from looping forever.
void WriteAll(int fd, const char* text, size_t length)
{
    while (length > 0)
    {
        const ssize_t written = ::write(fd, text, length);
        if (written <= 0)
            return;
        text += written;
        length -= static_cast<size_t>(written);
    }
}

void WriteLine(int fd, const char* text)
{
    WriteAll(fd, text, std::strlen(text));
    WriteAll(fd, "\n", 1);
}

const char* FaultLine(int signal)
{
    switch (signal)
    {
    case SIGSEGV:
        return "FATAL ERROR: Access violation!";
    case SIGBUS:
        return "FATAL ERROR: In page error!";
    case SIGFPE:
        return "FATAL ERROR: Divide by zero!";
    // SIGILL and SIGABRT arrive here.
    default:
        return "FATAL ERROR: Unhandled exception!";
    }
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void CivilFromDays(long days, int& year, int& month, int& day)
{
    // Moves day 0 to 1 March of year 0, so that a leap day is the last day of its counted year.
    // Day 20454 (2026-01-01) becomes 739922.
    days += 719468;
    // 400 years have 146097 days. The correction for negative days makes the division round down;
    // 739922 lies in era 5, at day 9437 of it.
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const long dayOfEra = days - era * 146097;
    // Takes out the leap days before dividing by 365: (9437 - 6) / 365 gives year 25 of the era.
    const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March as 0, and each run of five from there has 153 days. Day 306 of the
    // year gives 10, which the lines below turn into January, day 1.
    const long monthIndex = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    // January and February belong to the next civil year: 25 + 5 * 400 + 1 = 2026.
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

void AppendReportName(Buffer& name, const char* version, long localSeconds, long processId, long threadId)
{
    long days = localSeconds / 86400;
    long rest = localSeconds % 86400;
    // Division rounds toward zero, so a moment before 1970 has to be moved to the day before: -1
    // becomes day -1 with 86399 seconds, 23:59:59.
    if (rest < 0)
    {
        rest += 86400;
        --days;
    }
    int year = 0;
    int month = 0;
    int day = 0;
    CivilFromDays(days, year, month, day);
    name.Append(version);
    name.Append("-");
    name.AppendNumber(static_cast<unsigned long>(year), 4);
    name.AppendNumber(static_cast<unsigned long>(month), 2);
    name.AppendNumber(static_cast<unsigned long>(day), 2);
    name.Append("-");
    name.AppendNumber(static_cast<unsigned long>(rest / 3600), 2);
    name.AppendNumber(static_cast<unsigned long>(rest / 60 % 60), 2);
    name.AppendNumber(static_cast<unsigned long>(rest % 60), 2);
    name.Append("-");
    name.AppendNumber(static_cast<unsigned long>(processId), 0);
    name.Append("-");
    name.AppendNumber(static_cast<unsigned long>(threadId), 0);
    name.Append(".dmp");
}

void EndWithSignal(int signal)
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    // With the handler still in place, raise would enter OnFatalSignal again and leave through its
    // busy check with an exit code, and the parent process would not see a death by signal.
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    // The handler runs with its signal blocked: unblock it so that it ends the process now.
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal);
    ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
#if defined(BRINEMOOR_COVERAGE)
    // The coverage build's counts, which the signal's default end would lose.
    __gcov_dump();
#endif
    ::raise(signal);
    ::_exit(128 + signal);
}

void OnFatalSignal(int signal, siginfo_t* info, void*)
{
    // 128 plus the signal is the shell's convention, 139 for SIGSEGV on Linux. A second thread
    // that faults while the first is still reporting also ends the process here.
    if (g_busy)
        ::_exit(128 + signal);
    g_busy = 1;

    char lineStorage[256];
    Buffer line{lineStorage, sizeof lineStorage};
    WriteLine(STDERR_FILENO, FaultLine(signal));
    WriteLine(STDERR_FILENO, "Exception information");
    line.Append("Exception adress : ");
    line.AppendHex(reinterpret_cast<unsigned long>(info ? info->si_addr : nullptr));
    WriteLine(STDERR_FILENO, lineStorage);
    char codeStorage[128];
    Buffer code{codeStorage, sizeof codeStorage};
    code.Append("Exception code : ");
    code.AppendNumber(static_cast<unsigned long>(signal), 0);
    WriteLine(STDERR_FILENO, codeStorage);

    if (!g_writeReports || g_folder[0] == '\0')
    {
        WriteLine(STDERR_FILENO, "Crash Dump was turned off (ini-file setting minidumpType)");
        EndWithSignal(signal);
    }

    ::mkdir(g_folder, 0700);
    // The longest folder has 4095 characters. The slash, 63 of version, 17 for date, time and
    // dashes, two ids of up to 20 digits with a dash between them, and ".dmp" add 126, so the name
    // fits with its zero.
    char pathStorage[PATH_CAPACITY + 128];
    Buffer path{pathStorage, sizeof pathStorage};
    path.Append(g_folder);
    path.Append("/");
    const long threadId = static_cast<long>(::syscall(SYS_gettid));
    // time is async-signal-safe but localtime_r is not, hence the offset stored at installation.
    AppendReportName(path, g_version, static_cast<long>(::time(nullptr)) + g_utcOffsetSeconds,
                     static_cast<long>(::getpid()), threadId);
    // Mode 0600 lets only the owner read the report. If the open fails, the process still ends by
    // the signal below.
    const int fd = ::open(pathStorage, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0)
    {
        WriteLine(fd, FaultLine(signal));
        WriteLine(fd, lineStorage);
        WriteLine(fd, codeStorage);
        char threadStorage[64];
        Buffer thread{threadStorage, sizeof threadStorage};
        thread.Append("Thread : ");
        thread.AppendNumber(static_cast<unsigned long>(threadId), 0);
        WriteLine(fd, threadStorage);
        WriteLine(fd, "Backtrace:");
        void* frames[64];
        const int count = ::backtrace(frames, 64);
        ::backtrace_symbols_fd(frames, count, fd);
        ::close(fd);
        // 14 is the length of the text without its zero; the path follows on the same line.
        WriteAll(STDERR_FILENO, "Crash report: ", 14);
        WriteLine(STDERR_FILENO, pathStorage);
    }
    EndWithSignal(signal);
}

// Longer text is cut to capacity - 1 characters. Capacity must not be 0, or the subtraction would
// wrap.
void CopyBounded(char* target, size_t capacity, const std::string& text)
{
    const size_t length = text.size() < capacity - 1 ? text.size() : capacity - 1;
    std::memcpy(target, text.data(), length);
    target[length] = '\0';
}
} // namespace

std::string CrashReportName(const std::string& version, int year, int month, int day, int hour, int minute, int second,
                            long processId, long threadId)
{
    char text[256];
    std::snprintf(text, sizeof text, "%s-%04d%02d%02d-%02d%02d%02d-%ld-%ld.dmp", version.c_str(), year, month, day,
                  hour, minute, second, processId, threadId);
    return text;
}

void InstallCrashHandler(const CrashReportSettings& settings)
{
    // Copied before the check of g_installed, so a later call changes the settings without
    // registering anything again.
    CopyBounded(g_folder, sizeof g_folder, settings.folder);
    CopyBounded(g_version, sizeof g_version, settings.version);
    g_writeReports = settings.writeReports ? 1 : 0;
    const time_t now = ::time(nullptr);
    struct tm local;
    if (::localtime_r(&now, &local))
        g_utcOffsetSeconds = local.tm_gmtoff;
    if (g_installed)
        return;
    g_installed = true;
    // The first backtrace loads the unwinder; done here, not inside the handler.
    void* frames[4];
    ::backtrace(frames, 4);
    // The handler's own arrays take more than 5 KB, and backtrace needs room on top of that.
    g_alternateStack.resize(static_cast<size_t>(SIGSTKSZ) * 4);
    // An alternative stack belongs to the thread that calls sigaltstack.
    stack_t stack;
    std::memset(&stack, 0, sizeof stack);
    stack.ss_sp = g_alternateStack.data();
    stack.ss_size = g_alternateStack.size();
    ::sigaltstack(&stack, nullptr);
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_sigaction = OnFatalSignal;
    // Without SA_ONSTACK the handler would start on the overflowed stack and fault at once.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // An empty mask lets a different fatal signal, raised inside the handler, reach the busy
    // check.
    sigemptyset(&action.sa_mask);
    for (int signal : FATAL_SIGNALS)
        ::sigaction(signal, &action, nullptr);
}
} // namespace Platform
