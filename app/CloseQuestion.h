#pragma once

#include <QString>

class CaptureSession;
class QWidget;

// Whether the main window may close. With a typed line not yet in the
// document, or after a save that failed, it asks first (save, discard or
// cancel) and does what the answer says: saving commits the typed line and,
// where the subtitle file cannot take the work, offers to save it elsewhere.
// `discardText` names the button that lets the work go (by default: discard and close).
bool MayCloseWindow(QWidget* window, CaptureSession& session, const QString& typedLine,
                    const QString& discardText = {});
