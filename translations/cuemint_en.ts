<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>AudioDecoder</name>
    <message>
        <source>无法解码音频：%1</source>
        <translation>Cannot decode the audio: %1</translation>
    </message>
    <message>
        <source>无音轨</source>
        <translation>no audio track</translation>
    </message>
    <message>
        <source>无法解码音频：无法跳转</source>
        <translation>Cannot decode the audio: cannot seek</translation>
    </message>
    <message>
        <source>无法解码音频：内存不足</source>
        <translation>Cannot decode the audio: out of memory</translation>
    </message>
</context>
<context>
    <name>AudioStrip</name>
    <message>
        <source>音频解码中 %1%</source>
        <translation>Reading the sound %1%</translation>
    </message>
    <message>
        <source>对齐到语音</source>
        <translation>Snap to speech</translation>
    </message>
    <message>
        <source>隐藏音频条</source>
        <translation>Hide the audio strip</translation>
    </message>
    <message>
        <source>设置…</source>
        <translation>Settings…</translation>
    </message>
    <message>
        <source>音频条</source>
        <translation>Audio strip</translation>
    </message>
    <message>
        <source>播放头之后没有字幕的开始或结束。</source>
        <translation>No cue starts or ends after the playhead.</translation>
    </message>
    <message>
        <source>播放头之前没有字幕的开始或结束。</source>
        <translation>No cue starts or ends before the playhead.</translation>
    </message>
    <message>
        <source>播放头处及之后没有字幕。</source>
        <translation>No cue at or after the playhead.</translation>
    </message>
    <message>
        <source>请先在音频条上选中一条字幕或这一句的标记。</source>
        <translation>Select a cue or the marks of this line on the audio strip first.</translation>
    </message>
    <message>
        <source>%1 小时 %2 分 %3 秒</source>
        <translation>%1 h %2 min %3 s</translation>
    </message>
    <message>
        <source>%1 分 %2 秒</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <source>%1 秒</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>第 %1 条字幕：%2</source>
        <translation>cue %1: %2</translation>
    </message>
    <message>
        <source>没有字幕</source>
        <translation>no cue</translation>
    </message>
    <message>
        <source>%1，%2</source>
        <translation>%1, %2</translation>
    </message>
