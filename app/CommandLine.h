#pragma once

#include <QStringList>

// Checking and exporting without a window, for scripts and pipelines:
//   cuemint --check RULESET FILE.srt [--fps N]
//   cuemint --export vtt|ass|srt FILE.srt [-o OUT] [--force]
// Exit status 0 when clean, 1 when the check found problems or the export
// could not hold all of the text, 2 for bad input (an unknown rule set or
// format, bad arguments, a file that cannot be read as subtitles, an output
// that exists without --force or cannot be written), with a message on
// standard error.

// Whether the arguments ask for a command-line run; decided before any
// application object exists, so that it needs no display.
bool IsCommandLineRun(int argc, char* argv[]);

// Runs it under a QCoreApplication; `arguments` include the program name.
int RunCommandLine(const QStringList& arguments);

// The arguments as given, file names that are not UTF-8 included (see
// DecodedPath).
QStringList CommandLineArguments(int argc, char* argv[]);
