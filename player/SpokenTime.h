#pragma once

#include <QString>

// A time as a person says it, for a screen reader: "1 分 2.5 秒" (in English
// "1 minute 2.5 seconds"), where "00:01:02:500" would be read digit by digit.
// Hours and minutes that are zero are left out; no time at all is "0 秒".
QString SpokenTime(qint64 milliseconds);