</context>
<context>
    <name>CaptureSession</name>
    <message>
        <source>起点已对齐到语音开始：%1</source>
        <translation>Start snapped to the speech onset: %1</translation>
    </message>
    <message>
        <source>终点已对齐到语音结束：%1</source>
        <translation>End snapped to the end of the speech: %1</translation>
    </message>
    <message>
        <source>请先打开一个能播放的视频：没有视频时不能标记时间或加入字幕行。</source>
        <translation>Open a video that plays first: without one, no times can be marked and no lines added.</translation>
    </message>
    <message>
        <source>字幕文件是只读打开的（另一个程序正在编辑它），不能加入字幕行。</source>
        <translation>The subtitle file was opened read-only (another program is editing it): no line can be added.</translation>
    </message>
    <message>
        <source>时间行 %1 --&gt; %2 不完整或结束不晚于开始，未加入：请重新标记。</source>
        <translation>Time line %1 --&gt; %2 not added: it is incomplete or does not end after it starts. Mark the line again.</translation>
    </message>
    <message>
        <source>编辑状态下不能标记时间：按 F8 继续。</source>
        <translation>Times cannot be marked while editing: press F8 to go on.</translation>
    </message>
    <message>
        <source>这一句已标记：输入字幕后按回车加入。</source>
        <translation>This line is marked: type it and press Enter to add it.</translation>
    </message>
    <message>
        <source>结束时间 %1 不晚于开始时间 %2：请在开始时间之后按结束键。</source>
        <translation>The end %1 is not after the start %2: press the end key after the start.</translation>
    </message>
    <message>
        <source>无法将 %1 移动或复制为备份（%2）。它保持原样，不会被覆盖保存；待文件夹允许后请重新打开视频。</source>
        <translation>%1 could not be backed up (%2): left as it is, not saved over. Open the video again once the folder allows it.</translation>
    </message>
    <message>
        <source>另一个程序</source>
        <translation>another program</translation>
    </message>
    <message>
        <source>未保存：%1 已被另一个程序修改。下次保存时会再次询问。</source>
        <translation>Not saved: %1 was changed by another program. You will be asked again at the next save.</translation>
    </message>
    <message>
        <source>已重新读入 %1 的磁盘版本。</source>
        <translation>Reloaded %1 from disk.</translation>
    </message>
    <message>
        <source>未保存：%1 也正被另一个程序编辑。</source>
        <translation>Not saved: %1 is being edited by another program too.</translation>
    </message>
    <message>
        <source>您的字幕已保存到 %1。</source>
        <translation>Your subtitles were saved to %1.</translation>
    </message>
    <message>
        <source>%1 未保存：原有文件无法移为备份或不能用作字幕文件，因此它保持原样。您的修改仍在文档中。</source>
        <translation>%1 not saved: the file there cannot be backed up or is no subtitle file, so it is left as it is. Your changes are kept.</translation>
    </message>
    <message>
        <source>%1 是只读打开的，未保存：另一个程序正在编辑它。</source>
        <translation>%1 was opened read-only and is not saved: another program is editing it.</translation>
    </message>
    <message>
        <source>%1 按 %2 编码读入，保存时仍用该编码。</source>
        <translation>%1 was read as %2 and is saved in it.</translation>
    </message>
    <message>
        <source>输入的文字无法用 %1 编码保存，%2 从现在起以 UTF-8 保存。</source>
        <translation>The typed text cannot be saved as %1: %2 is saved as UTF-8 from now on.</translation>
    </message>
    <message>
        <source>请先按 F9 和 F10 标记这一句的开始和结束，再按回车加入。</source>
        <translation>First mark the line&apos;s start and end with F9 and F10, then press Enter to add it.</translation>
    </message>
    <message>
        <source>请先打开一个视频：编辑的是视频旁边的字幕文件。</source>
        <translation>Open a video first: what is edited is the subtitle file beside it.</translation>
    </message>
    <message>
        <source>请先打开一个视频。</source>
        <translation>Open a video first.</translation>
    </message>
    <message>
        <source>标记已解除，输入的文字保留：按 F9 重新标记开始，按 F10 重新标记结束。</source>
        <translation>Marks taken back, the typed text kept: press F9 for a new start, F10 for a new end.</translation>
    </message>
    <message>
        <source>请先打开一个能播放的视频。</source>
        <translation>Open a video that plays first.</translation>
    </message>
    <message>
        <source>字幕文件是只读打开的（另一个程序正在编辑它），不能修改时间。</source>
        <translation>The subtitle file was opened read-only (another program is editing it): no time can be changed.</translation>
    </message>
    <message>
        <source>请先打开一个视频：修正的是视频旁边的字幕文件。</source>
        <translation>Open a video first: the fix works on the subtitle file beside it.</translation>
    </message>
    <message>
        <source>请先打开一个视频：导出的是视频旁边的字幕文件。</source>
        <translation>Open a video first: the export is made from the subtitle file beside it.</translation>
    </message>
    <message>
        <source>%1 条按时间重新排序</source>
        <translation>%1 cues put back in time order</translation>
    </message>
    <message>
        <source>%1 处重叠已消除</source>
        <translation>%1 overlaps resolved</translation>
    </message>
    <message>
        <source>%1 处过小的间隔已拉开</source>
        <translation>%1 gaps too small widened</translation>
    </message>
    <message>
        <source>%1 处短间隔已合拢</source>
        <translation>%1 short gaps closed</translation>
    </message>
    <message>
        <source>%1 条过短的字幕已延长</source>
        <translation>%1 cues too short lengthened</translation>
    </message>
    <message>
        <source>%1 个序号已重写</source>
        <translation>%1 numbers rewritten</translation>
    </message>
    <message>
        <source>时间已修正：%1。</source>
        <translation>Timing fixed: %1.</translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
    <message>
        <source>%1 条离下一条的开始太近，无法修正。</source>
        <translation>%1 cues start too close to the next one to be fixed.</translation>
    </message>
    <message>
        <source>没有字幕可修正时间。</source>
        <translation>There are no cues to fix.</translation>
    </message>
    <message>
        <source>时间无需修正：没有要改的地方。</source>
        <translation>The timing needs no fixing.</translation>
    </message>
    <message>
        <source>未能导出到 %1：%2</source>
        <translation>Could not export to %1: %2</translation>
    </message>
    <message>
        <source>已导出 %1 条字幕到 %2</source>
        <translation>Exported %1 cues to %2</translation>
    </message>
    <message>
        <source>起点已移到镜头切换处：%1</source>
        <translation>Start moved onto the shot change: %1</translation>
    </message>
    <message>
        <source>终点已移到镜头切换前 2 帧：%1</source>
        <translation>End moved to 2 frames before the shot change: %1</translation>
    </message>
    <message>
        <source>起点未对齐：附近没有可靠的语音开始，取按键时刻（减去反应时间补偿）。</source>
        <translation>Start not snapped: no trustworthy speech onset nearby; the key time is used (less the reaction offset).</translation>
    </message>
    <message>
        <source>终点未对齐：附近没有可靠的语音结束，取按键时刻（减去反应时间补偿）。</source>
        <translation>End not snapped: no trustworthy speech end nearby; the key time is used (less the reaction offset).</translation>
    </message>
    <message>
        <source>光标不在字幕块中：把光标放到要调整的字幕上。</source>
        <translation>The caret is not in a cue: put it on the cue to move.</translation>
    </message>
    <message>
        <source>微调时间：编辑状态下调整光标所在的字幕，采集时调整正在循环的这一句。</source>
        <translation>Nudging moves the cue under the caret in edit mode, and the looping line&apos;s marks while capturing.</translation>
    </message>
    <message>
        <source>这条字幕刚被修改过，未调整它的时间：请再试一次。</source>
        <translation>This cue has just changed, so its time was not moved: try again.</translation>
    </message>
    <message>
        <source>未导出：%1 已经存在。</source>
        <translation>Not exported: %1 already exists.</translation>
    </message>
    <message>
        <source>；原有的文件已改名为 %1</source>
        <translation>; the file that was there was renamed to %1</translation>
    </message>
    <message>
        <source>。有 %1 处无法导出：%2</source>
        <translation>. %1 things could not be exported: %2</translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
    <message>
        <source>未导出：无法把原有的 %1 留作备份：%2</source>
        <translation>Not exported: the existing %1 could not be kept as a backup: %2</translation>
    </message>
    <message>
        <source>时间不能早于 0。</source>
        <translation>A time cannot be earlier than 0.</translation>
    </message>
    <message>
        <source>时间停在视频的结尾。</source>
        <translation>The time stopped at the end of the video.</translation>
    </message>
    <message>
        <source>结束时间停在开始之后一帧：字幕不能短于一帧。</source>
        <translation>The end stopped one frame after the start: a cue cannot be shorter than a frame.</translation>
    </message>
    <message>
        <source>未导出：%1 是正在编辑的字幕文件。</source>
        <translation>Not exported: %1 is the subtitle file being edited.</translation>
    </message>
    <message>
        <source>字幕文件是只读打开的（另一个程序正在编辑它），不能修正时间。</source>
        <translation>The subtitle file is open read-only (another program is editing it); its timing cannot be fixed.</translation>
    </message>
    <message>
        <source>查找、替换和转到在编辑状态下使用：请先按 F7。</source>
        <translation>Find, replace and go to work in edit mode: press F7 first.</translation>
    </message>
    <message>
        <source>字幕文件是只读打开的（另一个程序正在编辑它），不能替换。</source>
        <translation>The subtitle file is open read-only (another program is editing it); nothing can be replaced.</translation>
    </message>
    <message>
        <source>找不到“%1”。</source>
        <translation>“%1” not found.</translation>
    </message>
    <message>
        <source>在第 %1 条字幕中找到。</source>
        <translation>Found in cue %1.</translation>
    </message>
    <message>
        <source>已查到末尾，从开头继续：%1</source>
        <translation>Reached the end and went on from the top. %1</translation>
    </message>
    <message>
        <source>已查到开头，从末尾继续：%1</source>
        <translation>Reached the top and went on from the end. %1</translation>
    </message>
    <message>
        <source>已替换 1 处；%1</source>
        <translation>Replaced one. %1</translation>
    </message>
    <message>
        <source>找不到“%1”，没有替换。</source>
        <translation>“%1” not found; nothing replaced.</translation>
    </message>
    <message>
        <source>已全部替换：%1 处。</source>
        <translation>Replaced all: %1.</translation>
    </message>
    <message>
        <source>没有序号为 %1 的字幕。</source>
        <translation>No cue is numbered %1.</translation>
    </message>
    <message>
        <source>序号为 %1 的字幕不止一条：再转到一次，到下一条。</source>
        <translation>More than one cue is numbered %1: go to it again for the next.</translation>
    </message>
    <message>
        <source>转到序号为 %1 的字幕。</source>
        <translation>Went to cue number %1.</translation>
    </message>
    <message>
        <source>%1 及之后没有字幕。</source>
        <translation>No cue at %1 or after it.</translation>
    </message>
    <message>
        <source>转到 %1 时显示的字幕。</source>
        <translation>Went to the cue showing at %1.</translation>
    </message>
    <message>
        <source>%1 时没有字幕：转到下一条。</source>
        <translation>No cue shows at %1: went to the next one.</translation>
    </message>
    <message>
        <source>编辑状态下回车不加入字幕，输入的文字保留：请先按 F8 继续，再标记这一句。</source>
        <translation>Enter adds no subtitle while editing; your text is kept. Press F8 to continue first, then mark the line.</translation>
    </message>
    <message>
        <source>“%1”既不是字幕序号，也不是时间（可以输入 412、41:10 或 00:41:10）。</source>
        <translation>“%1” is neither a cue number nor a time (type 412, 41:10 or 00:41:10, for instance).</translation>
    </message>
    <message>
        <source>第 %1 句已按所说的词校准时间：%2 --&gt; %3（编辑状态下 Ctrl+Z 可撤销）</source>
        <translation>Line %1 fitted to its spoken words: %2 --&gt; %3 (Ctrl+Z in edit mode takes it back)</translation>
    </message>
