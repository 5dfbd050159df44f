/*
 * Reads the cues on a pool thread, one reading at a time; a change during a reading sets a flag
 * that makes finished() start another.
 */
#include "app/CueReader.h"

#include <QtConcurrent/QtConcurrentRun>

CueReader::CueReader(std::function<QString()> text, QObject* parent)
    : QObject(parent)
    , text_(std::move(text))
{
    connect(&reading_, &QFutureWatcher<std::vector<SrtCue>>::finished, this, &CueReader::finished);
    start();
}

void CueReader::documentChanged()
{
    if (reading_.isRunning())
        changedSince_ = true;
    else
        start();
}

void CueReader::start()
{
    changedSince_ = false;
    // text_() is called here, not in the worker, which gets its own QString.
    reading_.setFuture(QtConcurrent::run([text = text_()] { return ReadCues(text); }));
}

void CueReader::finished()
{
    cues_ = reading_.result();
    emit cuesRead();
    if (changedSince_)
        start();
}
