#pragma once

#include <functional>

class QWidget;

// The application's error report: runs a handler; a failure escaping it ends
// the handler there and its text is shown in a message box. Nothing is thrown
// on into Qt's event loop. A failure while a box is open waits for it and is
// shown after it, in order; one that repeats a text already waiting (or shown)
// is counted there instead of getting a box of its own.
void RunReported(QWidget* parent, const std::function<void()>& handler);