</context>
<context>
    <name>CloseQuestion</name>
    <message>
        <source>输入框中的字幕行还没有加入字幕文件：“%1”</source>
        <translation>The line in the entry field has not been added to the subtitle file yet: “%1”</translation>
    </message>
    <message>
        <source>输入框中的字幕行还没有标记结束时间，无法加入字幕文件：“%1”</source>
        <translation>The line in the entry field has no end time yet and cannot be added to the subtitle file: “%1”</translation>
    </message>
    <message>
        <source>字幕文件</source>
        <translation>the subtitle file</translation>
    </message>
    <message>
        <source>上次保存到 %1 失败，最近的修改只在 Cuemint 中。可以“另存为”到别的位置（另一个文件夹或磁盘），否则关闭后这些修改会丢失。</source>
        <translation>The last save to %1 failed; the latest changes are only in Cuemint. Use “Save as” to put them somewhere else (another folder or disk), or they are lost when Cuemint closes.</translation>
    </message>
    <message>
        <source>另存字幕文件</source>
        <translation>Save the subtitles as</translation>
    </message>
    <message>
        <source>SRT 字幕 (*.srt);;所有文件 (*)</source>
        <translation>SRT subtitles (*.srt);;All files (*)</translation>
    </message>
    <message>
        <source>另存为…</source>
        <translation>Save as…</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>放弃并关闭</source>
        <translation>Discard and close</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>放弃并打开</source>
        <translation>Discard and open</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>未知的规则集“%1”，可用：%2</source>
        <translation>Unknown rule set “%1”; available: %2</translation>
    </message>
    <message>
        <source>帧率“%1”不是正数</source>
        <translation>The frame rate “%1” is not a positive number</translation>
    </message>
    <message>
        <source>未知的导出格式“%1”，可用：vtt, ass, srt</source>
        <translation>Unknown export format “%1”; available: vtt, ass, srt</translation>
    </message>
    <message>
        <source>%1: 导出会覆盖输入文件，请用 -o 指定另一个文件</source>
        <translation>%1: the export would replace the input file; name another file with -o</translation>
    </message>
    <message>
        <source>用法：cuemint --check 规则集 文件.srt [--fps 帧率]
      cuemint --export vtt|ass|srt 文件.srt [-o 输出文件] [--force]</source>
        <translation>Usage: cuemint --check RULESET FILE.srt [--fps RATE]
       cuemint --export vtt|ass|srt FILE.srt [-o OUTPUT] [--force]</translation>
    </message>
    <message>
        <source>%1: 文件已经存在；要替换它，请加 --force</source>
        <translation>%1: the file already exists; add --force to replace it</translation>
    </message>
</context>
<context>
    <name>Delivery</name>
    <message>
        <source>文件中没有字幕条目</source>
        <translation>The file holds no subtitle cues</translation>
    </message>
    <message>
        <source>第 %1 条字幕：%2</source>
        <translation>cue %1: %2</translation>
    </message>
    <message>
        <source>空字符（NUL）不能写入文件，已去掉</source>
        <translation>NUL characters cannot be written to a file and were left out</translation>
    </message>
    <message>
        <source>结束不晚于开始，WebVTT 无法容纳，未导出</source>
        <translation>it does not end after it starts, which WebVTT cannot hold; left out</translation>
    </message>
    <message>
        <source>请输入要查找的文字。</source>
        <translation>Type what to find.</translation>
    </message>
    <message>
        <source>正则表达式有误（第 %1 个字符处）：%2</source>
        <translation>The regular expression is broken (at character %1): %2</translation>
    </message>
</context>
<context>
    <name>DocumentProblems</name>
    <message>
        <source>第 %1 条字幕：</source>
        <translation>Cue %1:</translation>
    </message>
</context>
<context>
    <name>ErrorReport</name>
    <message>
        <source>未知错误</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>（此错误共出现 %1 次）</source>
        <translation>(This error occurred %1 times)</translation>
    </message>
</context>
<context>
    <name>ExportQuestion</name>
    <message>
        <source>%1 已经存在。

替换：导出到这个名字，原有的文件改名为 %2 保留。
另存为：导出到另一个文件。</source>
        <translation>%1 already exists.

Replace: export to this name; the existing file is kept as %2.
Save as: export to another file.</translation>
    </message>
    <message>
        <source>替换</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>另存为…</source>
        <translation>Save as…</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>导出为</source>
        <translation>Export as</translation>
    </message>
    <message>
        <source>%1 文件 (*.%2);;所有文件 (*)</source>
        <translation>%1 files (*.%2);;All files (*)</translation>
    </message>
</context>
<context>
    <name>FindDialog</name>
    <message>
        <source>正则表达式[&amp;E]</source>
        <translation>Regular e&amp;xpression</translation>
    </message>
    <message>
        <source>区分大小写[&amp;C]</source>
        <translation>Match &amp;case</translation>
    </message>
    <message>
        <source>全字匹配[&amp;W]</source>
        <translation>&amp;Whole words</translation>
    </message>
    <message>
        <source>也查序号和时间行[&amp;T]</source>
        <translation>Numbers and &amp;time lines too</translation>
    </message>
    <message>
        <source>也查样式标签[&amp;G]</source>
        <translation>Style ta&amp;gs too</translation>
    </message>
    <message>
        <source>查找和替换</source>
        <translation>Find and Replace</translation>
    </message>
    <message>
        <source>查找[&amp;F]：</source>
        <translation>&amp;Find:</translation>
    </message>
    <message>
        <source>替换为[&amp;H]：</source>
        <translation>Replace wit&amp;h:</translation>
    </message>
    <message>
        <source>上一个[&amp;P]</source>
        <translation>&amp;Previous</translation>
    </message>
    <message>
        <source>下一个[&amp;N]</source>
        <translation>&amp;Next</translation>
    </message>
    <message>
        <source>替换[&amp;R]</source>
        <translation>&amp;Replace</translation>
    </message>
    <message>
        <source>全部替换[&amp;A]</source>
        <translation>Replace &amp;All</translation>
    </message>
    <message>
        <source>查找</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>替换为</source>
        <translation>Replace with</translation>
    </message>
</context>
<context>
    <name>GlobalHotkeys</name>
    <message>
        <source>全局热键不可用：F7–F10 仅在本窗口内有效</source>
        <translation>No global hotkeys: F7–F10 work only in this window</translation>
    </message>
    <message>
        <source>正在向桌面申请全局快捷键；在此之前 F7–F10 仅在本窗口内有效</source>
        <translation>Asking the desktop for global shortcuts; until it answers, F7–F10 work only in this window</translation>
    </message>
    <message>
        <source>按设置（globalKeys=window），F7–F10 仅在本窗口内有效</source>
        <translation>As set (globalKeys=window), F7–F10 work only in this window</translation>
    </message>
    <message>
        <source>（未分配）</source>
        <translation>(not assigned)</translation>
    </message>
    <message>
        <source>%1 → %2</source>
        <translation>%1 → %2</translation>
    </message>
    <message>
        <source>桌面分配的全局快捷键：%1</source>
        <translation>Global shortcuts the desktop assigned: %1</translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
    <message>
        <source>全局快捷键由桌面提供：%1</source>
        <translation>Global shortcuts from the desktop: %1</translation>
    </message>
    <message>
        <source>桌面的全局快捷键不可用（%1）：F7–F10 只在 X11 窗口有焦点时全局有效</source>
        <translation>The desktop&apos;s global shortcuts are not available (%1): F7–F10 work only while an X11 window has the focus</translation>
    </message>
    <message>
        <source>桌面的全局快捷键不可用（%1），改用 X11 按键抓取</source>
        <translation>The desktop&apos;s global shortcuts are not available (%1); X11 key grabs are used instead</translation>
    </message>
    <message>
        <source>桌面的全局快捷键不可用（%1）：F7–F10 仅在本窗口内有效</source>
        <translation>The desktop&apos;s global shortcuts are not available (%1): F7–F10 work only in this window</translation>
    </message>
    <message>
        <source>%1 已被另一个程序占用（也许是另一个 Cuemint），只在本窗口内有效；可在设置中换一个按键</source>
        <translation>%1 held by another program (perhaps another Cuemint): they work in this window only; choose other keys in the settings</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
