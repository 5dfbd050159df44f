#include "capture/CaptureSession.h"

#include "player/MediaPlayer.h"

namespace {

ActionCheck Refused(const QString& reason, bool greyed = false)
{
    return {false, greyed, reason};
}

} // namespace

ActionCheck CaptureSession::check(CaptureAction action) const
{
    // A question being answered must not find the marks or the document moved under it.
    if (prompts_.questionOpen && prompts_.questionOpen())
        return Refused(QString());
    switch (action) {
    case CaptureAction::MarkStart:
    case CaptureAction::MarkEnd:
        if (state_.marksLocked)
            return Refused(state_.documentShown ? tr("编辑状态下不能标记时间：按 F8 继续。")
                                                : tr("这一句已标记：输入字幕后按回车加入。"),
                           true);
        if (!playableVideoOpen())
            return Refused(tr("请先打开一个能播放的视频：没有视频时不能标记时间或加入字幕行。"));
        return {};
    case CaptureAction::RedoMarks:
        // Only a line that loops has marks to take back; edit mode's times are the document's.
        if (!state_.marksLocked || state_.documentShown || !playableVideoOpen())
            return Refused(QString());
        return {};
    case CaptureAction::PlayPause:
    case CaptureAction::SkipBack:
        if (!playableVideoOpen())
            return Refused(tr("请先打开一个能播放的视频。"));
        return {};
    case CaptureAction::Commit:
        if (!playableVideoOpen())
            return Refused(tr("请先打开一个能播放的视频：没有视频时不能标记时间或加入字幕行。"));
        // The entry is for capturing: in edit mode a cue would land on the one reviewed last.
        if (state_.documentShown)
            return Refused(tr("编辑状态下回车不加入字幕，输入的文字保留：请先按 F8 继续，再标记这一句。"));
        if (!state_.marksLocked)
            return Refused(tr("请先按 F9 和 F10 标记这一句的开始和结束，再按回车加入。"));
        if (state_.readOnly)
            return Refused(tr("字幕文件是只读打开的（另一个程序正在编辑它），不能加入字幕行。"));
        return {};
    case CaptureAction::EditMode:
        // The document edited is the file beside a video; without one no change could be kept.
        if (!player_ || state_.subtitlePath.isEmpty())
            return Refused(tr("请先打开一个视频：编辑的是视频旁边的字幕文件。"));
        return {};
    case CaptureAction::Continue:
        if (!player_)
            return Refused(tr("请先打开一个视频。"));
        return {};
    case CaptureAction::Retime:
        if (!playableVideoOpen())
            return Refused(tr("请先打开一个能播放的视频。"));
        if (state_.readOnly)
            return Refused(tr("字幕文件是只读打开的（另一个程序正在编辑它），不能修改时间。"));
        return {};
    case CaptureAction::FixTiming:
        if (!player_ || state_.subtitlePath.isEmpty())
            return Refused(tr("请先打开一个视频：修正的是视频旁边的字幕文件。"));
        if (state_.readOnly)
            return Refused(tr("字幕文件是只读打开的（另一个程序正在编辑它），不能修正时间。"));
        return {};
    case CaptureAction::Export:
        if (!player_ || state_.subtitlePath.isEmpty())
            return Refused(tr("请先打开一个视频：导出的是视频旁边的字幕文件。"));
        return {};
    case CaptureAction::Find:
    case CaptureAction::Replace:
        if (!state_.documentShown)
            return Refused(tr("查找、替换和转到在编辑状态下使用：请先按 F7。"));
        if (action == CaptureAction::Replace && state_.readOnly)
            return Refused(tr("字幕文件是只读打开的（另一个程序正在编辑它），不能替换。"));
        return {};
    case CaptureAction::OpenVideo:
    case CaptureAction::Style:
    case CaptureAction::Speed:
    case CaptureAction::Preview:
    case CaptureAction::Strip:
    case CaptureAction::Settings:
    case CaptureAction::FullScreen:
        return {};
    }
    return {};
}

bool CaptureSession::playableVideoOpen() const
{
    // The player is tested before it is asked for its state, since it may not exist yet. A player
    // still in Ready does not count as playable.
    return !state_.subtitlePath.isEmpty() && player_ && player_->playState() != PlayState::Ready;
}
