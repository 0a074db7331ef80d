#pragma once

class CommandLine;

// Answers a command line that needs no window: --help, --help-all, --version,
// the calendar export, --status and command-line mistakes. Makes its own
// application object; returns the exit code.
int answerWithoutWindow(CommandLine &commandLine, int argc, char *argv[]);
