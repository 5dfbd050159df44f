#pragma once

#include <QString>

// The player's position text for a position in seconds: whole seconds
// (cut, never rounded up), "MM:SS" below an hour and "HH:MM:SS" from an hour on.
QString PositionText(double seconds);
