#pragma once

#include <functional>

class QWidget;

// The application's error report: runs a handler; a failure escaping it ends
// the handler there and its text is shown in a message box. Nothing is thrown
// on into Qt's event loop.
void RunReported(QWidget* parent, const std::function<void()>& handler);
