#pragma once

#include <QString>

// Whether a reader that must not write (korvalo --status) can read the
// settings at all. Missing settings are not a problem: nothing is stored yet.
// Each answer is one line saying why not, or "" when it can.

// The settings file at `path`: a folder or another non-file in its place, or
// a file that cannot be opened for reading (its permissions). Only the file's
// kind is looked at before it is opened, so a pipe in its place is named and
// never waited on.
QString settingsFileProblem(const QString &path);

// No place for the settings: neither XDG_CONFIG_HOME nor HOME is set, so the
// file's location is not the user's.
QString settingsLocationProblem();
