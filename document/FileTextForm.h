#pragma once

#include <QString>
#include <QStringView>

// What a file's text needs to come back byte for byte from a QTextDocument:
// its line break, and stand-ins for the characters the QTextDocument takes
// for block or frame separators (U+2029, U+FDD0, U+FDD1).
class FileTextForm {
public:
    // CR LF, and no stand-ins: the form of every new file.
    FileTextForm() = default;

    // The line break the text uses most; on a tie CR LF, then LF; CR LF
    // when it has none.
    static FileTextForm Of(QStringView fileText);

    const QString& lineBreak() const { return lineBreak_; }

    // The text as the QTextDocument is to hold it: each line break, of any
    // form, a U+2029, and each separator character its stand-in. Stand-ins are
    // chosen, once, among private-use characters neither text holds.
    QString toDocument(const QString& fileText, QStringView documentText);

    // Back from QTextDocument::toRawText(), in place.
    void toFile(QString& rawText) const;

private:
    void chooseStandIns(QStringView fileText, QStringView documentText);

    QString lineBreak_ = QStringLiteral("\r\n");
    // Index i stands in for SeparatorCharacters[i]; empty while none is needed.
    QString standIns_[3];
};
