#pragma once

#include "capture/CaptureActions.h"
#include "capture/CaptureSession.h"

#include <functional>

// What the window does before a key's action: the session's rule is asked,
// and a refusal's reason goes where the session's status goes.
inline bool RunAsTheWindowDoes(CaptureSession& session, CaptureAction action, const std::function<void()>& work)
{
    const ActionCheck verdict = session.check(action);
    if (verdict.allowed)
        work();
    else if (!verdict.reason.isEmpty())
        emit session.statusShown(verdict.reason);
    return verdict.allowed;
}
