#pragma once

#include "document/LineBreak.h"

#include <QString>
#include <QStringView>
#include <vector>

// What a file's text needs to come back byte for byte from the document:
// its usual line break and the lines that end otherwise, and stand-ins for
// the characters taken for line separators (U+2029) or, by Qt's text
// classes, for frame marks (U+FDD0, U+FDD1).
class FileTextForm {
public:
    // The text as the document is to hold it.
    struct Held {
        // Each line break, of any form, a U+2029; each separator character its stand-in.
        QString text;
        std::vector<OddLineBreak> oddBreaks;
        // Where the stand-ins for separator characters begin; any other
        // character equal to a stand-in stands for itself.
        std::vector<qsizetype> realStandIns;
    };

    // CR LF, and no stand-ins: the form of every new file.
    FileTextForm() = default;

    // The line break the text uses most; on a tie CR LF, then LF; CR LF
    // when it has none.
    static FileTextForm Of(QStringView fileText);

    LineBreak lineBreak() const { return lineBreak_; }

    // Stand-ins are chosen once, the first time a text holds a separator
    // character, among private-use characters neither text holds.
    Held toDocument(QString fileText, QStringView documentText);

    bool hasStandIns() const { return !standIns_[0].isEmpty(); }
    bool isStandIn(QChar high, QChar low) const;

    // Back from the document's text, in place. `realStandIns` are
    // positions in `rawText`, ascending, as are `oddBreaks`.
    void toFile(QString& rawText, const std::vector<OddLineBreak>& oddBreaks = {},
                const std::vector<qsizetype>& realStandIns = {}) const;

private:
    void chooseStandIns(QStringView fileText, QStringView documentText);
    Held heldInPlace(QString text) const;
    Held heldWithStandIns(const QString& fileText) const;
    QString fileTextWithStandIns(const QString& rawText, const std::vector<OddLineBreak>& oddBreaks,
                                 const std::vector<qsizetype>& realStandIns) const;

    LineBreak lineBreak_ = LineBreak::CrLf;
    // Index i stands in for SeparatorCharacters[i]; empty while none is needed.
    QString standIns_[3];
};

// A file's text with each line break, of any form, a '\n': the document's
// lines as the replica holds them, for a file without separator characters.
QString FileLines(QString fileText);