</context>
<context>
    <name>GoToDialog</name>
    <message>
        <source>转到字幕</source>
        <translation>Go to Cue</translation>
    </message>
    <message>
        <source>序号或时间，如 412、41:10、00:41:10</source>
        <translation>A number or a time: 412, 41:10, 00:41:10</translation>
    </message>
    <message>
        <source>转到[&amp;G]：</source>
        <translation>&amp;Go to:</translation>
    </message>
</context>
<context>
    <name>KeysPage</name>
    <message>
        <source>（无）</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>全局</source>
        <translation>System-wide</translation>
    </message>
    <message>
        <source>固定</source>
        <translation>Fixed</translation>
    </message>
    <message>
        <source>窗口内</source>
        <translation>In the window</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>按键</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>说明</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>选中一行，在这里按下新的按键</source>
        <translation>Select a row, then press the new key here</translation>
    </message>
    <message>
        <source>恢复默认</source>
        <translation>Default key</translation>
    </message>
    <message>
        <source>不用按键</source>
        <translation>No key</translation>
    </message>
    <message>
        <source>新按键：</source>
        <translation>New key:</translation>
    </message>
    <message>
        <source>与“%1”是同一个按键</source>
        <translation>Same key as “%1”</translation>
    </message>
    <message>
        <source>：</source>
        <translation>: </translation>
    </message>
    <message>
        <source>一个按键只能做一件事：%1</source>
        <translation>One key can do one thing only: %1</translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
    <message>
        <source>新按键</source>
        <translation>New key</translation>
    </message>
    <message>
        <source>按键列表</source>
        <translation>Keys</translation>
    </message>
</context>
<context>
    <name>LineFigures</name>
    <message>
        <source>规则上限：%1</source>
        <translation>Rule limit: %1</translation>
    </message>
    <message>
        <source>这个规则集不限制它。</source>
        <translation>This rule set does not limit it.</translation>
    </message>
    <message>
        <source>%1 字/秒</source>
        <translation>%1 chars/s</translation>
    </message>
    <message>
        <source>按标记的时长，每秒要读的字数。</source>
        <translation>Characters to read per second over the marked time.</translation>
    </message>
    <message>
        <source>最长行 %1 字</source>
        <translation>longest line %1 chars</translation>
    </message>
    <message>
        <source>各行 %1 字</source>
        <translation>lines %1 chars</translation>
    </message>
    <message>
        <source>每一行的字数。</source>
        <translation>How many characters each line has.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>当前位置：  </source>
        <translation>Position:  </translation>
    </message>
    <message>
        <source>打开视频[&amp;O]</source>
        <translation>&amp;Open video</translation>
    </message>
    <message>
        <source>字体设置[&amp;F]</source>
        <translation>&amp;Font settings</translation>
    </message>
    <message>
        <source>[F9]本句起始时间</source>
        <translation>[F9] Line start</translation>
    </message>
    <message>
        <source>[F9]键 起始时间</source>
        <translation>[F9] key: start time</translation>
    </message>
    <message>
        <source>[F10]本句终止时间</source>
        <translation>[F10] Line end</translation>
    </message>
    <message>
        <source>[F10]键 终止时间</source>
        <translation>[F10] key: end time</translation>
    </message>
    <message>
        <source>回车结束本句并保存</source>
        <translation>Enter ends the line and saves</translation>
    </message>
    <message>
        <source>                               说 明
1) 本软件用于视频字幕的制作（SRT外挂字幕）。
2) 打开视频文件后，如果字幕文件存在，提示是否
   进行编辑。如果不编辑，则新建字幕文件并自动
   保存，同时把相同的字幕文件更新成bak文件。
3) 在添加字幕时，可随时修改字幕(自动生成的序号
   无需修改。序号可以不按顺序。播放时，和序号
   无关，只和时间轴有关)。
4) 在添加字幕和修改字幕时，文件自动保存。
5) 具有字体设置功能、字幕文件全程自动保存功
    能、修改已有字幕文件功能。
6) F9播放。
7) V3.0主要是修改了软件的bug。
         </source>
        <translation>                  About
1) Cuemint makes subtitles for videos
   (SRT files beside the video).
2) If a video&apos;s subtitle file exists when
   it is opened, you are asked whether to
   edit it. If not, a new file is started
   and saved as you go; the old one is
   kept as a .bak file.
3) Subtitles can be changed at any time
   while you add them. The numbers are
   made for you and need no order:
   playback goes by the time lines.
4) The file is saved after every change.
5) Font settings, saving after every
   change, editing existing files.
