#pragma once

#include "delivery/CueChecks.h"

#include <QString>

// A broken rule as the window names it: its title and its value with the limit.
QString RuleTitle(Rule rule);
QString ProblemValue(const CueProblem& problem);
// "Reading speed: 24.5 characters/s (at most 20)".
QString ProblemText(const CueProblem& problem);
