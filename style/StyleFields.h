#pragma once

#include <QString>

// The custom style as the font dialog shows it: captions and position texts,
// untrimmed. What is stored and what the prefixes are composed from.
struct StyleFields {
    QString color;
    QString name;
    QString size;
    QString left;
    QString top;
};
