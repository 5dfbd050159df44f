/*
 * Builds the settings window from a copy of the preferences and reads the edited values back out
 * of its widgets. The constructor makes two tabs, and each group method creates its widgets, fills
 * them from preferences_ and stores the pointers that preferences() needs later. Nothing is
 * written back to preferences_: the caller takes the result of preferences(). Settings without a
 * widget here pass through unchanged.
 */
#include "app/SettingsDialog.h"

#include "capture/LineFitter.h"
#include "player/MediaPlayer.h"
#include "spelling/Dictionaries.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

SettingsDialog::SettingsDialog(const Preferences& preferences, const QString& keysNow, QWidget* parent, KeyChoices keys)
    : QDialog(parent)
    , preferences_(preferences)
{
    setWindowTitle(tr("设置"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* tabs = new QTabWidget(this);
    tabs->addTab(generalPage(), tr("常规"));
    // This call also sets keysPage_, when there are actions to list, so it has to come before the
    // check of keysPage_ below.
    tabs->addTab(keysTab(keysNow, std::move(keys)), tr("按键"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
    if (keysPage_) {
        QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
        // OK is off for as long as the keys clash. The signal tells only of later changes, so the
        // state the page opens with is set separately on the next line.
        connect(keysPage_, &KeysPage::clashChanged, ok, [ok](bool clash) { ok->setEnabled(!clash); });
        ok->setEnabled(!keysPage_->hasClash());
    }
}

QWidget* SettingsDialog::generalPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    // The groups are made as children of the dialog; adding them to this layout hands them over to
    // the page.
    layout->addWidget(timingGroup());
    layout->addWidget(playbackGroup());
    layout->addWidget(deliveryGroup());
    layout->addWidget(spellingGroup());
    return page;
}

QWidget* SettingsDialog::keysTab(const QString& keysNow, KeyChoices keys)
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(keysGroup(keysNow));
    // Without actions keysPage_ stays null, which the constructor and preferences() both test, and
    // the stretch keeps the group at the top of the tab.
    if (!keys.actions.empty()) {
        keysPage_ = new KeysPage(std::move(keys.actions), preferences_.keys, std::move(keys.probe), page);
        layout->addWidget(keysPage_, 1);
    } else {
        layout->addStretch(1);
    }
    return page;
}

QGroupBox* SettingsDialog::timingGroup()
{
    auto* group = new QGroupBox(tr("打点"), this);
    snapToSpeech_ = new QCheckBox(tr("对齐到语音的开始和结束"), group);
    snapToSpeech_->setObjectName(QStringLiteral("snapToSpeech"));
    snapToSpeech_->setChecked(preferences_.snapToSpeech);
    snapWindowMs_ = new QSpinBox(group);
    snapWindowMs_->setObjectName(QStringLiteral("snapWindowMs"));
    // The range has to be set before the value: a spin box starts with 0 to 99 and would cut a
    // stored 500 down to 99. A stored value outside the range is pulled to its edge, so 5000 shows
    // as 3000, and preferences() then returns 3000.
    snapWindowMs_->setRange(50, 3000);
    snapWindowMs_->setSingleStep(50);
    snapWindowMs_->setSuffix(tr(" 毫秒"));
    snapWindowMs_->setValue(preferences_.snapWindowMs);
    reactionOffsetMs_ = new QSpinBox(group);
    reactionOffsetMs_->setObjectName(QStringLiteral("reactionOffsetMs"));
    reactionOffsetMs_->setRange(0, 2000);
    reactionOffsetMs_->setSingleStep(10);
    reactionOffsetMs_->setSuffix(tr(" 毫秒"));
    reactionOffsetMs_->setValue(preferences_.reactionOffsetMs);
    reactionOffsetMs_->setToolTip(tr("未对齐到语音时，从按键时刻减去的反应时间"));
    fitToWords_ = new QCheckBox(tr("按所打的词校准整句时间（英语）"), group);
    fitToWords_->setObjectName(QStringLiteral("fitToWords"));
    fitToWords_->setChecked(preferences_.fitToWords);
    // Fitting needs both speech snapping and the installed model. While greyed out the box keeps
    // its tick, and preferences() still returns it, so switching snapping off and on again does
    // not lose the choice.
    fitToWords_->setEnabled(preferences_.snapToSpeech && LineFitter::installed());
    fitToWords_->setToolTip(LineFitter::installed()
                                ? tr("按回车加入一句后，在后台把打的词与声音对上：没能对齐到语音的标记，和远在最后一个词之后的结束，"
                                     "移到这些词的开始或结束。只在对齐到语音时进行；编辑状态下按 Ctrl+Z 可撤销")
                                : tr("需要安装英语语音模型（pocketsphinx-en-us）"));
    // Repeats the condition above at each toggle, so the two have to be changed together.
    connect(snapToSpeech_, &QCheckBox::toggled, fitToWords_,
            [this](bool snapping) { fitToWords_->setEnabled(snapping && LineFitter::installed()); });
    snapToShots_ = new QCheckBox(tr("按镜头切换调整时间（12 帧规则）"), group);
    snapToShots_->setObjectName(QStringLiteral("snapToShots"));
    snapToShots_->setChecked(preferences_.snapToShots);
    snapToShots_->setToolTip(tr("开始点靠近切换时移到切换处，结束点移到切换前 2 帧"));
    holdToSpot_ = new QCheckBox(tr("按住 F9 打点：按下标记开始，松开标记结束"), group);
    holdToSpot_->setObjectName(QStringLiteral("holdToSpot"));
    holdToSpot_->setChecked(preferences_.holdToSpot);
    markSounds_ = new QCheckBox(tr("打点时播放提示音"), group);
    markSounds_->setObjectName(QStringLiteral("markSounds"));
    markSounds_->setChecked(preferences_.markSounds);
    markSounds_->setToolTip(tr("标记开始、标记结束各有一声短响，未能对齐到语音时是另一种声音；"
                               "提示音单独播放，不混入视频的声音"));

    auto* form = new QFormLayout(group);
    form->addRow(snapToSpeech_);
    form->addRow(tr("向前查找范围："), snapWindowMs_);
    form->addRow(tr("反应时间补偿："), reactionOffsetMs_);
    form->addRow(fitToWords_);
    form->addRow(snapToShots_);
    form->addRow(holdToSpot_);
    form->addRow(markSounds_);
    return group;
}

QGroupBox* SettingsDialog::keysGroup(const QString& keysNow)
{
    auto* group = new QGroupBox(tr("全局按键（F9、F10、F7、F8）"), this);
    globalKeys_ = new QComboBox(group);
    globalKeys_->setObjectName(QStringLiteral("globalKeys"));
    // The two lists match by position: the text in `shown` is what the user reads, the name at the
    // same place is what gets stored. A new choice has to be added at the same place in both; a
    // name without a text would appear as an empty row.
    const QStringList names = GlobalKeysChoices();
    const QStringList shown{tr("自动：Wayland 上用桌面的快捷键门户，其他时候用 X11"), tr("桌面的快捷键门户"),
                            tr("X11 按键抓取"), tr("只在本窗口内")};
    for (qsizetype i = 0; i < names.size(); ++i)
        globalKeys_->addItem(shown.value(i), names[i]);
    // A stored name that is not among the choices gives -1, which becomes 0, the first choice.
    globalKeys_->setCurrentIndex(std::max<qsizetype>(0, names.indexOf(preferences_.globalKeys)));
    auto* now = new QLabel(keysNow, group);
    now->setObjectName(QStringLiteral("keysNow"));

    auto* form = new QFormLayout(group);
    form->addRow(tr("按键来自："), globalKeys_);
    form->addRow(tr("现在的按键："), now);
    return group;
}

QGroupBox* SettingsDialog::playbackGroup()
{
    auto* group = new QGroupBox(tr("播放"), this);
    playbackSpeed_ = new QDoubleSpinBox(group);
    playbackSpeed_->setObjectName(QStringLiteral("playbackSpeed"));
    // The limits are the player's own constants, so the dialog cannot offer a speed outside them.
    playbackSpeed_->setRange(MinimumSpeed, MaximumSpeed);
    playbackSpeed_->setSingleStep(0.05);
    // The box rounds to two decimals, so a stored speed of 1.234 is shown, and handed back, as
    // 1.23.
    playbackSpeed_->setDecimals(2);
    playbackSpeed_->setSuffix(tr("×"));
    playbackSpeed_->setValue(preferences_.playbackSpeed);
    audioStripShown_ = new QCheckBox(tr("在视频下方显示音频条"), group);
    audioStripShown_->setObjectName(QStringLiteral("audioStripShown"));
    audioStripShown_->setChecked(preferences_.audioStripShown);

    auto* form = new QFormLayout(group);
    form->addRow(tr("播放速度（保持音调）："), playbackSpeed_);
    form->addRow(audioStripShown_);
    return group;
}

namespace {

// Makes one whole-number limit of the custom rules. The range is set before the value, so a stored
// number outside it is moved to the nearest end.
QSpinBox* RuleSpinBox(QWidget* parent, const QString& name, int lowest, int highest, int value, const QString& suffix)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(lowest, highest);
    box->setSuffix(suffix);
    box->setValue(value);
    return box;
}

}  // namespace

QGroupBox* SettingsDialog::deliveryGroup()
{
    auto* group = new QGroupBox(tr("交付规则"), this);
    ruleSet_ = new QComboBox(group);
    ruleSet_->setObjectName(QStringLiteral("ruleSet"));
    // Each row carries the rule set's name as its data. That name is what gets stored and
    // compared, so the shown texts can be translated freely.
    ruleSet_->addItem(tr("无"), RuleSetNames::None);
    ruleSet_->addItem(tr("英语，成人"), RuleSetNames::EnglishAdult);
    ruleSet_->addItem(tr("英语，儿童"), RuleSetNames::EnglishChildren);
    ruleSet_->addItem(tr("简体中文，成人"), RuleSetNames::ChineseAdult);
    ruleSet_->addItem(tr("简体中文，儿童"), RuleSetNames::ChineseChildren);
    ruleSet_->addItem(tr("自定义"), RuleSetNames::Custom);
    // findData() gives -1 for an unknown name, and the box then falls back to the first row, no
    // rules.
    ruleSet_->setCurrentIndex(std::max(0, ruleSet_->findData(preferences_.ruleSet)));

    // A limit that the stored rules leave unset is shown as a number, for example 42 characters a
    // line. customRules() reads every box back, so the preferences the dialog returns have all
    // these limits set, whichever rule set is chosen.
    const RuleSet& custom = preferences_.customRules;
    customRules_ = new QGroupBox(tr("自定义规则"), group);
    ruleCharsPerSecond_ = new QDoubleSpinBox(customRules_);
    ruleCharsPerSecond_->setObjectName(QStringLiteral("ruleCharsPerSecond"));
    ruleCharsPerSecond_->setRange(1, 100);
    ruleCharsPerSecond_->setDecimals(1);
    ruleCharsPerSecond_->setSuffix(tr(" 字/秒"));
    ruleCharsPerSecond_->setValue(custom.maxCharsPerSecond.value_or(20));
    ruleCharsPerLine_ = RuleSpinBox(customRules_, QStringLiteral("ruleCharsPerLine"), 1, 200,
                                    custom.maxCharsPerLine.value_or(42), tr(" 字"));
    ruleLinesPerCue_ = RuleSpinBox(customRules_, QStringLiteral("ruleLinesPerCue"), 1, 10,
                                   custom.maxLinesPerCue.value_or(2), tr(" 行"));
    ruleMinDurationMs_ = RuleSpinBox(customRules_, QStringLiteral("ruleMinDurationMs"), 0, 60000,
                                     int(custom.minDurationMs.value_or(834)), tr(" 毫秒"));
    ruleMaxDurationMs_ = RuleSpinBox(customRules_, QStringLiteral("ruleMaxDurationMs"), 100, 600000,
                                     int(custom.maxDurationMs.value_or(7000)), tr(" 毫秒"));
    ruleMinGapFrames_ = RuleSpinBox(customRules_, QStringLiteral("ruleMinGapFrames"), 0, 100,
                                    custom.minGapFrames.value_or(2), tr(" 帧"));
    ruleChainFrames_ = RuleSpinBox(customRules_, QStringLiteral("ruleChainFrames"), 0, 100,
                                   custom.chainFrames.value_or(12), tr(" 帧"));
    ruleChainFrames_->setToolTip(tr("不超过这么多帧的间隔在修正时间时缩小到最小间隔"));

    auto* customForm = new QFormLayout(customRules_);
    customForm->addRow(tr("阅读速度上限："), ruleCharsPerSecond_);
    customForm->addRow(tr("每行字数上限："), ruleCharsPerLine_);
    customForm->addRow(tr("每条行数上限："), ruleLinesPerCue_);
    customForm->addRow(tr("最短时长："), ruleMinDurationMs_);
    customForm->addRow(tr("最长时长："), ruleMaxDurationMs_);
    customForm->addRow(tr("最小间隔："), ruleMinGapFrames_);
    customForm->addRow(tr("合并间隔："), ruleChainFrames_);

    // Only the custom set can be edited. With another set chosen the boxes are greyed but keep
    // their numbers, and preferences() still returns them, so they are there when the user comes
    // back to the custom set.
    const auto enableCustom = [this] { customRules_->setEnabled(ruleSet_->currentData() == RuleSetNames::Custom); };
    connect(ruleSet_, &QComboBox::currentIndexChanged, this, enableCustom);
    // The current row was set before the connection was made, so the first state needs a direct
    // call.
    enableCustom();

    auto* form = new QFormLayout(group);
    form->addRow(tr("规则集："), ruleSet_);
    form->addRow(customRules_);
    return group;
}

// A chosen dictionary that is no longer installed stays chosen until another is.
QGroupBox* SettingsDialog::spellingGroup()
{
    auto* group = new QGroupBox(tr("拼写检查"), this);
    spellLanguage_ = new QComboBox(group);
    spellLanguage_->setObjectName(QStringLiteral("spellLanguage"));
    // Off is a choice of its own, stored as an empty name; that differs from a preference that
    // holds no value because nothing was chosen.
    spellLanguage_->addItem(tr("关"), QString());
    const std::vector<DictionaryFile> installed = InstalledDictionaries();
    // The list is read once and used for the rows, for the choice below and for the test of
    // whether there is anything to choose.
    for (const DictionaryFile& dictionary : installed)
        spellLanguage_->addItem(DictionaryLanguage(dictionary), dictionary.name);
    const std::optional<QString>& chosen = preferences_.spellLanguage;
    // Without a row of its own the stored name could not be selected, and accepting the dialog
    // would replace it with another row's.
    if (chosen && !chosen->isEmpty() && spellLanguage_->findData(*chosen) < 0)
        spellLanguage_->addItem(tr("%1（未安装）").arg(*chosen), *chosen);
    // Uses the same rule as the window does, so the selected row is the dictionary really in use,
    // even when nothing was chosen. If the rule gives none, the stored name is looked up instead,
    // and a name not found ends at row 0, off.
    const std::optional<DictionaryFile> inUse = ChosenDictionary(chosen, installed);
    spellLanguage_->setCurrentIndex(std::max(0, spellLanguage_->findData(inUse ? inUse->name : chosen.value_or(QString()))));

    auto* form = new QFormLayout(group);
    form->addRow(tr("词典："), spellLanguage_);
    if (installed.empty()) {
        // The disabled state is more than looks: preferences() reads it to know that the stored
        // choice must be left alone.
        spellLanguage_->setEnabled(false);
        auto* none = new QLabel(tr("没有安装拼写词典，拼写检查已关闭。安装 hunspell-en-us 等词典后即可选用。"), group);
        none->setObjectName(QStringLiteral("noDictionary"));
        none->setWordWrap(true);
        form->addRow(none);
    }
    return group;
}

RuleSet SettingsDialog::customRules() const
{
    // The values go into RuleSet by position, so their order here must follow the order of its
    // fields. Several neighbours are plain whole numbers, and the compiler would not notice two of
    // them swapped.
    return RuleSet{ruleCharsPerSecond_->value(), ruleCharsPerLine_->value(), ruleLinesPerCue_->value(),
                   ruleMinDurationMs_->value(),  ruleMaxDurationMs_->value(), ruleMinGapFrames_->value(),
                   ruleChainFrames_->value()};
}

Preferences SettingsDialog::preferences() const
{
    // Starting from the copy keeps each preference that has no widget here; starting from a fresh
    // Preferences would reset those to their defaults.
    Preferences edited = preferences_;
    edited.snapToSpeech = snapToSpeech_->isChecked();
    edited.snapWindowMs = snapWindowMs_->value();
    edited.reactionOffsetMs = reactionOffsetMs_->value();
    edited.holdToSpot = holdToSpot_->isChecked();
    edited.markSounds = markSounds_->isChecked();
    edited.fitToWords = fitToWords_->isChecked();
    edited.playbackSpeed = playbackSpeed_->value();
    edited.audioStripShown = audioStripShown_->isChecked();
    edited.snapToShots = snapToShots_->isChecked();
    edited.ruleSet = ruleSet_->currentData().toString();
    edited.customRules = customRules();
    edited.globalKeys = globalKeys_->currentData().toString();
    // Without a keys page the stored keys stay as they came in.
    if (keysPage_)
        edited.keys = keysPage_->chosenKeys();
    // With no dictionary to choose from, whatever was chosen stays: one installed later is used.
    if (spellLanguage_->isEnabled())
        edited.spellLanguage = spellLanguage_->currentData().toString();
    return edited;
}
