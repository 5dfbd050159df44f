#pragma once

#include "capture/CaptureSession.h"

#include <QStringList>
#include <exception>

// Prompts for a session that shows nothing: an existing subtitle file is
// edited or moved aside as `editExisting` says, warnings are dropped and
// reported work just runs. The other questions keep their defaults.
inline CapturePrompts SilentPrompts(bool editExisting)
{
    CapturePrompts prompts;
    prompts.editExistingFile = [editExisting](const QString&) { return editExisting; };
    prompts.warn = [](const QString&) {};
    prompts.runReported = [](const std::function<void()>& work) { work(); };
    return prompts;
}

// Prompts for a session under test: an existing subtitle file is edited, and
// what would be shown to the user (warnings, failures of reported work) is
// added to `reported` instead. The other questions keep their defaults.
inline CapturePrompts RecordingPrompts(QStringList& reported)
{
    CapturePrompts prompts;
    prompts.editExistingFile = [](const QString&) { return true; };
    prompts.warn = [&reported](const QString& text) { reported << text; };
    prompts.runReported = [&reported](const std::function<void()>& work) {
        try {
            work();
        } catch (const std::exception& failure) {
            reported << QString::fromUtf8(failure.what());
        }
    };
    return prompts;
}
