#include "Unit1.h"

#include "SubtitleFile.h"
#include "SubtitleText.h"

#include <QCoreApplication>
#include <stdexcept>

void TForm1::TempMemoChange()
{
    if (!State.Loading)
        SaveDocument();
}

void TForm1::SaveDocument()
{
    if (State.SubtitlePathProtected)
        throw std::runtime_error(
            QCoreApplication::translate("TForm1",
                "%1 was not saved: the existing file there could not be moved aside to "
                "its .bak, so it is kept as it was. Your changes stay in the document.")
                .arg(State.SubtitlePath).toStdString());
    WriteSubtitleFile(State.SubtitlePath, document_.bytes());
}

void TForm1::LoadDocument()
{
    const DecodedText decoded = DecodeSubtitleBytes(ReadSubtitleFile(State.SubtitlePath));
    document_.setEncoding(decoded.encoding);
    const QString text = NormaliseLineBreaks(decoded.text);
    if (text == document_.text())
        return;
    document_.replaceText(text);
}
