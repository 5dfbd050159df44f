#pragma once

class QLocale;

// The program's language follows the locale: Chinese, its own texts, under a
// Chinese locale (with Qt's own Chinese for standard buttons); English under
// any other. Replaces what an earlier call installed.
void UseLanguageOf(const QLocale& locale);