6) F9 plays.
7) V3.0 mainly fixes bugs.
         </translation>
    </message>
    <message>
        <source>修改后 自动保存</source>
        <translation>Saved after every change</translation>
    </message>
    <message>
        <source>Cuemint：看着视频做字幕，F9 起，F10 止，回车存。</source>
        <translation>Cuemint: watch, F9 start, F10 end, Enter saves.</translation>
    </message>
    <message>
        <source>[F7]修改</source>
        <translation>[F7] Edit</translation>
    </message>
    <message>
        <source>[F7]键 修改</source>
        <translation>[F7] key: edit</translation>
    </message>
    <message>
        <source>[F8]继续</source>
        <translation>[F8] Continue</translation>
    </message>
    <message>
        <source>[F8]键 继续</source>
        <translation>[F8] key: continue</translation>
    </message>
    <message>
        <source>SRT字幕文件已存在，是否打开编辑？</source>
        <translation>The SRT subtitle file already exists. Open it for editing?</translation>
    </message>
    <message>
        <source>%1 是一个文件夹，不是视频文件。</source>
        <translation>%1 is a folder, not a video file.</translation>
    </message>
    <message>
        <source>找不到视频文件 %1。</source>
        <translation>The video file %1 does not exist.</translation>
    </message>
    <message>
        <source>减慢播放</source>
        <translation>Slower</translation>
    </message>
    <message>
        <source>加快播放</source>
        <translation>Faster</translation>
    </message>
    <message>
        <source>正常速度</source>
        <translation>Normal speed</translation>
    </message>
    <message>
        <source>显示或隐藏音频条</source>
        <translation>Show or hide the audio strip</translation>
    </message>
    <message>
        <source>设置…</source>
        <translation>Settings…</translation>
    </message>
    <message>
        <source>选“否”则原文件改名为 %1 保留，并开始一个新的字幕文件。</source>
        <translation>No keeps the existing file as %1 and starts a new subtitle file.</translation>
    </message>
    <message>
        <source>播放或暂停</source>
        <translation>Play or pause</translation>
    </message>
    <message>
        <source>后退 3 秒</source>
        <translation>Back 3 seconds</translation>
    </message>
    <message>
        <source>全屏视频</source>
        <translation>Full-screen video</translation>
    </message>
    <message>
        <source>重新标记这一句（全屏时：退出全屏）</source>
        <translation>Redo this line&apos;s marks (in full screen: leave it)</translation>
    </message>
    <message>
        <source>编辑中，修改自动保存：按 F8 继续添加字幕。</source>
        <translation>Editing, saved as you go: F8 goes on adding subtitles.</translation>
    </message>
    <message>
        <source>字幕问题列表…</source>
        <translation>Subtitle problems…</translation>
    </message>
    <message>
        <source>修正时间</source>
        <translation>Fix timing</translation>
    </message>
    <message>
        <source>导出为 WebVTT（.vtt）</source>
        <translation>Export as WebVTT (.vtt)</translation>
    </message>
    <message>
        <source>导出为 ASS（.ass）</source>
        <translation>Export as ASS (.ass)</translation>
    </message>
    <message>
        <source>开始时间提前一帧</source>
        <translation>Start one frame earlier</translation>
    </message>
    <message>
        <source>开始时间推后一帧</source>
        <translation>Start one frame later</translation>
    </message>
    <message>
        <source>结束时间提前一帧</source>
        <translation>End one frame earlier</translation>
    </message>
    <message>
        <source>结束时间推后一帧</source>
        <translation>End one frame later</translation>
    </message>
    <message>
        <source>音频条放大</source>
        <translation>Zoom the audio strip in</translation>
    </message>
    <message>
        <source>音频条缩小</source>
        <translation>Zoom the audio strip out</translation>
    </message>
    <message>
        <source>放入的文字含有空字符（NUL），已去掉：Cuemint 不写入空字符。</source>
        <translation>The text put in held NUL characters, which were left out: Cuemint never writes them.</translation>
    </message>
    <message>
        <source>桌面分配的按键：%1</source>
        <translation>Key the desktop assigned: %1</translation>
    </message>
    <message>
        <source>无</source>
        <translation>none</translation>
    </message>
    <message>
        <source>标记这一句的开始</source>
        <translation>Mark the start of the line</translation>
    </message>
    <message>
        <source>标记这一句的结束</source>
        <translation>Mark the end of the line</translation>
    </message>
    <message>
        <source>编辑字幕文件</source>
        <translation>Edit the subtitle file</translation>
    </message>
    <message>
        <source>继续采集</source>
        <translation>Continue capturing</translation>
    </message>
    <message>
        <source>加入这一句（在输入框中）</source>
        <translation>Add the line (in the line entry)</translation>
    </message>
    <message>
        <source>在音频条上拖动时间</source>
        <translation>Drag a time on the audio strip</translation>
    </message>
    <message>
        <source>显示或隐藏视频上的字幕</source>
        <translation>Show or hide the subtitles on the video</translation>
    </message>
    <message>
        <source>打开视频…</source>
        <translation>Open video…</translation>
    </message>
    <message>
        <source>字体设置…</source>
        <translation>Font settings…</translation>
    </message>
    <message>
        <source>已被另一个程序占用：只在本窗口内有效</source>
        <translation>Held by another program: works in this window only</translation>
    </message>
    <message>
        <source>已被另一个程序占用</source>
        <translation>Held by another program</translation>
    </message>
    <message>
        <source>%1 已被另一个程序占用，在 Cuemint 中不起作用</source>
        <translation>%1 held by another program: it does nothing in Cuemint</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
    <message>
        <source>查找…</source>
        <translation>Find…</translation>
    </message>
    <message>
        <source>替换…</source>
        <translation>Replace…</translation>
    </message>
    <message>
        <source>查找下一个</source>
        <translation>Find next</translation>
    </message>
    <message>
        <source>查找上一个</source>
        <translation>Find previous</translation>
    </message>
    <message>
        <source>替换找到的这一处</source>
        <translation>Replace the match found</translation>
    </message>
    <message>
        <source>全部替换</source>
        <translation>Replace all</translation>
    </message>
    <message>
        <source>转到字幕…</source>
        <translation>Go to cue…</translation>
    </message>
    <message>
        <source>开始这一句的第二行（在输入框中）</source>
        <translation>Start the line&apos;s second text line (in the line entry)</translation>
    </message>
    <message>
        <source>拼写词典 %1 无法读取，拼写检查已关闭</source>
        <translation>The spelling dictionary %1 cannot be read; spelling is off</translation>
    </message>
    <message>
        <source>播放头到下一个字幕边界</source>
        <translation>Playhead to the next cue edge</translation>
    </message>
    <message>
        <source>播放头到上一个字幕边界</source>
        <translation>Playhead to the previous cue edge</translation>
    </message>
    <message>
        <source>在音频条上选中播放头处的字幕</source>
        <translation>Select the cue at the playhead on the audio strip</translation>
    </message>
    <message>
        <source>选中的边界提前（对齐语音）</source>
        <translation>Selected edge earlier (snapping)</translation>
    </message>
    <message>
        <source>选中的边界推后（对齐语音）</source>
        <translation>Selected edge later (snapping)</translation>
    </message>
    <message>
        <source>选中的边界提前（不对齐）</source>
        <translation>Selected edge earlier (exactly)</translation>
    </message>
    <message>
        <source>选中的边界推后（不对齐）</source>
        <translation>Selected edge later (exactly)</translation>
    </message>
    <message>
        <source>打开视频</source>
        <translation>Open video</translation>
    </message>
    <message>
        <source>字体设置</source>
        <translation>Font settings</translation>
    </message>
    <message>
        <source>本句字幕</source>
        <translation>This line&apos;s subtitle</translation>
    </message>
    <message>
        <source>字幕文件</source>
        <translation>The subtitle file</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>音频条</source>
        <translation>Audio strip</translation>
    </message>
    <message>
        <source>未标记</source>
        <translation>not marked</translation>
    </message>
    <message>
        <source>起始时间</source>
        <translation>Start time</translation>
    </message>
    <message>
        <source>终止时间</source>
        <translation>End time</translation>
    </message>
    <message>
        <source>标记本句起始时间（%1）</source>
        <translation>Mark the line&apos;s start (%1)</translation>
    </message>
    <message>
        <source>标记本句终止时间（%1）</source>
        <translation>Mark the line&apos;s end (%1)</translation>
    </message>
    <message>
        <source>修改字幕文件（%1）</source>
        <translation>Edit the subtitle file (%1)</translation>
    </message>
    <message>
        <source>继续添加字幕（%1）</source>
        <translation>Go on adding subtitles (%1)</translation>
    </message>
    <message>
        <source>说明</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>标记的提示音无法播放（%1），打点照常进行。</source>
        <translation>The mark sounds cannot play (%1); marking goes on as usual.</translation>
    </message>
</context>
<context>
    <name>MpvHandle</name>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>视频播放器拒绝了 %1</source>
        <translation>The video player refused %1</translation>
    </message>
    <message>
        <source>无法创建视频播放器（libmpv）</source>
        <translation>The video player (libmpv) could not be created</translation>
    </message>
    <message>
        <source>视频播放器选项 %1=%2</source>
        <translation>The video player option %1=%2</translation>
    </message>
    <message>
        <source>无法启动视频播放器（libmpv）</source>
        <translation>The video player (libmpv) could not be started</translation>
    </message>
    <message>
        <source>视频播放器无法报告 %1</source>
        <translation>The video player cannot report %1</translation>
    </message>
</context>
<context>
    <name>MpvPlayer</name>
    <message>
        <source>播放</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>正在打开…</source>
        <translation>Opening…</translation>
    </message>
    <message>
        <source>播放结束</source>
        <translation>Ended</translation>
    </message>
    <message>
        <source>已停止</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>已暂停</source>
        <translation>Paused</translation>
    </message>
    <message>
        <source>正在播放</source>
        <translation>Playing</translation>
    </message>
    <message>
        <source>就绪</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>无法播放文件：%1</source>
        <translation>Cannot play the file: %1</translation>
    </message>
    <message>
        <source>无法播放文件：%1（%2）</source>
        <translation>Cannot play the file: %1 (%2)</translation>
    </message>
    <message>
        <source>显示字幕预览</source>
        <translation>Show the subtitle preview</translation>
    </message>
    <message>
        <source>速度 %1×</source>
        <translation>Speed %1×</translation>
    </message>
    <message>
        <source>%1（视频播放器拒绝了一个请求：%2）</source>
        <translation>%1 (the video player refused a request: %2)</translation>
    </message>
