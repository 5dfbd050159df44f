#pragma once

#include "capture/CaptureSession.h"

class QWidget;

// The questions asked when another program has the subtitle file: open or
// edit it, and what to do when it changed on disk.
LockedFileChoice AskAboutLockedFile(QWidget* parent, const QString& path, const QString& holder);
OtherWriterChoice AskAboutOtherWriter(QWidget* parent, const QString& path);
// A path for our copy, beside theirs by default; empty when cancelled.
QString AskWhereToSaveOurs(QWidget* parent, const QString& path);
