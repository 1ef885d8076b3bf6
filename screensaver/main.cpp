/*
 * Prepares the numeric locale and the log, then hands the joined arguments and program path to
 * RunScreensaver, whose result becomes the exit code.
 */
#include "Core/Log.h"
#include "Screensaver.h"
#include "ScreensaverCommand.h"
#include "SystemScreensaverHost.h"
#include "platform/Locale.h"

#include <boost/make_shared.hpp>

int main(int argc, char** argv)
{
    Platform::ForceNumericLocale();
    Log::Get().AddSink(boost::make_shared<Log::DebugOutputLogSink>());
    SystemScreensaverHost host;
    return RunScreensaver(CommandLineText(argc, argv), argc > 0 ? argv[0] : "", host);
}