</context>
<context>
    <name>OtherWriterQuestions</name>
    <message>
        <source>字幕文件 %1 正由 %2 打开编辑。

只读打开：可以观看和查看字幕，但不会保存任何修改。</source>
        <translation>The subtitle file %1 is open for editing in %2.

Open read-only: you can watch and read the subtitles, but no change is saved.</translation>
    </message>
    <message>
        <source>只读打开</source>
        <translation>Open read-only</translation>
    </message>
    <message>
        <source>不打开</source>
        <translation>Don&apos;t open</translation>
    </message>
    <message>
        <source>字幕文件 %1 在 Cuemint 上次读写之后被另一个程序修改了。保存会覆盖对方的修改，所以还没有保存。

重新读入：使用磁盘上的版本（正在加入的字幕行会加在其后）。
两者都保留：把您的版本另存为一个新文件，磁盘上的文件保持不变。
覆盖：用您的版本替换磁盘上的文件。</source>
        <translation>Another program changed the subtitle file %1 since Cuemint last read or wrote it. Saving would write over their changes, so nothing was saved yet.

Reload: use the version on disk (a line being added goes after it).
Keep both: save your version as a new file; the file on disk stays as it is.
Overwrite: replace the file on disk with your version.</translation>
    </message>
    <message>
        <source>重新读入</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>两者都保留…</source>
        <translation>Keep both…</translation>
    </message>
    <message>
        <source>覆盖</source>
        <translation>Overwrite</translation>
    </message>
    <message>
        <source>暂不保存</source>
        <translation>Not now</translation>
    </message>
    <message>
        <source>保存您的版本</source>
        <translation>Save your version</translation>
    </message>
    <message>
        <source>SRT 字幕 (*.srt);;所有文件 (*)</source>
        <translation>SRT subtitles (*.srt);;All files (*)</translation>
    </message>
</context>
<context>
    <name>PersonalWords</name>
    <message>
        <source>无法写入个人词典 %1：%2</source>
        <translation>Cannot write the personal word list %1: %2</translation>
    </message>
    <message>
        <source>无法创建文件夹</source>
        <translation>the folder cannot be made</translation>
    </message>
</context>
<context>
    <name>PlayerControls</name>
    <message>
        <source>%1×</source>
        <translation>%1×</translation>
    </message>
    <message>
        <source>播放</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>播放位置</source>
        <translation>Playback position</translation>
    </message>
    <message>
        <source>音量</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>%1，共 %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>播放速度 %1 倍</source>
        <translation>Playback speed %1 times</translation>
    </message>
</context>
<context>
    <name>PortalShortcuts</name>
    <message>
        <source>标记本句开始</source>
        <translation>Mark the start of the line</translation>
    </message>
    <message>
        <source>标记本句结束</source>
        <translation>Mark the end of the line</translation>
    </message>
    <message>
        <source>修改全部字幕</source>
        <translation>Edit all subtitles</translation>
    </message>
    <message>
        <source>继续添加字幕</source>
        <translation>Go on adding subtitles</translation>
    </message>
    <message>
        <source>没有会话总线（D-Bus）</source>
        <translation>there is no session bus (D-Bus)</translation>
    </message>
    <message>
        <source>桌面没有开始全局快捷键会话</source>
        <translation>the desktop did not start a global shortcuts session</translation>
    </message>
    <message>
        <source>没有得到同意</source>
        <translation>the shortcuts were not approved</translation>
    </message>
    <message>
        <source>桌面没有绑定这些按键</source>
        <translation>the desktop did not bind the keys</translation>
    </message>
</context>
<context>
    <name>Preferences</name>
    <message>
        <source>%1：不是文本值</source>
        <translation>%1: not a text value</translation>
    </message>
    <message>
        <source>开</source>
        <translation>on</translation>
    </message>
    <message>
        <source>关</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>%1=%2：应为 true 或 false（也可写 yes/no、1/0），改用默认值（%3）</source>
        <translation>%1=%2: should be true or false (yes/no or 1/0 also work); using the default (%3)</translation>
    </message>
    <message>
        <source>%1=%2：应为 %3 到 %4 之间的整数，改用默认值（%5）</source>
        <translation>%1=%2: should be a whole number from %3 to %4; using the default (%5)</translation>
    </message>
    <message>
        <source>%1=%2：应为 %3 到 %4 之间的数，改用默认值（%5）</source>
        <translation>%1=%2: should be a number from %3 to %4; using the default (%5)</translation>
    </message>
    <message>
        <source>设置文件 %1 中有的值无法使用，已改用默认值：
%2</source>
        <translation>Some values in the settings file %1 could not be used; their defaults are used instead:
%2</translation>
    </message>
    <message>
        <source>%1=%2：应为 %3 之一，改用默认值（%4）</source>
        <translation>%1=%2: should be one of %3; using the default (%4)</translation>
    </message>
    <message>
        <source>%1/%2=%3：应为一个按键（如 Ctrl+J）或 none，改用默认按键</source>
        <translation>%1/%2=%3: should be one key (such as Ctrl+J) or none; the default key is used</translation>
    </message>
</context>
<context>
    <name>ProblemList</name>
    <message>
        <source>字幕</source>
        <translation>Cue</translation>
    </message>
    <message>
        <source>规则</source>
        <translation>Rule</translation>
    </message>
    <message>
        <source>数值</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>没有发现问题。</source>
        <translation>No problems found.</translation>
    </message>
    <message numerus="yes">
        <source>%n 个问题：双击一行跳到那条字幕。</source>
        <translation>
            <numerusform>%n problem: double-click a row to go to its cue.</numerusform>
            <numerusform>%n problems: double-click a row to go to its cue.</numerusform>
        </translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>关闭字幕问题列表</source>
        <translation>Close the list of subtitle problems</translation>
    </message>
    <message>
        <source>字幕问题列表</source>
        <translation>Subtitle problems</translation>
    </message>
</context>
<context>
    <name>ProblemTexts</name>
    <message>
        <source>阅读速度</source>
        <translation>Reading speed</translation>
    </message>
    <message>
        <source>行长</source>
        <translation>Line length</translation>
    </message>
    <message>
        <source>行数</source>
        <translation>Lines</translation>
    </message>
    <message>
        <source>显示太短</source>
        <translation>Too short</translation>
    </message>
    <message>
        <source>显示太长</source>
        <translation>Too long</translation>
    </message>
    <message>
        <source>间隔太小</source>
        <translation>Gap too small</translation>
    </message>
    <message>
        <source>与上一条重叠</source>
        <translation>Overlaps the one before</translation>
    </message>
    <message>
        <source>早于上一条开始</source>
        <translation>Starts before the one before</translation>
    </message>
    <message>
        <source>结束早于开始</source>
        <translation>Ends before it starts</translation>
    </message>
    <message>
        <source>%1 字/秒（最多 %2）</source>
        <translation>%1 chars/s (at most %2)</translation>
    </message>
    <message>
        <source>%1 字（最多 %2）</source>
        <translation>%1 chars (at most %2)</translation>
    </message>
    <message>
        <source>%1 行（最多 %2）</source>
        <translation>%1 lines (at most %2)</translation>
    </message>
    <message>
        <source>%1 毫秒（至少 %2）</source>
        <translation>%1 ms (at least %2)</translation>
    </message>
    <message>
        <source>%1 毫秒（最多 %2）</source>
        <translation>%1 ms (at most %2)</translation>
    </message>
    <message>
        <source>%1 毫秒</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>QWidgetTextControl</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Select All</translation>
    </message>
