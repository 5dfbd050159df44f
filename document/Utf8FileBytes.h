#pragma once

#include "document/LineBreak.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>
#include <vector>

// The document's raw text (a U+2029 between lines) encoded as the UTF-8
// of the file in one pass, into `bytes`, whose memory is used again when
// nothing else holds it: taking fresh memory for a copy of a large text
// costs more than encoding it. Each `lineSeparator` (U+2029, or '\n' in the
// replica's text) becomes `usualBreak`, or the line break `oddBreaks` gives it.
void EncodeRawTextAsUtf8(QByteArray& bytes, QByteArrayView bom, QStringView rawText, LineBreak usualBreak,
                         const std::vector<OddLineBreak>& oddBreaks, QChar lineSeparator = QChar::ParagraphSeparator);
