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

// The raw text with a line break of one character between lines, as the
// reading of cues wants it: places stay the same in both.
QString LinesOf(const QString& raw)
{
    QString lines = raw;
    lines.replace(QChar::ParagraphSeparator, u'\n');
    return lines;
}

qsizetype ContentEnd(const TextCue& cue)
{
    return cue.text.size() > 0 ? cue.text.end : cue.timeLine.end;
}

// A cue's lines with its new number and times; its text and anything after
// its time line stay as they were.
QString FixedCueText(QStringView lines, const TextCue& cue, const TimedCue& fixed)
{
    QString text;
    if (fixed.number)
        text += QString::number(*fixed.number) + u'\n';
    text += lines.sliced(cue.timeLine.begin, cue.start.begin - cue.timeLine.begin);
    text += TimecodeLike(lines.sliced(cue.start.begin, cue.start.size()), fixed.startMs);
    text += lines.sliced(cue.start.end, cue.end.begin - cue.start.end);
    text += TimecodeLike(lines.sliced(cue.end.begin, cue.end.size()), fixed.endMs);
    text += lines.sliced(cue.end.end, ContentEnd(cue) - cue.end.end);
    return text;
}

// The text with the cues in their new order, each with its new number and
// times, in the places the cues had: what lies between cues stays in place.
QString FixedText(QStringView lines, const SrtReading& reading, const std::vector<TimedCue>& fixed)
{
    const std::vector<TextCue>& cues = reading.cues;
    std::vector<qsizetype> order(cues.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&cues](qsizetype a, qsizetype b) { return cues[a].startMs < cues[b].startMs; });
    QString text = lines.first(cues.front().begin()).toString();
    for (size_t place = 0; place < cues.size(); ++place) {
        text += FixedCueText(lines, cues[order[place]], fixed[place]);
        const qsizetype between = ContentEnd(cues[place]);
        const qsizetype next = place + 1 < cues.size() ? cues[place + 1].begin() : lines.size();
        text += lines.sliced(between, next - between);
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
    const QString raw = document_.rawText();
    const QString lines = LinesOf(raw);
    const SrtReading reading = ReadSrt(lines);
    if (reading.cues.empty()) {
        emit statusShown(tr("没有字幕可修正时间。"));
        return;
    }
    const double fps = frameRate();
    const TimingFix fix = FixTiming(TimedCues(lines, reading), TimingRulesOf(ChosenRuleSet(preferences_)), fps);
    QString fixed = FixedText(lines, reading, fix.cues);
    fixed.replace(u'\n', QChar::ParagraphSeparator);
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
    const QString lines = LinesOf(document_.rawText());
    const CueExport exported = ExportCues(format, TimedCues(lines, ReadSrt(lines)));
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