</context>
<context>
    <name>SceneScoreReader</name>
    <message>
        <source>无法读取画面：%1</source>
        <translation>Cannot read the picture: %1</translation>
    </message>
    <message>
        <source>无视频画面</source>
        <translation>No video picture</translation>
    </message>
    <message>
        <source>无法读取画面：内存不足</source>
        <translation>Cannot read the picture: out of memory</translation>
    </message>
    <message>
        <source>无法读取画面：无法跳转</source>
        <translation>Cannot read the picture: cannot seek</translation>
    </message>
    <message>
        <source>无法读取画面：画面没有时间戳</source>
        <translation>Cannot read the picture: the pictures carry no timestamps</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>打点</source>
        <translation>Marks</translation>
    </message>
    <message>
        <source>对齐到语音的开始和结束</source>
        <translation>Snap to where speech starts and ends</translation>
    </message>
    <message>
        <source> 毫秒</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>未对齐到语音时，从按键时刻减去的反应时间</source>
        <translation>When no speech is found, this reaction time is taken off the moment of the key</translation>
    </message>
    <message>
        <source>向前查找范围：</source>
        <translation>Look back up to:</translation>
    </message>
    <message>
        <source>反应时间补偿：</source>
        <translation>Reaction offset:</translation>
    </message>
    <message>
        <source>播放</source>
        <translation>Playback</translation>
    </message>
    <message>
        <source>×</source>
        <translation>×</translation>
    </message>
    <message>
        <source>在视频下方显示音频条</source>
        <translation>Show the audio strip under the video</translation>
    </message>
    <message>
        <source>播放速度（保持音调）：</source>
        <translation>Playback speed (pitch kept):</translation>
    </message>
    <message>
        <source>按镜头切换调整时间（12 帧规则）</source>
        <translation>Follow shot changes (12-frame rules)</translation>
    </message>
    <message>
        <source>开始点靠近切换时移到切换处，结束点移到切换前 2 帧</source>
        <translation>A start near a shot change moves onto it; an end moves to 2 frames before it</translation>
    </message>
    <message>
        <source>按住 F9 打点：按下标记开始，松开标记结束</source>
        <translation>Hold F9 to spot: press marks the start, release marks the end</translation>
    </message>
    <message>
        <source>交付规则</source>
        <translation>Delivery rules</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>英语，成人</source>
        <translation>English, adults</translation>
    </message>
    <message>
        <source>英语，儿童</source>
        <translation>English, children</translation>
    </message>
    <message>
        <source>简体中文，成人</source>
        <translation>Simplified Chinese, adults</translation>
    </message>
    <message>
        <source>简体中文，儿童</source>
        <translation>Simplified Chinese, children</translation>
    </message>
    <message>
        <source>自定义</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>自定义规则</source>
        <translation>Custom rules</translation>
    </message>
    <message>
        <source> 字/秒</source>
        <translation> chars/s</translation>
    </message>
    <message>
        <source> 字</source>
        <translation> chars</translation>
    </message>
    <message>
        <source> 行</source>
        <translation> lines</translation>
    </message>
    <message>
        <source> 帧</source>
        <translation> frames</translation>
    </message>
    <message>
        <source>不超过这么多帧的间隔在修正时间时缩小到最小间隔</source>
        <translation>Gaps of this many frames or less are closed to the minimum gap when timing is fixed</translation>
    </message>
    <message>
        <source>阅读速度上限：</source>
        <translation>Maximum reading speed:</translation>
    </message>
    <message>
        <source>每行字数上限：</source>
        <translation>Maximum characters per line:</translation>
    </message>
    <message>
        <source>每条行数上限：</source>
        <translation>Maximum lines per cue:</translation>
    </message>
    <message>
        <source>最短时长：</source>
        <translation>Minimum duration:</translation>
    </message>
    <message>
        <source>最长时长：</source>
        <translation>Maximum duration:</translation>
    </message>
    <message>
        <source>最小间隔：</source>
        <translation>Minimum gap:</translation>
    </message>
    <message>
        <source>合并间隔：</source>
        <translation>Chaining gap:</translation>
    </message>
    <message>
        <source>规则集：</source>
        <translation>Rule set:</translation>
    </message>
    <message>
        <source>全局按键（F9、F10、F7、F8）</source>
        <translation>Global keys (F9, F10, F7, F8)</translation>
    </message>
    <message>
        <source>自动：Wayland 上用桌面的快捷键门户，其他时候用 X11</source>
        <translation>Automatic: the desktop&apos;s shortcuts portal on Wayland, X11 elsewhere</translation>
    </message>
    <message>
        <source>桌面的快捷键门户</source>
        <translation>The desktop&apos;s shortcuts portal</translation>
    </message>
    <message>
        <source>X11 按键抓取</source>
        <translation>X11 key grabs</translation>
    </message>
    <message>
        <source>只在本窗口内</source>
        <translation>Only in this window</translation>
    </message>
    <message>
        <source>按键来自：</source>
        <translation>Keys come from:</translation>
    </message>
    <message>
        <source>现在的按键：</source>
        <translation>Keys now:</translation>
    </message>
    <message>
        <source>常规</source>
        <translation>General</translation>
    </message>
    <message>
        <source>按键</source>
        <translation>Keys</translation>
    </message>
    <message>
        <source>拼写检查</source>
        <translation>Spelling</translation>
    </message>
    <message>
        <source>关</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>%1（未安装）</source>
        <translation>%1 (not installed)</translation>
    </message>
    <message>
        <source>词典：</source>
        <translation>Dictionary:</translation>
    </message>
    <message>
        <source>没有安装拼写词典，拼写检查已关闭。安装 hunspell-en-us 等词典后即可选用。</source>
        <translation>No spelling dictionary is installed, so spelling is off. Install one (hunspell-en-us, for instance) to choose it here.</translation>
    </message>
    <message>
        <source>打点时播放提示音</source>
        <translation>Play a sound for each mark</translation>
    </message>
    <message>
        <source>标记开始、标记结束各有一声短响，未能对齐到语音时是另一种声音；提示音单独播放，不混入视频的声音</source>
        <translation>A short tick for a start mark and another for an end mark, a different sound when a mark could not snap to speech; the sounds play on their own, never mixed into the video&apos;s sound</translation>
    </message>
    <message>
        <source>按所打的词校准整句时间（英语）</source>
        <translation>Fit each line to its typed words (English)</translation>
    </message>
    <message>
        <source>需要安装英语语音模型（pocketsphinx-en-us）</source>
        <translation>Needs the English speech model (pocketsphinx-en-us)</translation>
    </message>
    <message>
        <source>按回车加入一句后，在后台把打的词与声音对上：没能对齐到语音的标记，和远在最后一个词之后的结束，移到这些词的开始或结束。只在对齐到语音时进行；编辑状态下按 Ctrl+Z 可撤销</source>
        <translation>Once Enter adds a line, its typed words are matched to the sound in the background: a mark that did not snap to speech, and an end far after the last word, move to where the words start or end. Only while snapping to speech; Ctrl+Z in edit mode takes it back</translation>
    </message>
