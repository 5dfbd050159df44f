#include "capture/CaptureSession.h"

#include "delivery/ExportFile.h"
#include "delivery/TimingFix.h"
#include "document/FileKind.h"
#include "document/FilePath.h"
#include "document/SrtReader.h"
#include "document/SubtitleBackup.h"
#include "document/Timecode.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace {

qsizetype ContentEnd(const TextCue& cue)
{
    return cue.text.size() > 0 ? cue.text.end : cue.timeLine.end;
}

// A cue's lines with its new number and times, read from where the cue was
// read; its text and anything after its time line stay as they were.
QString FixedCueText(QStringView raw, const Cue& fixed)
{
    QString text;
    if (fixed.number)
        text += QString::number(*fixed.number) + DocumentText::Separator;
    text += raw.sliced(fixed.timeLine.begin, fixed.start.begin - fixed.timeLine.begin);
    text += TimecodeLike(raw.sliced(fixed.start.begin, fixed.start.size()), fixed.startMs);
    text += raw.sliced(fixed.start.end, fixed.end.begin - fixed.start.end);
    text += TimecodeLike(raw.sliced(fixed.end.begin, fixed.end.size()), fixed.endMs);
    text += raw.sliced(fixed.end.end, ContentEnd(fixed) - fixed.end.end);
    return text;
}

// The text with the cues in their new order, each with its new number and
// times, in the places the cues had: what lies between cues stays in place.
QString FixedText(QStringView raw, const std::vector<Cue>& cues, const std::vector<Cue>& fixed)
{
    QString text = raw.first(cues.front().begin()).toString();
    for (size_t place = 0; place < cues.size(); ++place) {
        text += FixedCueText(raw, fixed[place]);
        const qsizetype between = ContentEnd(cues[place]);
        const qsizetype next = place + 1 < cues.size() ? cues[place + 1].begin() : raw.size();
        text += raw.sliced(between, next - between);
    }
    return text;
}

QString FixReportText(const TimingFixReport& report)
{
    QStringList parts;
    const auto add = [&parts](int count, const QString& text) {
        if (count > 0)
            parts << text.arg(count);
    };
    add(report.reordered, CaptureSession::tr("%1 条按时间重新排序"));
    add(report.overlapsResolved, CaptureSession::tr("%1 处重叠已消除"));
    add(report.gapsOpened, CaptureSession::tr("%1 处过小的间隔已拉开"));
    add(report.gapsClosed, CaptureSession::tr("%1 处短间隔已合拢"));
    add(report.cuesExtended, CaptureSession::tr("%1 条过短的字幕已延长"));
    add(report.renumbered, CaptureSession::tr("%1 个序号已重写"));
    QString text = CaptureSession::tr("时间已修正：%1。").arg(parts.join(CaptureSession::tr("，")));
    if (report.leftTooClose > 0)
        text += CaptureSession::tr("%1 条离下一条的开始太近，无法修正。").arg(report.leftTooClose);
    return text;
}

} // namespace

void CaptureSession::fixTiming()
{
    saver_.finishSaving();
    const std::shared_ptr<const CueIndex> index = cueIndexer_.upToDate();
    if (index->cues.empty()) {
        emit statusShown(tr("没有字幕可修正时间。"));
        return;
    }
    const TimingFix fix = FixTiming(index->cues, TimingRulesOf(ChosenRuleSet(preferences_)), frameRate());
    const QString raw = document_.rawText();
    const QString fixed = FixedText(raw, index->cues, fix.cues);
    if (!fix.report.changedAnything() || fixed == raw) {
        emit statusShown(tr("时间无需修正：没有要改的地方。"));
        return;
    }
    // Only what differs is replaced, in one edit: one change, one save, one step of undo.
    const qsizetype shorter = std::min(raw.size(), fixed.size());
    qsizetype front = 0;
    while (front < shorter && raw[front] == fixed[front])
        ++front;
    qsizetype back = 0;
    while (back < shorter - front && raw[raw.size() - 1 - back] == fixed[fixed.size() - 1 - back])
        ++back;
    changeThenSave([&] {
        document_.documentText().replace(front, raw.size() - back - front, fixed.sliced(front, fixed.size() - back - front));
    });
    emit statusShown(FixReportText(fix.report));
}

QString CaptureSession::exportPath(ExportFormat format) const
{
    return WithExtension(state_.subtitlePath, ExportFormatName(format));
}

void CaptureSession::exportCues(ExportFormat format)
{
    const CueExport exported = ExportCues(format, cueIndexer_.upToDate()->cues);
    const QString beside = exportPath(format);
    QString path = beside;
    if (KindOfFile(path) != FileKind::Missing)
        path = prompts_.exportOver ? prompts_.exportOver(path) : QString();
    if (path.isEmpty()) {
        emit statusShown(tr("未导出：%1 已经存在。").arg(ShownPath(beside)));
        return;
    }
    if (IsSameFile(path, state_.subtitlePath))
        throw std::runtime_error(tr("未导出：%1 是正在编辑的字幕文件。").arg(ShownPath(path)).toStdString());
    const BackupResult backup = keepOldFile(path);
    if (const auto failure = WriteExportFile(path, exported.text)) {
        // The old file goes back to its name, as if nothing had been tried.
        if (backup.outcome == BackupOutcome::Moved)
            ::rename(EncodedPath(backup.backupPath).constData(), EncodedPath(path).constData());
        throw std::runtime_error(tr("未能导出到 %1：%2").arg(ShownPath(path), *failure).toStdString());
    }
    QString status = tr("已导出 %1 条字幕到 %2").arg(exported.cues).arg(ShownPath(path));
    if (!backup.backupPath.isEmpty())
        status += tr("；原有的文件已改名为 %1").arg(ShownPath(backup.backupPath));
    if (!exported.notHeld.isEmpty())
        status += tr("。有 %1 处无法导出：%2").arg(exported.notHeld.size()).arg(exported.notHeld.join(tr("；")));
    emit statusShown(status);
}

// The file at `path` moved (or copied) to its backup name before it is
// written over; nothing when nothing was there. Throws when it cannot be kept.
BackupResult CaptureSession::keepOldFile(const QString& path)
{
    const BackupResult backup = BackUpSubtitleFile(path);
    if (backup.outcome == BackupOutcome::Failed)
        throw std::runtime_error(
            tr("未导出：无法把原有的 %1 留作备份：%2").arg(ShownPath(path), backup.failure).toStdString());
    return backup;
}
