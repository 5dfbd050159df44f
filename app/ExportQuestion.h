#pragma once

#include <QString>

class QWidget;

// An export's file is already at `path`: `path` to replace it (the session
// keeps the old one as a backup), another name the user picks, or empty
// when they cancel.
QString AskWhereToExport(QWidget* parent, const QString& path);