</context>
<context>
    <name>SpellingMenu</name>
    <message>
        <source>（没有拼写建议）</source>
        <translation>(no suggestions)</translation>
    </message>
    <message>
        <source>添加到词典：%1</source>
        <translation>Add to dictionary: %1</translation>
    </message>
</context>
<context>
    <name>SpokenTime</name>
    <message>
        <source>%1 秒</source>
        <translation>%1 seconds</translation>
    </message>
    <message numerus="yes">
        <source>%n 秒</source>
        <translation>
            <numerusform>%n second</numerusform>
            <numerusform>%n seconds</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n 小时</source>
        <translation>
            <numerusform>%n hour</numerusform>
            <numerusform>%n hours</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n 分</source>
        <translation>
            <numerusform>%n minute</numerusform>
            <numerusform>%n minutes</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>StyleDialog</name>
    <message>
        <source>字体设置</source>
        <translation>Font settings</translation>
    </message>
    <message>
        <source>缺省</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>保存[&amp;S]</source>
        <translation>Save [&amp;S]</translation>
    </message>
    <message>
        <source>字体颜色：</source>
        <translation>Font colour:</translation>
    </message>
    <message>
        <source>字体名称：</source>
        <translation>Font name:</translation>
    </message>
    <message>
        <source>字体大小：</source>
        <translation>Font size:</translation>
    </message>
    <message>
        <source>字幕位置：</source>
        <translation>Position:</translation>
    </message>
    <message>
        <source>左:</source>
        <translation>Left:</translation>
    </message>
    <message>
        <source>上:</source>
        <translation>Top:</translation>
    </message>
    <message>
        <source>标准SRT时间格式（毫秒前用逗号，各播放器通用）</source>
        <translation>Standard SRT time lines (comma before the milliseconds, read by every player)</translation>
    </message>
    <message>
        <source>勾选：00:00:01,000（FFmpeg、mpv、VLC 等都能读）；不勾选：00:00:01:000（Cuemint 原有格式）。保存时整个字幕文件的时间行随之改写。</source>
        <translation>Checked: 00:00:01,000 (read by FFmpeg, mpv, VLC and others); unchecked: 00:00:01:000 (Cuemint’s own form). Saving rewrites every time line of the subtitle file.</translation>
    </message>
    <message>
        <source>字幕位置：左</source>
        <translation>Subtitle position: left</translation>
    </message>
    <message>
        <source>字幕位置：上</source>
        <translation>Subtitle position: top</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
</context>
<context>
    <name>StyleSettingsStore</name>
    <message>
        <source>其内容无法解析</source>
        <translation>its contents cannot be parsed</translation>
    </message>
    <message>
        <source>无法写入（没有权限，或无法创建其所在的文件夹）</source>
        <translation>it cannot be written (access denied or its folder cannot be created)</translation>
    </message>
    <message>
        <source>无法将字体设置保存到 %1：%2</source>
        <translation>Cannot save the style settings to %1: %2</translation>
    </message>
    <message>
        <source>“%1”不是有效的颜色</source>
        <translation>&quot;%1&quot; is not a valid colour</translation>
    </message>
    <message>
        <source>%2 中的字体设置“%1”不是文本值</source>
        <translation>The style setting &quot;%1&quot; in %2 is not a text value</translation>
    </message>
</context>
<context>
    <name>SubtitleFile</name>
    <message>
        <source>无法读取字幕文件“%1”：%2。</source>
        <translation>Cannot read subtitle file &quot;%1&quot;: %2.</translation>
    </message>
    <message>
        <source>无法保存字幕文件“%1”：%2。</source>
        <translation>Cannot save subtitle file &quot;%1&quot;: %2.</translation>
    </message>
    <message>
        <source>%1（原文件未改变）</source>
        <translation>%1 (the original file is unchanged)</translation>
    </message>
    <message>
        <source>%1；原文件的内容保存在“%2”</source>
        <translation>%1; the original file&apos;s content is kept in “%2”</translation>
    </message>
    <message>
        <source>无法在缓存文件夹“%1”中保留原文件的副本：%2</source>
        <translation>cannot keep a copy of the original file in the cache folder “%1”: %2</translation>
    </message>
    <message>
        <source>文件大于 100 MB，不是字幕文件</source>
        <translation>the file is larger than 100 MB, not a subtitle file</translation>
    </message>
    <message>
        <source>文件含有二进制数据，不是字幕文件</source>
        <translation>the file holds binary data, not a subtitle file</translation>
    </message>
    <message>
        <source>“%1”不能用作字幕文件：%2。它保持原样，不会被移动或覆盖。</source>
        <translation>“%1” cannot be used as a subtitle file: %2. It is left as it is and will not be moved or written over.</translation>
    </message>
    <message>
        <source>文件不存在</source>
        <translation>the file does not exist</translation>
    </message>
    <message>
        <source>这是一个文件夹</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>这是一个命名管道（FIFO），不是普通文件</source>
        <translation>it is a named pipe (FIFO), not a regular file</translation>
    </message>
    <message>
        <source>这是一个设备文件，不是普通文件</source>
        <translation>it is a device, not a regular file</translation>
    </message>
    <message>
        <source>这是一个套接字，不是普通文件</source>
        <translation>it is a socket, not a regular file</translation>
    </message>
    <message>
        <source>这是一个符号链接，它指向的文件不存在</source>
        <translation>it is a symbolic link to a file that does not exist</translation>
    </message>
    <message>
        <source>无法查看该文件</source>
        <translation>the file cannot be looked at</translation>
    </message>
    <message>
        <source>文件夹是只读的</source>
        <translation>the folder is read-only</translation>
    </message>
    <message>
        <source>文件是只读的</source>
        <translation>the file is read-only</translation>
    </message>
    <message>
        <source>还没有字幕文件：请先打开视频。</source>
        <translation>There is no subtitle file yet: open a video first.</translation>
    </message>
</context>
<context>
    <name>SubtitleLock</name>
    <message>
        <source>%1（主机 %2 上的进程 %3）</source>
        <translation>%1 (process %3 on host %2)</translation>
    </message>
</context>
<context>
    <name>TextEncoding</name>
    <message>
        <source>带 BOM 的 UTF-8</source>
        <translation>UTF-8 with BOM</translation>
    </message>
</context>
<context>
    <name>UnreadableStore</name>
    <message>
        <source>它是一个文件夹</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>它不是文本</source>
        <translation>it is not text</translation>
    </message>
    <message>
        <source>无法解析其内容</source>
        <translation>its contents cannot be parsed</translation>
    </message>
    <message>
        <source>设置文件 %1 无法读取（%2），也无法移开。Cuemint 这次使用默认设置；请移走或删除该文件，以便保存设置。</source>
        <translation>The settings file %1 cannot be read (%2) nor moved aside. Cuemint uses the default settings this time; move or delete the file so that settings can be saved.</translation>
    </message>
    <message>
        <source>设置文件 %1 无法读取（%2），已移到 %3。Cuemint 使用默认设置继续。</source>
        <translation>The settings file %1 cannot be read (%2); it was moved to %3. Cuemint goes on with the default settings.</translation>
    </message>
    <message>
        <source>它不是普通文件</source>
        <translation>it is not a regular file</translation>
    </message>
    <message>
        <source>它大于 1 MB，不可能是设置文件</source>
        <translation>it is larger than 1 MB, too large to be a settings file</translation>
    </message>
</context>
</TS>
