#include "capture/CueReader.h"

#include <QtConcurrent/QtConcurrentRun>

CueReader::CueReader(std::function<QString()> text, QObject* parent)
    : QObject(parent)
    , text_(std::move(text))
{
    connect(&watcher_, &QFutureWatcher<std::vector<SrtCue>>::finished, this, &CueReader::finished);
}

void CueReader::documentChanged()
{
    if (reading_) {
        changedSince_ = true;
        return;
    }
    if (std::exchange(startPosted_, true))
        return;
    QMetaObject::invokeMethod(this, [this] {
        startPosted_ = false;
        if (reading_)
            changedSince_ = true;
        else
            start();
    }, Qt::QueuedConnection);
}

void CueReader::start()
{
    changedSince_ = false;
    reading_ = true;
    watcher_.setFuture(QtConcurrent::run([text = text_()] { return ReadCues(text); }));
}

void CueReader::finished()
{
    reading_ = false;
    if (changedSince_) {
        start();
        return;
    }
    cues_ = watcher_.result();
    emit cuesRead();
}
