/*
 * Spells out each kind of line break as text, with CR LF as the fall-through.
 */
#include "document/LineBreak.h"

QStringView LineBreakText(LineBreak lineBreak)
{
    switch (lineBreak) {
    case LineBreak::Lf:
        return u"\n";
    case LineBreak::Cr:
        return u"\r";
    case LineBreak::CrLf:
        break;
    }
    return u"\r\n";
}
